// The editor's commands that change what a serve is or what the input is made
// of: serving size, units, ingredients, and merging another input into it.
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/formattext.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/dialog/hvnumbereditqt.h"
#include "LibGui/qt/dialog/hvselectboxqt.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPushButton>

namespace {

// A button's label and its options travel in one string, and the answer is compared with that
// whole string. The same constant must therefore be used to ask and to compare, as confirm_update
// and merge_complete do.
const char* const kYes = "Yes#Default#Shortcut:y";
const char* const kNo = "No#Escape#Shortcut:n";
const char* const kMergeOk = "Ok#Default";
// Compared with what HVUnits::unit_group returns, to tell which side of a unit change is a volume
// and so needs the specific weight.
const int kVolumeGroup = 2;
// How deep a recipe is searched for the edited input, as the totals are.
const int kRecipeDepth = 50;

// The unit name of the last unit change, until its number prompt answers.
std::string m_unitsChoice;

}  // namespace

void HVDInputEditQt::change_size() {
    HVMessageBoxQt::ask(this, &HVDInputEditQt::confirm_update, "Change Serving Size",
                        "Do you want to automatically change the calorie (and other) values.", kYes, kNo, this);
}

// The second step of change_size. Either answer leads to a number prompt that starts from the
// present size; the answer only picks which callback receives the number, and so whether the other
// values follow the size. Any option other than kYes takes the branch that leaves them.
void HVDInputEditQt::confirm_update(string option) {
    const double size = m_input->serving_size();
    const char* title = "Change Serving Size";
    const char* text = "Adjust the serving size and all the other values.";
    guard_slot(
        [&] {
            const int status = option == kYes
                                   ? HVNumberEditQt::ask_number(this, &HVDInputEditQt::change_size_all, title, text,
                                                                size, this)
                                   : HVNumberEditQt::ask_number(this, &HVDInputEditQt::change_size_portion, title,
                                                                text, size, this);
            return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
        },
        HV_LOCATION);
}

// Differs from change_size_portion only in the flag given to set_serving_size. A cancelled prompt
// changes nothing, but the focus still goes back to the name field and the editor is redrawn.
void HVDInputEditQt::change_size_all(double value, bool ok) {
    if (ok) m_input->set_serving_size(value, true);
    nameField->setFocus(Qt::OtherFocusReason);
    redraw();
}

void HVDInputEditQt::change_size_portion(double value, bool ok) {
    if (ok) m_input->set_serving_size(value, false);
    nameField->setFocus(Qt::OtherFocusReason);
    redraw();
}

void HVDInputEditQt::change_units() {
    const std::vector<std::string> units = m_database->cal_mgr()->serving_unit_names();
    guard_slot(
        [&] {
            return HVSelectBoxQt::select(this, &HVDInputEditQt::change_units_confirm, "Change Units",
                                         "Select the new units", units, true, this);
        },
        HV_LOCATION);
}

// Works out what the present serve would be in the new unit and offers it as the start value of a
// prompt. The input is not touched here; confirm_unit_value applies the number the user settles
// on.
void HVDInputEditQt::change_units_confirm(string units) {
    if (units.empty()) return;
    // Kept outside the call because the number prompt hands back only a value and a flag, and
    // confirm_unit_value needs the unit name too.
    m_unitsChoice = units;
    const std::string& old = m_input->serving_units();
    const double size = m_input->serving_size();
    const int from = HVUnits::unit_from_name(old);
    const int to = HVUnits::unit_from_name(units);
    const bool fromVolume = HVUnits::unit_group(from) == kVolumeGroup;
    const bool toVolume = HVUnits::unit_group(to) == kVolumeGroup;
    const double weight = m_input->specific_weight();
    // Between volume and mass the specific weight converts; without one, the user must.
    const bool convertible = from > 0 && to > 0 && (weight > 0 || (!fromVolume && !toVolume));
    std::string text;
    // If nothing can be converted, the prompt starts from the old number and the text asks for
    // help instead of for confirmation.
    double suggestion = size;
    if (convertible) {
        double base = HVUnits::to_base_unit(size, from);
        // The volume becomes a mass through the specific weight: a base volume of 0.25 at weight
        // 0.5 gives 0.25 * 1000 * 0.5 = 125. The next step does the reverse, so from volume to
        // volume the two cancel out.
        if (fromVolume) base = base * 1000 * weight;
        if (toVolume) base = base / 1000 / weight;
        suggestion = HVUnits::from_base_unit(base, to);
        format_text(text, "Just to confirm: %f %s should convert to this number of %s", size, old.c_str(),
                    units.c_str());
    } else {
        format_text(text, "I might need some help here: %f %s converts to how many %s?", size, old.c_str(),
                    units.c_str());
    }
    guard_slot(
        [&] {
            return HVNumberEditQt::ask_number(this, &HVDInputEditQt::confirm_unit_value, "Serving Size", text,
                                              suggestion, this);
        },
        HV_LOCATION);
}

// The input takes its new serve at once; the recipes using it are rewritten on Ok.
void HVDInputEditQt::confirm_unit_value(double value, bool ok) {
    if (!ok) return;
    // Must come before the two setters below, since it records the size that held under the old
    // unit; afterwards the input would already return the new one.
    m_unitChanges.push_back(UnitChange{m_unitsChoice, m_input->serving_size(), value});
    m_input->set_serving_size(value, false);
    m_input->assign_serving_units(m_unitsChoice);
    redraw();
}

// Connected to the units combo of a new input, so it runs at each change of the typed text. The
// recipe table is refilled because its Total column shows the units and its first heading the
// name.
void HVDInputEditQt::set_units(QString text) {
    m_input->assign_serving_units(text.toUtf8().toStdString());
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

void HVDInputEditQt::add_recipe() {
    // Stops a second chooser from opening while one is waiting for an answer. The flag is cleared
    // by recipe_added, or below if the chooser did not open.
    if (m_choosingIngredient) return;
    m_choosingIngredient = true;
    if (!open_chooser(nullptr, "1recipe_added( int )")) m_choosingIngredient = false;
}

// Searches the links depth first. A link's id is compared before its input is looked up, so a
// match counts even if that input can no longer be found. The depth falls by one with each level
// and the search answers false at zero, which also ends it in recipes that already form a ring.
bool HVDInputEditQt::contains_input(const HVDInput* recipe, int id, int depth) const {
    if (depth <= 0) return false;
    for (int i = 0; i < recipe->link_count(); ++i) {
        const HVDInputLink* link = recipe->link_at(i);
        if (link == nullptr) continue;
        if (link->id() == id) return true;
        const HVDInput* ingredient = find_input(link->id());
        if (ingredient && contains_input(ingredient, id, depth - 1)) return true;
    }
    return false;
}

// An id of zero or less, or one that names no input, only clears the flag, so that the next
// ingredient can be chosen.
void HVDInputEditQt::recipe_added(int inputId) {
    m_choosingIngredient = false;
    const HVDInput* ingredient = inputId > 0 ? find_input(inputId) : nullptr;
    if (ingredient == nullptr) return;
    // A recipe may not hold itself, directly or through another recipe.
    if (ingredient == m_input || contains_input(ingredient, m_input->id(), kRecipeDepth)) {
        std::string text;
        format_text(text, "%s already contains %s.", ingredient->name().c_str(), m_input->name().c_str());
        HVMessageBoxQt::show_message("Add Ingredient", text, this);
        return;
    }
    m_input->add_link(*ingredient);
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

void HVDInputEditQt::delete_recipe() {
    // One slot serves the remove buttons of all ingredient columns; the "Link" property set in
    // fill_ingredient_column tells which link was meant. The refill afterwards is needed even
    // though just one column goes, as later links move down and their buttons must carry new
    // indices.
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        const int index = button->property("Link").toInt();
        if (index >= 0 && index < m_input->link_count())
            guard_slot([&] { return m_input->remove_link(index); }, HV_LOCATION);
    }
    guard_slot([this] { return fill_recipe_table(); }, HV_LOCATION);
}

void HVDInputEditQt::merge_pressed() { open_chooser(nullptr, "1merge_selected( int )"); }

void HVDInputEditQt::merge_selected(int inputId) {
    const HVDInput* other = find_input(inputId);
    // Merging the input into itself would delete it.
    if (other == nullptr || other == m_input) return;
    std::string text;
    format_text(text, "Are you sure you want to merge %s into %s (this entry)?", other->name().c_str(),
                m_input->name().c_str());
    // The question carries the id and not the pointer, since the other input may be gone by the
    // time it is answered. merge_complete therefore looks it up and checks it again.
    HVMessageBoxQt::ask_id(HVId(inputId, -1, -1), this, &HVDInputEditQt::merge_complete, "Merge Food/Exercise",
                           text, kMergeOk, "Cancel#Escape", this);
}

// Answered Ok on an input that still exists and is not this one. The edited
// input keeps its own values; the merge does not redraw the editor.
void HVDInputEditQt::merge_complete(string option, HVId id) {
    HVDInput* other = find_input(id.m_id);
    if (option != kMergeOk || other == nullptr || other == m_input) return;
    guard_slot([&] { return m_database->cal_mgr()->merge_inputs(m_input, other); }, HV_LOCATION);
}
