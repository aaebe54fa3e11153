// A dated value waiting to be plotted, and the order by date.
#include "LibGui/base/hvtimegraphpoint.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

// An empty toolTip is settled here, once: label "Peak" with no tip stores "Peak" in both fields,
// and a later change to m_label does not reach m_toolTip.
HVTimeGraphPoint::HVTimeGraphPoint(const HVDate& date, double value, const std::string& label,
                                   const std::string& toolTip, const std::string& xLabel)
    : m_date(date),
      m_value(value),
      m_label(label),
      m_toolTip(toolTip.empty() ? label : toolTip),
      m_xLabel(xLabel),
      m_ignore(false) {}

HVTimeGraphPoint::~HVTimeGraphPoint() = default;

// The comparison is strict, so two equal dates give 0 whichever way round they are passed.
int HVTimeGraphPoint::is_later(const HVTimeGraphPoint* a, const HVTimeGraphPoint* b) {
    return a->m_date > b->m_date;
}

std::ostream& HVTimeGraphPoint::dump(std::ostream& out, int indent) const {
    HVDump d("HVTimeGraphPoint", &out, indent);
    d.add("m_date", dump_text(m_date));
    d.add("m_value", dump_text(m_value));
    d.add("m_label", m_label);
    d.add("m_toolTip", m_toolTip);
    d.add("m_xLabel", m_xLabel);
    d.add("m_ignore", dump_text(m_ignore));
    return out;
}
