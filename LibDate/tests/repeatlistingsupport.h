#ifndef REPEATLISTINGSUPPORT_H
#define REPEATLISTINGSUPPORT_H

// Random repeat rules of every type, listed over long windows and compared with plain
// stepping: the rule's own next occurrence taken one at a time from a point before the
// window where the rule's phase is settled, each kept when it falls in the window.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/date/hvzonecode.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace repeatlisting {

inline HVDuration days(int count) {
    return HVDuration::from_seconds(count * 86400LL);
}

// An owner whose work days are Monday to Friday.
class WeekdayOwner : public HVRepeatConfig {
public:
    explicit WeekdayOwner(int capabilities) : m_capabilities(capabilities) {}
    bool is_work_day(HVDateDetails& day, const std::string&) override { return day.is_work_day(); }
    int default_capabilities() const override { return m_capabilities; }

private:
    int m_capabilities;
};

// Which rules are drawn: the types from first to last, with or without work-day rules
// (the draws are the same either way, so a seed gives the same other fields).
struct RuleChoice {
    int firstType = HVDateRepeat::NotRepeating;
    int lastType = HVDateRepeat::Choice;
    bool workRules = true;
    // Windows this many times as long, for rules that recur once in months or years.
    int windowScale = 1;
};

struct RandomRule {
    std::string text;
    int capabilities = 8;
    HVDate begin;
    HVDate end;
    std::vector<HVDateSlot> exclusions;
    HVDateSlot window;
};

class RuleMaker {
public:
    // Rule dates and windows are in the given zone codes, one picked at random for each rule.
    RuleMaker(unsigned seed, std::vector<int> zones, const RuleChoice& choice = RuleChoice())
        : m_random(seed), m_zones(std::move(zones)), m_workRules(choice.workRules), m_windowScale(choice.windowScale) {}

    RandomRule make(int type) {
        RandomRule rule;
        const int zone = m_zones[below(static_cast<int>(m_zones.size()))];
        const HVDate windowDay = day_in(2024, 2029, zone);
        const HVDate windowStart = windowDay + HVDuration::from_seconds(pick({0, 0, 3600 * 9, 50000}));
        const HVDate windowEnd = windowStart + days((below(3 * 366) + 30) * m_windowScale);
        rule.window = HVDateSlot::from_range(windowStart, windowEnd, true);
        const int mode = pick({1, 1, 2, 3});
        rule.capabilities = HVDateRepeat::make_capabilities(mode, 0);
        std::ostringstream text;
        text << "T=" << type;
        const int interval = pick({1, 1, 1, 2, 3});
        if (type == HVDateRepeat::Seconds) text << "@N=" << pick({3600, 5400, 86400, 7 * 3600 + 17, 3 * 86400});
        if (type >= HVDateRepeat::Days && type <= HVDateRepeat::Years) text << "@N=" << interval;
        if (type >= HVDateRepeat::Weeks && type <= HVDateRepeat::Years) text << "@D=" << day_codes(type);
        if (type >= HVDateRepeat::Days && type <= HVDateRepeat::Years) text << times();
        if (type == HVDateRepeat::Expression) text << "@Y=\"" << pick_text({"+1 Day", "+36 Hours", "Now +2 Days"}) << "\"";
        if (type == HVDateRepeat::SetDates) text << "@S=" << set_dates(windowStart, windowEnd);
        if (mode != 1 && type != HVDateRepeat::Expression) text << "@O=" << pick({3610, 7 * 86400 + 10, -(100000 + 32400 + 10)});
        // A step that moves on to a work day can carry an occurrence into the next period,
        // after which the phase of a longer interval is that of wherever the walk began.
        const bool stepsInPhase = interval == 1 || type < HVDateRepeat::Weeks || type > HVDateRepeat::Years;
        // A monthly or yearly day moved to a work day is listed in other periods
        // than stepping finds it, from some begins: a known difference.
        const bool monthsOrYears = type == HVDateRepeat::Months || type == HVDateRepeat::Years;
        if (type != HVDateRepeat::Expression && !monthsOrYears && below(3) == 0) {
            const int work = stepsInPhase ? pick({1, 2, 3}) : pick({1, 2});
            if (m_workRules) text << "@W=" << work;
        }
        text << ";";
        rule.text = text.str();
        if (type >= HVDateRepeat::Seconds && type <= HVDateRepeat::Expression) {
            if (below(2) == 0) {
                const int daysBefore = below(300) + 1;
                rule.begin = windowStart - days(daysBefore) + HVDuration::from_seconds(below(86400));
            }
            if (below(3) == 0) rule.end = windowStart + days(below(3 * 366));
            for (int n = below(4); n > 0; --n) {
                const HVDate day = windowStart + days(below(3 * 366));
                rule.exclusions.push_back(HVDateSlot::from_range(day, day + days(below(3)), true));
            }
        }
        return rule;
    }

private:
    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    int pick(std::initializer_list<int> values) { return values.begin()[below(static_cast<int>(values.size()))]; }
    const char* pick_text(std::initializer_list<const char*> values) {
        return values.begin()[below(static_cast<int>(values.size()))];
    }

    // The random numbers are drawn one statement at a time: the order in which a
    // compiler evaluates operands and arguments is its own.
    HVDate day_in(int firstYear, int lastYear, int zone) {
        const int year = firstYear + below(lastYear - firstYear + 1);
        const int month = below(12);
        return HVDate::from_fields(year, month, below(28), 0, 0, 0, 0, zone);
    }

    // base + step * below(count) + below(units), drawn in that order.
    int code_of(int base, int step, int count, int units) {
        const int high = below(count);
        return base + step * high + below(units);
    }

    // A month, then a week of it and a weekday.
    int year_week_code() {
        const int month = below(12);
        return month * 200 + code_of(140, 10, 6, 7);
    }

    std::string day_codes(int type) {
        std::ostringstream codes;
        for (int n = below(3) + 1; n > 0; --n) {
            if (type == HVDateRepeat::Weeks) codes << below(7);
            if (type == HVDateRepeat::Months) codes << pick({below(31), -1 - below(3), code_of(40, 10, 6, 7)});
            if (type == HVDateRepeat::Years) codes << pick({code_of(100, 200, 12, 31), year_week_code()});
            if (n > 1) codes << ",";
        }
        return codes.str();
    }

    std::string times() {
        const int count = below(4);
        if (count == 0) return "";
        std::ostringstream at;
        at << "@A=";
        int second = 0;
        for (int n = 0; n < count; ++n) {
            second += below(8 * 3600) + 60;
            if (second >= 86400) break;
            at << (n > 0 ? "," : "") << second;
        }
        return at.str();
    }

    std::string set_dates(const HVDate& from, const HVDate& to) {
        std::vector<HVDate> dates;
        for (int n = below(6) + 1; n > 0; --n) {
            const long long day = below(static_cast<int>(to.duration_since(from).days()) + 1);
            dates.push_back(from + HVDuration::from_seconds(day * 86400LL + below(86400)));
        }
        std::sort(dates.begin(), dates.end());
        std::ostringstream text;
        for (size_t i = 0; i < dates.size(); ++i) {
            if (i > 0) text << ",";
            HVDate::write_compact(text, dates[i]);
        }
        return text.str();
    }

    std::mt19937 m_random;
    std::vector<int> m_zones;
    bool m_workRules;
    int m_windowScale;
};

inline HVDateRepeat rule_from(const RandomRule& random, HVRepeatConfig& owner) {
    HVDateRepeat rule;
    rule.read_text(random.text);
    rule.configure(&owner);
    if (random.begin.is_valid()) rule.set_begin(random.begin, false);
    if (random.end.is_valid()) rule.set_end(random.end, false);
    for (const HVDateSlot& range : random.exclusions) rule.exclude_range(range);
    return rule;
}

// The start of the period of a rule type that holds a date, moved back by whole periods.
inline HVDate period_start_before(const HVDateRepeat& rule, const HVDate& date, int periodsBack) {
    HVDate start = date.start_of_day();
    if (rule.type() == HVDateRepeat::Weeks) start = date.start_of_week();
    if (rule.type() == HVDateRepeat::Months) start = date.start_of_month();
    if (rule.type() == HVDateRepeat::Years) start = date.start_of_year();
    HVDateDetails d = HVDateDetails::from_date(start, HVZoneKeep);
    if (rule.type() == HVDateRepeat::Weeks) d.m_dayMonth -= 7 * periodsBack;
    else if (rule.type() == HVDateRepeat::Months) d.m_month -= periodsBack;
    else if (rule.type() == HVDateRepeat::Years) d.m_year -= periodsBack;
    else d.m_dayMonth -= periodsBack;
    d.normalise();
    return d.to_date(HVZoneKeep);
}

// Where plain stepping starts: a rule by seconds one step before its begin; a rule by
// periods from the end of the period one interval before its begin's (in phase with it), or
// a few periods before the window when every period has its occurrences; any other rule,
// and one whose phase the window's start sets, from the window's start.
inline HVDate stepping_start(const HVDateRepeat& rule, const HVDate& windowStart) {
    if (rule.type() == HVDateRepeat::Seconds)
        return rule.begin().is_valid() ? rule.begin() - HVDuration::from_seconds(rule.interval()) : windowStart;
    if (rule.type() == HVDateRepeat::SetDates) return windowStart - days(400);
    if (!rule.uses_times()) return windowStart;
    if (rule.interval() == 1) return period_start_before(rule, windowStart, 3);
    if (!rule.begin().is_valid()) return windowStart;
    return period_start_before(rule, rule.begin(), rule.interval() - 1) - HVDuration::from_seconds(1);
}

// The listing by plain stepping, one occurrence at a time.
inline std::vector<HVDateSlot> stepped_listing(HVDateRepeat& rule, const HVDateSlot& window, HVRepeatConfig* owner) {
    std::vector<HVDateSlot> out;
    HVDate from = stepping_start(rule, window.m_start);
    const int mode = rule.offset_mode();
    for (int steps = 0; steps < 200000; ++steps) {
        const HVDate g = rule.next_after(from, owner);
        if (!g.is_valid() || !(g > from) || g > window.m_end) break;
        if (rule.end().is_valid() && g > rule.end()) break;
        HVDate h = g;
        if (mode == 2 || mode == 3) {
            HVDateExp offset = rule.compiled_offset_expression();
            h = rule.next_not_excluded(offset.relative() == "TIME" ? g : from, offset, owner);
        }
        const HVDateSlot slot = HVDateSlot::from_range(g, h, true);
        if (!(g < window.m_start) && !(rule.begin().is_valid() && slot.m_start < rule.begin())) out.push_back(slot);
        from = g;
    }
    return out;
}

inline std::vector<std::string> texts_of(const std::vector<HVDateSlot>& slots) {
    std::vector<std::string> texts;
    for (const HVDateSlot& slot : slots) {
        std::ostringstream text;
        HVDateSlot::write_compact(text, slot);
        texts.push_back(text.str());
    }
    return texts;
}

inline std::string described(const RandomRule& rule) {
    std::ostringstream text;
    text << rule.text << " begin " << rule.begin << " end " << rule.end << " window " << rule.window
         << " exclusions " << rule.exclusions.size();
    return text.str();
}

// Each random rule of every type, made by its owner, with its listing over its window.
template <typename Check>
void for_random_listings(unsigned seed, int rulesPerType, const std::vector<int>& zones, Check check,
                         const RuleChoice& choice = RuleChoice()) {
    RuleMaker maker(seed, zones, choice);
    for (int type = choice.firstType; type <= choice.lastType; ++type) {
        for (int n = 0; n < rulesPerType; ++n) {
            const RandomRule random = maker.make(type);
            WeekdayOwner owner(random.capabilities);
            HVDateRepeat rule = rule_from(random, owner);
            std::vector<HVDateSlot> listed;
            rule.list_occurrences(HVDateSlot(), random.window, 0, &owner, listed);
            check(random, owner, texts_of(listed));
        }
    }
}

// The first occurrences of a listing, as many as a maximum count lets through.
inline std::vector<std::string> counted_listing(const RandomRule& random, HVRepeatConfig& owner, int maximum) {
    HVDateRepeat rule = rule_from(random, owner);
    std::vector<HVDateSlot> listed;
    rule.list_occurrences(HVDateSlot(), random.window, maximum, &owner, listed);
    return texts_of(listed);
}

// Every listing is what plain stepping finds, and a maximum count ends it at its first ones.
inline void expect_listings_match_stepping(unsigned seed, int rulesPerType, const std::vector<int>& zones,
                                           const RuleChoice& choice = RuleChoice()) {
    for_random_listings(
        seed, rulesPerType, zones,
        [](const RandomRule& random, WeekdayOwner& owner, const std::vector<std::string>& listed) {
            HVDateRepeat plain = rule_from(random, owner);
            const std::vector<std::string> stepped = texts_of(stepped_listing(plain, random.window, &owner));
            EXPECT_EQ(listed, stepped) << described(random);
            const size_t count = stepped.size() / 2 + 1;
            const std::vector<std::string> first(stepped.begin(), stepped.begin() + std::min(count, stepped.size()));
            EXPECT_EQ(first, counted_listing(random, owner, static_cast<int>(count))) << described(random);
        },
        choice);
}

// Every listing is the one made without remembered readings of the system's clock.
inline void expect_listings_without_remembered_readings(unsigned seed, int rulesPerType,
                                                        const std::vector<int>& zones) {
    for_random_listings(seed, rulesPerType, zones,
                        [](const RandomRule& random, WeekdayOwner& owner, const std::vector<std::string>& listed) {
                            set_remember_system_clock_readings(false);
                            HVDateRepeat plain = rule_from(random, owner);
                            std::vector<HVDateSlot> unremembered;
                            plain.list_occurrences(HVDateSlot(), random.window, 0, &owner, unremembered);
                            set_remember_system_clock_readings(true);
                            EXPECT_EQ(listed, texts_of(unremembered)) << described(random);
                        });
}

}  // namespace repeatlisting

#endif
