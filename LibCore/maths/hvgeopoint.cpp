// Positions on the earth and their text form in the user's notation and altitude unit.
#include "LibCore/maths/hvgeopoint.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibCore/textstr/textconvert.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDate/date/hvlocale.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// Converts positions between numbers and text. Writing follows the notation and altitude unit that
// HVLocale gives at the time of the call, so the same point can give different texts. Reading
// needs no notation: parse_coordinate takes up to three numbers as degrees, minutes and seconds
// and finds the sign from a minus or a letter. Commas separate the parts of a position and spaces
// the parts of a coordinate.
const int kNotationCount = 6;

// The index is the notation id that format_coordinate branches on, so the order must not change:
// odd ids carry a hemisphere letter, even ids a sign.
const char* const kNotationChoices[kNotationCount] = {
    "+/-D.nnn, +/-D.nnn",         "D.nnn N/S, D.nnn E/W",         "+/-D M.nnn, +/-D M.nnn",
    "D M.nnn N/S, D M.nnn E/W",   "+/-D M S.nnn, +/-D M S.nnn",   "D M S.nnn N/S, D M S.nnn E/W",
};

std::string trimmed_piece(const std::string& piece) {
    std::string out;
    return normalise_whitespace(out, piece, true, true, true, true);
}

// Whole-number parts are never blank: the blank value is one no part reaches.
std::string whole_number(double value) {
    std::string out;
    return format_double_unless(out, value, "%.0f", std::numeric_limits<double>::max());
}

// Zero counts as north or east.
std::string hemisphere_suffix(double degrees, bool latitude) {
    if (latitude) return degrees < 0 ? " S" : " N";
    return degrees < 0 ? " W" : " E";
}

bool is_southern_or_western(char c) { return c == 's' || c == 'S' || c == 'w' || c == 'W'; }

}  // namespace

HVGeoPoint::HVGeoPoint() : m_latitude(0), m_longitude(0), m_altitude(0), m_blank(true) {}

HVGeoPoint::HVGeoPoint(const HVGeoPoint& other) = default;

// Delegating first gives zeros and the blank mark, which the early return leaves in place; a
// missing altitude stays 0.
HVGeoPoint::HVGeoPoint(const std::string& text) : HVGeoPoint() {
    const std::vector<std::string> pieces = split_text(text, ',');
    if (pieces.size() < 2) return;
    m_latitude = parse_coordinate(pieces[0]);
    m_longitude = parse_coordinate(pieces[1]);
    // The altitude is read in the plain number form that to_text writes, so
    // that a written point reads back whatever the user's number format.
    if (pieces.size() > 2)
        m_altitude = HVUnits::parse_plain_unit_value(trimmed_piece(pieces[2]), HVLocale::instance()->alt_units(), false);
    m_blank = false;
}

HVGeoPoint& HVGeoPoint::operator=(const HVGeoPoint& other) = default;

HVGeoPoint::~HVGeoPoint() = default;

// Setting one part is enough to make the point count as a position, with the parts not yet set at
// 0; the other setters do the same.
void HVGeoPoint::set_latitude(double degrees) {
    m_latitude = degrees;
    m_blank = false;
}

void HVGeoPoint::set_longitude(double degrees) {
    m_longitude = degrees;
    m_blank = false;
}

void HVGeoPoint::set_altitude(double metres) {
    m_altitude = metres;
    m_blank = false;
}

std::string HVGeoPoint::to_text() const {
    if (m_blank) return std::string();
    std::string text = format_coordinate(m_latitude, true) + ", " + format_coordinate(m_longitude, false);
    // An altitude of 0 is left out, and the text constructor reads a missing one back as 0.
    if (m_altitude != 0) {
        // Plain "%g": a decimal comma or a grouping character would collide
        // with the separators of the position text.
        const int unit = HVLocale::instance()->alt_units();
        std::string altitude;
        format_text(altitude, "%g", HVUnits::from_base_unit(m_altitude, unit));
        text += ", " + altitude + " " + HVUnits::unit_name(unit);
    }
    return text;
}

std::string HVGeoPoint::format_coordinate(double degrees, bool latitude) {
    int notation = HVLocale::instance()->lat_lon_format();
    // Any value outside 0 to 4 is treated as notation 5, degrees, minutes and seconds with a
    // letter.
    if (notation < 0 || notation > 4) notation = 5;
    const bool withSuffix = notation % 2 == 1;
    const bool signedWhole = !withSuffix;
    const double sign = degrees < 0 ? -1 : 1;
    double whole = 0;
    // Split without the sign, so that minutes and seconds come out positive and the sign is
    // written once, on the degrees or as the letter.
    const double fraction = std::modf(std::fabs(degrees), &whole);
    const std::string suffix = withSuffix ? hemisphere_suffix(degrees, latitude) : std::string();

    if (notation == 0) return format_trimmed_number(degrees, "%.9f");
    if (notation == 1) return format_trimmed_number(std::fabs(degrees), "%.9f") + suffix;

    // Multiplying by the sign keeps it even when the whole degrees are 0: -0.5 gives -0.0 here,
    // and parse_coordinate looks for the minus in "-0 30".
    const std::string wholeDegrees = whole_number(signedWhole ? whole * sign : whole);
    if (notation <= 3) return wholeDegrees + " " + format_trimmed_number(fraction * 60, "%.6f") + suffix;

    double minutes = 0;
    // For 12.51 degrees the fraction gives 30.6 minutes, so 30 whole minutes, and the remaining
    // 0.6 gives 36 seconds.
    const double minuteFraction = std::modf(fraction * 60, &minutes);
    return wholeDegrees + " " + whole_number(minutes) + " " + format_trimmed_number(minuteFraction * 60, "%.3f") +
           suffix;
}

double HVGeoPoint::parse_coordinate(const std::string& text) {
    const std::vector<std::string> pieces = split_text(text, ' ');
    double sign = 1;
    std::vector<std::string> numbers;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const std::string piece = trimmed_piece(*it);
        if (piece.empty()) continue;
        // A piece that starts with a letter is never a number; it only decides the sign, so the
        // letter has to stand apart from the digits, as in "30 N".
        if (std::isalpha(static_cast<unsigned char>(piece[0]))) {
            if (is_southern_or_western(piece[0])) sign = -1;
            continue;
        }
        numbers.insert(numbers.begin(), piece);
    }
    // Missing parts read as 0, so "12.5" and "12 30" both give 12.5; a fourth number is ignored.
    const auto part = [&numbers](size_t i) { return i < numbers.size() ? text_to_double(numbers[i], 0) : 0.0; };
    const double degrees = part(0);
    const double minutes = part(1);
    const double seconds = part(2);
    // "-0 30" is south or west although its degrees read as 0.
    const bool degreesNegative = degrees < 0 || (!numbers.empty() && numbers[0][0] == '-');
    // Sets the sign rather than flipping it, so a minus together with S or W is still negative,
    // not positive again.
    if (degreesNegative || minutes < 0 || seconds < 0) sign = -1;
    // Sizes are added first and the sign applied once: "-12 30 36" gives 0.5 + 12 + 0.01, then
    // -12.51.
    return (std::fabs(minutes) / 60 + std::fabs(degrees) + std::fabs(seconds) / 3600) * sign;
}

std::ostream& HVGeoPoint::dump(std::ostream& out, int indent) const {
    HVDump d("HVGeoPoint", &out, indent);
    d.add("m_latitude", dump_text(m_latitude));
    d.add("m_longitude", dump_text(m_longitude));
    d.add("m_altitude", dump_text(m_altitude));
    d.add("m_blank", dump_text(m_blank));
    return out;
}

HVIdString geo_format_choices() {
    HVIdString choices;
    for (int id = 0; id < kNotationCount; ++id) choices.add(HVId(id, -1, -1), kNotationChoices[id]);
    return choices;
}

std::string format_trimmed_number(double value, const std::string& pattern) {
    std::string text;
    format_double_unless(text, value, pattern, std::numeric_limits<double>::max());
    // Without a decimal point the zeros belong to the whole number: "100" must not become "1".
    if (text.find(HVLocale::instance()->decimal_point()) == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
