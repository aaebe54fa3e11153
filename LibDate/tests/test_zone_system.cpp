// Behaviour that follows the system's zone rules (see zonetestsupport.h).
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/zonetestsupport.h"

#include <sstream>

namespace {
// "Now" is 15 January 2024 12:00 UTC before anything asks the system whether
// it is in DST: summer in Sydney, winter in New York.
HVFixedClock g_clock(1705320000);

// Goes through HVDate's stream operator, so the tests see the zone that reading itself gives a
// date.
HVDate read_date(const char* text) {
    std::istringstream in(text);
    HVDate date;
    in >> date;
    return date;
}

using zonetest::kNewYork;
using zonetest::kSydney;
}  // namespace

TEST(ZoneUtc, NeverInDst) {
    HV_REQUIRE_ZONE(zonetest::kUtc);
    EXPECT_EQ(locale.locale().local_zone(), 0);
    EXPECT_FALSE(system_dst_now());
    // Months count from 0 in this call, so 6 is July. datetest::at counts them from 1.
    EXPECT_FALSE(system_dst_on(14, 6, 2024));
    EXPECT_EQ(resolve_zone_code(HVZoneSystemLocal, datetest::at(2024, 7, 15)), 0);
    // datetest::at gives a date in UTC, which is the system's own time only because this zone is
    // UTC.
    EXPECT_TRUE(datetest::at(2024, 7, 15).zone_is_system_local());
}

TEST(ZoneSydney, LocalZoneAndDstDays) {
    HV_REQUIRE_ZONE(kSydney);
    EXPECT_TRUE(system_dst_now());
    // A zone code is twice the standard offset in seconds, with one more for daylight time: GMT+10
    // is 36000 seconds, so 72000, and 72001 in summer.
    EXPECT_EQ(locale.locale().local_zone(), 72001);
    EXPECT_TRUE(system_dst_on(14, 0, 2024));
    EXPECT_FALSE(system_dst_on(14, 6, 2024));
    EXPECT_EQ(resolve_zone_code(HVZoneSystemLocal, datetest::at(2024, 1, 15)), 72001);
    EXPECT_EQ(resolve_zone_code(HVZoneSystemLocal, datetest::at(2024, 7, 15)), 72000);
    EXPECT_TRUE(system_dst_on(14, 0, 1850));  // years up to 1900 are asked as 1970
}

TEST(ZoneSydney, LocalFieldsFollowTheDayOfTheYear) {
    HV_REQUIRE_ZONE(kSydney);
    HVDate summer = HVDate::from_fields(2024, 0, 14, 9, 0, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(summer.zone(), 72001);
    EXPECT_EQ(summer.second_of_day(), 22 * 3600);  // 09:00 AEDT is 22:00 UTC the day before
    HVDate winter = HVDate::from_fields(2024, 6, 14, 9, 0, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(winter.zone(), 72000);
    EXPECT_EQ(winter.second_of_day(), 23 * 3600);
    EXPECT_TRUE(summer.zone_is_system_local());
    EXPECT_TRUE(winter.zone_is_system_local());
    // %z leaves out the zone for a date in the system's own time, and the space before it goes
    // too.
    EXPECT_EQ(summer.format("%H:%M %z"), "09:00");

    // Changing the zone keeps the instant: 23:00 UTC shown at UTC+11 is 10:00.
    HVDate wrongBit = winter;
    wrongBit.set_zone(72001);  // UTC+11 on a winter day is not the system's time
    EXPECT_FALSE(wrongBit.zone_is_system_local());
    EXPECT_EQ(wrongBit.format("%H:%M %z"), "10:00 GMT+10 DST");

    // Moving a summer date to winter takes the winter code.
    HVDateDetails local = HVDateDetails::from_date(summer, HVZoneKeep);
    local.m_month = 6;
    // The clock time of 09:00 is kept and the instant follows from it. Had the January code
    // stayed, the result would be 22:00 UTC and not the 23:00 of the winter date.
    HVDate moved = local.to_date(HVZoneKeep);
    EXPECT_EQ(moved, winter);
}

TEST(ZoneSydney, DefaultZoneOfNow) {
    HV_REQUIRE_ZONE(kSydney);
    HVDate now = HVDate::now();
    EXPECT_EQ(now.zone(), 72001);
    EXPECT_EQ(now.to_unix_seconds(), 1705320000);
    // 12:00 UTC and eleven hours of summer offset make 23:00.
    EXPECT_EQ(now.format("%D %H:%M"), "15/01/24 23:00");
}

TEST(ZoneSydney, LegacySecondsTakeTheSystemDstStateOfTheDay) {
    HV_REQUIRE_ZONE(kSydney);
    EXPECT_EQ(read_date("1720000000").zone(), 72000);  // 3 July 2024
    EXPECT_EQ(read_date("1705320000").zone(), 72001);
    locale.locale().set_default_zone(72000);
    EXPECT_EQ(read_date("1705320000").zone(), 72001);  // also for a fixed default
    // This text and the next differ only in their last digits, the zone code: 0 stays UTC, while
    // 90000, local time, is replaced by the system's code for that day.
    EXPECT_EQ(read_date("000000000000000000000").zone(), 0);
    EXPECT_EQ(read_date("000000000000000090000").zone(), 72001);  // stored "local time", a summer day
}

TEST(ZoneSydney, DatesInUtcShowTheirZone) {
    HV_REQUIRE_ZONE(kSydney);
    HVDate utc = datetest::at(2024, 7, 15, 14, 7);
    EXPECT_EQ(utc.format("%H:%M %z"), "14:07 GMT NODST");
    HVDate local = utc;
    local.set_zone(HVZoneSystemLocal);
    // Ten hours on from 14:07 is 00:07 of the next day. The zone is no longer shown, as the date
    // is now in the system's time.
    EXPECT_EQ(local.format("%H:%M %z"), "00:07");
}

TEST(ZoneSydney, ZonePickerNamesLocalTime) {
    HV_REQUIRE_ZONE(kSydney);
    EXPECT_EQ(zone_code_name(90001, 90000), "Keep (Local Time)");
    // Unlike %z, %Z names the zone even when it is the system's own.
    EXPECT_EQ(HVDate::now().format("%Z"), "GMT+10 DST");
}

TEST(ZoneNewYork, LocalZoneAndDstDays) {
    HV_REQUIRE_ZONE(kNewYork);
    EXPECT_FALSE(system_dst_now());
    EXPECT_EQ(locale.locale().local_zone(), -36000);
    EXPECT_FALSE(system_dst_on(14, 0, 2024));
    EXPECT_TRUE(system_dst_on(14, 6, 2024));
    // West of Greenwich the daylight code moves away from zero: -18000 seconds give -36000, and
    // daylight time -36001.
    EXPECT_EQ(resolve_zone_code(HVZoneSystemLocal, datetest::at(2024, 7, 15)), -36001);
    EXPECT_EQ(resolve_zone_code(HVZoneSystemLocal, datetest::at(2024, 1, 15)), -36000);
}

TEST(ZoneNewYork, StartOfDayAcrossTheChange) {
    HV_REQUIRE_ZONE(kNewYork);
    // 10 March 2024: clocks go forward at 02:00.
    HVDate afternoon = HVDate::from_fields(2024, 2, 9, 15, 0, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(afternoon.zone(), -36001);
    EXPECT_EQ(afternoon.second_of_day(), 19 * 3600);
    // The day's midnight is still at UTC-5 while the afternoon is at UTC-4. Taking 15 hours off
    // the instant would land on 23:00 of 9 March.
    HVDate midnight = afternoon.start_of_day();
    EXPECT_EQ(midnight.format("%H:%M"), "00:00");
    EXPECT_EQ(HVDate::from_fields(2024, 2, 8, 12, 0, 0, 0, HVZoneSystemLocal).zone(), -36000);
}

TEST(ZoneNewYork, DaySplitsFollowLocalMidnightsAcrossTheChange) {
    HV_REQUIRE_ZONE(kNewYork);
    const HVDate from = HVDate::from_fields(2024, 2, 8, 12, 0, 0, 0, HVZoneSystemLocal);
    const HVDate to = HVDate::from_fields(2024, 2, 10, 12, 0, 0, 0, HVZoneSystemLocal);
    // Both ends are at noon, yet the periods are whole days, so the first begins before the range
    // and the last ends after it.
    const std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(from, to, 0);
    // ASSERT stops the test here, as the loop below indexes three days.
    ASSERT_EQ(days.size(), 3u);
    // A period ends on its last second, so its length is one second short: 86399 for a full day
    // and 82799 for 10 March.
    const long long lengths[] = {24 * 3600 - 1, 23 * 3600 - 1, 24 * 3600 - 1};  // 10 March has 23 hours
    const char* const dayTexts[] = {"09", "10", "11"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(days[i].m_start.format("%d %H:%M:%S"), std::string(dayTexts[i]) + " 00:00:00") << i;
        EXPECT_EQ(days[i].m_end.format("%d %H:%M:%S"), std::string(dayTexts[i]) + " 23:59:59") << i;
        EXPECT_EQ(days[i].m_end.duration_since(days[i].m_start).whole_seconds(), lengths[i]) << i;
    }
}

TEST(ZoneNewYork, DailyOccurrencesKeepTheirClockTimeAcrossTheChange) {
    HV_REQUIRE_ZONE(kNewYork);
    HVDateRepeat rule;
    ASSERT_FALSE(is_error(rule.read_text("T=2@N=1@A=32400;")));
    const HVDate from = HVDate::from_fields(2024, 2, 8, 0, 0, 0, 0, HVZoneSystemLocal);
    const HVDate to = HVDate::from_fields(2024, 2, 11, 23, 59, 59, 0, HVZoneSystemLocal);
    std::vector<HVDateSlot> out;
    ASSERT_FALSE(is_error(rule.list_occurrences(HVDateSlot(), HVDateSlot::from_range(from, to, true), 0, nullptr, out)));
    std::vector<std::string> texts;
    for (const HVDateSlot& slot : out) texts.push_back(slot.m_start.format("%d %H:%M %z"));
    // The clock time stays at 09:00 although only 23 hours pass between the first two: 14:00 UTC
    // on 9 March, 13:00 UTC from 10 March on.
    EXPECT_EQ(texts, (std::vector<std::string>{"09 09:00", "10 09:00", "11 09:00", "12 09:00"}));
}
