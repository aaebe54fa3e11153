// The upkeep part of the calorie manager, driven on its own.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using caltest::utc;

// Drives HVCalMaintenance with totals and due parts made for the test, over an empty-to-start
// calorie world whose clock stands at 18:00 UTC on 10 March 2026. Tests add meals, records or
// targets to the world, call a pass or a hook, and read back the generation, the record index, the
// day page or the expected amounts. The generation is how a caller can tell that a pass or hook
// has run since it last looked.
class CalPartMaintenance : public ::testing::Test {
protected:
    CalPartMaintenance()
        : m_clock(utc(2026, 3, 10, 18)), m_totals(m_world.manager()), m_due(m_world.manager()),
          m_maintenance(m_world.manager(), m_totals, m_due) {}

    // Declared in the order of need: m_totals and m_due take the manager of m_world, and
    // m_maintenance takes all three.
    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVCalTotals m_totals;
    HVCalDue m_due;
    HVCalMaintenance m_maintenance;
};

TEST_F(CalPartMaintenance, EveryPassAndHookAdvancesTheGeneration) {
    EXPECT_EQ(m_maintenance.generation(), 0);
    ASSERT_EQ(m_maintenance.after_load(), 0);
    const int loaded = m_maintenance.generation();
    EXPECT_GT(loaded, 0);
    ASSERT_EQ(m_maintenance.recalculate(), 0);
    EXPECT_GT(m_maintenance.generation(), loaded);
    const int passed = m_maintenance.generation();
    ASSERT_EQ(m_maintenance.after_resolve(), 0);
    m_maintenance.records_changed();
    // The two hooks add exactly one each. For the load and the pass above, the test asks only that
    // the number grows.
    EXPECT_EQ(m_maintenance.generation(), passed + 2);
}

TEST_F(CalPartMaintenance, TheIndexFollowsTheRecordsOnceTheyAreSaidToHaveChanged) {
    HVDMeal* lunch = m_world.meal("Lunch", 12);
    HVDInput* bread = m_world.input(true, {});
    m_world.record(utc(2026, 3, 10, 12), lunch, bread);
    const HVDateSlot day = HVDateSlot::day_of(utc(2026, 3, 10));
    // This read comes before the second record is added, so an index kept from it would go on
    // saying 1 until records_changed is called.
    EXPECT_EQ(m_maintenance.record_index().positions_in(day).size(), 1u);
    m_world.record(utc(2026, 3, 10, 13), lunch, bread);
    m_maintenance.records_changed();
    EXPECT_EQ(m_maintenance.record_index().positions_in(day).size(), 2u);
}

TEST_F(CalPartMaintenance, ALoadTurnsTheDailyMealsPlansIntoRecords) {
    HVDMeal* daily = m_world.meal("Daily", 0);
    // The daily meal is known by this id, not by its name, so it must be set before after_load for
    // the plan to be turned into a record.
    m_world.data().m_dailyMeal = daily->id();
    HVDRecord* plan = m_world.record(utc(2026, 3, 10, 8), daily, m_world.input(true, {}), 1, true);
    ASSERT_EQ(m_maintenance.after_load(), 0);
    EXPECT_FALSE(plan->is_planned());
}

TEST_F(CalPartMaintenance, ClearingThePageKeepsItsDay) {
    ASSERT_EQ(m_maintenance.set_day(utc(2026, 3, 8, 9)), 0);
    m_maintenance.clear_day_page();
    // The time of day is kept too: the date is still 09:00 on the 8th, not midnight.
    EXPECT_EQ(m_world.data().m_day.date(), utc(2026, 3, 8, 9));
}

TEST_F(CalPartMaintenance, WithoutMealsTheExpectedAmountIsTheMaximumElseTheMinimum) {
    const HVDCalTarget* capped = m_world.target(HVCalValue_Sugar, 10, 40);
    // A maximum of -1 means there is none, so the expected amount falls back to the minimum, 10;
    // the target above has a maximum and gives 40.
    const HVDCalTarget* floor = m_world.target(HVCalValue_Alcohol, 10, -1);
    ASSERT_EQ(m_maintenance.recalculate(), 0);
    EXPECT_EQ(m_maintenance.expected_amount(capped, utc(2026, 3, 10)), 40);
    EXPECT_EQ(m_maintenance.expected_amount(floor, utc(2026, 3, 10)), 10);
}

TEST_F(CalPartMaintenance, WithoutAnEnergyTargetNoEnergyIsRecommended) {
    const std::pair<double, double> range = m_maintenance.recommended_energy_range(10);
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.second, 0);
}

TEST_F(CalPartMaintenance, TheDumpShowsTheGeneration) {
    m_maintenance.records_changed();
    std::ostringstream out;
    m_maintenance.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalMaintenance\n generation: 1\n");
}

}  // namespace
