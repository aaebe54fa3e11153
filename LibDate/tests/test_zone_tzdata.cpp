// The system's local time under zones of tzdata, held hour by hour against the system's
// own conversion (localtime_r): daylight time below the standard offset, a half-hour
// shift, standard offsets that changed in the past, and changes at midnight. Each suite
// runs as its own CTest entry with TZ set (see zonetestsupport.h).
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/calendar/hvcalendarquery.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/zonetestsupport.h"
#include "tests/support/pythonreadertestsupport.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Named, as the suites of one executable are built as one unit.
namespace tzdatazone {

const long long kHour = 3600;
const long long kDay = 86400;
const long long kQuarter = 900;
// Further back than any shift of the clocks: an earlier showing of a wall time lies within it.
const long long kLongestShift = 4 * kHour;

std::tm system_local(long long t) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

// The system's wall clock at an instant, as seconds as if it were UTC.
long long wall_at(long long t) {
    return t + system_local(t).tm_gmtoff;
}

long long day_of_wall(long long wall) {
    return wall >= 0 ? wall / kDay : (wall - kDay + 1) / kDay;
}

std::string system_text(long long t) {
    const std::tm tm = system_local(t);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

long long utc_seconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<long long>(timegm(&tm));
}

HVDate local_date_at(long long t) {
    HVDate date;
    date.set_from_unix_seconds(t, HVZoneSystemLocal);
    return date;
}

// Every zone here is a whole number of quarter hours from UTC: an earlier instant that
// shows the same wall time lies a whole number of quarters back. With sameDst, only one
// with the same DST flag counts (the flag tells the two showings apart otherwise).
bool shown_earlier(long long t, bool sameDst = false) {
    for (long long back = kQuarter; back <= kLongestShift; back += kQuarter)
        if (wall_at(t - back) == wall_at(t) &&
            (!sameDst || system_local(t - back).tm_isdst == system_local(t).tm_isdst))
            return true;
    return false;
}

bool wall_ever_shown_near(long long wall, long long near) {
    for (long long t = near - kLongestShift; t <= near + kLongestShift; t += kQuarter)
        if (wall_at(t) == wall) return true;
    return false;
}

// Whether the clock shows no time of the day near the instant: a zone that moved across
// the date line left a whole day out.
bool day_never_shown(long long day, long long near) {
    for (long long t = near - 2 * kDay; t <= near + 2 * kDay; t += kQuarter)
        if (day_of_wall(wall_at(t)) == day) return false;
    return true;
}

// The day the clock shows next after the instant's day.
long long next_day_shown(long long t) {
    const long long next = day_of_wall(wall_at(t)) + 1;
    return day_never_shown(next, t) ? next + 1 : next;
}

// A day's start is its first second: the second before lies in another day.
void expect_start_of_day(long long t) {
    const long long start = local_date_at(t).start_of_day().to_unix_seconds();
    EXPECT_LE(start, t) << system_text(t);
    EXPECT_EQ(day_of_wall(wall_at(start)), day_of_wall(wall_at(t))) << system_text(t);
    EXPECT_NE(day_of_wall(wall_at(start - 1)), day_of_wall(wall_at(t))) << system_text(t);
}

// A day's end is its last second: the second after begins the next day.
void expect_end_of_day(long long t) {
    const HVDate end = local_date_at(t).end_of_day();
    EXPECT_GE(end.to_unix_seconds(), t) << system_text(t);
    EXPECT_EQ(day_of_wall(wall_at(end.to_unix_seconds())), day_of_wall(wall_at(t))) << system_text(t);
    EXPECT_EQ(day_of_wall(wall_at(end.to_unix_seconds() + 1)), next_day_shown(t)) << system_text(t);
    EXPECT_TRUE(end.zone_is_system_local()) << system_text(t);
}

// A day stepped lands on the same wall time that many days on, the first time the clock
// shows it; a wall time that the clocks skip comes out later on that day, or on the next
// day shown when the clocks skip the whole day.
void expect_day_step(long long t, int days) {
    const HVDate base = local_date_at(t);
    const HVDate stepped = evaluate_date_expression("+" + std::to_string(days) + " Day", nullptr, &base);
    const long long at = stepped.to_unix_seconds();
    const long long wanted = wall_at(t) + days * kDay;
    EXPECT_FALSE(shown_earlier(at)) << system_text(t) << " " << days;
    if (wall_at(at) == wanted) return;
    const long long wantedDay = day_of_wall(wanted);
    EXPECT_EQ(day_of_wall(wall_at(at)), day_never_shown(wantedDay, at) ? wantedDay + 1 : wantedDay)
        << system_text(t) << " " << days;
    EXPECT_GT(wall_at(at), wanted) << system_text(t) << " " << days;
    EXPECT_FALSE(wall_ever_shown_near(wanted, at)) << system_text(t) << " " << days;
}

HVDateSlot slot_of(const HVDate& date, int kind) {
    if (kind == 0) return HVDateSlot::day_of(date);
    return kind == 1 ? HVDateSlot::week_of(date) : HVDateSlot::month_of(date);
}

// Days, weeks and months one after the other with no second between them or twice in
// them, each the one its start lies in, each beginning a new day of the clock.
void expect_periods(long long first, long long last) {
    for (int kind = 0; kind < 3; ++kind) {
        const std::vector<HVDateSlot> periods =
            HVDateSlot::split_into_periods(local_date_at(first), local_date_at(last), kind);
        ASSERT_FALSE(periods.empty());
        for (size_t i = 0; i < periods.size(); ++i) {
            const HVDateSlot& period = periods[i];
            const long long start = period.m_start.to_unix_seconds();
            const long long end = period.m_end.to_unix_seconds();
            const HVDateSlot own = slot_of(period.m_start, kind);
            EXPECT_EQ(own.m_start.to_unix_seconds(), start) << kind << " " << system_text(start);
            EXPECT_EQ(own.m_end.to_unix_seconds(), end) << kind << " " << system_text(start);
            EXPECT_TRUE(period.m_start.zone_is_system_local()) << kind << " " << system_text(start);
            EXPECT_NE(day_of_wall(wall_at(start - 1)), day_of_wall(wall_at(start))) << kind << " " << system_text(start);
            EXPECT_NE(day_of_wall(wall_at(end)), day_of_wall(wall_at(end + 1))) << kind << " " << system_text(end);
            if (i + 1 < periods.size()) {
                EXPECT_EQ(periods[i + 1].m_start.to_unix_seconds(), end + 1) << kind << " " << system_text(end);
            }
        }
    }
}

// Every hour from the first instant up to the last one: what is shown, what a shown wall
// time reads back as, the day it lies in and the days either side.
void expect_as_the_system_shows(long long first, long long last) {
    for (long long t = first; t < last; t += kHour) {
        const HVDate date = local_date_at(t);
        HVDateDetails local = HVDateDetails::from_date(date, HVZoneKeep);
        const std::tm tm = system_local(t);
        EXPECT_EQ(local.m_year, tm.tm_year + 1900) << system_text(t);
        EXPECT_EQ(local.m_dayYear, tm.tm_yday) << system_text(t);
        EXPECT_EQ(local.m_hour * kHour + local.m_minute * 60 + local.m_second,
                  tm.tm_hour * kHour + tm.tm_min * 60 + tm.tm_sec)
            << system_text(t);
        EXPECT_EQ(date.format("%Y-%m-%d %H:%M:%S"), system_text(t));
        EXPECT_TRUE(date.zone_is_system_local()) << system_text(t);
        EXPECT_EQ(date.wall_clock_as_utc().to_unix_seconds(), wall_at(t)) << system_text(t);

        const HVDate read = HVDate::from_fields(local.m_year, local.m_month, local.m_dayMonth, local.m_hour,
                                                local.m_minute, local.m_second, 0, HVZoneSystemLocal);
        if (!shown_earlier(t)) {
            EXPECT_EQ(read.to_unix_seconds(), t) << system_text(t);
        }
        EXPECT_EQ(wall_at(read.to_unix_seconds()), wall_at(t)) << system_text(t);
        // The broken-down date is its instant again, unless both showings have one DST flag.
        const long long back = local.to_date(HVZoneKeep).to_unix_seconds();
        EXPECT_EQ(wall_at(back), wall_at(t)) << system_text(t);
        if (!shown_earlier(t, true)) {
            EXPECT_EQ(back, t) << system_text(t);
        }

        expect_start_of_day(t);
        expect_end_of_day(t);
        expect_day_step(t, 1);
        expect_day_step(t, -1);
    }
}

// "YYYY-MM-DD HH:MM", or with ":SS", as Unix seconds when the text is UTC.
long long utc_of_text(const char* text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    EXPECT_GE(std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second), 5) << text;
    return utc_seconds(year, month, day, hour, minute, second);
}

// "YYYY-MM-DD HH:MM" read as the system's local time.
HVDate local_of_text(const char* text) {
    const long long wall = utc_of_text(text);
    return HVDate::from_fields(1970, 0, static_cast<int>(wall / kDay), 0, 0, static_cast<int>(wall % kDay), 0,
                               HVZoneSystemLocal);
}

// An instant in UTC and the system's local time that shows it.
struct ShownCase {
    const char* utc;
    const char* shown;
};

// Each instant is shown (also as now) as the system shows it and the shown time reads back
// as that instant; then every hour of the years given.
void expect_zone(std::initializer_list<ShownCase> cases, std::initializer_list<int> years) {
    for (const ShownCase& c : cases) {
        const long long at = utc_of_text(c.utc);
        HVFixedClock clock(at);
        EXPECT_EQ(HVDate::now().format("%Y-%m-%d %H:%M"), c.shown) << c.utc;
        EXPECT_EQ(local_date_at(at).format("%Y-%m-%d %H:%M"), c.shown) << c.utc;
        EXPECT_EQ(local_of_text(c.shown).to_unix_seconds(), at) << c.shown;
    }
    for (int year : years) {
        expect_as_the_system_shows(utc_seconds(year, 1, 1) - kDay, utc_seconds(year + 1, 1, 1) + kDay);
        expect_periods(utc_seconds(year, 1, 1), utc_seconds(year + 1, 1, 1));
    }
}

std::string utc_text(HVDate date) {
    date.set_zone(0);
    return date.format("%Y-%m-%d %H:%M:%S");
}

// A local time (its first showing) and the UTC start and end of its day.
struct DayBoundsCase {
    const char* local;
    const char* start;
    const char* end;
};

void expect_day_bounds(std::initializer_list<DayBoundsCase> cases) {
    for (const DayBoundsCase& c : cases) {
        const HVDate date = local_of_text(c.local);
        EXPECT_EQ(utc_text(date.start_of_day()), c.start) << c.local;
        EXPECT_EQ(utc_text(date.end_of_day()), c.end) << c.local;
    }
}

// A query over local times split into days: each the whole of its day of the clock, the next
// starting one second after it ends.
void expect_calendar_days(const char* from, const char* to, int days) {
    HVCalendarQuery query;
    query.set_range(HVDateSlot::from_range(local_of_text(from), local_of_text(to), true), true);
    ASSERT_EQ(query.sub_query_count(), days) << from;
    for (int i = 0; i < days; ++i) {
        const HVDateSlot& day = query.sub_query_at(i)->range();
        const long long start = day.m_start.to_unix_seconds();
        const long long end = day.m_end.to_unix_seconds();
        EXPECT_EQ(day.m_start.to_unix_seconds(), day.m_start.start_of_day().to_unix_seconds()) << from << " " << i;
        EXPECT_NE(day_of_wall(wall_at(start - 1)), day_of_wall(wall_at(start))) << from << " " << i;
        EXPECT_NE(day_of_wall(wall_at(end)), day_of_wall(wall_at(end + 1))) << from << " " << i;
        if (i + 1 < days) {
            EXPECT_EQ(query.sub_query_at(i + 1)->range().m_start.to_unix_seconds(), end + 1) << from << " " << i;
        }
    }
}

// Every step from the first instant up to the last one as Python's zoneinfo shows it in
// the zone, read from the same tzdata by another reader than the C library's.
void expect_as_zoneinfo_shows(const char* zone, long long first, long long last, long long step) {
    const std::string python = hvtest::python_with("zoneinfo");
    if (python.empty()) GTEST_SKIP() << "no python3 with zoneinfo to read the zone";
    const hvtest::ReaderRun read = hvtest::run_python(
        python,
        "import sys, datetime, zoneinfo\n"
        "zone = zoneinfo.ZoneInfo(sys.argv[1])\n"
        "first, last, step = (int(a) for a in sys.argv[2:5])\n"
        "for t in range(first, last, step):\n"
        "    print(datetime.datetime.fromtimestamp(t, zone).strftime('%Y-%m-%d %H:%M:%S'))\n",
        {zone, std::to_string(first), std::to_string(last), std::to_string(step)}, std::string());
    ASSERT_TRUE(read.ok) << read.err;
    std::string ours;
    for (long long t = first; t < last; t += step) ours += local_date_at(t).format("%Y-%m-%d %H:%M:%S") + "\n";
    // The first line that differs, not the whole of both.
    if (ours == read.out) return;
    size_t at = 0;
    while (at < ours.size() && at < read.out.size() && ours[at] == read.out[at]) ++at;
    at = ours.rfind('\n', at) == std::string::npos ? 0 : ours.rfind('\n', at) + 1;
    ADD_FAILURE() << zone << ": ours " << ours.substr(at, 19) << ", zoneinfo " << read.out.substr(at, 19);
}

// A zone whose standard offset changed: shown as the system and zoneinfo show it, every
// six hours from 1970 to 2037 and every hour of the years given.
void expect_changed_zone(const char* zone, std::initializer_list<ShownCase> cases, std::initializer_list<int> years) {
    expect_zone(cases, years);
    expect_as_zoneinfo_shows(zone, utc_seconds(1970, 1, 1), utc_seconds(2037, 1, 1), 6 * kHour);
}

}  // namespace tzdatazone

TEST(ZoneDublin, WinterTimeIsGreenwichTime) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    tzdatazone::expect_zone({{"2023-01-01 00:00", "2023-01-01 00:00"},
                             {"2023-07-01 12:00", "2023-07-01 13:00"},
                             {"2023-03-26 00:59", "2023-03-26 00:59"},
                             {"2023-03-26 01:00", "2023-03-26 02:00"},
                             {"2023-10-29 00:30", "2023-10-29 01:30"}},
                            {2023});
}

TEST(ZoneCasablanca, RamadanTimeIsAnHourBehind) {
    HV_REQUIRE_ZONE(zonetest::kCasablanca);
    tzdatazone::expect_zone({{"2023-01-01 00:00", "2023-01-01 01:00"},
                             {"2023-04-01 12:00", "2023-04-01 12:00"},
                             {"2023-03-19 01:30", "2023-03-19 02:30"},
                             {"2023-04-23 02:00", "2023-04-23 03:00"}},
                            {2023});
}

TEST(ZoneLordHowe, DaylightTimeIsHalfAnHourOn) {
    HV_REQUIRE_ZONE(zonetest::kLordHowe);
    tzdatazone::expect_zone({{"2023-01-01 00:00", "2023-01-01 11:00"},
                             {"2023-07-01 00:00", "2023-07-01 10:30"},
                             {"2023-09-30 15:30", "2023-10-01 02:30"}},
                            {2023});
}

TEST(ZoneMoscow, StandardTimeAsItWasThen) {
    HV_REQUIRE_ZONE(zonetest::kMoscow);
    tzdatazone::expect_zone({{"2014-01-01 00:00", "2014-01-01 04:00"},
                             {"2010-01-01 00:00", "2010-01-01 03:00"},
                             {"2010-07-01 00:00", "2010-07-01 04:00"},
                             {"2012-01-01 00:00", "2012-01-01 04:00"},
                             {"2023-01-01 00:00", "2023-01-01 03:00"}},
                            {2011, 2014});
}

TEST(ZoneKathmandu, FifteenMinutesOnFrom1986) {
    HV_REQUIRE_ZONE(zonetest::kKathmandu);
    tzdatazone::expect_zone({{"1985-01-01 00:00", "1985-01-01 05:30"},
                             {"1985-12-31 18:29", "1985-12-31 23:59"},
                             {"1985-12-31 18:30", "1986-01-01 00:15"},
                             {"1986-01-01 00:00", "1986-01-01 05:45"},
                             {"2023-01-01 00:00", "2023-01-01 05:45"}},
                            {1985});
}

TEST(ZoneHavana, MidnightComesTwiceInNovember) {
    HV_REQUIRE_ZONE(zonetest::kHavana);
    tzdatazone::expect_day_bounds({{"2023-11-05 12:00", "2023-11-05 04:00:00", "2023-11-06 04:59:59"},
                                   {"2023-11-05 00:30", "2023-11-05 04:00:00", "2023-11-06 04:59:59"},
                                   {"2023-03-12 12:00", "2023-03-12 05:00:00", "2023-03-13 03:59:59"},
                                   {"2023-03-11 12:00", "2023-03-11 05:00:00", "2023-03-12 04:59:59"}});
    tzdatazone::expect_calendar_days("2023-11-04 12:00", "2023-11-06 12:00", 3);
    tzdatazone::expect_calendar_days("2023-03-11 12:00", "2023-03-13 12:00", 3);
    // The second 00:30 of 5 November starts the same day.
    const HVDate secondHalfPast = tzdatazone::local_date_at(tzdatazone::utc_seconds(2023, 11, 5, 5, 30));
    EXPECT_EQ(secondHalfPast.start_of_day().to_unix_seconds(), tzdatazone::utc_seconds(2023, 11, 5, 4));
    tzdatazone::expect_zone({}, {2023});
}

TEST(ZoneMidnightEnd, ADayEndsWhenTheNextBegins) {
    HV_REQUIRE_ZONE(zonetest::kMidnightEnd);
    tzdatazone::expect_day_bounds({{"2023-02-18 20:00", "2023-02-18 02:00:00", "2023-02-19 02:59:59"},
                                   {"2023-02-18 23:30", "2023-02-18 02:00:00", "2023-02-19 02:59:59"},
                                   {"2023-10-15 12:00", "2023-10-15 03:00:00", "2023-10-16 01:59:59"}});
    tzdatazone::expect_calendar_days("2023-02-17 12:00", "2023-02-20 12:00", 4);
    tzdatazone::expect_calendar_days("2023-10-14 12:00", "2023-10-16 12:00", 3);
    const HVDate evening = HVDate::from_fields(2023, 1, 17, 20, 0, 0, 0, HVZoneSystemLocal);
    EXPECT_EQ(evening.end_of_day().format("%Y-%m-%d %H:%M:%S"), "2023-02-18 23:59:59");
    tzdatazone::expect_zone({}, {2023});
}

TEST(ZoneNewYork, ADayBackFromTheDayAfterTakesTheFirstOfADoubledHour) {
    HV_REQUIRE_ZONE(zonetest::kNewYork);
    const HVDate base = HVDate::from_fields(2023, 10, 5, 1, 0, 0, 0, HVZoneSystemLocal);
    ASSERT_EQ(base.to_unix_seconds(), tzdatazone::utc_seconds(2023, 11, 6, 6));
    EXPECT_EQ(evaluate_date_expression("+-1 Day", nullptr, &base).to_unix_seconds(),
              tzdatazone::utc_seconds(2023, 11, 5, 5));
    EXPECT_EQ(evaluate_date_expression("+-1 Week", nullptr, &base).to_unix_seconds(),
              tzdatazone::utc_seconds(2023, 10, 30, 5));
    const HVDate secondOneThirty = tzdatazone::local_date_at(tzdatazone::utc_seconds(2023, 11, 5, 6, 30));
    EXPECT_EQ(secondOneThirty.start_of_hour().to_unix_seconds(), tzdatazone::utc_seconds(2023, 11, 5, 6));
    EXPECT_EQ(evaluate_date_expression("+1 Day", nullptr, &secondOneThirty).to_unix_seconds(),
              tzdatazone::utc_seconds(2023, 11, 6, 6, 30));
    tzdatazone::expect_zone({}, {2023});
}

TEST(ZoneApia, TheDayBeforeTheDateLineMoved) {
    HV_REQUIRE_ZONE(zonetest::kApia);
    tzdatazone::expect_changed_zone(zonetest::kApia,
                                    {{"2010-06-01 12:00", "2010-06-01 01:00"},
                                     {"2011-06-01 12:00", "2011-06-01 01:00"},
                                     {"2011-12-30 09:59", "2011-12-29 23:59"},
                                     {"2011-12-30 10:00", "2011-12-31 00:00"},
                                     {"2013-01-01 00:00", "2013-01-01 14:00"},
                                     {"2013-07-01 00:00", "2013-07-01 13:00"}},
                                    {2010, 2011, 2013});
}

TEST(ZoneFakaofo, TheDayBeforeTheDateLineMoved) {
    HV_REQUIRE_ZONE(zonetest::kFakaofo);
    tzdatazone::expect_changed_zone(zonetest::kFakaofo,
                                    {{"2011-06-01 12:00", "2011-06-01 01:00"},
                                     {"2012-06-01 00:00", "2012-06-01 13:00"}},
                                    {2011});
}

TEST(ZoneKanton, BeforeTheDateLineMoved) {
    HV_REQUIRE_ZONE(zonetest::kKanton);
    tzdatazone::expect_changed_zone(zonetest::kKanton,
                                    {{"1985-06-01 12:00", "1985-06-01 01:00"},
                                     {"1995-06-01 00:00", "1995-06-01 13:00"}},
                                    {1979, 1994});
}

TEST(ZoneEnderbury, BeforeTheDateLineMoved) {
    HV_REQUIRE_ZONE(zonetest::kEnderbury);
    tzdatazone::expect_changed_zone(zonetest::kEnderbury, {{"1985-06-01 12:00", "1985-06-01 01:00"}}, {1994});
}

TEST(ZoneKiritimati, BeforeTheDateLineMoved) {
    HV_REQUIRE_ZONE(zonetest::kKiritimati);
    tzdatazone::expect_changed_zone(zonetest::kKiritimati,
                                    {{"1985-06-01 12:00", "1985-06-01 02:00"},
                                     {"1995-06-01 00:00", "1995-06-01 14:00"}},
                                    {1979, 1994});
}

TEST(ZoneAnadyr, DaylightTimeOnAnOffsetOfThen) {
    HV_REQUIRE_ZONE(zonetest::kAnadyr);
    tzdatazone::expect_changed_zone(zonetest::kAnadyr,
                                    {{"1981-07-01 00:00", "1981-07-01 14:00"},
                                     {"1982-01-01 00:00", "1982-01-01 13:00"}},
                                    {1981});
}

TEST(ZoneKamchatka, DaylightTimeOnAnOffsetOfThen) {
    HV_REQUIRE_ZONE(zonetest::kKamchatka);
    tzdatazone::expect_changed_zone(zonetest::kKamchatka, {}, {1991});
}

namespace tzdatazone {

// Fields read at a fixed code come back at that code's offset, even where the system's
// clock, with the same standard offset and daylight flag, shows another one.
struct FixedFieldsCase {
    int code;
    int year, month, day, hour, minute, second;
    const char* utc;
};

void expect_fixed_fields(std::initializer_list<FixedFieldsCase> cases) {
    for (const FixedFieldsCase& c : cases) {
        const HVDate date = HVDate::from_fields(c.year, c.month, c.day, c.hour, c.minute, c.second, 0, c.code);
        EXPECT_EQ(utc_text(date), c.utc) << c.code;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month + 1, c.day + 1, c.hour,
                      c.minute, c.second);
        EXPECT_EQ(date.format("%Y-%m-%d %H:%M:%S"), shown) << c.code;
        EXPECT_EQ(zone_offset_at(date.zone(), date.to_unix_seconds()), zone_offset_seconds(c.code, true)) << c.code;
        const HVDateDetails fields = HVDateDetails::from_date(date, HVZoneKeep);
        EXPECT_EQ(fields.m_hour * 3600 + fields.m_minute * 60 + fields.m_second,
                  c.hour * 3600 + c.minute * 60 + c.second)
            << c.code;
    }
}

}  // namespace tzdatazone

TEST(ZoneDublin, AFixedCodeIsItsOwnOffsetInWinterToo) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    // 7201 is GMT+01 with daylight time: two hours east, whatever Dublin's clock shows.
    tzdatazone::expect_fixed_fields({{7201, 2023, 0, 14, 14, 23, 20, "2023-01-15 12:23:20"},
                         {7201, 2023, 6, 14, 14, 23, 20, "2023-07-15 12:23:20"},
                         {7200, 2023, 0, 14, 14, 23, 20, "2023-01-15 13:23:20"},
                         {0, 2023, 0, 14, 14, 23, 20, "2023-01-15 14:23:20"}});
}

TEST(ZoneCasablanca, AFixedCodeIsItsOwnOffsetInRamadanToo) {
    HV_REQUIRE_ZONE(zonetest::kCasablanca);
    tzdatazone::expect_fixed_fields({{7201, 2023, 3, 14, 20, 1, 15, "2023-04-15 18:01:15"},
                         {0, 2023, 3, 14, 20, 1, 15, "2023-04-15 20:01:15"},
                         {0, 2023, 6, 14, 20, 1, 15, "2023-07-15 20:01:15"},
                         {7200, 2023, 6, 14, 20, 1, 15, "2023-07-15 19:01:15"}});
}

namespace tzdatazone {

// A date of the system's zone given a fixed code, and the time it then shows.
struct GivenCodeCase {
    const char* utc;
    int code;
    const char* shown;
};

// What Python shows of each instant: in the zone by zoneinfo, and at the code's own offset.
std::vector<std::string> python_showings(const char* zone, std::initializer_list<GivenCodeCase> cases) {
    const std::string python = hvtest::python_with("zoneinfo");
    if (python.empty()) return {};
    std::vector<std::string> arguments{zone};
    for (const GivenCodeCase& c : cases) {
        arguments.push_back(std::to_string(utc_of_text(c.utc)));
        arguments.push_back(std::to_string(zone_offset_seconds(c.code, true)));
    }
    const hvtest::ReaderRun read = hvtest::run_python(
        python,
        "import sys, datetime, zoneinfo\n"
        "zone = zoneinfo.ZoneInfo(sys.argv[1])\n"
        "pairs = sys.argv[2:]\n"
        "for t, offset in zip(pairs[0::2], pairs[1::2]):\n"
        "    fixed = datetime.timezone(datetime.timedelta(seconds=int(offset)))\n"
        "    for at in (zone, fixed):\n"
        "        print(datetime.datetime.fromtimestamp(int(t), at).strftime('%Y-%m-%d %H:%M:%S'))\n",
        arguments, std::string());
    EXPECT_TRUE(read.ok) << read.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end = 0; (end = read.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(read.out.substr(at, end - at));
    return lines;
}

// However a date of the system's zone is given a fixed code, it then shows that code's
// own offset, also where the system's clock has the code's standard offset and daylight
// flag but shows another offset; and it is read back so from the stored text.
void expect_given_codes(const char* zone, std::initializer_list<GivenCodeCase> cases) {
    const std::vector<std::string> python = python_showings(zone, cases);
    size_t line = 0;
    for (const GivenCodeCase& c : cases) {
        const long long at = utc_of_text(c.utc);
        const HVDate local = local_date_at(at);
        if (line + 1 < python.size()) {
            EXPECT_EQ(local.format("%Y-%m-%d %H:%M:%S"), python[line]) << c.utc;
            EXPECT_EQ(c.shown, python[line + 1]) << c.utc << " in " << c.code;
        }
        line += 2;
        HVDate given = local;
        given.set_zone(c.code);
        HVDate fromSeconds;
        fromSeconds.set_from_unix_seconds(at, c.code);
        char written[HVDate::kCompactRoom];
        const size_t length = static_cast<size_t>(HVDate::put_compact(written, given) - written);
        HVDate stored;
        HVDate::read_compact(std::string_view(written, length), stored);
        for (const HVDate& date : {given, fromSeconds, stored}) {
            EXPECT_EQ(date.to_unix_seconds(), at) << c.utc << " in " << c.code;
            EXPECT_EQ(date.format("%Y-%m-%d %H:%M:%S"), c.shown) << c.utc << " in " << c.code;
        }
        const HVDateDetails fields = HVDateDetails::from_date(local, c.code);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.m_year, fields.m_month + 1,
                      fields.m_dayMonth + 1, fields.m_hour, fields.m_minute, fields.m_second);
        EXPECT_EQ(std::string(text), c.shown) << c.utc << " broken down in " << c.code;
    }
}

}  // namespace tzdatazone

// Dublin's standard code is 7200 (GMT+01): in winter its clock shows GMT with the daylight
// flag, so the system's clock has 7201 then while GMT+01 DST is two hours east.
TEST(ZoneDublin, AnExistingDateGivenAFixedCodeShowsItsOffset) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    tzdatazone::expect_given_codes(zonetest::kDublin, {{"2023-01-15 12:23:20", 7201, "2023-01-15 14:23:20"},
                                                       {"2023-01-15 12:23:20", 7200, "2023-01-15 13:23:20"},
                                                       {"2023-07-15 12:23:20", 7200, "2023-07-15 13:23:20"},
                                                       {"2023-07-15 12:23:20", 7201, "2023-07-15 14:23:20"},
                                                       {"2023-01-15 12:23:20", 0, "2023-01-15 12:23:20"},
                                                       {"2023-01-15 12:23:20", 1, "2023-01-15 13:23:20"},
                                                       {"2023-01-15 12:23:20", -36000, "2023-01-15 07:23:20"}});
}

// Casablanca's standard code is 7200 too: in Ramadan its clock shows GMT with the daylight flag.
TEST(ZoneCasablanca, AnExistingDateGivenAFixedCodeShowsItsOffset) {
    HV_REQUIRE_ZONE(zonetest::kCasablanca);
    tzdatazone::expect_given_codes(zonetest::kCasablanca, {{"2023-04-15 20:01:15", 7201, "2023-04-15 22:01:15"},
                                                           {"2023-04-15 20:01:15", 7200, "2023-04-15 21:01:15"},
                                                           {"2023-04-15 20:01:15", 0, "2023-04-15 20:01:15"},
                                                           {"2023-07-15 20:01:15", 0, "2023-07-15 20:01:15"},
                                                           {"2023-07-15 20:01:15", 7200, "2023-07-15 21:01:15"},
                                                           {"2023-07-15 20:01:15", 7201, "2023-07-15 22:01:15"}});
}

// Where daylight time is an hour above the standard offset the system's clock and the
// codes of its offset agree.
TEST(ZoneBerlin, AnExistingDateGivenAFixedCodeShowsItsOffset) {
    HV_REQUIRE_ZONE(zonetest::kBerlin);
    tzdatazone::expect_given_codes(zonetest::kBerlin, {{"2023-01-15 12:00:00", 7200, "2023-01-15 13:00:00"},
                                                       {"2023-01-15 12:00:00", 7201, "2023-01-15 14:00:00"},
                                                       {"2023-01-15 12:00:00", 0, "2023-01-15 12:00:00"},
                                                       {"2023-07-15 12:00:00", 7200, "2023-07-15 13:00:00"},
                                                       {"2023-07-15 12:00:00", 7201, "2023-07-15 14:00:00"},
                                                       {"2023-07-15 12:00:00", 72000, "2023-07-15 22:00:00"}});
}

// The pickers name each code by itself, also where a date given the code now carries
// the same offset under another.
TEST(ZoneDublin, ZoneChoicesInWinterAreNamedByTheirCodes) {
    HV_REQUIRE_ZONE(zonetest::kDublin);
    HVFixedClock clock(tzdatazone::utc_seconds(2023, 1, 15, 12));
    const HVIdString choices = HVLocale::zone_choices();
    for (int code : {7201, 7200, 14400, 1, 0})
        EXPECT_EQ(choices.name_of(HVId(code)), zone_code_name(code, HVZoneKeep)) << code;
    EXPECT_EQ(choices.name_of(HVId(7201)), "GMT+01 DST");
}
