// The transaction view's redraw and actions: edit, delete, clear, un-clear, end the
// estimate and pay.
#include "LibVezaz/qt/finance/hvdtransviewqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/qt/hvdentryviewqt.h"
#include "LibVezaz/qt/hvdeventviewqt.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QPushButton>

#include <string>

namespace {

// Redraws the page of one transaction and runs the actions behind its buttons. A button's slot
// goes through act to view_command, which looks the transaction up by its id, passes the action to
// edit, ask_delete or change, then redraws the page and emits do_update_display. Deletion takes a
// second path: ask_delete puts the question and confirm_delete does the work when the answer
// comes. The side to clear from is shared by all pages in m_accountID and copied by set_entry, so
// set_account_id has to be called before it.
const char kYes[] = "Yes#Default#Shortcut:y";
const char kNo[] = "No#Escape#Shortcut:n";
const char kDeleteLabel[] = "Delete transaction";

// The undo label of each in-place action, by its number.
const char* change_label(int action) {
    // Edit, delete and unknown numbers give null, which change takes as nothing to do. A new
    // in-place action therefore needs a label here before it has an effect.
    switch (action) {
    case HVFinanceData::ClearAction: return "Clear Transaction";
    case HVFinanceData::UnclearAction: return "Un-Clear Transaction";
    case HVFinanceData::NotEstimateAction: return "Mark as not an estimate";
    case HVFinanceData::PaidAction: return "Mark as paid";
    default: return nullptr;
    }
}

}  // namespace

// Stays -1 until set_account_id is first called.
int HVDTransViewQt::m_accountID = -1;

HVDTransViewQt::HVDTransViewQt(QWidget* parent)
    : HVDEntryViewBaseQt(parent),
      m_transactionId(-1),
      m_sideId(-1),
      unclearButton(nullptr),
      clearButton(nullptr),
      paidButton(nullptr),
      estimateButton(nullptr),
      deleteButton(nullptr),
      editButton(nullptr) {
    // The form comes first, because connect_buttons puts its buttons into the bar and connects the
    // details field that setup_ui creates.
    setup_ui(this);
    connect_buttons();
}

HVDTransViewQt::~HVDTransViewQt() = default;

std::ostream& HVDTransViewQt::dump(std::ostream& out, int indent) const {
    HVDump d("TransDetailsQt", &out, indent);
    d.add("m_accountID", dump_text(m_accountID));
    d.write_line("Base Class");
    return HVDEntryViewBaseQt::dump(out, indent + 1);
}

void HVDTransViewQt::set_account_id(int id) { m_accountID = id; }

// Null both when no database is set and when the base holds one of another type, so callers have
// one case to test.
HVVezaz* HVDTransViewQt::vezaz() const { return dynamic_cast<HVVezaz*>(m_database); }

// The pointer is good for the moment of use; keep the id, not the result, across anything that can
// delete or reload records.
HVDTransaction* HVDTransViewQt::transaction() const {
    HVVezaz* database = vezaz();
    return database == nullptr ? nullptr : database->finance_mgr()->find_transaction(m_transactionId);
}

int HVDTransViewQt::set_entry(HVVezaz* database, HVDTransaction* transaction, int flag, int count, QObject* owner) {
    // A null transaction becomes id -1, and the page is then drawn without details.
    m_transactionId = transaction == nullptr ? -1 : transaction->id();
    // Copied so that an open page keeps its side: set while the account is 7, it goes on clearing
    // for 7 after another list has called set_account_id(9).
    m_sideId = m_accountID;
    if (is_error(init_view(database, transaction, flag, count, qobject_cast<HVDEntryViewQt*>(owner), buttonBox)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The finance data decides for a list of one id, seen from this page's side. The tooltip it fills
// in is dropped, as the yes or no is all that the buttons need.
bool HVDTransViewQt::action_allowed(int action) const {
    const HVDTransaction* t = transaction();
    if (t == nullptr) return false;
    std::string tooltip;
    HVIdList ids;
    ids.add_unique(t->make_id(-1));
    return HVFinanceData::transaction_action_text(action, tooltip, vezaz(), ids, m_sideId);
}

// ---------------------------------------------------------------- redraw

int HVDTransViewQt::update_display() {
    if (is_error(HVDEntryViewBaseQt::update_display())) return trace_error(HV_LOCATION);
    // The base's entry follows the lookup, so it never outlives the record.
    m_entry = transaction();
    // Edit and delete keep their place and are greyed when not allowed, while the buttons for the
    // in-place actions disappear.
    editButton->setEnabled(action_allowed(HVFinanceData::EditAction));
    deleteButton->setEnabled(action_allowed(HVFinanceData::DeleteAction));
    clearButton->setVisible(action_allowed(HVFinanceData::ClearAction));
    estimateButton->setVisible(action_allowed(HVFinanceData::NotEstimateAction));
    unclearButton->setVisible(action_allowed(HVFinanceData::UnclearAction));
    paidButton->setVisible(action_allowed(HVFinanceData::PaidAction));
    // Without a transaction the field is set to an empty text, so the details of a deleted one do
    // not stay on the page.
    const std::string details =
        m_entry == nullptr ? std::string() : HVFinanceData::transaction_details_markup(vezaz(), m_transactionId);
    detailsField->set_text_keep_scroll(details);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- actions

int HVDTransViewQt::view_command(int command) {
    // The lookup is repeated here because the record may have gone since the last redraw. In that
    // case the action is skipped, but the page is still redrawn and the host told.
    m_entry = transaction();
    if (m_entry != nullptr) {
        int status = HVErrC_ok;
        try {
            switch (command) {
            case HVFinanceData::EditAction: status = edit(); break;
            case HVFinanceData::DeleteAction: ask_delete(); break;
            // Whatever is neither edit nor delete goes to change, which ignores numbers it has no
            // label for.
            default: status = change(command); break;
            }
        } catch (const HVErrDetails&) {
            rethrow_traced_error(HV_LOCATION);
        }
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    emit do_update_display();
    return HVErrC_ok;
}

// The editor runs modally; its end closes the viewer.
int HVDTransViewQt::edit() {
    if (is_error(HVDEntryEditQt::edit_entry(vezaz(), m_transactionId, false, HVSlotQt(this, "1close_pressed( )"),
                                            dialog_parent(this))))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDTransViewQt::ask_delete() {
    HVIdList ids;
    // The lookup is used without a test for null, so this may run only while the transaction
    // exists; view_command has checked that just before.
    ids.add_unique(transaction()->make_id(-1));
    HVMessageBoxQt::ask_id_list(ids, this, &HVDTransViewQt::confirm_delete, "Delete Transaction",
                                "Are you sure you want to delete?", kYes, kNo, window());
}

// Saved at once as a step of its own: left to the next save, the change
// joined an unrelated step, whose undo took it back too.
int HVDTransViewQt::change(int action) {
    const char* label = change_label(action);
    if (label == nullptr) return HVErrC_ok;
    HVVezaz* database = vezaz();
    HVIdList ids;
    ids.add_unique(transaction()->make_id(-1));
    if (is_error(HVFinanceData::apply_transaction_action(database, action, ids, m_sideId)))
        return trace_error(HV_LOCATION);
    // Paying also runs the daily update, and does so before the save, so that what it changes
    // falls into the same undo step as the payment.
    if (action == HVFinanceData::PaidAction && is_error(database->finance_mgr()->daily_update(2)))
        return trace_error(HV_LOCATION);
    if (is_error(database->save_changes(label))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// ---------------------------------------------------------------- slots

void HVDTransViewQt::act(int action, bool close) {
    // A failure is shown by show_step and its severity is not used, so the viewer closes on
    // request whatever the result.
    HVDEntryEditQt::show_step([this, action] { return view_command(action); }, HV_LOCATION);
    if (close) emit widget_closed(HVErrC_ok);
}

// Nothing is closed here, since edit gives the editor a slot that closes the viewer when the
// editor ends.
void HVDTransViewQt::edit_pressed() { act(HVFinanceData::EditAction, false); }

void HVDTransViewQt::delete_pressed() { act(HVFinanceData::DeleteAction, true); }

void HVDTransViewQt::clear_pressed() { act(HVFinanceData::ClearAction, true); }

void HVDTransViewQt::unclear_pressed() { act(HVFinanceData::UnclearAction, true); }

// The viewer stays open, and the redraw in view_command hides the button once the action is no
// longer allowed.
void HVDTransViewQt::estimate_pressed() { act(HVFinanceData::NotEstimateAction, false); }

void HVDTransViewQt::paid_pressed() { act(HVFinanceData::PaidAction, false); }

void HVDTransViewQt::anchor_clicked(QUrl url) { HVDEventViewQt::follow_record_link(this, url); }

// ---------------------------------------------------------------- deletion

void HVDTransViewQt::confirm_delete(string answer, HVIdList ids) {
    HVVezaz* database = vezaz();
    if (answer != kYes || database == nullptr) return;
    for (const HVId& id : ids) {
        const HVDTransaction* t = database->finance_mgr()->find_transaction(id.m_id);
        if (t == nullptr) continue;
        std::string reason;
        // A refused transaction gets its message and the loop goes on with the next id.
        if (!t->can_delete(reason)) {
            HVMessageBoxQt::show_message(kDeleteLabel, reason, window());
            continue;
        }
        const int one = id.m_id;
        // A severity of 2 or more leaves the remaining ids alone and skips the signal below.
        if (HVDEntryEditQt::show_step([this, one] { return delete_one(one); }, HV_LOCATION) >= 2) return;
    }
    emit do_update_display();
}

// Uses the base's database pointer without a test; confirm_delete has already made sure that it is
// set.
int HVDTransViewQt::delete_one(int id) {
    if (is_error(m_database->delete_object(id, kDeleteLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
