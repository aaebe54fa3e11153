// Repeat rule: compilation into date expressions, occurrences and alignment with a slot.
#include "LibDate/date/rules/hvdaterepeat.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdateexpparser.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/date/hvzonecode.h"

#include <algorithm>

namespace {

typedef HVDateExpTerm T;

// Evaluations one search for an occurrence outside the exclusions may take: a rule that
// steps by seconds through a long excluded range ends there instead of running on.
const int kMaxExclusionSteps = 10000;
// Occurrences one listing gives at most when the caller sets no maximum, and the steps
// it takes at most, listed or not (occurrences before the rule's begin are walked).
const int kMaxListing = 100000;
const int kMaxListingSteps = 100000;
// Occurrences walked before a window to find the last one before it.
const int kMaxWalkBack = 1000;

// Steps and day codes go into date arithmetic on ints: a stored rule (from outside)
// with steps beyond ten thousand years, or codes that name no day, must not overflow it.
const int kMaxSecondsStep = 1000000000;
const int kMaxStep[] = {kMaxSecondsStep, 3652500, 521800, 120000, 10000};  // types 1-5

int bounded_step(int type, int interval) {
    const int bound = type >= HVDateRepeat::Seconds && type <= HVDateRepeat::Years ? kMaxStep[type - 1]
                                                                                 : kMaxSecondsStep;
    return std::max(-bound, std::min(bound, interval));
}

bool is_month_day_code(int code) {
    if (code >= -31 && code <= 30) return true;
    return code >= 40 && code <= 96 && (code - 40) % 10 <= 6;
}

// Whether a day code names a day of the rule's period (codes that do not are left out).
bool is_day_code(int type, int code) {
    if (type == HVDateRepeat::Weeks) return code >= 0 && code <= 6;
    if (type == HVDateRepeat::Months) return is_month_day_code(code);
    if (code >= 5000) return code <= 5526 && (code - 5000) % 10 <= 6;
    return code >= 0 && code / 200 <= 11 && is_month_day_code(code % 200 - 100);
}

void add_month_day(HVDateExp& exp, int code) {
    exp.add_term(code < 40 ? T::SetDay : T::SetWeekday, code);
}

// The month comes first: the day (a weekday of the month, the last day, the 29th) is
// found in it, not in the month the date was in.
void add_year_day(HVDateExp& exp, int code) {
    int first = 0;
    int second = 0;
    if (split_year_day_code(code, &first, &second)) {
        exp.add_term(T::SetWeek, first);
        exp.add_term(T::SetWeekday, second);
    } else {
        exp.add_term(T::SetMonth, first);
        add_month_day(exp, second);
    }
}

// The step to the next period: interval, then the optional step work-day term.
void add_period_step(HVDateExp& exp, int type, int interval, const HVDateExp& stepWork) {
    if (type == HVDateRepeat::Months) exp.add_term(T::SetDay, 0);
    const int stepType = type == HVDateRepeat::Weeks ? T::AddWeek
                         : type == HVDateRepeat::Months ? T::AddMonth
                                                        : T::AddYear;
    exp.add_term(stepType, interval);
    exp.append(stepWork);
}

// The hour, minute and second of a time of day; a stored time past midnight keeps its
// time on the clock and drops the day.
void add_time_of_day(HVDateExp& exp, const HVDuration& time) {
    int days = 0, hours = 0, minutes = 0, seconds = 0, micro = 0;
    time.split(&days, &hours, &minutes, &seconds, &micro);
    exp.add_term(T::SetHour, hours);
    exp.add_term(T::SetMinute, minutes);
    exp.add_term(T::SetSecond, seconds);
}

void add_day_of_period(HVDateExp& exp, int type, int code) {
    if (type == HVDateRepeat::Weeks)
        exp.add_term(T::SetWeekday, code);
    else if (type == HVDateRepeat::Months)
        add_month_day(exp, code);
    else
        add_year_day(exp, code);
}

// The first date, of those that step gives one from the other from `from` on, that the
// exclusions leave; `from` itself when the steps stand still or run out inside them.
template <typename Step>
HVDate first_not_excluded(const HVDateSet& exclusions, const HVDate& from, Step step) {
    HVDate last = from;
    HVDate d = step(from);
    for (int steps = 0; exclusions.contains(d); ++steps) {
        if (d == last || steps >= kMaxExclusionSteps) return from;
        last = d;
        d = step(last);
    }
    return d;
}

bool has_work_terms(const HVDateExp& exp) {
    for (int i = 0; i < exp.size(); ++i)
        if (exp.term(i).m_type == T::WorkDay || exp.term(i).m_type == T::Fixed) return true;
    return false;
}

const long long kSecondsPerDay = 86400;

// A rule without work days, as a pattern: by seconds, the elapsed time of its step; by
// days, weeks, months or years, its times of day on its days of every step-th period
// (every day of the daily rule's). From an
// occurrence the next one is the next time of its day, else the first time of the next
// day of the pattern: the next listed day of its period, else the first of the period a
// step on. That is what the rule's expression gives, by trying every alternative of its
// choices and converting each; the pattern converts one wall time. It answers only where
// the two cannot differ: from an occurrence that it converts back to exactly, to a wall
// time that the zone shows once (a time skipped or shown twice, and a zone code that the
// system's daylight time has left, are the expression's), for days that every period has
// (a month's first 28), and leaves every other step to it.
class ListingPattern {
public:
    explicit ListingPattern(const HVDateRepeat& rule) : m_type(rule.type()) {
        if (m_type < HVDateRepeat::Seconds || m_type > HVDateRepeat::Years || has_work_terms(rule.compiled_expression()))
            return;
        const int step = bounded_step(m_type, rule.interval());
        if (step < 1) return;
        if (m_type == HVDateRepeat::Seconds) {
            m_periodStep = step;
            m_usable = true;
            return;
        }
        if (!take_times(rule.times())) return;
        m_periodStep = m_type == HVDateRepeat::Weeks ? 7LL * step : step;
        m_firstDay = HVLocale::instance()->first_day();
        if (m_type == HVDateRepeat::Days) m_days.push_back(0);
        for (int code : rule.days()) {
            if (m_type == HVDateRepeat::Days || !is_day_code(m_type, code)) continue;
            const int key = day_key(code);
            if (key < 0) return;
            m_days.push_back(key);
        }
        std::sort(m_days.begin(), m_days.end());
        m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
        m_usable = !m_days.empty();
    }

    // The rule's next occurrence after from, when the pattern can tell it.
    bool next_after(const HVDate& from, HVDate* next) {
        if (m_usable && m_type == HVDateRepeat::Seconds) return next_by_seconds(from, next);
        if (!m_usable || (!(m_placed && from == m_at) && !locate(from))) return false;
        long long day = m_day;
        size_t time = m_time + 1;
        if (time == m_seconds.size()) {
            day = next_day(m_day);
            time = 0;
        }
        HVDate date;
        if (!convert(day, time, &date)) return false;
        place(date, day, time);
        *next = date;
        return true;
    }

private:
    // Seconds are elapsed time: the date that many seconds on, in its zone, or in the
    // system's local time at the new instant when the date followed it. The expression
    // goes through the fields of both dates, which give each date back where the system's
    // clock reads it back.
    bool next_by_seconds(const HVDate& from, HVDate* next) const {
        const int zone = from.zone();
        if (!is_real_zone_code(zone)) return false;
        const bool systemClock = has_system_standard_offset(zone);
        const long long instant = from.to_unix_seconds();
        if (systemClock && (system_dst_at(instant) != zone_code_has_dst(zone) || !system_reads_back(instant)))
            return false;
        HVDate date = from + HVDuration::from_seconds(m_periodStep);
        const long long later = date.to_unix_seconds();
        if (later > kLastDay * kSecondsPerDay) return false;
        if (systemClock) {
            date.set_zone(HVZoneSystemLocal);
            if (!system_reads_back(later)) return false;
        }
        *next = date;
        return true;
    }

    // Months and years key a day by its month and day, so that keys sort as the days do.
    static constexpr int kMonthKey = 32;
    // Days of the month that every month has.
    static constexpr int kDaysEveryMonthHas = 28;

    // The key of a day code within its period; -1 for a day some periods lack.
    int day_key(int code) const {
        if (m_type == HVDateRepeat::Weeks) return static_cast<int>(floor_mod(code - m_firstDay, 7));
        if (m_type == HVDateRepeat::Months) return code >= 0 && code < kDaysEveryMonthHas ? code : -1;
        int month = 0;
        int monthDay = 0;
        if (split_year_day_code(code, &month, &monthDay) || monthDay < 0 || monthDay >= kDaysEveryMonthHas) return -1;
        return month * kMonthKey + monthDay;
    }

    // Times of day, ascending within the day as the expression's choice of the next one
    // reads them; none is midnight.
    bool take_times(const std::vector<HVDuration>& times) {
        for (const HVDuration& time : times) {
            const long long second = time.whole_seconds();
            if (second < 0 || second >= kSecondsPerDay || (!m_seconds.empty() && second <= m_seconds.back()))
                return false;
            m_seconds.push_back(static_cast<int>(second));
        }
        if (m_seconds.empty()) m_seconds.push_back(0);
        return true;
    }

    // The period that holds a day (a day number, a week's first day, a month or a year)
    // and the day's key in it.
    void split_day(long long day, long long* period, int* key) const {
        if (m_type == HVDateRepeat::Days) {
            *period = day;
            *key = 0;
            return;
        }
        if (m_type == HVDateRepeat::Weeks) {
            *key = static_cast<int>(floor_mod(weekday_of_day_number(day) - m_firstDay, 7));
            *period = day - *key;
            return;
        }
        int year = 0, dayOfYear = 0, month = 0, monthDay = 0;
        day_number_to_year_day(day, &year, &dayOfYear);
        day_of_year_to_month_day(dayOfYear, year, &year, &month, &monthDay);
        *period = m_type == HVDateRepeat::Months ? year * 12LL + month : year;
        *key = m_type == HVDateRepeat::Months ? monthDay : month * kMonthKey + monthDay;
    }

    long long day_of(long long period, int key) const {
        if (m_type == HVDateRepeat::Days || m_type == HVDateRepeat::Weeks) return period + key;
        const bool months = m_type == HVDateRepeat::Months;
        const int year = static_cast<int>(months ? floor_div(period, 12) : period);
        const int month = months ? static_cast<int>(floor_mod(period, 12)) : key / kMonthKey;
        const int monthDay = months ? key : key % kMonthKey;
        return day_number(year, days_before_month(month, year) + monthDay);
    }

    long long next_day(long long day) const {
        long long period = 0;
        int key = 0;
        split_day(day, &period, &key);
        const auto later = std::upper_bound(m_days.begin(), m_days.end(), key);
        return later != m_days.end() ? day_of(period, *later) : day_of(period + m_periodStep, m_days.front());
    }

    // Finds the date in the pattern: a time of it on a day it holds, in a zone it converts in.
    bool locate(const HVDate& date) {
        const int zone = date.zone();
        if (!is_real_zone_code(zone)) return false;
        const long long instant = date.to_unix_seconds();
        m_systemClock = has_system_standard_offset(zone);
        if (m_systemClock && system_dst_at(instant) != zone_code_has_dst(zone)) return false;
        m_zone = zone;
        m_micro = date.micro();
        const long long wall = instant + zone_offset_at(zone, instant);
        const long long day = floor_div(wall, kSecondsPerDay);
        if (day < kFirstDay || day > kLastDay) return false;
        const int second = static_cast<int>(floor_mod(wall, kSecondsPerDay));
        const auto time = std::lower_bound(m_seconds.begin(), m_seconds.end(), second);
        if (time == m_seconds.end() || *time != second) return false;
        long long period = 0;
        int key = 0;
        split_day(day, &period, &key);
        if (!std::binary_search(m_days.begin(), m_days.end(), key)) return false;
        const size_t index = static_cast<size_t>(time - m_seconds.begin());
        HVDate back;
        if (!convert(day, index, &back) || !(back == date)) return false;
        place(date, day, index);
        return true;
    }

    // The date of a time on a day, as the expression converts it where the zone shows
    // that wall time once; false elsewhere.
    bool convert(long long day, size_t time, HVDate* out) const {
        if (day < kFirstDay || day > kLastDay) return false;
        const long long wall = day * kSecondsPerDay + m_seconds[time];
        if (m_systemClock) {
            long long instant = 0;
            if (!system_shows_wall_once(wall, &instant)) return false;
            out->set_from_unix_seconds(instant, HVZoneSystemLocal);
        } else {
            out->set_from_unix_seconds(wall - zone_offset_seconds(m_zone, true), m_zone);
        }
        out->set_micro(m_micro);
        return true;
    }

    void place(const HVDate& date, long long day, size_t time) {
        m_at = date;
        m_day = day;
        m_time = time;
        m_placed = true;
    }

    // Days far from the end of time, whose dates the expression makes as they are.
    static constexpr long long kFirstDay = -719162;  // 1 January of the year 1
    static constexpr long long kLastDay = 2913000;   // in the year 9945

    int m_type;
    bool m_usable = false;
    long long m_periodStep = 0;   // in seconds, in days for weeks, else in periods
    int m_firstDay = 0;
    std::vector<int> m_days;      // keys of the days of a period, ascending
    std::vector<int> m_seconds;   // seconds after midnight, ascending
    bool m_systemClock = false;   // the zone follows the system's clock; else m_zone's own offset
    int m_zone = 0;
    int m_micro = 0;
    // The last occurrence given or found, and its place in the pattern.
    bool m_placed = false;
    HVDate m_at;
    long long m_day = 0;
    size_t m_time = 0;
};

}  // namespace

// A rule's times go around its step: every time but the first as the choice before it
// (midnight when there are none), the first after it.
void HVDateRepeat::add_lead_times(HVDateExp& exp) const {
    if (m_at.empty()) {
        exp.add_time_terms(HVDuration::from_seconds(0));
        return;
    }
    if (m_at.size() == 1) return;
    exp.add_term(T::ChoiceOpen);
    for (size_t i = 1; i < m_at.size(); ++i) {
        exp.add_time_terms(m_at[i]);
        exp.add_term(T::ChoiceOr);
    }
}

void HVDateRepeat::add_trail_times(HVDateExp& exp) const {
    if (m_at.empty()) return;
    exp.add_time_terms(m_at[0]);
    if (m_at.size() > 1) exp.add_term(T::ChoiceClose);
}

// The terms go straight into the expression, with no parts built to be copied in:
// every repeating record that is read compiles its rule.
void HVDateRepeat::compile_occurrences(const HVDateExp& stepWork, const HVDateExp& trailWork) {
    HVDateExp& e = m_expr;
    const int step = bounded_step(m_type, m_interval);
    std::vector<int> days;
    for (int code : m_days)
        if (is_day_code(m_type, code)) days.push_back(code);
    switch (m_type) {
    case Seconds:
        e.add_term(T::AddSecond, step);
        e.append(stepWork);
        e.append(trailWork);
        break;
    case Days:
        add_lead_times(e);
        e.add_term(T::AddDay, step);
        e.append(stepWork);
        add_trail_times(e);
        e.append(trailWork);
        break;
    case Weeks:
    case Months:
    case Years:
        add_lead_times(e);
        if (days.size() == 1) {
            add_period_step(e, m_type, step, stepWork);
            add_day_of_period(e, m_type, days[0]);
        } else if (days.size() > 1) {
            // Every day of this period and of the period one step on: the earliest
            // later one wins (see set_earliest_choice), whatever the order of the
            // codes - the last day of a month stands before its 1st Sunday.
            e.add_term(T::ChoiceOpen);
            for (int code : days) {
                add_day_of_period(e, m_type, code);
                e.add_term(T::ChoiceOr);
            }
            for (size_t i = 0; i < days.size(); ++i) {
                if (i > 0) e.add_term(T::ChoiceOr);
                add_period_step(e, m_type, step, stepWork);
                add_day_of_period(e, m_type, days[i]);
            }
            e.add_term(T::ChoiceClose);
        }
        add_trail_times(e);
        e.append(trailWork);
        break;
    case Expression:
        e = parse_date_expression(m_exp);
        break;
    case SetDates: {
        if (m_set.empty()) break;
        const HVDate now = HVDate::now();
        e.add_term(T::ChoiceOpen);
        bool first = true;
        for (const HVDate& date : m_set) {
            if (!(date > now)) continue;
            if (!first) e.add_term(T::ChoiceOr);
            first = false;
            HVDateDetails d = HVDateDetails::from_date(date, HVZoneKeep);
            e.add_term(T::SetDay, d.m_dayMonth);
            e.add_term(T::SetMonth, d.m_month);
            e.add_term(T::SetYear, d.m_year);
            e.add_term(T::SetHour, d.m_hour);
            e.add_term(T::SetMinute, d.m_minute);
            e.add_term(T::SetSecond, d.m_second);
        }
        e.add_term(T::ChoiceClose);
        break;
    }
    default:
        e.add_term(T::AddDay, 3650);
        break;
    }
}

void HVDateRepeat::compile_offset() {
    HVDuration duration;
    int days = 0;
    const int kind = offset_kind(&duration, &days);
    const int sign = offset_mode() == 2 ? 1 : -1;
    HVDateExp& e = m_offsetExpr;
    switch (kind) {
    case OffsetDuration:
        e.add_term(T::Relative, 0, "TIME");
        e.add_term(T::AddSecond, sign * bounded_step(Seconds, static_cast<int>(duration.whole_seconds())));
        break;
    case OffsetDaysAt:
        e.add_term(T::Relative, 0, "TIME");
        if (days != 0) e.add_term(T::AddDay, sign * days);
        add_time_of_day(e, duration);
        break;
    case OffsetEndOfLast:
        e.add_term(T::Relative, 0, "LAST");
        break;
    case OffsetOpen:
        e.add_term(T::Yesterday);
        break;
    default:
        e = parse_date_expression(m_offsetExp);
        break;
    }
}

std::string HVDateRepeat::work_list_name(int listId, HVRepeatConfig* config) const {
    if (listId == -1 || !config) return std::string();
    return config->work_day_list_id().name_of(HVId(listId, -1, -1));
}

int HVDateRepeat::compile(HVRepeatConfig* config) {
    m_state = 1;
    m_expr.clear();
    m_offsetExpr.clear();
    HVDateExp stepWork;
    HVDateExp trailWork;
    int mode = WorkNone;
    int listId = -1;
    work_rule(&mode, &listId);
    if (config && mode != WorkNone) {
        const std::string name = work_list_name(listId, config);
        if (mode == WorkNext) trailWork.add_term(T::WorkDay, 0, name);
        if (mode == WorkOnly) trailWork.add_term(T::Fixed, 0, name);
        if (mode == WorkIfAvailable) stepWork.add_term(T::WorkDay, 0, name);
    }
    compile_occurrences(stepWork, trailWork);
    m_expr.set_earliest_choice(true);
    m_expr.set_strict_days(m_type == Months || m_type == Years);
    compile_offset();
    return HVErrC_ok;
}

HVDate HVDateRepeat::next_after(const HVDate& from, HVRepeatConfig* config) {
    if (m_state == 0) compile(config);
    if (m_type == NotRepeating) return HVDate::end_of_time();
    return next_not_excluded(from, m_expr, config);
}

HVDate HVDateRepeat::next_not_excluded(const HVDate& from, HVDateExp& exp, HVRepeatConfig* config) {
    return first_not_excluded(m_exclude, from, [&exp, config](const HVDate& after) {
        HVDate d;
        exp.evaluate(d, after, config);
        return d;
    });
}

HVDateSlot HVDateRepeat::occurrence_slot(const HVDate& previous, const HVDate& start,
                                         const HVDate& previousEnd, HVRepeatConfig* config) {
    if (m_state == 0) compile(config);
    HVDate end = start;
    const int mode = offset_mode();
    if (mode == 2 || mode == 3) {
        if (previous.is_valid()) {
            if (m_offsetExpr.relative() == "TIME")
                end = next_not_excluded(start, m_offsetExpr, config);
            else if (m_offset != 0 || m_type == Expression || !previousEnd.is_valid())
                end = next_not_excluded(previous, m_offsetExpr, config);
            else
                end = previousEnd;
        } else {
            m_offsetExpr.evaluate(end, start, config);
        }
    }
    return HVDateSlot::from_range(start, end, true);
}

namespace {

// The index of the period of a rule type that holds the date, in the date's own zone:
// consecutive days, weeks, months or years have consecutive indexes.
long long period_index(int type, const HVDate& date) {
    const HVDate start = type == HVDateRepeat::Weeks ? date.start_of_week() : date;
    const HVDateDetails d = HVDateDetails::from_date(start, HVZoneKeep);
    if (type == HVDateRepeat::Weeks) return floor_div(day_number(d.m_year, d.m_dayYear), 7);
    if (type == HVDateRepeat::Months) return d.m_year * 12LL + d.m_month;
    if (type == HVDateRepeat::Years) return d.m_year;
    return day_number(d.m_year, d.m_dayYear);
}

// The start of the period that holds the date, moved back by a number of periods.
HVDate period_start(int type, const HVDate& date, int periodsBack) {
    HVDate start = type == HVDateRepeat::Weeks    ? date.start_of_week()
                   : type == HVDateRepeat::Months ? date.start_of_month()
                   : type == HVDateRepeat::Years  ? date.start_of_year()
                                                  : date.start_of_day();
    if (periodsBack == 0) return start;
    HVDateDetails d = HVDateDetails::from_date(start, HVZoneKeep);
    if (type == HVDateRepeat::Weeks) d.m_dayMonth -= 7 * periodsBack;
    else if (type == HVDateRepeat::Months) d.m_month -= periodsBack;
    else if (type == HVDateRepeat::Years) d.m_year -= periodsBack;
    else d.m_dayMonth -= periodsBack;
    d.normalise();
    return d.to_date(HVZoneKeep);
}

}  // namespace

// Following the expression from a window's start steps over the occurrences left in the
// period that holds it (a daily 09:00 rule from midnight gives the next day's 09:00, a
// monthly one the next month's): only the choice's last alternative steps a period and
// lands on the period's first listed day. A walk that steps into the first period in
// step from the period one interval before it meets them. Rules that step one period at
// a time do so always; with a longer interval the rule's begin says which periods are in
// step, and without one the window's start fixes their phase. Returns the number of
// periods to go back from the start of the window's period, or -1 to start at the
// window's start.
int HVDateRepeat::periods_back_to_walk(const HVDate& from) const {
    if (m_type == SetDates) return 0;
    if (!uses_times() || m_interval < 1) return -1;
    if (m_interval == 1) return 0;
    if (!m_begin.is_valid()) return -1;
    const int step = bounded_step(m_type, m_interval);
    const long long outOfStep = floor_mod(period_index(m_type, from) - period_index(m_type, m_begin), step);
    return static_cast<int>(outOfStep == 0 ? step - 1 : outOfStep - 1);
}

// A rule by seconds with a begin keeps the begin's phase: the walk starts at the last
// point begin + k x interval before the window, so the first occurrence it meets is the
// first one in phase at or after the window's start.
HVDate HVDateRepeat::seconds_walk_point(const HVDate& from) const {
    if (!m_begin.is_valid() || m_interval <= 1) return from;
    const long long step = bounded_step(Seconds, m_interval);
    const HVDuration since = from.duration_since(m_begin);
    const long long micro = (since.days() * 86400LL + since.seconds()) * 1000000LL + since.micro();
    HVDate point = m_begin + HVDuration::from_seconds(floor_div(micro - 1, step * 1000000LL) * step);
    point.set_zone(from.zone_is_system_local() ? HVZoneSystemLocal : from.zone());
    return point;
}

// Where a listing over a window starts: the last occurrence before the window when the
// walk from there meets another first occurrence inside the window than the walk from
// its start, which skips the ones described above and, for a rule with several times,
// takes a later time on the window's first day whether or not that day is listed; and
// for a rule whose offset does not reach back to the previous occurrence, whenever the
// walk from there meets an occurrence in the window. The next occurrence from the point
// returned, when it was found on the way, is in *next and *nextKnown set.
HVDate HVDateRepeat::first_walk_point(const HVDate& from, HVRepeatConfig* config, HVDate* next, bool* nextKnown) {
    *nextKnown = false;
    if (m_type == Seconds) return seconds_walk_point(from);
    const int periodsBack = periods_back_to_walk(from);
    if (periodsBack < 0) return from;
    HVDate probe = period_start(m_type, from, periodsBack) - HVDuration::from_seconds(1);
    if (!probe.is_valid() || !(probe < from)) return from;
    HVDate g = next_after(probe, config);
    for (int i = 0; i < kMaxWalkBack && g.is_valid() && g > probe && g < from; ++i) {
        probe = g;
        g = next_after(probe, config);
    }
    const bool inWindow = g.is_valid() && g > probe && !(g < from);
    *nextKnown = true;
    // Only an offset that reaches back to the previous occurrence reads where the walk
    // starts; for any other rule the walk from the probe lists what it lists from there.
    if (inWindow && !offset_reaches_back()) {
        *next = g;
        return probe;
    }
    const HVDate fromStart = next_after(from, config);
    if (inWindow && (g < fromStart || fromStart < g)) {
        *next = g;
        return probe;
    }
    *next = fromStart;
    return from;
}

bool HVDateRepeat::offset_reaches_back() const {
    const int mode = offset_mode();
    return (mode == 2 || mode == 3) && m_offsetExpr.relative() != "TIME";
}

int HVDateRepeat::list_occurrences(const HVDateSlot& current, const HVDateSlot& window, int maximum,
                                   HVRepeatConfig* config, std::vector<HVDateSlot>& out) {
    out.clear();
    HVDate from = window.m_start.is_valid() ? window.m_start : HVDate::now();
    bool fromWindow = true;
    const int mode = offset_mode();
    if (current.is_valid()) {
        out.push_back(current);
        if (current.m_start > from) {
            from = mode == 3 ? current.m_end : current.m_start;
            fromWindow = false;
        }
    }
    if (m_type == NotRepeating) return HVErrC_ok;
    if (m_state == 0) compile(config);
    const size_t limit = static_cast<size_t>(maximum > 0 ? std::min(maximum, kMaxListing) : kMaxListing);
    const HVDate windowStart = from;
    HVDate known;
    bool nextKnown = false;
    if (fromWindow) from = first_walk_point(from, config, &known, &nextKnown);
    ListingPattern pattern(*this);
    auto next_occurrence = [this, &pattern, config](const HVDate& after) {
        HVDate d;
        if (!pattern.next_after(after, &d)) m_expr.evaluate(d, after, config);
        return d;
    };
    for (int steps = 0; out.size() < limit && steps < kMaxListingSteps; ++steps) {
        const HVDate g = nextKnown ? known : first_not_excluded(m_exclude, from, next_occurrence);
        nextKnown = false;
        if (!g.is_valid() || !(g > from) || g > window.m_end) break;
        if (m_end.is_valid() && g > m_end) break;
        HVDate h = g;
        if (mode == 2 || mode == 3) h = next_not_excluded(offset_reaches_back() ? from : g, m_offsetExpr, config);
        const HVDateSlot slot = HVDateSlot::from_range(g, h, true);
        const bool beforeBegin = m_begin.is_valid() && slot.m_start < m_begin;
        if (!beforeBegin && !(g < windowStart)) out.push_back(slot);
        from = g;
    }
    return HVErrC_ok;
}

bool HVDateRepeat::sync_offset_with_slot(const HVDateSlot& slot, bool checkOnly) {
    HVDuration offsetDuration;
    int offsetDays = 0;
    int current = OffsetEndOfLast;
    if (m_type == Expression || m_offset == 1)
        current = OffsetByExpression;
    else if (m_offset == 2)
        current = OffsetOpen;
    else if (m_offset >= 10 || m_offset < 0)
        current = offset_kind(&offsetDuration, &offsetDays);
    const int mode = offset_mode();
    HVDate reference = slot.m_start;
    int target = -1;
    if (mode == 2) {
        target = !slot.m_end.is_valid() ? OffsetOpen
                 : (current == OffsetDuration || current == OffsetDaysAt) ? current
                                                                          : OffsetDuration;
    } else if (mode == 3) {
        reference = slot.m_end;
        target = !slot.m_start.is_valid() ? OffsetOpen : current >= OffsetEndOfLast ? OffsetDaysAt : current;
    }
    const bool simple = m_type == Days ? m_at.size() <= 1
                        : uses_days() ? (m_at.size() <= 1 || m_days.size() <= 1)
                                      : false;
    if (!simple || !reference.is_valid()) return false;
    bool differs = false;
    HVDateDetails d = HVDateDetails::from_date(reference, HVZoneKeep);
    const int timeOfDay = d.m_hour * 3600 + d.m_minute * 60 + d.m_second;
    if (m_at.size() <= 1) {
        if (checkOnly)
            differs = differs || (m_at.size() == 1 && m_at[0].whole_seconds() != timeOfDay);
        else
            set_times({HVDuration::from_seconds(timeOfDay)});
    }
    if (uses_days() && m_days.size() <= 1) {
        int code = d.m_dayWeek;
        if (m_type == Months)
            code = d.m_dayMonth < 28 ? d.m_dayMonth : d.m_dayMonth - days_in_month(d.m_month, d.m_year);
        if (m_type == Years) code = d.m_month * 200 + d.m_dayMonth + 100;
        if (checkOnly)
            differs = differs || (m_days.size() == 1 && m_days[0] != code);
        else if (m_days != std::vector<int>{code}) {
            m_days = {code};
            discard_compiled();
        }
    }
    const HVDuration length = slot.m_end.duration_since(slot.m_start);
    if (target == OffsetDuration && slot.is_valid()) {
        if (checkOnly)
            differs = differs || !(offsetDuration == length);
        else
            set_offset_duration(length);
    } else if (target == OffsetDaysAt && slot.is_valid()) {
        HVDateDetails u = HVDateDetails::from_date(mode == 2 ? slot.m_end : slot.m_start, HVZoneKeep);
        const int atSeconds = u.m_hour * 3600 + u.m_minute * 60 + u.m_second;
        int lengthDays = 0, hours = 0, minutes = 0, seconds = 0, micro = 0;
        length.split(&lengthDays, &hours, &minutes, &seconds, &micro);
        if (checkOnly)
            differs = differs || offsetDuration.whole_seconds() != atSeconds || offsetDays != lengthDays;
        else
            set_offset_days_at(HVDuration::from_seconds(atSeconds), lengthDays);
    } else if (target == OffsetOpen && !checkOnly) {
        set_offset_open();
    }
    return checkOnly ? differs : true;
}
