// The totals part of the calorie manager, driven on its own.
#include "LibCore/maths/hvunits.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using caltest::utc;

// These tests drive one HVCalTotals against a small world holding a sugar target, a Lunch meal and
// a food with 7 of sugar per serve. The totals part works on the same manager that owns the
// records, so a test adds records, calls recalculate() and only then reads amounts or day totals.
// The later tests add no records and check ranges, profile figures and energy look-ups as they
// stand for a nearly empty world.
class CalPartTotals : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so m_world must come before
    // m_totals, and m_sugar before m_bean, which uses its id.
    CalPartTotals()
        : m_clock(utc(2026, 3, 10, 18)), m_totals(m_world.manager()),
          m_sugar(m_world.target(HVCalValue_Sugar, 50, 120)), m_lunch(m_world.meal("Lunch", 12)),
          m_bean(m_world.input(true, {{m_sugar->id(), 7}})) {}

    // The sugar of the records of 10 March 2026 in the meals chosen.
    double day_sugar(int mealSelector, bool includePlanned = true) const {
        // Time is fixed to the slot of one day, so a record of 11 March can never count here.
        return m_totals.slot_total(HVDateSlot::day_of(utc(2026, 3, 10)), true, true, mealSelector, m_sugar->id(),
                                   includePlanned);
    }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with stale
    // totals.
    void recalculate() { ASSERT_EQ(m_world.manager().recalculate(0), 0); }

    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVCalTotals m_totals;
    HVDCalTarget* m_sugar;
    HVDMeal* m_lunch;
    HVDInput* m_bean;
};

TEST_F(CalPartTotals, ARecordsAmountIsItsServesTimesItsInputsAmount) {
    // 3 serves of 7 give 21.
    const HVDRecord* lunch = m_world.record(utc(2026, 3, 10, 12), m_lunch, m_bean, 3);
    recalculate();
    EXPECT_DOUBLE_EQ(m_totals.record_amount(lunch, m_sugar->id(), true, true), 21);
    EXPECT_EQ(m_totals.record_amount(lunch, -5, true, true), 0) << "no such target";
    EXPECT_EQ(m_totals.record_input(lunch), m_bean);
}

TEST_F(CalPartTotals, TheDayTotalLeavesOutPlannedRecordsOnlyWhenAsked) {
    m_world.record(utc(2026, 3, 10, 12), m_lunch, m_bean, 1);
    m_world.record(utc(2026, 3, 10, 13), m_lunch, m_bean, 2, true);
    m_world.record(utc(2026, 3, 11, 12), m_lunch, m_bean, 4);
    recalculate();
    // The planned record counts here: 1 x 7 + 2 x 7 = 21. The 4 serves of the next day would have
    // added 28.
    EXPECT_DOUBLE_EQ(day_sugar(-1), 21);
    EXPECT_DOUBLE_EQ(day_sugar(-1, false), 7);
    EXPECT_DOUBLE_EQ(day_sugar(m_lunch->id()), 21);
    // An id that no record's meal has selects nothing, rather than falling back to all meals.
    EXPECT_EQ(day_sugar(m_lunch->id() + 1000), 0);
}

TEST_F(CalPartTotals, EveryMealButTheDailyAndDayMealsLeavesThoseOut) {
    HVDMeal* daily = m_world.meal("Daily", 23);
    m_world.data().m_dailyMeal = daily->id();
    m_world.record(utc(2026, 3, 10, 12), m_lunch, m_bean, 1);
    m_world.record(utc(2026, 3, 10, 23), daily, m_bean, 5);
    recalculate();
    // A selector of -1 takes every meal, 7 + 35 = 42, while -99 drops the 35 of the daily meal.
    EXPECT_DOUBLE_EQ(day_sugar(-1), 42);
    EXPECT_DOUBLE_EQ(day_sugar(-99), 7);
}

TEST_F(CalPartTotals, AnUnbalancedTargetsRangeIsItsPeriodRange) {
    recalculate();
    const std::pair<double, double> range = m_totals.day_range(utc(2026, 3, 10), m_sugar, false);
    EXPECT_EQ(range.first, m_sugar->period_minimum());
    EXPECT_EQ(range.second, m_sugar->period_maximum());
}

TEST_F(CalPartTotals, TheProfileFallsBackToTheUsualFiguresAndAnUnknownBirthIsAgeNought) {
    const HVCalTotals::Profile profile = m_totals.profile_at(utc(2026, 3, 10));
    EXPECT_EQ(profile.age, 0);
    EXPECT_DOUBLE_EQ(profile.height, HVUnits::to_base_unit(160, 301));
    EXPECT_DOUBLE_EQ(profile.weight, HVUnits::to_base_unit(50, 103));
    EXPECT_EQ(profile.bodyFat, 0);
    EXPECT_EQ(m_totals.pregnancy_stage(), 0);
}

TEST_F(CalPartTotals, AKilogramIsSevenThousandKilocalories) {
    EXPECT_DOUBLE_EQ(m_totals.weight_energy(HVUnits::to_base_unit(1, 103)), HVUnits::to_base_unit(7000, 0));
    EXPECT_EQ(m_totals.weight_energy(0), 0);
}

// The fixture's only target is sugar, so each link stays null, yet the formula names are still
// offered.
TEST_F(CalPartTotals, WithoutEnergyTargetsNoLinksAndFourFormulas) {
    const HVCalTotals::EnergyLinks links = m_totals.energy_links();
    EXPECT_EQ(links.foodEnergy, nullptr);
    EXPECT_EQ(links.exerciseEnergy, nullptr);
    EXPECT_EQ(links.time, nullptr);
    EXPECT_EQ(m_totals.bmr_method_names().size(), 4);
}

TEST_F(CalPartTotals, TheDumpNamesThePart) {
    std::ostringstream out;
    m_totals.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalTotals\n");
}

}  // namespace
