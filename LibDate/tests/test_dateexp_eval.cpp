// Date expressions: evaluation from a base date, work days, fixed terms and choices.
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdateexp.h"
#include "LibDate/date/rules/hvdateexpparser.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/dateexptestsupport.h"

#include <gtest/gtest.h>
#include <string>

using datetest::at;
using T = HVDateExpTerm;

namespace {

// A record whose every list has no work day at all.
class NoWorkDays : public HVRepeatConfig {
public:
    // Refuses each day and notes the list it was asked about, so tests can both drive the day
    // loops to their bounds and see which name reached the configuration.
    bool is_work_day(HVDateDetails&, const std::string& listName) override {
        m_lastList = listName;
        return false;
    }
    std::string m_lastList;
};

class DateExpEval : public datetest::DateTest {
protected:
    // Terms start from the base, but words such as "today" and "yesterday" still read the fixed
    // clock. Without a configuration, Saturday and Sunday are the days off.
    HVDate eval(const std::string& text, const HVDate& base, HVRepeatConfig* config = nullptr) {
        return evaluate_date_expression(text, config, &base);
    }
};

// One row of a table. HVDate equality compares zones too, so the expected date must carry the zone
// the expression ends in.
struct EvalCase {
    const char* text;
    HVDate base;
    HVDate expected;
};

// Tuesday 5 March 2024 is the day "now" is fixed at; 4 March is a Monday.
TEST_F(DateExpEval, AppliesTermsToTheBase) {
    // Adding a month stops at the month's last day (31 January gives 28 February), while adding a
    // year to 29 February carries to 1 March. "6th Fri" means the last Friday of the month, but
    // "5th Fri" counts on: February 2024 has four, so it lands on 1 March. "next mon" adds seven
    // days and then takes the Monday of that week: 5 March becomes 12 March, then 11 March.
    const EvalCase cases[] = {
        {"+1 month", at(2023, 1, 31), at(2023, 2, 28)},
        {"+1 month", at(2023, 3, 31), at(2023, 4, 30)},
        {"+1 month", at(2023, 1, 29), at(2023, 2, 28)},
        {"+1 month", at(2023, 1, 15), at(2023, 2, 15)},
        {"+-1 month", at(2024, 3, 31), at(2024, 2, 29)},
        {"+1 year", at(2024, 2, 29), at(2025, 3, 1)},
        {"+2 weeks +3 hours", at(2024, 3, 5, 22), at(2024, 3, 20, 1)},
        {"+1:30", at(2024, 3, 5, 23), at(2024, 3, 6, 0, 30)},
        {"6th Fri", at(2024, 2, 10, 8), at(2024, 2, 23, 8)},
        {"6th Fri", at(2024, 3, 10, 8), at(2024, 3, 29, 8)},
        {"2nd Tue", at(2024, 3, 30), at(2024, 3, 12)},
        {"5th Fri", at(2024, 2, 1), at(2024, 3, 1)},
        {"next mon", at(2024, 3, 5), at(2024, 3, 11)},
        {"Jun 3, 2024 10:15", at(2020, 1, 1), at(2024, 6, 3, 10, 15)},
        {"12am", at(2024, 3, 5, 15), at(2024, 3, 5, 0)},
        {"12pm", at(2024, 3, 5, 15), at(2024, 3, 5, 12)},
        {"1:05pm", at(2024, 3, 5, 15), at(2024, 3, 5, 13, 5)},
        {"yesterday 10:00", at(2020, 1, 1, 18), at(2024, 3, 4, 10)},
        {"today", at(2020, 1, 1, 18), at(2024, 3, 5, 18)},
        {"week 2", at(2024, 1, 3), at(2024, 1, 10)},
        {"@time +1 day", at(2024, 3, 5), at(2024, 3, 6)},
        {"UTC 9:00", at(2024, 6, 5, 8, 0, 0, 72000), at(2024, 6, 5, 9)},
        {"UTC+10 DST 9:00", at(2024, 6, 5), at(2024, 6, 5, 9, 0, 0, 72001)},
        {"(Mon | Thu) 10:00", at(2024, 3, 5, 9), at(2024, 3, 7, 10)},
        {"(Mon | Thu) 10:00", at(2024, 3, 8, 9), at(2024, 3, 8, 10)},
        {"(+1 day | +2 day", at(2024, 3, 5), at(2024, 3, 6)},
        {"(+-1 day | (Sat | +3 day)) 8:00", at(2024, 3, 5), at(2024, 3, 9, 8)},
        {"WorkDay", at(2024, 3, 9), at(2024, 3, 11)},
        {"WorkDay", at(2024, 3, 6), at(2024, 3, 6)},
        {"+2 WorkDay", at(2024, 3, 8), at(2024, 3, 12)},
        {"last workday", at(2024, 3, 6), at(2024, 3, 7)},
        {"+1 Day Fixed", at(2024, 3, 8, 12), at(2024, 3, 11, 12)},
        {"Sat Fixed", at(2024, 3, 4), at(2024, 3, 9)},
        {"(Mon | Tue) Fixed", at(2024, 3, 9), at(2024, 3, 9)},
    };
    // In a group, an alternative counts only if the result is later than the base. From Tuesday
    // 09:00, "(Mon | Thu) 10:00" passes over Monday 4 March and takes Thursday 7 March; from
    // Friday neither is later, so the date stays and only 10:00 is applied. "+1 Day Fixed" repeats
    // its step from Friday over Saturday and Sunday to Monday, whereas "Sat Fixed" can't get off
    // its Saturday and ends there.
    for (const EvalCase& c : cases)
        EXPECT_EQ(c.expected, eval(c.text, c.base)) << c.text << " from " << c.base.format("%d/%m/%Y %H:%M:%S");
}

// DST on the system's local time or the default zone goes on the real code
// they stand for, never on the special code itself.
TEST_F(DateExpEval, DaylightSavingOnTheSpecialZones) {
    const HVDate base = at(2024, 6, 5, 8);
    // The system's zone differs between machines, so the expected codes are derived from it rather
    // than written down. It is resolved for the base date because the offset can depend on the
    // date.
    const int local = resolve_zone_code(HVZoneSystemLocal, base);
    const EvalCase cases[] = {
        {"LOCAL DST 9:00", base, at(2024, 6, 5, 9, 0, 0, set_zone_dst(local, true))},
        {"LOCAL NODST 9:00", base, at(2024, 6, 5, 9, 0, 0, set_zone_dst(local, false))},
        {"DEFAULTZONE DST 9:00", base, at(2024, 6, 5, 9, 0, 0, 1)},
        {"UTC+10 DST 9:00", base, at(2024, 6, 5, 9, 0, 0, 72001)},
    };
    for (const EvalCase& c : cases) {
        const HVDate result = eval(c.text, c.base);
        EXPECT_EQ(c.expected, result) << c.text;
        // Date equality already covers the zone; this check shows the two codes as plain numbers
        // when they differ.
        EXPECT_EQ(c.expected.zone(), result.zone()) << c.text;
    }
    // The special code is resolved during evaluation, so the same text follows the new default:
    // 72000 becomes 72001, where the earlier default of 0 gave 1.
    HVLocale::instance()->set_default_zone(72000);
    EXPECT_EQ(at(2024, 6, 5, 9, 0, 0, 72001), eval("DEFAULTZONE DST 9:00", base));
}

TEST_F(DateExpEval, NowPlusSixHoursAtEveningIsTheNextDay) {
    // 20:00 plus six hours is 02:00 on 6 March, and 23:59 is then set on that day. The time is not
    // pulled back to the day the expression started from.
    set_now(at(2024, 3, 5, 20));
    EXPECT_EQ(at(2024, 3, 6, 23, 59), evaluate_date_expression("Now +6Hours 23:59"));
    EXPECT_EQ(at(2024, 3, 6, 9, 30), evaluate_date_expression("tomorrow 9:30 am"));
}

// An empty text is a legal expression with its own meaning, not an error. A single unreadable
// character rejects the whole text, so "now #" gives neither the value of "now" nor the base.
TEST_F(DateExpEval, EmptyTextIsEndOfTimeAndRejectedTextIsNotSet) {
    EXPECT_TRUE(evaluate_date_expression("").is_end_of_time());
    EXPECT_TRUE(evaluate_date_expression("blah").is_not_set());
    HVDate base = at(2024, 1, 1);
    EXPECT_TRUE(evaluate_date_expression("now #", nullptr, &base).is_not_set());
}

TEST_F(DateExpEval, NoTermsGiveTheStart) {
    HVDate result;
    HVDateExp().evaluate(result, at(2024, 1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ(at(2024, 1, 2, 3, 4, 5), result);
    // A start that is not a valid date, be it not set or the end of time, is replaced by the
    // current time, which the fixture fixes at 12:00 on 5 March 2024.
    HVDateExp().evaluate(result, HVDate(), nullptr);
    EXPECT_EQ(at(2024, 3, 5, 12), result);
    HVDateExp().evaluate(result, HVDate::end_of_time(), nullptr);
    EXPECT_EQ(at(2024, 3, 5, 12), result);
}

// A weekday term picks the day inside the base's own week, so it can move back. With weeks
// starting on Sunday, 10 March opens the week and its Monday is the 11th; with weeks starting on
// Monday it closes the week that began on the 4th.
TEST_F(DateExpEval, WeekdayFollowsTheFirstDayOfTheWeek) {
    const HVDate sunday = at(2024, 3, 10, 9);
    HVLocale::instance()->set_first_day(0);
    EXPECT_EQ(at(2024, 3, 11, 9), eval("Mon", sunday));
    HVLocale::instance()->set_first_day(1);
    EXPECT_EQ(at(2024, 3, 4, 9), eval("Mon", sunday));
}

// These terms are built directly with add_term. A negative SetDay counts from the end of the
// month: -1 is the last day, 29 February 2024, and -2 the one before it, 27 February 2023.
TEST_F(DateExpEval, TermsWithoutTextForm) {
    struct Case {
        HVDateExpTerm term;
        HVDate base;
        HVDate expected;
    } cases[] = {
        {{T::SetDay, -1}, at(2024, 2, 10), at(2024, 2, 29)},
        {{T::SetDay, -2}, at(2023, 2, 10), at(2023, 2, 27)},
        {{T::AddWeek, -1}, at(2024, 3, 5), at(2024, 2, 27)},
        {{T::EndOfTime}, at(2024, 3, 5), HVDate::end_of_time()},
    };
    for (const Case& c : cases) {
        HVDateExp exp;
        exp.add_term(c.term.m_type, c.term.m_value);
        HVDate result;
        // evaluate returns the date as well as filling its first argument, which lets it stand
        // directly inside the comparison.
        EXPECT_EQ(c.expected, exp.evaluate(result, c.base, nullptr)) << c.term.m_type;
    }
    HVDateExp invalid;
    invalid.add_term(T::Invalid);
    HVDate result;
    EXPECT_TRUE(invalid.evaluate(result, at(2024, 3, 5), nullptr).is_not_set());
}

// The base class answers every day as a work day: a record that passes itself.
TEST_F(DateExpEval, WithAConfigurationEveryDayIsAWorkDay) {
    // Passing a configuration hands the work day question over to it, so the weekend rule no
    // longer applies. "+1 Day Fixed" from Friday then stops on Saturday, where it runs on to
    // Monday without one.
    HVRepeatConfig config;
    EXPECT_EQ(at(2024, 3, 9), eval("WorkDay", at(2024, 3, 9), &config));
    EXPECT_EQ(at(2024, 3, 9, 12), eval("+1 Day Fixed", at(2024, 3, 8, 12), &config));
    EXPECT_EQ(at(2024, 3, 10), eval("+2 WorkDay", at(2024, 3, 8), &config));
}

TEST_F(DateExpEval, RepeatConfigurationDefaults) {
    HVRepeatConfig config;
    HVDateDetails saturday = HVDateDetails::from_date(at(2024, 3, 9), HVZoneKeep);
    EXPECT_TRUE(config.is_work_day(saturday, ""));
    EXPECT_TRUE(config.is_work_day(saturday, "HOLS"));
    // The date's own weekend rule still says no for the same Saturday; only the configuration
    // answers yes.
    EXPECT_FALSE(saturday.is_work_day());
    EXPECT_FALSE(config.has_work_day_lists());
    EXPECT_EQ(0, config.work_day_list_id().size());
    EXPECT_EQ(8, config.default_capabilities());
    // The default is checked both as a number and through make_capabilities, so a change to either
    // side alone shows up.
    EXPECT_EQ(HVDateRepeat::make_capabilities(0, 1), config.default_capabilities());
}

// List names are typed in lower case and reach the configuration in upper case, so an
// implementation of is_work_day has to match against upper-case names.
TEST_F(DateExpEval, WorkDayTermsPassTheirListName) {
    NoWorkDays config;
    eval("FixedFor hols", at(2024, 3, 8), &config);
    EXPECT_EQ("HOLS", config.m_lastList);
    eval("+1 WorkDayFor sick", at(2024, 3, 8), &config);
    EXPECT_EQ("SICK", config.m_lastList);
}

// Day steps and passes stop at their bounds when no work day ever comes.
TEST_F(DateExpEval, LoopsEndWhenNoWorkDayComes) {
    NoWorkDays config;
    const HVDate base = at(2024, 3, 8);
    // The search goes one day at a time and gives up after s_maxWorkDaySteps days. The bound
    // covers the term as a whole, so a count of five does not multiply it.
    EXPECT_EQ(base + HVDuration::from_parts(T::s_maxWorkDaySteps, 0, 0), eval("WorkDay", base, &config));
    EXPECT_EQ(base + HVDuration::from_parts(T::s_maxWorkDaySteps, 0, 0), eval("+5 WorkDay", base, &config));
    // Here the bound is on passes: each one applies "+1 Day" again, hence one day per pass.
    EXPECT_EQ(base + HVDuration::from_parts(HVDateExp::s_maxPasses, 0, 0), eval("+1 Day Fixed", base, &config));
    // With no other term a pass can't move the date, so the base comes back unchanged.
    EXPECT_EQ(base, eval("Fixed", base, &config));
}

TEST_F(DateExpEval, HugeCountsStayBounded) {
    HVRepeatConfig config;
    const HVDate base = at(2024, 3, 8);
    // Every day is a work day here, so the count itself would keep the search going; the step
    // bound has to cut it short.
    EXPECT_EQ(base + HVDuration::from_parts(T::s_maxWorkDaySteps, 0, 0),
              eval("+99999999999 WorkDay", base, &config));
    // Only validity is asked for, since the date reached depends on how the huge counts are
    // limited.
    EXPECT_TRUE(eval("+99999999999 year +99999999999 day", base).is_valid());
}

TEST_F(DateExpEval, NestedGroupsAndFixedTermsEnd) {
    std::string nested;
    for (int i = 0; i < 10; ++i) nested += "(";
    nested += "+1 day";
    for (int i = 0; i < 10; ++i) nested += ")";
    EXPECT_EQ(at(2024, 3, 6), eval(nested, at(2024, 3, 5)));

    std::string deep;
    // 3000 groups are opened and none is closed. The evaluation has to end with a valid date
    // despite that depth.
    for (int i = 0; i < 3000; ++i) deep += "(sat fixed ";
    EXPECT_TRUE(eval(deep, at(2024, 3, 4)).is_valid());
    std::string fixedGroups;
    // Each round wraps the text so far, giving six nested groups with two Fixed terms per level.
    // Steps of seven days from a Saturday stay on Saturdays, so no Fixed term is ever satisfied,
    // and without a common limit the passes of the levels could multiply.
    for (int i = 0; i < 6; ++i) fixedGroups = "(" + fixedGroups + "+7 day fixed) +7 day fixed ";
    EXPECT_TRUE(eval("sat " + fixedGroups, at(2024, 3, 4)).is_valid());
}

// Typed groups take their first later alternative; the compiled expressions of
// repeat rules ask for the earliest later one instead. Clearing goes back to the first.
TEST_F(DateExpEval, EarliestChoiceTakesTheEarliestLaterAlternative) {
    // From Tuesday the 5th, "(Sat | +3 day | Thu)" offers the 9th, the 8th and the 7th: the first
    // later one is the 9th, the earliest the 7th. If no alternative is later, as with "(+-1 day |
    // Mon)", both modes return the base.
    const HVDate tuesday = at(2024, 3, 5);
    struct Case {
        const char* text;
        HVDate first;
        HVDate earliest;
    } const cases[] = {
        {"(Sat | +3 day | Thu)", at(2024, 3, 9), at(2024, 3, 7)},
        {"(+-1 day | +3 day | +1 day)", at(2024, 3, 8), at(2024, 3, 6)},
        {"(+-1 day | Mon)", tuesday, tuesday},
    };
    for (const Case& c : cases) {
        HVDateExp exp = parse_date_expression(c.text);
        HVDate result;
        EXPECT_EQ(c.first, exp.evaluate(result, tuesday, nullptr)) << c.text;
        exp.set_earliest_choice(true);
        EXPECT_EQ(c.earliest, exp.evaluate(result, tuesday, nullptr)) << c.text;
        // The choice mode belongs to the expression and has to travel with a copy.
        const HVDateExp copy = exp;
        EXPECT_EQ(c.earliest, copy.evaluate(result, tuesday, nullptr)) << c.text;
        // clear() drops the mode along with the terms, and appending a parsed expression must not
        // bring it back.
        exp.clear();
        exp.append(parse_date_expression(c.text));
        EXPECT_EQ(c.first, exp.evaluate(result, tuesday, nullptr)) << c.text;
    }
}

// Far from 1970 the results are the calendar's own, as near it.
TEST_F(DateExpEval, FarYearsEvaluateLikeNearOnes) {
    // The year 9000 is not a leap year, so its February ends on the 28th. One day before 1 January
    // of year 0 is 31 December of year -1, with no gap between the two.
    const EvalCase cases[] = {
        {"+1 day", at(8999, 12, 31, 23), at(9000, 1, 1, 23)},
        {"+1 month", at(9000, 1, 31), at(9000, 2, 28)},
        {"6th Fri", at(9000, 2, 1, 8), at(9000, 2, 28, 8)},
        {"2nd Tue", at(5000, 3, 30), at(5000, 3, 11)},
        {"+-1 day", at(0, 1, 1, 6), at(-1, 12, 31, 6)},
        {"next mon 9:00", at(3000, 1, 1), at(3000, 1, 6, 9)},  // a Wednesday: Monday of the next week
    };
    for (const EvalCase& c : cases)
        EXPECT_EQ(c.expected, eval(c.text, c.base)) << c.text << " from " << c.base.format("%d/%m/%Y %H:%M:%S");
}

// A negative count steps forward like a count of one, however large it is.
TEST_F(DateExpEval, NegativeWorkDayCountsEndOnTheNextWorkDay) {
    const HVDate friday = at(2024, 3, 8, 12);
    EXPECT_EQ(at(2024, 3, 11, 12), eval("+-1 WorkDay", friday));
    // The size of a negative count must not matter: Friday goes to Monday 11 March just as with
    // -1. When no work day turns up, the walk still goes forward, up to the usual step bound.
    EXPECT_EQ(at(2024, 3, 11, 12), eval("+-99999999999 WorkDay", friday));
    NoWorkDays none;
    EXPECT_EQ(friday + HVDuration::from_parts(T::s_maxWorkDaySteps, 0, 0),
              eval("+-99999999999 WorkDay", friday, &none));
}

// A group none of whose alternatives moves the date, before a Fixed term that
// never finds a work day, ends.
TEST_F(DateExpEval, GroupsThatNeverMoveTheDateEnd) {
    NoWorkDays none;
    const HVDate base = at(2024, 3, 8, 12);
    // The alternatives give the day before and the same day, neither later than the base. The date
    // stays put, and the passes asked for by Fixed must end although the day is refused each time.
    EXPECT_EQ(base, eval("(+-1 day | +0 day) Fixed", base, &none));
    const HVDate saturday = at(2024, 3, 9, 12);
    // The first alternative would reach Friday, a work day, but it lies before the start and is
    // not taken, so the Saturday stands.
    EXPECT_EQ(saturday, eval("(+-1 day | (+-2 day)) Fixed", saturday));
}

}  // namespace
