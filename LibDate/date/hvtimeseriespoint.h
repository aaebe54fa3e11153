/*
 * Holds a dated value with an id and a validity flag in public fields; nothing ties the flag to
 * the others, so code that fills a point sets it too.
 */
#ifndef HVTIMESERIESPOINT_H
#define HVTIMESERIESPOINT_H

#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"

#include <iosfwd>

// One dated value of a time series.
class HVTimeSeriesPoint {
public:
    HVTimeSeriesPoint();
    HVTimeSeriesPoint(const HVTimeSeriesPoint& other) = default;
    HVTimeSeriesPoint& operator=(const HVTimeSeriesPoint& other) = default;
    virtual ~HVTimeSeriesPoint();
    virtual void dump(std::ostream& out, int indent = 0) const;

    HVDate m_date;
    double m_value;
    HVId m_id;
    bool m_valid;
};

#endif
