// Number patterns: the texts printf gives for every safe pattern, and the plain
// form for every pattern that is not one number conversion.
#include "LibCore/textstr/numberpattern.h"
#include "LibCore/textstr/textconvert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Holds the number formatting functions to the text printf gives. Fixed tables cover integers and
// reals first; then expect_as_printf compares real_by_pattern with std::snprintf over a shared
// pattern list, for chosen edge values and for a seeded random stream. The remaining tests feed
// patterns that must be refused, where the plain form of the number is expected, and check
// lengths: the by_pattern functions write wide fields in full, while the functions filling a
// caller's string stop at 99 characters.
struct IntegerCase {
    const char* pattern;
    // A long, so that one table serves both the int and the long function. The rows have to fit an
    // int, because the test narrows the value for int_by_pattern.
    long value;
    const char* text;
};

struct RealCase {
    const char* pattern;
    double value;
    const char* text;
};

TEST(TextNumberPattern, IntegersAsPrintfWritesThem) {
    // Some rows pin how flags interact: minus beats zero padding, plus beats the blank, and a
    // precision switches zero padding off, so "%08.3d" of 7 is five blanks and "007". Zero with
    // precision 0 writes no digits at all.
    const IntegerCase cases[] = {
        {"", 42, "42"},
        {"%d", -42, "-42"},
        {"%i", 7, "7"},
        {"%5d", 42, "   42"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%-05d|", 42, "42   |"},
        {"%+d", 42, "+42"},
        {"% d", 42, " 42"},
        {"%+ d", 42, "+42"},
        {"%.3d", 7, "007"},
        {"%.0d", 0, ""},
        {"%.d", 0, ""},
        {"%08.3d", 7, "     007"},
        {"%03d", 1234, "1234"},
        {"[%d]%%", 3, "[3]%"},
        {"%% of %d%%", 12, "% of 12%"},
        {"%d", INT_MIN, "-2147483648"},
        {"%d", INT_MAX, "2147483647"},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(int_by_pattern(static_cast<int>(c.value), c.pattern), c.text) << c.pattern;
        EXPECT_EQ(long_by_pattern(c.value, c.pattern), c.text) << c.pattern;
    }
}

TEST(TextNumberPattern, LongsTakeTheirLengthLetter) {
    EXPECT_EQ(long_by_pattern(1234567, "%08ld"), "01234567");
    EXPECT_EQ(long_by_pattern(-5, "%08ld"), "-0000005");
    // The expected text is the smallest 64-bit value, so this line and the next hold where long
    // has 64 bits.
    EXPECT_EQ(long_by_pattern(LONG_MIN, "%ld"), "-9223372036854775808");
    EXPECT_EQ(long_by_pattern(LONG_MAX, "%li"), "9223372036854775807");
    // An int has no length letter: its plain form stands in.
    EXPECT_EQ(int_by_pattern(5, "%08ld"), "5");
}

TEST(TextNumberPattern, RealsAsPrintfWritesThem) {
    // Exact ties go to the even digit: 2.5 without decimals gives "2" and 12.25 with one decimal
    // gives "12.2". Infinity takes the width but not the zeros, so "%05f" pads it with blanks.
    const RealCase cases[] = {
        {"", 1.5, "1.500000"},
        {"%f", -1.5, "-1.500000"},
        {"%.2f", 1234.5, "1234.50"},
        {"%.0f", 2.5, "2"},
        {"%e", 1234.5, "1.234500e+03"},
        {"%.2e", -0.000123, "-1.23e-04"},
        {"%g", 0.0001, "0.0001"},
        {"%g", 2.5e7, "2.5e+07"},
        {"%g%%", 12.5, "12.5%"},
        {"%#.0f", 3.0, "3."},
        {"%#g", 1.0, "1.00000"},
        {"%#.0e", 3.0, "3.e+00"},
        {"%+.1f", 2.5, "+2.5"},
        {"% .1f", 2.5, " 2.5"},
        {"%08.2f", -1.5, "-0001.50"},
        {"%-8.1f|", 1.5, "1.5     |"},
        {"%5.0f", 12.0, "   12"},
        {"%0.0f", 7.4, "7"},
        {"%f", -0.0, "-0.000000"},
        {"%05f", INFINITY, "  inf"},
        {"%+f", -INFINITY, "-inf"},
        {"%-6f|", NAN, "nan   |"},
        {"%.1f kg", 12.25, "12.2 kg"},
    };
    for (const RealCase& c : cases) EXPECT_EQ(real_by_pattern(c.value, c.pattern), c.text) << c.pattern;
}

// What printf itself writes, for patterns this file knows to be safe: the
// oracle the library's own writing of reals is held to.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string printf_real(const char* pattern, double value) {
    // Must hold the longest text of the pattern list, since snprintf cuts off what does not fit.
    // That is -DBL_MAX with 25 decimals: a sign, 309 digits, the point and 25 more, 336
    // characters.
    char buffer[1400];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}
#pragma GCC diagnostic pop

// An entry added here must contain exactly one conversion, and one that takes a double, because
// printf_real passes snprintf a single double. Anything else would be undefined behaviour in the
// oracle itself.
const char* const kRealPatterns[] = {
    "%f",     "%.0f",   "%.1f",    "%.2f",     "%.3f",    "%.10f",  "%.17f",  "%.25f",  "%0.0f",
    "%08.2f", "%-9.3f|", "%+.2f",  "% .2f",    "%+ 012.1f", "%e",   "%.0e",   "%.3e",   "%.16e",
    "%.20e",  "%+12.4e", "%-012e|", "%g",      "%.0g",    "%.1g",   "%.3g",   "%.10g",  "%.17g",
    "%.20g",  "%g%%",   "%010g",   "% g",      "%+-10.5g|", "%#g",  "%#.0f",  "%#.3e",  "%#.0g",
    "%#.10g", "%5.1f kg", "%%%.2f%%",
};

// Runs one value through the whole pattern list. The failure message shows the value with 17
// significant digits, which is enough to identify any finite double exactly.
void expect_as_printf(double value) {
    for (const char* pattern : kRealPatterns)
        EXPECT_EQ(real_by_pattern(value, pattern), printf_real(pattern, value))
            << pattern << " of " << printf_real("%.17g", value);
}

TEST(TextNumberPattern, RealsOfEveryKindAsPrintf) {
    // Includes exact binary ties, such as 0.125, which becomes 0.12 with two decimals while 0.375
    // becomes 0.38. Others carry into a new digit: 999999.5 under "%g" rounds up to 1e+06 and so
    // changes notation as well.
    const double values[] = {
        0.0,        -0.0,          0.125,      0.375,         -0.125,         2.5,
        3.5,        -2.5,          0.5,        1.5,           9.5,            999999.5,
        0.0005,     0.00049999,    9.9999995,  0.1,           1.0 / 3,        2.0 / 3,
        -1e-7,      1.5e-7,        1e-5,       0.0001,        0.00001234,     100,
        1e6,        123456789.125, 1e15 + 0.5, 4503599627370497.0, 1e21,      1e22,
        1e300,      -1e300,        1e-300,     DBL_MAX,       -DBL_MAX,       DBL_MIN,
        std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
        INFINITY,   -INFINITY,     NAN,        -NAN,
    };
    for (double value : values) expect_as_printf(value);
}

double double_of_bits(std::uint64_t bits) {
    double value = 0;
    // Copies the bytes, as a cast would convert the integer's numeric value instead of taking its
    // bits as a double.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(TextNumberPattern, RandomRealsAsPrintf) {
    // The fixed seed repeats the same engine output on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261220);
    // Any bit pattern: every exponent, subnormals, infinities and NaNs.
    for (int i = 0; i < 3000; ++i) expect_as_printf(double_of_bits(random()));
    // Numbers as people write them: few decimals, so many exact ties.
    std::uniform_int_distribution<long> units(-2000000, 2000000);
    // Dividing by a power of two is exact here, so 5 / 8 gives 0.625, a true tie at two decimals.
    // The loop below picks a divisor with i % 9, and that 9 has to follow the length of this list.
    const double scales[] = {1, 2, 4, 8, 10, 16, 100, 1000, 1024};
    for (int i = 0; i < 3000; ++i) expect_as_printf(static_cast<double>(units(random)) / scales[i % 9]);
}

TEST(TextNumberPattern, AnythingButOneNumberConversionGivesThePlainForm) {
    // Widths and precisions of four digits or more are refused here, while 999 is accepted in the
    // width test below. A lone "%%" is refused too: it writes a percent sign but converts no
    // number.
    const char* const hostile[] = {
        "%s", "%n", "%d%d", "%d %s", "%999999d", "%1234d", "%.1234d", "%*d", "%.*d", "%x", "%u", "%hd",
        "%lld", "%Lf", "%lf", "%c", "%p", "%'d", "%1$d", "%", "abc%", "%5", "%-", "%.", "no number", "%%",
        "%s%s%s%s%s%s%n",
    };
    for (const char* pattern : hostile) {
        EXPECT_EQ(int_by_pattern(42, pattern), "42") << pattern;
        EXPECT_EQ(long_by_pattern(42, pattern), "42") << pattern;
        EXPECT_EQ(real_by_pattern(1.5, pattern), "1.500000") << pattern;
    }
    // A conversion of the other kind is not one of the number's own.
    EXPECT_EQ(int_by_pattern(42, "%f"), "42");
    EXPECT_EQ(long_by_pattern(42, "%e"), "42");
    EXPECT_EQ(real_by_pattern(1.5, "%d"), "1.500000");
    // Both conversions would suit a real, but there is only one value to give them, so the pattern
    // is refused as a whole.
    EXPECT_EQ(real_by_pattern(1.5, "%.2g %.2g"), "1.500000");
}

TEST(TextNumberPattern, TheWidestFieldsAreWrittenInFull) {
    EXPECT_EQ(int_by_pattern(5, "%999d"), std::string(998, ' ') + "5");
    EXPECT_EQ(long_by_pattern(5, "%.999ld"), std::string(998, '0') + "5");
    const std::string largest = real_by_pattern(-DBL_MAX, "%.999f");
    // Sign, 309 digits before the point, the point and 999 decimals: 1310 characters.
    ASSERT_EQ(largest.size(), 1 + 309 + 1 + 999u);
    EXPECT_EQ(largest.substr(0, 18), "-17976931348623157");
    // Index 0 is the sign and 1 to 309 are the integer digits, so the point stands at 310.
    EXPECT_EQ(largest.substr(310), "." + std::string(999, '0'));
}

TEST(TextNumberPattern, ConversionsToTextStopAt99Characters) {
    std::string out;
    // The full text would be 998 blanks and then the digit. The cut at 99 leaves only blanks, so
    // the number itself is lost.
    EXPECT_EQ(int_to_text(out, 5, "%999d"), std::string(99, ' '));
    EXPECT_EQ(long_to_text(out, 5, std::string(150, 'x') + "%ld"), std::string(99, 'x'));
    EXPECT_EQ(format_double_unless(out, 1.5, "%.999f", 0).size(), 99u);
    EXPECT_EQ(int_to_text(out, 7, "%s"), "7");
    EXPECT_EQ(long_to_text(out, 7, "%n"), "7");
    EXPECT_EQ(format_double_unless(out, 2.5, "%*f", 0), "2.500000");
    // The last argument is the value to leave blank. It equals the number here, so the result is
    // empty even though the pattern is refused, where the line above falls back to the plain form.
    EXPECT_EQ(format_double_unless(out, 2.5, "%s", 2.5), "");
}

}  // namespace
