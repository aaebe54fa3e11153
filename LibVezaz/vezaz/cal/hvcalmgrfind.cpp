// The calorie manager's look-ups of calorie records by id, index and value.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmeasuredpick.h"
#include "LibVezaz/vezaz/hvvezaz.h"

// The look-ups by id below go through this gate: a deleted record ends here as null, and their
// dynamic_cast turns null or an object of another class into null too, so callers cannot tell
// these cases apart.
HVDBObject* HVCalMgr::find_live(int id) const {
    HVDBObject* object = m_vezaz->find_object(id);
    return cal_is_live(object) ? object : nullptr;
}

HVDCalTarget* HVCalMgr::find_target(int id) const { return dynamic_cast<HVDCalTarget*>(find_live(id)); }

HVDMeasurement* HVCalMgr::find_measurement(int id) const {
    return dynamic_cast<HVDMeasurement*>(find_live(id));
}

HVDMeal* HVCalMgr::find_meal(int id) const { return dynamic_cast<HVDMeal*>(find_live(id)); }

HVDInput* HVCalMgr::find_input(int id) const { return dynamic_cast<HVDInput*>(find_live(id)); }

HVDRecord* HVCalMgr::find_record(int id) const { return dynamic_cast<HVDRecord*>(find_live(id)); }

HVDInput* HVCalMgr::find_input_by_ext_id(const std::string& extId) const {
    const HVDBContainer<HVDInput>& inputs = m_calData->m_inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        HVDInput* input = inputs.at(i);
        // Only the first match counts: import_input compares values with this one input and does
        // not go on to a later one with the same external id.
        if (cal_is_live(input) && input->ext_id() == extId) return input;
    }
    return nullptr;
}

// Deleted meals still in the container are counted as well, so a loop must run to this count and
// skip the nulls meal_at gives, not stop at the first one.
int HVCalMgr::meal_count() const { return m_calData->m_meals.size(); }

HVDMeal* HVCalMgr::meal_at(int index) const {
    if (index < 0 || index >= meal_count()) return nullptr;
    HVDMeal* meal = m_calData->m_meals.at(index);
    return cal_is_live(meal) ? meal : nullptr;
}

int HVCalMgr::target_count() const { return m_calData->m_targets.size(); }

HVDCalTarget* HVCalMgr::target_at(int index) const {
    if (index < 0 || index >= target_count()) return nullptr;
    HVDCalTarget* target = m_calData->m_targets.at(index);
    return cal_is_live(target) ? target : nullptr;
}

HVDCalTarget* HVCalMgr::target_for_value(int valueId) const {
    for (int i = 0; i < target_count(); ++i) {
        HVDCalTarget* target = target_at(i);
        if (target != nullptr && target->value_id() == valueId) return target;
    }
    return nullptr;
}

int HVCalMgr::target_id_for_value(int valueId) const {
    const HVDCalTarget* target = target_for_value(valueId);
    return target != nullptr ? target->id() : -1;
}

int HVCalMgr::target_units(int targetId) const {
    const HVDCalTarget* target = find_target(targetId);
    return target != nullptr ? target->units() : -1;
}

int HVCalMgr::target_rank_order(int targetId) const {
    const HVDCalTarget* target = find_target(targetId);
    return target != nullptr ? target->ranking() : 0;
}

double HVCalMgr::measured_value(const HVDate& date, int targetId) const {
    double indexed = 0.0;
    // The index is asked first. When none is in use, or it has no answer for this target and date,
    // the value comes from a scan of the measurements.
    if (m_measuredIndex != nullptr && m_measuredIndex->find_value(date, targetId, indexed)) return indexed;
    HVCalMeasuredPick pick(date);
    each_live(m_calData->m_measurements, [&](const HVDMeasurement* measurement) {
        if (measurement->target_id() == targetId) pick.see(measurement);
    });
    return pick.value();
}

HVCalMeasuredIndexUse HVCalMgr::index_measurements() const {
    // The caller must keep the returned use in a variable: a discarded one ends with its
    // statement, and later calls scan again.
    return HVCalMeasuredIndexUse(m_measuredIndex, m_calData->m_measurements);
}

const HVDCalTarget* HVCalMgr::measurement_target_for(int valueId) const {
    const HVDCalTarget* measured = nullptr;
    for (int i = 0; i < target_count(); ++i) {
        const HVDCalTarget* target = target_at(i);
        // There is no early return, unlike in target_for_value: with three targets of the value at
        // scopes 0, 1 and 0, the third wins here, while target_for_value gives the first whatever
        // its scope.
        if (target != nullptr && target->value_id() == valueId && target->scope() == 0) measured = target;
    }
    return measured;
}

double HVCalMgr::measured_value_for(const HVDate& date, int valueId) const {
    const HVDCalTarget* measured = measurement_target_for(valueId);
    // The 0 given without a target looks the same as a measured 0; measurement_target_for tells
    // whether there is a target at all.
    return measured != nullptr ? measured_value(date, measured->id()) : 0.0;
}
