#ifndef HVTIMESERIES_H
#define HVTIMESERIES_H

#include "LibDate/date/hvtimeseriespoint.h"

#include <iosfwd>
#include <vector>

// Dated values in the order their owner appended them; the owner works on
// m_point directly.
class HVTimeSeries {
public:
    HVTimeSeries();
    HVTimeSeries(const HVTimeSeries& other) = default;
    HVTimeSeries& operator=(const HVTimeSeries& other) = default;
    virtual ~HVTimeSeries();
    virtual void dump(std::ostream& out, int indent = 0) const;

    void clear();

    std::vector<HVTimeSeriesPoint> m_point;
};

#endif
