// The measured series in the system's own zone west of GMT (run under its zone
// rule by the test command; see zonetestsupport.h): days and weeks are those of
// the wall clock the measurements were written by.
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

HVDate local(int month, int day, int hour) {
    return HVDate::from_fields(2026, month - 1, day - 1, hour, 0, 0, 0, HVZoneSystemLocal);
}

TEST(CalSeriesNewYork, EveningMeasurementsStayOnTheirDaysAndWeeks) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    locale.locale().set_first_day(0);
    locale.locale().set_default_zone(HVZoneSystemLocal);
    HVFixedClock clock(local(3, 20, 10));
    caltest::CalWorld world;
    const HVDCalTarget* weight = world.measured(100);
    // Sunday and Wednesday evenings, already the next day in UTC; the clocks
    // change on the Sunday.
    world.measurement(weight, 80, local(3, 8, 21));
    world.measurement(weight, 77, local(3, 11, 21));
    const HVDateSlot week = HVDateSlot::week_of(local(3, 11, 12));

    HVPtrArray<HVDMeasurement> days(false);
    world.manager().series()->target_day_values(days, week, 0, 100);
    std::vector<double> values;
    for (int i = 0; i < days.size(); ++i) values.push_back(days.at(i)->value());
    EXPECT_EQ(values, (std::vector<double>{80, 79, 78, 77, 77, 77, 77}));

    HVPtrArray<HVDMeasurement> weeks(false);
    world.manager().series()->target_day_values(weeks, week, 1, 100);
    ASSERT_EQ(weeks.size(), 1);
    EXPECT_DOUBLE_EQ(weeks.at(0)->value(), 545.0 / 7) << "every day of the week, each once";
}

}  // namespace
