// Units of measure: conversion, names, rounding, the texts written and the values read.
#include "LibCore/maths/hvunits.h"
#include "LibCore/tests/localetestsupport.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvidstring.h"

#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the unit table and what is built on it: factors to the base unit, groups, names and
// choice lists, rounding, and the writing and reading of values. Units are integer codes, and
// values are held in the base unit of their group, such as grams, litres or metres, so writing
// converts from the base and parsing converts back to it. The text tests run on a fixture whose
// number signs can be set, and the expected texts come from data files.
struct ConversionCase {
    int unit;
    double oneInBase;
};

class UnitConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(UnitConversion, ConvertsOneUnitAndBack) {
    const ConversionCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.oneInBase, HVUnits::to_base_unit(1, c.unit));
    EXPECT_DOUBLE_EQ(1.0, HVUnits::from_base_unit(c.oneInBase, c.unit));
    // The round trip uses a value other than 1, so a wrong factor that happened to cancel for one
    // unit would still show.
    EXPECT_DOUBLE_EQ(37.5, HVUnits::from_base_unit(HVUnits::to_base_unit(37.5, c.unit), c.unit));
    // to_base_conversion looks the unit up once and gives back something callable, which has to
    // agree with to_base_unit.
    EXPECT_DOUBLE_EQ(c.oneInBase, HVUnits::to_base_conversion(c.unit)(1)) << "the conversion taken once";
}

// Codes that are not in the table, -1, 304 and 999, convert with factor 1, so such a value passes
// through unchanged. Code 0 is the calorie, with 4.1858 to the base unit of code 1.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitConversion,
    ::testing::Values(ConversionCase{0, 4.1858}, ConversionCase{1, 1}, ConversionCase{100, 1},
                      ConversionCase{101, 0.001}, ConversionCase{102, 0.000001}, ConversionCase{103, 1000},
                      ConversionCase{104, 453.592}, ConversionCase{105, 28.3495}, ConversionCase{200, 1},
                      ConversionCase{201, 0.01}, ConversionCase{202, 0.001},
                      ConversionCase{203, 2 / 1.759753}, ConversionCase{204, 1 / 0.264172},
                      ConversionCase{205, 1 / 1.759753}, ConversionCase{300, 1}, ConversionCase{301, 0.01},
                      ConversionCase{302, 0.001}, ConversionCase{303, 1000}, ConversionCase{310, 0.3048},
                      ConversionCase{311, 0.0254}, ConversionCase{312, 1609.344}, ConversionCase{400, 1},
                      ConversionCase{401, 60}, ConversionCase{402, 3600}, ConversionCase{403, 86400},
                      ConversionCase{404, 1}, ConversionCase{500, 1}, ConversionCase{501, 1000.0 / 3600},
                      ConversionCase{502, 1609.344 / 3600}, ConversionCase{600, 1}, ConversionCase{601, 1},
                      ConversionCase{700, 1}, ConversionCase{800, 1}, ConversionCase{801, 1000},
                      ConversionCase{802, 133.322}, ConversionCase{304, 1}, ConversionCase{999, 1},
                      ConversionCase{-1, 1}));

TEST(Units, GroupsFollowTable) {
    // The rows sit on both sides of the group edges. Lengths have a gap: 303 and 310 belong to
    // group 3, but 304 and 309 give -1.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0},   {1, 0},   {2, -1},  {99, -1},  {100, 1}, {105, 1}, {106, -1}, {200, 2}, {205, 2}, {206, -1},
        {300, 3}, {303, 3}, {304, -1}, {309, -1}, {310, 3}, {312, 3}, {313, -1}, {400, 4}, {404, 4}, {405, -1},
        {500, 5}, {502, 5}, {600, 6}, {601, 6},  {602, -1}, {700, 7}, {701, -1}, {800, 8}, {802, 8}, {999, -1},
        {-1, -1}};
    for (const auto& c : cases) EXPECT_EQ(c.second, HVUnits::unit_group(c.first)) << "unit " << c.first;
}

TEST(Units, NamesFollowTable) {
    EXPECT_EQ("cal", HVUnits::unit_name(0));
    EXPECT_EQ("ug", HVUnits::unit_name(102));
    EXPECT_EQ("hms", HVUnits::unit_name(404));
    EXPECT_EQ("KPa", HVUnits::unit_name(801));
    EXPECT_EQ("MMHg", HVUnits::unit_name(802));
    // A code outside the table has an empty name.
    EXPECT_EQ("", HVUnits::unit_name(304));
    EXPECT_EQ("", HVUnits::unit_name(-1));
}

TEST(Units, DisplayNamesReadBackToTheirCodes) {
    // The clock, count and average units have names no rule recognises.
    const HVIdString all = HVUnits::unit_choices(-1);
    // Starts at 1 because entry 0 is the placeholder, whose code is -1.
    for (int i = 1; i < all.size(); ++i) {
        const int code = all.id_at(i).m_id;
        const int read = HVUnits::unit_from_name(all.name_at(i));
        // These three are skipped after checking that their names give -1, so a stored choice of
        // theirs cannot be recovered from its text.
        if (code == 404 || code == 600 || code == 601) {
            EXPECT_EQ(-1, read) << all.name_at(i);
            continue;
        }
        EXPECT_EQ(code, read) << all.name_at(i);
    }
}

struct NameCase {
    const char* name;
    int code;
};

class UnitNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(UnitNames, RecognisedInOrderOfRules) {
    EXPECT_EQ(GetParam().code, HVUnits::unit_from_name(GetParam().name)) << GetParam().name;
}

// Case does not matter in these rows, but spelling does: "pascal" is known and "pascals" is not,
// and "kilometers" is known where "metre" is not. Names without a rule give -1, "kcal" among them,
// which the parsing cases below depend on.
INSTANTIATE_TEST_SUITE_P(
    Typed, UnitNames,
    ::testing::Values(NameCase{"Calories", 0}, NameCase{"cal", 0}, NameCase{"CALORIE", 0}, NameCase{"kcal", -1},
                      NameCase{"grams", 100}, NameCase{"Litres", 200}, NameCase{"kilometers", 303},
                      NameCase{"minutes", 401}, NameCase{"hours", 402}, NameCase{"days", 403},
                      NameCase{"metre", -1}, NameCase{"metres", -1}, NameCase{"liter", -1}, NameCase{"ml", 202},
                      NameCase{"mL", 202}, NameCase{"mi", 312}, NameCase{"miles", 312}, NameCase{"lbs", -1},
                      NameCase{"hrs", -1}, NameCase{"Pa", 800}, NameCase{"pascal", 800}, NameCase{"pascals", -1},
                      NameCase{"kpa", 801}, NameCase{"mmHg", 802}, NameCase{"mph", 502}, NameCase{"km/h", 501},
                      NameCase{"m/s", 500}, NameCase{"%", 700}, NameCase{"percent", 700}, NameCase{"kj", 1},
                      NameCase{"kilojoules", 1}, NameCase{"ug", 102}, NameCase{"mg", 101}, NameCase{"h", 402},
                      NameCase{"d", 403}, NameCase{"s", 400}, NameCase{"second", 400}, NameCase{"ft", 310},
                      NameCase{"inches", 311}, NameCase{"", -1}, NameCase{"xyz", -1}));

std::vector<std::string> names_of(const HVIdString& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.size(); ++i) names.push_back(table.name_at(i));
    return names;
}

TEST(Units, ChoicesOfAllGroupsStartWithPlaceholder) {
    const HVIdString all = HVUnits::unit_choices(-1);
    // The placeholder and 35 units, so the last unit stands at index 35.
    ASSERT_EQ(36, all.size());
    EXPECT_EQ("---", all.name_at(0));
    EXPECT_EQ(HVId(-1, -1, -1), all.id_at(0));
    EXPECT_EQ("cal", all.name_at(1));
    EXPECT_EQ(HVId(0, -1, -1), all.id_at(1));
    EXPECT_EQ("MMHg", all.name_at(35));
}

TEST(Units, ChoicesOfOneGroupInTableOrder) {
    const HVIdString lengths = HVUnits::unit_choices(3);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. A single group has no placeholder, so "m" comes first.
    EXPECT_EQ((std::vector<std::string>{"m", "cm", "mm", "km", "ft", "in", "mi"}), names_of(lengths));
    EXPECT_EQ(HVId(310, -1, -1), lengths.id_at(4));
    // An unknown group gives an empty list, again without a placeholder.
    EXPECT_EQ(0, HVUnits::unit_choices(9).size());
    EXPECT_EQ(2, HVUnits::unit_choices(6).size());
}

struct RoundCase {
    // Given and returned in the base unit; only the rounding takes place in the named unit.
    double base;
    int unit;
    int digits;
    bool allowNegative;
    double expected;
};

class UnitRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(UnitRounding, RoundsAsValueReadsInUnit) {
    const RoundCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.expected, HVUnits::round_in_unit(c.base, c.unit, c.digits, c.allowNegative));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitRounding,
    ::testing::Values(RoundCase{-5, 100, 4, false, -5}, RoundCase{-5.4, 100, 4, true, -5.4},
                      RoundCase{12.345, -1, 4, true, 12.35}, RoundCase{-12.345, -1, 4, true, -12.35},
                      RoundCase{123.5, -1, 4, true, 124}, RoundCase{-0.5, -1, 2, true, -1},
                      RoundCase{9.96, -1, 3, true, 10}, RoundCase{5.55, -1, 3, true, 5.6},
                      RoundCase{1234, 103, 4, true, 1230}, RoundCase{2.5, -1, 2, true, 3}));

// Each fixture line: base value, unit, digits, blank-if-negative, with-unit, expected text.
struct FormatLine {
    double base;
    int unit;
    int digits;
    bool blank;
    bool withUnit;
    std::string expected;
};

std::vector<FormatLine> read_format_lines(const std::string& file) {
    std::vector<FormatLine> lines;
    std::istringstream in(hvtest::read_file(HV_TEST_DATA(file)));
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split_text(line, '|');
        // Passes over blank lines, lines with too few fields and notes beginning with '#'. The
        // size is tested first, so a line that was split into enough fields is known to have text
        // before its first character is read.
        if (f.size() < 5 || line[0] == '#') continue;
        // std::stod and std::stoi throw on a field that is not a number, so a damaged row fails
        // the test instead of being skipped. A missing sixth field means that empty text is
        // expected.
        lines.push_back({std::stod(f[0]), std::stoi(f[1]), std::stoi(f[2]), f[3] == "1", f[4] == "1",
                         f.size() > 5 ? f[5] : std::string()});
    }
    return lines;
}

class UnitText : public PinnedLocale {};

TEST_F(UnitText, FormatsGoldenCases) {
    const std::vector<FormatLine> lines = read_format_lines("units/format_point.txt");
    // Without a lower limit, a file whose rows were all skipped would leave the loop nothing to
    // check, and the test would pass.
    ASSERT_GE(lines.size(), 10u);
    for (const FormatLine& l : lines)
        EXPECT_EQ(l.expected, HVUnits::format_unit_value(l.base, l.unit, l.digits, l.blank, l.withUnit))
            << l.base << " in " << l.unit;
}

// A stored value too large for any duration is held at the limit of its sign
// instead of being converted out of range.
TEST_F(UnitText, ClockTextOfAnOutOfRangeValueKeepsItsSign) {
    const std::string large = HVUnits::format_unit_value(1e300, 404, 0, false, false);
    // Stops here on an empty text, because the next line reads its first character. Only the sign
    // is checked, not the limit that was applied.
    ASSERT_FALSE(large.empty());
    EXPECT_NE('-', large[0]) << large;
    const std::string small = HVUnits::format_unit_value(-1e300, 404, 0, false, false);
    ASSERT_FALSE(small.empty());
    EXPECT_EQ('-', small[0]) << small;
}

TEST_F(UnitText, FormatsWithUsersDecimalComma) {
    // The decimal sign comes first and the thousands sign second.
    set_numbers(",", ".");
    const std::vector<FormatLine> lines = read_format_lines("units/format_comma.txt");
    ASSERT_GE(lines.size(), 2u);
    for (const FormatLine& l : lines)
        EXPECT_EQ(l.expected, HVUnits::format_unit_value(l.base, l.unit, l.digits, l.blank, l.withUnit))
            << l.base << " in " << l.unit;
}

struct ParseCase {
    const char* text;
    int defaultUnit;
    bool failWhenEmpty;
    double expected;
};

// The fixture is already a gtest Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class UnitParsing : public PinnedLocale, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(UnitParsing, ReadsTypedValueIntoBase) {
    const ParseCase& c = GetParam();
    // Compared within a tolerance, as products such as 3 times 453.592 need not be exact in a
    // double.
    EXPECT_NEAR(c.expected, HVUnits::parse_unit_value(c.text, c.defaultUnit, c.failWhenEmpty), 1e-9) << c.text;
}

// A recognised unit in the text wins over the default, even one from another group: "250 ml" with
// kilograms as default gives 0.25 litres. An unknown one falls back to the default, so "2 kcal"
// becomes 2 kg, or 2000. In clock form "25:30" is 25 * 3600 + 30 * 60 = 91800 seconds. Empty text
// gives -1 when it is to fail and otherwise 0.
INSTANTIATE_TEST_SUITE_P(
    Typed, UnitParsing,
    ::testing::Values(ParseCase{"1.25 kg", 100, false, 1250}, ParseCase{"250 ml", 200, false, 0.25},
                      ParseCase{"250 ml", 103, false, 0.25}, ParseCase{"3lb", 100, false, 1360.776},
                      ParseCase{"2", 103, false, 2000}, ParseCase{"58m", 310, false, 58},
                      ParseCase{"1.5e3g", 103, false, 1500}, ParseCase{"2 kcal", 103, false, 2000},
                      ParseCase{"", 100, true, -1}, ParseCase{"", 103, false, 0},
                      ParseCase{"1,500 g", 103, false, 1500}, ParseCase{"5 ft extra words", 300, false, 1.524},
                      ParseCase{"abc", 100, false, 0}, ParseCase{"25:30", 404, false, 91800},
                      ParseCase{"1:30", 404, true, 5400}, ParseCase{"2 hr", 404, false, 7200}));

TEST_F(UnitText, ParsesWithUsersDecimalComma) {
    set_numbers(",", ".");
    // With these signs the point groups thousands and the comma starts the decimals, so the text
    // reads as 1250.5 grams.
    EXPECT_DOUBLE_EQ(1250.5, HVUnits::parse_unit_value("1.250,5 g", 103, false));
    // The plain reader keeps the point as its decimal sign whatever the user's signs are. The "m"
    // again wins over the default of feet, so the result is 58.5 metres.
    EXPECT_DOUBLE_EQ(58.5, HVUnits::parse_plain_unit_value("58.5 m", 310, false));
    EXPECT_DOUBLE_EQ(-1, HVUnits::parse_plain_unit_value("", 310, true));
}

}  // namespace
