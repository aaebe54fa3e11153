/*
 * Stores a colour as four numbers, compares them and dumps them; nothing here checks or limits the
 * range.
 */
#include "LibGui/base/hvcolour.h"

#include "LibCore/debug/hvdump.h"

HVColour::HVColour(double red, double green, double blue, double opacity)
    : m_red(red), m_green(green), m_blue(blue), m_opacity(opacity) {}

HVColour::~HVColour() = default;

// Exact comparison of doubles, without tolerance: 33.3 and 33.3001 differ, and so do colours that
// differ only in opacity.
bool HVColour::operator==(const HVColour& other) const {
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue &&
           m_opacity == other.m_opacity;
}

std::ostream& HVColour::dump(std::ostream& out, int indent) const {
    HVDump dump("HVColour", &out, indent);
    dump.add("m_red", dump_text(m_red));
    dump.add("m_green", dump_text(m_green));
    dump.add("m_blue", dump_text(m_blue));
    dump.add("m_opacity", dump_text(m_opacity));
    return out;
}
