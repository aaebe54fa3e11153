// The vezaz hands each engine hook on to its six managers in fixed orders, stops
// at the first failing manager, and destroys its managers in a fixed order.
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibVezaz/tests/vezaztestsupport.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using vztest::HookLog;
using vztest::RecordingVezaz;

// Checks how HVVezaz passes calls from the engine on to its managers. RecordingVezaz has managers
// that write each call into a HookLog, and the tests compare the names logged for one hook with an
// expected order. The log also steers the managers: it can name one that fails, give their feature
// levels or say which one has content. Since calls pile up in the log, it is cleared before a call
// is measured. The VezazParts tests at the end use a plain HVVezaz and look at its parts and at
// the base manager directly.
const std::vector<std::string> kRegular = {"person", "journal", "event", "prayer", "finance", "calorie"};
// Seven calls for six managers: prayer goes first and then again in its regular place.
// Recalculating and after_resolve use this order, after_load does not.
const std::vector<std::string> kPrayerTwice = {"prayer", "person", "journal", "event", "prayer", "finance", "calorie"};

class VezazHooks : public ::testing::Test {
protected:
    // A loaded vezaz without a file, as an in-memory database is.
    void SetUp() override {
        m_vezaz.reset(new RecordingVezaz(&m_log));
        ASSERT_EQ(0, m_vezaz->create(std::string(), false));
        // Creating the database may already reach the managers; those calls are not part of any
        // test.
        m_log.calls.clear();
    }
    // The error details live in one shared object, so they would otherwise carry over into the
    // next test.
    void TearDown() override { HVError::instance()->clear_details(); }

    // Declared before m_vezaz and so destroyed after it: the managers still write to the log while
    // they are being deleted.
    HookLog m_log;
    std::unique_ptr<RecordingVezaz> m_vezaz;
};

TEST_F(VezazHooks, EachStatusHookReachesEveryManagerInItsOrder) {
    // The hook is the text as logged, with its argument where there is one: update(1) appears as
    // "recalculate 1". The lambdas capture nothing and so convert to plain function pointers.
    struct Case {
        const char* hook;
        int (*run)(HVVezaz&);
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"recalculate 1", [](HVVezaz& v) { return v.update(1); }, kPrayerTwice},
        {"after_resolve", [](HVVezaz& v) { return v.after_resolve(); }, kPrayerTwice},
        {"after_load", [](HVVezaz& v) { return v.after_load(true); }, kRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        m_log.calls.clear();
        EXPECT_EQ(0, c.run(*m_vezaz));
        EXPECT_EQ(c.order, m_log.of(c.hook));
    }
}

TEST_F(VezazHooks, AFailingManagerStopsTheHookWithItsStatus) {
    struct Case {
        const char* failing;
        const char* hook;
        int (*run)(HVVezaz&);
        std::vector<std::string> called;
    };
    // The called list ends with the failing manager. In the first row prayer already fails at its
    // first turn, so the list is just prayer and its second turn never comes.
    const Case cases[] = {
        {"prayer recalculate 2", "recalculate 2", [](HVVezaz& v) { return v.update(2); }, {"prayer"}},
        {"event after_resolve", "after_resolve", [](HVVezaz& v) { return v.after_resolve(); },
         {"prayer", "person", "journal", "event"}},
        {"journal after_load", "after_load", [](HVVezaz& v) { return v.after_load(true); }, {"person", "journal"}},
    };
    hvtest::QuietErrors quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        m_log.calls.clear();
        m_log.failing = c.failing;
        const int status = c.run(*m_vezaz);
        EXPECT_TRUE(is_error(status));
        // The returned status must be the very one recorded as the current error, not some general
        // failure code.
        EXPECT_EQ(status, current_error_status());
        EXPECT_EQ(c.called, m_log.of(c.hook));
        // Without this the next row could compare its status with the error left by this one.
        HVError::instance()->clear_details();
    }
}

TEST_F(VezazHooks, TheFeatureLevelIsTheHighestAnswer) {
    struct Case {
        std::map<std::string, int> levels;
        int expected;
    };
    // The result is the highest of the stored level 3 and the managers' answers. The first row
    // gives 5, from prayer; in the second the answers 1, 2 and 0 are all below 3, so 3 stays.
    const Case cases[] = {
        {{{"journal", 2}, {"prayer", 5}, {"calorie", 4}}, 5},
        {{{"person", 1}, {"event", 2}, {"finance", 0}}, 3},
    };
    for (const Case& c : cases) {
        m_log.calls.clear();
        m_log.levels = c.levels;
        EXPECT_EQ(c.expected, m_vezaz->update_feature_count(3));
        EXPECT_EQ(kRegular, m_log.of("required_version 3")) << "each manager is asked with the stored level";
    }
}

TEST_F(VezazHooks, NotificationsArriveInManagerOrderAndTheCallerOwnsThem) {
    // The array comes back as a raw pointer that the caller must delete. Each of the six managers
    // adds two items, which makes twelve, grouped by manager.
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(m_vezaz->notifications());
    std::vector<std::string> messages;
    for (int i = 0; i < items->size(); ++i) messages.push_back(items->at(i)->m_message);
    const std::vector<std::string> expected = {"person 1",  "person 2",  "journal 1", "journal 2",
                                               "event 1",   "event 2",   "prayer 1",  "prayer 2",
                                               "finance 1", "finance 2", "calorie 1", "calorie 2"};
    EXPECT_EQ(expected, messages);
    // Deleting the array deletes each item once: the sanitizer build reports a
    // second delete or a leak.
    items.reset();
}

TEST_F(VezazHooks, ContentOfAManagerCountsAndTheFirstTrueAnswerWins) {
    EXPECT_FALSE(m_vezaz->has_content());
    // A false answer is certain only after all six managers have been asked.
    EXPECT_EQ(kRegular, m_log.of("has_content"));
    m_log.calls.clear();
    m_log.content = "event";
    EXPECT_TRUE(m_vezaz->has_content());
    // Event answers true, so prayer, finance and calorie are not asked any more.
    EXPECT_EQ((std::vector<std::string>{"person", "journal", "event"}), m_log.of("has_content"));
}

TEST_F(VezazHooks, APersonOrAPrayerIsContentWithoutAskingTheManagers) {
    struct Case {
        const char* tag;
        HVDBObject* (*make)();
    };
    const Case cases[] = {{"p", [] { return static_cast<HVDBObject*>(new HVDPerson()); }},
                          {"y", [] { return static_cast<HVDBObject*>(new HVDPrayer()); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Starts each row with a new, empty database; otherwise the person from the first row
        // would already count as content in the second.
        SetUp();
        ASSERT_EQ(0, m_vezaz->add_object(c.make(), m_vezaz.get(), c.tag, c.tag, -1, std::string(), -1));
        m_log.calls.clear();
        EXPECT_TRUE(m_vezaz->has_content());
        // The record alone settles the answer, so no manager is asked.
        EXPECT_TRUE(m_log.of("has_content").empty());
    }
}

TEST_F(VezazHooks, AReplacedIdReachesEveryManager) {
    EXPECT_EQ(0, m_vezaz->replace_id(7, 9));
    EXPECT_EQ(kRegular, m_log.of("remap_id 7 9"));
}

TEST_F(VezazHooks, SettingsAreMergedOnlyFromAnotherVezaz) {
    // A plain database is no HVVezaz and has no managers to merge from. The call still succeeds,
    // but merges no settings.
    HVDatabase plain("HarvoltTest");
    EXPECT_EQ(0, m_vezaz->raise_unique_id(plain));
    EXPECT_TRUE(m_log.of("merge_settings").empty());

    HVVezaz other(HVVezaz_AppType);
    EXPECT_EQ(0, m_vezaz->raise_unique_id(other));
    EXPECT_EQ(kRegular, m_log.of("merge_settings"));
}

TEST_F(VezazHooks, ManagersGoFirstInTheirOwnOrder) {
    m_log.calls.clear();
    m_vezaz.reset();
    // This order differs from the regular one: journal goes last, after event, and prayer directly
    // follows person. The whole log is compared, so no other call may happen while the vezaz is
    // destroyed.
    const std::vector<std::string> expected = {"person deleted",  "prayer deleted",  "finance deleted",
                                               "calorie deleted", "event deleted",   "journal deleted"};
    EXPECT_EQ(expected, m_log.calls);
}

TEST_F(VezazHooks, ASequenceOfAnythingButAnEventDoesNothing) {
    HVDJournal journal;
    EXPECT_EQ(0, m_vezaz->make_sequence(&journal, 3, true, true, true));
    // Null is accepted like any other object that is no event: status 0 and nothing done.
    EXPECT_EQ(0, m_vezaz->make_sequence(nullptr, 3, true, true, true));
}

TEST(VezazParts, ANewVezazHoldsNothing) {
    HVVezaz vezaz(HVVezaz_AppType);
    EXPECT_FALSE(vezaz.has_content());
    // The managers exist from construction on; create has not been called here.
    for (HVVezazMgr* manager : std::vector<HVVezazMgr*>{vezaz.person_mgr(), vezaz.journal_mgr(), vezaz.event_mgr(),
                                                        vezaz.prayer_mgr(), vezaz.finance_mgr(), vezaz.cal_mgr()})
        ASSERT_NE(nullptr, manager);
    EXPECT_EQ(15, vezaz.file_version());
    EXPECT_TRUE(vezaz.applies_child_specs());
    // Tags with "DB:" name containers of their own: "j" and "DB:j" must each be found under
    // exactly their own tag.
    const std::vector<std::string> tags = {"p", "g", "y", "z", "s", "j", "DB:j", "a", "DB:a",
                                           "c", "b", "n", "q", "m", "i", "x", "v"};
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        ASSERT_NE(nullptr, vezaz.find_container(tag));
        EXPECT_EQ(tag, vezaz.find_container(tag)->tag());
    }
}

TEST(VezazParts, TheBaseManagerDoesNothingAndAlwaysSucceeds) {
    HVVezaz vezaz(HVVezaz_AppType);
    HVVezazMgr manager(&vezaz);
    EXPECT_EQ(0, manager.after_load());
    EXPECT_EQ(0, manager.recalculate(2));
    EXPECT_EQ(0, manager.after_resolve());
    EXPECT_EQ(0, manager.upgrade());
    EXPECT_EQ(0, manager.merge_settings(&vezaz));
    EXPECT_EQ(0, manager.after_sync());
    // The base answer is the level passed in, so a manager that doesn't override it never raises
    // the highest level.
    EXPECT_EQ(7, manager.required_version(7));
    EXPECT_FALSE(manager.has_content());
    // Even with nothing to report the result is an empty array and not null, and the caller has to
    // delete it.
    std::unique_ptr<HVPtrArray<HVNotifyItem>> items(manager.notifications());
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(0, items->size());
    std::ostringstream out;
    manager.dump(out, 0);
    EXPECT_EQ("HVVezazMgr\n", out.str());
}

TEST(VezazParts, ACreateFromAnotherClassIsRefused) {
    HVDatabase plain("HarvoltTest");
    HVObject* out = nullptr;
    hvtest::QuietErrors quiet;
    const std::string thrown = hvtest::thrown_message([&] { HVVezaz::create(&out, static_cast<HVDBObject*>(&plain)); });
    EXPECT_EQ("Dynamic cast to HVVezaz failed.", thrown);
    // The cast fails before anything is handed out, so the caller has nothing to delete.
    EXPECT_EQ(nullptr, out);
}

}  // namespace
