// Regional settings fixed in code: the test double of the system locale.
#include "LibDate/date/hvfixedlocalesource.h"

namespace {
// Answers every locale question from plain members, which start with English values and change
// only through the setters. Weekday and month names share one lookup that checks the index against
// the list's real size, because a setter may have stored a shorter list. An index below zero or
// past the end gives an empty string.
std::string name_at(const std::vector<std::string>& names, int index) {
    if (index < 0 || index >= static_cast<int>(names.size())) return std::string();
    return names[static_cast<size_t>(index)];
}
}  // namespace

// The patterns are in the system's notation, not in % codes; HVLocale translates the date pattern.
// The time pattern holds no "a" or "A", which is what makes HVLocale choose the 24-hour clock.
HVFixedLocaleSource::HVFixedLocaleSource()
    : m_shortDateFormat("dd/MM/yy"),
      m_shortTimeFormat("HH:mm"),
      m_firstDayOfWeek(1),
      m_weekdayShort{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
      m_weekdayLong{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      m_monthShort{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
      m_monthLong{"January", "February", "March",     "April",   "May",      "June",
                  "July",    "August",   "September", "October", "November", "December"},
      m_currency("$"),
      m_groupSep(","),
      m_decimal("."),
      m_metric(true) {}

std::string HVFixedLocaleSource::short_date_format() const { return m_shortDateFormat; }
std::string HVFixedLocaleSource::short_time_format() const { return m_shortTimeFormat; }
int HVFixedLocaleSource::first_day_of_week() const { return m_firstDayOfWeek; }

// Days count from 0 for Sunday: with the starting names, day 1 in short form gives "Mon" and day 7
// gives an empty string.
std::string HVFixedLocaleSource::weekday_name(int day, bool shortName) const {
    return name_at(shortName ? m_weekdayShort : m_weekdayLong, day);
}

// Months count from 0, not from 1: with the starting names, 11 in long form gives "December" and
// 12 gives an empty string.
std::string HVFixedLocaleSource::month_name(int month, bool shortName) const {
    return name_at(shortName ? m_monthShort : m_monthLong, month);
}

std::string HVFixedLocaleSource::currency_symbol() const { return m_currency; }
std::string HVFixedLocaleSource::group_separator() const { return m_groupSep; }
std::string HVFixedLocaleSource::decimal_point() const { return m_decimal; }
bool HVFixedLocaleSource::uses_metric_system() const { return m_metric; }

void HVFixedLocaleSource::set_short_date_format(const std::string& format) { m_shortDateFormat = format; }
void HVFixedLocaleSource::set_short_time_format(const std::string& format) { m_shortTimeFormat = format; }
void HVFixedLocaleSource::set_first_day_of_week(int day) { m_firstDayOfWeek = day; }

// Both lists are replaced whole. A day missing from a shorter list then reads as an empty name,
// not as the earlier one.
void HVFixedLocaleSource::set_weekday_names(const std::vector<std::string>& shortNames,
                                            const std::vector<std::string>& longNames) {
    m_weekdayShort = shortNames;
    m_weekdayLong = longNames;
}

void HVFixedLocaleSource::set_month_names(const std::vector<std::string>& shortNames,
                                          const std::vector<std::string>& longNames) {
    m_monthShort = shortNames;
    m_monthLong = longNames;
}

void HVFixedLocaleSource::set_currency_symbol(const std::string& symbol) { m_currency = symbol; }
void HVFixedLocaleSource::set_group_separator(const std::string& separator) { m_groupSep = separator; }
void HVFixedLocaleSource::set_decimal_point(const std::string& point) { m_decimal = point; }
void HVFixedLocaleSource::set_metric_system(bool metric) { m_metric = metric; }
