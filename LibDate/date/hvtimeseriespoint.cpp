// One dated value of a time series.
#include "LibDate/date/hvtimeseriespoint.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

// A new point is marked not valid and dated at the end of time, so setting a date and value is not
// enough: m_valid must be set as well.
HVTimeSeriesPoint::HVTimeSeriesPoint() : m_date(HVDate::end_of_time()), m_value(0.0), m_valid(false) {}

HVTimeSeriesPoint::~HVTimeSeriesPoint() = default;

void HVTimeSeriesPoint::dump(std::ostream& out, int indent) const {
    HVDump dump("HVTimeSeriesPoint", &out, indent);
    dump.add("m_date", dump_text(m_date));
    dump.add("m_value", dump_text(m_value));
    dump.add("m_id", dump_text(m_id));
    dump.add("m_valid", m_valid ? "1" : "0");
}
