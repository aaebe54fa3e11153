// The finance main window's command states and the commands on its data:
// closing and re-opening accounts and budgets, the list commands, new
// transactions, the quick note turned into one, the summary and the shared
// data buffer.
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibGui/qt/window/hvwindowqt.h"
#include "LibVezaz/qt/finance/hvdaccounteditqt.h"
#include "LibVezaz/qt/finance/hvdfinregisterqt.h"
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"
#include "LibVezaz/qt/finance/hvdfinnoteqt.h"
#include "LibVezaz/qt/finance/hvdfinsearchqt.h"
#include "LibVezaz/qt/finance/hvdfinsummaryqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QAction>

namespace {

// Set on Edit when no register page and no statement is in front. Edit comes first in
// update_toolbar's list, so the other four commands then show this same text.
const char* const kEditReason = "Edit the selected object: There are no selected accounts, budgets, or transactions.";
// The leading 1 is the code Qt's SLOT macro puts before a signature. The slot is found by this
// text at run time, so renaming update_display_needed without changing it here compiles but breaks
// the callback.
const char* const kRefreshSlot = "1update_display_needed( )";

// What the close command of an account or of a budget says and asks.
struct CloseTexts {
    const char* title;
    // Goes to save_changes as the name of the commit, while title heads the message boxes. The two
    // hold equal text today but serve different calls.
    const char* label;
    const char* noSelection;
    const char* reopenTip;
    const char* closeTip;
    // Shown on the disabled command. The longer refusal text below is for the message box that
    // ask_close and confirm_close put up.
    const char* unsettledReason;
    const char* reopenQuestion;
    const char* closeQuestion;
    const char* refusal;
};

// The values fill CloseTexts by position. Every field is a const char*, so two swapped strings
// would compile and turn up in the wrong place.
const CloseTexts kAccountClose = {
    "Close Account",
    "Close Account",
    "No account selected",
    "Re-open the account.",
    "Close the account.",
    "To close, all transactions must be cleared and the account balance must be zero.",
    "Are you sure you want to reopen this account?",
    "Are you sure you want to close this account?",
    "To close and account, you need:\n- Zero balance\n- All transactions cleared\n"};

const CloseTexts kBudgetClose = {"Close Budget",
                                 "Close Budget",
                                 "No budget selected",
                                 "Re-open the budget.",
                                 "Close the budget.",
                                 "To close, all transactions must be cleared.",
                                 "Are you sure you want to reopen this budget?",
                                 "Are you sure you want to close this budget?",
                                 "To close and budget, you need:\n- All transactions cleared\n"};

// An account or a budget as the close commands see it; not found when the id
// names none of that kind.
struct Closable {
    bool found;
    bool closed;
    // Whether the record may be closed: account_settled decides for an account, budget_all_locked
    // for a budget. Like closed, it is false whenever found is false, so found has to be tested
    // first.
    bool settled;
};

// Takes whatever id the list gives, including -1 for no selection. The null test comes first in
// each && chain, so neither is_closed nor the settled check runs for an id that names no record.
Closable closable(HVFinanceMgr* finance, int id, bool account) {
    if (account) {
        HVDAccount* found = finance->find_account(id);
        return {found != nullptr, found != nullptr && found->is_closed(), found != nullptr && finance->account_settled(id)};
    }
    HVDBudget* found = finance->find_budget(id);
    return {found != nullptr, found != nullptr && found->is_closed(), found != nullptr && finance->budget_all_locked(id)};
}

// The lookup result is used without a null test, so the caller must have seen found set by
// closable for the same id and kind. This changes the record but does not commit it; confirm_close
// follows with save_changes.
void set_closed(HVFinanceMgr* finance, int id, bool account, bool closed) {
    if (account)
        finance->find_account(id)->set_closed(closed);
    else
        finance->find_budget(id)->set_closed(closed);
}

}  // namespace

// The list commands share one reason: a command that leaves it untouched
// carries the text of the one before.
int HVFinanceMainQt::update_toolbar() {
    const int selection = selection_id();
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    const bool record = finance->find_account(selection) != nullptr || finance->find_budget(selection) != nullptr;
    // A statement embedded in this window turns all five list commands off, with an empty reason,
    // since neither branch in the loop below runs then.
    const bool statement = own_statement() != nullptr;
    HVDFinRegisterQt* page = register_of(selection);
    std::string reason;
    // Each number is the action code that can_do receives here and that the matching slot hands to
    // do_page_action, so both places must change together. The order matters too, because a reason
    // left by one command carries over to the next.
    const std::pair<QAction*, int> commands[] = {
        {actionEdit, 0}, {actionClear, 2}, {actionUnClear, 3}, {actionDelete, 1}, {actionBalance, 6}};
    for (const auto& command : commands) {
        bool enabled = false;
        if (!statement && page != nullptr)
            enabled = page->can_do(command.second, reason);
        else if (!statement && command.first == actionEdit)
            reason = kEditReason;
        HVWindowQt::set_action(command.first, enabled, reason);
    }
    HVWindowQt::set_action(displayAction, !page_embedded(), std::string());
    update_close_commands(selection);
    selectionAction->setEnabled(record);
    // The actions are all set by now, so a failure here leaves them up to date. When the top box
    // fails, the bottom one is not updated.
    if (is_error(m_topButtons->update_buttons()) || is_error(m_bottomButtons->update_buttons()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVFinanceMainQt::update_close_commands(int selection) {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    // Both close commands are set on each call, whatever is selected. An id that names an account
    // but no budget leaves the budget command disabled with "No budget selected".
    for (bool account : {true, false}) {
        const CloseTexts& texts = account ? kAccountClose : kBudgetClose;
        QAction* action = account ? actionAccountClose : actionBudgetClose;
        const Closable found = closable(finance, selection, account);
        if (!found.found) {
            HVWindowQt::disable_action(action, texts.noSelection);
            continue;
        }
        action->setText(found.closed ? "Reopen" : "Close");
        const QString tip = found.closed ? texts.reopenTip : texts.closeTip;
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // Re-opening needs no settled record, so a closed one enables the command at once. An open
        // account with a transaction still uncleared gets it disabled with the reason.
        if (found.closed || found.settled)
            HVWindowQt::enable_action(action);
        else
            HVWindowQt::disable_action(action, texts.unsettledReason);
    }
}

// The question carries the state it asks for, so that the answer sets that
// state rather than flipping whatever the record holds by then.
void HVFinanceMainQt::ask_close(bool account) {
    const CloseTexts& texts = account ? kAccountClose : kBudgetClose;
    const int id = selection_id();
    const Closable found = closable(m_vezaz->finance_mgr(), id, account);
    if (!found.found) return;
    // The same condition as in update_close_commands, tested again at the moment of the command. A
    // closed record passes whatever its state, as it is about to be re-opened.
    if (!found.closed && !found.settled) {
        HVMessageBoxQt::show_message(texts.title, texts.refusal, this);
        return;
    }
    // The second part carries the wanted state: 1 to close, 0 to re-open. For an open account 12
    // this is HVId(12, 1, -1), and confirm_close reads the 1 back from m_seq.
    const HVId asked(id, found.closed ? 0 : 1, -1);
    const std::string question = found.closed ? texts.reopenQuestion : texts.closeQuestion;
    if (account)
        HVMessageBoxQt::ask_id(asked, this, &HVFinanceMainQt::confirm_close_account, texts.title, question,
                               HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
    else
        HVMessageBoxQt::ask_id(asked, this, &HVFinanceMainQt::confirm_close_budget, texts.title, question,
                               HVMessageBox::ButtonYes, HVMessageBox::ButtonNo, this);
}

// A record that changed meanwhile is checked again: one no longer settled is
// refused, one gone is left alone.
void HVFinanceMainQt::confirm_close(const std::string& answer, const HVId& id, bool account) {
    if (answer != HVMessageBox::ButtonYes) return;
    const CloseTexts& texts = account ? kAccountClose : kBudgetClose;
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    const Closable found = closable(finance, id.m_id, account);
    if (!found.found) return;
    // An m_seq of 0 asks for re-opening and skips the settled check below.
    const bool close = id.m_seq == 1;
    if (close && !found.settled) {
        HVMessageBoxQt::show_message(texts.title, texts.refusal, this);
        return;
    }
    // The change and its commit form one step, so the redraw comes after both. The lambda captures
    // locals by reference and therefore has to run before redraw_after returns.
    redraw_after([&] {
        set_closed(finance, id.m_id, account, close);
        return m_vezaz->save_changes(texts.label);
    });
}

// The dialog runs modally: what it left pending is committed once it has closed.
void HVFinanceMainQt::create_record(const std::function<int(const HVSlotQt&)>& create, const char* label) {
    // A result of 2 or more ends here with nothing committed, while 0 or 1 goes on to the save.
    // The same limit of 2 is used by the other commands that follow one step with another.
    if (show_step([&] { return create(HVSlotQt(this, kRefreshSlot)); }, HV_LOCATION) >= 2) return;
    redraw_after([this, label] { return m_vezaz->save_changes(label); });
}

void HVFinanceMainQt::on_actionAccountCreate_triggered() {
    create_record([this](const HVSlotQt& callback) { return HVDAccountEditQt::create_account(m_vezaz, callback, this); },
                  "Open Account");
}

void HVFinanceMainQt::on_actionBudgetCreate_triggered() {
    create_record([this](const HVSlotQt& callback) { return HVDBudgetEditQt::create_budget(m_vezaz, callback, this); },
                  "Open Budget");
}

// The id is tried as an account first and then as a budget. One that names neither, such as a
// parent row of the list, opens no editor and counts as success, so the window is still redrawn.
void HVFinanceMainQt::account_edited(int id) {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    const HVSlotQt callback(this, kRefreshSlot);
    redraw_after([&] {
        if (finance->find_account(id) != nullptr)
            return HVDAccountEditQt::edit_account(m_vezaz, id, false, callback, this);
        if (finance->find_budget(id) != nullptr) return HVDBudgetEditQt::edit_budget(m_vezaz, id, false, callback, this);
        // The cast makes this return an int like the editor calls above. A lambda with a deduced
        // return type does not compile when its returns differ in type.
        return static_cast<int>(HVErrC_ok);
    });
}

void HVFinanceMainQt::on_actionAccountClose_triggered() { ask_close(true); }

void HVFinanceMainQt::on_actionBudgetClose_triggered() { ask_close(false); }

void HVFinanceMainQt::confirm_close_account(string answer, HVId id) { confirm_close(answer, id, true); }

void HVFinanceMainQt::confirm_close_budget(string answer, HVId id) { confirm_close(answer, id, false); }

// A statement belongs to the window it is embedded in.
HVDStatementQt* HVFinanceMainQt::own_statement() const {
    // current() may give a statement that sits in another window. QWidget's window() yields the
    // top-level window around it, so one opened on its own or in a second finance window counts as
    // none here.
    HVDStatementQt* statement = HVDStatementQt::current();
    return statement != nullptr && statement->window() == this ? statement : nullptr;
}

// An embedded statement takes the action ahead of the register of the selection. With neither in
// front nothing is done, yet the display is still updated and the result is ok.
int HVFinanceMainQt::do_page_action(int action) {
    if (HVDStatementQt* statement = own_statement()) {
        HV_CHECK(statement->transaction_action(action));
    } else if (HVDFinRegisterQt* page = register_of(selection_id())) {
        HV_CHECK(page->do_action(action));
    }
    if (widget_mgr() != nullptr && is_error(widget_mgr()->update_display())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// do_page_action already updates the widget manager's display. The redraw flag adds a do_refresh
// on top, which Delete alone asks for, and a result of 2 or more skips it.
void HVFinanceMainQt::run_list_command(int action, bool redraw) {
    if (show_step([this, action] { return do_page_action(action); }, HV_LOCATION) < 2 && redraw) do_refresh();
}

// The code must equal the one paired with this action in update_toolbar. Otherwise the command
// would be enabled by the test for one action and carry out another.
void HVFinanceMainQt::on_actionEdit_triggered() { run_list_command(0, false); }

void HVFinanceMainQt::on_actionDelete_triggered() { run_list_command(1, true); }

void HVFinanceMainQt::on_actionClear_triggered() { run_list_command(2, false); }

void HVFinanceMainQt::on_actionUnClear_triggered() { run_list_command(3, false); }

void HVFinanceMainQt::on_actionBalance_triggered() { run_list_command(6, false); }

// The -1 stands where an existing transaction's id would go, as this one is new. The slot must be
// in the SLOT text form, leading 1 included, and must be declared in this class.
int HVFinanceMainQt::edit_new_transaction(int type, const HVDTransaction* from, const char* slot) {
    return HVDEntryEditQt::edit_transaction(m_vezaz, -1, type, selection_id(), false, from, HVSlotQt(this, slot),
                                            this);
}

void HVFinanceMainQt::new_transaction(int type) {
    // The display is updated as soon as the editor call returns with a result below 2. The
    // editor's own result comes separately, through kRefreshSlot.
    if (show_step([this, type] { return edit_new_transaction(type, nullptr, kRefreshSlot); }, HV_LOCATION) < 2 &&
        widget_mgr() != nullptr)
        show_step([this] { return widget_mgr()->update_display(); }, HV_LOCATION);
}

// The type is a character passed as an int, so 'E' arrives as 69. The four slots from here on
// differ in nothing else.
void HVFinanceMainQt::on_actionTransactionExpense_triggered() { new_transaction('E'); }

void HVFinanceMainQt::on_actionTransactionIncome_triggered() { new_transaction('I'); }

void HVFinanceMainQt::on_actionTransactionAccount_triggered() { new_transaction('A'); }

void HVFinanceMainQt::on_actionTransactionBudget_triggered() { new_transaction('B'); }

void HVFinanceMainQt::on_actionSummary_triggered() {
    show_step([this] { return HVDFinSummaryQt::open(m_vezaz, selection_id(), this); }, HV_LOCATION);
}

void HVFinanceMainQt::on_actionStatement_triggered() {
    show_step([this] { return HVDStatementQt::open(m_vezaz, selection_id(), this); }, HV_LOCATION);
}

// The search starts over every account; the search field only starts it.
void HVFinanceMainQt::on_actionFind_triggered() {
    show_step([this] { return HVDFinSearchQt::open(m_vezaz, std::string(), -1, this); }, HV_LOCATION);
}

void HVFinanceMainQt::search_enter() { on_actionFind_triggered(); }

// First link of a chain: the note window calls note_transaction, which opens the entry editor,
// which in turn reports to note_edit_finished. The links are slot names in text form, so a renamed
// slot must be changed in its string as well.
void HVFinanceMainQt::go_note(int noteId) {
    show_step([this, noteId] { return HVDFinNoteQt::open(m_vezaz, noteId, HVSlotQt(this, "1note_transaction( )"), this); },
              HV_LOCATION);
}

// The note goes only once the transaction made from it is committed.
void HVFinanceMainQt::note_transaction() {
    // Kept in a member because note_edit_finished receives just the editor's result and could not
    // tell which note it belongs to.
    m_noteId = HVDFinNoteQt::finished_note_id();
    show_step(
        [this] {
            // Type and template come from the same static transaction. Being static, it outlives
            // this call, so the pointer stays valid however long the editor is open.
            return edit_new_transaction(HVDFinNoteQt::s_transaction.trans_type(), &HVDFinNoteQt::s_transaction,
                                        "1note_edit_finished( int )");
        },
        HV_LOCATION);
}

void HVFinanceMainQt::note_edit_finished(int result) {
    const int noteId = m_noteId;
    // Cleared before the delete, so a further call of this slot finds -1 and deletes nothing.
    m_noteId = -1;
    // The delete is tried only for an ok result and a note id of 0 or more. Any other result keeps
    // the note and goes straight to the redraw, while a delete that returns 2 or more leaves
    // without one.
    if (result == HVErrC_ok && noteId >= 0 &&
        show_step([this, noteId] { return m_vezaz->delete_object(noteId, "Finished with note."); }, HV_LOCATION) >= 2)
        return;
    update_display_needed();
}

// The messages tell only of an exchange that took place.
void HVFinanceMainQt::on_actionExportBuffer_triggered() {
    // Stricter than the limit of 2 used elsewhere: a result of 1 already withholds the message.
    if (show_step([this] { return export_buffer(kBufferName); }, HV_LOCATION) == 0)
        HVMessageBoxQt::show_message(
            "Export", "Export from Harvolt Finance complete.\nYou can now load this data into other apps", this);
}

void HVFinanceMainQt::on_actionImportBuffer_triggered() {
    // Reads under the same kBufferName that the export writes to, so the two commands must keep
    // sharing that name.
    if (show_step([this] { return import_buffer(kBufferName, 0); }, HV_LOCATION) == 0)
        HVMessageBoxQt::show_message("Import", "Database import complete", this);
}
