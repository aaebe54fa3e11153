// A schedule as a value: defaults, copying, equality, clearing, the next
// occurrence and the registry's create function.
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/tests/scheduletestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

// Makes the schedule repeat every given number of days. Through repeat() it also gets a rule of
// its own to change.
void make_daily(HVDPrayerSchedule& schedule, int interval) {
    schedule.repeat().set_type(HVDateRepeat::Days);
    schedule.repeat().set_interval(interval);
}

TEST(ScheduleRecord, DefaultsAndRuleCapabilities) {
    // Being const, the schedule can only be asked for its rule, not made to create one, so these
    // are the answers of a schedule that has none of its own.
    const HVDPrayerSchedule schedule;
    EXPECT_DOUBLE_EQ(schedule.urgency(), 5.0);
    EXPECT_DOUBLE_EQ(schedule.decrement(), 0);
    EXPECT_FALSE(schedule.is_event());
    EXPECT_FALSE(schedule.repeat().is_repeating());
    EXPECT_TRUE(schedule.next_repeat().is_end_of_time());
    // Offset mode 1, no times of day.
    EXPECT_EQ(schedule.default_capabilities(), 9);
    EXPECT_EQ(schedule.repeat().capabilities(), 9);
}

TEST(ScheduleRecord, CopiesLeaveTheNextOccurrenceAndEqualityIgnoresIt) {
    const HVFixedClock clock(hvtest::test_now());
    HVDPrayerSchedule source;
    // Every value is moved away from its default before copying, so a member left out of the copy
    // would make the comparisons below fail.
    make_daily(source, 2);
    source.set_urgency(8);
    source.set_decrement(-1);
    source.set_event(true);
    source.update_next_repeat(HVDate::now());
    ASSERT_TRUE(source.next_repeat().is_valid());

    // Assignment and copy construction are checked apart. Both leave the next occurrence at end of
    // time, and the result still equals the source, which has a date there. Code that needs the
    // date in a copy has to call update_next_repeat() on it.
    HVDPrayerSchedule target;
    target = source;
    EXPECT_TRUE(target.next_repeat().is_end_of_time());
    EXPECT_TRUE(target == source);
    const HVDPrayerSchedule copied(source);
    EXPECT_TRUE(copied.next_repeat().is_end_of_time());
    EXPECT_TRUE(copied == source);
    EXPECT_DOUBLE_EQ(copied.urgency(), 8);
    EXPECT_EQ(copied.repeat().interval(), 2);
}

TEST(ScheduleRecord, EqualityComparesEveryStoredMember) {
    // Each of the others differs from the base in exactly one member, so a member forgotten in the
    // comparison would show as a wrong "equal".
    const HVDPrayerSchedule base;
    HVDPrayerSchedule urgency;
    urgency.set_urgency(6);
    HVDPrayerSchedule decrement;
    decrement.set_decrement(1);
    HVDPrayerSchedule event;
    event.set_event(true);
    HVDPrayerSchedule repeat;
    make_daily(repeat, 1);
    for (const HVDPrayerSchedule* other : {&urgency, &decrement, &event, &repeat}) {
        EXPECT_FALSE(base == *other);
        EXPECT_TRUE(base != *other);
    }
    // NaN is not equal to itself, so a schedule holding one differs even from itself. A shortcut
    // in == for comparing an object with itself would break this.
    HVDPrayerSchedule notANumber;
    notANumber.set_urgency(std::nan(""));
    EXPECT_FALSE(notANumber == notANumber);
}

TEST(ScheduleRecord, ClearRestoresTheDefaults) {
    const HVFixedClock clock(hvtest::test_now());
    HVDPrayerSchedule schedule;
    // The entry "x" is not one the schedule knows. It is kept and counted, which is where the read
    // entry count of 1 comes from.
    ASSERT_EQ(schedule.read_from_text("{HVDPrayerSchedule\n!u!3\n!d!2\n!e!1\n!x!kept\n}\n", 15), 0);
    make_daily(schedule, 4);
    schedule.update_next_repeat(HVDate::now());
    ASSERT_EQ(schedule.read_entry_count(), 1);

    // With false the members, the rule and the next occurrence go back to their defaults, but the
    // kept entry stays. The capabilities must still be 9, so the reset rule has to remain
    // configured for the schedule.
    schedule.clear(false);
    EXPECT_DOUBLE_EQ(schedule.urgency(), 5.0);
    EXPECT_DOUBLE_EQ(schedule.decrement(), 0);
    EXPECT_FALSE(schedule.is_event());
    EXPECT_FALSE(schedule.repeat().is_repeating());
    EXPECT_EQ(schedule.read_entry_count(), 1);
    EXPECT_TRUE(schedule.next_repeat().is_end_of_time());
    EXPECT_EQ(schedule.repeat().capabilities(), 9);

    // With true the kept entry goes as well, leaving a schedule equal to a new one.
    schedule.clear(true);
    EXPECT_EQ(schedule.read_entry_count(), 0);
    EXPECT_TRUE(schedule == HVDPrayerSchedule());
}

TEST(ScheduleRecord, NextOccurrenceFollowsTheBase) {
    const HVFixedClock clock(hvtest::test_now());
    HVDPrayerSchedule schedule;
    // Without a repeating rule the update succeeds and leaves end of time, so callers need not ask
    // first whether the schedule repeats.
    ASSERT_EQ(schedule.update_next_repeat(HVDate::now()), 0);
    EXPECT_TRUE(schedule.next_repeat().is_end_of_time());

    make_daily(schedule, 1);
    const HVDate lastPrayer = hvtest::days_from(HVDate::now(), -5);
    ASSERT_EQ(schedule.update_next_repeat(lastPrayer), 0);
    // The expected date comes from the rule's own next_after(). The test therefore fixes which
    // base is used, here the last prayer five days ago, and not how the calendar is worked out.
    EXPECT_EQ(schedule.next_repeat(), schedule.repeat().next_after(lastPrayer, &schedule));
    EXPECT_TRUE(lastPrayer < schedule.next_repeat());

    // Never prayed: the occurrence after a day ago.
    const HVDate dayAgo = hvtest::days_from(HVDate::now(), -1);
    // End of time as the base stands for a prayer never prayed. Taken literally, no occurrence
    // could follow it, so one day before now takes its place.
    ASSERT_EQ(schedule.update_next_repeat(HVDate::end_of_time()), 0);
    EXPECT_EQ(schedule.next_repeat(), schedule.repeat().next_after(dayAgo, &schedule));
}

TEST(ScheduleRecord, CreateCopiesASourceScheduleOnly) {
    HVDPrayerSchedule source;
    source.set_urgency(11);
    HVObject* made = nullptr;
    ASSERT_EQ(HVDPrayerSchedule::create(&made, &source), 0);
    // create() hands the new object over through its first argument, and the caller has to delete
    // it.
    std::unique_ptr<HVObject> owned(made);
    const auto* copy = dynamic_cast<const HVDPrayerSchedule*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == source);

    // A rule is also an HVObject, so it passes the compiler as a source and is refused only by the
    // cast at run time. The output pointer stays null then, leaving the caller nothing to delete.
    const HVDateRepeat other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDPrayerSchedule::create(&refused, &other); }),
              "Dynamic cast to HVDPrayerSchedule failed.");
    EXPECT_EQ(refused, nullptr);
}

TEST(ScheduleRecord, DumpListsTheMembersInOrder) {
    HVDPrayerSchedule schedule;
    std::ostringstream text;
    schedule.dump(text, 0);
    const auto lines = hvtest::lines_of(text.str());
    // Checked before lines[4] is read. The rule writes lines of its own after " repeat", so only a
    // lower bound is given.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "PrayerSchedule");
    EXPECT_EQ(lines[1], " urgency:   5");
    EXPECT_EQ(lines[2], " decrement: 0");
    EXPECT_EQ(lines[3], " event:     0");
    EXPECT_EQ(lines[4], " repeat");
    // The configuration side writes the same dump.
    std::ostringstream asConfig;
    static_cast<const HVRepeatConfig&>(schedule).dump(asConfig, 0);
    EXPECT_EQ(asConfig.str(), text.str());
}

}  // namespace
