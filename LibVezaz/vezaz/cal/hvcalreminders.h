#ifndef HVCALREMINDERS_H
#define HVCALREMINDERS_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>
#include <vector>

class HVCalData;
class HVCalMgr;
class HVDate;
class HVNotifyItem;

// The calorie manager's part of the reminder check: missing records and meal
// reminders, missing values, targets that need more today and the fasting
// review; with the searches behind them. Nothing is reminded of before the
// user profile is set up.
class HVCalReminders {
public:
    explicit HVCalReminders(HVCalMgr& manager);

    // Never fails: a meal or target that cannot be found is passed over.
    HVPtrArray<HVNotifyItem>* notifications();
    // The first day a watched meal (mealId's alone when not negative) misses its
    // record, and mealId set to that meal; end of time when none is missing.
    HVDate first_missing_record(int& mealId) const;
    // The ids of the inputs, and of the records whose one-off input, that still
    // lack amounts for targets that apply to them.
    int missing_value_lists(std::vector<int>& inputIds, std::vector<int>& recordIds);
    // Every amount still missing becomes 0; the changed inputs and records are marked.
    int clear_missing_values();

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    HVCalMgr& m_manager;
    HVCalData& m_data;
};

#endif
