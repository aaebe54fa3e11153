// Dated values in the order their owner appended them.
#include "LibDate/date/hvtimeseries.h"

#include "LibCore/debug/hvdump.h"

HVTimeSeries::HVTimeSeries() = default;

HVTimeSeries::~HVTimeSeries() = default;

void HVTimeSeries::dump(std::ostream& out, int indent) const {
    HVDump dump("HVTimeSeries", &out, indent);
    for (size_t i = 0; i < m_point.size(); ++i) {
        dump.write_line("m_point", static_cast<int>(i));
        // One level deeper than the line with its index, so the points nest under the series.
        m_point[i].dump(out, indent + 1);
    }
}

void HVTimeSeries::clear() {
    // Destroys the points, so references and iterators into m_point become invalid.
    m_point.clear();
}
