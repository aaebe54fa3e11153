// One plotted point with its label and tool tip.
#include "LibGui/base/hvgraphpoint.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

// The fallback is settled once, here. The tool tip becomes a copy, so a later change to the public
// m_label leaves it as it was.
HVGraphPoint::HVGraphPoint(double x, double y, const std::string& label, const std::string& toolTip,
                           const std::string& xLabel)
    : HVPoint(x, y), m_label(label), m_toolTip(toolTip.empty() ? label : toolTip), m_xLabel(xLabel) {}

HVGraphPoint::~HVGraphPoint() = default;

std::ostream& HVGraphPoint::dump(std::ostream& out, int indent) const {
    HVDump d("HVGraphPoint", &out, indent);
    d.add("m_label", m_label);
    d.add("m_toolTip", m_toolTip);
    d.add("m_xLabel", m_xLabel);
    // The position comes last, one level deeper than the texts.
    d.write_line("Base Class");
    HVPoint::dump(out, indent + 1);
    return out;
}
