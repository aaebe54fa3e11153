#ifndef HVGRAPHSOURCE_H
#define HVGRAPHSOURCE_H

#include "LibCore/maths/hvrect.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/hvgraphpoint.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// A y-axis tick: its value and its text (empty on unlabelled ticks).
typedef std::pair<double, std::string> HVAxisTick;

// One plotted series: the points in the order added and the rectangle they
// span. The source owns its points.
class HVGraphSource {
public:
    HVGraphSource();
    virtual ~HVGraphSource();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVGraphSource(const HVGraphSource&) = delete;
    HVGraphSource& operator=(const HVGraphSource&) = delete;

    void add_point(double x, double y, const std::string& label, const std::string& toolTip,
                   const std::string& xLabel);
    void include_point(double x, double y);
    void set_value_type(int valueType) { m_valueType = valueType; }

    // Ticks strictly inside the y range, on a 1-2-5 step that gives at most
    // maxIntervals intervals; every labelEvery-th step carries its text.
    // Either count below 1 gives no ticks.
    std::vector<HVAxisTick> y_ticks(int maxIntervals, int labelEvery) const;

    HVRect m_extents;
    HVPtrArray<HVGraphPoint> m_point;
    // 0 number, 1 money, anything else no axis text.
    int m_valueType;
};

// The axis text of a value written as valueType (see HVGraphSource::m_valueType).
std::string format_axis_value(double value, int valueType);

#endif
