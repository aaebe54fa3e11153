// Statement mode's work: its two lists, clearing and un-clearing, balancing, and new
// transactions.
#include "LibVezaz/qt/finance/hvdstatementqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QKeySequence>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The whole string is both the button's description and the answer that confirm_balance compares,
// so both places must use this constant.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
// The main window is never narrowed below this.
const int kNarrowestWindow = 610;
// At or below this width the summary takes its compact form.
const int kCompactWidth = 500;
const int kSummaryMaxHeight = 300;

// The statement opened last, or null. It does not own the dialog; a later open replaces it, and
// leave_current resets it.
HVDStatementQt* s_current = nullptr;

// Passes a status that is not an error through unchanged. The location comes from the caller, so
// the trace names the calling place and not this helper.
int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }

}  // namespace

// Only the form is built here; the buttons stay null until the set-up that open starts.
// update_toolbar takes a null m_close as the sign that they are not there yet.
HVDStatementQt::HVDStatementQt(HVVezaz* database, int id, QWidget* parent)
    : HVDialogQt(parent),
      m_database(database),
      m_id(id),
      m_details(nullptr),
      m_balance(nullptr),
      m_clear(nullptr),
      m_unclear(nullptr),
      m_income(nullptr),
      m_expense(nullptr),
      m_account(nullptr),
      m_budget(nullptr),
      m_edit(nullptr),
      m_delete(nullptr),
      m_close(nullptr) {
    setup_ui();
}

// Covers a dialog destroyed without its close slot having run, for instance along with its parent,
// so that current() does not go on returning it.
HVDStatementQt::~HVDStatementQt() { leave_current(); }

int HVDStatementQt::open(HVVezaz* database, int id, QWidget* parent) {
    try {
        if (database == nullptr) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        auto* dialog = new HVDStatementQt(database, id, parent);
        dialog->setup_window(false);
        // Set before the dialog is shown, so code that runs during the opening already finds it
        // through current().
        s_current = dialog;
        if (is_error(HVWidgetMgrQt::open_widget(dialog, true, false))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

HVDStatementQt* HVDStatementQt::current() { return s_current; }

void HVDStatementQt::leave_current() {
    // An older statement that closes after a newer one was opened must not reset the newer one's
    // entry.
    if (s_current == this) s_current = nullptr;
}

std::ostream& HVDStatementQt::dump(std::ostream& out, int indent) const {
    HVDump d("StatementQt", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// False does not prove that the id is a budget: fill_lists looks the budget up separately, whereas
// the summary and the balancing treat each id that is not an account as a budget.
bool HVDStatementQt::is_account() const { return m_database->finance_mgr()->find_account(m_id) != nullptr; }

// ---------------------------------------------------------------- the lists and the summary

int HVDStatementQt::fill_lists() {
    // The cleared list is in the order its sides were cleared.
    HVDTransaction::side_time_sort_id = m_id;
    HVFinanceMgr* finance = m_database->finance_mgr();
    const bool account = is_account();
    // At most one of the two ids is set. If m_id is 12 and names a budget, accountId is -1 and
    // budgetId is 12; an id that is neither leaves both at -1.
    const int accountId = account ? m_id : -1;
    const int budgetId = !account && finance->find_budget(m_id) != nullptr ? m_id : -1;
    // Above the un-cleared ones stands what is cleared or locked, above the
    // cleared ones what is locked.
    const double cleared = finance->balance(accountId, budgetId, HVDTransaction::Cleared, HVDTransaction::Cleared,
                                            HVDateSlot());
    const double locked = finance->balance(accountId, budgetId, HVDTransaction::Locked, HVDTransaction::Locked,
                                           HVDateSlot());
    // The order argument is 0 here and 1 for the cleared list, which sorts by the time of clearing
    // for the id put in side_time_sort_id above. That assignment must therefore stay ahead of both
    // calls.
    if (is_error(fill_list(unClearList, cleared, HVDTransaction::New, HVDTransaction::Planned, 0)))
        return trace_error(HV_LOCATION);
    // Both limits are Cleared, so locked transactions are not listed here; they count only in the
    // opening amount.
    if (is_error(fill_list(clearList, locked, HVDTransaction::Cleared, HVDTransaction::Cleared, 1)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Looks up the ids again on each call and hands them to the list with the opening amount, then
// redraws it. Nothing is carried over from an earlier fill.
int HVDStatementQt::fill_list(HVDTransListQt* list, double opening, int minState, int maxState, int order) {
    const std::vector<int> ids = m_database->finance_mgr()->transaction_ids(m_id, minState, maxState, minState,
                                                                            maxState, HVDateSlot::s_invalid, order);
    if (is_error(list->set_data(m_database, m_id, ids, opening, false, true, false, true, std::string())))
        return trace_error(HV_LOCATION);
    return traced(list->update_display(), HV_LOCATION);
}

// The lists come first because the toolbar depends on their selection and mode. The summary is
// reached only if both steps before it succeed.
int HVDStatementQt::update_display() {
    try {
        if (is_error(fill_lists())) return trace_error(HV_LOCATION);
        if (is_error(update_toolbar())) return trace_error(HV_LOCATION);
        show_summary();
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Its height follows its text, at most a third of the dialog and 300 pixels.
void HVDStatementQt::show_summary() {
    // A dialog 500 wide gets the compact form and one 501 wide the full form. The width is read
    // here, so a resize takes effect at the next call.
    const bool compact = width() <= kCompactWidth;
    const std::string markup = is_account() ? HVFinanceData::account_summary_markup(m_database, m_id, compact)
                                            : HVFinanceData::budget_summary_markup(m_database, m_id, compact);
    balanceField->setHtml(QString::fromStdString(markup));
    // The document's height depends on where its lines wrap, so the width has to be set before the
    // size is read.
    balanceField->document()->setTextWidth(balanceField->viewport()->width());
    int height = static_cast<int>(balanceField->document()->size().height() + 10);
    // In a dialog 600 high, text of 250 asks for 260 and is held to 200. In one 1200 high, text of
    // 450 asks for 460, is cut to 400 here and to 300 by the next line.
    height = std::min(height, this->height() / 3);
    balanceField->setMaximumHeight(std::min(height, kSummaryMaxHeight));
}

// ---------------------------------------------------------------- buttons

int HVDStatementQt::update_toolbar() {
    // A call that comes before the buttons exist is harmless and reports success.
    if (m_close == nullptr) return HVErrC_ok;
    // One list's mode is enough to ask for, since keep_in_step holds both lists in the same mode.
    const bool multi = unClearList->is_multi();
    const bool clearedChosen = !multi && clearList->selected_ids().size() > 0;
    for (QPushButton* adder : {m_income, m_expense, m_account, m_budget, m_balance}) adder->setVisible(!multi);
    // Outside multi mode just one of Clear and Un-Clear is shown, by the list that holds the
    // selection. With nothing chosen it is Clear, which can_apply then disables.
    m_clear->setVisible(multi || !clearedChosen);
    m_unclear->setVisible(multi || clearedChosen);
    m_edit->setVisible(multi);
    m_delete->setVisible(multi);
    const std::pair<QPushButton*, int> actions[] = {
        {m_edit, EditAction}, {m_delete, DeleteAction}, {m_clear, ClearAction}, {m_unclear, UnclearAction},
        {m_balance, BalanceAction}};
    // Hidden buttons are set as well, so enabling does not depend on which mode is showing.
    for (const auto& each : actions) each.first->setEnabled(can_apply(each.second));
    // Esc closes an open details pane first.
    const bool details = unClearList->details_visible() || clearList->details_visible();
    m_close->setShortcut(details ? QKeySequence() : QKeySequence("Esc"));
    return traced(buttonBox->update_buttons(), HV_LOCATION);
}

// Balance depends on the account or budget having something cleared and not on the selection. The
// other actions need a choice in one of the lists, after which HVFinanceData decides; the tip it
// fills in is not used here.
bool HVDStatementQt::can_apply(int action) {
    HVFinanceMgr* finance = m_database->finance_mgr();
    if (action == BalanceAction) {
        if (m_id < 0) return false;
        return is_account() ? finance->account_has_cleared(m_id) : finance->budget_has_cleared(m_id);
    }
    // Multi mode counts as a choice even before a row is picked, so the ids passed on may be
    // empty.
    const bool anyChosen = unClearList->is_multi() || unClearList->has_selection() || clearList->is_multi() ||
                           clearList->has_selection();
    if (!anyChosen) return false;
    HVIdList ids;
    selected_ids(ids);
    std::string tip;
    return HVFinanceData::transaction_action_text(action, tip, m_database, ids, m_id);
}

void HVDStatementQt::selected_ids(HVIdList& ids) {
    // The assignment replaces whatever the caller had in ids. An id chosen in both lists is kept
    // once: 4, 7 and 7, 9 give 4, 7, 9.
    ids = unClearList->selected_ids();
    for (const HVId& id : clearList->selected_ids()) ids.add_unique(id);
}

// ---------------------------------------------------------------- commands

int HVDStatementQt::transaction_action(int action) {
    try {
        // Balancing only asks here and returns at once; the locking happens in confirm_balance
        // when the answer arrives. With an id below 0 the action falls through to the default case
        // and only refreshes the display.
        if (action == BalanceAction && m_id >= 0) {
            const std::string kind = is_account() ? "account" : "budget";
            HVMessageBoxQt::ask(this, &HVDStatementQt::confirm_balance, "Balance " + kind,
                                "Are you sure you want to balance this " + kind + "?", kYes, kNo, this);
            return HVErrC_ok;
        }
        // Read before the action runs, so the later steps follow the mode in which the command was
        // given.
        const bool multi = unClearList->is_multi();
        HVIdList ids;
        selected_ids(ids);
        // The slot is named by text and found at run time, so renaming update_needed means
        // changing this string here and in add_transaction.
        const HVSlotQt callback(this, "1update_needed( )");
        bool scroll = false;
        int status = HVErrC_ok;
        switch (action) {
        case ClearAction:
        case UnclearAction:
            status = clear_or_unclear(action, ids, scroll);
            // A transaction just cleared moves to the other list, so the un-cleared list drops the
            // selection and the details pane that referred to it.
            if (!multi) {
                unClearList->clear_selection();
                unClearList->hide_details();
            }
            break;
        case DeleteAction: status = clearList->ask_delete(ids); break;
        case EditAction:
            // Multi mode edits all the chosen ids together; otherwise the first one is opened.
            // With nothing chosen, the status stays ok and only the refresh follows.
            if (multi)
                status = HVDFinBulkEditQt::open(m_database, ids, callback, this);
            else if (ids.size() > 0)
                status = HVDEntryEditQt::edit_entry(m_database, ids.first_id(), false, callback, this);
            break;
        default: break;
        }
        // Returning here on an error leaves multi mode and the lists as they are, so the command
        // can be tried again on the same choice.
        if (is_error(status)) return trace_error(HV_LOCATION);
        if (multi) unClearList->leave_multi();
        if (is_error(update_display())) return trace_error(HV_LOCATION);
        // Has to wait for update_display, which refills the list. The flag is set only once a
        // clear or un-clear has been applied.
        if (scroll) clearList->scroll_to_bottom();
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Saved at once, so that its undo undoes this change alone.
int HVDStatementQt::clear_or_unclear(int action, const HVIdList& ids, bool& scroll) {
    // Without an account or budget there is no side to clear. This counts as success, and scroll
    // stays false.
    if (m_id < 0) return HVErrC_ok;
    if (is_error(HVFinanceData::apply_transaction_action(m_database, action, ids, m_id)))
        return trace_error(HV_LOCATION);
    scroll = true;
    return traced(m_database->save_changes(action == ClearAction ? "Clear Transaction" : "Un-Clear Transaction"),
                  HV_LOCATION);
}

void HVDStatementQt::confirm_balance(string button) {
    // The answer is the full text of the button pressed; with any other answer nothing is changed
    // and the statement stays open.
    if (button != kYes) return;
    const int severity = guard_slot(
        [this] {
            HVFinanceMgr* finance = m_database->finance_mgr();
            const bool account = is_account();
            // Locking takes the cleared transactions out of the cleared list and into its opening
            // amount, and the change is then saved as one step.
            if (is_error(account ? finance->lock_account_cleared(m_id) : finance->lock_budget_cleared(m_id)))
                return trace_error(HV_LOCATION);
            return traced(m_database->save_changes(account ? "Balance Account" : "Balance Budget"), HV_LOCATION);
        },
        HV_LOCATION);
    // After a failed lock or save the statement stays open with its window as it is.
    if (severity > 1) return;
    // Done while the dialog is still inside its window, because window() is what finds the window
    // to restore. The call to leave_current comes after close_dialog and relies on the dialog
    // outliving that call.
    give_geometry_back();
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
    leave_current();
}

// The -1 stands in place of an existing transaction's id, and m_id ties the new one to this
// account or budget. The display is refreshed now and again through update_needed when the editor
// calls back.
void HVDStatementQt::add_transaction(int type) {
    const int severity = guard_slot(
        [this, type] {
            return HVDEntryEditQt::edit_transaction(m_database, -1, type, m_id, false, nullptr,
                                                    HVSlotQt(this, "1update_needed( )"), this);
        },
        HV_LOCATION);
    if (severity <= 1) guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// ---------------------------------------------------------------- slots

void HVDStatementQt::close_pressed() {
    // Keeps the same order as confirm_balance: window first, then the dialog, then the record of
    // the current statement.
    give_geometry_back();
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
    leave_current();
}

void HVDStatementQt::give_geometry_back() {
    // A QRect that was never set is not valid, so closing before form_opened has run moves
    // nothing. Once it has run, the window returns to its opening geometry, which also undoes a
    // resize by the user in the meantime.
    if (m_savedGeometry.isValid()) window()->setGeometry(m_savedGeometry);
}

void HVDStatementQt::transaction_pressed() {
    // The cleared list is asked first, but only one list should hold a selection at a time. The
    // toolbar is refreshed afterwards because an open details pane changes what Esc does.
    if (clearList->selected_ids().size() > 0)
        clearList->display_details();
    else if (unClearList->selected_ids().size() > 0)
        unClearList->display_details();
    guard_slot([this] { return update_toolbar(); }, HV_LOCATION);
}

void HVDStatementQt::edit_pressed() {
    // A slot has no caller to return a status to, so guard_slot receives it; the other command
    // slots work the same way.
    guard_slot([this] { return transaction_action(EditAction); }, HV_LOCATION);
}

void HVDStatementQt::delete_pressed() {
    guard_slot([this] { return transaction_action(DeleteAction); }, HV_LOCATION);
}

void HVDStatementQt::clear_pressed() {
    guard_slot([this] { return transaction_action(ClearAction); }, HV_LOCATION);
}

void HVDStatementQt::unclear_pressed() {
    guard_slot([this] { return transaction_action(UnclearAction); }, HV_LOCATION);
}

void HVDStatementQt::balance_pressed() {
    guard_slot([this] { return transaction_action(BalanceAction); }, HV_LOCATION);
}

// The four adding slots differ only in the type they pass; the last two make transfers and not
// plain entries.
void HVDStatementQt::expense_pressed() { add_transaction(HVDTransaction::Expense); }

void HVDStatementQt::income_pressed() { add_transaction(HVDTransaction::Income); }

void HVDStatementQt::account_pressed() { add_transaction(HVDTransaction::AccountTransfer); }

void HVDStatementQt::budget_pressed() { add_transaction(HVDTransaction::BudgetTransfer); }

void HVDStatementQt::update_needed() {
    // The editors call back here once their work is done. The list is scrolled only if the refresh
    // gave a result below 2.
    if (guard_slot([this] { return update_display(); }, HV_LOCATION) < 2) clearList->scroll_to_bottom();
}

void HVDStatementQt::toolbar_update_needed() {
    // Refreshes the buttons without refilling the lists, so a change of selection does not lead to
    // a rebuild.
    guard_slot([this] { return update_toolbar(); }, HV_LOCATION);
}

// A selection lives in one list at a time.
void HVDStatementQt::list_selected() {
    (sender() == unClearList ? clearList : unClearList)->clear_selection();
}

// Each of these two slots makes its own list the leader, and the other one follows.
void HVDStatementQt::multi_mode() { keep_in_step(unClearList, clearList); }

void HVDStatementQt::multi_mode_c() { keep_in_step(clearList, unClearList); }

// The other list's own mode change then finds both alike.
void HVDStatementQt::keep_in_step(HVDTransListQt* sender, HVDTransListQt* other) {
    // Both panes are hidden before the modes are compared, whichever way the change goes.
    sender->hide_details();
    other->hide_details();
    if (sender->is_multi() && !other->is_multi())
        other->enter_multi();
    else if (!sender->is_multi() && other->is_multi())
        other->leave_multi();
}

// The window stands beside the statement on the screen while it is open.
void HVDStatementQt::form_opened() {
    QWidget* top = window();
    // Saved even when the narrow view is off, so give_geometry_back has a valid geometry in both
    // cases.
    m_savedGeometry = top->geometry();
    if (!m_database->finance_mgr()->narrow_view()) return;
    // Columns 540 and 700 wide give 700, while 540 and 580 give 610. The result is set outright,
    // so a window that was narrower than this grows.
    const int width = std::max({unClearList->columns_width(), clearList->columns_width(), kNarrowestWindow});
    QRect narrowed = m_savedGeometry;
    // setWidth moves the right edge only, so the window keeps its left edge, its top and its
    // height.
    narrowed.setWidth(width);
    top->setGeometry(narrowed);
}
