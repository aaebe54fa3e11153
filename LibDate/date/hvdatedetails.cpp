// A date broken down into the local calendar fields of one zone, normalised and
// turned back into a date.
#include "LibDate/date/hvdatedetails.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

#include <array>
#include <climits>
#include <cstddef>

namespace {
// Carries a field into the next larger one by floor division, leaving it in 0 .. unit - 1.
void carry(int& field, int& larger, int unit) {
    if (field >= 0 && field < unit) return;
    long long carried = floor_div(field, unit);
    field = static_cast<int>(floor_mod(field, unit));
    long long sum = larger + carried;
    larger = static_cast<int>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}

int first_day_of_week() {
    return HVLocale::instance()->first_day();
}

// The weekday of a day given by fields that may lie outside their ranges, carried as
// carry_fields carries them.
int weekday_of_fields(int day, int month, int year) {
    carry(month, year, 12);
    int dayYear = 0;
    month_day_to_day_of_year(year, month, day, &year, &dayYear);
    day_of_year_to_month_day(dayYear, year, &year, &month, &day);
    return weekday_of_day_number(day_number(year, dayYear));
}

// The values a remembered outcome depends on, compared whole.
template <size_t N>
struct RecentKey {
    std::array<long long, N> values;

    bool operator==(const RecentKey& other) const { return values == other.values; }
    unsigned long long hash() const {
        unsigned long long h = 0xCBF29CE484222325ULL;
        for (long long value : values) h = (h ^ static_cast<unsigned long long>(value)) * 0x100000001B3ULL;
        return h ^ (h >> 29);
    }
};

// What normalising reads, and what it gives.
struct Normalised {
    RecentKey<13> key;
    bool used = false;
    HVDateDetails after;
};

// What a conversion in the fields' own zone depends on (the fields and the locale's
// settings that normalising and resolving zones read), and what it gives.
struct KeptDate {
    RecentKey<19> key;
    bool used = false;
    HVDate date;
};

}  // namespace

HVDateDetails::HVDateDetails()
    : m_year(0),
      m_weekYear(0),
      m_dayYear(0),
      m_month(0),
      m_weekMonth(0),
      m_dayMonth(0),
      m_dayWeek(0),
      m_hour(0),
      m_minute(0),
      m_second(0),
      m_micro(0),
      m_timeZone(HVLocale::instance()->default_zone()),
      m_isDST(false),
      m_forceDST(false),
      m_labelDay(kAnyDay) {}

HVDateDetails::~HVDateDetails() = default;

HVDateDetails HVDateDetails::from_date(const HVDate& date, int zone) {
    HVDateDetails details;
    details.set_from_date(date, zone);
    return details;
}

void HVDateDetails::set_from_date(const HVDate& date, int zone) {
    day_of_year_to_month_day(date.day_of_year(), date.year(), &m_year, &m_month, &m_dayMonth);
    int second = date.second_of_day();
    m_hour = second / 3600;
    m_minute = (second % 3600) / 60;
    m_second = second % 60;
    m_micro = date.micro();
    m_timeZone = resolve_zone_code(zone, date);
    const long long instant = date.to_unix_seconds();
    // A code of the system's standard offset whose DST bit is not the system's at this
    // instant shows the date at its own offset: the bit was chosen, and stays.
    if (has_system_standard_offset(m_timeZone) && system_dst_at(instant) != zone_code_has_dst(m_timeZone))
        m_forceDST = true;
    m_second += zone_offset_at(m_timeZone, instant);
    carry_fields();
    m_labelDay = day_number(m_year, m_dayYear);
    // The fields are carried already: normalising them again is only what follows the
    // system's daylight time.
    if (follows_system_dst()) follow_system_dst();
}

HVDate HVDateDetails::to_date(int zone) {
    normalise();
    int resultZone = zone;
    // Kept, a zone that follows the system's rules is the system's zone at the instant.
    if (zone == HVZoneKeep || (!is_real_zone_code(zone) && zone != HVZoneSystemLocal && zone != HVZoneDefault))
        resultZone = follows_system_dst() ? HVZoneSystemLocal : m_timeZone;
    if (resultZone == HVZoneDefault) resultZone = HVLocale::instance()->default_zone();
    HVDate date = follows_system_dst() ? system_local_date()
                                       : HVDate::from_fields(m_year, m_month, m_dayMonth, m_hour, m_minute,
                                                             m_second, m_micro, m_timeZone);
    date.set_zone(resultZone);
    return date;
}

HVDate HVDateDetails::kept_date() const {
    const int generation = system_clock_readings_generation();
    if (generation < 0) return HVDateDetails(*this).to_date(HVZoneKeep);
    const HVLocale* locale = HVLocale::instance();
    const RecentKey<19> key{{m_year, m_weekYear, m_dayYear, m_month, m_weekMonth, m_dayMonth, m_dayWeek, m_hour, m_minute,
                             m_second, m_micro, m_timeZone, m_isDST, m_forceDST, m_labelDay, locale->first_day(),
                             locale->local_zone(), locale->default_zone(), generation}};
    thread_local KeptDate recent[256];
    KeptDate& slot = recent[key.hash() % 256];
    if (slot.used && slot.key == key) return slot.date;
    slot.date = HVDateDetails(*this).to_date(HVZoneKeep);
    slot.key = key;
    slot.used = true;
    return slot.date;
}

// Normalised fields of the system's zone: the instant at which its clock shows them with
// their DST label (for a skipped time, the reading of the side of the change with it).
HVDate HVDateDetails::system_local_date() const {
    long long instant = 0;
    if (!system_instant_of_labelled_wall(wall_seconds(), zone_code_has_dst(m_timeZone), &instant))
        return HVDate::from_fields(m_year, m_month, m_dayMonth, m_hour, m_minute, m_second, m_micro, m_timeZone);
    HVDate date;
    date.set_from_unix_seconds(instant, HVZoneSystemLocal);
    date.set_micro(m_micro);
    return date;
}

long long HVDateDetails::wall_seconds() const {
    return day_number(m_year, m_dayYear) * 86400LL + m_hour * 3600LL + m_minute * 60LL + m_second;
}

// Every term of a date expression normalises its fields, mostly to states met before;
// the outcome depends on the fields that carry_fields and follow_system_dst read and on
// the locale's first day and zone, so recent outcomes are remembered, per thread, for
// as long as the system's clock readings are.
void HVDateDetails::normalise() {
    const int generation = system_clock_readings_generation();
    if (generation < 0) {
        normalise_fields();
        return;
    }
    const HVLocale* locale = HVLocale::instance();
    const RecentKey<13> key{{m_year, m_month, m_dayMonth, m_hour, m_minute, m_second, m_micro, m_timeZone, m_forceDST,
                             m_labelDay, locale->first_day(), locale->local_zone(), generation}};
    thread_local Normalised recent[1024];
    Normalised& slot = recent[key.hash() % 1024];
    if (!slot.used || !(slot.key == key)) {
        normalise_fields();
        slot.key = key;
        slot.after = *this;
        slot.used = true;
        return;
    }
    // Normalising never changes the DST flag, which the key leaves out.
    const bool isDST = m_isDST;
    *this = slot.after;
    m_isDST = isDST;
}

void HVDateDetails::normalise_fields() {
    carry_fields();
    if (follows_system_dst()) follow_system_dst();
}

bool HVDateDetails::follows_system_dst() const {
    return has_system_standard_offset(m_timeZone) && !m_forceDST;
}

void HVDateDetails::carry_fields() {
    carry(m_micro, m_second, 1000000);
    carry(m_second, m_minute, 60);
    carry(m_minute, m_hour, 60);
    carry(m_hour, m_dayMonth, 24);
    carry(m_month, m_year, 12);
    month_day_to_day_of_year(m_year, m_month, m_dayMonth, &m_year, &m_dayYear);
    day_of_year_to_month_day(m_dayYear, m_year, &m_year, &m_month, &m_dayMonth);
    m_dayWeek = weekday_of_day_number(day_number(m_year, m_dayYear));
    int daysLeftInWeek = static_cast<int>(floor_mod(6LL - m_dayWeek + first_day_of_week(), 7));
    m_weekYear = (m_dayYear + daysLeftInWeek) / 7;
    m_weekMonth = (daysLeftInWeek + m_dayMonth) / 7;
}

// The fields are wall-clock time of the system's zone. A DST label that the clock shows them
// with is kept on the day it was taken for (so a date in the second 01:30 of an autumn night
// stays there), and wherever it was set by hand; otherwise the system's rules for that wall
// time decide: a time shown twice is its first showing, and a time that the spring change
// skips takes the side before the change, so that as a date it lies the shift later.
void HVDateDetails::follow_system_dst() {
    const long long day = day_number(m_year, m_dayYear);
    const long long wall = wall_seconds();
    if ((m_labelDay == kAnyDay || m_labelDay == day) && system_shows_wall_with_dst(wall, zone_code_has_dst(m_timeZone)))
        return;
    m_timeZone = set_zone_dst(HVLocale::instance()->local_zone(), system_dst_of_wall(wall));
    m_labelDay = kNoDay;
}

void HVDateDetails::forget_dst_label() {
    m_labelDay = kNoDay;
}

bool HVDateDetails::is_work_day() const {
    return m_dayWeek >= 1 && m_dayWeek <= 5;
}

void HVDateDetails::set_day_of_year(int day) {
    int year = m_year;
    int month = 0;
    int before = 0;
    for (int walked = 0; walked < 100; ++walked) {
        int length = days_in_month(month, year);
        if (day < before + length) {
            m_year = year;
            m_month = month;
            m_dayMonth = day - before;
            return;
        }
        before += length;
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
}

void HVDateDetails::set_weekday_in_week(int weekday, int day, int month, int year) {
    const int first = first_day_of_week();
    m_year = year;
    m_month = month;
    m_dayMonth = static_cast<int>(floor_mod(static_cast<long long>(weekday) - first, 7) -
                                  floor_mod(static_cast<long long>(weekday_of_fields(day, month, year)) - first, 7)) +
                 day;
    normalise();
}

void HVDateDetails::set_nth_weekday(int weekday, int n, int month, int year) {
    m_year = year;
    m_month = month;
    m_dayMonth = 0;
    normalise();
    int first = static_cast<int>(floor_mod(weekday - m_dayWeek, 7));
    if (n == 5)
        m_dayMonth = first + 28 < days_in_month(m_month, m_year) ? first + 28 : first + 21;
    else
        m_dayMonth = first + 7 * n;
    normalise();
}

void HVDateDetails::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateDetails", &out, indent);
    dump.add("m_year", std::to_string(m_year));
    dump.add("m_weekYear", std::to_string(m_weekYear));
    dump.add("m_dayYear", std::to_string(m_dayYear));
    dump.add("m_month", std::to_string(m_month));
    dump.add("m_weekMonth", std::to_string(m_weekMonth));
    dump.add("m_dayMonth", std::to_string(m_dayMonth));
    dump.add("m_dayWeek", std::to_string(m_dayWeek));
    dump.add("m_hour", std::to_string(m_hour));
    dump.add("m_minute", std::to_string(m_minute));
    dump.add("m_second", std::to_string(m_second));
    dump.add("m_micro", std::to_string(m_micro));
    dump.add("m_timeZone", std::to_string(m_timeZone));
    dump.add("m_isDST", m_isDST ? "1" : "0");
    dump.add("m_forceDST", m_forceDST ? "1" : "0");
}
