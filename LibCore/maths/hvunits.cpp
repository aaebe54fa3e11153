// Units of measure: the unit table, conversion to and from the base unit,
// names, and reading and writing values.
#include "LibCore/maths/hvunits.h"

#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Converts values between units and their group's base unit, and reads and writes them as text. A
// table keyed by unit code supplies the group, name and both conversions, while a separate list of
// rules recognises typed names. Reading splits the text into number and unit, falls back to the
// caller's unit, and converts to base; writing converts back, rounds and adds the name. The clock
// unit leaves this path in both directions and goes through HVDuration. Codes not in the table
// convert as if they were base units.
const int kClockUnit = 404;
const int kCountUnit = 600;
// Groups run from 0 to 8. unit_choices loops up to this count, so a new group in the table stays
// unlisted until it is raised.
const int kGroupCount = 9;

using Conversion = HVUnits::Conversion;

// Serves base units and codes that are not in the table alike.
double unchanged(double v) { return v; }

// One row of the unit table; each conversion is carried out in the order the
// factors are written, so that stored values convert exactly as before.
struct UnitRow {
    int code;
    int group;
    const char* name;
    Conversion toBase;
    Conversion fromBase;
};

// Rows must stay in ascending code order, because find_unit searches by halving. The two
// conversions of a row undo each other: 3 lb becomes 3 * 453.592 = 1360.776 g, and dividing by
// 453.592 gives 3 again.
const UnitRow kUnits[] = {
    {0, 0, "cal", [](double v) { return v * 4.1858; }, [](double b) { return b / 4.1858; }},
    {1, 0, "kj", unchanged, unchanged},
    {100, 1, "g", unchanged, unchanged},
    {101, 1, "mg", [](double v) { return v / 1000; }, [](double b) { return b * 1000; }},
    {102, 1, "ug", [](double v) { return v / 1000000; }, [](double b) { return b * 1000000; }},
    {103, 1, "kg", [](double v) { return v * 1000; }, [](double b) { return b / 1000; }},
    {104, 1, "lb", [](double v) { return v * 453.592; }, [](double b) { return b / 453.592; }},
    {105, 1, "oz", [](double v) { return v * 453.592 * 0.0625; }, [](double b) { return b / 453.592 * 16; }},
    {200, 2, "l", unchanged, unchanged},
    {201, 2, "cl", [](double v) { return v / 100; }, [](double b) { return b * 100; }},
    {202, 2, "ml", [](double v) { return v / 1000; }, [](double b) { return b * 1000; }},
    {203, 2, "qt", [](double v) { return v / 1.759753 * 2; }, [](double b) { return b * 1.759753 * 0.5; }},
    {204, 2, "gl", [](double v) { return v / 0.264172; }, [](double b) { return b * 0.264172; }},
    {205, 2, "pt", [](double v) { return v / 1.759753; }, [](double b) { return b * 1.759753; }},
    {300, 3, "m", unchanged, unchanged},
    {301, 3, "cm", [](double v) { return v / 100; }, [](double b) { return b * 100; }},
    {302, 3, "mm", [](double v) { return v / 1000; }, [](double b) { return b * 1000; }},
    {303, 3, "km", [](double v) { return v * 1000; }, [](double b) { return b / 1000; }},
    {310, 3, "ft", [](double v) { return v * 0.0254 * 12; }, [](double b) { return b / 0.0254 / 12; }},
    {311, 3, "in", [](double v) { return v * 0.0254; }, [](double b) { return b / 0.0254; }},
    {312, 3, "mi", [](double v) { return v * 1609.344; }, [](double b) { return b / 1609.344; }},
    {400, 4, "s", unchanged, unchanged},
    {401, 4, "min", [](double v) { return v * 60; }, [](double b) { return b / 60; }},
    {402, 4, "hr", [](double v) { return v * 3600; }, [](double b) { return b / 3600; }},
    {403, 4, "day", [](double v) { return v * 86400; }, [](double b) { return b / 86400; }},
    {kClockUnit, 4, "hms", unchanged, unchanged},
    {500, 5, "ms", unchanged, unchanged},
    {501, 5, "kmh", [](double v) { return v / 3600 * 1000; }, [](double b) { return b * 3600 / 1000; }},
    {502, 5, "mih", [](double v) { return v * 1609.344 / 3600; }, [](double b) { return b / 1609.344 * 3600; }},
    {kCountUnit, 6, "count", unchanged, unchanged},
    {601, 6, "avg", unchanged, unchanged},
    {700, 7, "%", unchanged, unchanged},
    {800, 8, "Pa", unchanged, unchanged},
    {801, 8, "KPa", [](double v) { return v * 1000; }, [](double b) { return b / 1000; }},
    {802, 8, "MMHg", [](double v) { return v * 133.322; }, [](double b) { return b / 133.322; }},
};

// The table is in code order, so a code is found by halving.
const UnitRow* find_unit(int code) {
    const UnitRow* const end = std::end(kUnits);
    const UnitRow* row =
        std::lower_bound(std::begin(kUnits), end, code, [](const UnitRow& r, int c) { return r.code < c; });
    // The search returns the first row whose code is not below the one wanted, so the code must be
    // checked: 206 lands on the row for 300 and has to give null.
    return row != end && row->code == code ? row : nullptr;
}

// A recognition rule: the upper-cased name begins with the prefix (when there
// is one) or equals one of the exact names. The rules are tried in order.
struct NameRule {
    const char* prefix;
    std::vector<const char*> exact;
    int code;
};

// Prefixes let longer forms such as GRAMS or MINUTES match. Short forms must match exactly, since
// M as a prefix would claim MM, MIN and MPH. No rule yields 404, 600 or 601, so when reading text
// those units come only from the caller's default.
const std::vector<NameRule>& name_rules() {
    static const std::vector<NameRule> rules = {
        {"CAL", {}, 0},
        {"KILOJOULE", {"KJ"}, 1},
        {"GRAM", {"G"}, 100},
        {"MILLIGRAM", {"MG"}, 101},
        {"KILOGRAM", {"KG"}, 103},
        {"POUND", {"LB"}, 104},
        {"OUNCE", {"OZ"}, 105},
        {"MICROGRAM", {"UG"}, 102},
        {"LITRE", {"L"}, 200},
        {"CENTILITRE", {"CL"}, 201},
        {"MILLILITRE", {"ML"}, 202},
        {"QUART", {"QT"}, 203},
        {"GALLON", {"GL"}, 204},
        {"PINT", {"PT"}, 205},
        {"METER", {"M"}, 300},
        {"CENTIMETER", {"CM"}, 301},
        {"MILLIMETER", {"MM"}, 302},
        {"KILOMETER", {"KM"}, 303},
        {"FOOT", {"FT"}, 310},
        {"INCH", {"IN"}, 311},
        {"MILE", {"MI"}, 312},
        {"SEC", {"S"}, 400},
        {"MIN", {}, 401},
        {"HOUR", {"H", "HR"}, 402},
        {"DAY", {"DY", "D"}, 403},
        {nullptr, {"MS", "M/S"}, 500},
        {nullptr, {"KMH", "KM/H", "KMPH"}, 501},
        {nullptr, {"MIH", "MI/H", "M/H", "MPH"}, 502},
        {nullptr, {"%", "PER", "PERCENT"}, 700},
        {nullptr, {"PA", "PASCAL"}, 800},
        {nullptr, {"KPA", "KILOPASCAL"}, 801},
        {nullptr, {"MMHG"}, 802},
    };
    return rules;
}

bool rule_holds(const NameRule& rule, const std::string& upper) {
    // A name shorter than the prefix compares unequal, so an empty name matches no prefix.
    if (rule.prefix && upper.compare(0, std::strlen(rule.prefix), rule.prefix) == 0) return true;
    for (const char* exact : rule.exact)
        if (upper == exact) return true;
    return false;
}

using NumberReader = double (*)(const std::string&);

double read_user_number(const std::string& text) { return HVLocale::instance()->parse_real(text); }

double read_plain_number(const std::string& text) { return text_to_double(text, 0); }

// Splits a typed value into its number text and unit name: "250 ml", "3lb", "2".
void split_number_and_unit(const std::vector<std::string>& pieces, std::string& number, std::string& unit) {
    number.clear();
    unit.clear();
    if (pieces.empty()) return;
    // Pieces after the second are ignored.
    if (pieces.size() >= 2) {
        number = pieces[0];
        unit = pieces[1];
        return;
    }
    const std::string& piece = pieces[0];
    for (size_t i = 0; i < piece.size(); ++i) {
        // The cast is needed because isalpha is undefined for negative char values, which bytes
        // beyond ASCII can be.
        if (std::isalpha(static_cast<unsigned char>(piece[i]))) {
            number = piece.substr(0, i);
            unit = piece.substr(i);
            return;
        }
    }
    // Without a letter the whole piece is the number, and the empty unit name makes parse_value
    // use its default unit.
    number = piece;
}

double parse_value(const std::string& text, int defaultUnit, bool failWhenEmpty, NumberReader readNumber) {
    const std::vector<std::string> pieces = split_text(text, ' ');
    if (pieces.empty() && failWhenEmpty) return -1;
    std::string number;
    std::string unitName;
    split_number_and_unit(pieces, number, unitName);
    int unit = HVUnits::unit_from_name(unitName);
    if (unit < 0) unit = defaultUnit;
    // Tested after the default is filled in, because only the default can bring the clock unit
    // here. HVDuration then reads the number text itself, and readNumber is not used.
    if (unit == kClockUnit) {
        HVDuration duration;
        duration.parse_user_text(number, 0);
        return duration.whole_seconds();
    }
    return HVUnits::to_base_unit(readNumber(number), unit);
}

// Whole seconds of a stored value for the clock text, truncated towards zero.
// A value beyond the hours the clock text can count is held at that limit, and
// one that is no number counts as 0, rather than being converted out of range.
long long clock_seconds_of(double seconds) {
    // NaN must be caught first: it fails both limit comparisons and would reach the cast, which is
    // undefined for it.
    if (std::isnan(seconds)) return 0;
    // Multiplied as double, since the product, 7730941129200, does not fit in an int.
    const double limit = static_cast<double>(INT_MAX) * 3600;
    if (seconds >= limit) return static_cast<long long>(limit);
    if (seconds <= -limit) return -static_cast<long long>(limit);
    return static_cast<long long>(std::trunc(seconds));
}

}  // namespace

HVUnits::~HVUnits() = default;

double HVUnits::to_base_unit(double value, int unit) {
    return to_base_conversion(unit)(value);
}

HVUnits::Conversion HVUnits::to_base_conversion(int unit) {
    const UnitRow* row = find_unit(unit);
    // The result is never null, so callers can apply it without a check, even for an unknown code.
    return row ? row->toBase : unchanged;
}

double HVUnits::from_base_unit(double baseValue, int unit) {
    const UnitRow* row = find_unit(unit);
    return row ? row->fromBase(baseValue) : baseValue;
}

int HVUnits::unit_group(int unit) {
    const UnitRow* row = find_unit(unit);
    return row ? row->group : -1;
}

std::string HVUnits::unit_name(int unit) {
    const UnitRow* row = find_unit(unit);
    return row ? row->name : std::string();
}

int HVUnits::unit_from_name(const std::string& name) {
    const std::string upper = upper_case_copy(name);
    for (const NameRule& rule : name_rules())
        if (rule_holds(rule, upper)) return rule.code;
    return -1;
}

HVIdString HVUnits::unit_choices(int group) {
    HVIdString choices;
    if (group < 0) choices.add(HVId(-1, -1, -1), "---");
    for (int g = 0; g < kGroupCount; ++g) {
        // A group beyond the last one matches nothing here and gives an empty list; a negative
        // group lets every group through, in group order and then table order.
        if (group >= 0 && group != g) continue;
        for (const UnitRow& row : kUnits)
            if (row.group == g) choices.add(HVId(row.code, -1, -1), row.name);
    }
    return choices;
}

double HVUnits::round_in_unit(double baseValue, int unit, int digits, bool allowNegative) {
    // Negative values come back unrounded unless allowed, which keeps a marker such as the
    // parsers' -1 intact.
    if (!allowNegative && baseValue < 0) return baseValue;
    const double value = from_base_unit(baseValue, unit);
    const double magnitude = std::fabs(value);
    // The scale is both the limit below which decimals are kept and the rounding step. With 3
    // digits it is 10: 2.34 becomes 2.3, while 12.6 becomes 13. With 2 digits it is 1, and
    // everything is rounded to whole numbers.
    const double scale = std::pow(10.0, digits - 2);
    const double rounded =
        magnitude < scale ? std::floor(magnitude * scale + 0.5) / scale : std::floor(magnitude + 0.5);
    // Rounding works on the magnitude and the sign is put back here, so halves move away from
    // zero: -2.5 with 2 digits becomes -3.
    return to_base_unit(value < 0 ? -rounded : rounded, unit);
}

std::string HVUnits::format_unit_value(double baseValue, int unit, int digits, bool blankIfNegative,
                                       bool withUnit) {
    if (baseValue < 0 && blankIfNegative) return std::string();
    // Clock text is handled before the rest, so digits and withUnit have no effect on it.
    if (unit == kClockUnit)
        return HVDuration::from_seconds(clock_seconds_of(baseValue)).to_clock_text(true);
    const std::string suffix = withUnit && unit != kCountUnit ? " " + unit_name(unit) : std::string();
    double value = from_base_unit(baseValue, unit);
    // The value is already in the unit shown, so the code -1 is passed to round it without
    // converting it again. With digits 0 or less it is not rounded here.
    if (digits > 0) value = round_in_unit(value, -1, digits, true);
    return HVLocale::instance()->format_number(value, "%g") + suffix;
}

double HVUnits::parse_unit_value(const std::string& text, int defaultUnit, bool failWhenEmpty) {
    return parse_value(text, defaultUnit, failWhenEmpty, read_user_number);
}

// The choice of reader makes no difference when the clock unit applies, as HVDuration reads that
// text.
double HVUnits::parse_plain_unit_value(const std::string& text, int defaultUnit, bool failWhenEmpty) {
    return parse_value(text, defaultUnit, failWhenEmpty, read_plain_number);
}
