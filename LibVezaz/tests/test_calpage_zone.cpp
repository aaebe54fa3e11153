// The calorie day page on the days the clocks change, in the system's own zone
// (run under each zone rule by the test command; see zonetestsupport.h).
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include <gtest/gtest.h>

namespace {

using caltest::CalWorld;

HVDate local(int year, int month, int day, int hour, int minute = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, minute, 0, 0, HVZoneSystemLocal);
}

// Records just inside both ends of the day and just outside them: the page of
// that day holds the two inside, however long the day is.
void page_holds_the_wall_clock_day(HVLocale& locale, int year, int month, int day) {
    locale.set_default_zone(HVZoneSystemLocal);
    HVFixedClock clock(local(year, month, day, 22));
    CalWorld world;
    HVDCalTarget* sugar = world.target(HVCalValue_Sugar, -1, 1000);
    HVDInput* cake = world.input(true, {{sugar->id(), 10}});
    const HVDMeal* snack = world.meal("Snack", 12);
    world.record(local(year, month, day - 1, 23, 50), snack, cake, 1);
    world.record(local(year, month, day, 0, 10), snack, cake, 2);
    world.record(local(year, month, day, 23, 50), snack, cake, 4);
    world.record(local(year, month, day + 1, 0, 10), snack, cake, 8);
    HVCalMgr& manager = world.manager();
    ASSERT_EQ(manager.set_day(local(year, month, day, 12)), 0);
    const HVDCalPage& page = manager.day_page();
    ASSERT_EQ(page.m_food.size(), 1);
    ASSERT_EQ(page.m_food.at(0)->m_entry.size(), 2);
    EXPECT_EQ(page.m_food.at(0)->m_entry.at(0)->m_quantity, "2");
    EXPECT_EQ(page.m_food.at(0)->m_entry.at(1)->m_quantity, "4");
    EXPECT_EQ(page.m_foodTotal[0], 60);
    EXPECT_EQ(page.m_total[0].m_text, HVUnits::format_unit_value(sugar->m_periodTotal, -1, 4, false, false));
    EXPECT_EQ(sugar->m_periodTotal, 60);
}

TEST(CalPageNewYork, The23HourDay) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    page_holds_the_wall_clock_day(locale.locale(), 2026, 3, 8);
}

TEST(CalPageNewYork, The25HourDay) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    page_holds_the_wall_clock_day(locale.locale(), 2026, 11, 1);
}

TEST(CalPageSydney, The23HourDay) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    page_holds_the_wall_clock_day(locale.locale(), 2026, 10, 4);
}

TEST(CalPageSydney, The25HourDay) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    page_holds_the_wall_clock_day(locale.locale(), 2026, 4, 5);
}

}  // namespace
