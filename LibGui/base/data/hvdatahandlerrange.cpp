// The row hook that colours numeric cells by a target range and records the extremes.
#include "LibGui/base/data/hvdatahandlerrange.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/base/data/hvtableentry.h"

// Turns a cell's text into one number, which picks the colour and then widens the recorded
// extremes. These start inverted, so a first value between -1e11 and 1e11 replaces both.
HVDataHandlerRange::HVDataHandlerRange(double minimum, double maximum)
    : m_minimum(minimum), m_maximum(maximum), m_recordedMin(1e11), m_recordedMax(-1e11) {}

HVDataHandlerRange::~HVDataHandlerRange() = default;

void HVDataHandlerRange::handle_entry(HVTableEntry& entry) {
    const std::string& text = entry.m_text;
    // The empty test comes first because text[0] is read next.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '-')) return;
    const double value = HVLocale::instance()->parse_real(text);
    // Limits are inclusive: with 10 and 20, both ends turn green, 9.5 blue, 20.5 red. Without the
    // kNoLimit test, an absent maximum would redden nearly everything.
    if (m_minimum != kNoLimit && value < m_minimum)
        entry.set_colour(HVColour(80, 80, 100, 100));
    else if (m_maximum != kNoLimit && value > m_maximum)
        entry.set_colour(HVColour(100, 80, 80, 100));
    else
        entry.set_colour(HVColour(80, 100, 80, 100));
    // Two separate tests, since the first value must set both extremes.
    if (value > m_recordedMax) m_recordedMax = value;
    if (value < m_recordedMin) m_recordedMin = value;
}

std::ostream& HVDataHandlerRange::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDataHandlerRange", &out, indent);
    dump.add("m_minimum", dump_text(m_minimum));
    dump.add("m_maximum", dump_text(m_maximum));
    dump.add("m_recordedMin", dump_text(m_recordedMin));
    dump.add("m_recordedMax", dump_text(m_recordedMax));
    dump.write_line("Base Class");
    HVDataHandler::dump(*dump.stream(), dump.indent() + 1);
    return out;
}
