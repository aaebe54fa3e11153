// Locale: system defaults, saved settings, names, ordinals and number formats.
#include "LibDate/date/hvdatestyle.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibDate/tests/datelocaletestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Only the date format is set, so the other values remain those a plain HVFixedLocaleSource has.
HVFixedLocaleSource source_with_date_format(const std::string& format) {
    HVFixedLocaleSource source;
    source.set_short_date_format(format);
    return source;
}

// Most of these names differ from the English ones, so a test can tell whether a text came from
// the system or from the built-in names.
HVFixedLocaleSource german_source() {
    HVFixedLocaleSource source;
    source.set_weekday_names({"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
                             {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"});
    source.set_month_names({"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
                           {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
                            "Oktober", "November", "Dezember"});
    return source;
}
}  // namespace

// The order of the parts, the separator and the length of the year together choose the style:
// dd.MM.yy gives 2, while dd.MM.yyyy gives 3. The number is the position in HVDateStyle::table(),
// so reordering the table breaks these cases.
TEST(Locale, StyleFromTheSystemShortDateFormat) {
    struct Case {
        const char* systemFormat;
        int style;
    } cases[] = {
        {"d/MM/yyyy", 1}, {"M/d/yy", 4},    {"yyyy-MM-dd", 7}, {"dd.MM.yy", 2},  {"yyyy/MM/dd", 9},
        {"MMM d, yyyy", 6}, {"dd/MM/yy", 0}, {"dd.MM.yyyy", 3}, {"M-d-yy", 5},
    };
    for (const Case& c : cases) {
        DateTestLocale test(source_with_date_format(c.systemFormat));
        EXPECT_EQ(test.locale().date_style_index(), c.style) << c.systemFormat;
        EXPECT_EQ(test.locale().day_format(false), HVDateStyle::table()[c.style].day_format()) << c.systemFormat;
    }
}

TEST(Locale, SystemDefaults) {
    HVFixedLocaleSource source;
    source.set_short_time_format("h:mm AP");
    source.set_first_day_of_week(7);
    source.set_metric_system(false);
    source.set_currency_symbol("€");
    DateTestLocale test(source);
    HVLocale& locale = test.locale();
    EXPECT_FALSE(locale.is_24_hour_clock());
    EXPECT_EQ(locale.time_format(false), "%I:%M:%S %p %z");
    EXPECT_EQ(locale.time_format(true), "%I:%M %p %z");
    // The system's 7 becomes 0, which is Sunday here, since weekday 1 is Monday and 6 is Saturday.
    EXPECT_EQ(locale.first_day(), 0);
    // Follows from the metric system being switched off above; with the default source the value
    // is 300, as the saving test shows.
    EXPECT_EQ(locale.alt_units(), 310);
    EXPECT_EQ(locale.currency(), "€");
    EXPECT_EQ(locale.default_zone(), 90000);
    EXPECT_EQ(locale.local_zone(), 0);  // the tests run with TZ=UTC0
    EXPECT_DOUBLE_EQ(locale.hours_per_day(), 24.0);
    EXPECT_EQ(locale.lat_lon_format(), 4);
    EXPECT_TRUE(locale.uses_default_names());
    EXPECT_EQ(locale.date_style(), 1);
    EXPECT_EQ(locale.date_format(), "%a %d/%m/%y %I:%M:%S %p %z");
}

TEST(Locale, DateStyleTable) {
    const std::vector<HVDateStyle>& styles = HVDateStyle::table();
    ASSERT_EQ(styles.size(), 11u);
    EXPECT_EQ(styles[6].label(), "mmm dd, yyyy");
    EXPECT_EQ(styles[9].short_day_format(), "%m-%d");
    EXPECT_EQ(styles[10].short_day_format(), "%b-%d");
    DateTestLocale test;
    test.locale().set_date_style(8);
    EXPECT_EQ(test.locale().day_format(false), "%Y-%b-%d");
    EXPECT_EQ(test.locale().day_format(true), "%b-%d");
    // Not the table position: style 8 reports 2 here, so use date_style_index() to find the table
    // entry.
    EXPECT_EQ(test.locale().date_style(), 2);
    // A position outside the table selects the first style.
    test.locale().set_date_style(42);
    EXPECT_EQ(test.locale().date_style_index(), 0);
    // The full format is put together from the day pattern and the clock setting, so changing the
    // clock changes it too.
    test.locale().set_24_hour_clock(false);
    EXPECT_EQ(test.locale().date_format(), "%a %d/%m/%y %I:%M:%S %p %z");
    // A format set directly replaces the one put together from the parts.
    test.locale().set_date_format("%Y");
    EXPECT_EQ(test.locale().date_format(), "%Y");
}

TEST(Locale, SavedSettingsAreLaidOverTheSystem) {
    DateTestLocale test;
    HVMemorySettingStore& store = test.store();
    store.set_setting("DateFirstDay", "3");
    // The style is stored as its pattern and not as its position. Loading looks the pattern up in
    // the table, here at 9, and the short form %m-%d then comes from that entry.
    store.set_setting("DateDayFormat", "%Y/%m/%d");
    store.set_setting("DateIs24Hours", "0");
    store.set_setting("DateDefaultLocale", "0");
    store.set_setting("DateTimezone", "72000");
    store.set_setting("LocaleCurrency", "£");
    // A blank is stored as the word #SPACE and turned back on loading; saving writes the same
    // word.
    store.set_setting("LocaleGroupSep", "#SPACE");
    store.set_setting("LocaleDecimal", ",");
    store.set_setting("LatLonFormat", "2");
    store.set_setting("AltUnits", "310");
    HVLocale& locale = test.locale();
    // The values are put in the store first because the locale takes them over in this call.
    locale.load_settings();
    EXPECT_EQ(locale.first_day(), 3);
    EXPECT_EQ(locale.date_style_index(), 9);
    EXPECT_EQ(locale.day_format(true), "%m-%d");
    EXPECT_FALSE(locale.is_24_hour_clock());
    EXPECT_FALSE(locale.uses_default_names());
    EXPECT_EQ(locale.default_zone(), 72000);
    EXPECT_EQ(locale.currency(), "£");
    EXPECT_EQ(locale.group_separator(), " ");
    EXPECT_EQ(locale.decimal_point(), ",");
    EXPECT_EQ(locale.lat_lon_format(), 2);
    EXPECT_EQ(locale.alt_units(), 310);
}

TEST(Locale, MissingSettingsKeepTheCurrentValues) {
    DateTestLocale test;
    // An empty value counts as missing, so the 5 set below survives loading.
    test.store().set_setting("DateFirstDay", "");
    test.locale().set_first_day(5);
    test.locale().load_settings();
    EXPECT_EQ(test.locale().first_day(), 5);
    EXPECT_EQ(test.locale().date_style_index(), 0);
}

// Valid days run from 0 to 6. The large values lie at or beyond the ends of a 32-bit int, where a
// careless conversion could wrap round to something that looks like a weekday.
TEST(Locale, StoredFirstDayThatIsNoWeekdayIsPassedOver) {
    for (const char* stored : {"7", "-1", "2147483648", "-2147483648", "99999999999"}) {
        DateTestLocale test;
        // The default first day is 1, so starting from 2 shows that the current value is kept and
        // not replaced by the default.
        test.locale().set_first_day(2);
        test.store().set_setting("DateFirstDay", stored);
        test.locale().load_settings();
        EXPECT_EQ(test.locale().first_day(), 2) << stored;
    }
    DateTestLocale test;
    // Zero is a real weekday and must not be taken for a missing or unreadable value.
    test.store().set_setting("DateFirstDay", "0");
    test.locale().load_settings();
    EXPECT_EQ(test.locale().first_day(), 0);
}

TEST(Locale, UnknownDayPatternSelectsTheFirstStyle) {
    DateTestLocale test;
    // Starts from a style other than 0, so the result shows a real change. A bad pattern resets
    // the style, whereas a bad first day is passed over.
    test.locale().set_date_style(7);
    test.store().set_setting("DateDayFormat", "%q");
    test.locale().load_settings();
    EXPECT_EQ(test.locale().date_style_index(), 0);
    EXPECT_EQ(test.locale().day_format(false), "%d/%m/%y");
}

// With the same sign for both, 1.234 could be read in two ways, so the pair goes back to a comma
// for groups and a point for decimals.
TEST(Locale, EqualSeparatorsAreReset) {
    DateTestLocale test;
    test.store().set_setting("LocaleGroupSep", ".");
    test.store().set_setting("LocaleDecimal", ".");
    test.locale().load_settings();
    EXPECT_EQ(test.locale().group_separator(), ",");
    EXPECT_EQ(test.locale().decimal_point(), ".");
}

TEST(Locale, SaveWritesAllTenKeys) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    // These two settings are moved away from their defaults, so saving must write current values
    // and not fixed ones.
    locale.set_group_separator(" ");
    locale.set_default_zone(-36000);
    locale.save_settings();
    HVMemorySettingStore& store = test.store();
    EXPECT_EQ(store.setting("DateFirstDay"), "1");
    EXPECT_EQ(store.setting("DateDayFormat"), "%d/%m/%y");
    EXPECT_EQ(store.setting("DateIs24Hours"), "1");
    EXPECT_EQ(store.setting("DateDefaultLocale"), "1");
    EXPECT_EQ(store.setting("DateTimezone"), "-36000");
    EXPECT_EQ(store.setting("LocaleCurrency"), "$");
    EXPECT_EQ(store.setting("LocaleGroupSep"), "#SPACE");
    EXPECT_EQ(store.setting("LocaleDecimal"), ".");
    EXPECT_EQ(store.setting("LatLonFormat"), "4");
    EXPECT_EQ(store.setting("AltUnits"), "300");
}

TEST(Locale, DefaultZoneAcceptsOnlyUsableCodes) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    locale.set_default_zone(72001);
    EXPECT_EQ(locale.default_zone(), 72001);
    // A refused code leaves the previous zone in place, which is why 72001 is still expected after
    // 90001 and 86401.
    locale.set_default_zone(90001);
    EXPECT_EQ(locale.default_zone(), 72001);
    locale.set_default_zone(86401);
    EXPECT_EQ(locale.default_zone(), 72001);
    // This code is neither refused nor kept as given: it is stored as 90000, the default seen with
    // a fresh locale.
    locale.set_default_zone(90002);
    EXPECT_EQ(locale.default_zone(), 90000);
}

// The system supplies German names, but the built-in English ones are used until
// set_uses_default_names(false) is called. Months count from 0, so 11 is December, and an index
// out of range gives an empty name.
TEST(Locale, BuiltInNames) {
    DateTestLocale test(german_source());
    HVLocale& locale = test.locale();
    EXPECT_EQ(locale.weekday_name(1, false), "Monday");
    EXPECT_EQ(locale.weekday_name(6, true), "Sat");
    EXPECT_EQ(locale.month_name(11, false), "December");
    EXPECT_EQ(locale.weekday_name(7, true), "");
    EXPECT_EQ(locale.month_name(-1, true), "");
    for (const char* text : {"Mon", "mo", "Monday", "MONDAY"}) EXPECT_EQ(locale.find_weekday(text), 1) << text;
    // A single T fits Tuesday and Thursday, and ju below fits June and July; both give -1 and not
    // the first match.
    EXPECT_EQ(locale.find_weekday("T"), -1);
    EXPECT_EQ(locale.find_weekday("Montag"), -1);
    EXPECT_EQ(locale.find_month("Jan"), 0);
    EXPECT_EQ(locale.find_month("january"), 0);
    EXPECT_EQ(locale.find_month("ju"), -1);
    EXPECT_EQ(locale.find_month("jun"), 5);
}

TEST(Locale, LocalNames) {
    DateTestLocale test(german_source());
    HVLocale& locale = test.locale();
    locale.set_uses_default_names(false);
    EXPECT_EQ(locale.weekday_name(1, false), "Montag");
    EXPECT_EQ(locale.month_name(2, true), "Mär");
    EXPECT_EQ(locale.find_weekday("Montag"), 1);
    EXPECT_EQ(locale.find_weekday("Di"), 2);
    // The long English weekday is not found while local names are in use, although the short Tue
    // is.
    EXPECT_EQ(locale.find_weekday("Monday"), -1);
    EXPECT_EQ(locale.find_weekday("Tue"), 2);  // the built-in short names are tried last
    EXPECT_EQ(locale.find_month("Okt"), 9);
    EXPECT_EQ(locale.find_month("October"), 9);
    // Long and short local names both become short English ones. Long names have to be matched
    // first: replacing Mo in Montag would leave Monntag.
    EXPECT_EQ(locale.to_default_names("Montag, 3. März"), "Mon, 3. Mar");
    EXPECT_EQ(locale.to_default_names("Dienstag 1. Oktober"), "Tue 1. Oct");
}

// With allowLast a negative number counts from the end, so -1 is last and -2 is 2nd last. Without
// it the minus sign is kept, as in -2nd. Positive numbers are not changed by the flag.
TEST(Locale, Ordinals) {
    struct Case {
        int n;
        bool allowLast;
        const char* text;
    } cases[] = {
        {1, false, "1st"},  {2, false, "2nd"},   {3, false, "3rd"},  {4, false, "4th"},
        {11, false, "11th"}, {13, false, "13th"}, {22, false, "22nd"}, {101, false, "101st"},
        {111, false, "111st"}, {-2, false, "-2nd"}, {-1, true, "last"}, {-2, true, "2nd last"},
        {-3, true, "3rd last"}, {4, true, "4th"}, {0, false, "0th"},
    };
    for (const Case& c : cases) EXPECT_EQ(HVLocale::ordinal_text(c.n, c.allowLast), c.text) << c.n;
}

TEST(Locale, NumbersAndMoney) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    EXPECT_EQ(locale.format_number(1234.5, "$$$$%.2f"), "$1,234.50");
    EXPECT_EQ(locale.format_money(0.004, "", ""), "$0.00");
    EXPECT_EQ(locale.format_money(-5.5, "", "$"), "$-5.50");
    // A small negative amount that rounds to zero loses its minus sign, so no -0.00 is shown.
    EXPECT_EQ(locale.format_money(-0.004, "", "£"), "£0.00");
    EXPECT_EQ(locale.format_number(1234567.5, "%.1f"), "1,234,567.5");
    // The minus sign must not count as a digit when groups are formed, or this would come out as
    // -,123.
    EXPECT_EQ(locale.format_number(-123, "%.0f"), "-123");
    EXPECT_EQ(locale.format_number(-1234, "%.0f"), "-1,234");
    EXPECT_EQ(locale.format_number(12345.678, "%.2f kg"), "12,345.68 kg");
    EXPECT_EQ(locale.format_number(1.5, ""), "1.500000");
    // The largest double has 309 digits before the point; a text that long is given up and comes
    // back empty.
    EXPECT_EQ(locale.format_number(1.7976931348623157e308, "%.2f"), "");
    EXPECT_EQ(locale.format_integer(1234567, ""), "1,234,567");
    EXPECT_EQ(locale.format_integer(-999, "%ld"), "-999");

    // The signs trade places here. The point that C formatting writes must become a comma without
    // being confused with the points put in between groups.
    locale.set_group_separator(".");
    locale.set_decimal_point(",");
    EXPECT_EQ(locale.format_number(1234567.25, "%.2f"), "1.234.567,25");
}

// A pattern is used only if it holds one conversion that suits the value; otherwise the default
// form is written. Handing %s a number, or %f %f a single one, would make printf read arguments
// that are not there or are of the wrong type.
TEST(Locale, NumberPatternsAreNeverTakenAsOtherConversions) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    EXPECT_EQ(locale.format_number(1.5, "%s"), "1.500000");
    EXPECT_EQ(locale.format_number(1.5, "%f %f"), "1.500000");
    EXPECT_EQ(locale.format_number(1.5, "%*f"), "1.500000");
    EXPECT_EQ(locale.format_number(1.5, "%n"), "1.500000");
    // A doubled percent sign is plain text and does not count as a second conversion.
    EXPECT_EQ(locale.format_number(1.5, "%.1f%%"), "1.5%");
    EXPECT_EQ(locale.format_integer(1234567, "%d items"), "1,234,567 items");
    EXPECT_EQ(locale.format_integer(42, "%f"), "42");
    // Widths and precisions are held to three digits: a stored pattern cannot ask for a huge text.
    EXPECT_EQ(locale.format_number(1.5, "%999999999.1f"), "1.500000");
    EXPECT_EQ(locale.format_number(1.5, "%.999999999f"), "1.500000");
    EXPECT_EQ(locale.format_integer(42, "%0999999999d"), "42");
    EXPECT_EQ(locale.format_number(1.5, "%8.3f"), "   1.500");
    EXPECT_EQ(locale.format_integer(42, "%5d"), "   42");
}

TEST(Locale, PlainNumbers) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    locale.set_group_separator(".");
    locale.set_decimal_point(",");
    // The currency, blanks and group signs are removed and the decimal sign becomes a point, which
    // is the form strtod reads.
    EXPECT_EQ(locale.to_plain_number("$ 1.234,5"), "1234.5");
    EXPECT_DOUBLE_EQ(locale.parse_real("$ 1.234,5"), 1234.5);
    EXPECT_EQ(locale.parse_integer("1.234.567"), 1234567);
    // The percent sign is dropped without dividing by 100.
    EXPECT_DOUBLE_EQ(locale.parse_real("12,5 %"), 12.5);
    EXPECT_DOUBLE_EQ(locale.parse_real(""), 0.0);
    EXPECT_DOUBLE_EQ(locale.parse_real("abc"), 0.0);
    locale.set_currency("");
    // Empty parts must match nothing. The blank inside the number is still removed, although it is
    // no longer the group sign.
    locale.set_group_separator("");
    EXPECT_EQ(locale.to_plain_number("1 000,5"), "1000.5");
}

// Whole plain numbers skip the text's cleaning and strtod; every text must still
// read as strtod reads its plain form, to the bit, whatever the format's parts.
TEST(Locale, NumberFormatReadsAsThePlainText) {
    DateTestLocale test;
    HVLocale& locale = test.locale();
    // The first rows hold the limits of a double: 1e309 overflows to infinity, 1e-400 becomes
    // zero, and 4.9e-324 is the smallest value above zero. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold exactly. The euro sign is written as its UTF-8 bytes, with the literal
    // split before the 5 because a hex escape would otherwise take that digit in.
    const char* const texts[] = {"12.5", "-0.0", "0.1", "1e308", "1e309", "-1e309", "1e-400", "4.9e-324",
                                 "2.2250738585072011e-308", "123456789012345678901234567890", "+3", " 2",
                                 "0x1A", "inf", "-nan", "nan(12)", "1.5abc", "", "abc", "1,234.5", "12%", "$3",
                                 "1.234,5", "5.", ".5", "1e", "-",
                                 // around the limit of the short decimals read by division
                                 "123456789012345", "1234567890123456", "-99999999999999.9", "0.000000000000001",
                                 "0.0000000000000001", "9007199254740993", "2.675", "1.005", "-.5", "007.50",
                                 "-0", "1.2.3", "--1", "1-", ".", "-.", "12 5",
                                 "999999999999999", "-999999999999999", "3.14159265358979", "31415926535897.9",
                                 "314159265358979.3", "0.1000000000000000", "00000000000000001",
                                 // digits past what a 64-bit whole number holds (one wraps round to 1)
                                 "99999999999999999999", "18446744073709551617", "1844674407370955.1617",
                                 // signs, exponents, blanks around and inside
                                 "+12.5", "-+1", "+-1", "1e5", "1.5E-3", "-12.50e2", "12.", "-12.", "1..2", "1-2",
                                 "12e", "1.2e3", " 12.5", "12.5 ", "\t12.5", "12.5\n", "1 000", "- 5",
                                 // a part's first character alone, and the whole part
                                 "k5", "kr5", "5kr", "1k2", "-$5", "$-5", "\xe2\x82\xac" "5", "5\xe2\x82\xac",
                                 "\xe2" "5", "12,5", "12'5", "1'234.5", "1 234,5", "15", "1.5", "51"};
    // Each text is read with every format, so a shortcut for plain numbers must first make sure
    // that no part of the format occurs in the text. With 1 as the currency, even 12.5 is no
    // longer a plain number.
    const struct {
        const char* currency;
        const char* decimal;
        const char* group;
    } formats[] = {
        {"$", ".", ","}, {"$", ",", "."}, {"kr", ".", ","}, {"kr", ",", "."}, {"", ",", " "}, {"", ".", "'"},
        {"\xe2\x82\xac", ",", "."},
        // parts that begin like a sign or a digit of a number
        {"-", ".", ","}, {"1", ".", ","}, {"", "..", ","}, {"", ".", ""},
    };
    for (const auto& format : formats) {
        locale.set_currency(format.currency);
        locale.set_decimal_point(format.decimal);
        locale.set_group_separator(format.group);
        // Made after the three setters, so that it is built from the current parts.
        const HVNumberFormat numbers(locale);
        for (const char* text : texts) {
            const std::string plain = numbers.to_plain_number(text);
            // Only a text that leaves nothing after cleaning is set to zero here; all others go
            // through strtod.
            const double expected = plain.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr);
            const double read = numbers.parse_real(text);
            // Compares bytes because == would treat 0.0 and -0.0 as equal, and would fail for a
            // NaN even when both sides agree.
            EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
                << text << " with " << format.currency << " " << format.decimal << " " << format.group;
        }
    }
    // The C reading of a text as it stands, a NUL inside included.
    std::vector<std::string> asTheyStand(std::begin(texts), std::end(texts));
    // The length of 4 keeps the NUL and what follows it in the string. strtod stops at the NUL and
    // reads 1, and read_c_number must do the same.
    asTheyStand.push_back(std::string("1\0 2", 4));
    for (const std::string& text : asTheyStand) {
        const double expected = std::strtod(text.c_str(), nullptr);
        const double read = HVNumberFormat::read_c_number(text);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
    }
    locale.set_currency("$");
    locale.set_decimal_point(".");
    locale.set_group_separator(",");
    // These results are written out as numbers, so an error shared by to_plain_number and
    // parse_real, which the loop above could not show, is caught here.
    EXPECT_EQ(HVNumberFormat(locale).parse_real("12.5"), 12.5);
    EXPECT_EQ(HVNumberFormat(locale).parse_real("-12.5"), -12.5);
    EXPECT_EQ(HVNumberFormat(locale).parse_real("1,234.5"), 1234.5);
    // The text is 2^64 + 1; a 64-bit whole number that wrapped round would give 1.
    EXPECT_EQ(HVNumberFormat(locale).parse_real("18446744073709551617"), 18446744073709551617.0);
    locale.set_currency("-");
    EXPECT_EQ(HVNumberFormat(locale).parse_real("-12.5"), 12.5) << "the currency, not a sign";
}

// Looks for a few pieces of the text only, so other lines of the dump may change. Index 6 is the
// last weekday, Saturday.
TEST(Locale, Dump) {
    DateTestLocale test;
    std::ostringstream out;
    test.locale().dump(out, 0);
    std::string text = out.str();
    EXPECT_NE(text.find("HVLocale"), std::string::npos);
    EXPECT_NE(text.find("weekdayDLong[6]"), std::string::npos);
    EXPECT_NE(text.find("Saturday"), std::string::npos);
}
