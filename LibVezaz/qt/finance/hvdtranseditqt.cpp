// The transaction page's fields: filling them and the sides, the state marks, their apply,
// the completion from a similar one.
#include "LibVezaz/qt/finance/hvdtranseditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/widget/hvtexteditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shows one transaction in form fields and writes the user's changes back to it. A table keyed by
// the type letter decides which two sides the two combos stand for, and both directions use it.
// Redrawing runs from update_display through fill_form and fill_sides to show_marks; writing goes
// through apply, which commits to the database only when told to. Actions such as clearing or
// marking paid run between an apply and a redraw, so typed text reaches the transaction before the
// fields are refilled. The date and amount texts last shown are remembered to tell real edits from
// rounding.
const char kTitle[] = "Transaction Details";
const char kPickSide[] = "You will need to select account/budget.";

// One side of the transaction as a combo shows it.
struct SideBinding {
    // True makes the combo list accounts, false budgets; fill_side chooses the filler by it.
    bool accounts;
    // The member pointers are called on the transaction being edited, as in
    // (t.*binding->first.id)(), so one piece of code serves all four kinds of side.
    int (HVDTransaction::*id)() const;
    int (HVDTransaction::*state)() const;
    void (HVDTransaction::*set)(int);
};

// Which two sides each type shows, with the labels of the two combos.
struct TypeBinding {
    int type;
    const char* firstLabel;
    SideBinding first;
    const char* secondLabel;
    SideBinding second;
};

// kTypes copies these four bindings by value, so they have to be defined before it.
const SideBinding kFromAccount{true, &HVDTransaction::from_account, &HVDTransaction::from_state,
                               &HVDTransaction::set_from_account};
const SideBinding kToAccount{true, &HVDTransaction::to_account, &HVDTransaction::to_state,
                             &HVDTransaction::set_to_account};
const SideBinding kFromBudget{false, &HVDTransaction::from_budget, &HVDTransaction::from_budget_state,
                              &HVDTransaction::set_from_budget};
const SideBinding kToBudget{false, &HVDTransaction::to_budget, &HVDTransaction::to_budget_state,
                            &HVDTransaction::set_to_budget};

// For type 'A' both combos list accounts, the first bound to from_account and the second to
// to_account; for 'E' the first lists accounts and the second budgets. A new type needs a row here
// before its sides can be shown or saved.
const TypeBinding kTypes[] = {
    {'E', "From Account", kFromAccount, "From Budget", kFromBudget},
    {'I', "To Account", kToAccount, "To Budget", kToBudget},
    {'A', "From Account", kFromAccount, "To Account", kToAccount},
    {'B', "From Budget", kFromBudget, "To Budget", kToBudget},
};

// Gives null for a type without a row. fill_sides then leaves labels and combos alone, and apply
// writes neither side.
const TypeBinding* binding_of(int type) {
    for (const TypeBinding& each : kTypes)
        if (each.type == type) return &each;
    return nullptr;
}

// Used both when storing the details and when looking up organisations by them, so the lookup sees
// the text in its stored form.
std::string normalised(const std::string& text) {
    std::string out;
    return normalise_whitespace(out, text, true, true, true, true);
}

// The records as (name, id) pairs in name order, ids breaking ties; the
// closed ones only when asked for or selected.
template <class Record, class Count, class At>
int fill_combo(HVComboBoxQt* combo, bool openOnly, int id, const std::string& kind, Count count, At at) {
    // Clearing, filling and selecting would each emit index changes; blocking them keeps a refill
    // from looking like a choice made by the user.
    const QSignalBlocker blocker(combo);
    combo->clear();
    std::vector<std::pair<std::string, int>> items;
    bool found = false;
    for (int i = 0; i < count(); ++i) {
        const Record* record = at(i);
        if (record == nullptr) continue;
        // Noted even for a closed record, since this decides below whether a placeholder entry is
        // needed.
        found = found || record->id() == id;
        if (!openOnly || !record->is_closed() || record->id() == id) items.emplace_back(record->name(), record->id());
    }
    std::sort(items.begin(), items.end());
    // Only an unset side gets the blank entry, added ahead of the sorted names. Its id of -1 is
    // what ok_pressed later refuses.
    if (id == -1) combo->add_item(HVId(-1, -1, -1), std::string());
    for (const auto& item : items) combo->add_item(HVId(item.second, -1, -1), item.first);
    // An id with no matching record still gets an entry, for example "Account ID 12" for id 12.
    // The selection then keeps that id, and apply writes 12 back instead of moving the transaction
    // to another account.
    if (id >= 0 && !found) combo->add_item(HVId(id, -1, -1), kind + " ID " + std::to_string(id));
    combo->select_id(HVId(id, -1, -1));
    return HVErrC_ok;
}

// Asks for open records only, so a closed account or budget appears just when this transaction
// already uses it.
int fill_side(HVVezaz* database, HVComboBoxQt* combo, bool accounts, int id) {
    return accounts ? HVDTransEditQt::fill_account_combo(database, combo, true, id)
                    : HVDTransEditQt::fill_budget_combo(database, combo, true, id);
}

}  // namespace

HVDTransEditQt::HVDTransEditQt(HVVezaz* database, HVDTransaction* transaction, int value, QWidget* parent)
    : HVDEntryEditPageQt(database, transaction, value != 0, parent),
      m_vezaz(database),
      m_transaction(transaction),
      m_finished(false) {
    // Remembers which transactions were live when the page opened. drop_paid_copies compares
    // against this set, so it has to be taken before any action can create a copy.
    for (const HVDTransaction* each : database->finance_mgr()->live_transactions()) m_existing.insert(each->id());
    setup_ui(this);
    connect_form(false);
}

HVDTransEditQt::~HVDTransEditQt() = default;

std::ostream& HVDTransEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("TransactionQt", &out, indent);
    d.write_line("Base Class");
    return HVDEntryEditPageQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- icons and fillers

const QIcon& HVDTransEditQt::icon(StateIcon which) {
    // icon() uses the enum value as an index, so the files must stand in the order of StateIcon.
    // The array has StateIconCount slots; adding an enum value without a file would leave a null
    // pointer for the icon constructor.
    static const char* const files[StateIconCount] = {
        ":/HVVezazImages/images/32/TransCleared.png", ":/HVVezazImages/images/32/TransLocked.png",
        ":/HVVezazImages/images/32/TransPlanned.png", ":/HVVezazImages/images/32/TransPaid.png",
        ":/HVVezazImages/images/32/TransUnpaid.png",  ":/HVVezazImages/images/32/TransTodo.png"};
    // Built at the first call rather than at program start, because Qt's pixmap classes need a
    // running application object. The vector is never changed afterwards, so the returned
    // references stay valid.
    static const std::vector<QIcon> icons = [] {
        std::vector<QIcon> made;
        for (const char* file : files) made.emplace_back(file);
        return made;
    }();
    return icons[static_cast<size_t>(which)];
}

// The paid flag matters only in the default case: a cleared, locked or planned side shows that
// state whether or not it is paid.
const QIcon& HVDTransEditQt::state_icon(int state, bool paid) {
    switch (state) {
    case HVDTransaction::Cleared: return icon(ClearedIcon);
    case HVDTransaction::Locked: return icon(LockedIcon);
    case HVDTransaction::Planned: return icon(PlannedIcon);
    default: return icon(paid ? OpenPaidIcon : OpenUnpaidIcon);
    }
}

// Passes the manager's count and index access as lambdas, which lets accounts and budgets share
// fill_combo. Null records are skipped there.
int HVDTransEditQt::fill_account_combo(HVVezaz* database, HVComboBoxQt* combo, bool openOnly, int id) {
    HVFinanceMgr* manager = database->finance_mgr();
    return fill_combo<HVDAccount>(
        combo, openOnly, id, "Account", [manager] { return manager->account_count(); },
        [manager](int i) { return manager->account_at(i); });
}

int HVDTransEditQt::fill_budget_combo(HVVezaz* database, HVComboBoxQt* combo, bool openOnly, int id) {
    HVFinanceMgr* manager = database->finance_mgr();
    return fill_combo<HVDBudget>(
        combo, openOnly, id, "Budget", [manager] { return manager->budget_count(); },
        [manager](int i) { return manager->budget_at(i); });
}

// ---------------------------------------------------------------- redraw

int HVDTransEditQt::update_display() {
    if (!editing()) return HVErrC_ok;
    // Failures can come back as an error code or be thrown as HVErrDetails, so both routes are
    // handled and each passes on this location.
    try {
        if (is_error(fill_form())) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Overwrites the fields from the transaction, so text not yet applied is lost, except in modified
// notes. That is why act applies before it redraws.
int HVDTransEditQt::fill_form() {
    detailsField->set_text(m_transaction->summary(), true, false);
    organisationField->set_text(m_transaction->organisation(), true, false);
    // The same test guards date and amount in apply, so a field disabled here is not read back
    // there.
    const bool open = m_transaction->is_uncleared();
    m_shownDate = m_transaction->time().is_valid() ? m_transaction->time().to_text("%C") : std::string();
    dateField->set_text(m_shownDate, true, false);
    dateField->setEnabled(open);
    const double amount = m_transaction->amount();
    // A zero amount is shown as an empty field, and ok_pressed refuses an empty amount, so the
    // user has to type one.
    m_shownAmount = amount != 0 ? HVLocale::instance()->format_money(amount, std::string(), std::string()) : "";
    amountField->set_text(m_shownAmount, true, false);
    amountField->setEnabled(open);
    // The notes are read back only on Ok: a redraw keeps what the user typed.
    if (!notesField->document()->isModified()) notesField->set_text(m_transaction->text());
    // Both stay 0 when the type has no binding, and show_marks then sets no icon on either combo.
    int firstState = 0;
    int secondState = 0;
    if (is_error(fill_sides(firstState, secondState))) return trace_error(HV_LOCATION);
    show_marks(firstState, secondState);
    return HVErrC_ok;
}

// Fills labels and combos from the type's binding and hands both states back to the caller. The
// states are looked up by the id on each side.
int HVDTransEditQt::fill_sides(int& firstState, int& secondState) {
    const TypeBinding* binding = binding_of(m_transaction->trans_type());
    if (binding == nullptr) return HVErrC_ok;
    const HVDTransaction& t = *m_transaction;
    accountLabel->setText(binding->firstLabel);
    budgetLabel->setText(binding->secondLabel);
    const int firstId = (t.*binding->first.id)();
    const int secondId = (t.*binding->second.id)();
    if (is_error(fill_side(m_vezaz, accountCombo, binding->first.accounts, firstId))) return trace_error(HV_LOCATION);
    if (is_error(fill_side(m_vezaz, budgetCombo, binding->second.accounts, secondId)))
        return trace_error(HV_LOCATION);
    // Relies on the numeric order of the states: from Cleared upwards a side can no longer be
    // moved to another account or budget. apply makes the same comparison before writing, so the
    // two must change together.
    accountCombo->setEnabled((t.*binding->first.state)() < HVDTransaction::Cleared);
    budgetCombo->setEnabled((t.*binding->second.state)() < HVDTransaction::Cleared);
    firstState = t.state_for(firstId);
    secondState = t.state_for(secondId);
    return HVErrC_ok;
}

// The marks are set with their signals blocked: a redraw restamps no side.
void HVDTransEditQt::show_marks(int firstState, int secondState) {
    const bool paid = m_transaction->is_paid();
    // The icon belongs to the current entry, not to the combo. Refilling discards the entries, so
    // this has to run after fill_sides.
    if (firstState != 0) accountCombo->setItemIcon(accountCombo->currentIndex(), state_icon(firstState, paid));
    if (secondState != 0) budgetCombo->setItemIcon(budgetCombo->currentIndex(), state_icon(secondState, paid));
    const QSignalBlocker a(accountClear);
    const QSignalBlocker b(budgetClear);
    const QSignalBlocker e(estimateButton);
    accountClear->setVisible(firstState != HVDTransaction::Locked);
    accountClear->setChecked(firstState == HVDTransaction::Cleared);
    budgetClear->setVisible(secondState != HVDTransaction::Locked);
    budgetClear->setChecked(secondState == HVDTransaction::Cleared);
    const bool locked = firstState == HVDTransaction::Locked || secondState == HVDTransaction::Locked;
    const bool cleared = firstState == HVDTransaction::Cleared || secondState == HVDTransaction::Cleared;
    // One locked side hides the estimate button. With one side cleared and none locked it stays
    // visible but disabled, and it is checked only when both sides are planned.
    estimateButton->setVisible(!locked);
    estimateButton->setEnabled(!cleared);
    estimateButton->setChecked(firstState == HVDTransaction::Planned && secondState == HVDTransaction::Planned);
    todoButton->setVisible(m_transaction->used_sides_uncleared());
    todoButton->setIcon(icon(paid ? OpenUnpaidIcon : TodoIcon));
}

// ---------------------------------------------------------------- write-back

// Date and amount are read back only when their text differs from the last
// redraw's: the "%C" text drops seconds and the money text rounds.
int HVDTransEditQt::apply(bool ok) {
    if (!editing()) return HVErrC_ok;
    HVDTransaction& t = *m_transaction;
    t.set_summary(normalised(detailsField->get_text()));
    t.set_organisation(normalised(organisationField->get_text()));
    if (t.is_uncleared()) {
        const std::string dateText = dateField->get_text();
        if (dateText != m_shownDate) {
            HVDate date;
            date.set_from_expression(dateText, nullptr, nullptr);
            t.set_time(HVDateSlot::from_date(date));
            // Remembering the text just applied keeps the next apply from evaluating the same date
            // expression again when no redraw came between.
            m_shownDate = dateText;
        }
        const std::string amountText = amountField->get_text();
        if (amountText != m_shownAmount) {
            t.set_amount_text(amountText);
            m_shownAmount = amountText;
        }
    }
    t.set_text(notesField->get_text());
    if (const TypeBinding* binding = binding_of(t.trans_type())) {
        // An empty combo has no choice to store, so the side keeps its id. For type 'I' the first
        // combo writes through set_to_account and the second through set_to_budget.
        if ((t.*binding->first.state)() < HVDTransaction::Cleared && accountCombo->count() > 0)
            (t.*binding->first.set)(accountCombo->current_id().m_id);
        if ((t.*binding->second.state)() < HVDTransaction::Cleared && budgetCombo->count() > 0)
            (t.*binding->second.set)(budgetCombo->current_id().m_id);
    }
    if (!ok) return HVErrC_ok;
    try {
        if (is_error(m_database->commit_edit(t.id(), "Edit Transaction"))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    // Reached only after a successful commit; a failed one leaves the flag false. It is set before
    // update, so a failing update does not take it back.
    m_finished = true;
    if (is_error(m_vezaz->update(2))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Discards the result, so an error code from apply is not shown here; act and ok_pressed wrap the
// same call in show_step instead.
void HVDTransEditQt::formChanged() { apply(false); }

void HVDTransEditQt::update_form() { HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION); }

// ---------------------------------------------------------------- actions

void HVDTransEditQt::act(const std::function<int()>& action) {
    if (!editing()) return;
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (HVDEntryEditQt::show_step(action, HV_LOCATION) >= 2) return;
    HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION);
}

void HVDTransEditQt::account_cleared(bool checked) {
    act([this, checked] {
        m_transaction->set_first_side_cleared(checked);
        return HVErrC_ok;
    });
}

void HVDTransEditQt::budget_cleared(bool checked) {
    act([this, checked] {
        m_transaction->set_second_side_cleared(checked);
        return HVErrC_ok;
    });
}

void HVDTransEditQt::estimate_pressed(bool checked) {
    act([this, checked] {
        m_transaction->set_estimate(checked);
        return HVErrC_ok;
    });
}

// Can add further transactions at once, outside this page's own edit, which is why cancel_pressed
// has to look for them.
void HVDTransEditQt::paid_pressed() {
    act([this] {
        m_vezaz->finance_mgr()->mark_paid(m_transaction);
        return HVErrC_ok;
    });
}

int HVDTransEditQt::autofill() {
    return is_error(m_vezaz->finance_mgr()->autofill_from_similar(m_transaction)) ? trace_error(HV_LOCATION)
                                                                                   : HVErrC_ok;
}

void HVDTransEditQt::on_organisationField_editingFinished() {
    act([this] { return autofill(); });
}

// Spells out the sequence of act because the focus may move to the date only if every step
// succeeded, and act does not report that.
void HVDTransEditQt::completer_selected() {
    if (!editing()) return;
    if (HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION) >= 2) return;
    if (HVDEntryEditQt::show_step([this] { return autofill(); }, HV_LOCATION) >= 2) return;
    if (HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION) >= 2) return;
    dateField->setFocus(Qt::OtherFocusReason);
}

void HVDTransEditQt::on_dateField_editingFinished() {
    if (editing()) emit do_initialise_repeat();
}

// Offers organisations for the details just typed and fills in the first one if the transaction
// has none yet.
void HVDTransEditQt::on_detailsField_editingFinished() {
    if (!editing()) return;
    std::vector<std::string> organisations;
    std::string suggestion;
    m_vezaz->finance_mgr()->recent_organisations(organisations, &suggestion, normalised(detailsField->get_text()));
    // This transaction's own empty organisation (and any other empty one) is no suggestion.
    organisations.erase(std::remove(organisations.begin(), organisations.end(), std::string()), organisations.end());
    // Replaces the manager's own suggestion with the first entry left after filtering. From "",
    // "Shop", "Bank" the choices become Shop and Bank, and Shop is suggested.
    suggestion = organisations.empty() ? std::string() : organisations.front();
    if (m_transaction->organisation().empty() && !suggestion.empty()) {
        m_transaction->set_organisation(suggestion);
        // The redraw puts the new organisation into its field. Without it the next apply would
        // read the old empty text and wipe the suggestion again.
        if (HVDEntryEditQt::show_step([this] { return update_display(); }, HV_LOCATION) >= 2) return;
    }
    organisationField->m_completer.set_choices(organisations);
}

// ---------------------------------------------------------------- Ok and Cancel

void HVDTransEditQt::refuse(const char* text) { HVMessageBoxQt::show_message(kTitle, text, this); }

// Checks details, date, amount and both sides in turn and stops at the first one missing, before
// anything is written.
void HVDTransEditQt::ok_pressed() {
    if (!editing()) return;
    const std::string dateText = dateField->get_text();
    if (detailsField->get_text().empty()) return refuse("You will need to fill in the transaction details.");
    // A transaction stored without a time would get the load time at the next load.
    if (dateText.empty() || !HVDate::parse_expression(dateText).is_valid())
        return refuse("You will need to fill in the transaction date.");
    if (amountField->get_text().empty()) return refuse("You will need to fill in the transaction amount.");
    // A negative id is the blank entry that fill_combo adds for an unset side.
    if (accountCombo->current_id().m_id < 0 || budgetCombo->current_id().m_id < 0) return refuse(kPickSide);
    // Losing focus while the dialog closes could emit editingFinished, which would start an
    // autofill or a repeat setup in the middle of Ok.
    organisationField->blockSignals(true);
    dateField->blockSignals(true);
    // Only brings the transaction object up to date; nothing is committed by this call. The
    // dialog's own ok_pressed follows if the severity stays below 2.
    const int severity = HVDEntryEditQt::show_step([this] { return apply(false); }, HV_LOCATION);
    if (severity < 2 && m_dialog != nullptr) m_dialog->ok_pressed();
}

void HVDTransEditQt::cancel_pressed() {
    if (!editing()) return;
    // Comes before the base class's cancel because it still needs the transaction's id.
    drop_paid_copies();
    m_finished = true;
    HVDEntryEditPageQt::cancel_pressed();
}

// The paid mark on a repeating transaction makes paid copies at once; Cancel
// ends in no change, so they go too.
void HVDTransEditQt::drop_paid_copies() {
    const int id = m_transaction->id();
    std::vector<int> copies;
    // The ids are collected first, since deleting inside this loop could change the list being
    // walked. If transaction 5 was opened while 8 already existed and 9 appeared since, both
    // linked to 5, only 9 is deleted.
    for (const HVDTransaction* each : m_vezaz->finance_mgr()->live_transactions())
        if (each->linked_repeat() == id && m_existing.count(each->id()) == 0) copies.push_back(each->id());
    for (int copy : copies)
        HVDEntryEditQt::show_step([this, copy] { return m_database->delete_object(copy, "Delete transaction"); },
                                  HV_LOCATION);
}

// ---------------------------------------------------------------- focus and date

int HVDTransEditQt::focus_first() {
    focus_details();
    return HVErrC_ok;
}

void HVDTransEditQt::focus_details() { detailsField->setFocus(Qt::OtherFocusReason); }

void HVDTransEditQt::date_browse() {
    HVDEntryEditQt::show_step(
        [this] {
            // Hands date_set over as the callback, so the chosen date arrives there and not as a
            // result here. The picker starts from the date now typed in the field, applied or not.
            return HVDateTimeSelectQt::pick_date(this, &HVDTransEditQt::date_set, true,
                                                 HVDate::parse_expression(dateField->get_text()), this);
        },
        HV_LOCATION);
}

// Uses the same "%C" format as fill_form. Picking the date already shown therefore gives identical
// text, and apply leaves the stored time with its seconds untouched.
void HVDTransEditQt::date_set(HVDate date) { dateField->set_text(date.format("%C"), false, false); }
