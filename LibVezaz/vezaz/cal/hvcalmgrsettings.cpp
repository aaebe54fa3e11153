// The calorie manager's setters of the user profile, the calorie settings and
// single targets, and the number of serves it proposes for a new record.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibCore/maths/hvrecentset.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalfields.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {
// Writes the user's profile and the calorie settings into m_calData and reports each such change
// to the vezaz, through mark_vezaz_modified or assign_changed. Only set_set_up also saves at once,
// under this label. The two target setters change a target itself and do nothing when there is
// none. suggested_quantity changes nothing: it gathers the serves of earlier records and lets
// HVSequenceSet propose a number, which add_record uses for a record it has just created.
const char kSetUpLabel[] = "Set User Details";
}  // namespace

void HVCalMgr::set_name(const std::string& name) {
    m_calData->m_name = name;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_male(bool male) {
    m_calData->m_male = male;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_birth_date(const HVDate& date) {
    m_calData->m_birthDate = date;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_activity(int activity) { assign_changed(*m_vezaz, m_calData->m_activity, activity, HV_LOCATION); }

void HVCalMgr::set_day_period(const HVDuration& period) {
    assign_changed(*m_vezaz, m_calData->m_dayPeriod, period, HV_LOCATION);
}

void HVCalMgr::set_home_days(int days) { assign_changed(*m_vezaz, m_calData->m_homeDays, days, HV_LOCATION); }

void HVCalMgr::set_main_home(int mainHome) {
    assign_changed(*m_vezaz, m_calData->m_mainHome, mainHome, HV_LOCATION);
}

void HVCalMgr::set_pregnant_due(const HVDate& date) {
    assign_changed(*m_vezaz, m_calData->m_pregnantDue, date, HV_LOCATION);
    m_vezaz->set_skip_next_mark(false);
}

void HVCalMgr::set_suggest_count(int count) {
    assign_changed(*m_vezaz, m_calData->m_suggestCount, count, HV_LOCATION);
    m_vezaz->set_skip_next_mark(false);
}

void HVCalMgr::set_target_goals(bool on) {
    assign_changed(*m_vezaz, m_calData->m_targetGoals, on, HV_LOCATION);
    m_vezaz->set_skip_next_mark(false);
}

int HVCalMgr::set_set_up(bool setUp) {
    // Marked first: with nothing else pending the save would write nothing.
    assign_changed(*m_vezaz, m_calData->m_setUp, setUp, HV_LOCATION);
    const int status = m_vezaz->save_changes(kSetUpLabel);
    // A failed save leaves the new m_setUp value in memory; only the status tells the caller.
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

// The id is stored even when no value is known by it. The target then keeps its former units,
// otherwise it takes the value's default unit.
void HVCalMgr::set_target_value(HVDCalTarget* target, int valueId) {
    if (target == nullptr) return;
    target->set_value_id(valueId);
    const HVDCalValue* value = find_value(valueId);
    if (value != nullptr) target->set_units(value->default_unit());
}

void HVCalMgr::set_target_ranking(int targetId, int ranking) {
    HVDCalTarget* target = find_target(targetId);
    if (target != nullptr) target->set_ranking(ranking);
}

// Looks at records of the same input in the same meal. add_record calls this when the new record
// is already in the container with a quantity of 1, so it passes that record's id to be left out;
// otherwise the placeholder would count as a use.
double HVCalMgr::suggested_quantity(int inputId, int mealId, int excludeRecordId) const {
    HVSequenceSet<double> uses(true);
    const HVDBContainer<HVDRecord>& records = m_calData->m_records;
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        // These cheap comparisons come first, so that the lookup by id below runs only for records
        // that match.
        if (record == nullptr || record->meal_id() != mealId || record->id() == excludeRecordId ||
            record->used_input_id() != inputId)
            continue;
        // A deleted record stays in the container until the file is read again.
        if (find_record(record->id()) != record) continue;
        uses.record(record->quantity(), record->time().m_start);
    }
    return uses.suggest(1.0);
}
