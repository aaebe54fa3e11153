// A colour in percentages: comparison, the text colour that stands out on it, its hex form.
#include "LibGui/base/data/hvcolour.h"

#include "LibCore/debug/hvdump.h"

#include <cstdio>

namespace {

// A percentage as a 0..255 component, truncated toward zero.
int to_byte(double percent) {
    return static_cast<int>(percent * 255 / 100);
}

}  // namespace

HVColour::HVColour(double red, double green, double blue, double opacity)
    : m_red(red), m_green(green), m_blue(blue), m_opacity(opacity) {}

HVColour::~HVColour() = default;

bool HVColour::operator==(const HVColour& other) const {
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue &&
           m_opacity == other.m_opacity;
}

void HVColour::set(double red, double green, double blue, double opacity) {
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_opacity = opacity;
}

void HVColour::reset() {
    set(0, 0, 0, 100);
}

HVColour HVColour::contrasting(const HVColour& background) {
    // A bright green reads dark whatever the rest; otherwise dark backgrounds get white.
    if (background.m_green <= 75 && background.m_red + background.m_green + background.m_blue < 150)
        return HVColour(100, 100, 100, 100);
    return HVColour(0, 0, 0, 100);
}

std::string HVColour::to_hex() const {
    char text[32];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", to_byte(m_red), to_byte(m_green), to_byte(m_blue));
    return text;
}

std::ostream& HVColour::dump(std::ostream& out, int indent) const {
    HVDump dump("HVColour", &out, indent);
    dump.add("m_red", dump_text(m_red));
    dump.add("m_green", dump_text(m_green));
    dump.add("m_blue", dump_text(m_blue));
    dump.add("m_opacity", dump_text(m_opacity));
    return out;
}
