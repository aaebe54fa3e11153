// Repeat rule: descriptions, offset, range and work-day texts, and the choice tables.
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/rules/hvrepeatconfig.h"
#include "LibDate/tests/repeattestsupport.h"

using repeattest::at;
using repeattest::RepeatTest;

namespace {

// A rule whose owner gives it mode 1 with no flags, unless the case says otherwise.
HVDateRepeat mode_one_rule(const std::string& text, int capabilities = 1) {
    return repeattest::rule_of(text, capabilities);
}

}  // namespace

class RepeatDescribe : public RepeatTest {};

// Times of day are seconds after midnight: 32400 / 3600 = 9 gives 09:00. For T=1 the interval
// itself is in seconds, so 5400 reads as 01:30. With capabilities 8 the time is left out of the
// text.
TEST_F(RepeatDescribe, Descriptions) {
    struct Case {
        const char* text;
        int capabilities;
        const char* description;
    } const cases[] = {
        {"T=3@N=2@D=1,3@A=32400;", 1, "Every 2 weeks on Mon, Wed at 09:00"},
        {"T=3@N=1@D=1@A=32400,61200;", 1, "Every week on Mon at 09:00, 17:00"},
        {"T=2@N=1;", 1, "Every day"},
        {"T=2@N=3@A=32400;", 8, "Every 3 days"},
        {"T=1@N=5400;", 1, "Every 01:30"},
        {"T=4@N=1@D=-1,40;", 1, "Every month on last, 1st Sunday"},
        {"T=5@N=1@D=1102;", 1, "Every year on 3-Jun"},
        {"T=6@Y=\"Now +1 Day\";", 1, "Now +1 Day"},
        {"T=8;", 1, "When I Choose."},
        {"T=0;", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode_one_rule(c.text, c.capabilities).description(nullptr), c.description) << c.text;
}

TEST_F(RepeatDescribe, SetDatesAreShownRelativeToNow) {
    HVDateRepeat rule;
    rule.set_dates({at(2024, 3, 7, 10), at(2024, 3, 20, 10, 30)});
    // The nearer date shows just its weekday and time, the later one its day and month too. The
    // expected text therefore depends on the current date under which the test runs.
    EXPECT_EQ(rule.description(nullptr), "On Thu  10:00, Wed 20/03 10:30");
    EXPECT_EQ(rule.days_text(), rule.description(nullptr));
}

TEST_F(RepeatDescribe, DayTexts) {
    struct Case {
        int code;
        const char* text;
    } const monthDays[] = {{0, "1st"}, {21, "22nd"}, {-1, "last"}, {-2, "2nd last"}, {40, "1st Sunday"},
                           {51, "2nd Monday"}, {95, "last Friday"}};
    // Codes from 0 count days from the 1st, negative ones count back from the month's end. From 40
    // on, the units are the weekday with Sunday as 0 and the tens the week: 51 is 40 + 10 + 1, the
    // 2nd Monday. The nineties mean the last such weekday.
    for (const Case& c : monthDays) EXPECT_EQ(HVDateRepeat::month_day_text(c.code), c.text) << c.code;
    // A day in a month is 200 * month + 100 + month day code, with January as 0: 1102 is 1000 +
    // 100 + 2, the 3rd of June, and 1099 has day code -1, the last of June. Weeks start at 5000:
    // 5221 is 5000 + 10 * 22 + 1, Monday of week 23.
    const Case yearDays[] = {{1102, "3-Jun"}, {1099, "last day in Jun"}, {1098, "2nd last day in Jun"},
                             {5221, "Monday week 23"}, {1140, "1st Sunday in Jun"}, {100, "1-Jan"}};
    for (const Case& c : yearDays) EXPECT_EQ(HVDateRepeat::year_day_text(c.code), c.text) << c.code;
}

// A positive offset is a length in seconds plus 10: 3610 is one hour. A negative one holds days
// and a time of day: 261210 is 2 * 100000 + 61200 + 10, two days and 17:00. Capabilities 2 measure
// it after the start, 3 before the end.
TEST_F(RepeatDescribe, OffsetTexts) {
    struct Case {
        const char* text;
        int capabilities;
        const char* offset;
    } const cases[] = {
        {"T=2@O=-261210;", 3, "2 days before at 17:00"},
        {"T=2@O=-161210;", 2, "1 day after at 17:00"},
        {"T=2@O=-61210;", 3, "Due date at 17:00"},
        {"T=2@O=-61210;", 2, "At 17:00"},
        {"T=2@O=3610;", 2, "01:00 after start."},
        {"T=2@O=90010;", 3, "1 day 01:00 before end."},
        {"T=2;", 3, "End of last repeat."},
        {"T=2;", 1, ""},
        {"T=2@O=2;", 3, ""},
        {"T=2@O=1@Z=\"Yesterday\";", 3, "Yesterday"},
        {"T=6@Z=\"Now +2 Hours\";", 1, "Now +2 Hours"},
        {"T=8;", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(mode_one_rule(c.text, c.capabilities).offset_text(), c.offset) << c.text;
}

TEST_F(RepeatDescribe, RangeTexts) {
    HVDateRepeat rule = mode_one_rule("T=2@N=1;");
    EXPECT_EQ(rule.range_text(true), "");
    rule.set_end(at(2024, 3, 20, 10, 30), false);
    EXPECT_EQ(rule.range_text(true), "To Wed 20/03 10:30");
    rule.set_begin(at(2024, 3, 7, 10), false);
    EXPECT_EQ(rule.range_text(true), "From Thu  10:00 to Wed 20/03 10:30");

    HVDateRepeat excluding = mode_one_rule("T=2@N=1;");
    // The hours given here do not reach the text: an exclusion is shown by its days, and one that
    // spans several days as first and last day.
    excluding.exclude_day(at(2024, 3, 10, 14));
    excluding.exclude_range(HVDateSlot::from_range(at(2024, 3, 20, 8), at(2024, 3, 22, 8), true));
    EXPECT_EQ(excluding.exclusions_text(), "10/03/24,20/03/24-22/03/24");
    EXPECT_EQ(excluding.range_text(true), "Excluding 10/03/24,20/03/24-22/03/24");
    // The false argument leaves the exclusions out, and as this rule has neither begin nor end,
    // nothing remains.
    EXPECT_EQ(excluding.range_text(false), "");
}

TEST_F(RepeatDescribe, WorkTexts) {
    HVRepeatConfig owner;
    struct Case {
        const char* text;
        const char* sentence;
        const char* phrase;
    } const cases[] = {
        {"T=2@W=1;", "Next work day.", " on next work day"},
        {"T=2@W=2;", "Only on work days.", " only on work days"},
        {"T=2@W=3;", "If work days available.", " if work days available"},
        {"T=2@W=14;", "Next  day.", " on next  day"},
        {"T=2;", "", ""},
    };
    // The first argument chooses between a sentence of its own and a phrase, with a leading space,
    // that description can append. Without an owner the text is empty, whatever the rule stores.
    for (const Case& c : cases) {
        HVDateRepeat rule = mode_one_rule(c.text);
        EXPECT_EQ(rule.work_text(true, &owner), c.sentence) << c.text;
        EXPECT_EQ(rule.work_text(false, &owner), c.phrase) << c.text;
        EXPECT_EQ(rule.work_text(false, nullptr), "") << c.text;
    }
    EXPECT_EQ(mode_one_rule("T=2@W=1;").description(&owner), "Every day on next work day");
}

// An interval of 1 drops the number and keeps the unit singular. T=1 counts seconds and has no
// unit word, so its text is empty.
TEST_F(RepeatDescribe, UnitAndEveryTexts) {
    EXPECT_EQ(every_text(1, "day"), "Every day");
    EXPECT_EQ(every_text(3, "day"), "Every 3 days");
    EXPECT_EQ(mode_one_rule("T=2@N=3;").unit_text(), "days");
    EXPECT_EQ(mode_one_rule("T=3;").unit_text(), "week");
    EXPECT_EQ(mode_one_rule("T=5@N=2;").unit_text(), "years");
    EXPECT_EQ(mode_one_rule("T=1;").unit_text(), "");
}

TEST_F(RepeatDescribe, ChoiceTables) {
    HVDateRepeat rule = mode_one_rule("T=5@N=1@D=1102,5221;");
    HVIdString weekdays = rule.day_choices(HVDateRepeat::Weeks, false);
    ASSERT_EQ(weekdays.size(), 7);
    EXPECT_EQ(weekdays.id_at(0), HVId(1, -1, -1));
    EXPECT_EQ(weekdays.name_at(0), "Mon");
    EXPECT_EQ(weekdays.name_at(6), "Sun");

    HVIdString monthDays = rule.day_choices(HVDateRepeat::Months, false);
    // 31 days from the start, 5 from the end, and 7 weekdays for each of six positions, 1st to 5th
    // and last: 6 * 7 = 42. The ids hold the month day codes, so -5 finds the 5th last day.
    ASSERT_EQ(monthDays.size(), 31 + 5 + 42);
    EXPECT_EQ(monthDays.name_at(30), "31st");
    EXPECT_EQ(monthDays.name_of(HVId(-5, -1, -1)), "5th last");
    EXPECT_EQ(monthDays.name_of(HVId(96, -1, -1)), "last Saturday");

    HVIdString weeks = rule.day_choices(HVDateRepeat::Years, true);
    ASSERT_EQ(weeks.size(), 53);
    EXPECT_EQ(weeks.name_at(52), "Week 53");
    // Without the weeks flag a yearly rule offers just the days it already has, here two, and not
    // a table of the whole year.
    HVIdString yearDays = rule.day_choices(HVDateRepeat::Years, false);
    ASSERT_EQ(yearDays.size(), 2);
    EXPECT_EQ(yearDays.name_at(1), "Monday week 23");

    HVDateRepeat dates;
    dates.set_dates({at(2024, 3, 7, 10)});
    HVIdString dateChoices = dates.day_choices(HVDateRepeat::SetDates, false);
    ASSERT_EQ(dateChoices.size(), 1);
    EXPECT_EQ(dateChoices.id_at(0), at(2024, 3, 7, 10).to_id());
    EXPECT_EQ(rule.day_choices(HVDateRepeat::Days, false).size(), 0);

    HVIdString types = HVDateRepeat::type_choices();
    ASSERT_EQ(types.size(), 9);
    EXPECT_EQ(types.name_at(0), "Not repeating");
    EXPECT_EQ(types.name_at(1), "H/M/S");
    EXPECT_EQ(types.name_of(HVId(7, -1, -1)), "Set Dates");
}
