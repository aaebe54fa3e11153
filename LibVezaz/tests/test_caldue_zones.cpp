// Missed and due days of meals by the system's own clock, across the days on
// which daylight-saving time begins or ends (23 and 25 hours long).
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"
#include "LibVezaz/tests/caldaystestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"

#include <gtest/gtest.h>

using caltest::same_instant;

namespace {

// A local time of the system's zone; month and day from 1.
HVDate local(int year, int month, int day, int hour = 0) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, 0, 0, 0, HVZoneSystemLocal);
}

// Breakfast at 07:00 recorded on the Saturday before a change and the Monday and
// Tuesday after it: the Sunday of the change is the day missed.
void expect_the_sunday_missed(int year, int month, int sunday) {
    HVFixedClock clock(local(year, month, sunday + 3, 12));
    caltest::MealDays days;
    HVDMeal* breakfast = days.meal(HVDMeal::FoodMeal, 7, true);
    for (int day : {sunday - 1, sunday + 1, sunday + 2}) days.record(breakfast, local(year, month, day, 7));
    HVCalMgr& manager = days.manager();
    EXPECT_TRUE(same_instant(local(year, month, sunday), manager.due()->first_missed_day(breakfast)));

    days.record(breakfast, local(year, month, sunday, 7));
    clock.set_date(local(year, month, sunday + 3, 4));
    EXPECT_TRUE(same_instant(HVDate::end_of_time(), manager.due()->first_missed_day(breakfast)))
        << "Wednesday is not late at 04:00";
    clock.set_date(local(year, month, sunday + 3, 12));
    EXPECT_TRUE(same_instant(local(year, month, sunday + 3), manager.due()->first_missed_day(breakfast)));

    // An unwatched dinner last dealt with on the Saturday evening is due from the Sunday.
    HVDMeal* dinner = days.meal(HVDMeal::FoodMeal, 18, false);
    dinner->set_last_update(local(year, month, sunday - 1, 21));
    EXPECT_TRUE(same_instant(local(year, month, sunday), manager.due()->first_missed_day(dinner)));
    EXPECT_TRUE(same_instant(local(year, month, sunday), manager.next_due_day(dinner)));

    // The Sunday's records are found by its own wall-clock day.
    const HVDateSlot sundaySlot = HVDateSlot::day_of(local(year, month, sunday, 12));
    EXPECT_EQ(manager.records_in(sundaySlot, breakfast->id()).size(), 1);
    EXPECT_FALSE(manager.due()->meal_record_due(sundaySlot, breakfast, false, false));
}

TEST(CalDueSydney, TheSundaysOfBothChangesAreMissedDays) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_the_sunday_missed(2026, 4, 5);
    expect_the_sunday_missed(2026, 10, 4);
}

TEST(CalDueNewYork, TheSundaysOfBothChangesAreMissedDays) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_the_sunday_missed(2026, 3, 8);
    expect_the_sunday_missed(2026, 11, 1);
}

TEST(CalDueUtc, TheSameDaysWithoutAChange) {
    HV_REQUIRE_ZONE(zonetest::kUtc);
    expect_the_sunday_missed(2026, 3, 8);
}

}  // namespace
