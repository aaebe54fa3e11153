// The calorie manager's look-ups of calorie records by id, index and value.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {
// Deleted records stay in memory until the file is read again.
const char kDeletedState = 'D';

bool is_live(const HVDBObject* object) { return object != nullptr && object->state() != kDeletedState; }
}  // namespace

HVDBObject* HVCalMgr::find_live(int id) const {
    HVDBObject* object = m_vezaz->find_object(id);
    return is_live(object) ? object : nullptr;
}

HVDCalTarget* HVCalMgr::find_target(int id) const { return dynamic_cast<HVDCalTarget*>(find_live(id)); }

HVDMeasurement* HVCalMgr::find_measurement(int id) const {
    return dynamic_cast<HVDMeasurement*>(find_live(id));
}

HVDMeal* HVCalMgr::find_meal(int id) const { return dynamic_cast<HVDMeal*>(find_live(id)); }

int HVCalMgr::meal_count() const { return m_calData->m_meals.size(); }

HVDMeal* HVCalMgr::meal_at(int index) const {
    if (index < 0 || index >= meal_count()) return nullptr;
    HVDMeal* meal = m_calData->m_meals.at(index);
    return is_live(meal) ? meal : nullptr;
}

int HVCalMgr::target_count() const { return m_calData->m_targets.size(); }

HVDCalTarget* HVCalMgr::target_at(int index) const {
    if (index < 0 || index >= target_count()) return nullptr;
    HVDCalTarget* target = m_calData->m_targets.at(index);
    return is_live(target) ? target : nullptr;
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
