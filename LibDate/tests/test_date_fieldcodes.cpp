// Patterns of field codes only are written in one walk: the same text as
// replacing each code in turn, for dates across their range, every zone form
// and every locale form the names and patterns can take.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibDate/date/hvzonecode.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Field codes alone, blanks before zones in every arrangement, and patterns
// that only replacing each code in turn writes (they must still agree).
const char* const kFieldCodePatterns[] = {
    "",
    "%a %d/%m/%y %H:%M:%S %z",
    "%a %d/%m/%y %I:%M:%S %p %z",
    "%Y-%m-%d",
    "%A %e %B %Y",
    "%b %d, %Y",
    "%I:%M %p %z",
    "%l %P|%k",
    "%j %W %u %w",
    "%s",
    "%U",
    "%k%n%Z",
    "%z",
    " %z",
    "  %z%z",
    "%z %z",
    "%Z %z",
    "%Z%z",
    "%Z  %z %z",
    "x %z %Z %z",
    "%z%Z",
    "%y%Y%m",
    "plain text",
    "%D %T",
    "%E",
    "%O",
    "%C",
    "%F|%c|%t|%i",
    "%N %z %Z",
    "%%d",
    "%d%",
    "%q%d",
    "%e %z  %Z  %z",
    // Longer than most texts, and than the room a shorter way may have.
    "%A %B %Y %H:%M:%S %z %A %B %Y %H:%M:%S %z %A %B %Y %H:%M:%S %z %A %B %Y %H:%M:%S %z %A %B %Y %H:%M:%S %Z",
    "%s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s %s",
};

// Gives 266 dates in all: the 30 listed, 26 of those again in each of nine zones, and two with
// microseconds. The test loops multiply this number by patterns, styles and clocks, so a date
// added to the list costs ten dates here.
std::vector<HVDate> edge_dates() {
    using datetest::at;
    // The four special dates must stay in front, since the copy below leaves them out by position.
    // A special date added here needs that offset moved too.
    std::vector<HVDate> dates = {
        HVDate(), HVDate::end_of_time(), HVDate::beginning_of_time(),
        datetest::in_zone(HVDate::beginning_of_time(), -36000),
        at(1970, 1, 1), at(1969, 12, 31, 23, 59, 59), at(2024, 2, 29), at(2024, 12, 31, 23, 59, 59),
        at(2023, 1, 1), at(2023, 1, 2), at(2024, 3, 5, 14, 7, 9), at(2024, 3, 4, 14, 7),
        at(2000, 6, 15, 0, 30), at(2000, 6, 15, 11, 59, 59), at(2000, 6, 15, 12), at(2000, 6, 15, 13, 5),
        at(2000, 6, 15, 23, 1, 2), at(1, 1, 1), at(99, 12, 31), at(100, 1, 1), at(999, 7, 7), at(1000, 1, 1),
        at(9997, 12, 31, 23, 59, 59), at(9998, 1, 2), at(9999, 1, 1, 0, 0, 1), at(12345, 6, 7, 8, 9, 10),
        at(0, 6, 1), at(-1, 1, 1), at(-45, 3, 3, 3, 3, 3), at(-12345, 12, 31, 23, 59, 59),
    };
    // A copy and not a range over dates itself: the loop below appends to dates, and growing a
    // vector while iterating over it invalidates its iterators.
    const std::vector<HVDate> plain(dates.begin() + 4, dates.end());
    // A zone code is twice the offset in seconds, with the lowest bit set for daylight saving:
    // 72001 is 36000 seconds, written as GMT+10 DST, and 1 is GMT DST. The list mixes even and odd
    // codes on both sides of zero, and 19800, 2 hours 45 minutes, is no whole number of hours.
    for (const int zone : {HVZoneSystemLocal, 1, 72001, 72000, -36000, -36001, 86400, -86400, 19800})
        for (const HVDate& date : plain) dates.push_back(datetest::in_zone(date, zone));
    // plain[6] is 2024-03-05 14:07:09, picked by position, so reordering the list changes the date
    // used. 7 needs five leading zeros to fill six digits, 999999 needs none.
    for (const int micro : {7, 999999}) dates.push_back(datetest::with_micro(plain[6], micro));
    return dates;
}

// A date anywhere in a wide range of years, in any zone or the system's.
HVDate random_date(std::mt19937& random) {
    std::uniform_int_distribution<int> year(-3000, 15000);
    std::uniform_int_distribution<int> day(0, 365);
    std::uniform_int_distribution<int> second(0, 86399);
    std::uniform_int_distribution<int> micro(0, 999999);
    std::uniform_int_distribution<int> zone(-86400, 86400);
    std::uniform_int_distribution<int> kind(0, 3);
    // Each value is drawn in its own statement because the order in which function arguments are
    // evaluated is unspecified; drawn inside the call, one seed could give different dates from
    // one compiler to the next.
    const int y = year(random);
    const int d = day(random);
    const int s = second(random);
    const int m = micro(random);
    // One date in four takes the system's zone, and then no zone number is drawn. The number of
    // draws therefore varies from date to date, but the seed still fixes it.
    const int z = kind(random) == 0 ? HVZoneSystemLocal : zone(random);
    // Month and day count from 0. The day of the year and the second of the day are handed over
    // whole, so the last second of a day goes in as 86399 seconds with hour and minute 0.
    return HVDate::from_fields(y, 0, d, 0, 0, s, m, z);
}

// A pattern of codes and literals; now and then a code that is no field code.
std::string random_pattern(std::mt19937& random) {
    // Blanks and zone codes stand here more than once to come up more often, as the blanks before
    // a zone are where the two ways could differ. A lone "%" joins whatever piece follows it: with
    // "x" it makes "%x", with "%d" it makes "%%d".
    static const char* const kPieces[] = {
        "%a", "%A", "%b", "%B", "%d", "%e", "%H", "%I", "%j", "%k", "%l", "%m", "%M", "%n", "%p", "%P", "%s",
        "%S", "%u", "%U", "%w", "%W", "%y", "%Y", "%z", "%Z", " ", " ", "/", ":", "x", ", ", "  ", " %z",
        "%z", "%Z", "%D", "%O", "%N", "%", "%%",
    };
    const int pieceCount = static_cast<int>(sizeof kPieces / sizeof kPieces[0]);
    std::uniform_int_distribution<int> length(0, 9);
    std::uniform_int_distribution<int> piece(0, pieceCount - 1);
    std::string pattern;
    // The length is drawn once, before the loop. A draw of 0 leaves the pattern empty, which asks
    // for the locale's own date format.
    for (int n = length(random); n > 0; --n) pattern += kPieces[piece(random)];
    return pattern;
}

// Adds the zone as a separate number, since the compact text runs all its fields together without
// separators.
std::string describe(const HVDate& date) {
    std::ostringstream out;
    out << date << " zone " << date.zone();
    return out.str();
}

// Every disagreement of the two ways, the first few shown.
class FieldCodeCheck {
public:
    // Counts and records a disagreement instead of asserting, so a run goes through all its
    // combinations and the test reports once at its end. It shows only that the two ways agree,
    // not that either is right.
    void compare(const HVDate& date, const std::string& pattern) {
        const std::string fast = date.format(pattern);
        const std::string each = date.format_each_code(pattern);
        ++m_compared;
        if (fast == each) return;
        // The increment sits in the condition so that failures past the eighth are still counted
        // while the report stops growing.
        if (++m_failures <= 8)
            m_report += "pattern \"" + pattern + "\" date " + describe(date) + ": \"" + fast + "\" against \"" +
                        each + "\"\n";
    }
    void compare_all(const std::vector<HVDate>& dates) {
        for (const HVDate& date : dates)
            for (const char* pattern : kFieldCodePatterns) compare(date, pattern);
    }
    // The patterns that bring in the locale's own.
    void compare_locale_patterns(const std::vector<HVDate>& dates) {
        for (const HVDate& date : dates)
            for (const char* pattern : {"", "%D %T", "%E", "%O", "%C"}) compare(date, pattern);
    }
    int failures() const { return m_failures; }
    int compared() const { return m_compared; }
    const std::string& report() const { return m_report; }

private:
    int m_failures = 0;
    int m_compared = 0;
    std::string m_report;
};

// The names must hold at least count entries. Long names are made from the short ones, giving
// "Tueday" for "Tue" with "day"; they need only differ from the short form, not be real words.
std::vector<std::string> names_of(const char* const* names, int count, const std::string& suffix) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(names[i] + suffix);
    return list;
}

class DateFieldCodes : public ::testing::Test {
protected:
    // Fixes the current time at 2024-03-05 15:00 for as long as a test runs.
    HVFixedClock m_clock{datetest::at(2024, 3, 5, 15)};
};

}  // namespace

// The expected texts are written out, so an error shared by both ways shows here, where the
// comparing tests would miss it. In zone 0 a %z writes nothing and the blanks before it go as
// well: "a  %z%z b %Z" gives "a b GMT NODST".
TEST_F(DateFieldCodes, FieldCodesAsInTheirPlainForms) {
    DateTestLocale locale;
    using datetest::at;
    const struct {
        HVDate date;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {at(2024, 3, 5, 14, 7, 9), "", "Tue 05/03/24 14:07:09"},
        {at(2024, 3, 5, 14, 7, 9, 72001), "", "Tue 05/03/24 14:07:09 GMT+10 DST"},
        {at(-1, 1, 1), "%Y|%y", "-001|99"},
        {datetest::in_zone(HVDate::beginning_of_time(), -36000), "%Y-%m-%d %H", "-001-12-31 19"},
        {at(12345, 6, 7), "%Y|%y", "12345|45"},
        {at(7, 2, 3), "%Y|%y|%e|%j", "0007|07| 3|034"},
        {at(2000, 6, 15, 0, 30), "%I|%l|%p|%P|%k", "12|12|AM|am|00"},
        {at(2000, 6, 15, 13, 5), "%I|%l|%p|%P|%H", "01| 1|PM|pm|13"},
        {at(1969, 12, 31, 23, 59, 59), "%s|%u|%w|%W", "-1|3|3|052"},
        {datetest::with_micro(at(2024, 1, 7, 0, 0, 4), 42), "%U|%u|%w|%n", "04.000042|7|0|\n"},
        {at(2024, 3, 5, 14, 7, 9), "a  %z%z b %Z", "a b GMT NODST"},
        {at(2024, 3, 5, 14, 7, 9, 1), "%H %z", "14 GMT DST"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.date.format(c.pattern), c.expected) << c.pattern;
        EXPECT_EQ(c.date.format_each_code(c.pattern), c.expected) << c.pattern;
    }
}

TEST_F(DateFieldCodes, EveryStyleAndClockAgreesWithReplacingEachCode) {
    DateTestLocale locale;
    const std::vector<HVDate> dates = edge_dates();
    FieldCodeCheck check;
    for (const bool hours24 : {true, false}) {
        // Styles run from 0 to 10. The first day of the week follows as style % 7, so all seven
        // days come up and styles 7 to 10 repeat days 0 to 3.
        for (int style = 0; style < 11; ++style) {
            locale.locale().set_date_style(style);
            locale.locale().set_24_hour_clock(hours24);
            locale.locale().set_first_day(style % 7);
            check.compare_locale_patterns(dates);
        }
        // Runs once for each clock, after the style loop, and so under the last settings made
        // there: style 10 and first day 3.
        check.compare_all(dates);
    }
    // The 12-hour clock from the last round above is still set for both of these formats.
    locale.locale().set_date_format("%A, %e %B %Y at %l.%M %P %z");
    check.compare_all(dates);
    locale.locale().set_date_format("%Y%m%d %O");
    check.compare_all(dates);
    // No failures would also be the result if nothing had been compared. The style loop alone
    // makes 266 x 5 x 11 x 2 = 29260 comparisons, far above this floor.
    EXPECT_GT(check.compared(), 5000);
    EXPECT_EQ(check.failures(), 0) << check.report();
}

// Local names with codes in them, blanks at their ends or no text at all: a
// replacement brings in what the names hold.
TEST_F(DateFieldCodes, LocalNamesOfEveryFormAgreeWithReplacingEachCode) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::vector<HVDate> dates = edge_dates();
    FieldCodeCheck check;
    // With "%d" the name put in for %a brings a new code into the text, and with "%" its last
    // character can join what follows it in the pattern.
    for (const std::string suffix : {"", " ", "%d", "%", "%z", "\xc3\xa9t\xc3\xa9", "%%Y %"}) {
        // Declared before the locale built from it, so it is destroyed after it. Both live for one
        // round, and no suffix carries over to the next.
        HVFixedLocaleSource source;
        source.set_weekday_names(names_of(kDays, 7, suffix), names_of(kDays, 7, "day" + suffix));
        source.set_month_names(names_of(kMonths, 12, suffix), names_of(kMonths, 12, "uary" + suffix));
        DateTestLocale locale(source);
        locale.locale().set_uses_default_names(false);
        check.compare_all(dates);
    }
    HVFixedLocaleSource blank;
    // The lists keep their full length of 7 and 12 and hold empty strings, so a name is found for
    // each day and month but has no text.
    blank.set_weekday_names(std::vector<std::string>(7), std::vector<std::string>(7));
    blank.set_month_names(std::vector<std::string>(12), std::vector<std::string>(12));
    DateTestLocale locale(blank);
    locale.locale().set_uses_default_names(false);
    check.compare_all(dates);
    EXPECT_EQ(check.failures(), 0) << check.report();
}

TEST_F(DateFieldCodes, RandomDatesAndPatternsAgreeWithReplacingEachCode) {
    DateTestLocale locale;
    FieldCodeCheck check;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // Seeded afresh in each round, so a round can be repeated from its seed alone, without
        // running those before it.
        std::mt19937 random(seed);
        // As 11 is odd, a style meets both clocks: seeds 1 and 12 both give style 1, the first
        // with the 12-hour clock and the second with the 24-hour one. 40 seeds cover all 22 pairs.
        locale.locale().set_date_style(static_cast<int>(seed % 11));
        locale.locale().set_24_hour_clock(seed % 2 == 0);
        for (int n = 0; n < 250; ++n) {
            // Drawn before the pattern in its own statement, which keeps the order of draws fixed.
            const HVDate date = random_date(random);
            check.compare(date, random_pattern(random));
            check.compare(date, "");
        }
    }
    EXPECT_EQ(check.failures(), 0) << check.report();
}
