// The effective interval of a schedule and the texts the windows show for it.
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row of the interval table. setUp receives a new schedule, so a row states only what differs
// from the defaults.
struct IntervalCase {
    const char* name;
    std::function<void(HVDPrayerSchedule&)> setUp;
    double maxScore;
    double days;
};

void urgency(HVDPrayerSchedule& schedule, double value) { schedule.set_urgency(value); }

// Sets type, interval and days together, so a row does not depend on what the default rule holds.
// Rules that are not weekly pass an empty list of days.
void rule(HVDPrayerSchedule& schedule, int type, int interval, const std::vector<int>& days) {
    schedule.repeat().set_type(type);
    schedule.repeat().set_interval(interval);
    schedule.repeat().set_days(days);
}

TEST(ScheduleInterval, ByUrgencyOrByRule) {
    // By urgency the interval is the maximum minus the urgency, and at least one day: 20 - 5 = 15,
    // while 20 - 19.5 = 0.5 and 20 - 25 = -5 both become 1. A rule may go below a day: 43200 /
    // 86400 = 0.5. Days 1 and 4 lie 3 and 4 days apart in turn, and the expected interval is 3,
    // not the mean of 3.5.
    const IntervalCase cases[] = {
        {"urgency below the maximum", [](HVDPrayerSchedule& s) { urgency(s, 5); }, 20, 15},
        {"urgency not below maximum - 1", [](HVDPrayerSchedule& s) { urgency(s, 19.5); }, 20, 1},
        {"urgency above the maximum", [](HVDPrayerSchedule& s) { urgency(s, 25); }, 20, 1},
        {"weekly on two days", [](HVDPrayerSchedule& s) { rule(s, HVDateRepeat::Weeks, 1, {1, 4}); }, 20, 3},
        {"every second day", [](HVDPrayerSchedule& s) { rule(s, HVDateRepeat::Days, 2, {}); }, 20, 2},
        {"every 43200 seconds", [](HVDPrayerSchedule& s) { rule(s, HVDateRepeat::Seconds, 43200, {}); }, 20, 0.5},
        // The daily quota divides by the interval: a rule that yields none is daily.
        {"seconds rule of interval 0", [](HVDPrayerSchedule& s) { rule(s, HVDateRepeat::Seconds, 0, {}); }, 20, 1},
    };
    for (const IntervalCase& c : cases) {
        HVDPrayerSchedule schedule;
        c.setUp(schedule);
        EXPECT_DOUBLE_EQ(schedule.interval_days(c.maxScore), c.days) << c.name;
    }
}

// Supports the weekly row above: its interval of 3 means something only if the rule really stores
// both days.
TEST(ScheduleInterval, WeeklyRuleKeepsBothDays) {
    HVDPrayerSchedule schedule;
    rule(schedule, HVDateRepeat::Weeks, 1, {1, 4});
    EXPECT_EQ(schedule.repeat().days().size(), 2u);
}

TEST(ScheduleInterval, NotANumberGivesOneDay) {
    HVDPrayerSchedule schedule;
    // A difference with a NaN is NaN, and comparisons with it are false, so a plain lower limit
    // could let it through. Either operand may be the NaN; the urgency goes back to 5 before the
    // maximum is tried.
    schedule.set_urgency(std::nan(""));
    EXPECT_DOUBLE_EQ(schedule.interval_days(20), 1);
    schedule.set_urgency(5);
    EXPECT_DOUBLE_EQ(schedule.interval_days(std::nan("")), 1);
}

// A decrement and event flag with the full text expected for the default urgency of 5.
struct TextCase {
    double decrement;
    bool event;
    const char* text;
};

TEST(ScheduleText, UrgencyModeShowsTheChangeOfTheUrgency) {
    // The sign is turned round, because a negative decrement raises the urgency: -2 shows as +2.
    // The word "event" appears only when the urgency rises towards one, so 1.5 with the flag set
    // still reads "next". Changes as small as 0.00005 in either direction add no suffix.
    const TextCase cases[] = {
        {-2, false, "5.0 (+2 next)"},
        {-0.5, true, "5.0 (+0.5 next event)"},
        {0.00005, false, "5.0"},
        {-0.00005, true, "5.0"},
        {0, false, "5.0"},
        {1.5, false, "5.0 (-1.5 next)"},
        {1.5, true, "5.0 (-1.5 next)"},
    };
    for (const TextCase& c : cases) {
        HVDPrayerSchedule schedule;
        schedule.set_decrement(c.decrement);
        schedule.set_event(c.event);
        EXPECT_EQ(schedule.urgency_text(), c.text) << c.decrement << " " << c.event;
        EXPECT_EQ(schedule.urgency_label(), "Urgency");
    }
}

TEST(ScheduleText, RepeatModeShowsTheChangeOfTheInterval) {
    const struct {
        double decrement;
        // Here the decrement keeps its sign, unlike in urgency mode, since it is added to the
        // interval: -2 reads "(-2 next)".
        const char* suffix;
    } cases[] = {{-2, " (-2 next)"}, {1, " (+1 next)"}, {0.00005, ""}};
    for (const auto& c : cases) {
        HVDPrayerSchedule schedule;
        rule(schedule, HVDateRepeat::Days, 3, {});
        schedule.set_decrement(c.decrement);
        // The description comes from the same rule, so the test fixes only the suffix after it.
        // The assertion that it is not empty keeps a blank description from passing unnoticed.
        const std::string description = schedule.repeat().description(&schedule);
        ASSERT_FALSE(description.empty());
        EXPECT_EQ(schedule.urgency_text(), description + c.suffix) << c.decrement;
        EXPECT_EQ(schedule.urgency_label(), "Schedule");
    }
}

TEST(ScheduleText, UrgencyIsShownWithOneDecimal) {
    HVDPrayerSchedule schedule;
    // The decrement stays at 0, so the number stands alone and 12.345 is cut to "12.3".
    schedule.set_urgency(12.345);
    EXPECT_EQ(schedule.urgency_text(), "12.3");
}

}  // namespace
