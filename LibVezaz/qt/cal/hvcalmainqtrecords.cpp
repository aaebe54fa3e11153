// The calorie main window's record commands: records started for a food, an
// exercise or a meal, the end of the record flow, and Add, Copy, Edit, Delete
// and Details on the home and day tabs. The list tabs' branches are in
// hvcalmainqtlists.cpp.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdcalhomepageqt.h"
#include "LibVezaz/qt/cal/hvdinputhistory.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// remove_record compares the answer with this whole text, "#" parts included, so the question and
// the check must use the same constant.
const char* const kYes = "Yes#Default#Shortcut:y";
const char* const kNo = "No#Escape#Shortcut:n";
const char* const kRedrawSlot = "1do_update_display( )";
// How long after a record, with no meal left missing, the feedback question waits.
const int kFeedbackDelayMs = 1000;

}  // namespace

// Puts the timed recalculation on hold and starts the record flow; -1 as inputId or mealId means
// that none is given. On success the hold outlasts this call, and new_record lifts it when the
// flow ends, with a record or cancelled.
int HVCalMainQt::start_record(int inputId, int mealId, bool planned, bool hidePlan, double quantity,
                              const std::string& text) {
    // Set before add_record: if a flow ended inside that call, new_record would otherwise lift the
    // hold before it was set, and it would stay on.
    set_defer_recalculate(true);
    if (is_error(impl->m_recordMgr.add_record(inputId, mealId, planned, hidePlan, quantity, text, this))) {
        // No flow runs, so no new_record will end the hold.
        set_defer_recalculate(false);
        return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVCalMainQt::edit_record(int recordId) {
    if (is_error(HVDEntryEditQt::edit_record(m_vezaz, recordId, false, HVSlotQt(this, kRedrawSlot), this)))
        return trace_error(HV_LOCATION);
    return update_after_edit();
}

void HVCalMainQt::add_input(int inputId, double quantity, HVDate time) {
    show_step([this, &time] { return m_vezaz->cal_mgr()->set_day(time); }, HV_LOCATION);
    // True when the time falls outside today, and passed on as hidePlan: 20:00 yesterday gives
    // true, 08:00 today gives false.
    const bool otherDay = !HVDateSlot::day_of(HVDate::now()).contains(time);
    show_step([&] { return start_record(inputId, -1, false, otherDay, quantity); }, HV_LOCATION);
}

// The daily and day meals hold one record a day: the one there is is taken
// up again instead of a second.
void HVCalMainQt::add_meal(int mealId, HVDate date) {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    show_step([manager, &date] { return manager->set_day(date); }, HV_LOCATION);
    const HVDMeal* meal = manager->find_meal(mealId);
    if (meal == nullptr) return;
    if (mealId == manager->daily_meal_id() || mealId == manager->day_meal_id()) {
        const HVPtrArray<HVDRecord> records =
            manager->records_in(HVDateSlot::from_range(date.start_of_day(), date.end_of_day(), true), mealId);
        if (records.size() > 0) {
            HVDRecord* record = records.at(0);
            // A one-off input is edited in place, with new_record as the editor's callback, so the
            // edit ends with the same refresh and save as a new entry. Without one, the old record
            // is deleted here and a fresh one is started below, which keeps the meal at one record
            // a day.
            if (HVDInput* oneOff = record->one_off_input()) {
                show_step([&] {
                    return HVDValueEditQt::open(m_vezaz, record, oneOff, false, HVSlotQt(this, "1new_record( int )"),
                                                this);
                }, HV_LOCATION);
                return;
            }
            show_step([&] { return m_vezaz->delete_object(record->id(), "Clean Up"); }, HV_LOCATION);
        }
    }
    // A meal still to come on the date counts as planned; otherDay also covers dates before today.
    // Yesterday's meal gives planned false and otherDay true, a meal later today gives true for
    // both, and one no longer ahead today gives false for both.
    const bool planned = meal->is_future_on(date);
    const bool otherDay = planned || date < HVDate::now().start_of_day();
    show_step([&] { return start_record(-1, mealId, planned, otherDay, 0); }, HV_LOCATION);
}

void HVCalMainQt::add_pressed() {
    // sender() is null when this is called directly instead of through a signal, and then nothing
    // happens. A button without the "Meal" property would read as meal 0, since an invalid
    // QVariant converts to 0.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) return;
    add_meal(button->property("Meal").toInt(), m_vezaz->cal_mgr()->day_page().date());
}

// A negative id is the flow's cancelled end: it only ends the hold on the
// timed recalculation.
void HVCalMainQt::new_record(int recordId) {
    set_defer_recalculate(false);
    if (recordId < 0) return;
    QWidget* tab = tabWidget->currentWidget();
    if (tab != dayTab && tab != homeTab) tabWidget->setCurrentWidget(dayTab);
    // The marker, focus and time are set before update_after_edit, so that the redraw can already
    // use them. The steps from there on run in turn as long as each answers below 2, with the save
    // last.
    impl->m_changeMarker = recordId;
    m_homePage->set_focus_record(recordId);
    impl->m_changeTime = HVDate::now();
    if (show_step([this] { return update_after_edit(); }, HV_LOCATION) >= 2) return;
    if (show_step([this] { return m_topButtons->update_buttons(); }, HV_LOCATION) >= 2) return;
    if (show_step([this] { return m_bottomButtons->update_buttons(); }, HV_LOCATION) >= 2) return;
    if (show_step([this] { return m_vezaz->save_changes("Add Entry"); }, HV_LOCATION) >= 2) return;
    int mealId = -1;
    // The call fills mealId, but just the validity of its result matters here. The timer has this
    // window as its context, so it does not fire once the window is destroyed.
    if (!m_vezaz->cal_mgr()->first_missing_record(mealId).is_valid())
        QTimer::singleShot(kFeedbackDelayMs, this, &HVCalMainQt::get_feedback);
}

void HVCalMainQt::select_record(int recordId) {
    dayTable->m_selectedIds.clear();
    dayTable->m_selectedIds.add_unique_id(recordId, -1, -1);
}

void HVCalMainQt::record_selected(int id) {
    // Copy and measurement_current go by m_currentList, so a selection in the day table has to set
    // it as well as the selected id.
    impl->m_currentList = dayTable;
    select_record(id);
}

// The selection can outlive its record, so the id is looked up first; a stale or missing one gives
// -1.
int HVCalMainQt::selected_record_id() const {
    const int id = dayTable->m_selectedIds.size() > 0 ? dayTable->m_selectedIds.first_id() : -1;
    return m_vezaz->cal_mgr()->find_record(id) != nullptr ? id : -1;
}

bool HVCalMainQt::measurement_current() const { return impl->m_currentList == measurementList; }

// A sender that is no QAction falls back to the first measure action; when there is none, nothing
// is measured.
void HVCalMainQt::record_measurement() {
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr && !impl->m_measureActions.empty()) action = impl->m_measureActions.front();
    if (action == nullptr) return;
    const int targetId = action->data().toInt();
    show_step([this, targetId] { return impl->m_recordMgr.measure(targetId, this); }, HV_LOCATION);
}

// Returns true once a list branch has taken the command, even if that branch failed, so the caller
// must then stop. On the home and day tabs the branch runs just when measurements is set and the
// measurement list is current: Edit then goes to edit_on_list, while Add, which passes false,
// still starts a record.
bool HVCalMainQt::ran_list_branch(bool measurements, int (HVCalMainQt::*branch)()) {
    QWidget* tab = tabWidget->currentWidget();
    if ((tab == homeTab || tab == dayTab) && !(measurements && measurement_current())) return false;
    show_step([this, branch] { return (this->*branch)(); }, HV_LOCATION);
    return true;
}

void HVCalMainQt::on_actionAdd_triggered() {
    clear_filter();
    if (ran_list_branch(false, &HVCalMainQt::add_on_list_tab)) return;
    const int inputId = impl->m_selectedFoods.size() > 0 ? impl->m_selectedFoods.first_id() : -1;
    show_step([this, inputId] { return start_record(inputId, -1, false, false, 0); }, HV_LOCATION);
}

void HVCalMainQt::on_actionCopy_triggered() {
    clear_filter();
    if (ran_list_branch(false, &HVCalMainQt::copy_on_list_tab)) return;
    if (impl->m_currentList != dayTable) return;
    const int recordId = dayTable->m_selectedIds.size() > 0 ? dayTable->m_selectedIds.first_id() : -1;
    int copyId = -1;
    if (show_step([&] { return m_vezaz->cal_mgr()->copy_object(recordId, nullptr, copyId); }, HV_LOCATION) >= 2)
        return;
    select_record(copyId);
    // edit_record refreshes by itself, so the plain refresh below is for a copy that the manager
    // does not find as a record.
    if (m_vezaz->cal_mgr()->find_record(copyId) != nullptr) {
        show_step([this, copyId] { return edit_record(copyId); }, HV_LOCATION);
        return;
    }
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVCalMainQt::on_actionEdit_triggered() {
    clear_filter();
    if (ran_list_branch(true, &HVCalMainQt::edit_on_list)) return;
    const int recordId = selected_record_id();
    if (recordId >= 0) show_step([this, recordId] { return edit_record(recordId); }, HV_LOCATION);
}

void HVCalMainQt::on_actionDelete_triggered() {
    clear_filter();
    if (ran_list_branch(true, &HVCalMainQt::delete_on_list)) return;
    HVCalMgr* manager = m_vezaz->cal_mgr();
    const HVDRecord* record = manager->find_record(selected_record_id());
    if (record == nullptr) {
        HVMessageBoxQt::show_message("Delete Record", "Please select a record to delete.", this);
        return;
    }
    const HVDInput* input = manager->find_input(record->input_id());
    const std::string text = input != nullptr ? "Are you sure you want to remove " + input->name() + "?"
                                              : std::string("Are you sure you want to remove this record?");
    // The id travels with the question, so the answer applies to the record that was asked about
    // even if the selection has changed meanwhile.
    HVMessageBoxQt::ask_id(record->make_id(-1), this, &HVCalMainQt::remove_record, "Remove Record", text, kYes, kNo,
                           this);
}

void HVCalMainQt::remove_record(string answer, HVId id) {
    if (answer != kYes) return;
    refresh_after([this, &id] { return m_vezaz->delete_object(id.m_id, "Delete Record"); });
}

void HVCalMainQt::on_actionDetails_triggered() {
    if (ran_list_branch(true, &HVCalMainQt::details_on_list)) return;
    const int recordId = selected_record_id();
    if (recordId >= 0)
        show_step([this, recordId] { return HVDInputHistory::open(m_vezaz, recordId, nullptr, this); }, HV_LOCATION);
}

void HVCalMainQt::do_update_display() { HVDBManagerQt::do_update_display(); }

// The result is ignored, so the display is redrawn however the edit ended.
void HVCalMainQt::edit_completed(int /*result*/) { do_update_display(); }

void HVCalMainQt::summary_changed(QString /*text*/) { do_update_display(); }
