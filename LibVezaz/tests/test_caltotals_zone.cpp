// Slot totals, balanced periods and the fasting days over a week in which the
// clocks change, in the system's own zone (run under each zone rule by the test
// command; see zonetestsupport.h).
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"

#include <gtest/gtest.h>

namespace {

using caltest::CalWorld;


// Local wall-clock time; month and day from 1.
HVDate local(int year, int month, int day, int hour, int minute = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, 0, 0, HVZoneSystemLocal);
}

// The days around a change of the clocks: the Sunday it happens on and the
// Wednesday after it, in a week from Sunday.
struct ChangeWeek {
    int year;
    int month;
    int sunday;
};

void totals_follow_the_wall_clock(HVLocale& locale, const ChangeWeek& week) {
    locale.set_first_day(0);
    locale.set_default_zone(HVZoneSystemLocal);
    HVFixedClock clock(local(week.year, week.month, week.sunday + 3, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* balanced = world.target(HVCalValue_Carbohydrate, -1, 100, 10);
    HVDInput* bread = world.input(true, {{balanced->id(), 1}});
    const HVDMeal* lunch = world.meal("Lunch", 12);
    world.record(local(week.year, week.month, week.sunday, 23, 30), lunch, bread, 200);
    world.record(local(week.year, week.month, week.sunday + 1, 0, 30), lunch, bread, 300);
    world.record(local(week.year, week.month, week.sunday - 1, 23, 30), lunch, bread, 1000);
    ASSERT_EQ(manager.recalculate(0), 0);

    const HVDateSlot sunday = HVDateSlot::day_of(local(week.year, week.month, week.sunday, 12));
    EXPECT_EQ(manager.slot_total(sunday, true, true, -1, balanced->id(), true), 200);
    const HVDateSlot monday = HVDateSlot::day_of(local(week.year, week.month, week.sunday + 1, 12));
    EXPECT_EQ(manager.slot_total(monday, true, true, -1, balanced->id(), true), 300);

    const HVDate wednesday = local(week.year, week.month, week.sunday + 3, 9);
    const HVDateSlot period = balanced->balance_slot(wednesday);
    const double remaining = period.m_end.duration_since(wednesday.start_of_day()).to_days();
    EXPECT_NEAR(manager.day_range(wednesday, balanced, false).second, (700 - 500) / remaining, 1e-9)
        << "the Saturday before the week is not in it";

    // A week ahead of the clock counts each of its seven days once.
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, 8000, 10);
    HVDCalFast& fast = world.data().m_fast;
    fast.set_days({0, 1});
    fast.set_energy(2092.9);
    clock.set_date(local(week.year, week.month, week.sunday - 4, 10));
    ASSERT_EQ(fast.update_ratios(manager, wednesday), 0);
    const double allowance = manager.day_range(wednesday, energy, false).second;
    EXPECT_NEAR(allowance, 8000, 1e-9);
    EXPECT_NEAR(fast.full_ratio(), (7 * 8000 - 2 * 2092.9) / 5 / 8000, 1e-12);
}

TEST(CalTotalsNewYork, TotalsAndPeriodsAcrossTheSpringChange) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    totals_follow_the_wall_clock(locale.locale(), {2026, 3, 8});
}

TEST(CalTotalsSydney, TotalsAndPeriodsAcrossTheAutumnChange) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    totals_follow_the_wall_clock(locale.locale(), {2026, 4, 5});
}

// Winter time below the standard offset: the records' days are those of the clock.
TEST(CalTotalsDublin, TotalsAndPeriodsAcrossTheSpringChange) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    totals_follow_the_wall_clock(locale.locale(), {2026, 3, 29});
}

// The index of records keys each start by the wall clock it was written by.
TEST(CalTotalsDublin, TheRecordIndexKeysStartsByTheClock) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    HVFixedClock clock(local(2026, 3, 30, 10));
    CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDInput* bread = world.input(true, {});
    for (int day : {28, 29, 30}) world.record(local(2026, 3, day, 23, 30), lunch, bread);
    HVCalRecordIndex index;
    index.build(world.data().m_records);
    int visited = 0;
    index.each_wall_start([&visited](const HVDRecord* record, long long wall) {
        EXPECT_EQ(wall, record->time().m_start.wall_clock_as_utc().to_unix_seconds());
        ++visited;
    });
    EXPECT_EQ(visited, 3);
}

}  // namespace
