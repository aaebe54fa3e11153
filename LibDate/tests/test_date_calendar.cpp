// Calendar rules, broken-down dates and the positions of a date in its own zone.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {
// Checks the calendar arithmetic from the bottom up: lengths of years and months, conversions
// between day numbers, days of the year and month days, then HVDateDetails and the start and end
// positions of HVDate. The expected values are fixed dates or come from slower counts made here.
// Month and day indexes in the library calls start at 0, while this helper and datetest::at take
// them from 1. Week results depend on the locale's first day, so tests that change it must set it
// again before relying on another value.
HVDateDetails details_of(int year, int month, int day) {
    return HVDateDetails::from_date(datetest::at(year, month, day), 0);
}

// gtest builds a new fixture for each test, so the locale object exists before the test body
// starts and goes away after it ends.
class DateCalendar : public ::testing::Test {
protected:
    DateTestLocale m_locale;
};
}  // namespace

// Years follow the Gregorian rule below zero as well: 0 and -4 are leap years, -100 is not. A
// month outside 0-11 moves into a neighbouring year, so month -1 of 2024 is December 2023, and
// month 12 of 2023 is January 2024.
TEST_F(DateCalendar, YearAndMonthLengths) {
    EXPECT_EQ(days_in_year(1900), 365);
    EXPECT_EQ(days_in_year(2000), 366);
    EXPECT_EQ(days_in_year(2024), 366);
    EXPECT_EQ(days_in_year(0), 366);
    EXPECT_EQ(days_in_year(-1), 365);
    EXPECT_EQ(days_in_year(-4), 366);
    EXPECT_EQ(days_in_year(-100), 365);
    EXPECT_EQ(days_in_month(1, 2023), 28);
    EXPECT_EQ(days_in_month(1, 2024), 29);
    EXPECT_EQ(days_in_month(12, 2023), 31);
    EXPECT_EQ(days_in_month(-1, 2024), 31);
    EXPECT_EQ(days_in_month(13, 2023), 29);  // February 2024
}

// Both directions accept values outside the year and carry them. Month 14 of 2023 is March 2024,
// whose first day has index 31 + 29 = 60. Going back, day -366 of 2024 passes the 365 days of 2023
// and lands on 31 December 2022.
TEST_F(DateCalendar, MonthDayAndDayOfYearConversions) {
    struct Case {
        int year, month, day, wantYear, wantDayOfYear;
    } toDayOfYear[] = {
        {2023, 0, -1, 2022, 364}, {2024, 1, 29, 2024, 60}, {2023, 14, 0, 2024, 60},
        {2024, -13, 0, 2022, 334}, {0, 0, -1, -1, 364},
    };
    for (const Case& c : toDayOfYear) {
        int year = 0;
        int dayOfYear = 0;
        month_day_to_day_of_year(c.year, c.month, c.day, &year, &dayOfYear);
        EXPECT_EQ(year, c.wantYear) << c.year << " " << c.month << " " << c.day;
        EXPECT_EQ(dayOfYear, c.wantDayOfYear) << c.year << " " << c.month << " " << c.day;
    }
    struct Back {
        int dayOfYear, year, wantYear, wantMonth, wantDay;
    } toMonthDay[] = {
        {365, 2023, 2024, 0, 0}, {-1, 2024, 2023, 11, 30}, {59, 2024, 2024, 1, 28}, {365, 2024, 2024, 11, 30},
        {-366, 2024, 2022, 11, 30},
    };
    for (const Back& c : toMonthDay) {
        int year = 0;
        int month = 0;
        int day = 0;
        day_of_year_to_month_day(c.dayOfYear, c.year, &year, &month, &day);
        EXPECT_EQ(year, c.wantYear) << c.dayOfYear << " " << c.year;
        EXPECT_EQ(month, c.wantMonth) << c.dayOfYear << " " << c.year;
        EXPECT_EQ(day, c.wantDay) << c.dayOfYear << " " << c.year;
    }
}

// The expected month and day are counted forward by hand, so the conversion is compared with a
// plain walk through the calendar and then reversed to give the same day of the year.
TEST_F(DateCalendar, EveryDayOfAYearGivesItsMonthAndDayAndBack) {
    for (const int year : {-401, -1, 0, 1900, 2000, 2023, 2024}) {
        int month = 0;
        int dayOfMonth = 0;
        for (int dayOfYear = 0; dayOfYear < days_in_year(year); ++dayOfYear) {
            int gotYear = 0;
            int gotMonth = 0;
            int gotDay = 0;
            day_of_year_to_month_day(dayOfYear, year, &gotYear, &gotMonth, &gotDay);
            ASSERT_EQ(gotYear, year) << dayOfYear;
            ASSERT_EQ(gotMonth, month) << year << " " << dayOfYear;
            ASSERT_EQ(gotDay, dayOfMonth) << year << " " << dayOfYear;
            int backYear = 0;
            int backDay = 0;
            month_day_to_day_of_year(gotYear, gotMonth, gotDay, &backYear, &backDay);
            ASSERT_EQ(backYear, year);
            ASSERT_EQ(backDay, dayOfYear);
            // The day is raised first and then compared with the month's length: after index 30 of
            // January it becomes 31, which equals the length, so the walk moves to month 1, day 0.
            if (++dayOfMonth == days_in_month(month, year)) ++month, dayOfMonth = 0;
        }
    }
}

// Unlike days_in_month, this function does not carry into other years: month -1 gives 0, and
// months 12 and 13 both give the length of the whole year.
TEST_F(DateCalendar, DaysBeforeAMonthAddUpTheMonthsBefore) {
    for (const int year : {1900, 2000, 2023, 2024}) {
        int total = 0;
        EXPECT_EQ(days_before_month(-1, year), 0);
        for (int month = 0; month <= 12; ++month) {
            EXPECT_EQ(days_before_month(month, year), total) << year << " " << month;
            if (month < 12) total += days_in_month(month, year);
        }
        EXPECT_EQ(days_before_month(13, year), days_in_year(year));
    }
}

TEST_F(DateCalendar, DayNumbersMatchAYearByYearCount) {
    // The closed form must agree with counting the years one by one.
    long long count = 0;
    // Day 0 is 1 January 1970, so the count starts at 0 and grows by a year's length after each
    // comparison.
    for (int year = 1970; year < 2500; ++year) {
        EXPECT_EQ(day_number(year, 0), count) << year;
        count += days_in_year(year);
    }
    count = 0;
    for (int year = 1969; year >= -1000; --year) {
        // Going backwards the year's length comes off before the comparison, since the number
        // belongs to the year's first day: 1969 starts at -365.
        count -= days_in_year(year);
        ASSERT_EQ(day_number(year, 0), count) << year;
        int backYear = 0;
        int backDay = 0;
        // This is the last day of the year, the place where rounding towards zero would slip into
        // the next one. For 1969 it is day number -1, which must give index 364.
        day_number_to_year_day(count + days_in_year(year) - 1, &backYear, &backDay);
        ASSERT_EQ(backYear, year);
        ASSERT_EQ(backDay, days_in_year(year) - 1);
    }
}

namespace {

// The day number counted the plain way: whole cycles by signed division with the
// remainder brought into 0-399, then the years of the cycle.
long long day_number_by_cycles(int year, int dayOfYear) {
    long long cycles = year / 400;
    long long yearInCycle = year % 400;
    // C++ division rounds towards zero, so a negative year leaves a negative remainder. Year -1
    // gives cycle 0 and remainder -1, which becomes year 399 of cycle -1.
    if (yearInCycle < 0) {
        yearInCycle += 400;
        --cycles;
    }
    // Counts the days in the first y years of a cycle. The terms are rounded up because year 0 of
    // the cycle is itself a leap year: y = 1 gives 365 + 1 - 1 + 1 = 366.
    const auto before = [](long long y) { return 365 * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400; };
    // A cycle of 400 years has 146097 days. The last bracket is the same count for 1970, which is
    // 4 * 400 + 370, so that 1 January 1970 comes out as 0. The sum is kept in long long because
    // years near the ends of int give day counts far beyond 32 bits.
    return cycles * 146097 + before(yearInCycle) + dayOfYear - (4 * 146097 + before(370));
}

}  // namespace

// Years of every sign and size, at and beside the borders of leap years,
// centuries and cycles, up to the ends of int, with days in and out of the year.
TEST_F(DateCalendar, DayNumbersOfAnyYearMatchTheCountByCycles) {
    std::vector<int> years;
    for (int year = -2401; year <= 2401; ++year) years.push_back(year);
    for (const int border : {INT_MIN, INT_MIN + 1, INT_MIN + 399, INT_MIN + 400, INT_MAX - 400, INT_MAX - 399,
                             INT_MAX - 1, INT_MAX, -1000000000, 1000000000})
        years.push_back(border);
    // A fixed seed makes the years the same on every run, so a failure can be repeated. The
    // unsigned state may wrap without undefined behaviour, and the cast yields years of both
    // signs.
    unsigned state = 19700101;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        years.push_back(static_cast<int>(state));
    }
    // The days include both ends of int, so the function under test must widen its sum before
    // adding them.
    const int days[] = {0, 1, 58, 59, 60, 364, 365, 366, 1000, -1, -366, -100000, INT_MAX, INT_MIN};
    for (const int year : years)
        for (const int day : days)
            ASSERT_EQ(day_number(year, day), day_number_by_cycles(year, day)) << year << " " << day;
}

// Weekdays count from Sunday as 0. Dates before 1970 have negative day numbers, so the remainder
// must be brought into 0-6: 1 January 1969 is day -365, and -365 + 4 = -361 leaves 3, a Wednesday.
TEST_F(DateCalendar, Weekdays) {
    EXPECT_EQ(details_of(1900, 1, 1).m_dayWeek, 1);
    EXPECT_EQ(details_of(1969, 1, 1).m_dayWeek, 3);
    EXPECT_EQ(details_of(2000, 2, 29).m_dayWeek, 2);
    EXPECT_EQ(details_of(1970, 1, 1).m_dayWeek, 4);
    EXPECT_EQ(HVDateDetails::from_date(HVDate::beginning_of_time(), 0).m_dayWeek, 6);  // 1 January of year 0
}

// One object is changed step by step, so every stage starts from the normalised result of the one
// before it.
TEST_F(DateCalendar, NormaliseCarriesEveryField) {
    HVDateDetails d = details_of(2023, 12, 31);
    d.m_hour = 23;
    d.m_minute = 59;
    d.m_second = 60;
    d.normalise();
    EXPECT_EQ(d.m_year, 2024);
    EXPECT_EQ(d.m_month, 0);
    EXPECT_EQ(d.m_dayMonth, 0);
    EXPECT_EQ(d.m_hour, 0);
    EXPECT_EQ(d.m_dayYear, 0);
    EXPECT_EQ(d.m_dayWeek, 1);

    // One microsecond before midnight of 1 January 2024 borrows through all the fields, back to 31
    // December 2023, 23:59:59.999999.
    d.m_micro = -1;
    d.normalise();
    EXPECT_EQ(d.m_micro, 999999);
    EXPECT_EQ(d.m_second, 59);
    EXPECT_EQ(d.m_year, 2023);

    d.m_micro = 2500000;
    d.m_second = 10;
    d.normalise();
    EXPECT_EQ(d.m_micro, 500000);
    EXPECT_EQ(d.m_second, 12);

    // The month is still December 2023 here, so this means 400 days before the 1st: 365 days lead
    // to 1 December 2022 and 35 more to 27 October.
    d.m_dayMonth = -400;
    d.normalise();
    EXPECT_EQ(d.m_year, 2022);
    EXPECT_EQ(d.m_month, 9);
    EXPECT_EQ(d.m_dayMonth, 26);  // 27 October 2022
}

// The week number tells how many week starts have passed since 1 January, not counting 1 January
// itself. With Monday first, 1 January 2024 is a Monday and still week 0, and the 8th begins week
// 1.
TEST_F(DateCalendar, WeekNumbersFollowTheFirstDayOfTheWeek) {
    struct Case {
        int firstDay, year, month, day, wantWeek;
    } cases[] = {
        {1, 2023, 1, 1, 0}, {1, 2023, 1, 2, 1}, {1, 2024, 1, 1, 0}, {1, 2024, 1, 7, 0},
        {1, 2024, 1, 8, 1}, {0, 2023, 1, 1, 0}, {0, 2023, 1, 7, 0}, {0, 2023, 1, 8, 1},
    };
    for (const Case& c : cases) {
        m_locale.locale().set_first_day(c.firstDay);
        EXPECT_EQ(details_of(c.year, c.month, c.day).m_weekYear, c.wantWeek)
            << c.firstDay << ": " << c.year << "-" << c.month << "-" << c.day;
    }
    // The last case left Sunday as the first day; the week of the month is checked with Monday
    // first.
    m_locale.locale().set_first_day(1);
    HVDateDetails march = details_of(2024, 3, 4);  // a Monday; 1 March 2024 was a Friday
    EXPECT_EQ(march.m_weekMonth, 1);
    EXPECT_EQ(details_of(2024, 3, 3).m_weekMonth, 0);
}

// The arguments are weekday, position, month index and year. Position 0 is the first such weekday
// and 5 the last one, while 4 asks strictly for the fifth and runs on into the next month when
// there is none: Fridays in February 2024 end on the 23rd, giving 1 March.
TEST_F(DateCalendar, NthWeekday) {
    HVDateDetails d;
    d.set_nth_weekday(1, 5, 1, 2024);  // last Monday of February 2024
    EXPECT_EQ(d.m_month, 1);
    EXPECT_EQ(d.m_dayMonth, 25);
    d.set_nth_weekday(1, 0, 0, 2024);  // first Monday of January 2024
    EXPECT_EQ(d.m_month, 0);
    EXPECT_EQ(d.m_dayMonth, 0);
    d.set_nth_weekday(4, 5, 1, 2024);  // last Thursday of February 2024: the 29th
    EXPECT_EQ(d.m_dayMonth, 28);
    d.set_nth_weekday(5, 4, 1, 2024);  // no fifth Friday in February 2024
    EXPECT_EQ(d.m_month, 2);
    EXPECT_EQ(d.m_dayMonth, 0);
}

// The day passed in, index 6, just picks the week, and the locale's first day decides where that
// week begins. Monday first gives 1-7 January and Wednesday the 3rd; Sunday first gives 7-13
// January and Wednesday the 10th. The hour set before is kept.
TEST_F(DateCalendar, WeekdayInWeek) {
    HVDateDetails d;
    d.m_hour = 10;
    d.set_weekday_in_week(3, 6, 0, 2024);  // the Wednesday of the week holding Sunday 7 January
    EXPECT_EQ(d.m_dayMonth, 2);
    EXPECT_EQ(d.m_hour, 10);
    m_locale.locale().set_first_day(0);
    d.set_weekday_in_week(3, 6, 0, 2024);  // with Sunday first that week starts on the 7th
    EXPECT_EQ(d.m_dayMonth, 9);
}

// The day index starts at 0, so 59 in a leap year is 29 February (59 - 31 = 28). 2024 has indexes
// 0-365, so 366 carries to 1 January 2025.
TEST_F(DateCalendar, SetDayOfYear) {
    HVDateDetails d = details_of(2024, 1, 1);
    d.set_day_of_year(59);
    EXPECT_EQ(d.m_month, 1);
    EXPECT_EQ(d.m_dayMonth, 28);
    d.set_day_of_year(366);
    EXPECT_EQ(d.m_year, 2025);
    EXPECT_EQ(d.m_month, 0);
    EXPECT_EQ(d.m_dayMonth, 0);
    d.set_day_of_year(4000);  // beyond 100 months: unchanged
    EXPECT_EQ(d.m_year, 2025);
    EXPECT_EQ(d.m_dayMonth, 0);
}

TEST_F(DateCalendar, WorkDays) {
    EXPECT_TRUE(details_of(2024, 3, 4).is_work_day());
    EXPECT_TRUE(details_of(2024, 3, 8).is_work_day());
    EXPECT_FALSE(details_of(2024, 3, 9).is_work_day());
    EXPECT_FALSE(details_of(2024, 3, 10).is_work_day());
}

TEST_F(DateCalendar, RoundTripThroughDetailsKeepsTheDate) {
    // from_fields takes month and day from 0, so this is 5 March 2024, 23:30:15 at UTC+10.
    HVDate date = HVDate::from_fields(2024, 2, 4, 23, 30, 15, 250, 72000);
    HVDateDetails local = HVDateDetails::from_date(date, HVZoneKeep);
    EXPECT_EQ(local.m_hour, 23);
    EXPECT_EQ(local.m_dayMonth, 4);
    EXPECT_EQ(local.to_date(HVZoneKeep), date);
    // Converting the same local fields to UTC must change the zone but not the moment, hence the
    // zero difference.
    HVDate inUtc = local.to_date(0);
    EXPECT_EQ(inUtc.zone(), 0);
    EXPECT_EQ(inUtc.duration_since(date).whole_seconds(), 0);
}

TEST_F(DateCalendar, PositionsInTheDatesOwnZone) {
    HVDate sunday = datetest::at(2024, 1, 7, 10);
    EXPECT_EQ(sunday.start_of_week(), datetest::at(2024, 1, 1));
    m_locale.locale().set_first_day(0);
    EXPECT_EQ(sunday.start_of_week(), datetest::at(2024, 1, 7));
    m_locale.locale().set_first_day(1);

    // 10:30 on 5 March at UTC+10 is 00:30 UTC, and local midnight is 14:00 UTC on 4 March. The day
    // of the year and the second of the day are therefore those of UTC, although the date keeps
    // its own zone.
    HVDate sydney = HVDate::from_fields(2024, 2, 4, 10, 30, 0, 0, 72000);
    HVDate midnight = sydney.start_of_day();
    EXPECT_EQ(midnight.year(), 2024);
    EXPECT_EQ(midnight.day_of_year(), datetest::at(2024, 3, 4).day_of_year());
    EXPECT_EQ(midnight.second_of_day(), 14 * 3600);
    EXPECT_EQ(midnight.zone(), 72000);

    HVDate date = HVDate::from_fields(2024, 1, 14, 13, 45, 30, 77, 0);
    // The 77 microseconds stay in each result: these positions change whole seconds and larger
    // fields, and nothing below them.
    EXPECT_EQ(date.start_of_minute(), HVDate::from_fields(2024, 1, 14, 13, 45, 0, 77, 0));
    EXPECT_EQ(date.start_of_hour(), HVDate::from_fields(2024, 1, 14, 13, 0, 0, 77, 0));
    EXPECT_EQ(date.end_of_day(), HVDate::from_fields(2024, 1, 14, 23, 59, 59, 77, 0));
    EXPECT_EQ(date.start_of_month(), HVDate::from_fields(2024, 1, 0, 0, 0, 0, 77, 0));
    EXPECT_EQ(date.start_of_year(), HVDate::from_fields(2024, 0, 0, 0, 0, 0, 77, 0));
    EXPECT_EQ(date.end_of_year(), HVDate::from_fields(2024, 11, 30, 23, 59, 59, 77, 0));
    // An unset date and the end of time have no day or year to move within, so they must come back
    // as they are.
    EXPECT_TRUE(HVDate().start_of_day().is_not_set());
    EXPECT_TRUE(HVDate::end_of_time().end_of_year().is_end_of_time());
}

TEST_F(DateCalendar, AFirstDayOutsideTheWeekCountsModuloSeven) {
    // The setter stores without checks; weeks are then counted as for the weekday it stands for.
    HVDate sunday = datetest::at(2024, 1, 7, 10);
    struct Case {
        int firstDay;
        int sameAs;
    } cases[] = {{8, 1}, {-7, 0}, {INT_MIN, 5}, {INT_MAX, 1}};
    // The expected values come from the same functions run with the equivalent weekday from 0 to
    // 6. INT_MIN leaves -2 when divided by 7, which stands for 5, so a plain remainder would not
    // be enough.
    for (const Case& c : cases) {
        m_locale.locale().set_first_day(c.sameAs);
        HVDate expectedStart = sunday.start_of_week();
        int expectedWeek = HVDateDetails::from_date(sunday, 0).m_weekYear;
        HVDateDetails expectedDay;
        expectedDay.set_weekday_in_week(3, 6, 0, 2024);

        m_locale.locale().set_first_day(c.firstDay);
        EXPECT_EQ(sunday.start_of_week(), expectedStart) << c.firstDay;
        EXPECT_EQ(HVDateDetails::from_date(sunday, 0).m_weekYear, expectedWeek) << c.firstDay;
        HVDateDetails day;
        day.set_weekday_in_week(3, 6, 0, 2024);
        EXPECT_EQ(day.m_dayMonth, expectedDay.m_dayMonth) << c.firstDay;
    }
}
