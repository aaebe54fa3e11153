// The schema dialog's add, clone and edit, through the spec and query editors.
#include "LibDatabase/qt/hvspeclistqt.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/qt/hvqueryeditqt.h"
#include "LibDatabase/qt/hvspeceditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

namespace {

// Each text is both the button's caption and the value confirm_add compares the answer with, so
// the two uses must share one constant.
const std::string kAddSpec = "Object Spec";
const std::string kAddQuery = "Query";

}  // namespace

// The leading 1 is the code Qt's SLOT macro puts before a slot's signature. The compiler does not
// check the text, so it has to change together with edit_completed.
HVSlotQt HVSpecListQt::edit_callback() { return HVSlotQt(this, "1edit_completed( int )"); }

void HVSpecListQt::add_pressed() {
    HVMessageBoxQt::ask(this, &HVSpecListQt::confirm_add, "Add", "Do you want to add a spec or a query?", kAddSpec,
                        kAddQuery, HVMessageBox::ButtonCancel, this);
}

// Cancel matches neither label, so no editor opens.
void HVSpecListQt::confirm_add(string button) {
    if (button == kAddSpec)
        add_spec_pressed();
    else if (button == kAddQuery)
        add_query_pressed();
}

// The editors run modally; what they saved arrives at edit_completed.
int HVSpecListQt::after_editor(int status, bool clearSelection) {
    if (is_error(status)) trace_error(HV_LOCATION);
    // A result of 2 or more ends here, before the refresh, and the selection stays as it was.
    if (display_error_status(status, 2) >= 2) return status;
    const int refreshed = update_display();
    if (display_error_status(refreshed, 2) >= 2) return refreshed;
    // The add paths pass false, which keeps a selection that edit_completed made for the new item.
    if (clearSelection) specList->clear_selection();
    return HVErrC_ok;
}

void HVSpecListQt::add_spec_pressed() {
    m_needApply = true;
    after_editor(HVSpecEditQt::open(m_database, -1, -1, edit_callback(), this), false);
}

void HVSpecListQt::add_query_pressed() {
    m_needApply = true;
    after_editor(HVQueryEditQt::open(m_database, -1, -1, edit_callback(), this), false);
}

bool HVSpecListQt::open_editor_on_selection(bool copy, int& status) {
    const int id = selected_id();
    // At most one of the two ids is set: with 7 selected, a clone passes -1 and 7, an edit 7 and
    // -1. Adding passes -1 for both.
    const int editId = copy ? -1 : id;
    const int copyId = copy ? id : -1;
    if (m_database->find_object_spec(id)) {
        status = HVSpecEditQt::open(m_database, editId, copyId, edit_callback(), this);
        return true;
    }
    if (m_database->queries_and_notes()->find_query(id)) {
        status = HVQueryEditQt::open(m_database, editId, copyId, edit_callback(), this);
        return true;
    }
    // Here status keeps the caller's value, HVErrC_ok in both callers, so after_editor still
    // refreshes the list and clears the selection.
    return false;
}

void HVSpecListQt::clone_pressed() {
    m_needApply = true;
    int status = HVErrC_ok;
    if (!open_editor_on_selection(true, status))
        HVMessageBoxQt::show_message("Clone", "Please select a spec or query to clone", this);
    after_editor(status, true);
}

void HVSpecListQt::edit_pressed() {
    m_needApply = true;
    int status = HVErrC_ok;
    open_editor_on_selection(false, status);
    after_editor(status, true);
}

void HVSpecListQt::edit_completed(int id) {
    // A negative id leaves the selection alone, but the list is still redrawn.
    if (id >= 0) {
        specList->clear_selection();
        if (!is_narrow()) select_only(id);
    }
    end_slot(update_display());
}
