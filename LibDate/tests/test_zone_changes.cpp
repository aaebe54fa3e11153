// Local time around the changes of the clocks, held against the system's own conversions
// (localtime_r, mktime) under each zone rule of the test command (see zonetestsupport.h).
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

const long long kHour = 3600;

// Wall-clock fields, month and day from 1.
struct Wall {
    int year, month, day, hour, minute, second;
    bool operator==(const Wall& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second;
    }
};

std::ostream& operator<<(std::ostream& out, const Wall& w) {
    return out << w.year << "-" << w.month << "-" << w.day << " " << w.hour << ":" << w.minute << ":" << w.second;
}

Wall wall_of(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Wall wall_of(const HVDateDetails& d) {
    return {d.m_year, d.m_month + 1, d.m_dayMonth + 1, d.m_hour, d.m_minute, d.m_second};
}

std::tm tm_of(const Wall& w, int isdst) {
    std::tm tm{};
    tm.tm_year = w.year - 1900;
    tm.tm_mon = w.month - 1;
    tm.tm_mday = w.day;
    tm.tm_hour = w.hour;
    tm.tm_min = w.minute;
    tm.tm_sec = w.second;
    tm.tm_isdst = isdst;
    return tm;
}

std::tm utc_fields(long long t) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return tm;
}

std::tm system_local(long long t) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// The system's reading of a wall time with the DST flag given (-1: the system decides).
long long system_reading(const Wall& w, int isdst) {
    std::tm tm = tm_of(w, isdst);
    return static_cast<long long>(std::mktime(&tm));
}

// The wall time read at a fixed offset (the wall clock taken as UTC, less the offset).
long long fixed_reading(const Wall& w, int offset) {
    std::tm tm = tm_of(w, 0);
    return static_cast<long long>(timegm(&tm)) - offset;
}

// The system's readings of a wall time that it really shows: with DST (first), without.
struct Readings {
    bool summer = false;
    bool winter = false;
    long long summerAt = 0;
    long long winterAt = 0;
};

Readings readings_of(const Wall& w) {
    Readings r;
    r.summerAt = system_reading(w, 1);
    r.winterAt = system_reading(w, 0);
    const std::tm summer = system_local(r.summerAt);
    const std::tm winter = system_local(r.winterAt);
    r.summer = summer.tm_isdst > 0 && wall_of(summer) == w;
    r.winter = winter.tm_isdst == 0 && wall_of(winter) == w;
    return r;
}

// The instant of a wall time of the system's zone: the first when it is shown twice; a time
// the spring change skips is read without DST, as it was before the change. preferDst picks
// between two readings instead.
long long expected_instant(const Wall& w, bool preferDst) {
    const Readings r = readings_of(w);
    if (r.summer && r.winter) return preferDst ? r.summerAt : r.winterAt;
    if (r.summer) return r.summerAt;
    return r.winterAt;
}

// The instant so many seconds after 1970 began, in UTC.
HVDate date_at_unix(long long t) {
    HVDate date;
    date.set_from_unix_seconds(t, 0);
    return date;
}

long long utc_seconds(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return fixed_reading({year, month, day, hour, minute, second}, 0);
}

// Every change of 2023-2025 of both zones with changes: New York's (07:00 and 06:00 UTC) and
// Sydney's (16:00 UTC the day before). Under every zone the sweeps go over all of them.
std::vector<long long> change_instants() {
    return {utc_seconds(2023, 3, 12, 7), utc_seconds(2023, 11, 5, 6), utc_seconds(2024, 3, 10, 7),
            utc_seconds(2024, 11, 3, 6), utc_seconds(2025, 3, 9, 7),  utc_seconds(2025, 11, 2, 6),
            utc_seconds(2023, 4, 1, 16), utc_seconds(2023, 9, 30, 16), utc_seconds(2024, 4, 6, 16),
            utc_seconds(2024, 10, 5, 16), utc_seconds(2025, 4, 5, 16), utc_seconds(2025, 10, 4, 16)};
}

// Every half hour from six hours before each change to six hours after it.
std::vector<long long> sweep_instants() {
    std::vector<long long> out;
    for (long long change : change_instants())
        for (long long t = change - 6 * kHour; t <= change + 6 * kHour; t += kHour / 2) out.push_back(t);
    return out;
}

// The wall times of the same span on the local clock, half hour by half hour: the skipped
// times of spring and the doubled ones of autumn among them.
std::vector<Wall> sweep_walls() {
    std::vector<Wall> out;
    for (long long change : change_instants()) {
        const long long first = fixed_reading(wall_of(system_local(change - 6 * kHour)), 0);
        for (long long w = first; w <= first + 12 * kHour; w += kHour / 2) out.push_back(wall_of(utc_fields(w)));
    }
    return out;
}

int standard_code() {
    return set_zone_dst(HVLocale::instance()->local_zone(), false);
}

bool zone_has_changes() {
    for (long long t : sweep_instants())
        if (system_local(t).tm_isdst > 0) return true;
    return false;
}

void expect_utc_to_local() {
    for (long long t : sweep_instants()) {
        const std::tm local = system_local(t);
        const HVDateDetails system = HVDateDetails::from_date(date_at_unix(t), HVZoneSystemLocal);
        EXPECT_EQ(wall_of(system), wall_of(local)) << t;
        EXPECT_EQ(zone_code_has_dst(system.m_timeZone), local.tm_isdst > 0) << t;
        for (int code : {standard_code(), set_zone_dst(standard_code(), true)}) {
            const HVDateDetails own = HVDateDetails::from_date(date_at_unix(t), code);
            EXPECT_EQ(own.m_timeZone, code) << t;
            EXPECT_EQ(fixed_reading(wall_of(own), zone_offset_seconds(code, true)), t) << t << " in " << code;
            if (zone_code_has_dst(code) == (local.tm_isdst > 0)) {
                EXPECT_EQ(wall_of(own), wall_of(local)) << t << " in " << code;
            } else if (zone_has_changes()) {
                EXPECT_EQ(system_reading(wall_of(own), zone_code_has_dst(code) ? 1 : 0), t) << t << " in " << code;
            }
        }
    }
}

HVDate date_of_wall(const Wall& w, int zone) {
    return HVDate::from_fields(w.year, w.month - 1, w.day - 1, w.hour, w.minute, w.second, 0, zone);
}

void expect_local_to_utc() {
    for (const Wall& w : sweep_walls()) {
        const HVDate system = date_of_wall(w, HVZoneSystemLocal);
        EXPECT_EQ(system.to_unix_seconds(), expected_instant(w, true)) << w;
        const Readings r = readings_of(w);
        if (r.summer != r.winter) {
            EXPECT_EQ(system.to_unix_seconds(), system_reading(w, -1)) << w;
        }
        EXPECT_EQ(zone_code_has_dst(system.zone()), system_local(system.to_unix_seconds()).tm_isdst > 0) << w;
        for (int code : {standard_code(), set_zone_dst(standard_code(), true)}) {
            // A date built in a code reads the fields at that code's own offset...
            const HVDate own = date_of_wall(w, code);
            EXPECT_EQ(own.zone(), code) << w;
            EXPECT_EQ(own.to_unix_seconds(), fixed_reading(w, zone_offset_seconds(code, true))) << w << " in " << code;
            if (zone_has_changes()) {
                EXPECT_EQ(own.to_unix_seconds(), system_reading(w, zone_code_has_dst(code) ? 1 : 0)) << w;
            }
            // ...while broken-down fields of the system's standard offset follow its rules,
            // the label deciding only between two readings of a doubled time.
            HVDateDetails fields;
            fields.m_timeZone = code;
            fields.m_year = w.year;
            fields.m_month = w.month - 1;
            fields.m_dayMonth = w.day - 1;
            fields.m_hour = w.hour;
            fields.m_minute = w.minute;
            fields.m_second = w.second;
            const HVDate followed = fields.to_date(HVZoneKeep);
            EXPECT_EQ(followed.to_unix_seconds(), expected_instant(w, zone_code_has_dst(code))) << w << " in " << code;
            EXPECT_TRUE(followed.zone_is_system_local()) << w << " in " << code;
        }
    }
}

void expect_positions_keep_their_instant() {
    for (long long t : sweep_instants()) {
        const long long at = t + 17 * 60 + 36;  // every zone here is a whole number of hours from UTC
        for (int zone : {HVZoneSystemLocal, standard_code(), set_zone_dst(standard_code(), true)}) {
            HVDate date = date_at_unix(at);
            date.set_zone(zone);
            EXPECT_EQ(date.start_of_minute().to_unix_seconds(), at - 36) << at << " in " << zone;
            EXPECT_EQ(date.start_of_hour().to_unix_seconds(), at - at % kHour) << at << " in " << zone;
            EXPECT_EQ(date.start_of_minute().zone(), date.zone()) << at << " in " << zone;
        }
        HVDate date = date_at_unix(at);
        date.set_zone(HVZoneSystemLocal);
        Wall midnight = wall_of(system_local(at));
        midnight.hour = midnight.minute = midnight.second = 0;
        EXPECT_EQ(date.start_of_day().to_unix_seconds(), system_reading(midnight, -1)) << at;
    }
}

// Each zone with changes flips at each of its own change instants.
void expect_changes_at(int firstOfItsOwn) {
    const std::vector<long long> changes = change_instants();
    for (int i = firstOfItsOwn; i < firstOfItsOwn + 6; ++i)
        EXPECT_NE(system_local(changes[i] - 1).tm_isdst, system_local(changes[i]).tm_isdst) << changes[i];
}

}  // namespace

TEST(ZoneUtc, ConversionsAsTheSystemDoes) {
    HV_REQUIRE_ZONE(zonetest::kUtc);
    EXPECT_FALSE(zone_has_changes());
    expect_utc_to_local();
    expect_local_to_utc();
    expect_positions_keep_their_instant();
}

TEST(ZoneSydney, ConversionsAsTheSystemDoesAcrossEveryChange) {
    HV_REQUIRE_ZONE(zonetest::kSydney);
    expect_changes_at(6);
    expect_utc_to_local();
    expect_local_to_utc();
    expect_positions_keep_their_instant();
}

TEST(ZoneNewYork, ConversionsAsTheSystemDoesAcrossEveryChange) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    expect_changes_at(0);
    expect_utc_to_local();
    expect_local_to_utc();
    expect_positions_keep_their_instant();
}

TEST(ZoneNewYork, LocalTimeOnTheDaysOfTheChanges) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    HVDate evening = date_at_unix(utc_seconds(2023, 3, 12, 0));
    evening.set_zone(HVZoneSystemLocal);
    EXPECT_EQ(evening.zone(), -36000);
    EXPECT_EQ(evening.format("%Y-%m-%d %H:%M"), "2023-03-11 19:00");

    EXPECT_EQ(HVDate::from_fields(2023, 2, 11, 0, 0, 0, 0, HVZoneSystemLocal).to_unix_seconds(),
              utc_seconds(2023, 3, 12, 5));
    const HVDate afternoon = HVDate::from_fields(2023, 2, 11, 15, 0, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(afternoon.zone(), -36001);
    EXPECT_EQ(afternoon.start_of_day().to_unix_seconds(), utc_seconds(2023, 3, 12, 5));
    EXPECT_EQ(afternoon.start_of_day().zone(), -36000);

    // Skipped: 02:30 is 03:30 EDT. Doubled: 01:30 is the first, in EDT.
    const HVDate skipped = HVDate::from_fields(2023, 2, 11, 2, 30, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(skipped.to_unix_seconds(), utc_seconds(2023, 3, 12, 7, 30));
    EXPECT_EQ(skipped.format("%H:%M %Z"), "03:30 GMT-05 DST");
    const HVDate doubled = HVDate::from_fields(2023, 10, 4, 1, 30, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(doubled.to_unix_seconds(), utc_seconds(2023, 11, 5, 5, 30));
    EXPECT_EQ(doubled.zone(), -36001);
}

TEST(ZoneNewYork, NowIsShownInTheOffsetOfItsInstant) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    struct Case {
        long long at;
        const char* shown;
    };
    const Case cases[] = {
        {utc_seconds(2023, 3, 12, 0), "2023-03-11 19:00 GMT-05 NODST"},
        {utc_seconds(2023, 3, 12, 6, 30), "2023-03-12 01:30 GMT-05 NODST"},
        {utc_seconds(2023, 3, 12, 7, 30), "2023-03-12 03:30 GMT-05 DST"},
        {utc_seconds(2023, 11, 5, 3), "2023-11-04 23:00 GMT-05 DST"},
        {utc_seconds(2023, 11, 5, 5, 30), "2023-11-05 01:30 GMT-05 DST"},
        {utc_seconds(2023, 11, 5, 6, 30), "2023-11-05 01:30 GMT-05 NODST"},
        {utc_seconds(2023, 11, 5, 20), "2023-11-05 15:00 GMT-05 NODST"},
    };
    for (const Case& c : cases) {
        HVFixedClock clock(c.at);
        const HVDate now = HVDate::now();
        EXPECT_EQ(now.to_unix_seconds(), c.at);
        EXPECT_EQ(now.format("%Y-%m-%d %H:%M %Z"), c.shown) << c.at;
        EXPECT_TRUE(now.zone_is_system_local()) << c.at;
    }
}

TEST(ZoneNewYork, PositionsOfADateInTheOtherDstLabel) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    HVDate winterLabel = date_at_unix(utc_seconds(2023, 7, 1, 16, 58, 36));
    winterLabel.set_zone(-36000);
    EXPECT_FALSE(winterLabel.zone_is_system_local());
    EXPECT_EQ(winterLabel.format("%H:%M:%S %z"), "11:58:36 GMT-05 NODST");
    const HVDate minute = winterLabel.start_of_minute();
    EXPECT_EQ(minute.to_unix_seconds(), utc_seconds(2023, 7, 1, 16, 58));
    EXPECT_EQ(minute.zone(), -36000);
    EXPECT_EQ(winterLabel.start_of_hour().to_unix_seconds(), utc_seconds(2023, 7, 1, 16));
    EXPECT_TRUE(winterLabel.start_of_hour() <= winterLabel);
    EXPECT_EQ(winterLabel.start_of_day().format("%Y-%m-%d %H:%M %z"), "2023-07-01 00:00 GMT-05 NODST");
}
