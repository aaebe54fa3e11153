// The sizing rule of one column: the width it takes between its limits.
#include "LibGui/base/hvcolumndetails.h"

#include "LibCore/debug/hvdump.h"

// Decides the width of one column from its present width and the width its contents need. The
// limits apply only to a column that resizes; a fixed one keeps its actual width even outside
// them. The fill flag is stored but plays no part in the result.
HVColumnDetails::HVColumnDetails() : HVColumnDetails(false, false, 0, 10000) {}

HVColumnDetails::HVColumnDetails(bool resize, bool fill, int minWidth, int maxWidth)
    : m_min(minWidth), m_max(maxWidth), m_resize(resize), m_fill(fill), m_hidden(false) {}

HVColumnDetails::~HVColumnDetails() = default;

int HVColumnDetails::clamp(int width) const {
    if (width < m_min) width = m_min;
    // Tested last: with limits 50 and 30, a width of 40 is raised to 50 and then lowered to 30.
    if (width > m_max) width = m_max;
    return width;
}

int HVColumnDetails::width_for(int actual, int contents) const {
    // Tested before the limits, so a minimum cannot widen a hidden column.
    if (m_hidden) return 0;
    return m_resize ? clamp(contents) : actual;
}

std::ostream& HVColumnDetails::dump(std::ostream& out, int indent) const {
    HVDump dump("HVColumnDetails", &out, indent);
    dump.add("m_min", dump_text(m_min));
    dump.add("m_max", dump_text(m_max));
    dump.add("m_resize", dump_text(m_resize));
    dump.add("m_fill", dump_text(m_fill));
    dump.add("m_hidden", dump_text(m_hidden));
    return out;
}
