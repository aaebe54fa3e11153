// The calorie main window's lists: My Foods, My Exercise, the food table and
// the day's measurements. Their selections, activation and context menus, the
// commands' branches for them, a table food brought into My Foods with a serve
// of the user's choice, and foods and exercises deleted.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/param/hvparam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdinputhistory.h"
#include "LibVezaz/qt/cal/hvdservesizeqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QMenu>
#include <QTabWidget>

namespace {

// Works on whatever the current tab shows. The selection slots store each list's ids in the impl
// record, and the commands read them there, choosing by the current tab. A tab without a matching
// branch, or an id that a lookup does not find, ends quietly with HVErrC_ok. Editors and questions
// get a slot or callback that carries on with their outcome, such as serve_selected or
// remove_input, so the opening method returns no answer of the user's. Methods that return int
// pass errors up; the slots show them through show_step and stop from severity 2 on.
const char* const kYes = "Yes#Default#Shortcut:y";
const char* const kNo = "No#Escape#Shortcut:n";
const char* const kTableIsReadOnly = "You cannot add foods to this database.   Add them to my foods instead.";

// The commands act on one entry, so of several selected only the first counts. -1 stands for an
// empty selection; edit_on_list, for one, hands it to a lookup and stops when that gives null.
int first_of(const HVIdList& ids) { return ids.size() > 0 ? ids.first_id() : -1; }

// The food of the food table that the id names; null for none.
HVDInput* table_food(int id) {
    // These ids belong to the food table's own manager; looked up in m_vezaz->cal_mgr() they would
    // name something else or nothing.
    HVNuttab* table = HVNuttab::instance();
    // With a load status other than HVErrC_ok the callers see null, the same as for no selection,
    // and do nothing.
    if (table->load_status() != HVErrC_ok) return nullptr;
    return table->cal_mgr()->find_input(id);
}

}  // namespace

// An id of -1 opens the editor for a new entry, as add_on_list_tab does. isNew is for an entry
// that already exists but was only just made, such as a copy; food chooses between food and
// exercise.
int HVCalMainQt::edit_input(int inputId, bool isNew, bool food, bool focusValues) {
    // The slot is named as text, with the leading 1 that Qt's SLOT macro writes. The compiler does
    // not check it, so a change to edit_completed's name or parameters must be made here too.
    if (is_error(HVDInputEditQt::open(m_vezaz, inputId, isNew, food, false, false, focusValues, this,
                                      "1edit_completed( int )", this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Unlike edit_input, which reports to edit_completed, this editor reports to do_update_display.
int HVCalMainQt::edit_measurement(int measurementId) {
    if (is_error(HVDEntryEditQt::edit_measurement(m_vezaz, measurementId, -1, false,
                                                  HVSlotQt(this, "1do_update_display( )"), this)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The commands read the impl record and not the list, so a new selection counts for them only once
// this slot has run.
void HVCalMainQt::on_measurementList_idSelected() {
    impl->m_selectedMeasurements = measurementList->m_selectedIds;
    impl->m_currentList = measurementList;
}

void HVCalMainQt::food_list_selected() {
    impl->m_selectedFoods = foodList->m_selectedIds;
    impl->m_currentList = foodList;
}

// Kept apart from m_selectedFoods because the two hold ids of different managers.
void HVCalMainQt::fooddb_list_selected() {
    impl->m_selectedFoodDB = foodDBList->m_selectedIds;
    impl->m_currentList = foodDBList;
}

void HVCalMainQt::exercise_list_selected() {
    impl->m_selectedExercises = exerciseList->m_selectedIds;
    impl->m_currentList = exerciseList;
}

void HVCalMainQt::on_measurementList_idActivated(HVId id) {
    if (m_vezaz->cal_mgr()->find_measurement(id.m_id) == nullptr) return;
    if (show_step([this, &id] { return edit_measurement(id.m_id); }, HV_LOCATION) >= 2) return;
    // Reached only below severity 2, so an editor that failed to open commits nothing.
    refresh_after([this] { return m_vezaz->save_changes("Measurement Edited"); });
}

// No save follows here, unlike for a measurement: the end of the editing goes to edit_completed
// through the slot that edit_input passes on.
void HVCalMainQt::food_list_activated(HVId id) {
    if (m_vezaz->cal_mgr()->find_input(id.m_id) == nullptr) return;
    show_step([this, &id] { return edit_input(id.m_id, false, true, true); }, HV_LOCATION);
}

void HVCalMainQt::exercise_list_activated(HVId id) {
    if (m_vezaz->cal_mgr()->find_input(id.m_id) == nullptr) return;
    show_step([this, &id] { return edit_input(id.m_id, false, false, true); }, HV_LOCATION);
}

// Activating a row of the food table does nothing; its foods are brought into My Foods by
// bring_table_food instead.
void HVCalMainQt::fooddb_list_activated(HVId /*id*/) {}

// A null entry stands for a separator. The menu does not own the actions added to it, so they
// outlive this local menu.
void HVCalMainQt::show_context_menu(QWidget* list, QPoint pos, const std::vector<QAction*>& entries) {
    impl->m_currentList = list;
    QMenu menu(list);
    for (QAction* action : entries) {
        if (action == nullptr)
            menu.addSeparator();
        else
            menu.addAction(action);
    }
    // Qt gives the position of a scroll area's context menu request in viewport coordinates.
    // Mapping it from the list itself would shift the menu by the header and frame.
    auto* view = qobject_cast<QAbstractScrollArea*>(list);
    menu.exec((view != nullptr ? view->viewport() : list)->mapToGlobal(pos));
}

void HVCalMainQt::on_measurementList_customContextMenuRequested(QPoint pos) {
    // Null over the empty space below the last row, where no menu opens.
    QTreeWidgetItem* row = measurementList->itemAt(pos);
    if (row == nullptr) return;
    const HVId id = measurementList->item_id(row);
    if (id.m_id < 0 || m_vezaz->cal_mgr()->find_measurement(id.m_id) == nullptr) return;
    show_context_menu(measurementList, pos, {actionEdit, actionDelete});
}

void HVCalMainQt::show_input_menu(HVTreeWidgetQt* list, QPoint pos) {
    QTreeWidgetItem* row = list->itemAt(pos);
    if (row == nullptr) return;
    const HVId id = list->item_id(row);
    // A row whose id is negative or names no entry gets no menu, so the actions are not offered
    // for it.
    if (id.m_id < 0 || m_vezaz->cal_mgr()->find_input(id.m_id) == nullptr) return;
    show_context_menu(list, pos, {actionAddVezaz, nullptr, actionCopy, actionEdit, actionDelete});
}

void HVCalMainQt::on_foodList_customContextMenuRequested(QPoint pos) { show_input_menu(foodList, pos); }

void HVCalMainQt::on_exerciseList_customContextMenuRequested(QPoint pos) { show_input_menu(exerciseList, pos); }

void HVCalMainQt::on_foodDBList_customContextMenuRequested(QPoint pos) {
    QTreeWidgetItem* row = foodDBList->itemAt(pos);
    if (row == nullptr) return;
    const HVId id = foodDBList->item_id(row);
    // The id is checked against the food table and not the user's own entries, and the menu offers
    // neither edit nor delete, as the table is read-only.
    if (id.m_id < 0 || table_food(id.m_id) == nullptr) return;
    show_context_menu(foodDBList, pos, {actionAddVezaz, actionAddMyFood});
}

// The read-only message is not an error: HVErrC_ok is returned after it, as on a tab where nothing
// can be added.
int HVCalMainQt::add_on_list_tab() {
    QWidget* tab = tabWidget->currentWidget();
    if (tab == foodTab || tab == exerciseTab) return edit_input(-1, false, tab == foodTab, false);
    if (tab == foodDBTab) HVMessageBoxQt::show_message("Add...", kTableIsReadOnly, this);
    return HVErrC_ok;
}

int HVCalMainQt::copy_on_list_tab() {
    QWidget* tab = tabWidget->currentWidget();
    if (tab == foodDBTab) return bring_table_food();
    if (tab != foodTab && tab != exerciseTab) return HVErrC_ok;
    const bool food = tab == foodTab;
    HVIdList& selected = food ? impl->m_selectedFoods : impl->m_selectedExercises;
    int copyId = -1;
    if (is_error(m_vezaz->cal_mgr()->copy_object(first_of(selected), nullptr, copyId)))
        return trace_error(HV_LOCATION);
    // The copy replaces the old selection, so the next command acts on the copy and not on its
    // source.
    selected.clear();
    selected.add_unique_id(copyId, -1, -1);
    // isNew is true here although the copy already has an id, since it was made a moment ago.
    if (m_vezaz->cal_mgr()->find_input(copyId) != nullptr && is_error(edit_input(copyId, true, food, true)))
        return trace_error(HV_LOCATION);
    return update_after_edit();
}

// The first half of bringing a table food into My Foods: the serve is asked for.
int HVCalMainQt::bring_table_food() {
    const HVDInput* food = table_food(first_of(impl->m_selectedFoodDB));
    if (food == nullptr) return HVErrC_ok;
    // The dialog starts from the table food's own serve. It wants the units as a number, so the
    // stored name is converted here; serve_selected converts the chosen number back to a name.
    if (is_error(HVDServeSizeQt::open(food->serving_size(), std::string(), HVUnits::unit_from_name(food->serving_units()),
                                      food->specific_weight(), this, "1serve_selected( int )", this)))
        return trace_error(HV_LOCATION);
    return update_after_edit();
}

// The second half: a copy in the chosen serve, or an equal food My Foods has.
void HVCalMainQt::serve_selected(int result) {
    if (result != HVErrC_ok) return;
    // The food is looked up again from the selection, as no pointer to it is kept while the dialog
    // is open.
    const HVDInput* food = table_food(first_of(impl->m_selectedFoodDB));
    if (food == nullptr) return;
    // The serve is changed on a local copy, which leaves the food table's entry as it was.
    HVDInput copy(*food);
    if (!HVDServeSizeQt::serving_name().empty()) copy.set_serving_name(HVDServeSizeQt::serving_name());
    // The size is set twice. The copy goes into the import with the chosen weight; the food that
    // comes out then gets the serve as the user counted it, with its units. With a weight of 250
    // and a serving of 1, the import sees 250 and the stored food ends with 1.
    copy.set_serving_size(HVDServeSizeQt::weight(), true);
    HVCalMgr* manager = m_vezaz->cal_mgr();
    int inputId = -1;
    if (show_step([&] { return manager->import_input(&copy, HVNuttab::instance()->cal_mgr(), inputId); },
                  HV_LOCATION) >= 2)
        return;
    HVDInput* taken = manager->find_input(inputId);
    if (taken == nullptr) return;
    // When My Foods already had an equal food, this is that food, and its serve is overwritten as
    // well.
    taken->set_serving_size(HVDServeSizeQt::serving(), false);
    taken->assign_serving_units(HVUnits::unit_name(HVDServeSizeQt::units()));
    // The serve's new units must reach the next save too.
    taken->mark_modified(HV_LOCATION, true);
    // Selected before the tab changes, because the change runs update_commands and the new food
    // should be the selection by then.
    impl->m_selectedFoods.clear();
    impl->m_selectedFoods.add_unique_id(inputId, -1, -1);
    tabWidget->setCurrentWidget(foodTab);
    // Only the value 1 opens the editor on the food just brought over.
    if (HVParam::instance()->system_value("EditTransferredFood", std::string()) == "1")
        show_step([this, inputId] { return edit_input(inputId, true, true, true); }, HV_LOCATION);
}

int HVCalMainQt::edit_on_list() {
    QWidget* tab = tabWidget->currentWidget();
    HVCalMgr* manager = m_vezaz->cal_mgr();
    // Home and day tabs both show measurements and share one selection, so they take the same
    // branch.
    if (tab == homeTab || tab == dayTab) {
        const int id = first_of(impl->m_selectedMeasurements);
        if (manager->find_measurement(id) == nullptr) return HVErrC_ok;
        if (is_error(edit_measurement(id))) return trace_error(HV_LOCATION);
        return update_after_edit();
    }
    if (tab == foodDBTab) {
        HVMessageBoxQt::show_message("Add...", kTableIsReadOnly, this);
        return HVErrC_ok;
    }
    if (tab != foodTab && tab != exerciseTab) return HVErrC_ok;
    const int id = first_of(tab == foodTab ? impl->m_selectedFoods : impl->m_selectedExercises);
    if (manager->find_input(id) == nullptr) return HVErrC_ok;
    if (is_error(edit_input(id, false, tab == foodTab, true))) return trace_error(HV_LOCATION);
    return update_after_edit();
}

int HVCalMainQt::delete_question(const HVIdList& selected, const char* title) {
    const HVDInput* input = m_vezaz->cal_mgr()->find_input(first_of(selected));
    if (input == nullptr) return HVErrC_ok;
    // The id travels with the question to remove_input, so the answer concerns the entry named in
    // the text even if the selection has changed since.
    HVMessageBoxQt::ask_id(selected.first(), this, &HVCalMainQt::remove_input, title,
                           "Are you sure you want to remove " + input->name() + "?", kYes, kNo, this);
    return HVErrC_ok;
}

int HVCalMainQt::delete_on_list() {
    QWidget* tab = tabWidget->currentWidget();
    if (tab == foodTab) return delete_question(impl->m_selectedFoods, "Remove Food");
    if (tab == exerciseTab) return delete_question(impl->m_selectedExercises, "Remove Exercise");
    if (tab == foodDBTab) {
        HVMessageBoxQt::show_message("Delete Food", "You cannot remove foods from this database.", this);
        return HVErrC_ok;
    }
    if (tab != homeTab && tab != dayTab) return HVErrC_ok;
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const HVDMeasurement* measurement = manager->find_measurement(first_of(impl->m_selectedMeasurements));
    if (measurement == nullptr) return HVErrC_ok;
    const HVDCalTarget* target = manager->find_target(measurement->target_id());
    // A measurement whose target is not found can still be removed: its value is then formatted
    // with -1 for the units.
    const std::string value =
        HVUnits::format_unit_value(measurement->value(), target != nullptr ? target->units() : -1, -1, true, false);
    // A measurement is a record and not an input, so the answer goes to remove_record.
    HVMessageBoxQt::ask_id(measurement->make_id(-1), this, &HVCalMainQt::remove_record, "Remove Measurement",
                           "Are you sure you want to remove " + value + "?", kYes, kNo, this);
    return HVErrC_ok;
}

int HVCalMainQt::details_on_list() {
    QWidget* tab = tabWidget->currentWidget();
    HVCalMgr* manager = m_vezaz->cal_mgr();
    int id = -1;
    if (tab == homeTab || tab == dayTab)
        id = manager->find_measurement(first_of(impl->m_selectedMeasurements)) ? first_of(impl->m_selectedMeasurements) : -1;
    else if (tab == foodTab || tab == exerciseTab)
        id = first_of(tab == foodTab ? impl->m_selectedFoods : impl->m_selectedExercises);
    // The measurement was already looked up above, so only food and exercise ids are checked here.
    // On the home tab a found measurement 12 passes at once; on the food tab 12 must also be an
    // input. Other tabs leave id at -1 and stop.
    if (id < 0 || (tab != homeTab && tab != dayTab && manager->find_input(id) == nullptr)) return HVErrC_ok;
    return HVDInputHistory::open(m_vezaz, id, nullptr, this);
}

void HVCalMainQt::remove_input(string answer, HVId id) {
    // The answer is the whole button text with its # parts, so it is compared with kYes and not
    // with "Yes". Anything else leaves the entry alone.
    if (answer != kYes) return;
    refresh_after([this, &id] { return m_vezaz->cal_mgr()->delete_input(id.m_id); });
}

void HVCalMainQt::on_actionAddVezaz_triggered() {
    clear_filter();
    const HVIdList& selected = tabWidget->currentWidget() == exerciseTab ? impl->m_selectedExercises : impl->m_selectedFoods;
    const int inputId = first_of(selected);
    // With nothing selected the record is started with -1, as note_done does too.
    show_step([this, inputId] { return start_record(inputId, -1, false, false, 0); }, HV_LOCATION);
}

// copy_on_list_tab holds the food table's branch, which asks for the serve and imports the food.
void HVCalMainQt::on_actionAddMyFood_triggered() { on_actionCopy_triggered(); }

// The signal's text is not used; a change of the filter simply triggers the common redraw.
void HVCalMainQt::filter_modified(QString /*text*/) {
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVCalMainQt::go_food_tab() { tabWidget->setCurrentWidget(foodTab); }

void HVCalMainQt::go_exercise_tab() { tabWidget->setCurrentWidget(exerciseTab); }
