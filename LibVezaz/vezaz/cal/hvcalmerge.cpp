// The calorie manager's merging and deleting of settings, foods, exercises and meals.
#include "LibVezaz/vezaz/cal/hvcalmerge.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {

// Whether one of the input's links named the old input and now names the new one.
bool repoint_links(HVDInput& input, int oldId, int newId) {
    // The walk goes on after a match, because one input can link the old one more than once. The
    // link's amount and units stay as they are, since a merge swaps the ingredient and not how
    // much of it is used.
    bool changed = false;
    for (int i = 0; i < input.link_count(); ++i) {
        HVDInputLink* link = input.link_at(i);
        if (link == nullptr || link->id() != oldId) continue;
        link->set_id(newId);
        changed = true;
    }
    return changed;
}

// A one-off copy of the removed input: by its id, or, never stored, by its name.
bool is_copy_of(const HVDInput& oneOff, const HVDInput& removed) {
    // A copy with id 12 matches removed input 12 whatever either is called now. A copy with a
    // negative id matches by exact name, and one with another stored id does not match even when
    // the names are equal.
    return oneOff.id() == removed.id() || (oneOff.id() < 0 && oneOff.name() == removed.name());
}

}  // namespace

// Both references are kept for the life of this object, so the manager must already have its data
// when this is built and must outlive it.
HVCalMerge::HVCalMerge(HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalMerge::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMerge", &out, indent);
    return *d.stream();
}

int HVCalMerge::merge_settings(HVVezaz* other) {
    // A copy without a calorie manager has nothing to give, which counts as success.
    if (other == nullptr || other->cal_mgr() == nullptr) return HVErrC_ok;
    m_data.take_merged_settings(*other->cal_mgr()->cal_data());
    return HVErrC_ok;
}

int HVCalMerge::merge_inputs(HVDInput* kept, HVDInput* removed) {
    if (kept == nullptr || removed == nullptr)
        return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: kept and removed are inputs");
    // Merged into itself, the input would be deleted while the editor holds it.
    if (kept == removed || kept->id() == removed->id()) return HVErrC_ok;
    const int removedId = removed->id();
    // Recipes and sessions keep the ingredient rather than lose it with the delete.
    each_live(m_data.m_inputs, [&](HVDInput* input) {
        // The links are part of the input that holds them, so that input carries the change to the
        // file, and it is marked when a link really changed.
        if (repoint_links(*input, removedId, kept->id())) input->mark_modified(HV_LOCATION, true);
    });
    each_live(m_data.m_records, [&](HVDRecord* record) {
        // A record with its own copy is judged by that copy and its input id is left alone; a
        // record without one is judged by its input id.
        const HVDInput* oneOff = record->one_off_input();
        if (oneOff == nullptr) {
            if (record->input_id() == removedId) record->set_input_id(kept->id());
            return;
        }
        if (is_copy_of(*oneOff, *removed)) record->replace_one_off(*kept, &m_manager);
        // The copy is fetched again because replace_one_off may have put another object behind
        // oneOff. The links are checked in any case, since the record's own recipe may contain the
        // removed input even when it is no copy of it.
        if (repoint_links(*record->one_off_input(), removedId, kept->id())) record->mark_modified(HV_LOCATION, true);
    });
    // The delete comes last, when the live inputs and records above have been turned to kept. If
    // it fails, that repointing stays in place.
    if (is_error(m_manager.vezaz()->delete_object(removedId, "Merge inputs."))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMerge::delete_input(int inputId) {
    // An id that is no live input gives null: no record is touched and the id still goes to
    // delete_object, whose status decides the result.
    const HVDInput* input = m_manager.find_input(inputId);
    if (input != nullptr) {
        each_live(m_data.m_records, [&](HVDRecord* record) {
            if (record->input_id() == inputId) record->set_one_off_input(*input);
        });
    }
    // Deleted after the walk, because the records' copies are made from the input itself.
    if (is_error(m_manager.vezaz()->delete_object(inputId, "Delete Food"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMerge::delete_meal(int mealId) {
    const HVDMeal* meal = m_manager.find_meal(mealId);
    if (meal == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: meal != nullptr");
    const auto built_in = [this](int id) { return id == m_data.m_dailyMeal || id == m_data.m_dayMeal; };
    // The built-in meals hold the daily and day records, which the totals treat apart.
    if (built_in(mealId))
        return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: meal is not built in");
    int replacement = -1;
    each_live(m_data.m_meals, [&](const HVDMeal* other) {
        // The kind is the measured target: a meal that measures target 7 gives way to another that
        // measures 7. The first match in container order wins, because later ones find replacement
        // already set.
        if (replacement < 0 && other != meal && other->measurement() == meal->measurement() && !built_in(other->id()))
            replacement = other->id();
    });
    if (replacement < 0)
        return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: replacement >= 0");
    // Both refusals come before this point, so a meal that cannot be deleted leaves the records
    // untouched.
    each_live(m_data.m_records, [&](HVDRecord* record) {
        if (record->meal_id() == mealId) record->set_meal_id(replacement);
    });
    if (is_error(m_manager.vezaz()->delete_object(mealId, "Delete Meal"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMerge::take_external_input(HVDInput* input, HVDInput* external, HVCalMgr* externalMgr) {
    if (input == nullptr || external == nullptr || externalMgr == nullptr) return HVErrC_ok;
    // The remapping rewrites target ids, so it works on a copy and the external food stays as its
    // own manager knows it.
    HVDInput copy(*external);
    if (is_error(copy.remap_targets(externalMgr, &m_manager))) return trace_error(HV_LOCATION);
    for (int i = 0; i < copy.target_entry_count(); ++i) {
        // Amounts are written over the input's own target by target, so a target the external food
        // has no entry for keeps its amount.
        const HVDInputTarget* entry = copy.target_entry_at(i);
        if (entry != nullptr) input->set_target_amount(entry->target(), entry->amount(), &m_manager, false);
    }
    // The shared external id is what find_input_by_ext_id later compares.
    input->set_ext_id(external->ext_id());
    return HVErrC_ok;
}
