// The calorie manager's adding of a food or exercise to a meal: the record's
// time and serves, the meal's last update, and the daily record taking over the
// figures of the ongoing day record.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/hvdinput.h"
#include "LibVezaz/vezaz/cal/hvdmeal.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

namespace {

const char* const kDaily = "Daily";
const char* const kDaySoFar = "Day so far";

bool counts_kind(const HVDCalTarget& target, const HVDInput& input, const char* category) {
    return target.applies_to(input.is_food(), !input.is_food(), category);
}

// The first live record of the stored input in the meal at exactly that time.
// A record with its own copy of an input is never raised: its figures are its own.
// A plan is never raised by what was eaten, nor the other way round: the
// serves would land on the wrong side of the day's totals.
HVDRecord* same_record(const HVDBContainer<HVDRecord>& records, const HVDate& time, int mealId, int inputId,
                       bool planned) {
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        if (!cal_is_live(record) || record->one_off_input() != nullptr) continue;
        const HVDateSlot& slot = record->time();
        if (slot.m_start == time && slot.m_end == time && record->meal_id() == mealId &&
            record->input_id() == inputId && record->is_planned() == planned)
            return record;
    }
    return nullptr;
}

// The figures of the day's ongoing day record move into the closing daily record.
void take_day_so_far(HVCalMgr& manager, const HVDate& date, const HVDInput& input, HVDRecord& daily) {
    const HVPtrArray<HVDRecord> dayRecords = manager.records_in(HVDateSlot::day_of(date), manager.day_meal_id());
    if (dayRecords.size() == 0 || dayRecords.at(0)->one_off_input() == nullptr) return;
    HVDRecord* dayRecord = dayRecords.at(0);
    HVDInput* dayFigures = dayRecord->one_off_input();
    bool moved = false;
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        if (!counts_kind(*target, input, kDaily) || !counts_kind(*target, input, kDaySoFar)) continue;
        const double amount = dayFigures->target_total(target->id());
        if (!(amount > 0)) continue;
        daily.one_off_input()->set_target_amount(target->id(), amount, &manager, false);
        dayFigures->set_target_amount(target->id(), 0, &manager, false);
        moved = true;
    }
    // The embedded copies belong to their records: the records carry the change to the file.
    if (!moved) return;
    daily.mark_modified(HV_LOCATION, true);
    dayRecord->mark_modified(HV_LOCATION, true);
}

// The day record starts from nothing for what the day so far counts.
void clear_day_so_far(HVCalMgr& manager, const HVDInput& input, HVDRecord& dayRecord) {
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        if (counts_kind(*target, input, kDaySoFar))
            dayRecord.one_off_input()->set_target_amount(target->id(), 0, &manager, false);
    }
    dayRecord.mark_modified(HV_LOCATION, true);
}

}  // namespace

int HVCalMgr::add_record(const HVDate& date, int mealId, int inputId, bool planned, const HVDInput* oneOff,
                         HVDBObject*& record) {
    record = nullptr;
    HVDMeal* meal = find_meal(mealId);
    if (meal == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: meal != nullptr");
    const HVDate now = HVDate::now();
    const HVDate time = meal->is_time_now() && !(date < now.start_of_day()) ? now : date.start_of_day() + meal->time();

    HVDRecord* added = oneOff == nullptr && inputId >= 0 ? same_record(m_calData->m_records, time, mealId, inputId, planned)
                                                         : nullptr;
    const bool created = added == nullptr;
    if (created) {
        HVDRecord* fresh = new HVDRecord(time, mealId, inputId, 1, oneOff != nullptr ? new HVDInput(*oneOff) : nullptr,
                                         planned);
        const int status = add_new(fresh, added, HVVezazTag_Record);
        record = added;
        if (is_error(status)) return trace_error(HV_LOCATION);
    } else {
        added->set_quantity(added->quantity() + 1);
        record = added;
    }

    if (mealId == m_calData->m_dailyMeal)
        meal->set_last_update(date.end_of_day());
    else if (mealId == m_calData->m_dayMeal)
        meal->set_last_update(time);
    else
        meal->set_last_update(date.start_of_day() - HVDuration::from_seconds(1));

    const HVDInput* input = find_input(inputId);
    if (input == nullptr) return HVErrC_ok;
    if (input->edit_values() != 0) added->set_one_off_input(*input);
    // A raised record keeps its raised serves.
    if (created) added->set_quantity(suggested_quantity(inputId, mealId, added->id()));
    if (added->one_off_input() == nullptr) return HVErrC_ok;
    if (mealId == m_calData->m_dailyMeal)
        take_day_so_far(*this, date, *input, *added);
    else if (mealId == m_calData->m_dayMeal)
        clear_day_so_far(*this, *input, *added);
    return HVErrC_ok;
}

