#ifndef HVTIMEGRAPHSOURCE_H
#define HVTIMEGRAPHSOURCE_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/base/hvgraphsource.h"
#include "LibGui/base/hvtimegraphpoint.h"

#include <iosfwd>
#include <string>

// A graph source filled with dated values; build_points turns them into
// points whose x is the seconds since the earliest date.
class HVTimeGraphSource : public HVGraphSource {
public:
    HVTimeGraphSource();
    ~HVTimeGraphSource() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    void add_point(const HVDate& date, double value, const std::string& label, const std::string& toolTip,
                   const std::string& xLabel);
    // Meant to run once: a second call adds every point again.
    int build_points(bool mergeSameDate, bool cumulative);
    double date_to_x(const HVDate& date) const;

    HVDate m_minDate;
    HVDate m_maxDate;
    HVPtrArray<HVTimeGraphPoint> m_data;

private:
    void merge_same_dates();
    void add_built_points(bool cumulative);
    void widen_flat_extents();
};

#endif
