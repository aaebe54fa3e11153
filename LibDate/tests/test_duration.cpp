// Durations: normalising, arithmetic, the compact form, display texts and typed text.
#include "LibDate/date/hvduration.h"
#include "LibDate/tests/datelocaletestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <climits>

#include <sstream>
#include <vector>

namespace {
// Compares the stored parts one by one, so a wrong split fails even when the total is right.
// Failures are reported at these lines, which is why the table tests add a SCOPED_TRACE.
void expect_parts(const HVDuration& d, int days, int seconds, int micro) {
    EXPECT_EQ(d.days(), days);
    EXPECT_EQ(d.seconds(), seconds);
    EXPECT_EQ(d.micro(), micro);
}

// Shared by the writing and the reading test; the order must match the lines of compact.txt.
std::vector<HVDuration> golden_durations() {
    return {HVDuration::from_seconds(100000), HVDuration::from_parts(1, 7200, 0), HVDuration::from_seconds(-90),
            HVDuration::from_parts(0, 5, 250000), HVDuration::from_seconds(-90000)};
}
}  // namespace

// Seconds and microseconds carry into the next larger part, and a mixed sign is settled by
// borrowing: 0/-90/500000 is -89.5 seconds and becomes 0/-89/-500000, and 1/-10/0 becomes
// 0/86390/0. With zero seconds between them, 2/0/-1 is left as it is.
TEST(Duration, NormalisingAlignsTheSigns) {
    struct Case {
        int days, seconds, micro;
        int wantDays, wantSeconds, wantMicro;
    } cases[] = {
        {0, 100000, 0, 1, 13600, 0},     {0, -90, 500000, 0, -89, -500000}, {1, -10, 0, 0, 86390, 0},
        {-1, 10, 0, 0, -86390, 0},       {0, 0, -2500000, 0, -2, -500000},  {0, 5, -1, 0, 4, 999999},
        {2, 0, -1, 2, 0, -1},            {0, -86400, 0, -1, 0, 0},          {0, 0, 3000000, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.days << "/" << c.seconds << "/" << c.micro);
        expect_parts(HVDuration::from_parts(c.days, c.seconds, c.micro), c.wantDays, c.wantSeconds, c.wantMicro);
    }
}

TEST(Duration, ComparisonAndArithmetic) {
    HVDuration hour = HVDuration::from_seconds(3600);
    HVDuration day = HVDuration::from_parts(1, 0, 0);
    EXPECT_TRUE(hour < day);
    EXPECT_TRUE(day >= hour);
    EXPECT_TRUE(hour <= hour);
    EXPECT_TRUE(hour.greater_than_seconds(0));
    EXPECT_TRUE(hour.less_than_seconds(3601));
    EXPECT_TRUE(hour.equals_seconds(3600));
    // 86400 - 3600 = 82800; the reverse gives the same amount with a minus sign.
    EXPECT_EQ(day - hour, HVDuration::from_seconds(82800));
    EXPECT_EQ(hour - day, HVDuration::from_seconds(-82800));
    EXPECT_EQ(day + day + hour, HVDuration::from_parts(2, 3600, 0));
    EXPECT_EQ(HVDuration::s_zero, HVDuration());
    EXPECT_EQ(HVDuration::from_parts(-3, -5, 0).whole_seconds(), -3 * 86400 - 5);
    // 30000 days are 2592000000 seconds, more than a 32-bit int holds, so the total needs a wider
    // type.
    EXPECT_EQ(HVDuration::from_parts(30000, 0, 0).whole_seconds(), 30000LL * 86400);
}

// Seconds and microseconds are rounded separately. Half of 86401 seconds is 43200.5, which becomes
// 43201 with no microseconds, and 3 microseconds times 1.5 is 4.5, which becomes 5.
TEST(Duration, ScalingRoundsHalfUp) {
    expect_parts(HVDuration::from_parts(1, 1, 0) * 0.5, 0, 43201, 0);
    expect_parts(HVDuration::from_parts(0, 10, 3) * 1.5, 0, 15, 5);
    expect_parts(HVDuration::from_parts(2, 0, 0) * 3, 6, 0, 0);
}

// Days stop at INT_MAX or INT_MIN instead of wrapping round to the other sign. In the first sum
// the days are held while the seconds and microseconds keep their added values.
TEST(Duration, ArithmeticAtTheEndsOfTheRangeHoldsThere) {
    HVDuration most = HVDuration::from_parts(INT_MAX, 0, 0);
    expect_parts(most + HVDuration::from_parts(1, 86399, 999999), INT_MAX, 86399, 999999);
    expect_parts(HVDuration::from_parts(INT_MIN, 0, 0) - HVDuration::from_parts(5, 0, 0), INT_MIN, 0, 0);
    // An ordinary carry for contrast: the microseconds sum to 1999998, which leaves 999998 and
    // adds a second, and the seconds then pass one day.
    expect_parts(HVDuration::from_parts(0, 86399, 999999) + HVDuration::from_parts(0, 86399, 999999), 1, 86399,
                 999998);
    HVDuration scaled = HVDuration::from_parts(1, 86399, 0) * 1e12;
    EXPECT_EQ(scaled.days(), INT_MAX);
    EXPECT_TRUE(scaled.greater_than_seconds(0));
    EXPECT_EQ(HVDuration::from_seconds(LLONG_MAX).days(), INT_MAX);
}

TEST(Duration, RealValues) {
    EXPECT_DOUBLE_EQ(HVDuration::from_parts(0, 43200, 0).to_days(), 0.5);
    // 864000 microseconds are 0.864 seconds, a hundred-thousandth of 86400.
    EXPECT_DOUBLE_EQ(HVDuration::from_parts(0, 0, 864000).to_days(), 0.00001);
    EXPECT_DOUBLE_EQ(HVDuration::from_parts(1, 1, 500000).to_seconds(), 86401.5);
    EXPECT_DOUBLE_EQ(HVDuration::from_parts(1, 0, 0).ratio(HVDuration::from_seconds(43200)), 2.0);
    // Dividing by a zero duration gives 0, not infinity.
    EXPECT_DOUBLE_EQ(HVDuration::from_parts(1, 0, 0).ratio(HVDuration()), 0.0);
    int days, hours, minutes, seconds, micro;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds; the days stay apart and are not turned
    // into hours.
    HVDuration::from_parts(2, 3723, 7).split(&days, &hours, &minutes, &seconds, &micro);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 3);
    EXPECT_EQ(micro, 7);
}

TEST(Duration, WritesTheGoldenCompactForms) {
    std::ostringstream out;
    for (const HVDuration& d : golden_durations()) out << d << "\n";
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("duration/compact.txt")));
}

TEST(Duration, ReadsTheCompactFormBack) {
    std::istringstream lines(hvtest::read_file(HV_TEST_DATA("duration/compact.txt")));
    for (const HVDuration& expected : golden_durations()) {
        HVDuration d;
        lines >> d;
        EXPECT_EQ(d, expected);
        // Reading must leave the line break in the stream; one character too many or too few would
        // shift the next value.
        EXPECT_EQ(lines.get(), '\n');
    }
}

TEST(Duration, ReadingStopsAtTheTerminatorOrAnyOtherCharacter) {
    // Eight digits of days, then eight of seconds. The @ is consumed and the x after it is left.
    std::istringstream withTerminator("0000000100007200@x");
    HVDuration d;
    withTerminator >> d;
    expect_parts(d, 1, 7200, 0);
    EXPECT_EQ(withTerminator.peek(), 'x');

    std::istringstream without("0000000100007200x");
    without >> d;
    expect_parts(d, 1, 7200, 0);
    EXPECT_EQ(without.peek(), 'x');

    // Only the days are present. The variable still holds 7200 seconds from the read before, so
    // the zero shows that missing parts are reset, and running out of text is no failure.
    std::istringstream shortText("00000002");
    shortText >> d;
    expect_parts(d, 2, 0, 0);
    EXPECT_FALSE(shortText.fail());
}

// Clock texts fold days into hours, so 1 day and 5400 seconds give 25:30. Seconds appear when they
// are not zero or when the argument is true. Day texts drop the day part when it is zero.
TEST(Duration, ClockAndDayTexts) {
    EXPECT_EQ(HVDuration::from_parts(1, 5400, 0).to_clock_text(false), "25:30");
    EXPECT_EQ(HVDuration::from_parts(0, 5415, 0).to_clock_text(false), "01:30:15");
    EXPECT_EQ(HVDuration::from_parts(0, 60, 0).to_clock_text(true), "00:01:00");
    EXPECT_EQ(HVDuration::from_parts(2, 10800, 0).to_clock_text(false), "51:00");
    EXPECT_EQ(HVDuration::from_parts(0, 1, 5).to_clock_text(false), "00:00:01.000005");
    EXPECT_EQ(HVDuration::from_parts(2, 5400, 0).to_day_text(false), "2 days 01:30");
    EXPECT_EQ(HVDuration::from_parts(1, 0, 0).to_day_text(false), "1 day 00:00");
    EXPECT_EQ(HVDuration::from_parts(0, 59, 0).to_day_text(true), "00:00:59");
    // 100000000 days are 2400000000 hours, too many for a 32-bit int.
    EXPECT_EQ(HVDuration::from_parts(100000000, 3600, 0).to_clock_text(false), "2400000001:00");
}

TEST(Duration, TypedTexts) {
    DateTestLocale locale;
    // A bare number means hours. Of four numbers with colons the last is the days, so 1:2:3:4 is 4
    // days and 3723 seconds. A minus sign is ignored. Empty or unreadable text takes the default
    // of 77 seconds.
    struct Case {
        const char* text;
        int days, seconds, micro;
    } cases[] = {
        {"1:30", 0, 5400, 0},    {"1.5", 0, 5400, 0},         {"90m", 0, 5400, 0},
        {"2d", 2, 0, 0},         {"1:2:3.5", 0, 3723, 500000}, {"1:2:3:4", 4, 3723, 0},
        {"", 0, 77, 0},          {"abc", 0, 77, 0},           {"5x", 0, 77, 0},
        {"1h 15m", 0, 4500, 0},  {"-2h", 0, 7200, 0},         {"30s 250u", 0, 30, 250},
        {"1.5 hours", 0, 5400, 0}, {"1d 2h", 1, 7200, 0},
        {"1.5d", 1, 43200, 0},  // a day of 24 hours: the half day is 12 of them
    };
    for (const Case& c : cases) {
        HVDuration d;
        // The result is true even when the default was used, so it does not tell a caller that the
        // text was unreadable.
        EXPECT_TRUE(d.parse_user_text(c.text, 77));
        SCOPED_TRACE(c.text);
        expect_parts(d, c.days, c.seconds, c.micro);
    }
    expect_parts(HVDuration::from_user_text("nothing"), 0, 0, 0);

    // Typed durations are never negative, however large the numbers.
    HVDuration huge = HVDuration::from_user_text("99999999999d 99999999999h");
    EXPECT_EQ(huge.days(), INT_MAX);
    EXPECT_GE(huge.seconds(), 0);
}

TEST(Duration, TypedTextSplitsIntoNumbersWordsAndMarks) {
    // A change from digits to letters ends a token, letters become capitals, marks stand alone,
    // and blanks, commas and semicolons are dropped.
    const std::vector<std::string> expected = {"1", ":", "2.5", "H", "+", "MIN", "#", "/", "-", "(", "|", ")"};
    EXPECT_EQ(expected, split_number_tokens("1:2.5h + min # / - (|) ,;"));
    EXPECT_TRUE(split_number_tokens("").empty());
    // A token holds at most 511 characters; the rest starts a new one, so 600 digits give 511 and
    // 89 and none is lost.
    const std::vector<std::string> cut = split_number_tokens(std::string(600, '7'));
    ASSERT_EQ(2u, cut.size());
    EXPECT_EQ(511u, cut[0].size());
    EXPECT_EQ(89u, cut[1].size());
}
