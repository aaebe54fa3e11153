// A graph series of dated values: turning them into points, merged by date or summed up.
#include "LibGui/base/hvtimegraphsource.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"

#include <ostream>

HVTimeGraphSource::HVTimeGraphSource() : m_data(true) {}

HVTimeGraphSource::~HVTimeGraphSource() = default;

void HVTimeGraphSource::add_point(const HVDate& date, double value, const std::string& label,
                                  const std::string& toolTip, const std::string& xLabel) {
    m_data.add(new HVTimeGraphPoint(date, value, label, toolTip, xLabel));
    if (!m_minDate.is_valid() || date < m_minDate) m_minDate = date;
    if (!m_maxDate.is_valid() || date > m_maxDate) m_maxDate = date;
    include_point(0, value);
}

double HVTimeGraphSource::date_to_x(const HVDate& date) const {
    return date.duration_since(m_minDate).to_seconds();
}

int HVTimeGraphSource::build_points(bool mergeSameDate, bool cumulative) {
    // Without values both dates are unset and would give no meaningful span.
    if (m_data.size() == 0) return HVErrC_ok;
    include_point(0, m_extents.y_min());
    include_point(date_to_x(m_maxDate), m_extents.y_max());
    const int status = m_data.sort(&HVTimeGraphPoint::is_later, 0, -1);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (mergeSameDate) merge_same_dates();
    add_built_points(cumulative);
    widen_flat_extents();
    return HVErrC_ok;
}

// Equal dates stand in the reverse of the order added, so folding each value
// into the next leaves the first added carrying the sum and every label.
void HVTimeGraphSource::merge_same_dates() {
    for (int i = 1; i < m_data.size(); ++i) {
        HVTimeGraphPoint* previous = m_data.at(i - 1);
        HVTimeGraphPoint* value = m_data.at(i);
        if (value->m_date != previous->m_date) continue;
        value->m_value += previous->m_value;
        value->m_label += "\n" + previous->m_label;
        value->m_toolTip += "\n" + previous->m_toolTip;
        previous->m_ignore = true;
    }
}

void HVTimeGraphSource::add_built_points(bool cumulative) {
    double total = 0;
    for (int i = 0; i < m_data.size(); ++i) {
        const HVTimeGraphPoint* value = m_data.at(i);
        if (value->m_ignore) continue;
        double y = value->m_value;
        if (cumulative) {
            y += total;
            total = y;
        }
        HVGraphSource::add_point(date_to_x(value->m_date), y, value->m_label, value->m_toolTip, value->m_xLabel);
    }
}

// Equal values get a range from 0 (or a tenth beyond a negative value), and a
// single date a second on each side.
void HVTimeGraphSource::widen_flat_extents() {
    if (m_extents.height() == 0) {
        include_point(m_extents.x_min(), 0);
        include_point(m_extents.x_min(), m_extents.y_min() == 0 ? 1 : 1.1 * m_extents.y_min());
    }
    if (m_extents.width() == 0) {
        const double x = m_extents.x_min();
        include_point(x - 1, m_extents.y_min());
        include_point(x + 1, m_extents.y_max());
    }
}

std::ostream& HVTimeGraphSource::dump(std::ostream& out, int indent) const {
    HVDump d("HVTimeGraphSource", &out, indent);
    d.add("m_minDate", dump_text(m_minDate));
    d.add("m_maxDate", dump_text(m_maxDate));
    for (int i = 0; i < m_data.size(); ++i) {
        d.write_line("m_data", i);
        m_data.at(i)->dump(out, indent + 1);
    }
    d.write_line("Base Class");
    HVGraphSource::dump(out, indent + 1);
    return out;
}
