// Display of dates by patterns of format codes.
#include "LibDate/date/hvdate.h"

#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvzonecode.h"

namespace {
// The relative texts of "%F", "%C", "%c" and "%O": how much of the day a date
// needs when shown beside the current time.
struct RelativeTexts {
    std::string day;         // %F
    std::string dayAndTime;  // %C
    std::string compactDay;  // %c
    std::string compact;     // %O
    std::string time;        // %t
};

RelativeTexts relative_texts(const HVDateDetails& date, const HVDateDetails& now, const HVLocale& locale) {
    RelativeTexts texts;
    bool lateDecember = now.m_month == 11 && now.m_dayMonth >= 25;
    const std::string& shortTime = locale.time_format(true);
    if (date.m_year != now.m_year || date.m_weekYear == 0 || lateDecember) {
        texts.day = "%a " + locale.day_format(false);
        texts.compactDay = texts.compact = locale.day_format(false);
    } else if (date.m_weekYear != now.m_weekYear) {
        texts.day = "%a " + locale.day_format(true);
        texts.compactDay = texts.compact = locale.day_format(true);
    } else if (date.m_dayYear == now.m_dayYear) {
        texts.compact = shortTime;
    } else {
        texts.day = "%a ";
        texts.compactDay = "%a";
        texts.compact = "%a " + shortTime;
    }
    texts.time = date.m_second == 0 ? shortTime : locale.time_format(false);
    if (texts.day.empty()) {
        texts.day = "%a";
        texts.dayAndTime = texts.time;
    } else {
        texts.dayAndTime = texts.day + " " + texts.time;
    }
    if (texts.compactDay.empty()) texts.compactDay = "%a";
    return texts;
}

// Each field code's printf form, one per format so the formatter checks them.
std::string padded2(long long value) { std::string t; return format_text(t, "%02lld", value); }
std::string blank2(long long value) { std::string t; return format_text(t, "%2lld", value); }
std::string padded3(long long value) { std::string t; return format_text(t, "%03lld", value); }
std::string padded4(long long value) { std::string t; return format_text(t, "%04lld", value); }

int hour_of_12(int hour) {
    int h = hour % 12;
    return h == 0 ? 12 : h;
}
}  // namespace

std::string HVDate::format(const std::string& pattern) const {
    if (is_open()) return std::string();
    const HVLocale& locale = *HVLocale::instance();
    HVDateDetails d = HVDateDetails::from_date(*this, HVZoneKeep);
    HVDateDetails n = HVDateDetails::from_date(now(), HVZoneKeep);
    std::string text = pattern.empty() ? locale.date_format() : pattern;
    bool noZone = text.find("%N") != std::string::npos;
    RelativeTexts relative = relative_texts(d, n, locale);
    std::string secondAndMicro;
    format_text(secondAndMicro, "%02d.%06d", d.m_second, d.m_micro);

    // In this order: a replacement only brings in codes that come later.
    const std::pair<const char*, std::string> replacements[] = {
        {"%D", locale.day_format(false)},
        {"%E", locale.day_format(false) + " " + locale.time_format(false)},
        {"%T", locale.time_format(false)},
        {"%F", relative.day},
        {"%C", relative.dayAndTime},
        {"%t", relative.time},
        {"%i", locale.time_format(true)},
        {"%c", relative.compactDay},
        {"%O", relative.compact},
        {"%a", locale.weekday_name(d.m_dayWeek, true)},
        {"%A", locale.weekday_name(d.m_dayWeek, false)},
        {"%b", locale.month_name(d.m_month, true)},
        {"%B", locale.month_name(d.m_month, false)},
        {"%d", padded2(d.m_dayMonth + 1)},
        {"%e", blank2(d.m_dayMonth + 1)},
        {"%H", padded2(d.m_hour)},
        {"%I", padded2(hour_of_12(d.m_hour))},
        {"%j", padded3(d.m_dayYear + 1)},
        {"%k", padded2(d.m_hour)},
        {"%l", blank2(hour_of_12(d.m_hour))},
        {"%m", padded2(d.m_month + 1)},
        {"%M", padded2(d.m_minute)},
        {"%N", ""},
        {"%n", "\n"},
        {"%p", d.m_hour < 12 ? "AM" : "PM"},
        {"%P", d.m_hour < 12 ? "am" : "pm"},
        {"%s", std::to_string(to_unix_seconds())},
        {"%S", padded2(d.m_second)},
        {"%u", std::to_string(d.m_dayWeek == 0 ? 7 : d.m_dayWeek)},
        {"%U", secondAndMicro},
        {"%w", std::to_string(d.m_dayWeek)},
        {"%W", padded3(d.m_weekYear)},
        {"%y", padded2(floor_mod(d.m_year, 100))},
        {"%Y", padded4(d.m_year)},
    };
    for (const auto& replacement : replacements) replace_all(text, replacement.first, replacement.second);

    std::string zoneName = zone_code_name(m_timeZone, HVZoneKeep);
    if (noZone || zone_is_system_local()) {
        replace_all(text, " %z", "");
        replace_all(text, "%z", "");
        // A pattern that asks for no zone shows none, also where it says "%Z".
        replace_all(text, "%Z", noZone ? "" : zoneName);
    } else {
        replace_all(text, "%z", zoneName);
        replace_all(text, "%Z", zoneName);
    }
    return text;
}
