#ifndef HVCALSUMMARYNUMBERS_H
#define HVCALSUMMARYNUMBERS_H

#include "LibDate/date/hvdatetable.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The numbers of the summary page, one column per period and one row per
// target id: the totals and the counts a daily average divides by, with what
// lets some columns be filled again alone.
class HVCalSummaryNumbers {
public:
    struct Mean {
        int column;
        int row;
        double value;
    };

    // Laid out by the caller with the same columns and row keys.
    HVDateTable m_totals;
    HVDateTable m_counts;
    // One column per day of the span, one row: 1 when a record falls in the day.
    HVDateTable m_days;
    // Per column, the first day whose start it holds and the day after its last.
    std::vector<std::pair<int, int>> m_columnDays;
    // The measured means set over the totals, in the order they were set.
    std::vector<Mean> m_means;
    // The column of each live record filed in one.
    std::unordered_map<int, int> m_recordColumns;
    // The totals of the rows' targets of each stored input read, by input id.
    std::unordered_map<int, std::vector<double>> m_inputTotals;
    // The records whose amounts come from a one-off input: only the update
    // pass works its totals out, without stamping the record.
    std::unordered_set<int> m_oneOffRecords;
};

#endif
