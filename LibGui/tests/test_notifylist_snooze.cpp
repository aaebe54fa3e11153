// Snoozed and dismissed reminders held back until their end.
#include "LibCore/error/hverrdetails.h"
#include "LibGui/tests/notifytestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace notifytest;

// Drives a notification list through check passes under a fixed clock and looks at which reminders
// are current, fresh or removed. A snooze is keyed by message and object id and holds until the
// clock has passed its end, that last second included. Tests move the clock first and then run a
// pass or a refresh, since that is when an ended snooze is dropped. The clock is declared before
// the list, so it is in place when the list is built and outlives it.
class NotifySnooze : public ::testing::Test {
protected:
    void pass(const std::vector<HVNotifyItem>& items) {
        list.start_check();
        for (const HVNotifyItem& item : items) list.add_item(item);
        list.refresh();
    }
    // Ann about objects 1 and 2, Bob about object 1.
    std::vector<HVNotifyItem> reminders() const {
        // The texts compared below join message and priority, so the differing priorities tell the
        // two Ann reminders apart: "Ann@3" is object 1 and "Ann@2" is object 2.
        return {reminder("Ann", 3, 1), reminder("Ann", 2, 2), reminder("Bob", 1, 1)};
    }
    // The pass run at the given moment after the snooze.
    void pass_at(long long secondsAfterNow) {
        // Counted from test_now() and not from the last setting, so successive calls do not add
        // up.
        clock.set_date(seconds_after(test_now(), secondsAfterNow));
        pass(reminders());
    }

    HVFixedClock clock{test_now()};
    OpenList list;
};

TEST_F(NotifySnooze, SnoozeForAnHourWithdrawsTheReminderUntilTheHourHasPassed) {
    pass(reminders());
    // The pass has already refreshed the list, so the check is relative: snooze adds exactly one
    // refresh and withdraws the reminder without waiting for another pass.
    const int refreshes = list.m_refreshes;
    EXPECT_EQ(HVErrC_ok, list.snooze("Ann", HVId(1, 0, 0), seconds_after(HVDate::now(), 3600)));
    EXPECT_EQ(refreshes + 1, list.m_refreshes);
    EXPECT_EQ(Texts({"Ann@2", "Bob@1"}), list.current());
    EXPECT_EQ(Texts({"Ann@3"}), list.removed());

    // Still in force up to and at its end; the same message about another
    // object is not held back.
    for (long long at : {60LL, 3600LL}) {
        pass_at(at);
        EXPECT_EQ(Texts({"Ann@2", "Bob@1"}), list.current()) << at;
        EXPECT_EQ(Texts(), list.fresh()) << at;
        EXPECT_EQ(1, list.snooze_count()) << at;
    }

    // One second past the end the reminder is back. Only it is fresh, because the other two stayed
    // current throughout.
    pass_at(3601);
    EXPECT_EQ(Texts({"Ann@3", "Ann@2", "Bob@1"}), list.current());
    EXPECT_EQ(Texts({"Ann@3"}), list.fresh());
    EXPECT_EQ(0, list.snooze_count());
}

TEST_F(NotifySnooze, DismissHoldsTheReminderBackUntilTheEndOfTheDay) {
    pass(reminders());
    // Taken before the clock moves, so it is the end of the starting day. At that very moment Bob
    // is still held back; one second later he is fresh.
    const HVDate endOfDay = HVDate::now().end_of_day();
    list.snooze("Bob", HVId(1, 0, 0), endOfDay);
    clock.set_date(endOfDay);
    pass(reminders());
    EXPECT_EQ(Texts({"Ann@3", "Ann@2"}), list.current());
    clock.set_date(seconds_after(endOfDay, 1));
    pass(reminders());
    EXPECT_EQ(Texts({"Bob@1"}), list.fresh());
}

// A snooze goes by message and object id only: scheme, priority and schedule
// of the reminder do not matter.
TEST_F(NotifySnooze, SnoozeIgnoresEveryReminderWithThatMessageAndObject) {
    list.snooze("Ann", HVId(1, 0, 0), seconds_after(test_now(), 60));
    list.start_check();
    list.add_item(HVNotifyItem("Ann", HVId(1, 0, 0), 2000, 9, seconds_after(test_now(), -10)));
    list.add_item(HVNotifyItem("Ann", HVId(1, 0, 0), 1000, 1, HVDate::end_of_time()));
    // Differs from the snoozed id in the last part alone, which is enough to let it through.
    list.add_item(HVNotifyItem("Ann", HVId(1, 0, 1), 1000, 1, HVDate::end_of_time()));
    EXPECT_EQ(Texts({"Ann@1"}), list.current());
}

// A refresh without a new pass is enough to drop an ended snooze: it is still counted at 59
// seconds of 60 and gone at 61.
TEST_F(NotifySnooze, EndedSnoozeIsForgottenByTheNextRefresh) {
    list.snooze("Ann", HVId(1, 0, 0), seconds_after(test_now(), 60));
    clock.set_date(seconds_after(test_now(), 59));
    list.refresh();
    EXPECT_EQ(1, list.snooze_count());
    clock.set_date(seconds_after(test_now(), 61));
    list.refresh();
    EXPECT_EQ(0, list.snooze_count());
}

// A default HVDate as the end means no end, so even ten years of 365 days later the snooze is
// neither lifted nor forgotten.
TEST_F(NotifySnooze, SnoozeWithoutAnEndNeverEnds) {
    list.snooze("Ann", HVId(1, 0, 0), HVDate());
    pass_at(10 * 365 * 86400LL);
    EXPECT_EQ(Texts({"Ann@2", "Bob@1"}), list.current());
    EXPECT_EQ(1, list.snooze_count());
}

TEST_F(NotifySnooze, FailingRefreshIsPassedOnWithTheSnoozeLocation) {
    hvtest::QuietErrors quiet;
    pass(reminders());
    // Set only after the pass, whose own refresh has to succeed. The failure then comes from the
    // refresh inside snooze, and the reminder is withdrawn all the same.
    list.m_failRefresh = true;
    const int status = list.snooze("Ann", HVId(1, 0, 0), seconds_after(test_now(), 60));
    EXPECT_EQ(2, status_severity(status));
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(nullptr, detail);
    EXPECT_EQ("Refresh failed", detail->message(0));
    EXPECT_NE(std::string::npos, detail->location().find("hvnotifylist.cpp:")) << detail->location();
    EXPECT_EQ(Texts({"Ann@3"}), list.removed());
}

}  // namespace
