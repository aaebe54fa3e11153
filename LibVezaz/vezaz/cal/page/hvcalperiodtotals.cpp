// The calorie manager's numbers per period for the summary table.
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdatetable.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarynumbers.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace {

// The table's whole span, in the wall-clock form the records are filed by.
HVDateSlot table_range(const HVDateTable& table) {
    // A table without columns gives a default slot, which the callers reject with is_valid.
    // Otherwise the columns must be in time order, as only the first start and the last end are
    // read.
    if (table.column_count() == 0) return HVDateSlot();
    return HVDateSlot::from_range(table.column_slot(0).m_start.wall_clock_as_utc(),
                                  table.column_slot(table.column_count() - 1).m_end.wall_clock_as_utc(), false);
}

// Rows of these values count the length of the column in days, whether or not anything was
// recorded on them.
bool counts_whole_days(int valueId) {
    return valueId == HVCalValue_Distance || valueId == HVCalValue_Time || valueId == HVCalValue_Count;
}

// What a row of the day counts holds.
enum CountKind { kCountNone, kCountSpeeds, kCountWholeDays, kCountMarkedDays };

std::vector<int> all_rows(const HVDateTable& table) {
    std::vector<int> rows(static_cast<size_t>(table.row_count()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// The days of the span, and which of them each column's starts hold.
void lay_out_days(HVCalSummaryNumbers& numbers, const HVDateSlot& range) {
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(range.m_start, range.m_end, 0);
    for (HVDateSlot& day : days) day.to_wall_clock_as_utc();
    numbers.m_days.set_layout(days, {0});
    numbers.m_columnDays.assign(static_cast<size_t>(numbers.m_counts.column_count()), {-1, -1});
    for (int day = 0; day < static_cast<int>(days.size()); ++day) {
        const int column = numbers.m_counts.column_of(days[static_cast<size_t>(day)].m_start);
        if (column < 0) continue;
        std::pair<int, int>& held = numbers.m_columnDays[static_cast<size_t>(column)];
        // The first day is taken once and the end moves on with every later day, which relies on
        // the days coming in ascending order.
        if (held.first < 0) held.first = day;
        held.second = day + 1;
    }
    // A column in which no day starts gets the empty range {0, 0}, so loops over its days do
    // nothing.
    for (std::pair<int, int>& held : numbers.m_columnDays)
        if (held.first < 0) held = {0, 0};
}

// The measured targets' rows hold their period means over the totals.
void set_means(const HVCalMgr& manager, HVCalSummaryNumbers& numbers, const HVDateSlot& range, int periodKind) {
    HVPtrArray<HVDMeasurement> means;
    manager.series()->target_day_values(means, range, periodKind, -1);
    HVDateTable& totals = numbers.m_totals;
    for (int i = 0; i < means.size(); ++i) {
        const HVDMeasurement* mean = means.at(i);
        const int column = totals.column_for_update(mean->time().m_start.wall_clock_as_utc());
        const int row = totals.row_of_key(mean->target_id());
        if (column < 0 || row < 0) continue;
        totals.set_cell(column, row, mean->value());
        numbers.m_means.push_back({column, row, mean->value()});
    }
}

// The column's slot with its days', which a record marking one of them lies in.
HVDateSlot column_span(const HVCalSummaryNumbers& numbers, int column) {
    HVDateSlot span = numbers.m_totals.column_slot(column);
    const std::pair<int, int>& days = numbers.m_columnDays[static_cast<size_t>(column)];
    if (days.first >= days.second) return span;
    const HVDate& first = numbers.m_days.column_slot(days.first).m_start;
    const HVDate& last = numbers.m_days.column_slot(days.second - 1).m_end;
    return HVDateSlot::from_range(first < span.m_start ? first : span.m_start, last > span.m_end ? last : span.m_end,
                                  false);
}

// Each input's totals of the rows' targets are looked up once for all its
// records; the inputs do not change while a table is filled.
class RowAmounts {
public:
    RowAmounts(const HVCalMgr& manager, const HVCalTotals& totals, const HVDateTable& table, bool signedAmount,
               bool net, const std::vector<int>& rows)
        : m_manager(manager), m_arithmetic(totals), m_links(totals.energy_links()), m_signed(signedAmount), m_net(net),
          m_amounts(rows.size(), 0.0) {
        // The vectors are indexed by place in rows, not by table row: with rows {2, 5}, entry 1 of
        // the amounts belongs to table row 5.
        for (int row : rows) {
            const HVDCalTarget* target = manager.find_target(table.row_id(row));
            m_targets.push_back(target);
            m_ids.push_back(target != nullptr ? target->id() : -1);
        }
    }
    // Rows without a live target, or a record without an input, get 0.
    const std::vector<double>& of(const HVDRecord* record) {
        const HVDInput* input = m_arithmetic.record_input(record);
        const std::vector<double>* totals = input != nullptr ? &totals_of(*input) : nullptr;
        for (size_t row = 0; row < m_targets.size(); ++row)
            m_amounts[row] = totals != nullptr && m_targets[row] != nullptr
                                 ? m_arithmetic.input_amount(record, *input, *m_targets[row], m_links, (*totals)[row],
                                                          m_signed, m_net)
                                 : 0;
        // The same buffer is returned for every record, so its values must be used before the next
        // call.
        return m_amounts;
    }
    // The input's totals of the rows' targets.
    const std::vector<double>& totals_of(const HVDInput& input) {
        // Empty means not read yet. The reference stays good while other inputs are added, as
        // unordered_map does not move its elements.
        std::vector<double>& totals = m_totals[&input];
        if (totals.empty())
            for (int id : m_ids) totals.push_back(input.target_total(id));
        return totals;
    }
    // The stored inputs' totals read so far, by input id: a one-off input is no stored one.
    void save_stored_totals(std::unordered_map<int, std::vector<double>>& out) const {
        // The pointer comparison matters: the id of a one-off input may find nothing or a
        // different input, whose totals must not be saved under it.
        for (const auto& read : m_totals)
            if (m_manager.find_input(read.first->id()) == read.first) out[read.first->id()] = read.second;
    }

private:
    const HVCalMgr& m_manager;
    const HVCalTotals& m_arithmetic;
    const HVCalTotals::EnergyLinks m_links;
    const bool m_signed;
    const bool m_net;
    std::vector<const HVDCalTarget*> m_targets;
    std::vector<int> m_ids;
    std::vector<double> m_amounts;
    std::unordered_map<const HVDInput*, std::vector<double>> m_totals;
};

}  // namespace

HVCalPeriodTotals::HVCalPeriodTotals(const HVCalMgr& manager, const HVCalTotals& totals)
    : m_manager(manager), m_totals(totals) {}

std::ostream& HVCalPeriodTotals::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalPeriodTotals", &out, indent);
    return *d.stream();
}


template <class Visit>
void HVCalPeriodTotals::each_record_in(const HVDateSlot& wallRange, Visit visit) const {
    if (!wallRange.is_valid()) return;
    const HVDBContainer<HVDRecord>& records = m_manager.cal_data()->m_records;
    for (int position : m_manager.maintenance()->record_index().positions_in(wallRange)) {
        const HVDRecord* record = records.at(position);
        if (cal_is_live(record) && record->time().is_valid()) visit(record);
    }
}

// A row's id is its target's id; a row whose target is gone counts nothing. The answer is indexed
// by table row.
std::vector<int> HVCalPeriodTotals::summary_count_kinds(const HVDateTable& table) const {
    std::vector<int> kinds;
    for (int row = 0; row < table.row_count(); ++row) {
        const HVDCalTarget* target = m_manager.find_target(table.row_id(row));
        if (target == nullptr)
            kinds.push_back(kCountNone);
        else if (target->value_id() == HVCalValue_Speed)
            kinds.push_back(kCountSpeeds);
        else
            kinds.push_back(counts_whole_days(target->value_id()) ? kCountWholeDays : kCountMarkedDays);
    }
    return kinds;
}

// One walk serves the totals and every count row: the days with a record are
// marked once, and each speed row counts its records with a speed on the way.
void HVCalPeriodTotals::walk_summary(HVCalSummaryNumbers& numbers, const HVDateSlot& span, int column, bool totals,
                                     bool counts) const {
    HVDateTable& sums = numbers.m_totals;
    HVDateTable& tally = numbers.m_counts;
    // Without totals the row list is empty, so nothing is computed for the sums.
    RowAmounts amounts(m_manager, m_totals, sums, true, true, totals ? all_rows(sums) : std::vector<int>());
    std::vector<int> speedRows;
    const std::vector<int> kinds = summary_count_kinds(tally);
    for (int row = 0; counts && row < tally.row_count(); ++row)
        if (kinds[static_cast<size_t>(row)] == kCountSpeeds) speedRows.push_back(row);
    RowAmounts speeds(m_manager, m_totals, tally, false, false, speedRows);
    const std::pair<int, int> days =
        column >= 0 ? numbers.m_columnDays[static_cast<size_t>(column)] : std::make_pair(0, numbers.m_days.column_count());
    each_record_in(span, [&](const HVDRecord* record) {
        const HVDate wall = record->time().m_start.wall_clock_as_utc();
        if (counts) {
            // The day is marked before the column test below: a record late on a column's last day
            // may fall into the next column, yet its day still counts for this one. Setting 1
            // instead of adding makes several records of a day count once.
            const int day = numbers.m_days.column_for_update(wall);
            if (day >= days.first && day < days.second) numbers.m_days.set_cell(day, 0, 1);
        }
        const int at = sums.column_for_update(wall);
        if (at < 0 || (column >= 0 && at != column)) return;
        if (totals) {
            sums.add_column_values(at, amounts.of(record));
            numbers.m_recordColumns[record->id()] = at;
            if (record->one_off_input() != nullptr) numbers.m_oneOffRecords.insert(record->id());
        }
        if (speedRows.empty()) return;
        const std::vector<double>& measured = speeds.of(record);
        // A measured speed of 0, which also stands for a record without an input, is not counted.
        for (size_t s = 0; s < speedRows.size(); ++s)
            if (measured[s] > 0) tally.set_cell(at, speedRows[s], tally.cell(at, speedRows[s]) + 1);
    });
    // Adds or replaces only the inputs met in this walk; entries of others stay as they were.
    if (totals) amounts.save_stored_totals(numbers.m_inputTotals);
}

// Finishes a column's counts after the walk has marked its days. Whole-day rows are overwritten,
// marked-day rows are added to and so need a cleared cell, and speed rows keep what the walk
// counted.
void HVCalPeriodTotals::set_summary_counts(HVCalSummaryNumbers& numbers, int column,
                                           const std::vector<int>& rowKinds) const {
    const std::pair<int, int>& days = numbers.m_columnDays[static_cast<size_t>(column)];
    double marked = 0;
    for (int day = days.first; day < days.second; ++day) marked += numbers.m_days.cell(day, 0);
    HVDateTable& counts = numbers.m_counts;
    const HVDateSlot slot = counts.column_slot(column);
    for (int row = 0; row < counts.row_count(); ++row) {
        const int kind = rowKinds[static_cast<size_t>(row)];
        if (kind == kCountWholeDays)
            counts.set_cell(column, row, slot.m_end.duration_since(slot.m_start).to_days());
        else if (kind == kCountMarkedDays)
            counts.set_cell(column, row, counts.cell(column, row) + marked);
    }
}

// The order is fixed: the days are laid out before the walk marks them, the means replace sums
// once the walk is over, and the counts come last because they add up the marks. An empty table is
// left unchanged and answers ok.
int HVCalPeriodTotals::fill_summary_numbers(HVCalSummaryNumbers& numbers, int periodKind) const {
    const HVDateSlot range = table_range(numbers.m_totals);
    if (!range.is_valid()) return HVErrC_ok;
    // Every exercise record's resting energy asks for the body measurements.
    const HVCalMeasuredIndexUse measured = m_manager.index_measurements();
    lay_out_days(numbers, range);
    walk_summary(numbers, range, -1, true, true);
    set_means(m_manager, numbers, range, periodKind);
    const std::vector<int> kinds = summary_count_kinds(numbers.m_counts);
    for (int column = 0; column < numbers.m_counts.column_count(); ++column) set_summary_counts(numbers, column, kinds);
    return HVErrC_ok;
}

// Works on numbers that fill_summary_numbers has filled and whose layout is unchanged. The means
// put back are the stored ones, so a changed measurement needs the full fill instead. Columns
// outside the table are skipped.
int HVCalPeriodTotals::refill_summary_columns(HVCalSummaryNumbers& numbers, const std::vector<int>& columns) const {
    // Never read, only kept alive so that the index serves the walks of all the columns.
    const HVCalMeasuredIndexUse measured = m_manager.index_measurements();
    const std::vector<int> kinds = summary_count_kinds(numbers.m_counts);
    for (int column : columns) {
        if (column < 0 || column >= numbers.m_totals.column_count()) continue;
        // The walk adds to the cells, so old values would be counted twice. Both tables are
        // cleared by the rows of the totals and must share one layout.
        for (int row = 0; row < numbers.m_totals.row_count(); ++row) {
            numbers.m_totals.set_cell(column, row, 0);
            numbers.m_counts.set_cell(column, row, 0);
        }
        const std::pair<int, int>& days = numbers.m_columnDays[static_cast<size_t>(column)];
        // Without this, a day whose last record has been removed would still count as marked.
        for (int day = days.first; day < days.second; ++day) numbers.m_days.set_cell(day, 0, 0);
        walk_summary(numbers, column_span(numbers, column), column, true, true);
        for (const HVCalSummaryNumbers::Mean& mean : numbers.m_means)
            if (mean.column == column) numbers.m_totals.set_cell(column, mean.row, mean.value);
        set_summary_counts(numbers, column, kinds);
    }
    return HVErrC_ok;
}

// Tells whether the stored inputs behind the totals still give the same numbers, by exact
// comparison in the same row order. A deleted input counts as a change. Inputs that no walked
// record used are not looked at, nor are one-off inputs, which are absent from m_inputTotals.
bool HVCalPeriodTotals::summary_inputs_unchanged(const HVCalSummaryNumbers& numbers) const {
    RowAmounts amounts(m_manager, m_totals, numbers.m_totals, true, true, all_rows(numbers.m_totals));
    for (const auto& read : numbers.m_inputTotals) {
        const HVDInput* input = m_manager.find_input(read.first);
        if (input == nullptr || amounts.totals_of(*input) != read.second) return false;
    }
    return true;
}

// Ids without a record are left out, so the index is asked only about records that can be found.
bool HVCalPeriodTotals::records_indexed_as_they_are(const std::vector<int>& ids) const {
    std::vector<const HVDRecord*> records;
    for (int id : ids)
        if (const HVDRecord* record = m_manager.find_record(id)) records.push_back(record);
    return m_manager.maintenance()->record_index().indexes_current_starts(records);
}

// The totals alone: the measured targets' rows then hold their period means.
int HVCalPeriodTotals::fill_summary_totals(HVDateTable& table, int periodKind) const {
    HVCalSummaryNumbers numbers;
    numbers.m_totals = table;
    // The walk reads the row kinds from m_counts even when it counts nothing, so the layout is
    // needed here too. The days are not, since they are marked only for counts.
    numbers.m_counts = table;
    const HVDateSlot range = table_range(table);
    if (range.is_valid()) {
        const HVCalMeasuredIndexUse measured = m_manager.index_measurements();
        walk_summary(numbers, range, -1, true, false);
        set_means(m_manager, numbers, range, periodKind);
    }
    table = numbers.m_totals;
    return HVErrC_ok;
}

// Counts are added to what the table holds, so its cells should come in as 0.
int HVCalPeriodTotals::fill_summary_day_counts(HVDateTable& table) const {
    HVCalSummaryNumbers numbers;
    // No amounts are summed here, but the walk finds a record's column through m_totals.
    numbers.m_totals = table;
    numbers.m_counts = table;
    const HVDateSlot range = table_range(table);
    if (!range.is_valid()) return HVErrC_ok;
    lay_out_days(numbers, range);
    walk_summary(numbers, range, -1, false, true);
    const std::vector<int> kinds = summary_count_kinds(table);
    for (int column = 0; column < table.column_count(); ++column) set_summary_counts(numbers, column, kinds);
    table = numbers.m_counts;
    return HVErrC_ok;
}
