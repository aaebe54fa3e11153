// A food or exercise record: its serve, its amounts per target and their ratings,
// ingredients, totals, recency and stored form.
#include "LibVezaz/vezaz/cal/records/hvdinput.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/ptrarray/hvfixedpool.h"
#include "LibCore/textstr/hvid.h"
#include "LibCore/textstr/hvidstring.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <algorithm>
#include <atomic>
#include <ostream>
#include <set>

namespace {

// An amount or total below zero counts as unknown. The code tests for less than zero and not for
// this exact value, so an unknown amount may be scaled and still read as unknown.
const double kUnknown = -1.0;
// These are value ids, to be compared with a target's value_id(). A target's own id is a different
// number, so the methods go through find_target or target_for_value to get from one to the other.
const int kEnergyValue = 0;
const int kWeightValue = 100;
const int kTimeValue = 130;
const int kExerciseEnergyValue = 150;
const int kKilogramUnit = 103;
const int kCaloriesUnit = 0;
const double kMetsFactor = 0.0175;
const double kSecondsPerMinute = 60;
// Older files filed inputs under "I".
const int kInputTagVersion = 10;

// An entry of a target's amount, total and rating not yet worked out.
HVDInputTarget* with_amount(HVDInputTarget* entry, double amount) {
    entry->set_amount(amount);
    return entry;
}

// Each target after the one before it: no two amounts for one target.
bool rising_targets(const std::vector<std::pair<int, double>>& amounts) {
    // Strictly rising ids prove in one pass that none repeats. Ids 3, 5, 9 pass; 3, 3 fails, and
    // so does 5, 3, although it holds no duplicate. An empty or one-element list passes.
    for (std::size_t i = 1; i < amounts.size(); ++i)
        if (amounts[i].first <= amounts[i - 1].first) return false;
    return true;
}

// Different length, or an element differs (one null, or not the same).
template <class T, class Same>
bool lists_differ(const HVPtrArray<T>& a, const HVPtrArray<T>& b, Same same) {
    // Equal sizes are settled first, so that an index valid for the first list is valid for the
    // second too.
    if (a.size() != b.size()) return true;
    for (int i = 0; i < a.size(); ++i) {
        const T* x = a.at(i);
        const T* y = b.at(i);
        // After this line both elements are null or neither is, so testing x alone is enough
        // before both are dereferenced. Two nulls at one index count as equal.
        if ((x == nullptr) != (y == nullptr)) return true;
        if (x != nullptr && !same(*x, *y)) return true;
    }
    return false;
}

// Whether the input, through its links, reaches the sought id within the depth.
bool reaches(HVCalMgr* manager, const HVDInput* from, int soughtId, int depth, std::set<int>& seen) {
    // The insert both records the input and tells whether it was visited before, so a loop among
    // other inputs ends the search here. A depth of 0 still looks at this input's own links; only
    // the call below it, at -1, gives up.
    if (from == nullptr || depth < 0 || !seen.insert(from->id()).second) return false;
    for (int i = 0; i < from->link_count(); ++i) {
        const int next = from->link_at(i)->id();
        // The id is compared before the input is looked up, so a link to the sought id is found
        // even when the depth is used up or the manager holds no such input.
        if (next == soughtId) return true;
        if (reaches(manager, manager->find_input(next), soughtId, depth - 1, seen)) return true;
    }
    return false;
}

}  // namespace

void* HVDInput::operator new(std::size_t size) {
    return hv_pool_of<HVDInput>().allocate(size);
}

void HVDInput::operator delete(void* block, std::size_t size) {
    // The destructor is virtual, so a delete through a base pointer also arrives here with the
    // size of the real type, matching the one given to allocate.
    hv_pool_of<HVDInput>().release(block, size);
}

HVDInput::HVDInput(bool food) : m_target(true), m_link(true) {
    // Only this class's own fields need defaults, as the base part has just been constructed. The
    // kind and the units must be set afterwards, because reset makes every input a food measured
    // in "serve".
    reset(false);
    m_food = food;
    if (!food) m_servingUnits = "session";
}

HVDInput::HVDInput(const HVDInput& other) : HVDBObject(other), m_target(true), m_link(true) {
    reset(false);
    *this = other;
}

// The fields are copied directly and not through the setters, which would mark the input. The copy
// constructor relies on this operator too, so a field added to the class must be added here, or a
// copy keeps the default that reset gave it.
HVDInput& HVDInput::operator=(const HVDInput& other) {
    if (this == &other) return *this;
    m_name = other.m_name;
    m_extId = other.m_extId;
    m_category = other.m_category;
    m_food = other.m_food;
    m_servingName = other.m_servingName;
    m_servingSize = other.m_servingSize;
    m_servingUnits = other.m_servingUnits;
    m_specificWeight = other.m_specificWeight;
    m_mets = other.m_mets;
    m_includeBMR = other.m_includeBMR;
    m_target = other.m_target;
    m_link = other.m_link;
    m_editValues = other.m_editValues;
    m_favourite = other.m_favourite;
    m_recent = other.m_recent;
    m_recentRepeat = other.m_recentRepeat;
    HVDBObject::copy_from(other);
    return *this;
}

HVDInput::~HVDInput() {
    m_link.clear();
    m_target.clear();
}

int HVDInput::create(HVObject** out, const HVObject* source) {
    // Without a source the result is an empty food. With one, the result is a copy, and a source
    // of another type gives an error and leaves out untouched.
    if (source == nullptr) {
        *out = new HVDInput(true);
        return HVErrC_ok;
    }
    const HVDInput* typed = dynamic_cast<const HVDInput*>(source);
    if (typed == nullptr)
        return report_error(HVErrC_DynamicCast, HV_LOCATION, "Dynamic cast to %s failed.", "HVDInput");
    *out = new HVDInput(*typed);
    return HVErrC_ok;
}

// The older name first: the name registered last is the one written. Both
// ids are kept after the first look-up, since an import makes an input per row.
void HVDInput::register_class() {
    static std::atomic<int> inputId{-1};
    static std::atomic<int> classId{-1};
    HVObject::register_class(inputId, "Input", &HVDInput::create);
    HVObject::register_class(classId, "HVDInput", &HVDInput::create);
}

bool HVDInput::has_variable_hooks() const { return false; }

// The constructors pass false to leave the base alone. The defaults for kind, serving size,
// specific weight, METs, BMR flag, edit mode and favourite are repeated in serialise_fields, so a
// change to one belongs in both places.
void HVDInput::reset(bool base) {
    if (base) HVDBObject::reset();
    m_name.clear();
    m_extId.clear();
    m_category.clear();
    m_food = true;
    m_servingName.clear();
    m_servingSize = 1.0;
    m_servingUnits = "serve";
    m_specificWeight = 1.0;
    m_mets = 0;
    m_includeBMR = true;
    m_target.clear();
    m_link.clear();
    m_editValues = 0;
    m_favourite = false;
    m_recent = 0;
    m_recentRepeat = false;
    // When called from a constructor, this virtual call resolves to HVDInput's own version, so
    // making an input is enough to register the class.
    register_class();
}

HVIdString& HVDInput::edit_values_names(HVIdString& out) {
    out.add(HVId(0, -1, -1), "Never Edit Values");
    out.add(HVId(1, -1, -1), "Edit Values Each Time but Retain Original");
    out.add(HVId(2, -1, -1), "Edit Values Each Time and Update Original");
    return out;
}

int HVDInput::compare_names(const HVDInput* first, const HVDInput* second) {
    // This is a yes or no answer, not a three-way one: "Bread" before "Apple" gives 1, while
    // "Apple" before "Bread" and two equal names both give 0.
    return second->m_name < first->m_name ? 1 : 0;
}

bool HVDInput::operator==(const HVDInput& other) const {
    // Every field is compared either here or in same_values, recency included, so two inputs that
    // differ only in m_recent are not equal. The lists come last, after the cheaper tests.
    return same_content(other) && m_name == other.m_name && m_category == other.m_category &&
           m_specificWeight == other.m_specificWeight && m_mets == other.m_mets &&
           m_includeBMR == other.m_includeBMR && m_editValues == other.m_editValues &&
           m_favourite == other.m_favourite && m_recent == other.m_recent &&
           m_recentRepeat == other.m_recentRepeat && same_values(other);
}

bool HVDInput::same_values(const HVDInput& other) const {
    // Lists are compared index by index, so the same entries in another order make the inputs
    // differ. Target entries are compared by same_amount, links by their full equality.
    return m_extId == other.m_extId && m_food == other.m_food && m_servingSize == other.m_servingSize &&
           m_servingUnits == other.m_servingUnits && m_servingName == other.m_servingName &&
           !lists_differ(m_target, other.m_target,
                         [](const HVDInputTarget& x, const HVDInputTarget& y) { return x.same_amount(y); }) &&
           !lists_differ(m_link, other.m_link, [](const HVDInputLink& x, const HVDInputLink& y) { return x == y; });
}

void HVDInput::set_name(const std::string& name) { assign_changed(*this, m_name, name, HV_LOCATION); }
void HVDInput::set_ext_id(const std::string& extId) { assign_changed(*this, m_extId, extId, HV_LOCATION); }
void HVDInput::set_serving_name(const std::string& name) { assign_changed(*this, m_servingName, name, HV_LOCATION); }
void HVDInput::set_specific_weight(double weight) { assign_changed(*this, m_specificWeight, weight, HV_LOCATION); }
void HVDInput::set_mets(double mets) { assign_changed(*this, m_mets, mets, HV_LOCATION); }
void HVDInput::set_include_bmr(bool flag) { assign_changed(*this, m_includeBMR, flag, HV_LOCATION); }
void HVDInput::set_edit_values(int mode) { assign_marked(*this, m_editValues, mode, HV_LOCATION); }
void HVDInput::set_favourite(bool flag) { assign_marked(*this, m_favourite, flag, HV_LOCATION); }

bool HVDInput::put_serving_size(double size, double& factor) {
    // A held size of 0 is turned into 1 before the division below, and this stays even when the
    // method answers false.
    if (m_servingSize == 0) m_servingSize = 1;
    if (size == m_servingSize || size == 0) return false;
    // Going from 100 to 250 gives 2.5. The caller's factor is left alone when the size stays,
    // which is why the callers start it at 1.
    factor = size / m_servingSize;
    m_servingSize = size;
    return true;
}

void HVDInput::assign_serving_size(double size) {
    double factor = 1;
    put_serving_size(size, factor);
}

void HVDInput::set_serving_size(double size, bool scale) {
    double factor = 1;
    if (!put_serving_size(size, factor)) return;
    if (scale) {
        for (int i = 0; i < m_target.size(); ++i) {
            HVDInputTarget* entry = m_target.at(i);
            // An unknown amount stays unknown under a positive factor: -1 times 2.5 is -2.5, still
            // below zero.
            if (entry != nullptr) entry->set_amount(entry->amount() * factor);
        }
        for (int i = 0; i < m_link.size(); ++i) {
            HVDInputLink* link = m_link.at(i);
            // The ingredients grow with the serve, so their share of each unit of it stays the
            // same.
            if (link != nullptr) link->set_amount(link->amount() * factor);
        }
    }
    // There is one mark for the whole change, whether or not the amounts were scaled with it.
    mark_modified(HV_LOCATION, true);
}

HVDInputTarget* HVDInput::target_entry_at(int index) const {
    // An index out of range and an empty slot both give null, so callers need only one test.
    return index >= 0 && index < m_target.size() ? m_target.at(index) : nullptr;
}

// The first match wins if a target has several entries. The entry returned can be altered even
// from a const input, and doing so does not mark the input.
HVDInputTarget* HVDInput::find_target_entry(int targetId) const {
    for (int i = 0; i < m_target.size(); ++i) {
        HVDInputTarget* entry = m_target.at(i);
        if (entry != nullptr && entry->target() == targetId) return entry;
    }
    return nullptr;
}

double HVDInput::target_amount(int targetId) const {
    const HVDInputTarget* entry = find_target_entry(targetId);
    return entry != nullptr ? entry->amount() : kUnknown;
}

double HVDInput::target_total(int targetId) const {
    const HVDInputTarget* entry = find_target_entry(targetId);
    return entry != nullptr ? entry->total() : kUnknown;
}

int HVDInput::target_rating(int targetId) const {
    if (targetId >= 0) {
        const HVDInputTarget* entry = find_target_entry(targetId);
        return entry != nullptr ? entry->rating() : 0;
    }
    // Starting at 0 gives an input without entries the same answer as a missing entry above.
    int highest = 0;
    for (int i = 0; i < m_target.size(); ++i)
        if (m_target.at(i) != nullptr) highest = std::max(highest, m_target.at(i)->rating());
    return highest;
}

std::string HVDInput::scaled_amount_text(int targetId, int unit, double factor, double offset) const {
    const double value = target_amount(targetId) * factor + offset;
    // The test is on the finished value, not on the amount alone: 10 with factor 0.5 and offset -8
    // gives -3 and so an empty text.
    if (value < 0) return std::string();
    return HVUnits::format_unit_value(value, unit, 0, true, false);
}

std::string HVDInput::total_text(int targetId, int unit) const {
    const HVDInputTarget* entry = find_target_entry(targetId);
    // A missing entry and an unknown total both show as empty text, while a total of 0 is still
    // formatted.
    if (entry == nullptr || entry->total() < 0) return std::string();
    return HVUnits::format_unit_value(entry->total(), unit, 0, true, false);
}

void HVDInput::rate_target(int targetId, double need, double needMargin, double allowance, double portion,
                           double periodTotal) {
    HVDInputTarget* entry = find_target_entry(targetId);
    // A target without an entry is passed over; rating never creates one.
    if (entry != nullptr) entry->rate(need, needMargin, allowance, portion, periodTotal);
}

void HVDInput::set_target_amount(int targetId, double amount, HVCalMgr* manager, bool derive) {
    bool added = false;
    const int changed = put_target_amount(targetId, amount, added);
    // One mark for every entry changed or added.
    for (int i = changed + (added ? 1 : 0); i > 0; --i) mark_modified(HV_LOCATION, true);
    // Only a change to an entry already held leads to a derivation. Setting the amount it already
    // has, or adding a first entry, leaves changed at 0.
    if (derive && changed > 0) derive_exercise_energy(targetId, amount, manager);
}

void HVDInput::set_target_amounts(const std::vector<std::pair<int, double>>& amounts) {
    if (assign_target_amounts(amounts)) mark_modified(HV_LOCATION, true);
}

bool HVDInput::assign_target_amounts(const std::vector<std::pair<int, double>>& amounts) {
    // At most one entry is added per amount, so this is room for the largest possible growth.
    m_target.reserve(m_target.size() + static_cast<int>(amounts.size()));
    bool changed = false;
    // A new input's amounts, one per target, find no entry to change: each
    // known one is added as it comes.
    if (m_target.size() == 0 && rising_targets(amounts)) {
        // The blocks are counted for all amounts, although the unknown ones take none, so there is
        // room for every entry made below.
        HVDInputTarget::Blocks blocks(amounts.size());
        for (const auto& amount : amounts) {
            // Not for an unknown amount (negative, or not a number), as below.
            if (amount.second >= 0) {
                m_target.add(with_amount(new (blocks) HVDInputTarget(amount.first), amount.second));
                changed = true;
            }
        }
        return changed;
    }
    // Amounts are applied in order and a later one for the same target wins: 10 and then 20 for
    // target 3 leave 20.
    for (const auto& amount : amounts) {
        bool added = false;
        if (put_target_amount(amount.first, amount.second, added) > 0 || added) changed = true;
    }
    return changed;
}

// The scan goes on after the first match, so that duplicate entries of one target end up with the
// same amount.
int HVDInput::put_target_amount(int targetId, double amount, bool& added) {
    bool found = false;
    int changed = 0;
    for (int i = 0; i < m_target.size(); ++i) {
        HVDInputTarget* entry = m_target.at(i);
        if (entry == nullptr || entry->target() != targetId) continue;
        // This is set before the test for an equal amount; otherwise an entry that needs no change
        // would look missing and a second one would be added.
        found = true;
        if (entry->amount() == amount) continue;
        entry->set_amount(amount);
        // The total was worked out from the old amount and may not outlive it. The next
        // compute_totals builds it again.
        entry->reset_total();
        ++changed;
    }
    // An unknown amount can overwrite an entry but never creates one: -1 for a target not held
    // leaves the list as it was.
    added = !found && amount >= 0;
    if (added) m_target.add(with_amount(new HVDInputTarget(targetId), amount));
    return changed;
}

// METs x 0.0175 x kilograms x minutes gives kilocalories.
void HVDInput::derive_exercise_energy(int targetId, double amount, HVCalMgr* manager) {
    if (manager == nullptr) return;
    const HVDCalTarget* target = manager->find_target(targetId);
    // The work goes on only for the Time target of an exercise with METs above zero whose category
    // the Time and Energy targets do not exclude.
    if (target == nullptr || target->value_id() != kTimeValue || !derives_energy(manager)) return;
    const HVDCalTarget* energyTarget = manager->target_for_value(kExerciseEnergyValue);
    if (energyTarget == nullptr) return;
    // Without a weight target the exercise energy is set to 0 and not left at its previous value.
    double energy = 0;
    const HVDCalTarget* weightTarget = manager->target_for_value(kWeightValue);
    if (weightTarget != nullptr) {
        const double weight =
            HVUnits::from_base_unit(manager->measured_value(HVDate::now(), weightTarget->id()), kKilogramUnit);
        // The amount is in seconds. For 8 METs, 70 kilograms and 1800 seconds this is 8 x 0.0175 x
        // 70 x 30 = 294 kilocalories, converted to the base unit for storing.
        energy = HVUnits::to_base_unit(m_mets * kMetsFactor * weight * amount / kSecondsPerMinute, kCaloriesUnit);
    }
    // This calls back into set_target_amount with derive on, but the recursion stops there: the
    // exercise energy target does not have the Time value, so the next derivation returns at once.
    set_target_amount(energyTarget->id(), energy, manager, true);
}

int HVDInput::set_target_ids(const std::vector<int>& ids) {
    // The usual case of the same ids in the same order ends here. The same ids in another order go
    // through both loops, change nothing and keep the order held.
    if (holds_entries_of(ids)) return HVErrC_ok;
    bool changed = false;
    for (int id : ids) {
        if (find_target_entry(id) != nullptr) continue;
        m_target.add(new HVDInputTarget(id));
        changed = true;
    }
    // Going backwards keeps the indexes still to be visited valid after a removal. Empty slots are
    // removed along with the entries whose target is not listed.
    for (int i = m_target.size() - 1; i >= 0; --i) {
        const HVDInputTarget* entry = m_target.at(i);
        if (entry != nullptr && std::find(ids.begin(), ids.end(), entry->target()) != ids.end()) continue;
        if (is_error(m_target.remove_at(i))) return trace_error(HV_LOCATION);
        changed = true;
    }
    if (changed) mark_modified(HV_LOCATION, true);
    return HVErrC_ok;
}

bool HVDInput::holds_entries_of(const std::vector<int>& ids) const {
    // With equal counts, ids[i] below stays in range.
    if (m_target.size() != static_cast<int>(ids.size())) return false;
    for (int i = 0; i < m_target.size(); ++i)
        if (m_target.at(i) == nullptr || m_target.at(i)->target() != ids[i]) return false;
    return true;
}

// Entries are renamed, not merged: if one for the new id is already held, the target then has two.
// The input is not marked.
void HVDInput::replace_target_id(int oldId, int newId) {
    for (int i = 0; i < m_target.size(); ++i)
        if (m_target.at(i) != nullptr && m_target.at(i)->target() == oldId) m_target.at(i)->set_target(newId);
}

// Exactly one of the first two arguments is true: the first stands for a food, the second for an
// exercise.
bool HVDInput::applies(const HVDCalTarget& target) const { return target.applies_to(m_food, !m_food, m_category); }

void HVDInput::zero_applicable_amounts(HVCalMgr* manager) {
    for (int i = 0; i < m_target.size(); ++i) {
        HVDInputTarget* entry = m_target.at(i);
        const HVDCalTarget* target = entry != nullptr ? manager->find_target(entry->target()) : nullptr;
        // Known amounts are overwritten as well as unknown ones. Entries whose target the manager
        // does not find, or which does not count this input, keep their amount.
        if (target != nullptr && applies(*target)) entry->set_amount(0);
    }
}

bool HVDInput::counts_as_valued(const HVDInputTarget& entry, HVCalMgr* manager) const {
    const HVDCalTarget* target = manager->find_target(entry.target());
    // With Energy excluded here, an unknown Energy amount is neither reported by
    // has_missing_values nor set to 0 by zero_unknown_amounts.
    return target != nullptr && applies(*target) && target->value_id() != kEnergyValue;
}

bool HVDInput::zero_unknown_amounts(HVCalMgr* manager) {
    bool changed = false;
    for (int i = m_target.size() - 1; i >= 0; --i) {
        HVDInputTarget* entry = m_target.at(i);
        if (entry == nullptr || !(entry->amount() < 0) || !counts_as_valued(*entry, manager)) continue;
        // An unknown entry is dropped when its target has another entry. With 120 and -1 for one
        // target, the -1 goes and the 120 stays. With -1 twice, the later one is removed, and the
        // earlier one, now alone, becomes 0.
        bool twice = false;
        for (int j = 0; j < m_target.size() && !twice; ++j)
            twice = j != i && m_target.at(j) != nullptr && m_target.at(j)->target() == entry->target();
        if (twice)
            m_target.remove_at(i);
        else
            entry->set_amount(0);
        changed = true;
    }
    // The user's "set to 0" must reach the session file and the next save.
    if (changed) mark_modified(HV_LOCATION, true);
    return changed;
}

bool HVDInput::has_missing_values(HVCalMgr* manager) const {
    for (int i = m_target.size() - 1; i >= 0; --i) {
        const HVDInputTarget* entry = m_target.at(i);
        if (entry != nullptr && entry->amount() < 0 && counts_as_valued(*entry, manager)) return true;
    }
    for (int i = m_link.size() - 1; i >= 0; --i) {
        const HVDInputLink* link = m_link.at(i);
        const HVDInput* ingredient = link != nullptr ? manager->find_input(link->id()) : nullptr;
        // compute_totals divides the link's amount by the ingredient's serving size, which only
        // means something when both are in the same units. A link whose ingredient is not found is
        // not reported.
        if (ingredient != nullptr && link->units() != ingredient->serving_units()) return true;
    }
    return false;
}

int HVDInput::remap_targets(HVCalMgr* from, HVCalMgr* to) {
    for (int i = m_target.size() - 1; i >= 0; --i) {
        HVDInputTarget* entry = m_target.at(i);
        const HVDCalTarget* source = entry != nullptr ? from->find_target(entry->target()) : nullptr;
        // Target ids belong to one manager, so the value id serves as the bridge between the two.
        // The entry is removed if any step of the look-up finds nothing, and its amount goes with
        // it.
        const HVDCalTarget* destination = source != nullptr ? to->target_for_value(source->value_id()) : nullptr;
        if (destination == nullptr) {
            if (is_error(m_target.remove_at(i))) return trace_error(HV_LOCATION);
            continue;
        }
        entry->set_target(destination->id());
        entry->set_amount(HVUnits::round_in_unit(entry->amount(), destination->units(), 3, true));
    }
    return HVErrC_ok;
}

HVDInputLink* HVDInput::link_at(int index) const {
    return index >= 0 && index < m_link.size() ? m_link.at(index) : nullptr;
}

// The link starts as exactly one serve of the ingredient, so for a 40 gram serve it holds 40 and
// compute_totals gets a factor of 1. Copying the units keeps has_missing_values from reporting it.
// The input is not marked.
void HVDInput::add_link(const HVDInput& ingredient) {
    HVDInputLink* link = new HVDInputLink;
    link->set_id(ingredient.id());
    link->set_amount(ingredient.serving_size());
    link->set_units(ingredient.serving_units());
    m_link.add(link);
}

int HVDInput::remove_link(int index) {
    if (is_error(m_link.remove_at(index))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDInput::replace_id(int oldId, int newId) {
    if (is_error(HVDBObject::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    // The id may belong to a target or to an ingredient, so both the entries and the links are
    // gone through after the base.
    replace_target_id(oldId, newId);
    for (int i = 0; i < m_link.size(); ++i)
        if (m_link.at(i) != nullptr) m_link.at(i)->remap_id(oldId, newId);
    return HVErrC_ok;
}

bool HVDInput::uses_mets(HVCalMgr* manager) const {
    if (m_food) return false;
    const HVDCalTarget* time = manager->target_for_value(kTimeValue);
    const HVDCalTarget* energy = manager->target_for_value(kEnergyValue);
    // A Time or Energy target that does not exist is no obstacle. Only one that exists and leaves
    // out exercises of this category makes the answer false.
    return (time == nullptr || time->applies_to(false, true, m_category)) &&
           (energy == nullptr || energy->applies_to(false, true, m_category));
}

bool HVDInput::derives_energy(HVCalMgr* manager) const { return uses_mets(manager) && m_mets > 0; }

bool HVDInput::is_derived_energy_target(int targetId, HVCalMgr* manager) const {
    const HVDCalTarget* target = manager->find_target(targetId);
    return target != nullptr && target->value_id() == kExerciseEnergyValue && derives_energy(manager);
}

// A link whose ingredient leads back to this input lies on a cycle and adds
// nothing: totals of inputs that include each other would otherwise grow at
// every level down to the depth bound.
int HVDInput::compute_totals(HVCalMgr* manager, int depth, bool ingredientsDone) {
    for (int i = 0; i < manager->target_count(); ++i) {
        const HVDCalTarget* target = manager->target_at(i);
        // Entries of targets that do not count this input become unknown. As an unknown amount
        // never adds an entry, this creates none, and derive is off so that no exercise energy
        // follows. A real change does mark the input.
        if (target != nullptr && !applies(*target)) set_target_amount(target->id(), kUnknown, manager, false);
    }
    // Every total starts afresh before the ingredients add to it, or a second pass would count
    // them twice.
    for (int i = 0; i < m_target.size(); ++i)
        if (m_target.at(i) != nullptr) m_target.at(i)->reset_total();
    for (int i = m_link.size() - 1; i >= 0; --i) {
        const HVDInputLink* link = m_link.at(i);
        HVDInput* ingredient = link != nullptr ? manager->find_input(link->id()) : nullptr;
        if (ingredient == nullptr) {
            // A link to an input that the manager no longer finds is dropped from the list for
            // good; the backward loop keeps the remaining indexes valid.
            m_link.remove_at(i);
            continue;
        }
        // The set is new for each link, since ids visited on behalf of one ingredient would cut
        // short the search from the next.
        std::set<int> seen;
        if (ingredient == this || reaches(manager, ingredient, id(), depth, seen)) continue;
        // The ingredient's totals must be finished before they are read below. At depth 0, or when
        // the pass has already done them, they are used as they stand.
        if (!ingredientsDone && depth > 0 && is_error(ingredient->compute_totals(manager, depth - 1)))
            return trace_error(HV_LOCATION);
        // A link of 250 to an ingredient with a serve of 100 counts 2.5 times. An ingredient whose
        // serving size is not above zero counts once.
        const double factor = ingredient->serving_size() > 0 ? link->amount() / ingredient->serving_size() : 1;
        // The loop runs over this input's own entries, so a target that only the ingredient holds
        // adds nothing here.
        for (int j = 0; j < m_target.size(); ++j) {
            HVDInputTarget* entry = m_target.at(j);
            const HVDInputTarget* part = entry != nullptr ? ingredient->find_target_entry(entry->target()) : nullptr;
            if (part != nullptr) entry->add_to_total(part->total() * factor);
        }
    }
    return HVErrC_ok;
}

void HVDInput::add_recent(const HVDate& recordDate, const HVDate& now, double quantity) {
    // An invalid record date is the signal to start over, clearing both the score and the repeat
    // flag.
    if (!recordDate.is_valid()) {
        m_recent = 0;
        m_recentRepeat = false;
        return;
    }
    const double days = now.duration_since(recordDate).to_days();
    // Each use adds less the longer ago it was: 2 days gives 0.25 and 10 days gives 0.01, so a few
    // late uses outweigh many old ones.
    m_recent += 1 / (days * days);
    // One quantity of 2 or more is enough; the flag then stays until the next start over.
    if (quantity >= 2) m_recentRepeat = true;
}

std::ostream& HVDInput::dump(std::ostream& out, int indent) const {
    {
        // The enclosing braces destroy this object before the base class writes its own part to
        // the same stream.
        HVDump d("Input", &out, indent);
        d.add("m_name", m_name);
        d.add("m_extId", m_extId);
        d.add("m_category", m_category);
        d.add("m_food", dump_text(m_food));
        d.add("m_servingName", m_servingName);
        d.add("m_servingSize", dump_text(m_servingSize));
        d.add("m_servingUnits", m_servingUnits);
        d.add("m_specificWeight", dump_text(m_specificWeight));
        d.add("m_mets", dump_text(m_mets));
        d.add("m_includeBMR", dump_text(m_includeBMR));
        // An empty slot is written as empty text under its index, so the positions in the dump
        // match those in the list.
        for (int i = 0; i < m_target.size(); ++i)
            d.add("m_target", m_target.at(i) != nullptr ? dump_of(*m_target.at(i)) : std::string(), i);
        for (int i = 0; i < m_link.size(); ++i)
            d.add("m_link", m_link.at(i) != nullptr ? dump_of(*m_link.at(i)) : std::string(), i);
        d.add("m_editValues", dump_text(m_editValues));
        d.add("m_favourite", dump_text(m_favourite));
        d.add("m_recent", dump_text(m_recent));
        d.add("m_recentRepeat", dump_text(m_recentRepeat));
        d.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

int HVDInput::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // When reading, the old entries and links must go first so that they do not remain beside
        // those of the file. Writing leaves both lists alone.
        if (in != nullptr) {
            m_target.clear();
            m_link.clear();
        }
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        if (version < kInputTagVersion && is_error(rename_container_tag("I", "i"))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// One list of fields serves both reading and writing, so the two directions cannot drift apart.
// The recency fields are not in it: add_recent works them out anew.
int HVDInput::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    const auto key = [version](const char* shortKey, const char* longKey) {
        return input_part_key(version, shortKey, longKey);
    };
    const auto text = [&](const char* tag, std::string& member, bool omitEmpty) {
        return serialise_string(in, out, prefix, tag, member, omitEmpty);
    };
    // A null tag means that this form has no such field: the call succeeds and the member keeps
    // its value. The default is cast to the member's own type, so 0 or 1.0 can be given for any of
    // them.
    const auto field = [&](const char* tag, auto& member, auto defaultValue) {
        return tag == nullptr ? HVErrC_ok
                              : serialise_cal_field(*this, in, out, prefix, tag, member,
                                                    static_cast<std::decay_t<decltype(member)>>(defaultValue));
    };
    HVSrlObjectArray<HVDInputTarget> targets(&m_target, version);
    HVSrlObjectArray<HVDInputLink> links(&m_link, version);
    // Asking for a key with no long name gives null exactly when the version uses the long names,
    // which tells the two forms apart.
    const bool longForm = key("n", nullptr) == nullptr;
    // The chain stops at the first error, so the fields after it are not handled. METs and the BMR
    // flag have the same tag in both forms, while the favourite flag exists only in the short one.
    if (is_error(text(key("n", "Name"), m_name, false)) || is_error(text(key("e", "extId"), m_extId, true)) ||
        is_error(text(key("c", "Category"), m_category, false)) || is_error(field(key("f", "Food"), m_food, true)) ||
        is_error(text(key("s", "servingName"), m_servingName, true)) ||
        is_error(field(key("z", "servingSize"), m_servingSize, 1.0)) ||
        is_error(text(key("u", "servingUnits"), m_servingUnits, false)) ||
        is_error(field(key("w", "specificWeight"), m_specificWeight, 1.0)) || is_error(field("m", m_mets, 0.0)) ||
        is_error(field("b", m_includeBMR, true)) ||
        is_error(serialise_objects(in, out, prefix, key("t", "Target"), targets)) ||
        is_error(serialise_objects(in, out, prefix, key("l", "Link"), links)) ||
        is_error(field(key("v", "EditValues"), m_editValues, 0)) ||
        is_error(field(longForm ? nullptr : "a", m_favourite, false)) ||
        is_error(HVDBObject::serialise(in, out, key("D", "HVDBObject"), version)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
