// A two-dimensional point of doubles.
#include "LibCore/maths/hvpoint.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

// Holds two coordinates that are set at construction and have no setters, marks the point valid,
// and writes all three values to a dump.
HVPoint::HVPoint(double x, double y) : m_x(x), m_y(y), m_valid(true) {}

HVPoint::~HVPoint() = default;

std::ostream& HVPoint::dump(std::ostream& out, int indent) const {
    HVDump d("HVPoint", &out, indent);
    d.add("m_x", dump_text(m_x));
    d.add("m_y", dump_text(m_y));
    d.add("m_valid", dump_text(m_valid));
    return out;
}
