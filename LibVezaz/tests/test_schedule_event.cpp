// Planning urgency and decrement from the next event linked to a prayer.
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <gtest/gtest.h>

namespace {

// One row of the planning table: the urgency a schedule starts with, how many days ahead the event
// lies, and the urgency and decrement expected after planning.
struct PlanCase {
    double urgency;
    double daysAhead;
    double plannedUrgency;
    double plannedDecrement;
};

// A schedule flagged for an event, with a decrement of 7. No expected plan in these tests yields
// 7, so finding it afterwards proves that planning left the schedule alone.
HVDPrayerSchedule event_schedule(double urgency) {
    HVDPrayerSchedule schedule;
    schedule.set_event(true);
    schedule.set_urgency(urgency);
    schedule.set_decrement(7);
    return schedule;
}

TEST(ScheduleEvent, PlansForTheMaximumScoreOfTwenty) {
    // plan_for_event() receives only the date of the event and has to measure the distance from
    // now. The clock is fixed first so that fractions such as 0.5 or 10.5 days stay exact.
    const HVFixedClock clock(hvtest::test_now());
    // A negative decrement raises the urgency. From 15, a step of -5 lands exactly on the maximum
    // of 20. When the urgency restarts, a later event restarts it lower: 3 days ahead gives 19, 30
    // days gives 13.
    const PlanCase cases[] = {
        {5, 10.5, 5, -11.6},   // urgency kept, steps sized to the days left
        {5, 100, 5, -1.3},
        {15, 2, 15, -5},       // one step never passes the maximum
        {5, 0.5, 20, 0},       // under a day: straight to the maximum
        {19.5, 3, 19, -1},     // above the start urgency: restart from it
        {19.5, 30, 13, -1},
    };
    for (const PlanCase& c : cases) {
        HVDPrayerSchedule schedule = event_schedule(c.urgency);
        EXPECT_EQ(schedule.plan_for_event(hvtest::days_from(HVDate::now(), c.daysAhead), 20), 0);
        EXPECT_DOUBLE_EQ(schedule.urgency(), c.plannedUrgency) << c.urgency << " " << c.daysAhead;
        EXPECT_DOUBLE_EQ(schedule.decrement(), c.plannedDecrement) << c.urgency << " " << c.daysAhead;
    }
}

TEST(ScheduleEvent, ChangesNothingWithoutTheFlagOrWhenRepeating) {
    const HVFixedClock clock(hvtest::test_now());
    // With the flag set and no repeating rule, 10.5 days would plan a decrement of -11.6, as the
    // first table shows. Each schedule here breaks just one of those two conditions.
    const HVDate event = hvtest::days_from(HVDate::now(), 10.5);
    HVDPrayerSchedule withoutFlag = event_schedule(5);
    withoutFlag.set_event(false);
    HVDPrayerSchedule repeating = event_schedule(5);
    repeating.repeat().set_type(HVDateRepeat::Days);
    repeating.repeat().set_interval(2);
    for (HVDPrayerSchedule* schedule : {&withoutFlag, &repeating}) {
        const HVDPrayerSchedule before(*schedule);
        EXPECT_EQ(schedule->plan_for_event(event, 20), 0);
        EXPECT_TRUE(*schedule == before);
        EXPECT_DOUBLE_EQ(schedule->decrement(), 7);
    }
}

TEST(ScheduleEvent, NoEventDateOrNoRoomOnlyClearsTheDecrement) {
    const HVFixedClock clock(hvtest::test_now());
    // The first two rows have no usable event date. In the third the maximum of 1 lies below the
    // urgency of 5, so there is nothing left to climb. All of them return 0, keep the urgency and
    // replace the decrement of 7 by 0.
    const struct {
        HVDate event;
        double maxScore;
    } cases[] = {{HVDate::end_of_time(), 20}, {HVDate(), 20}, {hvtest::days_from(HVDate::now(), 4), 1}};
    for (const auto& c : cases) {
        HVDPrayerSchedule schedule = event_schedule(5);
        EXPECT_EQ(schedule.plan_for_event(c.event, c.maxScore), 0);
        EXPECT_DOUBLE_EQ(schedule.urgency(), 5);
        EXPECT_DOUBLE_EQ(schedule.decrement(), 0);
    }
}

TEST(ScheduleEvent, AnUrgencyFarBelowTheMaximumPlansAtOnce) {
    const HVFixedClock clock(hvtest::test_now());
    // Finding the decrement by trying small steps up from such an urgency would take practically
    // forever. The expected value 20 + 1e15 is below 2^53, so a double holds it exactly.
    HVDPrayerSchedule schedule = event_schedule(-1e15);
    EXPECT_EQ(schedule.plan_for_event(hvtest::days_from(HVDate::now(), 3), 20), 0);
    // Bounded by the distance to the maximum.
    EXPECT_DOUBLE_EQ(schedule.decrement(), -(20 + 1e15));
}

}  // namespace
