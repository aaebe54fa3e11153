// The daily selection: which prayers of each type are picked to pray and to
// review, with the quotas, the order of equal scores and the passes that do nothing.
#include "LibCore/application/hvcloudplace.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibVezaz/tests/prayermgrtestsupport.h"
#include "LibVezaz/vezaz/hvdperson.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using hvtest::kPrayerNow;
using hvtest::kPrayerToday;

// One row of the table below: a single type, prayers that share one urgency, and what a pass must
// pick. A prayer is known by its index in daysAgo, and the selected and reviewed sets name prayers
// by that same index.
struct SelectCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int prayerCount;
    int reviewCount;
    double maxScore;
    // With a prayer last prayed at the start of a day, the score is this plus the days since: 5
    // and 10 days give 15.
    double urgency;
    std::vector<int> daysAgo;       // last prayed at 00:00 that many days ago; 0 today, -1 never
    std::vector<int> manual;        // manual states by prayer (empty: all automatic)
    int reviewedDaysAgo;            // every prayer last reviewed at 00:00 then; -1 never
    std::set<int> selected;         // prayers auto-selected, by index
    std::set<int> reviewed;         // prayers picked for review, by index
    // Compared as returned, so a type with a negative count expects a negative quota here, not 0.
    int quota;
};

// Runs each SelectCase through one real pass over a file of its own, since GoogleTest builds a new
// fixture for each case.
class PrayerSelect : public hvtest::PrayerVezazTest, public ::testing::WithParamInterface<SelectCase> {
protected:
    // mark_reviewed takes no time and goes by the clock, so the clock is moved to the wanted
    // moment and then put back. Left in the past, it would make the following pass count its days
    // from the wrong today.
    void reviewed_at(HVDPrayer* prayer, long long unixSeconds) {
        m_clock.set_unix_seconds(unixSeconds);
        prayer->mark_reviewed();
        m_clock.set_unix_seconds(kPrayerNow);
    }
};

// Takes the flag to test as a member pointer, so one function reads both the auto_selected and the
// auto_review picks. The result is a set of positions, which a failed comparison prints readably
// where pointers would say nothing.
std::set<int> indices_where(const std::vector<HVDPrayer*>& prayers, bool (HVDPrayer::*test)() const) {
    std::set<int> found;
    for (size_t i = 0; i < prayers.size(); ++i)
        if ((prayers[i]->*test)()) found.insert(static_cast<int>(i));
    return found;
}

// Builds the type and its prayers from the case, runs one pass, then compares both sets of picks
// and the quota. Prayers are added in the order of daysAgo, which matters where scores are equal:
// the later one added is expected to win.
TEST_P(PrayerSelect, PicksTheExpectedPrayers) {
    const SelectCase& c = GetParam();
    HVDPrayerType* type = add_type("Family", c.prayerCount, c.reviewCount, c.maxScore);
    std::vector<HVDPrayer*> prayers;
    for (size_t i = 0; i < c.daysAgo.size(); ++i) {
        HVDPrayer* prayer = add_prayer(type, c.daysAgo[i], c.urgency);
        // The LL suffix keeps the product in 64 bits. A value of -1 skips the call, and the prayer
        // stays never reviewed.
        if (c.reviewedDaysAgo >= 0) reviewed_at(prayer, kPrayerToday - c.reviewedDaysAgo * 86400LL);
        // The manual list may be shorter than daysAgo or empty; prayers past its end stay
        // automatic. This comes after the review because a not-today state lasts through the pass
        // when the prayer was reviewed today.
        if (i < c.manual.size() && c.manual[i] != 0) prayer->set_manual_selection(c.manual[i], 1, false);
        prayers.push_back(prayer);
    }
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_EQ(indices_where(prayers, &HVDPrayer::auto_selected), c.selected);
    EXPECT_EQ(indices_where(prayers, &HVDPrayer::auto_review), c.reviewed);
    EXPECT_EQ(mgr().daily_prayer_quota(type->id()), c.quota);
}

// Three cases worked through, with urgency 5 and threshold 20. After 20, 16 and 3 days the scores
// are 25, 21 and 8: the quota of 1 goes to 25, yet 21 is picked too because it reaches the
// threshold. With one of four prayed today, one of the 2 places is gone, so 15 is picked and 8 is
// not. With the manual states, 15 is barred for today and 21 takes one place as the user's choice,
// so the other falls to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrayerSelect,
    ::testing::Values(
        // Scores 8, 15, 21 and 6; each interval is 15 days, so S = 4/15 and Q = 2.
        SelectCase{"ScoresWalkStopsBelowThreshold", 2, 0, 20.0, 5.0, {3, 10, 16, 1}, {}, -1, {1, 2}, {}, 2},
        SelectCase{"EqualScoresTakeTheLaterPrayer", 1, 0, 20.0, 5.0, {4, 4}, {}, -1, {1}, {}, 1},
        SelectCase{"CountZeroSelectsNothing", 0, 0, 20.0, 5.0, {20, 3}, {}, -1, {}, {}, 0},
        SelectCase{"NegativeCountSelectsNoneByScore", -1, 0, 20.0, 5.0, {20, 3}, {}, -1, {}, {}, -1},
        SelectCase{"ThresholdReachedAfterQuotaStillSelected", 1, 0, 20.0, 5.0, {20, 16, 3}, {}, -1, {0, 1}, {}, 1},
        SelectCase{"PrayedTodayCountsAgainstQuota", 2, 0, 20.0, 5.0, {0, 10, 3, 1}, {}, -1, {1}, {}, 2},
        // Reviewed today, so the not-today state lasts the pass; the pray-today
        // prayer counts against the quota.
        SelectCase{"ManualStatesSkippedAndCounted", 2, 0, 20.0, 5.0, {10, 16, 3}, {2, 1, 0}, 0, {2}, {}, 2},
        // Eight prayers due every day: S = 8, so Q = 9.
        SelectCase{"LargeTypeQuotaEvensOut", 5, 0, 20.0, 19.5, {1, 2, 3, 4, 5, 6, 7, 8}, {}, -1,
                   {0, 1, 2, 3, 4, 5, 6, 7}, {}, 9},
        // Never reviewed: review score 100 keeps every prayer wanted for review.
        SelectCase{"NeverReviewedAllPicked", 2, 1, 20.0, 5.0, {3, 10, 16, 1}, {}, -1, {1, 2}, {0, 1, 2, 3}, 2},
        // Reviewed yesterday (review score 6.5): the selected ones cover the review quota.
        SelectCase{"SelectedCoverReviews", 2, 1, 20.0, 5.0, {3, 10, 16, 1}, {}, 1, {1, 2}, {1, 2}, 2}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// The tests that need more than a table row. They have a fixture of their own because a plain
// TEST_F cannot share a suite with TEST_P.
class PrayerSelectPass : public hvtest::PrayerVezazTest {};

// A shared place whose copy is still being set up (state 0, sign-in needed).
class SettingUpPlace : public HVCloudPlace {
public:
    std::ostream& dump(std::ostream& out, int) const override { return out << "SettingUpPlace\n"; }
    int set_file(char, const std::string&) override { return HVErrC_ok; }
    void set_name(const std::string&) override {}
    std::string status_text() const override { return std::string(); }
    std::string location_text() const override { return std::string(); }
    // Together with needs_sign_in() this describes the copy as not ready; the test checks that the
    // file reports the same 0 before it runs the pass.
    int cloud_state() const override { return 0; }
    bool changed_elsewhere() const override { return false; }
    bool is_available() const override { return true; }
    bool is_receiving() const override { return false; }
    bool is_sending() const override { return false; }
    bool needs_sign_in() const override { return true; }
    std::string take_remote_text() override { return std::string(); }
    int push(const std::string&) override { return HVErrC_ok; }
};

// The prayer would be picked on an ordinary pass: the next test selects one with the same days,
// count and threshold. That makes the two false flags at the end the effect of the linked copy,
// while the default type and the next date show that the rest of the pass still ran.
TEST_F(PrayerSelectPass, LinkedCopyBeingSetUpRepairsAndChecksButSelectsNothing) {
    // Must come before link_external, so that the link gets its place from this factory.
    HVCloudPlace::install([] { return std::unique_ptr<HVCloudPlace>(new SettingUpPlace()); }, nullptr);
    HVDPrayerType* type = add_type("Family", 2, 1, 20.0);
    HVDPrayer* prayer = add_prayer(type, 30);
    prayer->edit_schedule().repeat().set_type(2);
    prayer->edit_schedule().repeat().set_interval(1);
    // An id no type has, which gives the pass something to repair.
    data().m_defaultType = 999;
    const int status = m_vezaz.linked()->link_external('l', "prayers.hvprayer", 0, nullptr);
    // Taken out before the status is asserted: a failed ASSERT leaves the test at once, and the
    // factory would stay installed for the tests that follow.
    HVCloudPlace::install(nullptr, nullptr);
    ASSERT_EQ(status, HVErrC_ok);
    ASSERT_EQ(m_vezaz.external_sync_state(), 0);
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_EQ(mgr().default_type(), type->id());
    EXPECT_TRUE(prayer->schedule().next_repeat().is_valid());
    EXPECT_FALSE(prayer->auto_selected());
    EXPECT_FALSE(prayer->auto_review());
}

// The prayers of a type are checked with their type's selection; those of no
// type are checked all the same.
TEST_F(PrayerSelectPass, ChecksEveryPrayerWhateverItsType) {
    HVDPrayerType* type = add_type("Family", 2, 0, 20.0);
    std::vector<HVDPrayer*> prayers = {add_prayer(type, 30), add_prayer(nullptr, 30)};
    for (HVDPrayer* prayer : prayers) {
        prayer->edit_schedule().repeat().set_type(2);
        prayer->edit_schedule().repeat().set_interval(1);
    }
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    for (HVDPrayer* prayer : prayers) EXPECT_TRUE(prayer->schedule().next_repeat().is_valid()) << prayer->type_id();
    // Shows that the selection ran in this pass as well, so the checks were not made in its place.
    EXPECT_TRUE(prayers[0]->auto_selected());
}

// No pass is run: score() is right as soon as a prayer is marked prayed. The values are compared
// exactly, so any part of the current day counted in would break them; 3 days ago at urgency 5
// must give 8.0.
TEST_F(PrayerSelectPass, ScoresOfTheExampleAreMeasuredToTheStartOfToday) {
    HVDPrayerType* type = add_type("Family", 2, 0, 20.0);
    std::vector<double> scores;
    for (int days : {3, 10, 16, 1}) scores.push_back(add_prayer(type, days)->score());
    EXPECT_EQ(scores, (std::vector<double>{8.0, 15.0, 21.0, 6.0}));
}

// Q = 5 with seven prayers whose set days have come: the score walk still takes
// (5 + 10) / 10 = 1 prayer.
TEST_F(PrayerSelectPass, ForcedPrayersAndOneMoreByScore) {
    HVDPrayerType* type = add_type("Family", 5, 0, 20.0);
    std::vector<HVDPrayer*> forced;
    for (int i = 0; i < 7; ++i) {
        HVDPrayer* prayer = add_prayer(type, 40);
        prayer->edit_schedule().repeat().set_type(2);
        prayer->edit_schedule().repeat().set_interval(30);
        forced.push_back(prayer);
    }
    HVDPrayer* higher = add_prayer(type, 3);
    HVDPrayer* lower = add_prayer(type, 1);
    EXPECT_EQ(mgr().daily_prayer_quota(type->id()), 5);
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    for (const HVDPrayer* prayer : forced) EXPECT_TRUE(prayer->auto_selected());
    EXPECT_TRUE(higher->auto_selected());
    EXPECT_FALSE(lower->auto_selected());
}

// A prayer whose set day has come is taken only while the user has not
// chosen for today: "Will pray" and "Will NOT pray today" are the user's own,
// and neither becomes the selection's (no selection, no count raised).
TEST_F(PrayerSelectPass, SetDayComeLeavesTheUsersOwnChoiceAlone) {
    struct Case {
        int manual;
        bool selected;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
        HVDPrayer* prayer = add_prayer(type, 40);
        prayer->edit_schedule().repeat().set_type(2);
        prayer->edit_schedule().repeat().set_interval(30);
        // Reviewed today, so the not-today state lasts the pass.
        prayer->mark_reviewed();
        if (c.manual != 0) prayer->set_manual_selection(c.manual, type->pray_per_day(), type->focus());
        // Read after the manual choice is set, so that anything the choice itself does to the
        // count is left out and the comparison sees just what the pass adds.
        const int count = prayer->remaining_count();
        ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
        // Holds in all three cases, which shows the set day had come and the user's choice alone
        // made the difference.
        EXPECT_TRUE(prayer->due_or_event_soon(true)) << c.manual;
        EXPECT_EQ(prayer->auto_selected(), c.selected) << c.manual;
        EXPECT_EQ(prayer->remaining_count() > count, c.selected) << c.manual;
        EXPECT_EQ(prayer->manual_selection(), c.manual);
    }
}

// At 20 and 25 days the scores are 25 and 30, so both prayers pass the threshold of 20 and both
// are selected. The higher score is the one without focus, which shows that urgency does not come
// from the score alone.
TEST_F(PrayerSelectPass, UrgentOnlyInFocusAtThreshold) {
    HVDPrayerType* type = add_type("Family", 1, 0, 20.0);
    HVDPrayer* focused = add_prayer(type, 20);
    HVDPrayer* plain = add_prayer(type, 25);
    focused->set_focus(HVDate::parse_expression("Now +6Hours 23:59"), false);
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_TRUE(focused->urgent());
    EXPECT_FALSE(plain->urgent());
    EXPECT_TRUE(focused->auto_selected());
    EXPECT_TRUE(plain->auto_selected());
}

// A selected prayer with its contact flag asks for contact with its person, when
// the person takes contact requests.
TEST_F(PrayerSelectPass, SelectedPrayerRequestsContact) {
    struct Case {
        bool prayerFlag;
        bool personFlag;
        bool requested;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        HVVezaz vezaz(HVVezaz_AppType);
        HVPrayerMgr& manager = *vezaz.prayer_mgr();
        HVDPrayerType* type = nullptr;
        ASSERT_EQ(manager.new_prayer_type(type), HVErrC_ok);
        HVDPerson* person = new HVDPerson();
        ASSERT_EQ(vezaz.add_object(person, &vezaz, HVVezazTag_Person, HVVezazTag_Person, -1, "", -1), HVErrC_ok);
        person->set_contact(c.personFlag);
        HVDPrayer* prayer = new HVDPrayer();
        ASSERT_EQ(vezaz.add_object(prayer, &vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1), HVErrC_ok);
        prayer->set_type(*type);
        prayer->set_person_id(person->id());
        prayer->set_contact_flag(c.prayerFlag);
        ASSERT_EQ(manager.daily_update(0), HVErrC_ok);
        // The type keeps its default counts here, so this confirms they lead to a selection;
        // without one, the cases that expect no request would pass for the wrong reason.
        ASSERT_TRUE(prayer->auto_selected());
        // A request shows as a reminder set to the start of today. Where none is expected, any
        // other reminder value is accepted.
        EXPECT_EQ(person->reminder() == HVDate::now().start_of_day(), c.requested)
            << c.prayerFlag << c.personFlag;
    }
}

TEST_F(PrayerSelectPass, PrayerOfNoTypeIsNeitherResetNorSelected) {
    add_type("Family", 5, 0, 20.0);
    HVDPrayer* orphan = add_prayer(nullptr, 30);
    // Set beforehand so that a reset would show: the flag has to survive the pass.
    orphan->set_urgent(true);
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_FALSE(orphan->auto_selected());
    EXPECT_TRUE(orphan->urgent());
}

// The second type is there to show that the first one is taken. The repair is a change to the
// file, so its update stamp must rise.
TEST_F(PrayerSelectPass, InvalidDefaultTypeTakesTheFirstTypeAndMarks) {
    HVDPrayerType* first = add_type("Family", 1, 0, 20.0);
    add_type("Friends", 1, 0, 20.0);
    data().m_defaultType = 999;
    const int before = m_vezaz.last_update();
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_EQ(mgr().default_type(), first->id());
    EXPECT_GT(m_vezaz.last_update(), before);
}

// The default is the second type on purpose: a pass that always fell back to the first would fail
// here.
TEST_F(PrayerSelectPass, ValidDefaultTypeIsKept) {
    add_type("Family", 1, 0, 20.0);
    HVDPrayerType* second = add_type("Friends", 1, 0, 20.0);
    data().m_defaultType = second->id();
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_EQ(mgr().default_type(), second->id());
}

// With no type to fall back on, the default becomes 0. Unlike the repair to a first type, this
// leaves the file's update stamp as it was.
TEST_F(PrayerSelectPass, NoTypesClearsTheDefaultWithoutMarking) {
    data().m_defaultType = 7;
    const int before = m_vezaz.last_update();
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    EXPECT_EQ(mgr().default_type(), 0);
    EXPECT_EQ(m_vezaz.last_update(), before);
}

// The first pass may change and mark what it likes. The stamps are taken after it, so the second
// pass is the one held to marking neither the file nor a prayer.
TEST_F(PrayerSelectPass, PassThatChangesNothingMarksNothing) {
    HVDPrayerType* type = add_type("Family", 2, 1, 20.0);
    for (int days : {3, 10, 16, 1}) add_prayer(type, days);
    data().m_defaultType = type->id();
    ASSERT_EQ(mgr().daily_update(0), HVErrC_ok);
    std::vector<int> stamps;
    for (int i = 0; i < mgr().prayer_count(); ++i) stamps.push_back(mgr().prayer_at(i)->last_update());
    const int before = m_vezaz.last_update();
    ASSERT_EQ(mgr().daily_update(1), HVErrC_ok);
    EXPECT_EQ(m_vezaz.last_update(), before);
    for (int i = 0; i < mgr().prayer_count(); ++i) EXPECT_EQ(mgr().prayer_at(i)->last_update(), stamps[i]);
}

// No type has been added, so neither id can match. For collect_prayers_of_type -1 stands for every
// prayer, but the quota gives it no such meaning.
TEST_F(PrayerSelectPass, QuotaOfAnIdThatNamesNoTypeIsZero) {
    EXPECT_EQ(mgr().daily_prayer_quota(12345), 0);
    EXPECT_EQ(mgr().daily_prayer_quota(-1), 0);
}

// The prayers are added with the types interleaved, so b at index 1 shows container order and not
// grouping by type. The array is used again on purpose: 3 entries after the second call, not 5,
// show that each call replaces what it held.
TEST_F(PrayerSelectPass, CollectTakesOneTypeOrEveryPrayerInContainerOrder) {
    HVDPrayerType* family = add_type("Family", 1, 0, 20.0);
    HVDPrayerType* friends = add_type("Friends", 1, 0, 20.0);
    HVDPrayer* a = add_prayer(family, 1);
    HVDPrayer* b = add_prayer(friends, 1);
    HVDPrayer* c = add_prayer(family, 1);
    HVPtrArray<HVDPrayer> found(true);
    ASSERT_EQ(mgr().collect_prayers_of_type(family->id(), found), HVErrC_ok);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), a);
    EXPECT_EQ(found.at(1), c);
    ASSERT_EQ(mgr().collect_prayers_of_type(-1, found), HVErrC_ok);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(1), b);
}

// Random prayer sets: whatever the data, a pass keeps to the type's rules and a
// second pass on the same day and clock picks the same prayers.
TEST_F(PrayerSelectPass, RandomSetsKeepTheRules) {
    // A fixed seed gives the same sets on each run, so a failing round can be repeated. Plain
    // remainders are used because the standard fixes the output of mt19937 but not that of its
    // distributions.
    std::mt19937 random(20260310u);
    for (int round = 0; round < 20; ++round) {
        HVVezaz vezaz(HVVezaz_AppType);
        HVPrayerMgr& manager = *vezaz.prayer_mgr();
        std::vector<HVDPrayerType*> types;
        const int typeCount = 1 + static_cast<int>(random() % 4);
        for (int t = 0; t < typeCount; ++t) {
            HVDPrayerType* type = nullptr;
            ASSERT_EQ(manager.new_prayer_type(type), HVErrC_ok);
            // Gives -1 to 4, so types that select nothing are covered too.
            type->set_prayer_count(static_cast<int>(random() % 6) - 1);
            type->set_review_count(static_cast<int>(random() % 3));
            type->set_max_score(5.0 + static_cast<double>(random() % 30));
            types.push_back(type);
        }
        // From 0 to 59, so a round may run its passes over a file without prayers.
        const int prayerCount = static_cast<int>(random() % 60);
        for (int p = 0; p < prayerCount; ++p) {
            HVDPrayer* prayer = new HVDPrayer();
            ASSERT_EQ(vezaz.add_object(prayer, &vezaz, HVVezazTag_Prayer, HVVezazTag_Prayer, -1, "", -1), HVErrC_ok);
            const HVDPrayerType* type = types[random() % types.size()];
            prayer->set_type(*type);
            // From 1 to 25 against thresholds of 5 to 34, so some prayers start above their type's
            // threshold.
            prayer->edit_schedule().set_urgency(1.0 + static_cast<double>(random() % 25));
            // Gives -5 to 34. The negative values, 5 in 40, leave the prayer never prayed; the
            // others place the prayer at a random second of that day, with 0 meaning today.
            const int days = static_cast<int>(random() % 40) - 5;
            if (days >= 0) {
                m_clock.set_unix_seconds(kPrayerToday - days * 86400LL + static_cast<long long>(random() % 86400));
                prayer->mark_prayed(type->max_score());
            }
            // Put back for every prayer, before the manual state is set, so that the state belongs
            // to today and not to the day last prayed.
            m_clock.set_unix_seconds(kPrayerNow);
            // Two prayers in ten get a manual state, 1 or 2; the rest stay automatic.
            const int manual = static_cast<int>(random() % 10);
            if (manual < 2) prayer->set_manual_selection(manual + 1, type->pray_per_day(), type->focus());
        }
        ASSERT_EQ(manager.daily_update(0), HVErrC_ok);
        std::vector<bool> first;
        for (int i = 0; i < manager.prayer_count(); ++i) {
            const HVDPrayer* prayer = manager.prayer_at(i);
            first.push_back(prayer->auto_selected());
            const HVDPrayerType* type = manager.find_prayer_type(prayer->type_id());
            ASSERT_NE(type, nullptr);
            if (prayer->auto_selected()) {
                EXPECT_NE(type->prayer_count(), 0);
                EXPECT_FALSE(prayer->prayed_today());
                // Read after the pass, so a prayer whose not-today state the pass has ended may be
                // selected.
                EXPECT_NE(prayer->manual_selection(), 2);
            }
        }
        for (const HVDPrayerType* type : types) {
            // Counts just the picks under the threshold, because those that reach it are selected
            // even when the quota is used up. No prayer here has a repeat, so no set day adds
            // picks of its own.
            int belowThreshold = 0;
            for (int i = 0; i < manager.prayer_count(); ++i) {
                const HVDPrayer* prayer = manager.prayer_at(i);
                if (prayer->type_id() == type->id() && prayer->auto_selected() && prayer->score() < type->max_score())
                    ++belowThreshold;
            }
            // The quota can be negative, as with a count of -1, so the limit is raised to 0 before
            // the comparison.
            EXPECT_LE(belowThreshold, std::max(0, manager.daily_prayer_quota(type->id()))) << "round " << round;
        }
        // The clock has not moved, so the picks of the first pass must not count against the quota
        // in a way that changes the second.
        ASSERT_EQ(manager.daily_update(0), HVErrC_ok);
        for (int i = 0; i < manager.prayer_count(); ++i)
            EXPECT_EQ(manager.prayer_at(i)->auto_selected(), first[static_cast<size_t>(i)]) << "round " << round;
    }
}

}  // namespace
