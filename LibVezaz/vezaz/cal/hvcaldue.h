#ifndef HVCALDUE_H
#define HVCALDUE_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>

class HVCalData;
class HVCalMgr;
class HVDate;
class HVDateSlot;
class HVDMeal;
class HVDMeasurement;
class HVDRecord;

// The calorie manager's due and missed days of meals, and its look-ups of
// records and measurements by time. A meal counts as late once its usual time
// less two hours has passed; the daily and day meals are watched when a target
// counts their exercise.
class HVCalDue {
public:
    explicit HVCalDue(const HVCalMgr& manager);

    bool counts_daily_record() const;
    bool counts_day_record() const;
    bool meal_has_check(int mealId) const;
    // End of time when no record is missing or due.
    HVDate first_missed_day(HVDMeal* meal) const;
    // first_missed_day, told whether the vezaz holds a record with a valid
    // earliest start (the maintenance asks for many meals at once).
    HVDate first_missed_day(HVDMeal* meal, bool recorded) const;
    HVDate next_due_day(HVDMeal* meal) const;
    bool meal_record_due(const HVDateSlot& slot, HVDMeal* meal, bool force, bool unwatchedToo) const;
    // The instant around which meal_record_due of the slot, not forced, may
    // turn as the clock moves; not valid when the clock cannot turn it.
    HVDate meal_due_turn(const HVDateSlot& slot, const HVDMeal& meal) const;
    // Whether a live record of the meal starts in the slot.
    bool has_record_in(const HVDateSlot& slot, int mealId) const;
    // The start of the meal's earliest record (any meal's for a negative id), else end of time.
    HVDate earliest_record_date(int mealId) const;
    // Whether earliest_record_date(-1) is other than the end of time, mostly
    // without a walk over every record.
    bool has_earliest_record_date() const;
    // The start of the live record first in the index's wall-clock order, else
    // not set: near the earliest without a walk over every record, and exactly
    // the start of a record that is there.
    HVDate first_indexed_start() const;
    // The live records of the meal (every meal for a negative id) whose start
    // lies in the slot (every one for a slot that is not valid), earliest first.
    HVPtrArray<HVDRecord> records_in(const HVDateSlot& slot, int mealId) const;
    // The live measurements of the value or target id (every one for a
    // negative id) in the slot, earliest first.
    HVPtrArray<HVDMeasurement> measurements_in(const HVDateSlot& slot, int valueOrTargetId) const;
    // The dated records of the input, by id or by a one-off copy of it.
    HVPtrArray<HVDRecord> records_of_input(int inputId) const;

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    // The meal's usual time, two hours ahead, has passed today.
    bool late_today(const HVDMeal& meal, const HVDate& today) const;

    const HVCalMgr& m_manager;
    const HVCalData& m_data;
};

#endif
