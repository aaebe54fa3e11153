// A schedule makes a rule of its own only when one is asked for to change:
// until then it answers the rule of a new schedule. Whatever it goes through,
// it must show exactly what the same schedule with a rule of its own from the
// start shows: dump, written texts of both key sets, equality, texts, intervals
// and next occurrences.
#include "LibCore/error/hverror.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Named: the tests of a group are built as one unit.
namespace scheduleownrule {

// The two versions select different keys: blocks read with 15 use short ones such as "u" and "r",
// blocks read with 9 use "urgency" and "repeat".
const int kCurrentVersion = 15;
const int kOldVersion = 9;

// Puts everything observable about a schedule into one string, so that two schedules can be
// compared in one go and a difference is visible in the failure text. The parameters are const on
// purpose: asking a changeable schedule for repeat() gives it a rule of its own, and merely
// looking would then end the very state under test.
std::string shown(const HVDPrayerSchedule& schedule, const HVDPrayerSchedule& other) {
    std::ostringstream out;
    schedule.dump(out, 0);
    out << hvtest::written_text(schedule, kCurrentVersion) << hvtest::written_text(schedule, kOldVersion)
        << schedule.urgency_label() << "|" << schedule.urgency_text() << "|" << schedule.interval_days(20) << "|"
        << (schedule == other) << (other == schedule) << (schedule == HVDPrayerSchedule()) << "|";
    // The next occurrence is written separately, because equality ignores it and copies do not
    // take it over.
    schedule.next_repeat().dump(out, 0);
    // The copy is dumped as well, since copying a schedule without a rule of its own has to give
    // the same picture as copying one that has it.
    HVDPrayerSchedule copy(schedule);
    copy.dump(out, 0);
    return out.str();
}

using Step = std::function<void(HVDPrayerSchedule&)>;

// Text and version are captured by value, because the step runs long after the arguments of this
// call are gone. A failed assertion leaves only the step; the loop in the test goes on.
Step read_text(const std::string& text, int version = kCurrentVersion) {
    return [text, version](HVDPrayerSchedule& schedule) {
        ASSERT_EQ(HVErrC_ok, schedule.read_from_text(text, version)) << text;
    };
}

Step assign_from(const std::string& text) {
    // The source is destroyed when the step ends, so a schedule that still pointed at the source's
    // rule would show up in the comparison that follows.
    return [text](HVDPrayerSchedule& schedule) {
        HVDPrayerSchedule source;
        ASSERT_EQ(HVErrC_ok, source.read_from_text(text, kCurrentVersion)) << text;
        schedule = source;
        EXPECT_TRUE(schedule == source) << text;
        EXPECT_EQ(hvtest::written_text(source, kCurrentVersion), hvtest::written_text(schedule, kCurrentVersion));
        std::ostringstream mine;
        std::ostringstream theirs;
        // These calls come last because both schedules are changeable here, so repeat() makes a
        // rule of their own. Equality and the written texts are compared before that, while an
        // assigned schedule may still be without one.
        schedule.repeat().dump(mine, 0);
        source.repeat().dump(theirs, 0);
        EXPECT_EQ(theirs.str(), mine.str()) << text;
    };
}

const Step kNewRule = [](HVDPrayerSchedule& schedule) {
    schedule.repeat().set_type(HVDateRepeat::Days);
    schedule.repeat().set_interval(2);
};
const Step kNextOccurrence = [](HVDPrayerSchedule& schedule) {
    // The base is three days before now. A schedule that does not repeat accepts the call too and
    // keeps end of time as its next occurrence.
    ASSERT_EQ(HVErrC_ok, schedule.update_next_repeat(HVDate::now() - HVDuration::from_seconds(3 * 86400)));
};
const Step kPlanForEvent = [](HVDPrayerSchedule& schedule) {
    // The flag has to be set first, as planning changes nothing without it. After kNewRule the
    // schedule repeats, so there the flag is all that changes.
    schedule.set_event(true);
    ASSERT_EQ(HVErrC_ok, schedule.plan_for_event(HVDate::now() + HVDuration::from_seconds(10 * 86400), 20));
};
const Step kClear = [](HVDPrayerSchedule& schedule) {
    schedule.clear(true);
    // The written text is compared before repeat() is called, since that call gives the schedule a
    // rule of its own.
    EXPECT_EQ(hvtest::written_text(HVDPrayerSchedule(), kCurrentVersion), hvtest::written_text(schedule, kCurrentVersion));
    EXPECT_FALSE(schedule.repeat().is_repeating());
};
// Changes the rule without setting its type first, so a rule made at this moment has to start from
// the values of the default rule.
const Step kStepInterval = [](HVDPrayerSchedule& schedule) { schedule.repeat().step_interval(1); };

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Each row is a history that gives, replaces or removes a rule. The rows that end without one
// matter most: reading or assigning a schedule without a rule must drop the rule held before, not
// keep it.
std::vector<Case> cases() {
    return {
        {"new", {}},
        {"cleared", {kClear}},
        {"read without a rule", {read_text("{HVDPrayerSchedule\n!u!6\n}\n")}},
        {"read without entries", {read_text("{HVDPrayerSchedule\n}\n")}},
        {"read with a rule", {read_text("{HVDPrayerSchedule\n!u!6\n!r!T=2@N=7;\n}\n")}},
        {"read with a rule that does not repeat", {read_text("{HVDPrayerSchedule\n!r!T=0@N=3;\n}\n")}},
        {"read with an unknown entry", {read_text("{HVDPrayerSchedule\n!u!5\n!zs!kept\n}\n")}},
        {"read of an old file", {read_text("{HVDPrayerSchedule\n!urgency!6\n!repeat!T=3@N=2;\n}\n", kOldVersion)}},
        {"read of an old file without a rule", {read_text("{HVDPrayerSchedule\n!urgency!6\n}\n", kOldVersion)}},
        {"rule made", {kNewRule, kNextOccurrence}},
        {"rule made, then cleared", {kNewRule, kNextOccurrence, kClear}},
        {"rule made, then read without one", {kNewRule, kNextOccurrence, read_text("{HVDPrayerSchedule\n!u!6\n}\n")}},
        {"rule read, then read without one",
         {read_text("{HVDPrayerSchedule\n!r!T=2@N=7;\n}\n"), read_text("{HVDPrayerSchedule\n!d!2\n}\n")}},
        {"interval stepped", {kStepInterval, kNextOccurrence}},
        {"planned for an event", {kPlanForEvent}},
        {"rule made, planned for an event", {kNewRule, kPlanForEvent}},
        {"assigned one with a rule", {assign_from("{HVDPrayerSchedule\n!u!6\n!r!T=2@N=7;\n}\n")}},
        {"assigned one without a rule", {kNewRule, assign_from("{HVDPrayerSchedule\n!u!6\n}\n")}},
        {"assigned one with a rule, then one without",
         {assign_from("{HVDPrayerSchedule\n!r!T=2@N=7;\n}\n"), kNextOccurrence,
          assign_from("{HVDPrayerSchedule\n!u!6\n}\n")}},
        {"values set",
         [] {
             return std::vector<Step>{[](HVDPrayerSchedule& schedule) {
                 schedule.set_urgency(7);
                 // -0.0 compares equal to 0, but a stream prints it with its sign, so the texts
                 // reveal a difference that equality would miss.
                 schedule.set_decrement(-0.0);
             }};
         }()},
    };
}

TEST(ScheduleOwnRule, EveryStepShowsWhatARuleOfItsOwnFromTheStartShows) {
    HVFixedClock clock(hvtest::test_now());
    // A fixed partner for the equality flags in shown(), with urgency 6 and a rule, so that some
    // rows match it in part.
    HVDPrayerSchedule reference;
    ASSERT_EQ(HVErrC_ok, reference.read_from_text("{HVDPrayerSchedule\n!u!6\n!r!T=2@N=7;\n}\n", kCurrentVersion));
    for (const Case& c : cases()) {
        HVDPrayerSchedule lazy;
        HVDPrayerSchedule own;
        // This call alone separates the two schedules: it gives the second one a rule before any
        // step runs.
        own.repeat();
        // Round 0 compares before any step, so the row without steps is checked as well. Round i
        // then applies step i - 1 to both schedules; stopping after each step shows which one made
        // them differ.
        for (std::size_t i = 0; i <= c.steps.size(); ++i) {
            if (i > 0) {
                c.steps[i - 1](lazy);
                c.steps[i - 1](own);
            }
            EXPECT_EQ(shown(own, reference), shown(lazy, reference)) << c.name << ", step " << i;
            // With the two as each other's partner, the equality flags come out in swapped order.
            // An == that answers differently depending on which side lacks the rule makes the
            // strings differ.
            EXPECT_EQ(shown(own, lazy), shown(lazy, own)) << c.name << ", step " << i;
        }
    }
}

}  // namespace scheduleownrule
