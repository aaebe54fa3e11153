// The reminder store's check pass: new, kept and removed reminders, their order, and the held
// future one.
#include "LibGui/tests/notifytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace notifytest;

// The clock is declared before the list, so time already stands still at test_now() when the list
// is made and stays so until the list is gone. No scheme is registered here; a derived fixture
// adds its own.
class NotifyPass : public ::testing::Test {
protected:
    // One check pass over the reminders, as the database window runs it.
    void pass(const std::vector<HVNotifyItem>& items) {
        // The order is fixed: start_check turns the current reminders into the previous ones,
        // add_item sorts each reminder into new or kept, and refresh closes the pass.
        list.start_check();
        for (const HVNotifyItem& item : items) list.add_item(item);
        list.refresh();
    }

    HVFixedClock clock{test_now()};
    OpenList list;
};

// Texts have the form message@priority. The current list runs from the highest priority down,
// while the new ones keep the order in which they were posted.
TEST_F(NotifyPass, FirstPassListsEverythingAsNew) {
    pass({reminder("A", 1), reminder("B", 3)});
    EXPECT_EQ(Texts({"B@3", "A@1"}), list.current());
    EXPECT_EQ(Texts({"A@1", "B@3"}), list.fresh());
    EXPECT_EQ(Texts(), list.removed());
}

// The priority is not part of what makes two reminders the same. The current entry takes the new
// one, while the previous list keeps the entry as the last pass left it.
TEST_F(NotifyPass, RepostWithNewPriorityIsNeitherNewNorRemovedAndCarriesTheNewPriority) {
    pass({reminder("A", 1), reminder("B", 2)});
    pass({reminder("A", 5), reminder("B", 2)});
    EXPECT_EQ(Texts({"A@5", "B@2"}), list.current());
    EXPECT_EQ(Texts(), list.fresh());
    EXPECT_EQ(Texts(), list.removed());
    EXPECT_EQ(Texts({"B@2", "A@1"}), list.previous());
}

// The first posting wins within a pass, even against a higher priority.
TEST_F(NotifyPass, SecondPostingInOnePassIsIgnored) {
    pass({reminder("A", 1), reminder("A", 9)});
    EXPECT_EQ(Texts({"A@1"}), list.current());
    EXPECT_EQ(Texts({"A@1"}), list.fresh());
}

// The removed ones start as a copy of the last list, and a reminder that comes again is taken out.
// What is left keeps the priority order of that list, hence C before A.
TEST_F(NotifyPass, ReminderNotPostedAgainIsRemoved) {
    pass({reminder("A", 1), reminder("B", 2), reminder("C", 3)});
    pass({reminder("B", 2)});
    EXPECT_EQ(Texts({"B@2"}), list.current());
    EXPECT_EQ(Texts({"C@3", "A@1"}), list.removed());
    EXPECT_EQ(Texts(), list.fresh());
}

// Both schedules lie in the past, so the reminders are listed and not held back as future ones.
TEST_F(NotifyPass, AnotherScheduleIsAnotherNotification) {
    const HVDate earlier = seconds_after(test_now(), -7200);
    const HVDate later = seconds_after(test_now(), -3600);
    pass({scheduled("A", 1, earlier)});
    pass({scheduled("A", 1, later)});
    ASSERT_EQ(Texts({"A@1"}), list.fresh());
    ASSERT_EQ(Texts({"A@1"}), list.removed());
    // The texts do not show the schedule, so the items themselves are taken out. They then belong
    // to the test, and the unique_ptr deletes them.
    std::unique_ptr<HVNotifyItem> fresh(list.take_new());
    std::unique_ptr<HVNotifyItem> removed(list.take_removed());
    EXPECT_EQ(later, fresh->m_schedule);
    EXPECT_EQ(earlier, removed->m_schedule);
}

// Any other member tells two reminders apart too: each variant is new, the
// original removed.
TEST_F(NotifyPass, MessageObjectAndSchemeEachMakeAnotherNotification) {
    const std::vector<HVNotifyItem> variants = {
        reminder("A ", 1), reminder("A", 1, 8), HVNotifyItem("A", HVId(7, 1, 0), 1000, 1, HVDate::end_of_time()),
        HVNotifyItem("A", HVId(7, 0, 0), 1001, 1, HVDate::end_of_time())};
    for (size_t i = 0; i < variants.size(); ++i) {
        list.reset();
        pass({reminder("A", 1)});
        pass({variants[i]});
        EXPECT_EQ(1u, list.fresh().size()) << i;
        EXPECT_EQ(1u, list.removed().size()) << i;
    }
}

// A new reminder goes behind those of equal priority: G after D, and C and E after B. F comes last
// with 0.5, so fractions count as well.
TEST_F(NotifyPass, EqualPrioritiesKeepTheirOrderAndAHigherOneGoesAhead) {
    pass({reminder("B", 2), reminder("C", 2), reminder("D", 5), reminder("E", 2), reminder("F", 0.5),
          reminder("G", 5)});
    EXPECT_EQ(Texts({"D@5", "G@5", "B@2", "C@2", "E@2", "F@0.5"}), list.current());
}

// A pass without postings is valid and empties the list; the removed reminders come in their
// former order.
TEST_F(NotifyPass, StartCheckThenRefreshReportsEveryFormerReminderRemoved) {
    pass({reminder("A", 1), reminder("B", 2)});
    list.start_check();
    list.refresh();
    EXPECT_EQ(Texts(), list.current());
    EXPECT_EQ(Texts(), list.fresh());
    EXPECT_EQ(Texts({"B@2", "A@1"}), list.removed());
}

// A schedule equal to the present moment counts as come; only a later one makes a future reminder.
TEST_F(NotifyPass, ReminderWhoseTimeHasComeIsListedLikeAnUnscheduledOne) {
    pass({scheduled("Due", 1, seconds_after(test_now(), -1)), scheduled("Now", 2, test_now())});
    EXPECT_EQ(Texts({"Now@2", "Due@1"}), list.current());
    EXPECT_EQ(Texts({"Due@1", "Now@2"}), list.fresh());
}

// Listing needs no scheme to be found, so a reminder is not lost when its scheme is missing.
TEST_F(NotifyPass, ReminderOfAnUnregisteredSchemeIsStillListed) {
    pass({HVNotifyItem("Lost", HVId(1, 0, 0), 4242, 1, HVDate::end_of_time())});
    EXPECT_EQ(Texts({"Lost@1"}), list.current());
}

// Taking from the new reminders leaves the current list as it was. An empty array answers with
// null instead of an error, so a caller can take until null comes.
TEST_F(NotifyPass, TakenItemsBelongToTheCallerAndAnEmptyArrayGivesNull) {
    pass({reminder("A", 1)});
    std::unique_ptr<HVNotifyItem> taken(list.take_new());
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ("A", taken->m_message);
    EXPECT_EQ(nullptr, list.take_new());
    EXPECT_EQ(nullptr, list.take_removed());
    EXPECT_EQ(Texts({"A@1"}), list.current());
}

// Future reminders are never listed; only the earliest of a scheme that pops
// tray messages is held.
class NotifyFuture : public NotifyPass {
protected:
    // Scheme 1000 is the one whose future reminders are held in the tests below; those of 1001 are
    // not, although it is registered too.
    void SetUp() override {
        list.add_scheme(scheme(1000, 80, true));
        list.add_scheme(scheme(1001, 40, true));
    }
    // Turns tray messages on for the tests of this fixture; without them nothing would be held.
    TrayMessages tray{true};
};

// There is one place for a held reminder: 100 takes it, 50 is earlier and replaces it, 70 is later
// and is dropped. The second 50 is dropped too, because a replacement has to be strictly earlier.
TEST_F(NotifyFuture, EarliestFutureReminderOfATraySchemeIsHeldAndALaterOneDoesNotReplaceIt) {
    list.start_check();
    list.add_item(scheduled("In 100", 1, seconds_after(test_now(), 100)));
    list.add_item(scheduled("In 50", 1, seconds_after(test_now(), 50)));
    list.add_item(scheduled("In 70", 1, seconds_after(test_now(), 70)));
    list.add_item(scheduled("Also in 50", 1, seconds_after(test_now(), 50)));
    list.refresh();
    EXPECT_EQ(Texts({"In 50@1"}), list.scheduled());
    EXPECT_EQ(Texts(), list.current());
    EXPECT_EQ(Texts(), list.fresh());
    EXPECT_EQ(Texts(), list.removed());
}

TEST_F(NotifyFuture, FutureReminderOfAnotherSchemeIsNotHeld) {
    // One scheme that is registered and one that is not: in both cases the future reminder is
    // neither held nor listed.
    const std::vector<int> schemes = {1001, 4242};
    for (int id : schemes) {
        list.start_check();
        list.add_item(scheduled("Later", 1, seconds_after(test_now(), 60), id));
        EXPECT_EQ(Texts(), list.scheduled()) << id;
        EXPECT_EQ(Texts(), list.current()) << id;
    }
}

// The scheme is looked at before the time, so a reminder due in 10 seconds does not push out the
// one due in 100.
TEST_F(NotifyFuture, EarlierReminderOfAnotherSchemeLeavesTheHeldOne) {
    list.start_check();
    list.add_item(scheduled("Tray", 1, seconds_after(test_now(), 100)));
    list.add_item(scheduled("List", 1, seconds_after(test_now(), 10), 1001));
    EXPECT_EQ(Texts({"Tray@1"}), list.scheduled());
}

TEST_F(NotifyFuture, NewPassForgetsTheHeldReminder) {
    list.start_check();
    list.add_item(scheduled("In 100", 1, seconds_after(test_now(), 100)));
    // start_check alone drops the held reminder, so it has to be posted again in each pass to stay
    // held.
    list.start_check();
    EXPECT_EQ(Texts(), list.scheduled());
}

TEST_F(NotifyFuture, WithoutTrayMessagesNothingIsHeld) {
    // Switches tray messages off while the fixture's own switch still exists, so the later one
    // decides.
    TrayMessages none(false);
    list.start_check();
    list.add_item(scheduled("In 100", 1, seconds_after(test_now(), 100)));
    EXPECT_EQ(Texts(), list.scheduled());
}

TEST(NotifyList, ResetEmptiesEverythingAndRestoresTheDefaults) {
    HVFixedClock clock(test_now());
    OpenList list;
    // Every setting is first moved away from its default, as a reset that did nothing would
    // otherwise pass. The icon of this scheme counts as a tray icon as well, so the last check
    // needs both icons gone.
    list.add_scheme(scheme(1000, 40, true, "icon.png"));
    list.add_item(reminder("A", 1));
    list.snooze("B", HVId(7, 0, 0), seconds_after(test_now(), 60));
    list.set_tray_icon("tray.png");
    list.set_use_tray(false);
    list.reset();
    EXPECT_EQ(0, list.scheme_count());
    EXPECT_EQ(0, list.snooze_count());
    EXPECT_EQ(Texts(), list.current());
    EXPECT_EQ(Texts(), list.fresh());
    EXPECT_TRUE(list.use_tray());
    EXPECT_FALSE(list.has_tray_icon());
}

TEST(NotifyList, TrayIconOfItsOwnOrOfAnyScheme) {
    OpenList list;
    list.add_scheme(scheme(1000, 40, true));
    EXPECT_FALSE(list.has_tray_icon());
    list.set_tray_icon("tray.png");
    EXPECT_TRUE(list.has_tray_icon());
    // The list's own icon is taken back first, so the true below has to come from the second
    // scheme.
    list.set_tray_icon("");
    list.add_scheme(scheme(1001, 40, true, "warn.png"));
    EXPECT_TRUE(list.has_tray_icon());
}

// Two schemes may share an id: both stay reachable by position, but a search by id gives the one
// added first. The list keeps the very objects it was handed, as the pointers compare equal, and
// positions outside 0 to 2 give null.
TEST(NotifyList, SchemesAreFoundByIdAndPosition) {
    OpenList list;
    HVNotifyScheme* first = scheme(1000, 40, true);
    HVNotifyScheme* second = scheme(1001, 20, false);
    HVNotifyScheme* again = scheme(1000, 100, true);
    list.add_scheme(first);
    list.add_scheme(second);
    list.add_scheme(again);
    EXPECT_EQ(3, list.scheme_count());
    EXPECT_EQ(first, list.find_scheme(1000));
    EXPECT_EQ(second, list.find_scheme(1001));
    EXPECT_EQ(nullptr, list.find_scheme(999));
    EXPECT_EQ(first, list.scheme_at(0));
    EXPECT_EQ(again, list.scheme_at(2));
    EXPECT_EQ(nullptr, list.scheme_at(-1));
    EXPECT_EQ(nullptr, list.scheme_at(3));
}

// The check comes before the scheme is stored, so after the throw the list is still empty and
// usable.
TEST(NotifyList, NullSchemeIsAnInternalError) {
    hvtest::QuietErrors quiet;
    OpenList list;
    const HVErrDetails thrown = hvtest::thrown_detail([&] { list.add_scheme(nullptr); });
    EXPECT_EQ("Assertion Failed: nentry != nullptr", thrown.message(0));
    EXPECT_EQ(3, thrown.severity());
    EXPECT_EQ(0, list.scheme_count());
}

// The dump writes every array element by element, then the two settings.
TEST(NotifyList, DumpShowsEveryArrayThenTheSettings) {
    // The time stands still, so a date taken from the clock cannot make the dump differ from one
    // run to the next.
    HVFixedClock clock(test_now());
    OpenList list;
    list.add_scheme(scheme(1000, 40, true, "warn.png"));
    list.start_check();
    list.add_item(reminder("Pray for Ann", 2, 12));
    // The snooze names a reminder that was not posted, so it adds an entry of its own to the dump
    // and takes nothing out of the current list.
    list.snooze("Call Bob", HVId(3, 0, 0), HVDate::end_of_time());
    std::ostringstream out;
    list.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("notifylist/list_dump.txt")), out.str());
}

}  // namespace
