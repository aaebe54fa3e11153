// A budget's current interval and its state against the limit, worked out by
// the rebuild of the daily update.
#include "LibVezaz/tests/finmgrtestsupport.h"

#include <gtest/gtest.h>

namespace {

using finmgrtest::test_now;
using finmgrtest::utc;

// Codes of the interval handed to budget(): the expected intervals below run a calendar month for
// 13 and a week for 12.
const int kMonthly = 13;
const int kWeekly = 12;

// Fixture that puts money into a budget with move() and then judges it at a chosen time with
// state_at().
class FinUpdateBudgets : public finmgrtest::FinMgrTest {
protected:
    // Rebuilds at a time and answers the budget's state.
    int state_at(HVDBudget* budget, const HVDate& now) {
        // The clock comes first, as the update judges the budget at the current time. Emptying the
        // sets before the update makes it sum them afresh rather than build on the case before.
        m_clock.set(now);
        EXPECT_EQ(mgr().rebuild_balances(), 0);
        EXPECT_EQ(mgr().daily_update(0), 0);
        return budget->state();
    }
    // Money into (positive) or out of (negative) the budget at a time.
    void move(HVDBudget* budget, const HVDate& when, double amount) {
        // Both helpers take the amount without a sign, so a negative one is turned round here.
        if (amount >= 0) income(when, amount, -1, budget->id());
        else expense(when, -amount, -1, budget->id());
    }
};

TEST_F(FinUpdateBudgets, StatesOfAMonthlyBudgetFromTheFirstOfMarch) {
    const HVDate march = utc(2027, 3, 1);
    const HVDate noon11 = utc(2027, 3, 11, 12);
    // 1 % of March's 31 days after its start.
    const HVDate onePercent = march + HVDuration::from_seconds(26784);
    // At noon on 11 March 10.5 of 31 days are over, so 200 points to about 590 by the month's end,
    // past the limit of 500. At one percent of the month 50 would point to 5000, but the divisor
    // stops at a fifth: 50 / 0.2 is 250, within the limit.
    const struct {
        const char* name;
        double limit;
        double spent;
        double later;
        HVDate now;
        int state;
    } cases[] = {
        {"projected past the limit", 500, 200, 50, noon11, 37},
        {"early: divided by a fifth", 500, 50, 50, onePercent, 0},
        {"past the limit", 500, 501, 0, noon11, 100},
        {"exactly at the limit", 500, 500, 0, utc(2027, 3, 31, 23, 59, 59), 30},
        {"negative limit", -500, -200, -50, noon11, 37},
        {"zero limit acts as one", 0, 2, 0, noon11, 100},
        {"zero limit within", 0, 0.01, 0, utc(2027, 3, 31), 0},
        {"nothing spent", 500, 0, 0, noon11, 0},
    };
    for (const auto& c : cases) {
        HVDBudget* food = budget("Food", kMonthly, march, c.limit);
        move(food, march + HVDuration::from_seconds(60), c.spent);
        // This lies after the case's now, yet inside March, so it counts in this_balance.
        if (c.later != 0) move(food, utc(2027, 3, 30), c.later);
        const int state = state_at(food, c.now);
        EXPECT_EQ(state, c.state) << c.name;
        // The states leave gaps: zero or less, 30 to 70, or 100.
        EXPECT_TRUE(state <= 0 || (state >= 30 && state <= 70) || state == 100) << c.name;
        EXPECT_EQ(food->start(), march) << c.name;
        EXPECT_EQ(food->this_interval(), HVDateSlot::from_range(march, utc(2027, 4, 1), false)) << c.name;
        EXPECT_DOUBLE_EQ(food->this_balance(), c.spent + c.later) << c.name;
        ASSERT_EQ(m_vezaz.delete_object(food->id(), "Delete"), 0);
    }
}

TEST_F(FinUpdateBudgets, NoIntervalGivesMinusOneAndChangesNothingElse) {
    HVDBudget* food = budget("Food", 10, utc(2026, 1, 1), 500);
    move(food, utc(2026, 12, 1), 900);
    const HVDateSlot interval = food->this_interval();
    // Clearing the stamp left by making the budget lets the last check show that the update did
    // not stamp it again.
    food->modify_location().clear();
    EXPECT_EQ(state_at(food, test_now()), -1);
    EXPECT_EQ(food->start(), utc(2026, 1, 1));
    EXPECT_EQ(food->this_interval(), interval);
    EXPECT_DOUBLE_EQ(food->this_balance(), 0.0);
    EXPECT_TRUE(food->modify_location().empty());
}

// The week from Monday 7 December ends at midnight before the 14th, so at 23:00 on Sunday the
// start must stay.
TEST_F(FinUpdateBudgets, AWeeklyBudgetMovesItsStartOnlyWhenTheWeekIsOver) {
    const HVDate monday = utc(2026, 12, 7);
    HVDBudget* food = budget("Food", kWeekly, monday, 100);
    food->modify_location().clear();
    state_at(food, utc(2026, 12, 13, 23));
    EXPECT_EQ(food->start(), monday) << "the Sunday after";
    EXPECT_TRUE(food->modify_location().empty());
    state_at(food, utc(2026, 12, 14, 9));
    EXPECT_EQ(food->start(), utc(2026, 12, 14)) << "the Monday after";
    EXPECT_FALSE(food->modify_location().empty()) << "the moved start is stamped to be saved";
}

// Starting from 15 May 2027 the walk goes back month by month to 15 December, whose interval holds
// now. An unset start begins at today's midnight.
TEST_F(FinUpdateBudgets, TheWalkGoesByTheCalendarBothWays) {
    const struct {
        const char* name;
        HVDate start;
        HVDate now;
        HVDate expectedStart;
        HVDate expectedEnd;
    } cases[] = {
        // 31 November carries into 1 December, and the fields carry on from there.
        {"from the 31st", utc(2026, 10, 31), test_now(), utc(2026, 12, 1), utc(2027, 1, 1)},
        {"a start after now", utc(2027, 5, 15), test_now(), utc(2026, 12, 15), utc(2027, 1, 15)},
        {"an unset start", HVDate(), test_now(), utc(2026, 12, 15), utc(2027, 1, 15)},
    };
    for (const auto& c : cases) {
        HVDBudget* food = budget("Food", kMonthly, c.start, 100);
        state_at(food, c.now);
        EXPECT_EQ(food->start(), c.expectedStart) << c.name;
        EXPECT_EQ(food->this_interval(), HVDateSlot::from_range(c.expectedStart, c.expectedEnd, false)) << c.name;
        ASSERT_EQ(m_vezaz.delete_object(food->id(), "Delete"), 0);
    }
}

}  // namespace
