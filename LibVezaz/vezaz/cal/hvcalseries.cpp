// The calorie manager's daily series of a measured target, the gaps filled in and averaged
// into periods.
#include "LibVezaz/vezaz/cal/hvcalseries.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvdatetable.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmeasuredpick.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include <algorithm>
#include <vector>

namespace {

const int kDayPeriods = 0;

// The slot's periods as the user's wall clock shows them, so that a day is the
// day the measurements were written on.
std::vector<HVDateSlot> wall_clock_periods(const HVDateSlot& slot, int periodKind) {
    std::vector<HVDateSlot> periods = HVDateSlot::split_into_periods(slot.m_start, slot.m_end, periodKind);
    for (HVDateSlot& period : periods) period.to_wall_clock_as_utc();
    return periods;
}

bool measured(double value) { return value > 0; }

// Cells that are not positive between two positive ones lie on the straight line
// between them; a run at the start rises from 0, a run at the end keeps the
// value before it. Every line spans at least two steps.
void fill_gaps(std::vector<double>& cells) {
    const size_t count = cells.size();
    size_t day = 0;
    while (day < count) {
        if (measured(cells[day])) {
            ++day;
            continue;
        }
        const size_t first = day;
        size_t next = first;
        while (next < count && !measured(cells[next])) ++next;
        const double before = first > 0 ? cells[first - 1] : 0.0;
        if (next == count) {
            std::fill(cells.begin() + static_cast<long>(first), cells.end(), before);
            return;
        }
        const double after = cells[next];
        const double steps = static_cast<double>(next - first + 1);
        for (size_t i = first; i < next; ++i)
            cells[i] = before + (after - before) * static_cast<double>(i - first + 1) / steps;
        day = next;
    }
}

}  // namespace

HVCalSeries::HVCalSeries(const HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalSeries::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalSeries", &out, indent);
    return *d.stream();
}

void HVCalSeries::target_day_values(HVPtrArray<HVDMeasurement>& out, const HVDateSlot& slot, int periodKind,
                                    int valueId) const {
    out.clear();
    out.set_manage_deletion(true);
    const std::vector<HVDateSlot> days = wall_clock_periods(slot, kDayPeriods);
    const std::vector<HVDateSlot> periods = wall_clock_periods(slot, periodKind);
    if (days.empty() || periods.empty()) return;

    const HVDCalTarget* chosen = valueId >= 0 ? m_manager.target_for_value(valueId) : nullptr;
    std::vector<int> rows;
    each_live(m_data.m_targets, [&](const HVDCalTarget* target) {
        if (target->applies_to(false, false, std::string()) && (valueId < 0 || target == chosen))
            rows.push_back(target->id());
    });
    HVDateTable dayTable;
    dayTable.set_layout(days, rows);

    // One walk: each measurement lands on its day, and the first day's value of
    // every row is picked on the way.
    std::vector<HVCalMeasuredPick> firstDayPick(rows.size(), HVCalMeasuredPick(slot.m_start.start_of_day()));
    std::vector<bool> measuredFirstDay(rows.size(), false);
    each_live(m_data.m_measurements, [&](const HVDMeasurement* measurement) {
        const auto row = std::find(rows.begin(), rows.end(), measurement->target_id());
        if (row == rows.end()) return;
        const size_t index = static_cast<size_t>(row - rows.begin());
        firstDayPick[index].see(measurement);
        const HVDate wall = measurement->time().m_start.wall_clock_as_utc();
        if (wall.is_valid() && dayTable.column_of(wall) == 0) measuredFirstDay[index] = true;
        dayTable.set_by_id(wall, measurement->target_id(), measurement->value());
    });

    HVDateTable sums;
    HVDateTable counts;
    sums.set_layout(periods, rows);
    counts.set_layout(periods, rows);
    const HVDuration oneSecond = HVDuration::from_seconds(1);
    for (int row = 0; row < dayTable.row_count(); ++row) {
        std::vector<double> cells(days.size());
        for (size_t day = 0; day < days.size(); ++day) cells[day] = dayTable.cell(static_cast<int>(day), row);
        if (!measuredFirstDay[static_cast<size_t>(row)]) cells[0] = firstDayPick[static_cast<size_t>(row)].value();
        fill_gaps(cells);
        for (size_t day = 0; day < days.size(); ++day) {
            const HVDate inside = days[day].m_start + oneSecond;
            sums.add(inside, row, cells[day]);
            counts.add(inside, row, 1);
        }
    }
    for (int period = 0; period < sums.column_count(); ++period) {
        for (int row = 0; row < sums.row_count(); ++row) {
            HVDMeasurement* mean = new HVDMeasurement;
            mean->set_target_id(sums.row_id(row));
            mean->set_time(HVDateSlot::from_date(periods[static_cast<size_t>(period)].m_end));
            mean->set_value(sums.cell(period, row) / std::max(1.0, counts.cell(period, row)));
            out.add(mean);
        }
    }
}
