// The time value: construction, special values, comparison, arithmetic and the clock.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

namespace {
// Checks the stored fields, which are in UTC: dayOfYear counts from 0 and secondOfDay is not
// shifted by the zone. Microseconds are not compared, so a test that cares about them checks
// micro() itself.
void expect_fields(const HVDate& date, int year, int dayOfYear, int secondOfDay, int zone) {
    EXPECT_EQ(date.year(), year);
    EXPECT_EQ(date.day_of_year(), dayOfYear);
    EXPECT_EQ(date.second_of_day(), secondOfDay);
    EXPECT_EQ(date.zone(), zone);
}

// GoogleTest builds a new fixture for each test, so every DateValue test gets its own
// DateTestLocale, alive until the test body has ended.
class DateValue : public ::testing::Test {
protected:
    DateTestLocale m_locale;
};
}  // namespace

TEST_F(DateValue, SpecialValues) {
    HVDate notSet;
    EXPECT_TRUE(notSet.is_not_set());
    EXPECT_FALSE(notSet.is_valid());
    expect_fields(notSet, 9998, 0, 0, 0);

    HVDate beginning = HVDate::beginning_of_time();
    EXPECT_TRUE(beginning.is_beginning_of_time());
    EXPECT_TRUE(beginning.is_valid());

    // The kinds map 0 to not set, 1 to the beginning of time and 2 to the end of time. Of these
    // three only the beginning counts as a valid date.
    HVDate end = HVDate::from_kind(2);
    EXPECT_TRUE(end.is_end_of_time());
    EXPECT_FALSE(end.is_valid());
    EXPECT_EQ(end, HVDate::s_endOfTime);
    EXPECT_EQ(HVDate::from_kind(0), HVDate::s_notSet);
    EXPECT_TRUE(HVDate::from_kind(1).is_beginning_of_time());

    // Only day, second and microsecond all 0 make a special value.
    HVDate lateNotSetYear = notSet + HVDuration::from_parts(1, 0, 0);
    expect_fields(lateNotSetYear, 9998, 1, 0, 0);
    EXPECT_TRUE(lateNotSetYear.is_valid());
}

// Month and day count from 0, and values outside their range carry in either direction. Month 1,
// day 28 of 2024 is day 31 + 28 = 59 of the year; month -1 of 2024 is December 2023, which starts
// on day 334.
TEST_F(DateValue, FromFieldsCarriesMonthsAndDays) {
    struct Case {
        int year, month, day;
        int wantYear, wantDayOfYear;
    } cases[] = {
        {2024, 1, 28, 2024, 59},   // 29 February 2024
        {2023, 0, -1, 2022, 364},  // 31 December 2022
        {2024, 12, 0, 2025, 0},    // 1 January 2025
        {2024, -1, 0, 2023, 334},  // 1 December 2023
        {2024, 0, 365, 2024, 365}, // 31 December of a leap year
    };
    for (const Case& c : cases) {
        // expect_fields reports its own lines on a failure, so the trace is what tells which row
        // was being checked.
        SCOPED_TRACE(::testing::Message() << c.year << "/" << c.month << "/" << c.day);
        expect_fields(HVDate::from_fields(c.year, c.month, c.day, 0, 0, 0, 0, 0), c.wantYear, c.wantDayOfYear, 0, 0);
    }
}

// A zone code is twice the offset in seconds, and an odd code adds an hour of DST: 72000 / 2 =
// 36000 s = 10 h. In the second case 22:00 on 1 July plus four hours is 02:00 on 2 July, hence day
// 183 and second 7200.
TEST_F(DateValue, FromFieldsOfAnotherZoneStoresUtc) {
    // Local midnight in UTC+10:00 is 14:00 UTC of the day before.
    expect_fields(HVDate::from_fields(2024, 0, 0, 0, 0, 0, 0, 72000), 2023, 364, 50400, 72000);
    // UTC-05:00 with DST is four hours behind.
    expect_fields(HVDate::from_fields(2024, 6, 0, 22, 0, 0, 0, -36001), 2024, 183, 7200, -36001);
}

TEST_F(DateValue, FarYearsNeedNoDayByDayCounting) {
    HVDate far = HVDate::from_fields(8800, 0, 0, 0, 0, 0, 0, 0);
    HVDate early = HVDate::from_fields(-400, 0, 0, 0, 0, 0, 0, 0);
    // The Gregorian calendar repeats every 400 years, which hold 146097 days. The 9200 years from
    // -400 to 8800 are 23 such cycles, 3360231 days.
    EXPECT_EQ(far.duration_since(early).days(), 9200 / 400 * 146097);
    HVDate carried = HVDate::from_fields(2024, 0, 1000000, 0, 0, 0, 0, 0);
    EXPECT_EQ(carried.duration_since(datetest::at(2024, 1, 1)).days(), 1000000);
}

// Order looks at the instant alone, equality at the zone as well. Two dates can therefore differ
// while neither is less, so "not less either way" must not be taken for equality.
TEST_F(DateValue, EqualityComparesZonesOrderDoesNot) {
    HVDate inUtc = datetest::at(2024, 3, 5, 14, 7, 9);
    HVDate inSydney = inUtc;
    inSydney.set_zone(72000);
    EXPECT_FALSE(inUtc == inSydney);
    EXPECT_TRUE(inUtc != inSydney);
    EXPECT_FALSE(inUtc < inSydney);
    EXPECT_FALSE(inUtc > inSydney);
    EXPECT_TRUE(inUtc <= inSydney);
    EXPECT_TRUE(inUtc >= inSydney);
}

TEST_F(DateValue, OpenValuesSortAfterEveryValidDate) {
    HVDate valid = datetest::at(2024, 3, 5);
    for (const HVDate& open : {HVDate::end_of_time(), HVDate()}) {
        EXPECT_FALSE(open < valid);
        EXPECT_TRUE(open > valid);
        EXPECT_TRUE(valid < open);
        EXPECT_FALSE(valid > open);
        EXPECT_TRUE(valid <= open);
        EXPECT_FALSE(open <= valid);
    }
    HVDate end = HVDate::end_of_time();
    // Operator > is true whenever its left side is open, even against itself, and <= is its
    // opposite. Only < keeps a strict order here, so sorting code should rely on <.
    EXPECT_TRUE(end > end);
    EXPECT_FALSE(end <= end);
    EXPECT_FALSE(end < end);
    EXPECT_TRUE(HVDate::beginning_of_time() < valid);
}

TEST_F(DateValue, UnixSecondsHaveNoYearWindow) {
    EXPECT_EQ(datetest::at(1970, 1, 1).to_unix_seconds(), 0);
    EXPECT_EQ(datetest::at(1970, 1, 2).to_unix_seconds(), 86400);
    EXPECT_EQ(datetest::at(1939, 1, 1).to_unix_seconds(), -978307200LL);
    EXPECT_EQ(datetest::at(2100, 1, 1).to_unix_seconds(), 4102444800LL);

    // The last value is one past the largest signed 32-bit number and the third lies before 1970;
    // both must survive the round trip.
    for (long long seconds : {0LL, 1700000000LL, -978307200LL, 4102444800LL, 2147483648LL}) {
        HVDate date;
        date.set_from_unix_seconds(seconds, 0);
        EXPECT_EQ(date.to_unix_seconds(), seconds);
    }
    HVDate date;
    // The zone is stored but does not shift the instant: 1700000000 is 22:13:20 UTC on 14 November
    // 2023, so second 80000 of day 317, whatever zone is given.
    date.set_from_unix_seconds(1700000000, 72000);
    expect_fields(date, 2023, 317, 80000, 72000);
}

TEST_F(DateValue, ArithmeticKeepsTheZone) {
    HVDate date = HVDate::from_fields(2023, 11, 30, 23, 0, 0, 0, 72000);
    // 23:00 local is 13:00 UTC, so two hours more pass the local year end but not the UTC one. The
    // sum works on the UTC fields and leaves the zone as it was.
    HVDate later = date + HVDuration::from_seconds(7200);
    EXPECT_EQ(later.zone(), 72000);
    EXPECT_EQ(later.duration_since(date), HVDuration::from_seconds(7200));
    HVDate back = later - HVDuration::from_seconds(7200);
    EXPECT_EQ(back, date);
    // Taking one microsecond from a whole second borrows from the seconds, which leaves 999999 in
    // micro().
    HVDate micro = date + HVDuration::from_parts(0, 0, -1);
    EXPECT_EQ(micro.micro(), 999999);
    EXPECT_EQ(micro.duration_since(date), HVDuration::from_parts(0, 0, -1));
}

// From 23:00 to 01:00 is two hours although year and day of year both change. Swapping the two
// dates flips the sign.
TEST_F(DateValue, DurationSinceAcrossTheYear) {
    HVDuration gap = datetest::at(2024, 1, 1, 1).duration_since(datetest::at(2023, 12, 31, 23));
    EXPECT_EQ(gap.days(), 0);
    EXPECT_EQ(gap.seconds(), 7200);
    EXPECT_EQ(datetest::at(2023, 12, 31, 23).duration_since(datetest::at(2024, 1, 1, 1)),
              HVDuration::from_seconds(-7200));
}

TEST_F(DateValue, SetToLater) {
    HVDate notSet;
    notSet.set_to_later(HVDate::end_of_time());
    EXPECT_TRUE(notSet.is_end_of_time());

    HVDate valid = datetest::at(2024, 3, 5);
    // A date that is not set compares greater than a valid one, yet it must not replace it here.
    // set_to_later therefore can't be a plain use of operator >.
    valid.set_to_later(HVDate());
    EXPECT_EQ(valid, datetest::at(2024, 3, 5));

    HVDate later = datetest::at(2024, 3, 6);
    later.set_zone(72000);
    // The whole value is taken over, zone included; the equality check would fail if only the
    // instant were copied.
    valid.set_to_later(later);
    EXPECT_EQ(valid, later);
    valid.set_to_later(datetest::at(2024, 1, 1));
    EXPECT_EQ(valid, later);
}

TEST_F(DateValue, WallClockAsUtc) {
    HVDate date = HVDate::from_fields(2024, 2, 4, 9, 30, 0, 0, 72001);  // 09:30 in UTC+11:00
    // The result is another instant: 09:30 in UTC+11:00 is 22:30 UTC of the day before, while the
    // wall clock read as UTC is eleven hours later.
    HVDate wall = date.wall_clock_as_utc();
    EXPECT_EQ(wall, HVDate::from_fields(2024, 2, 4, 9, 30, 0, 0, 0));
}

TEST_F(DateValue, NowComesFromTheClockInTheDefaultZone) {
    // Constructing the clock is enough to install it; now() reads it without a further call.
    HVFixedClock clock(1700000000);
    HVDate now = HVDate::now();
    expect_fields(now, 2023, 317, 80000, 0);
    EXPECT_EQ(now.micro(), 0);

    clock.set_unix_seconds(1700000000, 123456);
    EXPECT_EQ(HVDate::now_precise().micro(), 123456);
    EXPECT_EQ(HVDate::now().micro(), 0);

    clock.advance_seconds(60);
    EXPECT_EQ(HVDate::now().second_of_day(), 80060);

    // Changing the default zone alters only the zone that now() stores, not the UTC second of the
    // day.
    m_locale.locale().set_default_zone(72000);
    EXPECT_EQ(HVDate::now().zone(), 72000);
    EXPECT_EQ(HVDate::now().second_of_day(), 80060);
}

// Its seconds are read from a coarser clock than its ticks: they may lag a
// little, never by a whole second more.
TEST(DateClock, SecondsOfTheSystemClockAgreeWithItsTicks) {
    const HVDateClock& clock = HVDateClock::current();
    const long long before = clock.ticks() / HVDateClock::kTicksPerSecond;
    // Read between two tick readings, so that a second that turns over during the test is covered
    // by the upper bound.
    const long long seconds = clock.seconds();
    const long long after = clock.ticks() / HVDateClock::kTicksPerSecond;
    EXPECT_GE(seconds, before - 1);
    EXPECT_LE(seconds, after);
}

TEST(DateClock, SecondsOfAnInstalledClockAreItsWholeSeconds) {
    HVFixedClock clock(1700000000);
    // 999999 microseconds must be cut off, not rounded up to the next second.
    clock.set_unix_seconds(1700000000, 999999);
    EXPECT_EQ(HVDateClock::current().seconds(), 1700000000);
}

TEST_F(DateValue, ExpressionsAreEvaluatedFromTheBase) {
    HVFixedClock clock(datetest::at(2024, 3, 5, 10));
    // 10:00 plus six hours is 16:00, still 5 March, and 23:59 then sets the time on that day.
    // Unlike from_fields, datetest::at counts months and days from 1.
    HVDate date = HVDate::from_expression("Now +6Hours 23:59");
    EXPECT_EQ(date, datetest::at(2024, 3, 5, 23, 59));
    HVDate base = datetest::at(2024, 1, 1, 8);
    EXPECT_EQ(HVDate::parse_expression("+1 Days", nullptr, &base), datetest::at(2024, 1, 2, 8));
    HVDate rejected;
    EXPECT_FALSE(rejected.set_from_expression("qqqq", nullptr, nullptr));
    EXPECT_TRUE(rejected.is_not_set());
}
