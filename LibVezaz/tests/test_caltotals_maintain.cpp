// The calorie upkeep: the start-up maintenance, the update pass (recency,
// recommended ranges, the targets' period figures, the energy balance), the
// projection to the end of a period and the fasting ratios.
#include "LibCore/maths/hvunits.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;

const double kDay = 86400;

// Offsets count from HVDate::now(), which the tests pin with a CalClock, so the clock has to stand
// before this is called. The product is rounded to whole seconds: -1 gives -86400 s, exactly one
// day back.
HVDate days_from_now(double days) { return HVDate::now() + HVDuration::from_seconds(std::llround(days * kDay)); }

// A record counts as changed when its modify_location() holds something. unmark() empties it
// through the same accessor, which gives a modifiable reference even on a const record.
bool is_marked(const HVDBObject& record) { return !record.modify_location().empty(); }
void unmark(const HVDBObject& record) { record.modify_location().clear(); }

// With the clock at 10:00 on 16 December, "last night" is the last second of the 15th. The watched
// meal has its check set but no records, so it has no missed day and settles like the unchecked
// breakfast.
TEST(CalMaintainLoad, MealsSettleDueDatesClearAndDailyPlansBecomeRecords) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDMeal* breakfast = world.meal("Breakfast", 7);
    HVDMeal* watched = world.meal("Lunch", 12);
    watched->set_check(true);
    HVDMeal* settled = world.meal("Dinner", 18);
    settled->set_last_update(utc(2026, 12, 16, 9));
    HVDMeal* daily = world.meal("Daily", 0);
    world.data().m_dailyMeal = daily->id();
    HVDInput* bread = world.input(true, {});
    HVDRecord* dailyPlan = world.record(utc(2026, 12, 16, 8), daily, bread, 1, true);
    HVDRecord* otherPlan = world.record(utc(2026, 12, 16, 8), breakfast, bread, 1, true);
    // Both marks are cleared first so that the later checks mean something: a mark on dailyPlan
    // can then only come from after_load(), and settled must come out without one because its date
    // is not moved.
    unmark(*dailyPlan);
    unmark(*settled);
    // The two due dates bracket the limit: 183 days past is cleared to the end of time, while 181
    // days past, tried further down, is kept.
    world.data().m_pregnantDue = days_from_now(-183);

    ASSERT_EQ(manager.after_load(), 0);
    const HVDate lastNight = utc(2026, 12, 15, 23, 59, 59);
    EXPECT_EQ(breakfast->last_update(), lastNight);
    EXPECT_EQ(watched->last_update(), lastNight);
    EXPECT_EQ(settled->last_update(), utc(2026, 12, 16, 9)) << "a later date stays";
    EXPECT_FALSE(is_marked(*settled));
    // Only the plan that belongs to the meal in m_dailyMeal turns into a real record, and it is
    // marked because its stored state changed. The breakfast plan of the same hour stays a plan.
    EXPECT_FALSE(dailyPlan->is_planned());
    EXPECT_TRUE(is_marked(*dailyPlan));
    EXPECT_TRUE(otherPlan->is_planned());
    EXPECT_TRUE(world.data().m_pregnantDue.is_end_of_time());

    world.data().m_pregnantDue = days_from_now(-181);
    ASSERT_EQ(manager.after_load(), 0);
    EXPECT_FALSE(world.data().m_pregnantDue.is_end_of_time());
}

// A checked meal settles on the last day before its first gap, not on last night, so the missed
// days stay open. Records on the 11th and 12th leave the 13th as the first gap, which gives 12
// December at midnight.
TEST(CalMaintainLoad, AWatchedMealSettlesToTheDayBeforeItsFirstMissedDay) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVDInput* bread = world.input(true, {});
    HVDMeal* lunch = world.meal("Lunch", 12);
    lunch->set_check(true);
    HVDMeal* dinner = world.meal("Dinner", 18);
    dinner->set_check(true);
    // Dinner has the same gap as lunch but already stands at the 15th, later than the 12th.
    // Settling may move the date forward only.
    dinner->set_last_update(utc(2026, 12, 15, 9));
    for (int day : {11, 12}) {
        world.record(utc(2026, 12, day, 12), lunch, bread, 1, false);
        world.record(utc(2026, 12, day, 18), dinner, bread, 1, false);
    }

    ASSERT_EQ(world.manager().after_load(), 0);
    EXPECT_EQ(lunch->last_update(), utc(2026, 12, 12)) << "first missed 13 December, three days ago";
    EXPECT_EQ(dinner->last_update(), utc(2026, 12, 15, 9)) << "a later date stays";
}

// The last two flags of world.target() choose what a target counts: carbs keeps its defaults and
// takes food, exercise takes only sessions. An input must end up with entries for exactly the
// targets that count its kind.
TEST(CalMaintainLoad, InputsGetAnEntryForEveryTargetThatCountsThem) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    const HVDCalTarget* carbs = world.target(HVCalValue_Carbohydrate, -1, -1);
    const HVDCalTarget* exercise = world.target(HVCalValue_ExerciseEnergy, -1, -1, 0, false, true);
    // Bread starts with an entry for the exercise target, which does not count food. The update
    // has to drop that entry and add one for carbs, so the count is 1 both before and after and
    // the target id is what tells them apart.
    HVDInput* bread = world.input(true, {{exercise->id(), 5}});
    HVDRecord* record = world.record(utc(2026, 12, 16, 8), world.meal("Lunch", 12), bread);
    HVDInput oneOff(false);
    record->set_one_off_input(oneOff);
    ASSERT_EQ(world.manager().update_input_targets(), 0);
    ASSERT_EQ(bread->target_entry_count(), 1);
    EXPECT_EQ(bread->target_entry_at(0)->target(), carbs->id());
    // The new entry holds -1 rather than 0, so an amount nobody has entered stays distinct from a
    // true zero.
    EXPECT_EQ(bread->target_amount(carbs->id()), -1) << "a missing amount";
    // A one-off input hangs on its record and not in the list of inputs, so the update has to
    // reach it through the records too.
    ASSERT_EQ(record->one_off_input()->target_entry_count(), 1);
    EXPECT_EQ(record->one_off_input()->target_entry_at(0)->target(), exercise->id());
}

// Each record adds one over the square of its age in days. Bread, eaten 1 and 2 days ago, gets 1 +
// 1/4 = 1.25; soup, eaten 4 days ago, gets 1/16.
TEST(CalMaintainPass, RecencyFavoursRecentAndRepeatedUse) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDInput* bread = world.input(true, {});
    HVDInput* soup = world.input(true, {});
    HVDInput* unused = world.input(true, {});
    const HVDMeal* lunch = world.meal("Lunch", 12);
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_EQ(bread->recent(), 0);
    world.record(days_from_now(-1), lunch, bread);
    world.record(days_from_now(-2), lunch, bread);
    // The quantity of 2 does not raise the score, which stays 1/16, but it sets recent_repeat().
    // Bread's two separate records of quantity 1 do not.
    world.record(days_from_now(-4), lunch, soup, 2);
    HVDRecord* gone = world.record(days_from_now(-1), lunch, unused);
    gone->set_state('D');
    // The record's input id is pointed at an object that is not an input. The pass must step over
    // such a record and still return 0.
    world.record(days_from_now(-1), lunch, world.input(true, {}))->set_input_id(world.vezaz().id());
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_DOUBLE_EQ(bread->recent(), 1.25);
    EXPECT_FALSE(bread->recent_repeat());
    EXPECT_DOUBLE_EQ(soup->recent(), 1.0 / 16);
    EXPECT_TRUE(soup->recent_repeat());
    EXPECT_EQ(unused->recent(), 0) << "a deleted record counts no use";
    // An age of zero days makes the term 1/0, so the sum becomes infinite. It must not turn into
    // NaN, which would compare false with everything and break sorting by recency.
    world.record(HVDate::now(), lunch, soup);
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_TRUE(std::isinf(soup->recent())) << "a record dated exactly now";
    EXPECT_FALSE(std::isnan(soup->recent()));
}

// A recipe's total is its own amount plus the totals of its links. Dough links flour twice, 0 +
// 100 + 100 = 200, and bread takes dough's 200. Totalled in container order, bread would be worked
// out before dough had its sum.
TEST(CalMaintainPass, RecipesAreTotalledAfterTheirIngredients) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    const HVDCalTarget* carbs = world.target(HVCalValue_Carbohydrate, -1, -1);
    // The recipe stands before its ingredients in the container.
    HVDInput* bread = world.input(true, {{carbs->id(), 0}});
    HVDInput* dough = world.input(true, {{carbs->id(), 0}});
    HVDInput* flour = world.input(true, {{carbs->id(), 100}});
    bread->add_link(*dough);
    dough->add_link(*flour);
    dough->add_link(*flour);
    // A recipe that links to itself must neither loop nor count twice: its own 7 is the whole
    // total.
    HVDInput* selfish = world.input(true, {{carbs->id(), 7}});
    selfish->add_link(*selfish);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    EXPECT_DOUBLE_EQ(dough->target_total(carbs->id()), 200);
    EXPECT_DOUBLE_EQ(bread->target_total(carbs->id()), 200);
    EXPECT_DOUBLE_EQ(selfish->target_total(carbs->id()), 7) << "a link to itself adds nothing";
}

// Weights are in kilograms here and multiplied by 1000 for the targets, which store grams.
// gramsPerWeek is signed: positive to gain, negative to lose.
struct WeightCase {
    double measuredKg;
    double minimumKg;
    double maximumKg;
    double gramsPerWeek;
};

TEST(CalMaintainTargets, PlannedWeightChangeWithoutAWeightGoal) {
    // Below the minimum means gaining 250 g a week, above the maximum losing 250 g, and inside the
    // band no change. In the last row the minimum of 0 stands for no limit, so 55 kg asks for no
    // gain.
    const WeightCase cases[] = {{55, 60, 70, 250}, {75, 60, 70, -250}, {65, 60, 70, 0}, {55, 0, 70, 0}};
    for (const WeightCase& c : cases) {
        CalClock clock(utc(2026, 12, 16, 10));
        CalWorld world;
        HVCalMgr& manager = world.manager();
        HVDCalTarget* weight = world.target(HVCalValue_Weight, c.minimumKg * 1000, c.maximumKg * 1000, 0, false, false);
        world.measurement(weight, c.measuredKg * 1000, utc(2026, 12, 1));
        HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, -1);
        energy->set_units(1);
        energy->set_calculated(true);
        ASSERT_EQ(manager.recalculate_targets(utc(2026, 12, 16)), 0);
        // The rate goes in per day, hence the division by 7: 250 g a week is about 35.7 g a day.
        const std::pair<double, double> expected = manager.maintenance()->recommended_energy_range(c.gramsPerWeek / 7);
        EXPECT_DOUBLE_EQ(energy->minimum(), expected.first) << c.measuredKg;
        EXPECT_DOUBLE_EQ(energy->maximum(), expected.second) << c.measuredKg;
        // A different rate must give a different range. Without this check the two comparisons
        // above would also pass if the rate were ignored.
        EXPECT_NE(expected.first, manager.maintenance()->recommended_energy_range(c.gramsPerWeek / 7 + 100).first);
    }
}

// The ranges build on each other in a fixed order: weight first, then food energy from the weight
// band, then fat from the food energy band. The expected figures are rebuilt the same way, each
// from the rounded result of the step before.
TEST(CalMaintainTargets, CalculatedTargetsTakeTheRecommendedRange) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    world.data().m_birthDate = utc(1996, 1, 1);
    world.data().m_activity = 1;
    world.data().m_bmrMethod = 1;
    HVDCalTarget* height = world.measured(101);
    world.measurement(height, 1.75, utc(2026, 1, 1));
    HVDCalTarget* weight = world.target(HVCalValue_Weight, -1, -1, 0, false, false);
    weight->set_calculated(true);
    weight->set_units(103);
    world.measurement(weight, 70000, utc(2026, 1, 1));
    HVDCalTarget* food = world.target(HVCalValue_FoodEnergy, -1, -1);
    food->set_calculated(true);
    food->set_units(1);
    HVDCalTarget* fat = world.target(1, -1, -1);
    fat->set_calculated(true);
    fat->set_units(100);
    for (const HVDCalTarget* target : {weight, food, fat}) unmark(*target);
    ASSERT_EQ(manager.recalculate_targets(utc(2026, 12, 16)), 0);
    for (const HVDCalTarget* target : {weight, food, fat})
        EXPECT_FALSE(is_marked(*target)) << "a range worked out at every pass is not a change to save";
    const double age = manager.totals()->age_at(utc(2026, 12, 16));
    // Targets keep their limits rounded in their own display unit, so the raw recommendation has
    // to go through the same rounding before it can be compared exactly.
    const auto round = [](double value, int units) { return HVUnits::round_in_unit(value, units, 3, false); };
    const double weightMin = round(recommended_minimum(100, age, true, 0, 1, 1.75, 70000, -1, -1, 0, -1, -1, 0, 1), 103);
    EXPECT_DOUBLE_EQ(weight->minimum(), weightMin);
    const double foodMax = round(recommended_maximum(145, age, true, 0, 1, 1.75, 70000, weightMin, weight->maximum(),
                                                     0, -1, -1, 0, 1),
                                 1);
    EXPECT_DOUBLE_EQ(food->maximum(), foodMax);
    EXPECT_DOUBLE_EQ(fat->maximum(), round(recommended_maximum(1, age, true, 0, 1, 1.75, 70000, weightMin,
                                                               weight->maximum(), 0, food->minimum(), foodMax, 0, 1),
                                           100));
    // A recommendation can also be -1 for "none", and the equality above would hold for -1 on both
    // sides. This proves that a real maximum was worked out.
    EXPECT_GT(fat->maximum(), 0);
}

// The maximum of 100 a day is balanced over the calendar year, while the week's figures are kept
// beside it. The 2 January record of 50 counts for the year but not for the week's 10 + 20 = 30.
TEST(CalMaintainTargets, TheWeekFiguresOfABalancedTargetLeaveItUnmarked) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVDCalTarget* yearly = world.target(HVCalValue_Carbohydrate, -1, 100, 30);
    HVDInput* bread = world.input(true, {{yearly->id(), 10}});
    const HVDMeal* lunch = world.meal("Lunch", 12);
    world.record(utc(2026, 12, 14, 12), lunch, bread);
    world.record(utc(2026, 12, 16, 8), lunch, bread, 2);
    world.record(utc(2026, 1, 2, 12), lunch, bread, 5);
    // The display order that the day page's first build gives it, once.
    yearly->order();
    unmark(*yearly);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    EXPECT_EQ(yearly->period(), 30);
    EXPECT_FALSE(is_marked(*yearly));
    EXPECT_DOUBLE_EQ(yearly->m_weekTotal, 30) << "the week so far";
    EXPECT_DOUBLE_EQ(yearly->m_periodTotal, 20) << "a balanced goal's day so far";
    EXPECT_DOUBLE_EQ(yearly->m_weekMaximum, 700) << "a weekly total";
    // The year allows 365 * 100, and 10 + 50 were used before today. The remaining 36440 is spread
    // over 16 to 31 December, 16 days less the one second by which the last day ends early, or
    // about 2277.5 a day.
    EXPECT_NEAR(yearly->m_periodMaximum, (365 * 100 - 60) / (16 - 1.0 / 86400), 1e-9);
}

// The energy target counts both food and sessions, and sessions go in with a minus: 2800 - 300 =
// 2500. The balance then passes from energy to the exercise target and to the food target.
TEST(CalMaintainTargets, ExerciseWorksOffAnEnergyExcessAndWidensTheFoodAllowance) {
    CalClock clock(utc(2026, 12, 16, 20));
    CalWorld world;
    HVDCalTarget* energy = world.target(HVCalValue_Energy, 1500, 2000, 0, true, true);
    HVDCalTarget* exercise = world.target(HVCalValue_ExerciseEnergy, -1, -1, 0, false, true);
    HVDCalTarget* food = world.target(HVCalValue_FoodEnergy, 1000, 2200);
    HVDInput* cake = world.input(true, {{energy->id(), 2800}, {food->id(), 2800}});
    HVDInput* walk = world.input(false, {{exercise->id(), 300}});
    world.record(utc(2026, 12, 16, 12), world.meal("Lunch", 12), cake);
    world.record(utc(2026, 12, 16, 17), world.meal("Walk", 17, HVDMeal::ExerciseSession), walk);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    EXPECT_DOUBLE_EQ(energy->m_periodTotal, 2500) << "the walk takes its energy off";
    EXPECT_DOUBLE_EQ(exercise->m_periodTotal, 300);
    // The excess of 2500 over the maximum of 2000 is 500; with the 300 already walked, 800 is the
    // exercise the day needs in all.
    EXPECT_DOUBLE_EQ(exercise->m_periodMinimum, 800);
    EXPECT_DOUBLE_EQ(food->m_periodMinimum, 1500) << "raised to the energy minimum";
    // The food maximum rises from 2200 to 2800, which equals the energy maximum of 2000 plus the
    // 800 of exercise.
    EXPECT_DOUBLE_EQ(food->m_periodMaximum, 2800);
}

// A week at 100 a day allows 700, and the cake of 750 on the 14th has already passed that. Nothing
// is left for today, which m_periodMaximum shows as -999 instead of an amount.
TEST(CalMaintainTargets, AUsedUpEnergyAllowanceCountsAsNothingInTheBalance) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, 100, 10);
    HVDCalTarget* exercise = world.target(HVCalValue_ExerciseEnergy, -1, -1, 0, false, true);
    HVDInput* cake = world.input(true, {{energy->id(), 750}});
    HVDInput* snack = world.input(true, {{energy->id(), 50}});
    const HVDMeal* lunch = world.meal("Lunch", 12);
    world.record(utc(2026, 12, 14, 12), lunch, cake);
    world.record(utc(2026, 12, 16, 8), lunch, snack);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    EXPECT_EQ(energy->m_periodMaximum, -999) << "the marker stays";
    EXPECT_DOUBLE_EQ(energy->m_periodTotal, 50);
    // The marker has to be read as 0 in the balance: 50 - 0 = 50. Used as a number it would give
    // 50 + 999 = 1049.
    EXPECT_DOUBLE_EQ(exercise->m_periodMinimum, 50) << "the whole of today's total is excess";
}

// With no energy target to balance against, the exercise target keeps its own minimum of 50, and
// the week's is plainly 7 * 50.
TEST(CalMaintainTargets, WithoutAnEnergyTargetThereIsNoBalancing) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVDCalTarget* exercise = world.target(HVCalValue_ExerciseEnergy, 50, -1, 0, false, true);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    EXPECT_EQ(exercise->m_periodMinimum, 50);
    EXPECT_EQ(exercise->m_weekMinimum, 350);
}

// The projection scales what was eaten by the share of the day that has passed, measured by the
// meals: at 10:00 breakfast is over and dinner is not, so half is done and 1000 becomes 2000.
TEST(CalMaintainExpected, TheTotalAtThePresentPaceWithinTheLimits) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* open = world.target(HVCalValue_Carbohydrate, -1, -1);
    HVDCalTarget* capped = world.target(HVCalValue_Carbohydrate, -1, 1500);
    HVDCalTarget* floor = world.target(HVCalValue_Carbohydrate, 5000, -1);
    HVDInput* bread = world.input(true, {{open->id(), 1000}, {capped->id(), 1000}, {floor->id(), 1000}});
    const HVDMeal* breakfast = world.meal("Breakfast", 7);
    world.meal("Dinner", 18);
    // With no records there is no pace to project, so the result falls back on the maximum, then
    // the minimum, then 0 when the target has neither.
    EXPECT_EQ(manager.expected_amount(capped, utc(2026, 12, 16)), 1500) << "nothing eaten: the maximum";
    EXPECT_EQ(manager.expected_amount(floor, utc(2026, 12, 16)), 5000);
    EXPECT_EQ(manager.expected_amount(open, utc(2026, 12, 16)), 0);
    world.record(utc(2026, 12, 16, 7), breakfast, bread);
    ASSERT_EQ(manager.recalculate(0), 0);
    EXPECT_DOUBLE_EQ(manager.expected_amount(open, utc(2026, 12, 16)), 2000) << "half of the day";
    EXPECT_DOUBLE_EQ(manager.expected_amount(capped, utc(2026, 12, 16)), 2000) << "over the maximum at this pace";
    // A pace below the minimum is lifted toward it but not all the way: the result is about 3464,
    // between 2000 and 5000.
    EXPECT_DOUBLE_EQ(manager.expected_amount(floor, utc(2026, 12, 16)), 2000 * std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(open->m_periodExpected, 2000);
}

// Fasting days get less and the other days more, so that the week still adds up to seven times the
// target. A ratio of 1.0 leaves a day's allowance as it is.
TEST(CalMaintainFast, RatiosKeepTheEnergyTargetsTotal) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDCalFast& fast = world.data().m_fast;
    fast.set_days({1, 4});
    fast.set_energy(2092.9);
    ASSERT_EQ(fast.update_ratios(manager, utc(2026, 12, 16)), 0);
    EXPECT_EQ(fast.fast_ratio(), 1.0) << "no energy target";
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, 8000);
    ASSERT_EQ(fast.update_ratios(manager, utc(2026, 12, 16)), 0);
    // 2092.9 / 8000 gives the fasting ratio. The other five days share the rest: (7 * 8000 - 2 *
    // 2092.9) / 5 / 8000 = 1.295355.
    EXPECT_NEAR(fast.fast_ratio(), 0.2616125, 1e-9);
    EXPECT_NEAR(fast.full_ratio(), 1.295355, 1e-9);
    // A fasting energy above the target's 8000 would make fasting days the larger ones, so both
    // ratios go back to 1.
    fast.set_energy(9000);
    ASSERT_EQ(fast.update_ratios(manager, utc(2026, 12, 16)), 0);
    EXPECT_EQ(fast.fast_ratio(), 1.0);
    EXPECT_EQ(fast.full_ratio(), 1.0);
    // Balanced over this week: Wednesday to Saturday are left, Thursday fasting.
    fast.set_energy(2092.9);
    energy->set_period(10, false);
    ASSERT_EQ(fast.update_ratios(manager, utc(2026, 12, 16)), 0);
    const double allowance = manager.day_range(utc(2026, 12, 16), energy, false).second;
    EXPECT_NEAR(fast.fast_ratio(), 2092.9 / allowance, 1e-12);
    // Only the days left count here: four allowances less the one fasting day, shared by the other
    // three days.
    EXPECT_NEAR(fast.full_ratio(), (4 * allowance - 2092.9) / 3 / allowance, 1e-12);
}

// An untouched goal loses weight, at 500 g a week or, with the flag set, at 1000 g. Without an
// energy target the pair is 0 and 0.
TEST(CalMaintainGoal, EnergyForTheGoalsRatesInItsDirection) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDWeightGoal& goal = world.data().m_goal;
    EXPECT_EQ(goal.energy_for_rate(&world.vezaz(), false), std::make_pair(0.0, 0.0)) << "no energy target";
    world.target(HVCalValue_Energy, -1, -1)->set_units(1);
    EXPECT_EQ(goal.energy_for_rate(&world.vezaz(), false), manager.maintenance()->recommended_energy_range(-500.0 / 7));
    EXPECT_EQ(goal.energy_for_rate(&world.vezaz(), true), manager.maintenance()->recommended_energy_range(-1000.0 / 7));
    const std::pair<double, double> losing = manager.maintenance()->recommended_energy_range(-500.0 / 7);
    // Nothing has been measured in this world, so the need is worked out from the fallback body of
    // 1.6 m and 50 kg, with age, activity and formula all 0.
    const double need = energy_need(true, 1.6, 50000, 0, 0, 0, 0, 86400, 0);
    // At 7000 kcal per kilogram, 500 g a week is 500 kcal a day, or 2092.9 after the factor
    // 4.1858. The upper end of the range is the need less that amount.
    EXPECT_EQ(losing.second, HVUnits::round_in_unit(need - 500.0 / 7 * 7000 * 4.1858 / 1000, 1, 3, false));
}

// A fresh page stands at noon of today, while set_day() keeps the time it is given. Recency still
// counts from now and not from the page's day: the record of yesterday scores 1 though the page
// shows the 14th.
TEST(CalMaintainDay, ThePageHoldsItsDayAndSetDayRecalculates) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.day_page().date(), utc(2026, 12, 16, 12)) << "noon of today";
    HVDInput* bread = world.input(true, {});
    world.record(days_from_now(-1), world.meal("Lunch", 12), bread);
    ASSERT_EQ(manager.set_day(utc(2026, 12, 14, 9)), 0);
    EXPECT_EQ(manager.day_page().date(), utc(2026, 12, 14, 9));
    EXPECT_DOUBLE_EQ(bread->recent(), 1);
    // The page's date has to survive plain assignment and the copying of settings alike; reset()
    // brings back noon of today.
    HVDCalPage copy;
    copy = manager.day_page();
    EXPECT_EQ(copy.date(), utc(2026, 12, 14, 9));
    HVCalData other;
    other.assign_settings(world.data());
    EXPECT_EQ(other.m_day.date(), utc(2026, 12, 14, 9));
    copy.reset();
    EXPECT_EQ(copy.date(), utc(2026, 12, 16, 12));
    EXPECT_EQ(copy.build(&world.vezaz()), 0);
}

}  // namespace
