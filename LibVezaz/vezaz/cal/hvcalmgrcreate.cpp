// The calorie manager's creation, import and copying of calorie records.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <memory>

namespace {
const char* const kDefaultExerciseCategory = "Calculated";
const char* const kDefaultExerciseServing = "Session";
const int kEditEachTimeKeepValues = 1;
}  // namespace

// Stored files carry the container tag as member tag too: new records do the same.
// A new record gets the spec that reading the file back would give it.
template <class T>
int HVCalMgr::add_new(T* record, T*& out, const std::string& tag) {
    // The creators below all add their record through here. out is set before the call and taken
    // back if the vezaz does not hold the record, so a caller can see a non-null out together with
    // a failing status.
    out = record;
    HVNewRecordGuard guard(*m_vezaz, record);
    int status = m_vezaz->add_object(record, m_vezaz, tag, tag, -1, std::string(), -1);
    if (m_vezaz->find_object(record->id()) != record) out = nullptr;
    // The spec goes only to a record the vezaz holds. An earlier error survives, since status is
    // overwritten only when it was not one.
    if (!is_error(status) && out != nullptr) status = m_vezaz->apply_spec(record, record->spec_id(), false);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// Adding records to a meal lives in its own file.
template int HVCalMgr::add_new<HVDRecord>(HVDRecord* record, HVDRecord*& out, const std::string& tag);

// The order matters: the input is added, then the inputs' targets are aligned so that the new one
// is covered too, and only then are its applicable amounts zeroed. When the alignment fails, an
// error is returned though the input was already added.
int HVCalMgr::new_input(HVDInput*& out, bool food) {
    if (is_error(add_new(new HVDInput(food), out, HVVezazTag_Input)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    out->zero_applicable_amounts(this);
    return HVErrC_ok;
}

int HVCalMgr::add_input(HVDInput* input, HVDInput*& out) {
    return is_error(add_new(input, out, HVVezazTag_Input)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::new_meal(HVDMeal*& out) {
    const int status = add_new(new HVDMeal(), out, HVVezazTag_Meal);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::new_target(HVDCalTarget*& out) {
    if (is_error(add_new(new HVDCalTarget(), out, HVVezazTag_CalTarget)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMgr::add_measurement(const HVDate& date, HVDMeasurement*& out, int targetId, double value) {
    HVDMeal* meal = nullptr;
    // The first meal in container order that measures this target wins; later ones are ignored.
    each_live(m_calData->m_meals, [&](HVDMeal* candidate) {
        if (meal == nullptr && candidate->measurement() == targetId) meal = candidate;
    });
    const HVDate now = HVDate::now();
    HVDate time = now.start_of_minute();
    // Only a date before today is kept. With a meal at 08:00, a measurement for a day last week
    // lands on that day at 08:00; without a meal it keeps the exact date passed. Today or later
    // gets the current time cut to the minute.
    if (date < now.start_of_day()) {
        time = meal != nullptr ? date.start_of_day() + meal->time() : date;
    }
    if (meal != nullptr) meal->advance_last_update(time);
    if (is_error(add_new(new HVDMeasurement(), out, HVVezazTag_Measurement))) return trace_error(HV_LOCATION);
    out->set_time(HVDateSlot::from_range(time, time, true));
    out->set_target_id(targetId);
    out->set_value(value);
    return HVErrC_ok;
}

void HVCalMgr::add_default_exercise(double mets, const std::string& name) {
    HVDInput* input = nullptr;
    // A default exercise that cannot be added is simply missing from the list.
    if (is_error(new_input(input, false)) || input == nullptr) return;
    input->set_mets(mets);
    input->set_name(name);
    input->assign_category(kDefaultExerciseCategory);
    input->set_serving_name(kDefaultExerciseServing);
    input->set_edit_values(kEditEachTimeKeepValues);
}

int HVCalMgr::add_default_target(const std::string& name, bool food, int valueId, int units,
                                 const std::string& category, bool exclude) {
    // Matches by value id, not by name, so a renamed target still counts. target_for_value skips
    // deleted targets, so a default whose target was deleted is added again.
    if (target_for_value(valueId) != nullptr) return HVErrC_ok;
    HVDCalTarget* target = nullptr;
    if (is_error(new_target(target))) return trace_error(HV_LOCATION);
    target->set_name(name);
    target->set_value_id(valueId);
    target->set_units(units);
    target->set_calculated(true);
    target->set_food(food);
    target->set_exercise(!food);
    if (!category.empty()) target->set_categories({category});
    target->set_exclude_mode(exclude);
    return HVErrC_ok;
}

int HVCalMgr::add_input_copy(const HVDInput& input, HVCalMgr* sourceMgr, int& id) {
    // The unique_ptr frees the copy if remapping fails; release then hands it to add_new. A null
    // sourceMgr means the amounts already follow this manager's targets and need no remapping.
    std::unique_ptr<HVDInput> copy(new HVDInput(input));
    // Amounts follow the targets of the same value here; others are dropped.
    if (sourceMgr != nullptr && is_error(copy->remap_targets(sourceMgr, this))) return trace_error(HV_LOCATION);
    HVDInput* added = nullptr;
    if (is_error(add_new(copy.release(), added, HVVezazTag_Input)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    id = added->id();
    return HVErrC_ok;
}

int HVCalMgr::import_input(HVDInput* source, HVCalMgr* sourceMgr, int& id) {
    id = -1;
    if (source == nullptr || sourceMgr == nullptr) return HVErrC_ok;
    HVDInput copy(*source);
    // Remapping comes before the comparison, because the amounts can be compared only once both
    // inputs refer to this manager's targets. add_input_copy then gets a null manager, so that it
    // does not remap again.
    if (is_error(copy.remap_targets(sourceMgr, this))) return trace_error(HV_LOCATION);
    const HVDInput* match = find_input_by_ext_id(copy.ext_id());
    if (match != nullptr && match->same_values(copy)) {
        id = match->id();
        return HVErrC_ok;
    }
    return is_error(add_input_copy(copy, nullptr, id)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::copy_object(int id, HVCalMgr* sourceMgr, int& newId) {
    newId = -1;
    int status = HVErrC_ok;
    // With a source manager only inputs are copied: a record id from there leaves newId at -1 with
    // an ok status. Without one, the id is tried as an input here, then as a record.
    if (sourceMgr != nullptr) {
        if (const HVDInput* source = sourceMgr->find_input(id)) status = add_input_copy(*source, sourceMgr, newId);
    } else if (const HVDInput* input = find_input(id)) {
        status = add_input_copy(*input, nullptr, newId);
    } else if (const HVDRecord* record = find_record(id)) {
        HVDRecord* added = nullptr;
        status = add_new(new HVDRecord(*record), added, HVVezazTag_Record);
        if (added != nullptr) newId = added->id();
    }
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

void HVCalMgr::change_serving(HVDInput* input, const std::string& units, double oldSize, double newSize) {
    if (input == nullptr) return;
    input->set_serving_size(newSize, false);
    input->assign_serving_units(units);
    // The division below needs a positive old size. Without one the links stay as they are, though
    // the input already has its new serving.
    if (!(oldSize > 0)) return;
    each_live(m_calData->m_inputs, [&](HVDInput* recipe) {
        bool changed = false;
        for (int i = 0; i < recipe->link_count(); ++i) {
            HVDInputLink* link = recipe->link_at(i);
            if (link == nullptr || link->id() != input->id()) continue;
            // Dividing by the old size gives the number of servings, which the new size turns back
            // into an amount. A link of 2 at an old serving of 1 becomes 500 when the new serving
            // is 250: still two servings.
            link->set_amount(link->amount() / oldSize * newSize);
            link->set_units(units);
            changed = true;
        }
        // Rescaled outside an edit cycle: the mark takes the change to the next save.
        if (changed) recipe->mark_modified(HV_LOCATION, true);
    });
}
