// Repeat rule: model, setters, validation and the compact text form.
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/tests/repeattestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>

using repeattest::at;
using repeattest::OwnerConfig;
using repeattest::RepeatTest;

namespace {

// Starts from a fresh rule, because read_text only changes what the text names and would otherwise
// leave older fields in place. The check is EXPECT because the fatal ASSERT form needs a function
// returning void, so after a failed read the caller still gets the partly read rule.
HVDateRepeat read_rule(const std::string& text) {
    HVDateRepeat rule;
    EXPECT_FALSE(is_error(rule.read_text(text))) << text;
    return rule;
}

// Splits each line at its first tab, so later tabs stay in the second value. Lines without a tab
// are skipped, which lets a fixture hold blank lines.
std::vector<std::pair<std::string, std::string>> fixture_rows(const std::string& name) {
    std::istringstream in(hvtest::read_file(HV_TEST_DATA(name)));
    std::vector<std::pair<std::string, std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) rows.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return rows;
}

}  // namespace

class RepeatText : public RepeatTest {};

TEST_F(RepeatText, TextsReadAndWriteBack) {
    // These texts are already in the form the writer produces: days sorted, interval spelled out,
    // closing semicolon present. A text such as "T=2;" would not fit here, since it is written
    // back with N=1 added.
    for (const char* text : {"T=0;", "T=8;", "T=2@N=2;", "T=3@N=1@D=1,3@A=32400;", "T=4@N=1@D=-1,40;",
                             "T=5@N=1@D=1102,5221;", "T=1@N=5400;", "T=6@Y=\"Now +1 Day\";"}) {
        EXPECT_EQ(read_rule(text).write_text(), text);
    }
}

TEST_F(RepeatText, WrittenFormsOfBuiltRules) {
    HVDateRepeat rule;
    EXPECT_EQ(rule.write_text(), "T=0;");
    rule.set_type(HVDateRepeat::Choice);
    EXPECT_EQ(rule.write_text(), "T=8;");
    rule.set_type(HVDateRepeat::Days);
    rule.set_interval(2);
    EXPECT_EQ(rule.write_text(), "T=2@N=2;");
    // A change of type puts the interval back to 1, so the 2 set under Days must not show up in
    // the weekly text. The days are given as 3, 1 and come out sorted.
    rule.set_type(HVDateRepeat::Weeks);
    rule.set_days({3, 1});
    rule.set_times({HVDuration::from_seconds(32400)});
    EXPECT_EQ(rule.write_text(), "T=3@N=1@D=1,3@A=32400;");
}

TEST_F(RepeatText, TypesOutsideTheRangeReadAsNotRepeating) {
    // An unknown type is not a read error. The last number does not fit in 32 bits, so it also
    // checks that overflow does not wrap round to a valid type.
    for (const char* text : {"T=9;", "T=-3;", "T=100000000000;"}) {
        HVDateRepeat rule = read_rule(text);
        EXPECT_EQ(rule.type(), HVDateRepeat::NotRepeating) << text;
        EXPECT_EQ(rule.write_text(), "T=0;");
    }
}

TEST_F(RepeatText, KeysAreCaseInsensitiveAndSpacingIsFree) {
    // The semicolon stands between two fields here, where the writer puts @, and the last field
    // has no closing mark at all.
    EXPECT_EQ(read_rule("t = 2 ; n = 3"), read_rule("T=2@N=3;"));
    EXPECT_EQ(read_rule("T=3@D=1 3;"), read_rule("T=3@D=1,3;"));
}

TEST_F(RepeatText, ReadingKeepsFieldsTheTextDoesNotName) {
    HVDateRepeat rule;
    rule.set_type(HVDateRepeat::Days);
    rule.set_end(at(2024, 12, 31), false);
    // Reading merges into the existing rule: type and interval are replaced, while the end date
    // set before the read stays.
    ASSERT_FALSE(is_error(rule.read_text("T=3@N=2;")));
    EXPECT_EQ(rule.end(), at(2024, 12, 31));
    EXPECT_EQ(rule.interval(), 2);
}

TEST_F(RepeatText, LegacyForms) {
    struct Case {
        const char* text;
        int type;
        int interval;
        std::vector<int> days;
    };
    // Days of the month are counted from one in these forms and from zero in the rule, so 1 and 15
    // become 0 and 14. The year codes fit 100 + 200 * month + day, both from zero: 3 Jun gives 100
    // + 1000 + 2 = 1102 and 12 Sep gives 100 + 1600 + 11 = 1711. Weekdays keep the order of the
    // text, unlike set_days, which sorts them.
    const Case cases[] = {
        {"REPEAT_DAYS(9999)", HVDateRepeat::Choice, 0, {}},
        {"REPEAT_DAYS(3)", HVDateRepeat::Days, 3, {}},
        {"REPEAT_WEEKDAY(mon wed)", HVDateRepeat::Weeks, 1, {1, 3}},
        {"REPEAT_WEEKDAY(wed mon)", HVDateRepeat::Weeks, 1, {3, 1}},
        {"REPEAT_MONTHDAY(1 15)", HVDateRepeat::Months, 1, {0, 14}},
        {"REPEAT_YEARDAY(3 Jun)", HVDateRepeat::Years, 1, {1102}},
        {"REPEAT_YEARDAY(3 Jun 12 Sep)", HVDateRepeat::Years, 1, {1102, 1711}},
    };
    for (const Case& c : cases) {
        HVDateRepeat rule;
        // The rule is given times and an offset first, so that the checks below can tell clearing
        // from never having been set.
        rule.set_type(HVDateRepeat::Days);
        rule.set_times({HVDuration::from_seconds(3600)});
        rule.set_offset_duration(HVDuration::from_seconds(60));
        HVDateRepeat read = rule;
        ASSERT_FALSE(is_error(read.read_text(c.text))) << c.text;
        EXPECT_EQ(read.type(), c.type) << c.text;
        EXPECT_EQ(read.interval(), c.interval) << c.text;
        EXPECT_EQ(read.days(), c.days) << c.text;
        // These forms clear times and offset with the rest of the rule.
        EXPECT_TRUE(read.times().empty()) << c.text;
        EXPECT_EQ(read.offset(), 0) << c.text;
    }
}

TEST_F(RepeatText, ReaderMessagesMatchTheGoldenTexts) {
    const auto rows = fixture_rows("repeat/reader_errors.txt");
    // Without this an empty fixture would pass, because the loop would compare nothing.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        // The error details are shared through one instance, so they are cleared to keep the
        // message of one row from being taken for that of the next.
        HVError::instance()->clear_details();
        HVDateRepeat rule;
        const int status = rule.read_text(row.first);
        EXPECT_EQ(status_severity(status), 2) << row.first;
        EXPECT_EQ(last_message(), row.second) << row.first;
    }
}

TEST_F(RepeatText, FieldsReadBeforeAnErrorStay) {
    HVDateRepeat rule;
    // A failed read is not rolled back. T and N=4 are stored before the unknown Q stops the
    // reader, and N=9 after it is never applied. A caller that needs the old rule on failure must
    // read into a copy.
    EXPECT_TRUE(is_error(rule.read_text("T=2@N=4@Q=1@N=9;")));
    EXPECT_EQ(rule.type(), HVDateRepeat::Days);
    EXPECT_EQ(rule.interval(), 4);
    EXPECT_EQ(last_message(), "I do not understand Q in T=2@N=4@Q=1@N=9;");
}

TEST_F(RepeatText, OffsetAndWorkAreClearedOnTheirEqualsSign) {
    HVDateRepeat rule = read_rule("T=2@O=3610@W=11;");
    // The value x is not a number, yet the old offset is already gone when the error is reported.
    // The work rule survives because this text has no W.
    EXPECT_TRUE(is_error(rule.read_text("O=x;")));
    EXPECT_EQ(rule.offset(), 0);
    int mode = -1, listId = 0;
    rule.work_rule(&mode, &listId);
    EXPECT_EQ(mode, HVDateRepeat::WorkNext);
}

TEST_F(RepeatText, TypeOneWithoutIntervalReadsBackAnHour) {
    HVDateRepeat rule = read_rule("T=1;");
    EXPECT_EQ(rule.interval(), 3600);
    // A zero interval is left out of the text, so writing this rule and reading it again gives
    // 3600, not 0.
    rule.set_interval(0);
    EXPECT_EQ(rule.write_text(), "T=1;");
}

TEST_F(RepeatText, OffsetIsWrittenOnlyUnderAnOffsetMode) {
    HVDateRepeat rule = read_rule("T=2@O=3610;");
    // The offset is read without error, but it is not written until an owner with a suitable
    // configuration is attached.
    EXPECT_EQ(rule.write_text(), "T=2@N=1;");
    OwnerConfig starts(HVDateRepeat::make_capabilities(2, 0));
    rule.read_text("T=2@O=3610;");
    rule.configure(&starts);
    EXPECT_EQ(rule.write_text(), "T=2@N=1@O=3610;");
}

TEST_F(RepeatText, SetDatesWestOfUtcReadBackWhole) {
    HVDate west = at(2023, 12, 31, 22, 15, 30);
    west.set_zone(-36001);
    HVDate east = at(2025, 1, 2, 8);
    east.set_zone(72000);
    HVDateRepeat rule;
    rule.set_dates({east, west});
    const std::string text = rule.write_text();
    // A date is written as second, minute, hour, day, month, five-digit year and zone, with day
    // and month counted from zero. So 22:15:30 on 31 Dec 2023 becomes 30 15 22 30 11 02023,
    // followed by -36001. The zone fills six places, with the minus sign taking one of them. The
    // earlier date comes first although it was passed second.
    EXPECT_EQ(text, "T=7@S=301522301102023-36001,000008010002025072000;");
    HVDateRepeat back = read_rule(text);
    ASSERT_EQ(back.dates().size(), 2u);
    EXPECT_EQ(back.dates()[0], west);
    EXPECT_EQ(back.dates()[1], east);
}

TEST_F(RepeatText, SetDatesOfEveryLengthAndSignReadBackWhole) {
    // The three dates cover a fraction of a second with a negative zone, a negative zone alone,
    // and neither. They are in ascending order, so the sorting of the list does not shift the
    // indexes compared below.
    HVDate microWest = at(2024, 6, 1, 8, 30);
    microWest.set_micro(250);
    microWest.set_zone(-36001);
    HVDate west = at(2024, 6, 2, 9);
    west.set_zone(-72000);
    HVDate utc = at(2024, 6, 3, 10);
    const std::vector<HVDate> dates = {microWest, west, utc};
    HVDateRepeat rule;
    rule.set_dates(dates);
    HVDateRepeat back = read_rule(rule.write_text());
    ASSERT_EQ(back.dates().size(), dates.size()) << rule.write_text();
    for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(back.dates()[i], dates[i]) << i;
        // Compared separately, so that the test does not depend on whether date equality looks at
        // the microseconds.
        EXPECT_EQ(back.dates()[i].micro(), dates[i].micro()) << i;
    }
    EXPECT_EQ(back.write_text(), rule.write_text());
}

TEST_F(RepeatText, RangeAndExpressionsRoundTrip) {
    HVDateRepeat rule;
    rule.set_type(HVDateRepeat::Days);
    // The false flag marks the value as not fixed, and only then does it appear in the text.
    rule.set_begin(at(2024, 3, 1, 9), false);
    rule.set_end(at(2024, 6, 30), false);
    rule.exclude_day(at(2024, 3, 10, 14));
    rule.exclude_range(HVDateSlot::from_range(at(2024, 3, 20, 8), at(2024, 3, 22, 8), true));
    const std::string text = rule.write_text();
    // An excluded day takes eight digits and a range sixteen, start followed by end. Times of day
    // are not written: 14:00 on 10 March becomes 20240310.
    EXPECT_EQ(text,
              "T=2@N=1@B=\"000009000202024000000\"@E=\"000000290502024000000\""
              "@X=20240310,2024032020240322;");
    HVDateRepeat back = read_rule(text);
    EXPECT_EQ(back.write_text(), text);
    EXPECT_EQ(back.begin(), rule.begin());
    EXPECT_EQ(back.exclusions(), rule.exclusions());
}

TEST_F(RepeatText, FixedValuesAreLeftOut) {
    HVDateRepeat rule;
    // set_expression also switches the type to 6, so no set_type call is needed. With the flag
    // true, both the expression and the begin date stay out of the text.
    rule.set_expression("Now +1 Day", true);
    rule.set_begin(at(2024, 3, 1), true);
    EXPECT_EQ(rule.write_text(), "T=6;");
    rule.set_expression("Now +1 Day", false);
    EXPECT_EQ(rule.write_text(), "T=6@Y=\"Now +1 Day\";");
}

TEST_F(RepeatText, WeekDaysFollowTheFirstDayOfTheWeek) {
    HVDateRepeat rule;
    rule.set_type(HVDateRepeat::Weeks);
    // For weeks the duplicate 1 and the out-of-range 9 are dropped.
    rule.set_days({3, 1, 1, 9});
    EXPECT_EQ(rule.days(), (std::vector<int>{1, 3}));
    HVLocale::instance()->set_first_day(3);
    // With the week starting on day 3, the order runs 3, 4, 5, 6, 0, 1, 2, so 0 and 1 sort after
    // 6.
    rule.set_days({0, 1, 3, 6});
    EXPECT_EQ(rule.days(), (std::vector<int>{3, 6, 0, 1}));
    rule.set_type(HVDateRepeat::Months);
    // Under Months, negative days are accepted and duplicates are kept; the list is only sorted.
    rule.set_days({5, -1, 5});
    EXPECT_EQ(rule.days(), (std::vector<int>{-1, 5, 5}));
}

TEST_F(RepeatText, ChangingTheTypeKeepsWhatTheNewTypeUses) {
    HVDateRepeat rule = read_rule("T=3@N=2@D=1@A=32400@W=1;");
    OwnerConfig starts(HVDateRepeat::make_capabilities(2, 0));
    rule.configure(&starts);
    rule.set_type(HVDateRepeat::Days);
    // Times, offset and work rule carry over from Weeks to Days, while the weekday list is dropped
    // and the interval goes back from 2 to 1.
    EXPECT_EQ(rule.write_text(), "T=2@N=1@A=32400@O=3610@W=1;");
    rule.set_end(at(2024, 9, 1), false);
    rule.exclude_day(at(2024, 3, 6));
    // Passing through NotRepeating wipes the end, exclusions, times, offset and work rule, and
    // going back to Days restores none of them. The default offset does not return either,
    // although the same configuration is still in use.
    rule.set_type(HVDateRepeat::NotRepeating);
    rule.set_type(HVDateRepeat::Days);
    EXPECT_FALSE(rule.end().is_valid());
    EXPECT_EQ(rule.exclusions().size(), 0);
    EXPECT_EQ(rule.write_text(), "T=2@N=1;");
}

TEST_F(RepeatText, ValidateFollowsTheOffsetMode) {
    HVDateRepeat rule = read_rule("T=2@A=3600;");
    OwnerConfig starts(HVDateRepeat::make_capabilities(2, 0));
    rule.configure(&starts);
    // The rule had no offset, so configure supplies one hour, stored as 3600 + 10. It is not taken
    // from A=3600: the weekly rule above with A=32400 gets the same 3610.
    EXPECT_EQ(rule.offset(), 3610);
    OwnerConfig noOffset(HVDateRepeat::make_capabilities(1, 1));
    rule.configure(&noOffset);
    EXPECT_EQ(rule.offset(), 0);
    EXPECT_TRUE(rule.times().empty());
    HVDateRepeat expression;
    expression.set_expression("Now +1 Day", false);
    expression.clear_offset();
    expression.validate();
    // An expression rule without an offset gets the value 1 from validate.
    EXPECT_EQ(expression.offset(), 1);
}

TEST_F(RepeatText, OldExclusionsArePruned) {
    HVDateRepeat rule;
    rule.set_type(HVDateRepeat::Days);
    HVDateSet set;
    set.add(HVDateSlot::from_range(at(2024, 2, 2), at(2024, 2, 3, 11), true), 0);  // ended 31 days ago
    // This one starts before the limit of 4 February 12:00, thirty days before the fixed now, but
    // ends after it. It is kept, so the end of an exclusion decides and not its start.
    set.add(HVDateSlot::from_range(at(2024, 2, 4), at(2024, 2, 5, 13), true), 0);  // ended 29 days ago
    rule.set_exclusions(set);
    EXPECT_FALSE(is_error(rule.prune_exclusions()));
    ASSERT_EQ(rule.exclusions().size(), 1);
    EXPECT_EQ(rule.exclusions().at(0)->m_date.m_start, at(2024, 2, 4));
}

TEST_F(RepeatText, PruningKeepsWhatEndedWithinThirtyDays) {
    // Days before the fixed now on which each exclusion of one day ends (none
    // touching, so that none are merged); pruning takes the leading ones that
    // ended more than thirty days ago.
    const struct {
        // Values run from the oldest end to the newest, and a negative one ends after now. In {40,
        // 29} the first is removed and the second kept, leaving 1.
        std::vector<int> endedDaysAgo;
        int kept;
    } cases[] = {
        {{}, 0},          {{31}, 0},         {{29}, 1},         {{-5}, 1},      {{40, 31}, 0},
        {{40, 29}, 1},    {{29, 10}, 2},     {{60, 45, 31}, 0}, {{60, 5, 1}, 2}, {{35, 20, -3}, 2},
    };
    for (const auto& c : cases) {
        HVDateRepeat rule;
        rule.set_type(HVDateRepeat::Days);
        HVDateSet set;
        for (int days : c.endedDaysAgo) {
            const HVDate end = at(2024, 3, 5, 12) - HVDuration::from_parts(days, 0, 0);
            set.add(HVDateSlot::from_range(end - HVDuration::from_parts(1, 0, 0), end, true), 0);
        }
        rule.set_exclusions(set);
        EXPECT_FALSE(is_error(rule.prune_exclusions()));
        EXPECT_EQ(rule.exclusions().size(), c.kept) << ::testing::PrintToString(c.endedDaysAgo);
    }
}

TEST_F(RepeatText, RulesOfTypeZeroAreEqual) {
    HVDateRepeat a;
    HVDateRepeat b;
    b.set_end(at(2024, 1, 1), true);
    b.set_interval(7);
    // For type 0 the interval and end date do not count in the comparison.
    EXPECT_EQ(a, b);
    HVDateRepeat c = read_rule("T=2;");
    HVDateRepeat d = c;
    EXPECT_EQ(c, d);
    // Compiling changes the rule's state, and that state takes part in equality even though the
    // fields read from the text are the same.
    d.compile(nullptr);
    EXPECT_NE(c, d);
}

TEST_F(RepeatText, PeriodDays) {
    struct Case {
        // Type 1 counts its interval in seconds, so 43200 / 86400 gives half a day, and type 5
        // counts years of 365 days. The weekly rule expects 3, not the 3.5 of an exact seven days
        // over two.
        const char* text;
        double days;
    } const cases[] = {{"T=0;", 3650.0}, {"T=1@N=43200;", 0.5},      {"T=2@N=3;", 3.0},
                       {"T=3@N=1@D=1,3;", 3.0}, {"T=4@N=1@D=0,14;", 15.0}, {"T=5@N=2;", 730.0},
                       {"T=6@Y=\"Now\";", 365.0}, {"T=7;", 3650.0},    {"T=8;", 3650.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(read_rule(c.text).period_days(), c.days) << c.text;
}

TEST_F(RepeatText, WorkRuleEncoding) {
    struct Case {
        int mode, listId, stored, decodedMode, decodedId;
    } const cases[] = {{1, -1, 1, 1, -1},  {2, -1, 2, 2, -1},         {3, -1, 3, 3, -1},
                       {1, 4, 14, 1, 4},   {2, 4, -4, 2, 4},          {3, 4, 1000000004, 3, 4},
                       {0, 4, 0, 0, 0},    {2, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        HVDateRepeat rule = read_rule("T=2;");
        rule.set_work(c.mode, c.listId);
        std::ostringstream expected;
        expected << "T=2@N=1" << (c.stored ? "@W=" + std::to_string(c.stored) : "") << ";";
        EXPECT_EQ(rule.write_text(), expected.str());
        int mode = -1, listId = -2;
        rule.work_rule(&mode, &listId);
        EXPECT_EQ(mode, c.decodedMode) << c.stored;
        EXPECT_EQ(listId, c.decodedId) << c.stored;
    }
    HVDateRepeat rule = read_rule("T=2@W=2;");
    rule.set_work(0, -1);  // no change for the default list
    int mode = 0, listId = 0;
    rule.work_rule(&mode, &listId);
    EXPECT_EQ(mode, 2);
}

TEST_F(RepeatText, OffsetKinds) {
    struct Case {
        const char* text;
        int kind;
        int seconds;
        int days;
    } const cases[] = {{"T=2@O=3610;", 0, 3600, 0},   {"T=2@O=-261210;", 1, 61200, 2},
                       {"T=2;", 2, 0, 0},              {"T=2@O=5;", 2, 0, 0},
                       {"T=2@O=2;", 3, 0, 0},          {"T=2@O=1;", 4, 0, 0},
                       {"T=6@O=3610;", 4, 0, 0}};
    for (const Case& c : cases) {
        HVDuration duration;
        int days = 0;
        EXPECT_EQ(read_rule(c.text).offset_kind(&duration, &days), c.kind) << c.text;
        EXPECT_EQ(duration.whole_seconds(), c.seconds) << c.text;
        EXPECT_EQ(days, c.days) << c.text;
    }
    HVDateRepeat rule;
    // The return value is the time part alone, while the stored offset is the -261210 decoded in
    // the table above.
    EXPECT_EQ(rule.set_offset_days_at(HVDuration::from_seconds(61200), 2), 61200);
    EXPECT_EQ(rule.offset(), -(2 * 100000 + 61200 + 10));
}

TEST_F(RepeatText, DayCodes) {
    int first = 0, second = 0;
    // Both outputs are filled even when the result is false. 99 is 100 + 0 * 200 - 1, hence month
    // 0 and day -1. The result is true for 5221, the code make_year_week_code builds from 22 and
    // 1.
    EXPECT_FALSE(split_year_day_code(99, &first, &second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -1);
    EXPECT_TRUE(split_year_day_code(5221, &first, &second));
    EXPECT_EQ(first, 22);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(make_year_day_code(5, 2), 1102);
    EXPECT_EQ(make_year_week_code(22, 1), 5221);
    split_month_weekday_code(95, &first, &second);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 5);
}

TEST_F(RepeatText, StoredAsOneEntryAndReadFromAnUnterminatedValue) {
    HVDateRepeat rule = read_rule("T=3@N=1@D=1,3@A=32400;");
    std::string text;
    ASSERT_FALSE(is_error(rule.write_to_text(text, 0)));
    // The whole entry is compared with the fixture, so layout and line ends count as well as the
    // rule text.
    EXPECT_EQ(text, hvtest::read_file(HV_TEST_DATA("repeat/weekly_rule.txt")));
    HVDateRepeat back;
    ASSERT_FALSE(is_error(back.read_from_text(text, 0)));
    EXPECT_EQ(back.write_text(), rule.write_text());
    HVDateRepeat unterminated;
    // The value stops at the line end without a semicolon, and the closing brace must not be read
    // as part of it.
    ASSERT_FALSE(is_error(unterminated.read_from_text("{HVDateRepeat\n!r!T=2@N=5\n}\n", 0)));
    EXPECT_EQ(unterminated.write_text(), "T=2@N=5;");
}

TEST_F(RepeatText, CreateCopiesOrRefusesAnotherClass) {
    HVDateRepeat rule = read_rule("T=2@N=3;");
    HVObject* made = nullptr;
    ASSERT_FALSE(is_error(HVDateRepeat::create(&made, &rule)));
    // The caller owns the object that create returns, so it is taken over before any check that
    // could leave the test early.
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVDateRepeat&>(*copy).write_text(), "T=2@N=3;");
    HVObject other;
    made = nullptr;
    // A wrong class is reported by an exception, not by the returned status, and the output
    // pointer stays null, so there is nothing to free.
    EXPECT_THROW(HVDateRepeat::create(&made, &other), HVErrDetails);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_message(), "Dynamic cast to HVDateRepeat failed.");
}

TEST_F(RepeatText, DumpNamesEveryField) {
    HVDateRepeat rule = read_rule("T=3@N=1@D=1,3@A=32400;");
    std::ostringstream out;
    rule.dump(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(text.rfind("HVDateRepeat\n", 0), 0u);
    // The indexed labels depend on the rule above: two days give days[1] and a single time gives
    // at[0]. Labels are looked for anywhere in the output, so their order is not checked.
    for (const char* label : {"type", "interval", "days[1]", "at[0]", "work", "offset", "begin", "end",
                              "capabilities", "fixed", "state", "expr", "offsetExpr", "Base Class"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}
