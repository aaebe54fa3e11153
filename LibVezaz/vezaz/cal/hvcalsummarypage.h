#ifndef HVCALSUMMARYPAGE_H
#define HVCALSUMMARYPAGE_H

class HVTable;
class HVVezaz;

// The history of every calorie target: one row per target in display order,
// one column per day, week or month (periodKind 0, 1, 2) from the first record,
// or from days before now when days > 0 and that is later, up to now. A cell
// holds the average per counted day, a whole period's total, or the measured
// value. The table is cleared first; its row handlers hold the targets' ranges.
int build_cal_summary_page(HVVezaz* vezaz, HVTable& table, int periodKind, int days);

#endif
