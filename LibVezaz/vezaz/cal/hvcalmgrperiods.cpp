// The calorie manager's numbers per period for the summary table: every
// record's amounts filed under its period, and the days a daily average is
// taken over.
#include "LibDate/date/hvdatetable.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/hvdinput.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"

#include <unordered_map>
#include <vector>

namespace {

// The table's whole span, in the wall-clock form the records are filed by.
HVDateSlot table_range(const HVDateTable& table) {
    if (table.column_count() == 0) return HVDateSlot();
    return HVDateSlot::from_range(table.column_slot(0).m_start.wall_clock_as_utc(),
                                  table.column_slot(table.column_count() - 1).m_end.wall_clock_as_utc(), false);
}

bool counts_whole_days(int valueId) {
    return valueId == HVCalValue_Distance || valueId == HVCalValue_Time || valueId == HVCalValue_Count;
}

}  // namespace

// Each input's totals of the rows' targets are looked up once for all its
// records; the inputs do not change while a table is filled.
class HVCalMgr::RowAmounts {
public:
    RowAmounts(const HVCalMgr& manager, const HVDateTable& table, bool signedAmount, bool net,
               const std::vector<int>& rows)
        : m_manager(manager), m_links(manager.energy_links()), m_signed(signedAmount), m_net(net),
          m_amounts(rows.size(), 0.0) {
        for (int row : rows) {
            const HVDCalTarget* target = manager.find_target(table.row_id(row));
            m_targets.push_back(target);
            m_ids.push_back(target != nullptr ? target->id() : -1);
        }
    }
    // Rows without a live target, or a record without an input, get 0.
    const std::vector<double>& of(const HVDRecord* record) {
        const HVDInput* input = m_manager.record_input(record);
        const std::vector<double>* totals = input != nullptr ? &totals_of(*input) : nullptr;
        for (size_t row = 0; row < m_targets.size(); ++row)
            m_amounts[row] = totals != nullptr && m_targets[row] != nullptr
                                 ? m_manager.input_amount(record, *input, *m_targets[row], m_links, (*totals)[row],
                                                          m_signed, m_net)
                                 : 0;
        return m_amounts;
    }

private:
    const std::vector<double>& totals_of(const HVDInput& input) {
        std::vector<double>& totals = m_totals[&input];
        if (totals.empty())
            for (int id : m_ids) totals.push_back(input.target_total(id));
        return totals;
    }

    const HVCalMgr& m_manager;
    const EnergyLinks m_links;
    const bool m_signed;
    const bool m_net;
    std::vector<const HVDCalTarget*> m_targets;
    std::vector<int> m_ids;
    std::vector<double> m_amounts;
    std::unordered_map<const HVDInput*, std::vector<double>> m_totals;
};

template <class Visit>
void HVCalMgr::each_record_in(const HVDateSlot& wallRange, Visit visit) const {
    if (!wallRange.is_valid()) return;
    const HVDBContainer<HVDRecord>& records = m_calData->m_records;
    for (int position : record_index().positions_in(wallRange)) {
        const HVDRecord* record = records.at(position);
        if (cal_is_live(record) && record->time().is_valid()) visit(record);
    }
}

// The measured targets' rows then hold their period means.
int HVCalMgr::fill_summary_totals(HVDateTable& table, int periodKind) const {
    const HVDateSlot range = table_range(table);
    // Every exercise record's resting energy asks for the body measurements.
    const HVCalMeasuredIndexUse measured = index_measurements();
    std::vector<int> rows;
    for (int row = 0; row < table.row_count(); ++row) rows.push_back(row);
    RowAmounts amounts(*this, table, true, true, rows);
    each_record_in(range, [&](const HVDRecord* record) {
        table.add_to_column(record->time().m_start.wall_clock_as_utc(), amounts.of(record));
    });
    if (!range.is_valid()) return HVErrC_ok;
    HVPtrArray<HVDMeasurement> means;
    target_day_values(means, range, periodKind, -1);
    for (int i = 0; i < means.size(); ++i) {
        const HVDMeasurement* mean = means.at(i);
        table.set_by_id(mean->time().m_start.wall_clock_as_utc(), mean->target_id(), mean->value());
    }
    return HVErrC_ok;
}

// One walk over the records serves every row: the days with a record are marked
// once, and each speed row counts its records with a speed on the way.
int HVCalMgr::fill_summary_day_counts(HVDateTable& table) const {
    const HVDateSlot range = table_range(table);
    if (!range.is_valid()) return HVErrC_ok;
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(range.m_start, range.m_end, 0);
    for (HVDateSlot& day : days) day.to_wall_clock_as_utc();
    HVDateTable dayMarks;
    dayMarks.set_layout(days, {0});
    std::vector<int> speedRows;
    for (int row = 0; row < table.row_count(); ++row) {
        const HVDCalTarget* target = find_target(table.row_id(row));
        if (target != nullptr && target->value_id() == HVCalValue_Speed) speedRows.push_back(row);
    }
    RowAmounts speeds(*this, table, false, false, speedRows);
    each_record_in(range, [&](const HVDRecord* record) {
        const HVDate wall = record->time().m_start.wall_clock_as_utc();
        dayMarks.set(wall, 0, 1);
        if (speedRows.empty()) return;
        const std::vector<double>& amounts = speeds.of(record);
        for (size_t s = 0; s < speedRows.size(); ++s)
            if (amounts[s] > 0) table.add(wall, speedRows[s], 1);
    });
    std::vector<double> markedDays(static_cast<size_t>(table.column_count()), 0.0);
    for (int day = 0; day < dayMarks.column_count(); ++day) {
        const int column = table.column_of(dayMarks.column_slot(day).m_start);
        if (column >= 0) markedDays[static_cast<size_t>(column)] += dayMarks.cell(day, 0);
    }
    for (int row = 0; row < table.row_count(); ++row) {
        const HVDCalTarget* target = find_target(table.row_id(row));
        if (target == nullptr || target->value_id() == HVCalValue_Speed) continue;
        const bool wholeDays = counts_whole_days(target->value_id());
        for (int column = 0; column < table.column_count(); ++column) {
            const HVDateSlot slot = table.column_slot(column);
            if (wholeDays)
                table.set_cell(column, row, slot.m_end.duration_since(slot.m_start).to_days());
            else
                table.set_cell(column, row, table.cell(column, row) + markedDays[static_cast<size_t>(column)]);
        }
    }
    return HVErrC_ok;
}
