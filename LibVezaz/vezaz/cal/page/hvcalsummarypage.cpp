// The summary page: one row per calorie target and one column per period, its cells and
// ranges, built whole or in part.
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"

#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdatetable.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarynumbers.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const HVColour kWhite(100, 100, 100, 100);
const int kMonths = 2;
const int kClockUnit = 404;
const long long kDaySeconds = 86400;

// A limit in the graph's units: a time in hours; a stored negative is none.
double display_limit(double stored, int unit) {
    if (stored < 0) return HVDataHandlerRange::kNoLimit;
    const double value = HVUnits::from_base_unit(stored, unit);
    return unit == kClockUnit ? value / 3600 : value;
}

// A record before the limit makes the limit the start; looking for the earliest
// record costs a walk over all of them, so one near it is tried first.
HVDate history_start(const HVCalMgr& manager, const HVDate& now, int days) {
    const HVDate limit = now - HVDuration::from_seconds(days * kDaySeconds);
    if (days > 0 && manager.due()->first_indexed_start() < limit) return limit;
    HVDate start = manager.earliest_record_date(-1);
    if (!start.is_valid()) start = now;
    if (days > 0 && limit > start) start = limit;
    return start;
}

std::string cell_text(double total, double count, const HVDCalTarget& target) {
    const int n = static_cast<int>(count + 0.5);
    const bool measured = target.applies_to(false, false, std::string());
    if (!measured && n == 0) return std::string();
    const double value = !measured && !target.is_whole_period() && n > 0 ? total / n : total;
    return HVUnits::format_unit_value(value, target.units(), 4, false, false);
}

HVTableEntry cell_entry(const HVCalSummaryNumbers& numbers, int column, int row, const HVDCalTarget& target) {
    return HVTableEntry(cell_text(numbers.m_totals.cell(column, row), numbers.m_counts.cell(column, row), target),
                        HVId(target.id()), kWhite, target.units());
}

// Every target's row header and range, in display order; the rows asked for
// (all when null) are the ones filled, by their targets' ids.
HVPtrArray<HVDCalTarget> set_rows(HVCalMgr& manager, HVTable& table, const std::vector<int>* rows,
                                  std::vector<int>& filled, std::vector<int>& ids) {
    HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int k = 0; k < targets.size(); ++k) {
        const HVDCalTarget& target = *targets.at(k);
        table.set_row_header(HVTableEntry(target.name(), HVId(target.id()), kWhite, -1), k);
        table.set_row_handler(new HVDataHandlerRange(display_limit(target.minimum(), target.units()),
                                                     display_limit(target.maximum(), target.units())),
                              k);
        if (rows && std::find(rows->begin(), rows->end(), k) == rows->end()) continue;
        filled.push_back(k);
        ids.push_back(target.id());
    }
    return targets;
}

// The rows asked for (all when null) get their cells; every row its header and
// range. The totals are taken for those rows' targets only.
int build_summary(HVVezaz* vezaz, HVTable& table, int periodKind, const std::vector<HVDateSlot>& periods,
                  const std::vector<int>* rows, HVCalSummaryNumbers& numbers) {
    HVCalMgr& manager = *vezaz->cal_mgr();
    table.clear();
    const std::string pattern = periodKind == kMonths ? "%b-%y" : "%d-%b-%y";
    std::vector<int> filled;
    std::vector<int> ids;
    const HVPtrArray<HVDCalTarget> targets = set_rows(manager, table, rows, filled, ids);
    numbers = HVCalSummaryNumbers();
    numbers.m_totals.set_layout(periods, ids);
    numbers.m_counts.set_layout(periods, ids);
    if (is_error(manager.period_totals()->fill_summary_numbers(numbers, periodKind))) return trace_error(HV_LOCATION);

    for (int j = 0; j < static_cast<int>(periods.size()); ++j) {
        table.set_column_header(
            HVTableEntry(periods[static_cast<size_t>(j)].m_start.format(pattern), HVId(), kWhite, -1), j);
        for (int r = 0; r < static_cast<int>(filled.size()); ++r)
            table.set_cell(cell_entry(numbers, j, r, *targets.at(filled[static_cast<size_t>(r)])), j,
                           filled[static_cast<size_t>(r)]);
    }
    return HVErrC_ok;
}

}  // namespace

std::vector<HVDateSlot> cal_summary_periods(HVVezaz* vezaz, int periodKind, int days) {
    const HVDate now = HVDate::now();
    std::vector<HVDateSlot> periods =
        HVDateSlot::split_into_periods(history_start(*vezaz->cal_mgr(), now, days), now, periodKind);
    for (HVDateSlot& period : periods) period.to_wall_clock_as_utc();
    return periods;
}

int build_cal_summary_page(HVVezaz* vezaz, HVTable& table, int periodKind, int days) {
    try {
        HVCalSummaryNumbers numbers;
        return build_summary(vezaz, table, periodKind, cal_summary_periods(vezaz, periodKind, days), nullptr, numbers);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int build_cal_summary_page(HVVezaz* vezaz, HVTable& table, int periodKind, const std::vector<HVDateSlot>& periods,
                           HVCalSummaryNumbers& numbers) {
    try {
        return build_summary(vezaz, table, periodKind, periods, nullptr, numbers);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Every row's range is new (an update pass works the targets' ranges out
// again), so every cell is handed to it again, in the order a build hands them.
int refill_cal_summary_columns(HVVezaz* vezaz, HVTable& table, HVCalSummaryNumbers& numbers,
                               const std::vector<int>& columns) {
    try {
        HVCalMgr& manager = *vezaz->cal_mgr();
        if (is_error(manager.period_totals()->refill_summary_columns(numbers, columns)))
            return trace_error(HV_LOCATION);
        std::vector<int> filled;
        std::vector<int> ids;
        const HVPtrArray<HVDCalTarget> targets = set_rows(manager, table, nullptr, filled, ids);
        std::vector<bool> refilled(static_cast<size_t>(table.column_count()), false);
        for (int column : columns)
            if (column >= 0 && column < table.column_count()) refilled[static_cast<size_t>(column)] = true;
        for (int k : filled)
            for (int j = 0; j < table.column_count(); ++j)
                table.set_cell(refilled[static_cast<size_t>(j)] ? cell_entry(numbers, j, k, *targets.at(k))
                                                                : HVTableEntry(table.cell(j, k)),
                               j, k);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int build_cal_summary_rows(HVVezaz* vezaz, HVTable& table, int periodKind, int days, const std::vector<int>& rows) {
    try {
        HVCalSummaryNumbers numbers;
        return build_summary(vezaz, table, periodKind, cal_summary_periods(vezaz, periodKind, days), &rows, numbers);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
