// The series of measured values: one a day per measured target, the unmeasured
// days filled on straight lines, and their means per week or month.
#include "LibVezaz/tests/caltotalstestsupport.h"

#include "LibVezaz/vezaz/cal/hvcalseries.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using caltest::utc;

// Checks how scattered measurements become a series with a value for each day, and how those days
// are averaged over weeks and months. Each test fixes the clock at a date in December, well after
// the measurements, builds its own world, adds measurements and asks the manager's series to fill
// a list. The period kind is 0 for days, 1 for weeks and 2 for months. Most expected values follow
// from one line, 80 on 1 March falling to 77 on 4 March and kept from there.
const HVDate kSeriesNow = utc(2026, 12, 16, 10);

// The week of Sunday 1 March 2026.
HVDateSlot first_week() { return HVDateSlot::from_range(utc(2026, 3, 1), utc(2026, 3, 7, 23, 59, 59), true); }

HVDate march(int day, int hour = 8) { return utc(2026, 3, day, hour); }

std::vector<double> values(const HVPtrArray<HVDMeasurement>& list) {
    std::vector<double> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i)->value());
    return out;
}

// The list starts without owning its items. The series must turn ownership on when it fills the
// list, because the measurements in it are made for the caller and would otherwise leak.
std::vector<double> daily(caltest::CalWorld& world, int valueId, const HVDateSlot& slot = first_week()) {
    HVPtrArray<HVDMeasurement> list(false);
    world.manager().series()->target_day_values(list, slot, 0, valueId);
    EXPECT_TRUE(list.manages_deletion());
    return values(list);
}

// Between 80 on day 1 and 77 on day 4 the line falls by 3 over three days, so days 2 and 3 are 79
// and 78. Of two values on one day the later added wins, even at an earlier hour: 81 at 7:00
// replaces 80 at 20:00. In the last case the line climbs from 0 on the day before the week, not
// from 1 February, which gives steps of 30.
TEST(CalSeriesValues, UnmeasuredDaysLieOnTheLineBetweenTheirNeighbours) {
    const struct {
        const char* name;
        std::vector<std::pair<HVDate, double>> measured;
        std::vector<double> expected;
    } cases[] = {
        {"days 1 and 4, then kept", {{march(1), 80}, {march(4), 77}}, {80, 79, 78, 77, 77, 77, 77}},
        {"days 1, 3 and 5", {{march(1), 80}, {march(3), 78}, {march(5), 76}}, {80, 79, 78, 77, 76, 76, 76}},
        {"never measured", {}, {0, 0, 0, 0, 0, 0, 0}},
        {"only before the week", {{utc(2026, 2, 20), 82}}, {82, 82, 82, 82, 82, 82, 82}},
        {"only after the week: its first value", {{utc(2026, 3, 20), 90}, {utc(2026, 3, 30), 95}},
         {90, 90, 90, 90, 90, 90, 90}},
        {"the last day alone", {{march(7), 70}}, {70, 70, 70, 70, 70, 70, 70}},
        {"the last of a day in file order", {{march(1, 20), 80}, {march(1, 7), 81}}, {81, 81, 81, 81, 81, 81, 81}},
        {"a zero is no measurement", {{march(1), 80}, {march(2), 0}, {march(3), 78}}, {80, 79, 78, 78, 78, 78, 78}},
        {"from a zero before the week", {{utc(2026, 2, 1), 0}, {march(3), 90}}, {30, 60, 90, 90, 90, 90, 90}},
    };
    for (const auto& c : cases) {
        caltest::CalClock clock(kSeriesNow);
        caltest::CalWorld world;
        const HVDCalTarget* weight = world.measured(100);
        for (const auto& m : c.measured) world.measurement(weight, m.second, m.first);
        EXPECT_EQ(daily(world, 100), c.expected) << c.name;
    }
}

TEST(CalSeriesValues, PeriodsHoldTheMeansOfTheirDays) {
    caltest::CalClock clock(kSeriesNow);
    caltest::CalWorld world;
    const HVDCalTarget* weight = world.measured(100);
    world.measurement(weight, 80, march(1));
    world.measurement(weight, 77, march(4));
    HVPtrArray<HVDMeasurement> weeks(false);
    world.manager().series()->target_day_values(weeks, first_week(), 1, 100);
    ASSERT_EQ(weeks.size(), 1);
    // The seven days are 80, 79, 78 and four times 77, which add up to 545.
    EXPECT_DOUBLE_EQ(weeks.at(0)->value(), 545.0 / 7);
    EXPECT_EQ(weeks.at(0)->target_id(), weight->id());
    EXPECT_EQ(weeks.at(0)->time(), HVDateSlot::from_date(utc(2026, 3, 7, 23, 59, 59))) << "at the period's end";
    EXPECT_DOUBLE_EQ(world.manager().average_measured_value(first_week(), 100), 545.0 / 7);

    HVPtrArray<HVDMeasurement> months(false);
    // The mean of March takes 80, 79, 78 and then 77 for the other 28 days. April has no
    // measurement of its own and carries the 77 on.
    const HVDateSlot twoMonths = HVDateSlot::from_range(march(1), utc(2026, 4, 30), true);
    world.manager().series()->target_day_values(months, twoMonths, 2, 100);
    ASSERT_EQ(months.size(), 2);
    EXPECT_DOUBLE_EQ(months.at(0)->value(), (80 + 79 + 78 + 77.0 * 28) / 31);
    EXPECT_DOUBLE_EQ(months.at(1)->value(), 77);
    EXPECT_EQ(months.at(1)->time().m_start, utc(2026, 4, 30, 23, 59, 59));
}

TEST(CalSeriesValues, EveryMeasuredTargetHasARowWhenNoValueIsNamed) {
    caltest::CalClock clock(kSeriesNow);
    caltest::CalWorld world;
    world.target(100, 10, 20);  // counts food: never a measured row
    const HVDCalTarget* weight = world.measured(100);
    const HVDCalTarget* waist = world.measured(200);
    world.measurement(weight, 80, march(1));
    world.measurement(waist, 90, march(2));
    HVDMeasurement* deleted = world.measurement(waist, 10, march(2, 9));
    deleted->set_state('D');
    HVPtrArray<HVDMeasurement> list(false);
    // With -1 for the value, the list runs day by day and holds one entry per measured target
    // within each day. The waist is 90 on 1 March too, since days before the first measurement
    // take its value, and the later 10 is ignored because it is deleted.
    world.manager().series()->target_day_values(list, HVDateSlot::from_range(march(1), march(2), true), 0, -1);
    ASSERT_EQ(list.size(), 4);
    const std::vector<std::pair<int, double>> expected = {
        {weight->id(), 80}, {waist->id(), 90}, {weight->id(), 80}, {waist->id(), 90}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.at(i)->target_id(), expected[i].first) << i;
        EXPECT_EQ(list.at(i)->value(), expected[i].second) << i;
    }
    EXPECT_EQ(daily(world, 200, HVDateSlot::from_range(march(1), march(2), true)), (std::vector<double>{90, 90}))
        << "the first target of the value";
    EXPECT_TRUE(daily(world, 300).empty()) << "a value without a target";
}

TEST(CalSeriesValues, NoDaysNoSeries) {
    caltest::CalClock clock(kSeriesNow);
    caltest::CalWorld world;
    world.measurement(world.measured(100), 80, march(1));
    HVPtrArray<HVDMeasurement> list(false);
    // A range without an end has no last day to stop at, so the list must stay empty. The same
    // list is used again below, which works because nothing was added.
    const HVDateSlot openEnd = HVDateSlot::from_range(march(1), HVDate::end_of_time(), false);
    world.manager().series()->target_day_values(list, openEnd, 0, 100);
    EXPECT_EQ(list.size(), 0) << "an open end";
    world.manager().series()->target_day_values(list, first_week(), 7, 100);
    EXPECT_EQ(list.size(), 0) << "no such period kind";
    // The instant stands for its whole day, so one value comes back: the 80 of 1 March carried on
    // to 3 March.
    EXPECT_EQ(daily(world, 100, HVDateSlot::from_date(march(3, 12))), std::vector<double>{80}) << "a single instant";
}

}  // namespace
