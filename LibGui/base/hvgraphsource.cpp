// One plotted series: its points, the rectangle they span, its y-axis ticks and their texts.
#include "LibGui/base/hvgraphsource.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvlocale.h"

#include <cmath>
#include <ostream>

namespace {

// Ticks within this fraction of a step of a multiple, or of the range's
// ends, count as on them: sums of steps are off by a few units in the last
// place, and no tick may stand on either end.
const double kTickTolerance = 1e-9;

// Steps of 1, 2 and 5 times a power of ten, from 0.0001 up.
double tick_step(double height, int maxIntervals) {
    double step = 0.0001;
    bool timesTwo = true;
    while (height / step > maxIntervals) {
        step *= timesTwo ? 2 : 5;
        timesTwo = !timesTwo;
    }
    return step;
}

// The first multiple of the step above yMin.
double first_tick(double yMin, double step) {
    return (std::floor(yMin / step + kTickTolerance) + 1) * step;
}

// Ticks come from repeated addition, so their quotient by the step is
// rounded, not truncated: six additions of 0.1 give a little below 0.6.
bool has_label(double tick, double step, int labelEvery) {
    return std::fmod(std::round(tick / step), labelEvery) == 0;
}

}  // namespace

HVGraphSource::HVGraphSource() : m_point(true), m_valueType(0) {}

HVGraphSource::~HVGraphSource() = default;

void HVGraphSource::add_point(double x, double y, const std::string& label, const std::string& toolTip,
                              const std::string& xLabel) {
    m_point.add(new HVGraphPoint(x, y, label, toolTip, xLabel));
    m_extents.include(x, y);
}

void HVGraphSource::include_point(double x, double y) {
    m_extents.include(x, y);
}

std::vector<HVAxisTick> HVGraphSource::y_ticks(int maxIntervals, int labelEvery) const {
    std::vector<HVAxisTick> ticks;
    // Without a positive count the step would never settle or the labels
    // could not be counted.
    if (maxIntervals < 1 || labelEvery < 1) return ticks;
    const double step = tick_step(m_extents.height(), maxIntervals);
    const double last = m_extents.y_max() - step * kTickTolerance;
    for (double tick = first_tick(m_extents.y_min(), step); tick < last; tick += step) {
        const bool labelled = has_label(tick, step, labelEvery);
        ticks.emplace_back(tick, labelled ? format_axis_value(tick, m_valueType) : std::string());
    }
    return ticks;
}

std::ostream& HVGraphSource::dump(std::ostream& out, int indent) const {
    HVDump d("HVGraphSource", &out, indent);
    d.write_line("m_extents");
    m_extents.dump(out, indent + 1);
    for (int i = 0; i < m_point.size(); ++i) {
        d.write_line("m_point", i);
        m_point.at(i)->dump(out, indent + 1);
    }
    d.add("m_valueType", dump_text(m_valueType));
    return out;
}

std::string format_axis_value(double value, int valueType) {
    if (valueType == 0) return std::fabs(value) < 0.00000001 ? "0" : HVLocale::instance()->format_number(value, "%g");
    if (valueType == 1) return HVLocale::instance()->format_money(value, "", "");
    return std::string();
}
