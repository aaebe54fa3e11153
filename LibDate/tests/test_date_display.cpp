// Date display: format codes, the texts relative to now, and zone names.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Now is Tuesday 5 March 2024 15:00 in the system's zone (UTC); style
// "dd/mm/yy", a 24-hour clock and Monday as the first day.
class DateDisplay : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the locale is in place for the
    // whole life of the clock.
    DateTestLocale m_locale;
    HVFixedClock m_clock{datetest::at(2024, 3, 5, 15)};
};
}  // namespace

// Each line of the data file holds a pattern, a tab and the expected text. The test rebuilds the
// file from its own output and compares once, so one failure shows every difference.
TEST_F(DateDisplay, GoldenPatterns) {
    HVDate date = datetest::at(2024, 3, 5, 14, 7, 9);
    date.set_micro(123456);
    std::istringstream golden(hvtest::read_file(HV_TEST_DATA("date/display.txt")));
    std::string expected;
    std::string actual;
    for (std::string line; std::getline(golden, line);) {
        std::string pattern = line.substr(0, line.find('\t'));
        expected += line + "\n";
        actual += pattern + "\t" + date.format(pattern) + "\n";
    }
    // An empty file would leave both strings equal, and the test would pass without checking a
    // pattern.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(actual, expected);
}

// An unset date and the end of time give an empty text even for a pattern of plain letters. The
// beginning of time is an ordinary date, 1 January of year 0, and is shown.
TEST_F(DateDisplay, OpenDatesShowNothing) {
    for (const char* pattern : {"", "%D", "%Y-%m-%d", "literal"}) {
        EXPECT_EQ(HVDate().format(pattern), "");
        EXPECT_EQ(HVDate::end_of_time().format(pattern), "");
    }
    EXPECT_EQ(HVDate::beginning_of_time().format("%Y %j"), "0000 001");
}

// The closer a date is to now, the less of it is shown: today has just the time, this week adds
// the weekday, this year has day and month, and other years add the year. %C also shows seconds
// for today.
TEST_F(DateDisplay, CompactTextsRelativeToNow) {
    struct Case {
        HVDate date;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {datetest::at(2024, 3, 5, 14, 7), "%O", "14:07"},
        {datetest::at(2024, 3, 4, 14, 7), "%O", "Mon 14:07"},
        {datetest::at(2024, 2, 20, 14, 7), "%O", "20/02"},
        {datetest::at(2023, 2, 20, 14, 7), "%O", "20/02/23"},
        {datetest::at(2024, 3, 4, 14, 7), "%C", "Mon  14:07"},
        {datetest::at(2024, 3, 5, 14, 7, 30), "%C", "14:07:30"},
        {datetest::at(2024, 3, 4, 14, 7), "%F", "Mon "},
        {datetest::at(2024, 2, 20, 14, 7), "%F", "Tue 20/02"},
        {datetest::at(2024, 2, 20, 14, 7), "%c", "20/02"},
        {datetest::at(2024, 3, 4, 14, 7), "%c", "Mon"},
        {datetest::at(2024, 1, 2), "%O", "02/01/24"},  // week 0 of the year shows the year
    };
    for (const Case& c : cases) EXPECT_EQ(c.date.format(c.pattern), c.expected) << c.pattern;
}

// From 26 December on, even a date of the current year shows its year; the next test pins the
// border.
TEST_F(DateDisplay, LateDecemberShowsTheYear) {
    m_clock.set_date(datetest::at(2024, 12, 27, 12));
    EXPECT_EQ(datetest::at(2024, 2, 20).format("%O"), "20/02/24");
    m_clock.set_date(datetest::at(2024, 12, 25, 12));
    EXPECT_EQ(datetest::at(2024, 2, 20).format("%O"), "20/02");
}

// With Monday first, the current week is 4-10 March. The case of 26 December shows that the
// late-December rule also wins over the short form for today.
TEST_F(DateDisplay, RelativeTextsAtTheEdgesOfTheWeekAndTheYear) {
    struct Case {
        HVDate now;
        HVDate date;
        const char* expected;
    } cases[] = {
        {datetest::at(2024, 3, 5, 15), datetest::at(2024, 3, 3, 14, 7), "03/03"},     // Sunday of the week before
        {datetest::at(2024, 3, 5, 15), datetest::at(2024, 3, 7, 14, 7), "Thu 14:07"}, // later this week
        {datetest::at(2024, 3, 5, 15), datetest::at(2024, 3, 10, 8), "Sun 08:00"},    // last day of this week
        {datetest::at(2024, 3, 5, 15), datetest::at(2024, 3, 11, 8), "11/03"},        // first day of the next
        {datetest::at(2024, 12, 26, 12), datetest::at(2024, 12, 26, 8), "26/12/24"},  // late December from the 26th
        {datetest::at(2024, 12, 25, 12), datetest::at(2024, 12, 25, 8), "08:00"},
        {datetest::at(2024, 3, 5, 15), datetest::at(2025, 3, 5, 14, 7), "05/03/25"},
    };
    for (const Case& c : cases) {
        m_clock.set_date(c.now);
        EXPECT_EQ(c.date.format("%O"), c.expected) << c.expected;
    }
    // Now the week is 3-9 March, so the 3rd joins it and the 10th drops out.
    m_locale.locale().set_first_day(0);
    m_clock.set_date(datetest::at(2024, 3, 5, 15));
    EXPECT_EQ(datetest::at(2024, 3, 3, 14, 7).format("%O"), "Sun 14:07");  // weeks from Sunday
    EXPECT_EQ(datetest::at(2024, 3, 10, 8).format("%O"), "10/03");
}

// The value for 2100 is larger than a signed 32-bit number can hold, and dates before 1970 must
// come out negative.
TEST_F(DateDisplay, UnixSecondsOfEveryYear) {
    EXPECT_EQ(datetest::at(2100, 1, 1).format("%s"), "4102444800");
    EXPECT_EQ(datetest::at(1939, 1, 1).format("%s"), "-978307200");
}

TEST_F(DateDisplay, TwelveHourFields) {
    EXPECT_EQ(datetest::at(2024, 3, 5, 0, 30).format("%I %l %p"), "12 12 AM");
    EXPECT_EQ(datetest::at(2024, 3, 5, 13, 5).format("%I|%l|%P"), "01| 1|pm");
    EXPECT_EQ(datetest::at(2024, 3, 5, 12).format("%p"), "PM");
    // The clock setting affects %T and the empty pattern, which stands for the full default text;
    // the hour codes above ask for twelve hours themselves.
    m_locale.locale().set_24_hour_clock(false);
    EXPECT_EQ(datetest::at(2024, 3, 5, 13, 5).format("%T"), "01:05:00 PM");
    EXPECT_EQ(datetest::at(2024, 3, 5, 13, 5).format(""), "Tue 05/03/24 01:05:00 PM");
}

// %j counts from 1, unlike the day index in HVDateDetails. Sunday is 7 for %u and 0 for %w.
TEST_F(DateDisplay, DayAndWeekNumbers) {
    EXPECT_EQ(datetest::at(2024, 1, 1).format("%j %W"), "001 000");
    EXPECT_EQ(datetest::at(2024, 3, 10).format("%u %w"), "7 0");
    EXPECT_EQ(datetest::at(2024, 12, 31).format("%j"), "366");
}

// 14:07 UTC is 00:07 at UTC+10. %N turns the zone name off. When no name is shown, %z also removes
// the blank before it and %Z leaves it. For a date in the system's zone %z shows nothing, but %Z
// still gives the name.
TEST_F(DateDisplay, ZoneNamesOnlyForDatesOutsideTheSystemZone) {
    HVDate sydney = datetest::at(2024, 3, 5, 14, 7);
    sydney.set_zone(72000);
    EXPECT_EQ(sydney.format("%H:%M %z"), "00:07 GMT+10 NODST");
    EXPECT_EQ(sydney.format("%T"), "00:07:00 GMT+10 NODST");
    EXPECT_EQ(sydney.format("%N%H:%M %z"), "00:07");
    EXPECT_EQ(sydney.format("%N%H:%M %Z"), "00:07 ");
    EXPECT_EQ(datetest::at(2024, 3, 5, 14, 7).format("%H:%M %z"), "14:07");
    EXPECT_EQ(datetest::at(2024, 3, 5, 14, 7).format("%H:%M %Z"), "14:07 GMT NODST");
}

TEST_F(DateDisplay, OtherPairsStayAndCodesOnlyComeFromPatterns) {
    HVDate date = datetest::at(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(date.format("%n"), "\n");
    // The first percent sign stays as text and reading goes on at the second, so %d is still
    // replaced, by 05. This differs from strftime, where a doubled sign gives a single one.
    EXPECT_EQ(date.format("%%d"), "%05");
}

// The short weekday name contains its own code. Inserted text must not be searched for codes
// again, or each replacement of %a would bring in another one without end.
TEST(DateDisplayNames, ANameThatLooksLikeItsCodeDoesNotHang) {
    HVFixedLocaleSource source;
    source.set_weekday_names({"x%ax", "x%ax", "x%ax", "x%ax", "x%ax", "x%ax", "x%ax"},
                             {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    DateTestLocale locale(source);
    locale.locale().set_uses_default_names(false);
    HVFixedClock clock(datetest::at(2024, 3, 5, 15));
    EXPECT_EQ(datetest::at(2024, 3, 5).format("%a %A"), "x%ax Tue");
}
