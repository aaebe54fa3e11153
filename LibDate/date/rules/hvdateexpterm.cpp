// One step of a date expression: its text and how it moves a date, without leaving the int range.
#include "LibDate/date/rules/hvdateexpterm.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/date/hvzonecode.h"

#include <cstdlib>
#include <ostream>

namespace {

std::string decimal(int value) { return std::to_string(value); }

// A field after its neighbour: ":05", ".000500".
std::string padded(char separator, int width, int value) {
    std::string out;
    return format_text(out, "%c%0*d", separator, width, value);
}

HVLocale* locale() { return HVLocale::instance(); }

// Unit words of the Add terms, by type.
const char* add_unit(int type) {
    switch (type) {
    case HVDateExpTerm::AddMicro: return " USecond";
    case HVDateExpTerm::AddSecond: return " Second";
    case HVDateExpTerm::AddMinute: return " Minute";
    case HVDateExpTerm::AddHour: return " Hour";
    case HVDateExpTerm::AddDay: return " Day";
    case HVDateExpTerm::AddWeek: return " Week";
    case HVDateExpTerm::AddMonth: return " Month";
    case HVDateExpTerm::AddYear: return " Year";
    default: return nullptr;
    }
}

// Adds to an int field without overflowing it; a date that far out is not
// meaningful, but it must not be undefined.
void add_clamped(int& field, long long amount) {
    long long sum = static_cast<long long>(field) + amount;
    if (sum > 2000000000LL) sum = 2000000000LL;
    if (sum < -2000000000LL) sum = -2000000000LL;
    field = static_cast<int>(sum);
}

void count_step(long* steps) {
    if (steps) ++*steps;
}

// Hours, minutes, seconds and microseconds are elapsed time: across a change of the
// clocks "+90 Minutes" is ninety minutes later, not ninety minutes on the wall clock.
// Outside the system's local time the two are the same; a DST label chosen by a term stays.
void add_elapsed(HVDateDetails& d, const HVDuration& amount) {
    HVDate date = d.to_date(HVZoneKeep);
    const bool systemLocal = !d.m_forceDST && date.zone_is_system_local();
    date += amount;
    if (systemLocal) date.set_zone(HVZoneSystemLocal);
    d.set_from_date(date, HVZoneKeep);
}

// The 1st of d's month as set, whatever day d holds.
HVDateDetails first_of_month(const HVDateDetails& d) {
    HVDateDetails first(d);
    first.m_dayMonth = 0;
    first.normalise();
    return first;
}

}  // namespace

int nth_weekday_code(int index, int weekday) { return 40 + 10 * index + weekday; }

HVDateExpTerm::HVDateExpTerm(int type, int value, const std::string& tag)
    : m_type(type), m_value(value), m_tag(tag) {}

HVDateExpTerm::HVDateExpTerm(const HVDateExpTerm& other) = default;

HVDateExpTerm& HVDateExpTerm::operator=(const HVDateExpTerm& other) = default;

HVDateExpTerm::~HVDateExpTerm() = default;

void HVDateExpTerm::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateExpTerm", &out, indent);
    dump.add("m_type", decimal(m_type));
    dump.add("m_value", decimal(m_value));
    dump.add("str", to_text(NoTerm, NoTerm));
    dump.add("m_tag", m_tag);
}

bool HVDateExpTerm::operator==(const HVDateExpTerm& other) const {
    return m_type == other.m_type && m_value == other.m_value && m_tag == other.m_tag;
}

std::string HVDateExpTerm::to_text(int previousType, int nextType) const {
    switch (m_type) {
    case SetMicro:
        if (previousType == SetSecond) return m_value >= 1 ? padded('.', 6, m_value) : "";
        return " uSecond " + decimal(m_value);
    case SetSecond:
        if (previousType == SetMinute) return padded(':', 2, m_value);
        return " Second " + decimal(m_value);
    case SetMinute:
        if (previousType == SetHour) return padded(':', 2, m_value);
        return " Minute " + decimal(m_value);
    case SetHour:
        return (nextType == SetMinute ? " " : " Hour ") + decimal(m_value);
    case SetDay: return day_text(previousType, nextType);
    case SetWeekday: return weekday_text();
    case SetWeek: return " Week " + decimal(m_value + 1);
    case SetMonth: return (previousType == SetDay ? "/" : " ") + locale()->month_name(m_value, true);
    case SetYear:
        return (previousType == SetMonth || previousType == SetDay ? "/" : " ") + decimal(m_value);
    case WorkDay:
        return (m_value > 0 ? " +" + decimal(m_value) : std::string()) +
               (m_tag.empty() ? " WorkDay" : " WorkDayFor " + m_tag);
    case Fixed: return m_tag.empty() ? " Fixed" : " FixedFor " + m_tag;
    case Now: return " Now";
    case Today: return " Today";
    case Tomorrow: return " Tomorrow";
    case Yesterday: return " Yesterday";
    case Relative: return " @" + m_tag;
    case Zone: return zone_text();
    case Dst: return m_value ? " DST" : " NODST";
    case Am: return "AM";
    case Pm: return "PM";
    case ChoiceOpen: return "(";
    case ChoiceOr: return "|";
    case ChoiceClose: return ")";
    case Invalid: return "INVALID";
    default: return add_text();
    }
}

std::string HVDateExpTerm::add_text() const {
    const char* unit = add_unit(m_type);
    return unit ? " +" + decimal(m_value) + unit : std::string();
}

std::string HVDateExpTerm::day_text(int previousType, int nextType) const {
    if (m_value >= 40)
        return " " + locale()->ordinal_text(m_value % 10, true) + " " + decimal(m_value / 10 - 4);
    if (nextType == SetMonth) return " " + decimal(m_value + 1);
    if (previousType == SetMonth) return "/" + decimal(m_value + 1);
    return " " + locale()->ordinal_text(m_value >= 0 ? m_value + 1 : m_value, true);
}

std::string HVDateExpTerm::weekday_text() const {
    if (m_value > 39)
        return " " + locale()->ordinal_text(m_value / 10 - 3, true) + " " +
               locale()->weekday_name(m_value % 10, true);
    return " " + locale()->weekday_name(m_value, true);
}

// The parser's words for the two special zones; a real code as its offset,
// the daylight-saving hour included.
std::string HVDateExpTerm::zone_text() const {
    if (m_value == HVZoneSystemLocal) return " LOCAL";
    if (m_value == HVZoneDefault) return " DEFAULTZONE";
    std::string text = " UTC";
    if (m_value == 0) return text;
    int offset = zone_offset_seconds(m_value, true);
    int magnitude = std::abs(offset);
    text += (m_value < 0 ? "-" : "+") + decimal(magnitude / 3600);
    int minutes = (magnitude % 3600) / 60;
    if (minutes != 0) text += ":" + decimal(minutes);
    return text;
}

// The system's local time and the default zone stand for real codes: the DST
// bit goes on the code they stand for on d's day, never on the special code
// itself (HVZoneSystemLocal with the DST bit set would be HVZoneKeep).
void HVDateExpTerm::set_dst(HVDateDetails& d) const {
    if (!is_real_zone_code(d.m_timeZone)) {
        HVDateDetails day(d);
        d.m_timeZone = day.to_date(d.m_timeZone).zone();
    }
    d.m_timeZone = set_zone_dst(d.m_timeZone, m_value != 0);
    d.m_forceDST = true;
}

bool HVDateExpTerm::is_work_day(HVDateDetails& d, HVRepeatConfig* config) const {
    return config ? config->is_work_day(d, m_tag) : d.is_work_day();
}

// WorkDay 0: the first work day on or after the current day; n > 0: the n-th
// work day after it. A negative count steps at least one day, like 1.
void HVDateExpTerm::move_to_work_day(HVDateDetails& d, HVRepeatConfig* config, long* steps) const {
    if (m_value == 0) {
        for (int i = 0; i < s_maxWorkDaySteps; ++i) {
            count_step(steps);
            d.normalise();
            if (is_work_day(d, config)) return;
            d.m_dayMonth += 1;
        }
        return;
    }
    int wanted = m_value > 0 ? m_value : 1;
    int count = 0;
    for (int i = 0; i < s_maxWorkDaySteps; ++i) {
        count_step(steps);
        d.m_dayMonth += 1;
        d.normalise();
        if (is_work_day(d, config) && ++count >= wanted) return;
    }
}

// The day of the month is kept, or cut to the last day of a shorter month.
void HVDateExpTerm::add_months(HVDateDetails& d) const {
    int day = d.m_dayMonth;
    d.m_dayMonth = 0;
    add_clamped(d.m_month, m_value);
    d.normalise();
    int length = days_in_month(d.m_month, d.m_year);
    if (day >= length) day = length - 1;
    d.m_dayMonth = day;
}

// From the end of the month as set: a day that the month lacks (set just before, as with
// "Feb" on the 31st) must not carry it into the next month before its length is taken.
void HVDateExpTerm::set_day_from_end(HVDateDetails& d) const {
    d.m_dayMonth = 0;
    d.normalise();
    d.m_dayMonth = days_in_month(d.m_month, d.m_year);
    add_clamped(d.m_dayMonth, m_value);
}

bool HVDateExpTerm::names_missing_day(const HVDateDetails& d) const {
    const bool fifthWeekday = m_type == SetWeekday && m_value >= 10 && m_value / 10 - 4 == 4;
    if (!(m_type == SetDay && m_value >= 0) && !fifthWeekday) return false;
    // Every month has its first 28 days.
    if (m_type == SetDay && m_value < 28) return false;
    const HVDateDetails first = first_of_month(d);
    const int length = days_in_month(first.m_month, first.m_year);
    if (m_type == SetDay) return m_value >= length;
    return static_cast<int>(floor_mod(m_value % 10 - first.m_dayWeek, 7)) + 28 >= length;
}

void HVDateExpTerm::set_weekday(HVDateDetails& d) const {
    if (m_value < 10) {
        d.set_weekday_in_week(m_value, d.m_dayMonth, d.m_month, d.m_year);
        return;
    }
    d.set_nth_weekday(m_value % 10, m_value / 10 - 4, d.m_month, d.m_year);
}

int HVDateExpTerm::apply(HVDateDetails& d, HVRepeatConfig* config, long* steps) const {
    count_step(steps);
    switch (m_type) {
    case SetMicro: d.m_micro = m_value; break;
    case SetSecond: d.m_second = m_value; break;
    case SetMinute: d.m_minute = m_value; break;
    case SetHour: d.m_hour = m_value; break;
    case SetMonth: d.m_month = m_value; break;
    case SetYear: d.m_year = m_value; break;
    case SetDay:
        if (m_value >= 0)
            d.m_dayMonth = m_value;
        else
            set_day_from_end(d);
        break;
    case SetWeekday: set_weekday(d); break;
    case SetWeek: {
        long long day = d.m_dayYear % 7 + 7LL * m_value;
        if (day >= -2000000000LL && day <= 2000000000LL) d.set_day_of_year(static_cast<int>(day));
        break;
    }
    case AddMicro: add_elapsed(d, HVDuration::from_parts(0, 0, m_value)); break;
    case AddSecond: add_elapsed(d, HVDuration::from_seconds(m_value)); break;
    case AddMinute: add_elapsed(d, HVDuration::from_seconds(60LL * m_value)); break;
    case AddHour: add_elapsed(d, HVDuration::from_seconds(3600LL * m_value)); break;
    case AddDay: add_clamped(d.m_dayMonth, m_value); d.normalise(); break;
    case AddWeek: add_clamped(d.m_dayMonth, 7LL * m_value); d.normalise(); break;
    case AddMonth: add_months(d); break;
    case AddYear: add_clamped(d.m_year, m_value); d.normalise(); break;
    case WorkDay: move_to_work_day(d, config, steps); break;
    case Fixed:
        d.normalise();
        if (!is_work_day(d, config)) return HVErrC_okNotFinished;
        break;
    case Now: d.set_from_date(HVDate::now(), d.m_timeZone); break;
    case Today:
    case Tomorrow:
    case Yesterday: {
        HVDateDetails today;
        today.set_from_date(HVDate::now(), HVZoneKeep);
        d.m_year = today.m_year;
        d.m_month = today.m_month;
        d.m_dayMonth = today.m_dayMonth + (m_type == Tomorrow ? 1 : m_type == Yesterday ? -1 : 0);
        d.normalise();
        break;
    }
    case Zone: d.m_timeZone = m_value; break;
    case Dst: set_dst(d); break;
    case Am:
        if (m_value > 0 && d.m_hour == 12) d.m_hour = 0;
        break;
    case Pm:
        if (m_value > 0 && d.m_hour >= 0 && d.m_hour <= 11) d.m_hour += 12;
        break;
    case EndOfTime: d.set_from_date(HVDate::end_of_time(), HVZoneKeep); break;
    case Invalid: d.set_from_date(HVDate(), HVZoneKeep); break;
    default: break;
    }
    return HVErrC_ok;
}
