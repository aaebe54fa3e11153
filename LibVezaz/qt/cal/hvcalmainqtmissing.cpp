// The calorie main window's flows across its tabs: missing values set to 0 or
// edited one after the other, a day with a missing meal, plans made records,
// and the search of the list tabs.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/dialog/hvdetailseditqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/cal/hvcaldialogrun.h"
#include "LibVezaz/qt/cal/hvcalmainqt.h"
#include "LibVezaz/qt/cal/hvcalmainqtimpl.h"
#include "LibVezaz/qt/cal/hvdinputeditqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPushButton>
#include <QTabWidget>

#include <memory>

namespace {

// Runs the pass over missing values as a chain of slots and not as a loop: one editor is opened,
// and its end leads back to a step that asks the manager for the lists again. No list is kept
// between steps, so entries fixed meanwhile drop out, and a cancelled editor breaks the chain. The
// plan and search flows also redraw through update_after_edit before they rely on what it may have
// changed.
const char* const kYes = "Yes#Default#Shortcut:y";
const char* const kNo = "No#Escape#Shortcut:n";
const char* const kMissingTitle = "Missing Values";

}  // namespace

// Both the command and the step after an edited food or exercise, through fix_missing_continue.
// The question therefore comes again after such an edit, while a one-off entry goes on through
// complete_fix_missing without it.
void HVCalMainQt::fix_missing() {
    clear_filter();
    std::vector<int> inputIds;
    std::vector<int> recordIds;
    if (show_step([&] { return m_vezaz->cal_mgr()->missing_value_lists(inputIds, recordIds); }, HV_LOCATION) >= 2)
        return;
    if (inputIds.empty() && recordIds.empty()) {
        HVMessageBoxQt::show_message(kMissingTitle, "There are no missing values.", this);
        return;
    }
    HVMessageBoxQt::ask(this, &HVCalMainQt::complete_fix_missing, kMissingTitle,
                        "Would you like to save time, and set any missing values to 0?", kYes, kNo, this);
}

void HVCalMainQt::complete_fix_missing(string answer) {
    std::vector<int> inputIds;
    std::vector<int> recordIds;
    // Read again, since entries may have changed while the question was open.
    if (show_step([&] { return m_vezaz->cal_mgr()->missing_value_lists(inputIds, recordIds); }, HV_LOCATION) >= 2)
        return;
    // Only kYes sets the values to 0. Any other answer, including the kNo that
    // fix_missing_finished passes in, goes on to the editors.
    if (answer == kYes) {
        refresh_after([this] { return m_vezaz->cal_mgr()->clear_missing_values(); });
        return;
    }
    show_step([&] { return offer_missing(inputIds, recordIds); }, HV_LOCATION);
}

// The next entry with missing values in its editor; with none left, what the
// pass changed is committed.
int HVCalMainQt::offer_missing(const std::vector<int>& inputIds, const std::vector<int>& recordIds) {
    // Foods and exercises come before records, one at a time. With inputs 4 and 9 and record 17,
    // entry 4 is opened; once it is complete the lists hold 9 and 17, so 9 follows, and 17 comes
    // last.
    if (!inputIds.empty()) {
        const HVDInput* input = m_vezaz->cal_mgr()->find_input(inputIds.front());
        if (input == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: input != nullptr");
        if (is_error(HVDInputEditQt::open(m_vezaz, input->id(), false, input->is_food(), false, false, true, this,
                                          "1fix_missing_continue( int )", this)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (!recordIds.empty()) return offer_one_off(recordIds.front());
    return m_vezaz->save_changes(kMissingTitle);
}

// The editor works on a copy of the one-off entry, which lives with it; Ok
// stores the copy back into the record, so the pass moves on.
int HVCalMainQt::offer_one_off(int recordId) {
    HVDRecord* record = m_vezaz->cal_mgr()->find_record(recordId);
    if (record == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: record != nullptr");
    const HVDInput* oneOff = record->one_off_input();
    if (oneOff == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: input != nullptr");
    // The editor gets only the raw pointer. The lambda below holds the shared pointer, which keeps
    // the copy alive as long as the connection; without that capture the editor would work on
    // freed memory.
    auto copy = std::make_shared<HVDInput>(*oneOff);
    auto* editor = new HVDInputEditQt(m_vezaz, copy.get(), copy->is_food(), false, true, false, true, this);
    connect(editor, &HVDialogQt::finished_closing, this, [this, copy, recordId](int result) {
        if (result >= 0) {
            // Looked up again by id, because the record may have been replaced or deleted while
            // the editor was open.
            if (HVDRecord* edited = m_vezaz->cal_mgr()->find_record(recordId)) {
                edited->set_one_off_input(*copy);
                edited->mark_modified(HV_LOCATION, true);
            }
        }
        // fix_missing_finished goes on only for exactly HVErrC_ok, so the result is mapped first:
        // 3 becomes HVErrC_ok and the pass continues, -1 becomes HVErrC_okCancel and it ends.
        fix_missing_finished(result >= 0 ? HVErrC_ok : HVErrC_okCancel);
    });
    // The slot is left empty because the connection above already handles the end of the editor.
    if (is_error(run_cal_dialog(editor, [] { return HVErrC_ok; }, HVSlotQt()))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A negative result means the editor was cancelled, which ends the pass.
void HVCalMainQt::fix_missing_continue(int result) {
    if (result >= 0) fix_missing();
}

void HVCalMainQt::fix_missing_finished(int result) {
    // kNo skips the question and goes straight to the next entry.
    if (result == HVErrC_ok) complete_fix_missing(kNo);
}

void HVCalMainQt::go_missing(int mealId) {
    HVCalMgr* manager = m_vezaz->cal_mgr();
    int meal = mealId;
    const HVDate day = manager->first_missing_record(meal);
    // An invalid day means that no record is missing; the window stays on its day.
    if (!day.is_valid()) return;
    if (show_step([manager, &day] { return manager->set_day(day); }, HV_LOCATION) >= 2) return;
    // The marker holds the meal negated, so meal 3 is kept as -3.
    impl->m_changeMarker = -meal;
    impl->m_changeTime = HVDate::now();
    // A negative meal adds nothing, but its day is still shown.
    if (meal >= 0) add_meal(meal, day);
    show_step([this] { return update_after_edit(); }, HV_LOCATION);
}

void HVCalMainQt::plan_changed(bool planned) {
    // The record is known only through the button's ID property, so this must run as a slot of
    // that button; called directly, sender() is null and nothing happens.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button == nullptr) return;
    const int recordId = button->property("ID").toInt();
    show_step([this, recordId, planned] { return set_plan_state(recordId, planned); }, HV_LOCATION);
}

int HVCalMainQt::set_plan_state(int recordId, bool planned) {
    HVDRecord* record = m_vezaz->cal_mgr()->find_record(recordId);
    if (record == nullptr) return HVErrC_ok;
    // Set before the redraw, so that the redraw shows the new state.
    record->set_planned(planned);
    if (is_error(update_after_edit())) return trace_error(HV_LOCATION);
    // The redraw may have replaced the record's one-off entry: it is read again.
    record = m_vezaz->cal_mgr()->find_record(recordId);
    // Values are asked for only when a plan becomes a record and that record has a one-off entry.
    // Going back to a plan, or a record that is gone after the redraw, opens no editor.
    HVDInput* oneOff = record != nullptr && !planned ? record->one_off_input() : nullptr;
    if (oneOff == nullptr) return HVErrC_ok;
    return HVDValueEditQt::open(m_vezaz, record, oneOff, false, HVSlotQt(this, "1new_record( int )"), this);
}

void HVCalMainQt::on_actionFind_triggered() {
    if (impl->m_filterField == nullptr) return;
    const std::string text = impl->m_filterField->get_text();
    // Text already in the filter field is searched for at once; otherwise it is asked for, and
    // confirm_search gets it as its callback.
    if (!text.empty()) {
        confirm_search(text);
        return;
    }
    show_step([this] { return HVDetailsEditQt::open_for(this, &HVCalMainQt::confirm_search, "Find Text", "", this); },
              HV_LOCATION);
}

// The first of My Foods, My Exercise and the food table that shows a match stays.
void HVCalMainQt::confirm_search(string text) {
    if (impl->m_filterField == nullptr || text.empty()) return;
    impl->m_filterField->set_text(text, false, false);
    // The order here is the order of the search.
    const std::vector<std::pair<QWidget*, HVTreeWidgetQt*>> tabs{
        {foodTab, foodList}, {exerciseTab, exerciseList}, {foodDBTab, foodDBList}};
    // Switch, redraw, then count: a list's row count tells about the new text only after the
    // redraw. If only an exercise matches, the food tab comes up empty and the exercise tab stays.
    // With no match at all, the food table's tab is left showing, being the last one tried.
    for (const auto& tab : tabs) {
        tabWidget->setCurrentWidget(tab.first);
        if (show_step([this] { return update_after_edit(); }, HV_LOCATION) >= 2) return;
        if (tab.second->topLevelItemCount() > 0) return;
    }
}
