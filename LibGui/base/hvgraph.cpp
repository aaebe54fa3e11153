// A graph's data range and drawing area, and the mapping of values to pixels.
#include "LibGui/base/hvgraph.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/base/hvgraphsource.h"

#include <ostream>

HVGraph::HVGraph() = default;

HVGraph::~HVGraph() = default;

void HVGraph::reset() {
    m_extents.reset();
    m_viewport.reset();
}

void HVGraph::set_screen_size(double width, double height) {
    m_screen.set(0, width, 0, height);
}

int HVGraph::set_extents(const HVGraphSource& source) {
    HVRect range = source.m_extents;
    // A single x or a single y still needs a range to map from: half a unit
    // on each side.
    if (range.width() == 0) {
        range.include(range.x_max() - 0.5, range.y_max());
        range.include(range.x_max() + 0.5, range.y_max());
    }
    if (range.height() == 0) {
        range.include(range.x_max(), range.y_max() - 0.5);
        range.include(range.x_max(), range.y_max() + 0.5);
    }
    m_extents.unite(range);
    m_viewport = m_extents;
    return HVErrC_ok;
}

double HVGraph::map_x(double x) const {
    return m_screen.map_x(m_viewport, x);
}

double HVGraph::map_y(double y) const {
    return m_screen.y_max() - m_screen.map_y(m_viewport, y);
}

std::ostream& HVGraph::dump(std::ostream& out, int indent) const {
    HVDump d("HVGraph", &out, indent);
    d.write_line("m_extents");
    m_extents.dump(out, indent + 1);
    d.write_line("m_screen");
    m_screen.dump(out, indent + 1);
    d.write_line("m_viewport");
    m_viewport.dump(out, indent + 1);
    return out;
}
