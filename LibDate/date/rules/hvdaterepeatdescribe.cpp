// Repeat rule: descriptions in English phrases and the rule editor's choice tables.
#include "LibDate/date/rules/hvdaterepeat.h"

#include "LibCore/textstr/csvtext.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"

namespace {

HVLocale* locale() { return HVLocale::instance(); }

// A time of day shown as today's date at that time.
std::string time_of_day_text(const HVDuration& time) {
    // Adding the time to today's midnight yields a full date that the date formatter can print;
    // the day itself is only a carrier.
    return (HVDate::now().start_of_day() + time).format("%t");
}

HVId code_id(int code) { return HVId(code, -1, -1); }

}  // namespace

// The plural is made by appending "s", so the unit must be a regular singular noun: 1 and "week"
// give "Every week", 3 gives "Every 3 weeks".
std::string every_text(int count, const std::string& unit) {
    if (count == 1) return "Every " + unit;
    return "Every " + std::to_string(count) + " " + unit + "s";
}

std::string HVDateRepeat::unit_text() const {
    static const char* const units[] = {"day", "week", "month", "year"};
    // The subtraction below relies on Days, Weeks, Months and Years being consecutive in that
    // order; types outside that range give an empty string instead of a bad index.
    if (m_type < Days || m_type > Years) return std::string();
    std::string unit = units[m_type - Days];
    if (m_interval != 1) unit += "s";
    return unit;
}

std::string HVDateRepeat::times_text() const {
    if (has_no_times() || m_at.empty()) return std::string();
    std::string list;
    for (const HVDuration& time : m_at) append_with_comma(list, time_of_day_text(time));
    return " at " + list;
}

std::string HVDateRepeat::set_dates_text() const {
    std::string list;
    for (const HVDate& date : m_set) append_with_comma(list, date.format("%C"));
    return "On " + list;
}

std::string HVDateRepeat::description(HVRepeatConfig* config) const {
    // Starts at "week", unlike the table in unit_text(), so the index is taken relative to Weeks.
    static const char* const units[] = {"week", "month", "year"};
    switch (m_type) {
    case Seconds:
        return "Every " + HVDuration::from_seconds(m_interval).to_clock_text(false);
    case Days:
        return every_text(m_interval, "day") + times_text() + work_text(false, config);
    case Weeks:
    case Months:
    case Years: {
        std::string text = every_text(m_interval, units[m_type - Weeks]);
        if (!m_days.empty()) text += " on " + days_text();
        return text + times_text() + work_text(false, config);
    }
    case Expression:
        return m_exp;
    case SetDates:
        return set_dates_text();
    case Choice:
        return "When I Choose.";
    default:
        return std::string();
    }
}

std::string HVDateRepeat::days_text() const {
    std::string list;
    switch (m_type) {
    case Weeks:
        // Weekday numbers outside 0 to 6 are skipped rather than passed to the locale.
        for (int day : m_days)
            if (day >= 0 && day <= 6) append_with_comma(list, locale()->weekday_name(day, true));
        return list;
    case Months:
        for (int code : m_days) append_with_comma(list, month_day_text(code));
        return list;
    case Years:
        for (int code : m_days) append_with_comma(list, year_day_text(code));
        return list;
    case SetDates:
        return set_dates_text();
    default:
        return std::string();
    }
}

// Three ranges share one int. Negative codes go to the ordinal text unchanged, 0 to 39 are
// zero-based days of the month, and from 40 up the code packs an occurrence and a weekday. Code 14
// becomes ordinal 15; code 52 splits into n 1 and weekday 2, giving ordinal 2 and that weekday's
// name.
std::string HVDateRepeat::month_day_text(int code) {
    if (code < 0) return HVLocale::ordinal_text(code, true);
    if (code < 40) return HVLocale::ordinal_text(code + 1, true);
    int n = 0;
    int weekday = 0;
    split_month_weekday_code(code, &n, &weekday);
    // Occurrence 5 (codes 90 to 96) stands for the last such weekday, hence ordinal -1; 0 to 4 are
    // zero-based.
    return HVLocale::ordinal_text(n == 5 ? -1 : n + 1, true) + " " + locale()->weekday_name(weekday, false);
}

std::string HVDateRepeat::year_day_text(int code) {
    int first = 0;
    int second = 0;
    if (split_year_day_code(code, &first, &second))
        return locale()->weekday_name(second, false) + " week " + std::to_string(first + 1);
    // The remainder is the month-day code plus 100. Code 514 gives month 514 / 200 = 2 and b =
    // 114, shown as day 15; b = 152 is weekday code 52; b = 99 is the negative code -1.
    const int b = code % 200;
    const std::string month = locale()->month_name(code / 200, true);
    if (b >= 140) return month_day_text(b - 100) + " in " + month;
    if (b >= 100) return std::to_string(b - 99) + "-" + month;
    return HVLocale::ordinal_text(b - 100, true) + " day in " + month;
}

std::string HVDateRepeat::offset_text() const {
    if (m_type == NotRepeating || m_type == Choice) return std::string();
    if (m_type == Expression) return m_offsetExp;
    const int mode = offset_mode();
    // Only modes 2 and 3 produce text: 3 is worded as before the end, 2 as after the start.
    if (mode != 2 && mode != 3) return std::string();
    const bool before = mode == 3;
    HVDuration duration;
    int days = 0;
    // The kind decides how the duration is read: a length of time for OffsetDuration, a time of
    // day for OffsetDaysAt.
    switch (offset_kind(&duration, &days)) {
    case OffsetDuration:
        return duration.to_day_text(false) + (before ? " before end." : " after start.");
    case OffsetDaysAt: {
        std::string text;
        if (days <= 0)
            text = before ? "Due date at " : "At ";
        else
            text = (days == 1 ? std::string("1 day ") : std::to_string(days) + " days ") +
                   (before ? "before at " : "after at ");
        return text + time_of_day_text(duration);
    }
    case OffsetEndOfLast:
        return "End of last repeat.";
    case OffsetByExpression:
        return m_offsetExp;
    default:
        return std::string();
    }
}

std::string HVDateRepeat::range_text(bool withExclusions) const {
    std::string text;
    if (m_begin.is_valid()) text = "From " + m_begin.format("%C");
    // Either bound may be invalid and is then left out; whichever part comes first gets the
    // capital letter.
    if (m_end.is_valid()) text += (text.empty() ? "To " : " to ") + m_end.format("%C");
    if (withExclusions) {
        const std::string excluded = exclusions_text();
        if (!excluded.empty()) text += (text.empty() ? "Excluding " : " excluding ") + excluded;
    }
    return text;
}

std::string HVDateRepeat::exclusions_text() const {
    std::string text;
    for (int i = 0; i < m_exclude.size(); ++i) {
        const HVDateSlot& slot = m_exclude.at(i)->m_date;
        const std::string start = slot.m_start.format("%D");
        const std::string end = slot.m_end.format("%D");
        if (i) text += ",";
        text += start;
        // The comparison is on formatted text, so a slot whose two ends print alike appears once
        // instead of as a range.
        if (end != start) text += "-" + end;
    }
    return text;
}

// The non-sentence forms start with a space because description() appends them directly to its
// phrase. A null config gives no text, even when a work rule is set.
std::string HVDateRepeat::work_text(bool sentence, HVRepeatConfig* config) const {
    int mode = WorkNone;
    int listId = -1;
    work_rule(&mode, &listId);
    if (!config || mode == WorkNone) return std::string();
    // List id -1 uses the plain word "work"; other ids are looked up by name in the config.
    const std::string name = listId == -1 ? std::string("work") : work_list_name(listId, config);
    switch (mode) {
    case WorkNext:
        return sentence ? "Next " + name + " day." : " on next " + name + " day";
    case WorkOnly:
        return sentence ? "Only on " + name + " days." : " only on " + name + " days";
    default:
        return sentence ? "If " + name + " days available." : " if " + name + " days available";
    }
}

// Ids for weeks, months and year days are the same codes that m_days holds, so they must match
// what days_text() decodes. The weeks flag matters only for Years.
HVIdString HVDateRepeat::day_choices(int type, bool weeks) const {
    HVIdString choices;
    if (type == Weeks) {
        const int firstDay = locale()->first_day();
        for (int i = 0; i < 7; ++i) {
            // Rotates the display order only; with a first day of 1 the ids run 1 to 6, then 0.
            const int weekday = (i + firstDay) % 7;
            choices.add(code_id(weekday), locale()->weekday_name(weekday, true));
        }
    } else if (type == Months) {
        for (int id = 0; id <= 30; ++id) choices.add(code_id(id), HVLocale::ordinal_text(id + 1, true));
        for (int id = -1; id >= -5; --id) choices.add(code_id(id), HVLocale::ordinal_text(id, true));
        for (int n = 0; n <= 5; ++n)
            for (int weekday = 0; weekday <= 6; ++weekday) {
                const int code = 40 + 10 * n + weekday;
                choices.add(code_id(code), month_day_text(code));
            }
    } else if (type == Years && weeks) {
        // These ids are bare zero-based week numbers, not year codes; make_year_week_code()
        // combines one with a weekday.
        for (int id = 0; id <= 52; ++id) choices.add(code_id(id), "Week " + std::to_string(id + 1));
    } else if (type == Years) {
        // Offers just the codes already in the rule, not every day of the year.
        for (int code : m_days) choices.add(code_id(code), year_day_text(code));
    } else if (type == SetDates) {
        for (const HVDate& date : m_set) choices.add(date.to_id(), date.format("%C"));
    }
    return choices;
}

HVIdString HVDateRepeat::type_choices() {
    // Indexed by type value, so the order must follow the enum, with one entry for each value up
    // to Choice.
    static const char* const names[] = {"Not repeating", "H/M/S", "Days", "Weeks", "Months",
                                        "Years", "Expression", "Set Dates", "Choice"};
    HVIdString choices;
    for (int type = 0; type <= Choice; ++type) choices.add(code_id(type), names[type]);
    return choices;
}

// Inverse of 40 + 10 * n + weekday, meaningful only for codes from 40 up: 73 gives n 3 and weekday
// 3.
void split_month_weekday_code(int code, int* n, int* weekday) {
    *n = (code - 40) / 10;
    *weekday = (code - 40) % 10;
}

// Adding 100 keeps negative month-day codes inside their own month's block of 200. Month 2 with -1
// gives 499, which divides back to month 2; without the shift, 399 would land in month 1.
int make_year_day_code(int month, int monthDayCode) { return month * 200 + monthDayCode + 100; }

int make_year_week_code(int week, int weekday) { return 5000 + 10 * week + weekday; }

// Returns true for a week and weekday pair, false for a month and month-day code. Month codes stay
// well below 5000 (month 12 with code 96 is 2596), so the two forms cannot collide.
bool split_year_day_code(int code, int* first, int* second) {
    if (code >= 5000) {
        *first = (code - 5000) / 10;
        *second = (code - 5000) % 10;
        return true;
    }
    *first = code / 200;
    *second = code % 200 - 100;
    return false;
}
