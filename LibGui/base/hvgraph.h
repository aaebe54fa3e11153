#ifndef HVGRAPH_H
#define HVGRAPH_H

#include "LibCore/maths/hvrect.h"

#include <iosfwd>

class HVGraphSource;

// The toolkit-neutral half of a graph view: the data range of the sources
// shown, the drawing area in pixels and the mapping between them. Pixel y
// grows downwards, so the largest value maps to the top.
class HVGraph {
public:
    HVGraph();
    virtual ~HVGraph();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Forgets the sources' range; the drawing area stays.
    virtual void reset();

    void set_screen_size(double width, double height);
    // Widens the source's range where it has no width or height, unites it
    // into the extents and shows the result.
    int set_extents(const HVGraphSource& source);
    double map_x(double x) const;
    double map_y(double y) const;

    HVRect m_extents;
    HVRect m_screen;
    HVRect m_viewport;
};

#endif
