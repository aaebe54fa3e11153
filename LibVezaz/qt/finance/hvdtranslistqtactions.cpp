// The transaction list's details panes and the commands on its rows: clear,
// un-clear, edit and delete.
#include "LibVezaz/qt/finance/hvdtranslistqt.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/finance/hvdtransviewqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewdlgqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QIcon>
#include <QMenu>

#include <string>

namespace {

// Keeps the two details panes in step with the list's selection and carries out clear, un-clear,
// edit and delete on its rows. A selection change can run update_details, which empties both
// panes, looks up the first selected transaction and leaves show_selected to choose a pane or the
// dialog by the widget's size. The steps that may fail run inside HVDialogQt::guard_slot, whose
// result is read as a severity: 2 or more usually ends the command before it signals the host.
// Transactions are reached through their ids and looked up again for a command, so a record that
// is gone gives null and is skipped.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kDeleteLabel[] = "Delete transaction";
// These two numbers go straight to HVFinanceData::apply_transaction_action, so they have to stay
// equal to its clear and un-clear actions.
const int kClearAction = 2;
const int kUnclearAction = 3;

// Beyond these the pane goes to the right of the list, else below it; at or
// under both the transaction opens in the view dialog.
const int kBesideWidth = 600;
const int kBelowHeight = 500;
// The list must be this many times as wide as its columns for a selection to open a pane.
const double kAutoDetailsRatio = 1.8;

// An id of -1 in all three places stands for no entry; empty_panes puts it into both panes.
const HVId kNoEntry(-1, -1, -1);

// An error gets the caller's location added to its trace; a status that is no error comes back
// unchanged, so callers can return the result directly.
int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }

}  // namespace

// ---------------------------------------------------------------- details panes

bool HVDTransListQt::details_visible() const { return details1->isVisible() || details2->isVisible(); }

void HVDTransListQt::hide_details() {
    details1->hide();
    details2->hide();
}

// With several rows selected the first id decides, so the panes and the row menu follow that one
// transaction. The result is null without a database, with an empty selection (a negative id) or
// when the id no longer finds a record.
HVDTransaction* HVDTransListQt::first_selected() const {
    const int id = transactionList->m_selectedIds.first_id();
    if (m_database == nullptr || id < 0) return nullptr;
    return m_database->finance_mgr()->find_transaction(id);
}

// Hidden panes are emptied too, so neither keeps an entry that a later show would bring back.
// Without a database there is nothing to do, which counts as success.
int HVDTransListQt::empty_panes() {
    if (m_database == nullptr) return HVErrC_ok;
    for (HVDEntryViewQt* pane : {details1, details2})
        if (is_error(pane->set_entry(m_database, kNoEntry, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A hidden pane is passed over, and the first failure ends the loop.
int HVDTransListQt::redraw_panes() {
    for (HVDEntryViewQt* pane : {details1, details2})
        if (pane->isVisible() && is_error(pane->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDTransListQt::update_details(bool show) {
    try {
        // With the database gone the panes are hidden before the redraw, so redraw_panes finds
        // none of them visible.
        if (m_database == nullptr) {
            hide_details();
            return traced(redraw_panes(), HV_LOCATION);
        }
        // The view page's clear and un-clear act on this list's side.
        HVDTransViewQt::set_account_id(m_id);
        // Emptying comes before the lookup, so the pane that is not chosen below holds no earlier
        // transaction. With show false, a pane that was open stays open but empty.
        if (is_error(empty_panes())) return trace_error(HV_LOCATION);
        const HVDTransaction* t = first_selected();
        if (t == nullptr)
            hide_details();
        else if (show && is_error(show_selected(t->id())))
            return trace_error(HV_LOCATION);
        if (is_error(redraw_panes())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The width is tested first: 700 by 400 uses the pane beside the list, 500 by 600 the one below,
// and 600 by 500, being over neither limit, the dialog. The other pane is hidden before the chosen
// one is shown, so the two are not open together.
int HVDTransListQt::show_selected(int id) {
    const HVId entry(id, -1, -1);
    HVDEntryViewQt* shown = nullptr;
    if (width() > kBesideWidth) {
        details1->hide();
        shown = details2;
    } else if (height() > kBelowHeight) {
        details2->hide();
        shown = details1;
    } else {
        // The leading 1 in the slot's text is what Qt's SLOT macro puts before a signature;
        // without it Qt would not take the text as a slot.
        return traced(HVDEntryViewDlgQt::view_entry(m_database, entry, true, HVSlotQt(this, "1details_closed( )"),
                                                    dialog_parent(this)),
                      HV_LOCATION);
    }
    shown->show();
    return traced(shown->set_entry(m_database, entry, false), HV_LOCATION);
}

void HVDTransListQt::item_selected() {
    // With columns 300 wide the list must be wider than 540 for a selection to open the details by
    // itself. A pane that is already open follows the selection at any width, even when automatic
    // details are off.
    const bool wide = !m_noAutoDetails && width() > kAutoDetailsRatio * columns_width();
    if ((wide || details_visible()) && HVDialogQt::guard_slot([this] { return update_details(true); }, HV_LOCATION) >= 2)
        return;
    emit do_update_toolbar();
    emit selection_changed();
}

void HVDTransListQt::display_details() {
    // A visible pane already follows the selection through item_selected, so there is nothing to
    // open.
    if (details_visible()) return;
    if (HVDialogQt::guard_slot([this] { return update_details(true); }, HV_LOCATION) >= 2) return;
    HVDialogQt::guard_slot([this] { return update_display(); }, HV_LOCATION);
}

void HVDTransListQt::details_closed() {
    // The selection is cleared first: update_details then finds no transaction and hides both
    // panes, although it is called with show set.
    transactionList->m_selectedIds.clear();
    if (HVDialogQt::guard_slot([this] { return update_details(true); }, HV_LOCATION) < 2) emit do_update_toolbar();
}

// The command goes to the visible pane, details1 being asked first. With neither visible it does
// nothing and reports success.
int HVDTransListQt::details_action(int action) {
    for (HVDEntryViewQt* pane : {details1, details2})
        if (pane->isVisible()) return traced(pane->page_command(action), HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- row menu, clear and un-clear

void HVDTransListQt::add_menu_items(QMenu& menu) {
    const HVDTransaction* t = first_selected();
    if (t == nullptr) return;
    // The id may be that of an account or of a budget, so both sides are asked before the entry is
    // offered. Clear and un-clear are tested apart, which leaves out an entry that would change
    // nothing.
    if (t->account_uncleared(m_id) || t->budget_uncleared(m_id))
        connect(menu.addAction(QIcon(":/HVVezazImages/images/32/Clear.png"), "Clear"), &QAction::triggered, this,
                &HVDTransListQt::clear_selected);
    if (t->account_cleared(m_id) || t->budget_cleared(m_id))
        connect(menu.addAction(QIcon(":/HVVezazImages/images/32/Unclear.png"), "Un-Clear"), &QAction::triggered,
                this, &HVDTransListQt::unclear_selected);
}

void HVDTransListQt::clear_selected() { act_on_selection(kClearAction, "Clear Transaction"); }

void HVDTransListQt::unclear_selected() { act_on_selection(kUnclearAction, "Un-Clear Transaction"); }

// Saved at once, so that its undo undoes this change alone.
void HVDTransListQt::act_on_selection(int action, const char* undoLabel) {
    const int severity = HVDialogQt::guard_slot(
        [&] {
            // The ids are copied, so a change of the selection while the action runs cannot alter
            // the list it works on.
            const HVIdList ids = transactionList->m_selectedIds;
            if (is_error(HVFinanceData::apply_transaction_action(m_database, action, ids, m_id)))
                return trace_error(HV_LOCATION);
            // The save is reached only after the action has succeeded, so a failed action adds no
            // undo step here.
            return traced(m_database->save_changes(undoLabel), HV_LOCATION);
        },
        HV_LOCATION);
    if (severity < 2) emit do_update_display();
}

// ---------------------------------------------------------------- edit

void HVDTransListQt::edit_selected() {
    // Just the first selected row is edited; with nothing selected the command ends without a
    // redraw.
    const int id = transactionList->m_selectedIds.first_id();
    if (id < 0) return;
    const int severity = HVDialogQt::guard_slot(
        [&] { return HVDEntryEditQt::edit_entry(m_database, id, false, HVSlotQt(), dialog_parent(this)); },
        HV_LOCATION);
    if (severity < 2) emit do_update_display();
}

// A double-click or Enter: whatever the editor ends with, the host redraws.
void HVDTransListQt::transaction_edited(int id) {
    // A negative id opens no editor, but the host is still told to redraw.
    if (id >= 0)
        HVDialogQt::guard_slot(
            [&] { return HVDEntryEditQt::edit_entry(m_database, id, false, HVSlotQt(), dialog_parent(this)); },
            HV_LOCATION);
    emit do_update_display();
}

// ---------------------------------------------------------------- delete

void HVDTransListQt::delete_item() { ask_delete(selected_ids()); }

int HVDTransListQt::ask_delete(const HVIdList& ids) {
    // The answer arrives in confirm_delete together with the ids, so the success returned here
    // says that the question was put, not that anything was deleted.
    HVMessageBoxQt::ask_id_list(ids, this, &HVDTransListQt::confirm_delete, "Delete Transaction",
                                "Are you sure you want to delete?", kYes, kNo, window());
    return HVErrC_ok;
}

// Cleared and locked transactions stay, each with its message; the panes are
// emptied first, so none redraws a transaction that is gone.
void HVDTransListQt::confirm_delete(string button, HVIdList ids) {
    // The button is compared as its whole text, with the Default and Shortcut parts, so the same
    // constant must be used for asking and for checking.
    if (button != kYes) return;
    bool emptied = false;
    for (const HVId& id : ids) {
        // Looked up for each id in turn, since the question may have stayed open while records
        // changed; an id that finds nothing is skipped without a message.
        const HVDTransaction* t = m_database != nullptr ? m_database->finance_mgr()->find_transaction(id.m_id) : nullptr;
        if (t == nullptr) continue;
        std::string message;
        if (!t->can_delete(message)) {
            HVMessageBoxQt::show_message(kDeleteLabel, message, window());
            continue;
        }
        const int severity = HVDialogQt::guard_slot(
            [&] {
                // The panes are emptied once, just before the first deletion that goes ahead. If
                // every transaction is refused, they keep what they show.
                if (!emptied && is_error(empty_panes())) return trace_error(HV_LOCATION);
                emptied = true;
                return traced(m_database->delete_object(id.m_id, kDeleteLabel), HV_LOCATION);
            },
            HV_LOCATION);
        // A failure ends the loop, so the ids after it are not tried.
        if (severity >= 2) return;
    }
    emit do_update_display();
}
