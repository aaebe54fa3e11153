// Repeat rule: compilation into date expressions, next occurrences, listings and slots.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/tests/repeattestsupport.h"

using repeattest::at;
using repeattest::rule_of;
using repeattest::RepeatTest;
typedef HVDateExpTerm T;

namespace {

struct Term {
    int type;
    int value;
    const char* tag;
};

// Terms are added in the order listed. The order counts in the comparisons, because an expression
// is worked through step by step.
HVDateExp expression_of(std::initializer_list<Term> terms) {
    HVDateExp exp;
    for (const Term& t : terms) exp.add_term(t.type, t.value, t.tag);
    return exp;
}

// Compiles first, because compiled_expression hands out what the last compile left. The rule is
// taken by reference and changes its compiled state. Without a configuration the work day terms
// are left out.
HVDateExp compiled(HVDateRepeat& rule, HVRepeatConfig* config = nullptr) {
    rule.compile(config);
    return rule.compiled_expression();
}

// Lists with the window closed at both ends and fails the calling test on an error. A maximum of 0
// sets no limit of the caller's own, and a default current slot means that there is no current
// occurrence to go on from.
std::vector<HVDateSlot> listing(HVDateRepeat& rule, const HVDate& from, const HVDate& to, int maximum = 0,
                                const HVDateSlot& current = HVDateSlot()) {
    std::vector<HVDateSlot> out;
    EXPECT_FALSE(is_error(rule.list_occurrences(current, HVDateSlot::from_range(from, to, true), maximum,
                                                nullptr, out)));
    return out;
}

std::vector<HVDate> starts_of(const std::vector<HVDateSlot>& slots) {
    std::vector<HVDate> starts;
    for (const HVDateSlot& slot : slots) starts.push_back(slot.m_start);
    return starts;
}

// A rule listed over a window; a begin that is not set leaves the rule without one.
struct ListingCase {
    const char* text;
    HVDate begin;
    HVDate from;
    HVDate to;
    std::vector<HVDate> starts;
};

void expect_listings(const std::vector<ListingCase>& cases) {
    for (const ListingCase& c : cases) {
        // Each case builds its rule anew, so no begin or compiled state carries over from the case
        // before.
        HVDateRepeat rule = rule_of(c.text, 1);
        if (c.begin.is_valid()) rule.set_begin(c.begin, false);
        EXPECT_EQ(starts_of(listing(rule, c.from, c.to)), c.starts) << c.text << " from " << c.from;
    }
}

}  // namespace

class RepeatCompile : public RepeatTest {};

TEST_F(RepeatCompile, DailyAtTwoTimes) {
    // Two times give two alternatives: the later time on the same day, or the next day at the
    // first time. From 10:00 the first one gives 17:00. From 17:00 it would give the start itself,
    // which does not count as later, so the next day at 09:00 wins.
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400,61200;", 1);
    EXPECT_EQ(compiled(rule), expression_of({{T::ChoiceOpen, 0, ""}, {T::SetHour, 17, ""}, {T::SetMinute, 0, ""},
                                             {T::SetSecond, 0, ""}, {T::ChoiceOr, 0, ""}, {T::AddDay, 1, ""},
                                             {T::SetHour, 9, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                             {T::ChoiceClose, 0, ""}}));
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 10), nullptr), at(2024, 3, 5, 17));
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 17), nullptr), at(2024, 3, 6, 9));
}

// Monthly rules go to the 1st with SetDay 0 before AddMonth, so that the step starts from a day
// that each month has; from 31 January a plain step would aim at 31 February. The day code is
// applied last. In the yearly rules 1102 splits into month 5 and day 2, both counted from 0, and
// 5221 into week 22 and weekday 1. One day needs no choice; two days give four alternatives, two
// for this period and two for the next.
TEST_F(RepeatCompile, TermsByType) {
    struct Case {
        const char* text;
        HVDateExp expected;
    };
    const Case cases[] = {
        {"T=2@N=3;", expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                    {T::AddDay, 3, ""}})},
        // Several days: each of this period and of the next step, the earliest later wins.
        {"T=3@N=1@D=1,3@A=32400;",
         expression_of({{T::ChoiceOpen, 0, ""}, {T::SetWeekday, 1, ""}, {T::ChoiceOr, 0, ""}, {T::SetWeekday, 3, ""},
                        {T::ChoiceOr, 0, ""}, {T::AddWeek, 1, ""}, {T::SetWeekday, 1, ""}, {T::ChoiceOr, 0, ""},
                        {T::AddWeek, 1, ""}, {T::SetWeekday, 3, ""}, {T::ChoiceClose, 0, ""}, {T::SetHour, 9, ""},
                        {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""}})},
        {"T=4@N=1@D=-1;", expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                         {T::SetDay, 0, ""}, {T::AddMonth, 1, ""}, {T::SetDay, -1, ""}})},
        {"T=4@N=2@D=95;", expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                         {T::SetDay, 0, ""}, {T::AddMonth, 2, ""}, {T::SetWeekday, 95, ""}})},
        // A day of a month: the month first, then the day in it.
        {"T=5@N=1@D=1102,5221;",
         expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""}, {T::ChoiceOpen, 0, ""},
                        {T::SetMonth, 5, ""}, {T::SetDay, 2, ""}, {T::ChoiceOr, 0, ""}, {T::SetWeek, 22, ""},
                        {T::SetWeekday, 1, ""}, {T::ChoiceOr, 0, ""}, {T::AddYear, 1, ""}, {T::SetMonth, 5, ""},
                        {T::SetDay, 2, ""}, {T::ChoiceOr, 0, ""}, {T::AddYear, 1, ""}, {T::SetWeek, 22, ""},
                        {T::SetWeekday, 1, ""}, {T::ChoiceClose, 0, ""}})},
        {"T=5@N=1@D=1951;", expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                           {T::AddYear, 1, ""}, {T::SetMonth, 9, ""}, {T::SetWeekday, 51, ""}})},
        {"T=1@N=5400;", expression_of({{T::AddSecond, 5400, ""}})},
        {"T=8;", expression_of({{T::AddDay, 3650, ""}})},
        {"T=0;", expression_of({{T::AddDay, 3650, ""}})},
        {"T=7@S=000000000002020000000;", expression_of({{T::ChoiceOpen, 0, ""}, {T::ChoiceClose, 0, ""}})},
        {"T=7@S=001009000002025000000,000000000002020000000;",
         expression_of({{T::ChoiceOpen, 0, ""}, {T::SetDay, 0, ""}, {T::SetMonth, 0, ""}, {T::SetYear, 2025, ""},
                        {T::SetHour, 9, ""}, {T::SetMinute, 10, ""}, {T::SetSecond, 0, ""},
                        {T::ChoiceClose, 0, ""}})},
    };
    for (const Case& c : cases) {
        HVDateRepeat rule = rule_of(c.text, 1);
        EXPECT_EQ(compiled(rule), c.expected) << c.text << ":" << rule.compiled_expression().to_text();
    }
}

TEST_F(RepeatCompile, CodesThatNameNoDayAndHugeStepsAreLeftOutOrBounded) {
    // Neither the smallest integer nor 7 is a weekday code, so Monday alone remains and no choice
    // is compiled. The step is held at 521800 weeks, 3652600 days or about ten thousand years,
    // which keeps date arithmetic from overflowing.
    HVDateRepeat rule = rule_of("T=3@N=2147483647@D=-2147483648,1,7;", 1);
    EXPECT_EQ(compiled(rule), expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                             {T::AddWeek, 521800, ""}, {T::SetWeekday, 1, ""}}));
    // A bounded step still has to lead far forward; a date that wrapped round would fall before
    // the start.
    EXPECT_TRUE(rule.next_after(at(2024, 3, 5), nullptr) > at(9000, 1, 1));
    // 2400 and 5530 fit the pattern of year codes but name no existing day or week, so 3 June is
    // the one day left.
    HVDateRepeat yearly = rule_of("T=5@N=1@D=2400,5530,1102;", 1);
    EXPECT_EQ(compiled(yearly), expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""},
                                               {T::AddYear, 1, ""}, {T::SetMonth, 5, ""}, {T::SetDay, 2, ""}}));
}

TEST_F(RepeatCompile, SetDatesAfterNowOnly) {
    HVDateRepeat rule;
    // 1 March is past by the clock of the test and gets no terms. That is decided while compiling,
    // from the current time, and not from the date later handed to next_after.
    rule.set_dates({at(2024, 3, 1, 9), at(2024, 3, 8, 9, 10), at(2024, 3, 9, 9)});
    rule.compile(nullptr);
    EXPECT_EQ(rule.compiled_expression().size(), 15);  // ( six terms | six terms )
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 12), nullptr), at(2024, 3, 8, 9, 10));
}

TEST_F(RepeatCompile, WorkDayTermsNeedAConfiguration) {
    HVRepeatConfig owner;
    HVDateRepeat rule = rule_of("T=2@N=1@W=1;", 1);
    HVDateRepeat plain = rule_of("T=2@N=1;", 1);
    // Without a configuration nothing can say what a work day is, so the rule compiles as if it
    // had no work day setting.
    EXPECT_EQ(compiled(rule), compiled(plain));
    HVDateExp withWork = compiled(rule, &owner);
    // Must stop the test when it fails, because the next line reads the term at size - 1.
    ASSERT_GT(withWork.size(), 0);
    EXPECT_EQ(withWork.term(withWork.size() - 1), HVDateExpTerm(T::WorkDay, 0, ""));
    HVDateRepeat only = rule_of("T=2@N=1@W=2;", 1);
    HVDateExp fixed = compiled(only, &owner);
    EXPECT_EQ(fixed.term(fixed.size() - 1), HVDateExpTerm(T::Fixed, 0, ""));
    HVDateRepeat available = rule_of("T=2@N=1@W=3;", 1);
    // The work day term stands last, after the time and the step, so that it acts on the finished
    // date.
    EXPECT_EQ(compiled(available, &owner),
              expression_of({{T::SetHour, 0, ""}, {T::SetMinute, 0, ""}, {T::SetSecond, 0, ""}, {T::AddDay, 1, ""},
                             {T::WorkDay, 0, ""}}));
}

TEST_F(RepeatCompile, OffsetExpressions) {
    struct Case {
        const char* text;
        int capabilities;
        HVDateExp expected;
    };
    // The same stored 3610 gives plus 3600 seconds under capabilities 2 and minus 3600 under 3,
    // where the occurrence is the end and the offset leads back to the start. With no offset
    // stored, capabilities 3 refer to LAST. Small values are not lengths: 2 compiles to a term of
    // its own, not to 2 seconds.
    const Case cases[] = {
        {"T=2@O=3610;", 2, expression_of({{T::Relative, 0, "TIME"}, {T::AddSecond, 3600, ""}})},
        {"T=2@O=3610;", 3, expression_of({{T::Relative, 0, "TIME"}, {T::AddSecond, -3600, ""}})},
        {"T=2@O=-261210;", 3,
         expression_of({{T::Relative, 0, "TIME"}, {T::AddDay, -2, ""}, {T::SetHour, 17, ""}, {T::SetMinute, 0, ""},
                        {T::SetSecond, 0, ""}})},
        {"T=2@O=-61210;", 2,
         expression_of({{T::Relative, 0, "TIME"}, {T::SetHour, 17, ""}, {T::SetMinute, 0, ""},
                        {T::SetSecond, 0, ""}})},
        // A stored time of day past midnight (27:00) keeps its clock time.
        {"T=2@O=-97210;", 2,
         expression_of({{T::Relative, 0, "TIME"}, {T::SetHour, 3, ""}, {T::SetMinute, 0, ""},
                        {T::SetSecond, 0, ""}})},
        {"T=2;", 3, expression_of({{T::Relative, 0, "LAST"}})},
        {"T=2@O=2;", 3, expression_of({{T::Yesterday, 0, ""}})},
    };
    for (const Case& c : cases) {
        HVDateRepeat rule = rule_of(c.text, c.capabilities);
        rule.compile(nullptr);
        EXPECT_EQ(rule.compiled_offset_expression(), c.expected) << c.text;
    }
}

// next_after compiles when needed and keeps the result, so each setter has to drop it. If
// set_interval did not, the second search would still step by one day and answer 6 March instead
// of 7 March. set_times likewise has to move the answer to 01:00.
TEST_F(RepeatCompile, ChangesDiscardTheCompiledState) {
    HVDateRepeat rule = rule_of("T=2@N=1;", 1);
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 12), nullptr), at(2024, 3, 6));
    EXPECT_TRUE(rule.is_compiled());
    rule.set_interval(2);
    EXPECT_FALSE(rule.is_compiled());
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 12), nullptr), at(2024, 3, 7));
    rule.set_times({HVDuration::from_seconds(3600)});
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 12), nullptr), at(2024, 3, 7, 1));
}

TEST_F(RepeatCompile, NotRepeatingHasNoNextOccurrence) {
    HVDateRepeat rule;
    // The end of time is the answer for no further occurrence; callers must test for it before
    // using the date.
    EXPECT_TRUE(rule.next_after(at(2024, 3, 5), nullptr).is_end_of_time());
}

class RepeatOccurrences : public RepeatTest {};

TEST_F(RepeatOccurrences, ExcludedDaysAreSkipped) {
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400;", 1);
    rule.exclude_day(at(2024, 3, 6));
    // The daily step first meets 6 March at 09:00, which is excluded, so the search must go on
    // from there to the 7th and not give up.
    EXPECT_EQ(rule.next_after(at(2024, 3, 5, 10), nullptr), at(2024, 3, 7, 9));
    EXPECT_EQ(starts_of(listing(rule, at(2024, 3, 6), at(2024, 3, 9, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 7, 9), at(2024, 3, 8, 9), at(2024, 3, 9, 9)}));
}

TEST_F(RepeatOccurrences, ASearchThroughALongExclusionEnds) {
    // A rule by the second would need some 63 million steps, 730 days of 86400 seconds, to get
    // past this exclusion. The search stops long before that.
    HVDateRepeat rule = rule_of("T=1@N=1;", 1);
    rule.exclude_range(HVDateSlot::from_range(at(2024, 3, 5), at(2026, 3, 5), true));
    const HVDate from = at(2024, 3, 5, 10);
    // A search that was given up returns the date it started from, unlike the end of time for a
    // rule without a further occurrence. A caller that loops on next_after must check that the
    // date has moved on.
    EXPECT_EQ(rule.next_after(from, nullptr), from);
    EXPECT_TRUE(listing(rule, from, at(2024, 3, 6)).empty());
}

// next_after looks for dates later than its start, so stepping straight from midnight would pass
// over an occurrence at that very moment. The listing includes the window's start: a rule at
// midnight lists 6 March itself.
TEST_F(RepeatOccurrences, WindowStartingAtMidnightKeepsItsFirstDay) {
    HVDateRepeat midnight = rule_of("T=2@N=1;", 1);
    EXPECT_EQ(starts_of(listing(midnight, at(2024, 3, 6), at(2024, 3, 8, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 6), at(2024, 3, 7), at(2024, 3, 8)}));
    HVDateRepeat morning = rule_of("T=2@N=1@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(morning, at(2024, 3, 6), at(2024, 3, 8, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 6, 9), at(2024, 3, 7, 9), at(2024, 3, 8, 9)}));
    // Starting after the first day's occurrence does not bring it in.
    EXPECT_EQ(starts_of(listing(morning, at(2024, 3, 6, 10), at(2024, 3, 7, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 7, 9)}));
}

// Every kind of rule: a window that starts at midnight of an occurrence's day lists it first.
TEST_F(RepeatOccurrences, WindowStartingOnAnOccurrenceDayListsItFirst) {
    struct Case {
        const char* text;
        HVDate from;
        HVDate first;
        HVDate second;
    };
    const Case cases[] = {
        {"T=2@N=1@A=32400,61200;", at(2024, 3, 6), at(2024, 3, 6, 9), at(2024, 3, 6, 17)},
        {"T=3@N=1@D=2@A=32400;", at(2024, 3, 5), at(2024, 3, 5, 9), at(2024, 3, 12, 9)},
        {"T=3@N=1@D=0@A=32400;", at(2024, 3, 10), at(2024, 3, 10, 9), at(2024, 3, 17, 9)},
        {"T=4@N=1@D=-1@A=32400;", at(2024, 3, 31), at(2024, 3, 31, 9), at(2024, 4, 30, 9)},
        {"T=4@N=1@D=0;", at(2024, 4, 1), at(2024, 4, 1), at(2024, 5, 1)},
        {"T=4@N=1@D=51@A=32400;", at(2024, 3, 11), at(2024, 3, 11, 9), at(2024, 4, 8, 9)},
        {"T=5@N=1@D=1102@A=32400;", at(2025, 6, 3), at(2025, 6, 3, 9), at(2026, 6, 3, 9)},
        {"T=5@N=1@D=100;", at(2025, 1, 1), at(2025, 1, 1), at(2026, 1, 1)},
    };
    for (const Case& c : cases) {
        HVDateRepeat rule = rule_of(c.text, 1);
        // The window has no end, so the maximum of 2 is what stops the listing. Two results show
        // both that the first day is found and that the step from it is right.
        const std::vector<HVDateSlot> out = listing(rule, c.from, HVDate::end_of_time(), 2);
        EXPECT_EQ(starts_of(out), (std::vector<HVDate>{c.first, c.second})) << c.text << " from " << c.from;
    }
}

TEST_F(RepeatOccurrences, WindowStartingBetweenOccurrencesOfWeeksAndMonths) {
    HVDateRepeat weekly = rule_of("T=3@N=1@D=1,3@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(weekly, at(2024, 3, 4, 8), at(2024, 3, 11, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 4, 9), at(2024, 3, 6, 9), at(2024, 3, 11, 9)}));
    // With weeks starting on Sunday, setting a weekday may lead to another date. Monday and
    // Wednesday of the same week must come out as before. The setting is made on the shared
    // locale, so the listings that follow in this test run under it too.
    HVLocale::instance()->set_first_day(0);
    EXPECT_EQ(starts_of(listing(weekly, at(2024, 3, 4), at(2024, 3, 6, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 4, 9), at(2024, 3, 6, 9)}));
    HVDateRepeat monthly = rule_of("T=4@N=1@D=14@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(monthly, at(2024, 3, 15), at(2024, 4, 30))),
              (std::vector<HVDate>{at(2024, 3, 15, 9), at(2024, 4, 15, 9)}));
    HVDateRepeat lastFriday = rule_of("T=4@N=1@D=95@A=32400;", 1);
    const std::vector<HVDateSlot> fridays = listing(lastFriday, at(2025, 1, 1), at(2026, 1, 1));
    // Every month has a last Friday, so a year gives 12. The step must go by months: a fixed
    // number of weeks would miss one or list one twice.
    ASSERT_EQ(fridays.size(), 12u);
    EXPECT_EQ(fridays[0].m_start, at(2025, 1, 31, 9));
    HVDateRepeat yearly = rule_of("T=5@N=1@D=1102@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(yearly, at(2025, 1, 1), at(2026, 1, 1))), (std::vector<HVDate>{at(2025, 6, 3, 9)}));
}

// The days of a rule are kept in code order, which is not their order in a month:
// the last day (-1) comes before the 1st Sunday (40). No occurrence may be skipped.
TEST_F(RepeatOccurrences, MixedDayCodesListEveryDayOfTheMonth) {
    HVDateRepeat rule = rule_of("T=4@N=1@D=-1,40@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(rule, at(2024, 3, 1), at(2024, 5, 31, 23, 59, 59))),
              (std::vector<HVDate>{at(2024, 3, 3, 9), at(2024, 3, 31, 9), at(2024, 4, 7, 9), at(2024, 4, 30, 9),
                                   at(2024, 5, 5, 9), at(2024, 5, 31, 9)}));
}

// One compiled alternative for several times sets the later hour on the day the search stands on,
// as in DailyAtTwoTimes. That holds just where this day belongs to the rule. Searching from Monday
// 4 March, a Friday rule must not take Monday 17:00 but go on to 8 March, where both times count.
TEST_F(RepeatOccurrences, SeveralTimesListOnlyTheRulesDays) {
    struct Case {
        const char* text;
        HVDate from;
        HVDate to;
        std::vector<HVDate> starts;
    };
    const Case cases[] = {
        // A week view from Monday of a rule on Fridays: no Monday 17:00.
        {"T=3@N=1@D=5@A=32400,61200;", at(2024, 3, 4), at(2024, 3, 10, 23, 59, 59),
         {at(2024, 3, 8, 9), at(2024, 3, 8, 17)}},
        {"T=3@N=1@D=5@A=32400,61200;", at(2024, 3, 9, 10), at(2024, 3, 15, 12),
         {at(2024, 3, 15, 9)}},
        {"T=4@N=1@D=14@A=32400,61200;", at(2024, 3, 1, 10), at(2024, 4, 30),
         {at(2024, 3, 15, 9), at(2024, 3, 15, 17), at(2024, 4, 15, 9), at(2024, 4, 15, 17)}},
        // On a listed day the later time of that day comes first, as before.
        {"T=3@N=1@D=5@A=32400,61200;", at(2024, 3, 8, 10), at(2024, 3, 15, 12),
         {at(2024, 3, 8, 17), at(2024, 3, 15, 9)}},
        {"T=2@N=1@A=32400,61200;", at(2024, 3, 6, 10), at(2024, 3, 7, 12),
         {at(2024, 3, 6, 17), at(2024, 3, 7, 9)}},
    };
    for (const Case& c : cases) {
        HVDateRepeat rule = rule_of(c.text, 1);
        EXPECT_EQ(starts_of(listing(rule, c.from, c.to)), c.starts) << c.text << " from " << c.from;
    }
}

// With no begin the window start sets the phase: two days after 6 March is the 8th. The 6th itself
// is not listed, and 10 March at 09:00 lies past the end of the window at midnight.
TEST_F(RepeatOccurrences, LongerIntervalsKeepThePhaseOfTheWindowStart) {
    HVDateRepeat everyOther = rule_of("T=2@N=2@A=32400;", 1);
    EXPECT_EQ(starts_of(listing(everyOther, at(2024, 3, 6), at(2024, 3, 10))),
              (std::vector<HVDate>{at(2024, 3, 8, 9)}));
}

// With a longer interval the begin says which periods are in step, whatever the window.
TEST_F(RepeatOccurrences, TheBeginSetsThePhaseOfLongerIntervals) {
    // Periods in step are the begin's own period plus multiples of the interval, counted in weeks,
    // months or years and not from the window. For two weeks from 4 March that is 18 March, so the
    // week of the 11th is passed over. By seconds, 5 March 10:15 to 6 March 13:15 is 27 hours,
    // exactly 18 steps of 90 minutes.
    expect_listings({
        // The window starts inside the rule's first period, before its first occurrence.
        {"T=3@N=2@D=1,3@A=32400;", at(2024, 3, 4), at(2024, 3, 4), at(2024, 3, 24, 23, 59, 59),
         {at(2024, 3, 4, 9), at(2024, 3, 6, 9), at(2024, 3, 18, 9), at(2024, 3, 20, 9)}},
        // A later period in step with the begin.
        {"T=3@N=2@D=1,3@A=32400;", at(2024, 3, 4), at(2024, 3, 18), at(2024, 3, 24, 23, 59, 59),
         {at(2024, 3, 18, 9), at(2024, 3, 20, 9)}},
        // Starting after the period's first occurrence changes nothing.
        {"T=3@N=2@D=1,3@A=32400;", at(2024, 3, 4), at(2024, 3, 5), at(2024, 3, 24, 23, 59, 59),
         {at(2024, 3, 6, 9), at(2024, 3, 18, 9), at(2024, 3, 20, 9)}},
        {"T=2@N=2@A=32400;", at(2024, 3, 6), at(2024, 3, 6), at(2024, 3, 10, 23, 59, 59),
         {at(2024, 3, 6, 9), at(2024, 3, 8, 9), at(2024, 3, 10, 9)}},
        {"T=2@N=2@A=32400,61200;", at(2024, 3, 2), at(2024, 3, 6), at(2024, 3, 8, 12),
         {at(2024, 3, 6, 9), at(2024, 3, 6, 17), at(2024, 3, 8, 9)}},
        {"T=4@N=2@D=0,14@A=32400;", at(2024, 1, 1), at(2024, 3, 1), at(2024, 4, 30),
         {at(2024, 3, 1, 9), at(2024, 3, 15, 9)}},
        {"T=5@N=2@D=100,1102@A=32400;", at(2022, 1, 1), at(2024, 1, 1), at(2024, 12, 31),
         {at(2024, 1, 1, 9), at(2024, 6, 3, 9)}},
        // Windows out of step with the begin: weeks of 4 and 18 March are in step, the
        // window starts in the week of the 11th.
        {"T=3@N=2@D=1,3@A=32400;", at(2024, 3, 4), at(2024, 3, 11), at(2024, 3, 31),
         {at(2024, 3, 18, 9), at(2024, 3, 20, 9)}},
        {"T=2@N=2@A=32400;", at(2024, 3, 5), at(2024, 3, 6), at(2024, 3, 12),
         {at(2024, 3, 7, 9), at(2024, 3, 9, 9), at(2024, 3, 11, 9)}},
        // January, March and May are in step; the window starts in February.
        {"T=4@N=2@D=0,14@A=32400;", at(2024, 1, 1), at(2024, 2, 1), at(2024, 5, 31),
         {at(2024, 3, 1, 9), at(2024, 3, 15, 9), at(2024, 5, 1, 9), at(2024, 5, 15, 9)}},
        {"T=5@N=2@D=1102@A=32400;", at(2023, 1, 1), at(2024, 1, 1), at(2027, 12, 31),
         {at(2025, 6, 3, 9), at(2027, 6, 3, 9)}},
        // By seconds: every 90 minutes from 10:15 keeps 10:15's phase.
        {"T=1@N=5400;", at(2024, 3, 5, 10, 15), at(2024, 3, 6, 12), at(2024, 3, 6, 16),
         {at(2024, 3, 6, 13, 15), at(2024, 3, 6, 14, 45)}},
        {"T=1@N=5400;", at(2024, 3, 5, 10, 15), at(2024, 3, 6, 13, 15), at(2024, 3, 6, 14, 45),
         {at(2024, 3, 6, 13, 15), at(2024, 3, 6, 14, 45)}},
    });
}

// The days of months and years that some periods lack, and the other codes beside them.
TEST_F(RepeatOccurrences, DaysThatSomePeriodsLackAreListedOnlyWhereTheyExist) {
    // Code 30 is the 31st: a shorter month is left out, and the date neither rolls into the next
    // month nor moves to the last day. Code 85 is the 5th Friday, which just four months of 2024
    // have. 299 is the last day of February and follows leap years, while 328 is 29 February and
    // exists in leap years alone.
    expect_listings({
        {"T=4@N=1@D=30;", HVDate(), at(2023, 1, 1), at(2023, 8, 31),
         {at(2023, 1, 31), at(2023, 3, 31), at(2023, 5, 31), at(2023, 7, 31), at(2023, 8, 31)}},
        {"T=4@N=1@D=85;", HVDate(), at(2024, 1, 1), at(2024, 12, 31),
         {at(2024, 3, 29), at(2024, 5, 31), at(2024, 8, 30), at(2024, 11, 29)}},
        {"T=4@N=1@D=30,40;", HVDate(), at(2023, 1, 1), at(2023, 4, 30),
         {at(2023, 1, 1), at(2023, 1, 31), at(2023, 2, 5), at(2023, 3, 5), at(2023, 3, 31), at(2023, 4, 2)}},
        {"T=5@N=1@D=299;", HVDate(), at(2023, 1, 1), at(2025, 12, 31),
         {at(2023, 2, 28), at(2024, 2, 29), at(2025, 2, 28)}},
        {"T=5@N=1@D=328;", HVDate(), at(2023, 1, 1), at(2029, 12, 31), {at(2024, 2, 29), at(2028, 2, 29)}},
        {"T=5@N=1@D=1951;", HVDate(), at(2023, 1, 1), at(2024, 12, 31), {at(2023, 10, 9), at(2024, 10, 14)}},
    });
    // A day no period in step has gives no occurrence at all.
    HVDateRepeat never = rule_of("T=4@N=12@D=30;", 1);
    // Twelve months from April lead to April again, which has no 31st. The search must see that no
    // step will help and report the end of time, even for a window without an end.
    EXPECT_TRUE(never.next_after(at(2024, 4, 15), nullptr).is_end_of_time());
    EXPECT_TRUE(listing(never, at(2024, 4, 15), HVDate::end_of_time(), 3).empty());
}

TEST_F(RepeatOccurrences, MaximumAndCurrentSlot) {
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400;", 1);
    const HVDateSlot current = HVDateSlot::from_date(at(2024, 3, 7, 9));
    // The current slot takes the first place and counts towards the maximum, so a maximum of 1
    // returns it alone. 6 March at 09:00 lies in the window too but comes before the current
    // occurrence and is not listed.
    std::vector<HVDateSlot> out = listing(rule, at(2024, 3, 6), HVDate::end_of_time(), 1, current);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], current);
    // The listing goes on from the current occurrence when it lies in the window.
    out = listing(rule, at(2024, 3, 6), HVDate::end_of_time(), 3, current);
    EXPECT_EQ(starts_of(out), (std::vector<HVDate>{at(2024, 3, 7, 9), at(2024, 3, 8, 9), at(2024, 3, 9, 9)}));
}

TEST_F(RepeatOccurrences, AnOpenListingStopsAtTheRuleEnd) {
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400;", 1);
    // From 6 March 10:00 the occurrences up to the end are those of 7, 8 and 9 March; the last
    // one, at 09:00, still comes before the end at 12:00.
    rule.set_end(at(2024, 3, 9, 12), false);
    EXPECT_EQ(listing(rule, at(2024, 3, 6, 10), HVDate::end_of_time()).size(), 3u);
    HVDateRepeat endless = rule_of("T=1@N=60;", 1);
    // With neither a rule end, a window end nor a maximum, the listing stops by itself at 100000
    // entries, which bounds time and memory. A caller cannot take this as the full set of
    // occurrences.
    EXPECT_EQ(listing(endless, at(2024, 3, 6), HVDate::end_of_time()).size(), 100000u);
}

TEST_F(RepeatOccurrences, AWindowEndingBeforeItStartsListsNothing) {
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400;", 1);
    const HVDateSlot backwards = HVDateSlot::from_range(at(2024, 3, 10), at(2024, 3, 5), false);
    // Both kinds of call are tried, without a limit and with one. A reversed window is no error
    // but simply holds nothing.
    for (int maximum : {0, 3}) {
        std::vector<HVDateSlot> out;
        EXPECT_FALSE(is_error(rule.list_occurrences(HVDateSlot(), backwards, maximum, nullptr, out)));
        EXPECT_TRUE(out.empty()) << maximum;
    }
}

TEST_F(RepeatOccurrences, AWalkToAFarBeginEnds) {
    HVDateRepeat rule = rule_of("T=1@N=60;", 1);
    // The begin lies 730 days after the window start, more than a million steps of one minute. The
    // walk is given up before it gets there, so the result is empty although the rule has
    // occurrences after its begin.
    rule.set_begin(at(2026, 3, 5), false);
    EXPECT_TRUE(listing(rule, at(2024, 3, 5), HVDate::end_of_time(), 5).empty());
}

// Two-day steps from 5 March meet the 7th, 9th, 11th and 13th. The 7th lies before the begin and
// is left out, and the others are in step with the begin as well.
TEST_F(RepeatOccurrences, OccurrencesBeforeTheBeginAreWalkedButNotListed) {
    HVDateRepeat rule = rule_of("T=2@N=2@A=32400;", 1);
    rule.set_begin(at(2024, 3, 9), false);
    EXPECT_EQ(starts_of(listing(rule, at(2024, 3, 5, 10), at(2024, 3, 14))),
              (std::vector<HVDate>{at(2024, 3, 9, 9), at(2024, 3, 11, 9), at(2024, 3, 13, 9)}));
}

TEST_F(RepeatOccurrences, OffsetsGiveTheOtherEnd) {
    // Under capabilities 2 the occurrence is the start of the slot, and the offset of 3600 seconds
    // gives its end.
    HVDateRepeat starts = rule_of("T=2@N=1@A=32400@O=3610;", 2);
    std::vector<HVDateSlot> out = listing(starts, at(2024, 3, 6), at(2024, 3, 6, 23, 59, 59));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], HVDateSlot::from_range(at(2024, 3, 6, 9), at(2024, 3, 6, 10), true));

    // Under capabilities 3 the occurrence at 17:00 is the end. The offset 132410 is 100000 + 32400
    // + 10, so the start is one day earlier at 09:00.
    HVDateRepeat due = rule_of("T=2@N=1@A=61200@O=-132410;", 3);
    out = listing(due, at(2024, 3, 6), at(2024, 3, 6, 23, 59, 59));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], HVDateSlot::from_range(at(2024, 3, 5, 9), at(2024, 3, 6, 17), true));

    // With no offset stored, a slot starts where the previous occurrence was. The first one has no
    // predecessor in the listing, so it starts at the window's own start, 18:00.
    HVDateRepeat sinceLast = rule_of("T=2@N=1@A=61200;", 3);
    out = listing(sinceLast, at(2024, 3, 6, 18), at(2024, 3, 8, 23, 59, 59));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], HVDateSlot::from_range(at(2024, 3, 6, 18), at(2024, 3, 7, 17), true));
    EXPECT_EQ(out[1], HVDateSlot::from_range(at(2024, 3, 7, 17), at(2024, 3, 8, 17), true));
}

TEST_F(RepeatOccurrences, OccurrenceSlot) {
    HVDateRepeat rule = rule_of("T=2@N=1@A=32400@O=3610;", 2);
    EXPECT_EQ(rule.occurrence_slot(at(2024, 3, 5, 9), at(2024, 3, 6, 9), at(2024, 3, 5, 10), nullptr),
              HVDateSlot::from_range(at(2024, 3, 6, 9), at(2024, 3, 6, 10), true));
    // The rule's own offset is measured from the occurrence, so the first and third dates may be
    // unset without changing the slot.
    EXPECT_EQ(rule.occurrence_slot(HVDate(), at(2024, 3, 6, 9), HVDate(), nullptr),
              HVDateSlot::from_range(at(2024, 3, 6, 9), at(2024, 3, 6, 10), true));
    HVDateRepeat last = rule_of("T=2@N=1@A=32400;", 3);
    // Here the slot starts at the third date, 10:00, and not at the first, 09:00.
    EXPECT_EQ(last.occurrence_slot(at(2024, 3, 5, 9), at(2024, 3, 6, 9), at(2024, 3, 5, 10), nullptr),
              HVDateSlot::from_range(at(2024, 3, 5, 10), at(2024, 3, 6, 9), true));
}

TEST_F(RepeatOccurrences, SyncWithASlot) {
    HVDateRepeat monthly = rule_of("T=4@N=1@D=-2;", 1);
    // March has 31 days, so the 30th is the second last, which is what code -2 asks for. The slot
    // already fits the day, and nothing needs changing.
    const HVDateSlot on30th = HVDateSlot::from_date(at(2024, 3, 30, 10));
    EXPECT_FALSE(monthly.sync_offset_with_slot(on30th, true));
    const HVDateSlot on29th = HVDateSlot::from_date(at(2024, 3, 29, 10));
    // With true the call just reports whether a change is needed. The rule stays as it is, which
    // is why the following call with false still finds something to change.
    EXPECT_TRUE(monthly.sync_offset_with_slot(on29th, true));
    EXPECT_TRUE(monthly.sync_offset_with_slot(on29th, false));
    // The rule counted from the end of the month and goes on doing so: the 29th of 31 days becomes
    // -3, not the code 28. The slot's 10:00 is taken over as 36000 seconds.
    EXPECT_EQ(monthly.days(), (std::vector<int>{-3}));
    EXPECT_EQ(monthly.times(), (std::vector<HVDuration>{HVDuration::from_seconds(36000)}));

    HVDateRepeat daily = rule_of("T=2@N=1@A=32400@O=3610;", 2);
    const HVDateSlot longer = HVDateSlot::from_range(at(2024, 3, 6, 9), at(2024, 3, 6, 10, 30), true);
    EXPECT_TRUE(daily.sync_offset_with_slot(longer, true));
    EXPECT_TRUE(daily.sync_offset_with_slot(longer, false));
    // The slot lasts 90 minutes, 5400 seconds, stored with the added 10. Once this is set, the
    // same slot calls for no further change.
    EXPECT_EQ(daily.offset(), 5410);
    EXPECT_FALSE(daily.sync_offset_with_slot(longer, true));

    // With two days and two times the call returns false even when it is allowed to change the
    // rule.
    HVDateRepeat twoTimesTwoDays = rule_of("T=3@N=1@D=1,3@A=32400,61200;", 2);
    EXPECT_FALSE(twoTimesTwoDays.sync_offset_with_slot(longer, false));
}
