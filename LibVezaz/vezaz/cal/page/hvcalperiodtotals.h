#ifndef HVCALPERIODTOTALS_H
#define HVCALPERIODTOTALS_H

#include <iosfwd>
#include <vector>

class HVCalMgr;
class HVCalSummaryNumbers;
class HVCalTotals;
class HVDateSlot;
class HVDateTable;

// The calorie manager's numbers per period for the summary table, into tables
// whose columns are periods in wall-clock form and whose row keys are target
// ids: every record's signed net amount filed under its period, the measured
// targets' period means, and the days a daily average is taken over.
class HVCalPeriodTotals {
public:
    HVCalPeriodTotals(const HVCalMgr& manager, const HVCalTotals& totals);

    // Totals: each record's signed net amount added into its period's column.
    int fill_summary_totals(HVDateTable& table, int periodKind) const;
    // Per period and target row, the number a total is divided by for a daily
    // average: the days for Distance, Time and Count, the records with a speed
    // for Speed, else the days with a record.
    int fill_summary_day_counts(HVDateTable& table) const;
    // Both into the numbers' tables (laid out by the caller) in one walk, with
    // what refill_summary_columns reads.
    int fill_summary_numbers(HVCalSummaryNumbers& numbers, int periodKind) const;
    // The totals and counts of the columns again from the records as they are
    // now, the measured means kept; the other columns stay.
    int refill_summary_columns(HVCalSummaryNumbers& numbers, const std::vector<int>& columns) const;
    // Every stored input the numbers read still has the totals they read.
    bool summary_inputs_unchanged(const HVCalSummaryNumbers& numbers) const;
    // Every live record of the ids is in the record index at its start as it is now.
    bool records_indexed_as_they_are(const std::vector<int>& ids) const;

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    // Each live record with a valid time whose wall-clock start lies in the
    // range, through the start-time index, in container order.
    template <class Visit>
    void each_record_in(const HVDateSlot& wallRange, Visit visit) const;
    // The walk over the records of the span: each record's amounts into its
    // column's totals, its speeds into the counts and a mark on its day; for
    // that column and its days only when column is not negative.
    void walk_summary(HVCalSummaryNumbers& numbers, const HVDateSlot& span, int column, bool totals,
                      bool counts) const;
    // The day counts of the column from its marked days and the rows' targets.
    void set_summary_counts(HVCalSummaryNumbers& numbers, int column, const std::vector<int>& rowKinds) const;
    std::vector<int> summary_count_kinds(const HVDateTable& table) const;

    const HVCalMgr& m_manager;
    const HVCalTotals& m_totals;
};

#endif
