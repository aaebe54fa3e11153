#ifndef HVCALSUMMARYPAGE_H
#define HVCALSUMMARYPAGE_H

#include <vector>

class HVCalSummaryNumbers;
class HVDateSlot;
class HVTable;
class HVVezaz;

// The history of every calorie target: one row per target in display order,
// one column per day, week or month (periodKind 0, 1, 2) from the first record,
// or from days before now when days > 0 and that is later, up to now. A cell
// holds the average per counted day, a whole period's total, or the measured
// value. The table is cleared first; its row handlers hold the targets' ranges.
int build_cal_summary_page(HVVezaz* vezaz, HVTable& table, int periodKind, int days);
// The same table with cells in the given rows only (target indexes in display
// order); the other rows keep their headers and ranges and stay blank. A graph
// of a few targets reads no more.
int build_cal_summary_rows(HVVezaz* vezaz, HVTable& table, int periodKind, int days, const std::vector<int>& rows);
// The columns' periods of that page, in wall-clock form.
std::vector<HVDateSlot> cal_summary_periods(HVVezaz* vezaz, int periodKind, int days);
// The page over periods that cal_summary_periods gave for the same kind, with
// the numbers it was made from.
int build_cal_summary_page(HVVezaz* vezaz, HVTable& table, int periodKind, const std::vector<HVDateSlot>& periods,
                           HVCalSummaryNumbers& numbers);
// A page of that build with the given columns filled again from the records as
// they are now, and every row's header and range made again: for changes of
// records alone, the page a new build makes.
int refill_cal_summary_columns(HVVezaz* vezaz, HVTable& table, HVCalSummaryNumbers& numbers,
                               const std::vector<int>& columns);

#endif
