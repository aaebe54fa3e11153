// An axis-aligned rectangle that grows to take in points, and maps values into its range.
#include "LibCore/maths/hvrect.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/maths/hvpoint.h"

#include <ostream>

namespace {

// Keeps the bounds of a growing rectangle and maps coordinates linearly from one rectangle's range
// to another's. A validity flag separates real limits from the 0 to 1 placeholders: include and
// unite replace placeholders and widen real limits. Mapping does not look at the flag, so it also
// works with placeholders.
double map_range(double fromMin, double fromMax, double toMin, double toMax, double value) {
    const double span = fromMax - fromMin;
    if (span == 0) return toMin;
    return (toMax - toMin) * ((value - fromMin) / span) + toMin;
}

}  // namespace

HVRect::HVRect() { reset(); }

HVRect::HVRect(const HVRect& other) = default;

HVRect& HVRect::operator=(const HVRect& other) = default;

HVRect::~HVRect() = default;

void HVRect::reset() {
    m_xMin = 0;
    m_xMax = 1;
    m_yMin = 0;
    m_yMax = 1;
    m_valid = false;
}

// The limits are stored as given, without ordering them; a reversed pair makes the mapping run
// backwards.
void HVRect::set(double xMin, double xMax, double yMin, double yMax) {
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
    m_valid = true;
}

void HVRect::include(const HVPoint& point) { include(point.x(), point.y()); }

void HVRect::include(double x, double y) {
    // The first point becomes the whole rectangle: including (5, 7) gives 5..5 and 7..7, not a
    // range stretched from the placeholders.
    if (!m_valid) {
        set(x, x, y, y);
        return;
    }
    if (x < m_xMin) m_xMin = x;
    if (x > m_xMax) m_xMax = x;
    if (y < m_yMin) m_yMin = y;
    if (y > m_yMax) m_yMax = y;
}

void HVRect::unite(const HVRect& other) {
    // The copy takes the other's flag too, so uniting two rectangles that are not valid leaves
    // this one not valid.
    if (!m_valid) {
        *this = other;
        return;
    }
    // The other's placeholders must not widen real limits.
    if (!other.m_valid) return;
    if (other.m_xMin < m_xMin) m_xMin = other.m_xMin;
    if (other.m_xMax > m_xMax) m_xMax = other.m_xMax;
    if (other.m_yMin < m_yMin) m_yMin = other.m_yMin;
    if (other.m_yMax > m_yMax) m_yMax = other.m_yMax;
}

// Values outside the source range are extrapolated, not clamped: from 0..10 onto 100..200, 5 gives
// 150 and 12 gives 220.
double HVRect::map_x(const HVRect& source, double x) const {
    return map_range(source.m_xMin, source.m_xMax, m_xMin, m_xMax, x);
}

double HVRect::map_y(const HVRect& source, double y) const {
    return map_range(source.m_yMin, source.m_yMax, m_yMin, m_yMax, y);
}

std::ostream& HVRect::dump(std::ostream& out, int indent) const {
    HVDump d("HVRect", &out, indent);
    d.add("m_xMin", dump_text(m_xMin));
    d.add("m_xMax", dump_text(m_xMax));
    d.add("m_yMin", dump_text(m_yMin));
    d.add("m_yMax", dump_text(m_yMax));
    d.add("m_valid", dump_text(m_valid));
    return out;
}
