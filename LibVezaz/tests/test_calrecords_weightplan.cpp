// The weight goal's plan: weekly steps from this week's start to the final
// weight, and editing the steps.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include <gtest/gtest.h>

namespace {

using caltest::utc;

// Wednesday 16 December 2026; weeks from Sunday, so the plan starts on the 13th.
const HVDate kNow = utc(2026, 12, 16, 10);
const HVDate kWeekStart = utc(2026, 12, 13);

// The surroundings a plan is built in: a fixed time and a world holding the weight target and its
// measurements. Goals in these tests are not added to the world. They get it as an argument and
// find the target and the latest weight in it.
struct PlanWorld {
    // Declared before the world, so the time is already fixed when the world is built and stays
    // fixed until it is gone.
    caltest::CalClock clock{kNow};
    caltest::CalVezaz world;

    HVDCalTarget* weight_target(int units) {
        HVDCalTarget* target = new HVDCalTarget;
        // Value id 100 together with scope 0, neither food nor exercise, makes this the target
        // that the goal takes its unit and range from.
        target->set_value_id(100);
        target->set_units(units);
        target->set_scope(0);
        return world.add(target, "q");
    }
    void measure(HVDCalTarget* target, const HVDate& time, double grams) {
        HVDMeasurement* measurement = world.add(new HVDMeasurement, "v");
        // The measurement is tied to the target by id, so the target has to be in the world before
        // it can be measured.
        measurement->set_target_id(target->id());
        measurement->set_value(grams);
        measurement->set_time(HVDateSlot::from_date(time));
    }
    HVVezaz* vezaz() { return &world.vezaz(); }
};

// The start is 500 g above the measured 80000, which is 80500, and rounding up to a whole kilogram
// gives 81000. Losing 500 g a week, the remaining 6000 g take 12 weeks, so with the starting step
// there are 13 steps and the last falls on day 84.
TEST(CalWeightPlan, EightyToSeventyFiveKilograms) {
    PlanWorld w;
    HVDCalTarget* weight = w.weight_target(103);
    w.measure(weight, utc(2026, 12, 1), 80000);
    HVDWeightGoal goal;
    goal.set_final_weight(75000);
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), true, -1), 0);
    EXPECT_EQ(goal.unit(), 103);
    ASSERT_EQ(goal.step_count(), 13);
    EXPECT_EQ(goal.step_date(0), kWeekStart);
    EXPECT_DOUBLE_EQ(goal.step_weight(0), 81000) << "80.5 kg rounded up";
    for (int week = 1; week <= 11; ++week) {
        EXPECT_EQ(goal.step_date(week), hvtest::days_from(kWeekStart, 7 * week)) << week;
        EXPECT_NEAR(goal.step_weight(week), 81000 - 500 * week, 1e-6) << week;
    }
    EXPECT_EQ(goal.step_date(12), hvtest::days_from(kWeekStart, 84));
    EXPECT_DOUBLE_EQ(goal.step_weight(12), 75000);
    EXPECT_FALSE(goal.is_gaining());
}

// With nothing to go by, the measured and final weights count as 0. The start is then 500, which
// one week brings down to 0, so the plan still has two steps. Rounding is asked for here too, but
// the start stays at 500.
TEST(CalWeightPlan, WithoutAWeightTargetOrMeasurement) {
    PlanWorld w;
    HVDWeightGoal goal;
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), true, -1), 0);
    EXPECT_EQ(goal.unit(), -1);
    ASSERT_EQ(goal.step_count(), 2);
    EXPECT_EQ(goal.step_date(0), kWeekStart);
    EXPECT_NEAR(goal.step_weight(0), 500, 1e-9);
    EXPECT_EQ(goal.step_date(1), hvtest::days_from(kWeekStart, 7));
    EXPECT_EQ(goal.step_weight(1), 0.0);
    EXPECT_EQ(goal.final_weight(), 0.0);
}

TEST(CalWeightPlan, TheFinalWeightComesFromTheTargetAndTheRateSetsTheEnd) {
    PlanWorld w;
    HVDCalTarget* weight = w.weight_target(103);
    weight->set_minimum(70000);
    weight->set_maximum(74000);
    w.measure(weight, utc(2026, 12, 1), 72000);
    HVDWeightGoal still;
    // At a rate of zero the final weight would never be reached, so the plan is ended after 365
    // days instead of being worked out from the rate.
    still.set_target_rate(0);
    ASSERT_EQ(still.rebuild_steps(w.vezaz(), false, -1), 0);
    EXPECT_EQ(still.final_weight(), 72000) << "the middle of the target's range";
    EXPECT_EQ(still.step_date(still.step_count() - 1), hvtest::days_from(kWeekStart, 365));
    // The last step is left out of the comparison because a plan closes with its final weight and
    // not with the weight the rate leads to.
    for (int i = 1; i < still.step_count() - 1; ++i) EXPECT_EQ(still.step_weight(i), still.step_weight(0)) << i;

    HVDWeightGoal tiny;
    tiny.set_target_rate(1e-9);
    tiny.set_final_weight(60000);
    ASSERT_EQ(tiny.rebuild_steps(w.vezaz(), false, -1), 0);
    EXPECT_EQ(tiny.step_date(tiny.step_count() - 1), hvtest::days_from(kWeekStart, 3650))
        << "a tiny rate ends ten years on";
    // Weekly steps from day 0 to day 521 * 7 = 3647 make 522, and the closing step on day 3650 is
    // one more.
    EXPECT_EQ(tiny.step_count(), 523);
}

TEST(CalWeightPlan, AFinalWeightEqualToTheStartEndsOnTheStartDay) {
    PlanWorld w;
    HVDCalTarget* weight = w.weight_target(100);
    w.measure(weight, utc(2026, 12, 1), 80000);
    HVDWeightGoal goal;
    // The start is 80000 + 500 with no rounding asked for, so this final weight leaves nothing to
    // lose. The plan still keeps a first and a last step, both on the same day.
    goal.set_final_weight(80500);
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), false, -1), 0);
    ASSERT_EQ(goal.step_count(), 2);
    EXPECT_DOUBLE_EQ(goal.step_weight(0), 80500);
    EXPECT_EQ(goal.step_date(1), kWeekStart) << "no change to make: the plan ends where it starts";
    EXPECT_FALSE(goal.is_gaining());
}

TEST(CalWeightPlan, KeepingStepsContinuesFromTheLastKept) {
    PlanWorld w;
    HVDCalTarget* weight = w.weight_target(103);
    w.measure(weight, utc(2026, 12, 1), 80000);
    HVDWeightGoal goal;
    goal.set_final_weight(75000);
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), true, -1), 0);
    goal.set_final_weight(74000);
    // The last argument is the index of the last step to keep, and -1 keeps none. Steps 0 to 2
    // stay, and the plan goes on from 80000 on day 14: 6000 g at 500 a week is 12 more weeks, so
    // it ends on day 14 + 84.
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), false, 2), 0);
    EXPECT_DOUBLE_EQ(goal.step_weight(2), 80000);
    EXPECT_EQ(goal.step_date(2), hvtest::days_from(kWeekStart, 14));
    EXPECT_DOUBLE_EQ(goal.step_weight(goal.step_count() - 1), 74000);
    EXPECT_EQ(goal.step_date(goal.step_count() - 1), hvtest::days_from(kWeekStart, 14 + 84));
    const int count = goal.step_count();
    // An index past the end is not an error.
    ASSERT_EQ(goal.rebuild_steps(w.vezaz(), false, 100), 0);
    EXPECT_EQ(goal.step_count(), count + 1) << "every step kept, the final one again";
}

TEST(CalWeightPlan, AddingAndDeletingSteps) {
    PlanWorld w;
    HVDWeightGoal two;
    // Two steps, 13 and 27 December. Day and month in the stored dates count from 0, so 12 and 11
    // stand for 13 December.
    ASSERT_EQ(two.read_from_text("{HVDWeightGoal\n!d!000000121102026000000\n!d!000000261102026000000\n!w!80000\n"
                                 "!w!79000\n}\n",
                                 15),
              0);
    HVDWeightGoal middle(two);
    // The new step goes in after the given index. Without moving the others it lands halfway in
    // date and weight: 20 December and (80000 + 79000) / 2 = 79500.
    middle.add_step(w.vezaz(), 0, false);
    ASSERT_EQ(middle.step_count(), 3);
    EXPECT_EQ(middle.step_date(1), utc(2026, 12, 20));
    EXPECT_DOUBLE_EQ(middle.step_weight(1), 79500);
    HVDWeightGoal last(two);
    // After the last step there is no neighbour to halve the distance to, so the new step takes
    // the last date. Index -1 below does the same at the front.
    last.add_step(w.vezaz(), 1, false);
    ASSERT_EQ(last.step_count(), 3);
    EXPECT_EQ(last.step_date(2), last.step_date(1));
    HVDWeightGoal first(two);
    first.add_step(w.vezaz(), -1, false);
    EXPECT_EQ(first.step_date(0), first.step_date(1));
    HVDWeightGoal moved(two);
    // With true the new step takes the date of the old second one and the weight of the step
    // before it, and the steps behind make room by the 14 days between the first two.
    moved.add_step(w.vezaz(), 0, true);
    ASSERT_EQ(moved.step_count(), 3);
    EXPECT_EQ(moved.step_date(1), utc(2026, 12, 27));
    EXPECT_DOUBLE_EQ(moved.step_weight(1), 80000);
    EXPECT_EQ(moved.step_date(2), utc(2027, 1, 10)) << "the old second step moves on by the gap";

    HVDWeightGoal small(two);
    // A plan keeps at least two steps, so this deletion is refused.
    small.delete_step(w.vezaz(), 0, true);
    EXPECT_EQ(small.step_count(), 2);
    HVDWeightGoal four;
    ASSERT_EQ(four.read_from_text("{HVDWeightGoal\n!d!000000121102026000000\n!d!000000191102026000000\n"
                                  "!d!000000261102026000000\n!d!000000090002027000000\n!w!80000\n!w!79500\n"
                                  "!w!79000\n!w!78500\n}\n",
                                  15),
              0);
    HVDWeightGoal second(four);
    second.delete_step(w.vezaz(), 2, true);
    ASSERT_EQ(second.step_count(), 3);
    EXPECT_EQ(second.step_date(2), four.step_date(3)) << "one step followed: no date moves";
    HVDWeightGoal shifted(four);
    // The steps left behind the deleted one are 27 December and 10 January, 14 days apart. They
    // move back by those 14 days, not by the 7 days to the deleted step, so the first of them
    // lands on 13 December, the same date as step 0.
    shifted.delete_step(w.vezaz(), 1, true);
    ASSERT_EQ(shifted.step_count(), 3);
    EXPECT_EQ(shifted.step_date(1), utc(2026, 12, 13)) << "the followers move back by their gap";
}

TEST(CalWeightPlan, ResettingStepDatesAndWeights) {
    PlanWorld w;
    HVDCalTarget* weight = w.weight_target(103);
    w.measure(weight, utc(2026, 12, 1), 82000);
    HVDWeightGoal goal;
    ASSERT_EQ(goal.read_from_text("{HVDWeightGoal\n!d!000000121102026000000\n!d!000000261102026000000\n!w!80000\n"
                                  "!w!79000\n}\n",
                                  15),
              0);
    // The first step is reset to today at midnight, and a later one to a week after the step
    // before it. The order matters: step 1 gets the 23rd because step 0 was moved to the 16th
    // first.
    goal.reset_step_date(w.vezaz(), 0);
    EXPECT_EQ(goal.step_date(0), utc(2026, 12, 16));
    goal.reset_step_date(w.vezaz(), 1);
    EXPECT_EQ(goal.step_date(1), utc(2026, 12, 23));
    // An index outside the plan is ignored.
    goal.reset_step_date(w.vezaz(), 5);
    EXPECT_EQ(goal.step_count(), 2);
    // The first step takes the measured weight as it is, without the 500 g that a rebuilt plan
    // starts above it.
    goal.recompute_step_weight(w.vezaz(), 0, false);
    EXPECT_DOUBLE_EQ(goal.step_weight(0), 82000);
    // Step 1 is one week's change away from the 82000 just set. The last argument gives the
    // direction: false loses 500 g, true gains it.
    goal.recompute_step_weight(w.vezaz(), 1, false);
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 81500);
    goal.recompute_step_weight(w.vezaz(), 1, true);
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 82500);

    HVDWeightGoal empty;
    empty.add_step(w.vezaz(), 0, false);
    EXPECT_GE(empty.step_count(), 2) << "an empty plan is rebuilt first";
}

}  // namespace
