// The bulk change dialog's work: the common values of the selection, the change chosen,
// its confirmation and its apply.
#include "LibVezaz/qt/finance/hvdfinbulkeditqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvlabelqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/dialog/hvmessageboxqt.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/qt/finance/hvdtranseditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Changes one property of many transactions at once. Opening drops ids that no longer exist and
// sends a single remaining transaction to the ordinary editor. The dialog first gathers the values
// the selection has in common and counts its uncleared sides, which decide the changes on offer.
// Choosing one redraws the form; Ok reads the form into a Change and asks a question, and a
// positive answer reads it again, applies it to the transactions it can reach, and saves once. The
// chosen kind travels as its display name and is turned back into a number where needed.
const char kTitle[] = "Bulk Change";
// Serves both as the button passed to the question and as the answer confirm_apply compares with,
// so both places must use this constant.
const char kOk[] = "Ok#Default";
const char kCancel[] = "Cancel#Escape";

// The changes offered, in the chooser's order.
enum Kind { ChangeNone, ChangeDescription, ChangeOrganisation, ChangeDate, ChangeAmount, ChangeAccount,
            ChangeToAccount, ChangeFromAccount, ChangeBudget, ChangeToBudget, ChangeFromBudget, KindCount };
// Indexed by Kind, as are kKindWords and the offered array in add_changes, so a new or moved kind
// has to be placed alike in all of them. The names are also keys for kind_of and must stay
// distinct.
const char* const kKindNames[KindCount] = {"<Please Select>", "Description", "Organisation", "Date",
                                           "Amount",          "Account",     "To Account",   "From Account",
                                           "Budget",          "To Budget",   "From Budget"};
// What the question calls the field.
const char* const kKindWords[KindCount] = {"",        "description", "organisation", "date",
                                           "amount",  "account",     "To Account",   "From Account",
                                           "budget",  "To Budget",   "From Budget"};

// A text that matches no name, such as the empty text of a combo box without a choice, counts as
// ChangeNone.
int kind_of(const std::string& name) {
    for (int kind = 0; kind < KindCount; ++kind)
        if (name == kKindNames[kind]) return kind;
    return ChangeNone;
}

bool is_account_kind(int kind) { return kind == ChangeAccount || kind == ChangeToAccount || kind == ChangeFromAccount; }
// Relies on the order of the enum: each kind from ChangeAccount on changes an account or budget
// side.
bool is_side_kind(int kind) { return kind >= ChangeAccount; }
// "Account" and "Budget" name the record to replace, on either side.
bool replaces_record(int kind) { return kind == ChangeAccount || kind == ChangeBudget; }

// The sides in the order of the dialog's side counts: to account, from
// account, to budget, from budget.
int side_id(const HVDTransaction& t, int side) {
    switch (side) {
    case 0: return t.to_account();
    case 1: return t.from_account();
    case 2: return t.to_budget();
    default: return t.from_budget();
    }
}

bool side_uncleared(const HVDTransaction& t, int side) {
    switch (side) {
    case 0: return t.to_uncleared();
    case 1: return t.from_uncleared();
    case 2: return t.to_budget_uncleared();
    default: return t.from_budget_uncleared();
    }
}

void set_side(HVDTransaction& t, int side, int id) {
    switch (side) {
    case 0: t.set_to_account(id); break;
    case 1: t.set_from_account(id); break;
    case 2: t.set_to_budget(id); break;
    default: t.set_from_budget(id); break;
    }
}

bool is_account_side(int side) { return side < 2; }

// The sides a change of that kind reaches, as the first and one past the last index.
std::pair<int, int> sides_of(int kind) {
    // ChangeBudget gives {2, 4}, so a loop visits sides 2 and 3; ChangeFromBudget gives {3, 4} and
    // visits side 3 alone. Kinds that touch no side get an empty range.
    switch (kind) {
    case ChangeAccount: return {0, 2};
    case ChangeToAccount: return {0, 1};
    case ChangeFromAccount: return {1, 2};
    case ChangeBudget: return {2, 4};
    case ChangeToBudget: return {2, 3};
    case ChangeFromBudget: return {3, 4};
    default: return {0, 0};
    }
}

// With an old id, the side must name it; without, it must be in use. Either
// way it must not be cleared.
bool side_reached(const HVDTransaction& t, int side, int oldId) {
    // With old id 5, a side holding 5 is reached and one holding 7 is not. With old id -1, both
    // are reached, but an unused side holding -1 is not. In each case the side must also be
    // uncleared.
    const int id = side_id(t, side);
    return (oldId >= 0 ? id == oldId : id >= 0) && side_uncleared(t, side);
}

bool reads_as_number(const std::string& text) {
    const std::string plain = HVLocale::instance()->to_plain_number(text);
    // Tested apart, since strtod on an empty text stops at its end at once and would look like a
    // full match.
    if (plain.empty()) return false;
    char* end = nullptr;
    std::strtod(plain.c_str(), &end);
    // The whole text must have been consumed: for "12x" the end pointer rests on the x, so it is
    // refused.
    return end != nullptr && *end == '\0';
}

std::string money(double value) { return HVLocale::instance()->format_money(value, std::string(), std::string()); }

// Adds a trace only to a failure; any other status passes through as it came.
int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }

// The ids of the selection that still name a transaction, in order.
HVIdList existing(HVVezaz* vezaz, const HVIdList& selection) {
    // Dropping stale ids here lets open choose by the number of transactions that really remain.
    HVIdList found;
    for (const HVId& id : selection)
        if (vezaz->finance_mgr()->find_transaction(id.m_id) != nullptr) found.append(id);
    return found;
}

}  // namespace

HVDFinBulkEditQt::HVDFinBulkEditQt(HVVezaz* vezaz, const HVIdList& selection, QWidget* parent)
    : HVDialogQt(parent),
      m_vezaz(vezaz),
      m_transactions(false),
      m_time(HVDate::end_of_time()),
      m_amount(0),
      m_changeable(0),
      m_shownKind(ChangeNone) {
    // collect_common only ever adds to these counts, so they have to start at zero.
    std::fill(m_sideCounts, m_sideCounts + SideCount, 0);
    setup_ui();
    for (const HVId& id : selection)
        if (HVDTransaction* t = vezaz->finance_mgr()->find_transaction(id.m_id)) m_transactions.add(t);
    // Comes last because it reads the collected transactions and uses the widgets made by
    // setup_ui.
    initialise();
}

HVDFinBulkEditQt::~HVDFinBulkEditQt() = default;

int HVDFinBulkEditQt::open(HVVezaz* vezaz, const HVIdList& selection, const HVSlotQt& callback, QWidget* parent) {
    try {
        if (vezaz == nullptr) return report_user_error(HVErrC_NullPointer, HV_LOCATION, "Null pointer supplied.");
        // The size is judged after filtering: of three selected ids with two gone, one is left and
        // the ordinary entry editor opens. With none left, nothing opens and the call still
        // succeeds.
        const HVIdList found = existing(vezaz, selection);
        if (found.size() == 0) return HVErrC_ok;
        if (found.size() == 1)
            return traced(HVDEntryEditQt::edit_entry(vezaz, found.first_id(), false, callback, parent), HV_LOCATION);
        // A QPointer becomes null if the dialog is destroyed elsewhere, so it does not dangle
        // while the dialog runs.
        QPointer<HVDFinBulkEditQt> dialog = new HVDFinBulkEditQt(vezaz, found, parent);
        // A callback without a receiver or a slot is taken as none. The leading 2 is the mark Qt's
        // SIGNAL macro puts before a signal's name.
        if (callback.receiver() != nullptr && !callback.slot().empty() &&
            is_error(callback.connect(dialog, "2finished_closing( int )", Qt::AutoConnection))) {
            // The dialog has not been run at this point, so it is deleted here; the status is
            // taken first and returned afterwards.
            const int status = trace_error(HV_LOCATION);
            delete dialog.data();
            return status;
        }
        if (is_error(run_dialog(dialog))) return trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVDFinBulkEditQt::dump(std::ostream& out, int indent) const {
    HVDump d("BulkChangeQt", &out, indent);
    d.write_line("Base Class");
    return HVDialogQt::dump(out, indent + 1);
}

// ---------------------------------------------------------------- set-up

void HVDFinBulkEditQt::initialise() {
    buttonBox->set_linked_box(mButtonBox);
    buttonBox->add_ok_cancel_connected(this, &HVDFinBulkEditQt::ok_pressed, this, &HVDFinBulkEditQt::cancel_pressed);
    buttonBox->add_help_button(this, "fin_data.html", "Make bulk changes to a group of transactions.");
    connect(this, &HVDialogQt::reject_dialog, this, &HVDFinBulkEditQt::cancel_pressed);
    // Must run before add_changes, which decides what to offer from the counts and id lists
    // gathered here.
    collect_common();
    add_changes();
    // Connected only once the chooser is filled, so building the list does not trigger
    // update_display.
    connect(changeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HVDFinBulkEditQt::combo_changed);
}

void HVDFinBulkEditQt::collect_common() {
    for (int i = 0; i < m_transactions.size(); ++i) {
        const HVDTransaction& t = *m_transactions.at(i);
        // The first transaction supplies the candidates and each later one can only cancel them. A
        // cancelled value does not come back: amounts 5, 7, 5 give 5, then 0, and the last 5
        // differs from 0 and leaves it at 0.
        if (i == 0) {
            m_description = t.summary();
            m_organisation = t.organisation();
            m_time = t.when();
            m_amount = t.amount();
        } else {
            if (t.summary() != m_description) m_description.clear();
            if (t.organisation() != m_organisation) m_organisation.clear();
            if (t.time() != HVDateSlot::from_date(m_time)) m_time = HVDate::end_of_time();
            // A NaN differs from everything, itself included.
            if (!(t.amount() == m_amount)) m_amount = 0;
        }
        bool changeable = true;
        for (int side = 0; side < SideCount; ++side) {
            const int id = side_id(t, side);
            // An unused side neither blocks the date and amount nor adds to a count.
            if (id < 0) continue;
            // One cleared side bars the transaction from date and amount changes, but the loop
            // goes on so that its other sides still count. With a cleared from account and an
            // uncleared to budget, m_changeable stays as it was while the to budget count rises by
            // one.
            if (t.state_for(id) >= HVDTransaction::Cleared) {
                changeable = false;
                continue;
            }
            ++m_sideCounts[side];
            // Each id is listed once, in the order first met, and only from an uncleared side, so
            // every record offered for replacing has at least one side that can change.
            std::vector<int>& ids = is_account_side(side) ? m_accountIds : m_budgetIds;
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
        // A transaction with no sides in use also counts, as nothing on it is cleared.
        if (changeable) ++m_changeable;
    }
}

void HVDFinBulkEditQt::add_changes() {
    // Entries stand in the order of Kind. The first three are open to any selection; the others
    // appear only if at least one transaction or side could take the change.
    const bool offered[KindCount] = {true,
                                     true,
                                     true,
                                     m_changeable > 0,
                                     m_changeable > 0,
                                     !m_accountIds.empty(),
                                     m_sideCounts[ToAccount] > 0,
                                     m_sideCounts[FromAccount] > 0,
                                     !m_budgetIds.empty(),
                                     m_sideCounts[ToBudget] > 0,
                                     m_sideCounts[FromBudget] > 0};
    // Clearing and filling move the current index, and the blocker keeps those moves from reaching
    // combo_changed.
    const QSignalBlocker blocker(changeCombo);
    changeCombo->clear();
    // The items all carry the same id and are told apart by their text. The position would not do,
    // because left-out kinds shift it: without Date and Amount, Account sits at index 3 while
    // ChangeAccount is 5.
    for (int kind = 0; kind < KindCount; ++kind)
        if (offered[kind]) changeCombo->add_item(HVId(0, -1, -1), kKindNames[kind]);
}

// ---------------------------------------------------------------- display

int HVDFinBulkEditQt::update_display() {
    try {
        // Everything is hidden first, so each kind only has to show what it needs and nothing
        // remains from the kind shown before.
        for (QWidget* each : std::initializer_list<QWidget*>{fromLabel, fromField, fromCombo, toLabel, toField, toCombo})
            each->hide();
        const int kind = kind_of(changeCombo->current_text());
        // The same kind as last time means a redraw, which keeps the records chosen in the combo
        // boxes; a new kind starts afresh, as its ids may belong to budgets instead of accounts.
        const bool redraw = kind == m_shownKind;
        m_shownKind = kind;
        const int all = m_transactions.size();
        int reached = all;
        switch (kind) {
        case ChangeNone: break;
        case ChangeDescription: show_from_text(m_description); break;
        case ChangeOrganisation: show_from_text(m_organisation); break;
        case ChangeDate:
            show_from_text(m_time.is_valid() ? m_time.format("%C") : std::string());
            reached = m_changeable;
            break;
        case ChangeAmount:
            // Zero is what collect_common leaves when the amounts differ, so the old value is then
            // not shown at all.
            show_from_text(m_amount > 0 ? money(m_amount) : std::string());
            reached = m_changeable;
            break;
        default:
            // A To or From kind covers one side, so the start of its range is also its place in
            // m_sideCounts: ChangeToBudget has {2, 3} and reads m_sideCounts[2].
            if (replaces_record(kind))
                show_from_records(is_account_kind(kind), redraw);
            else
                reached = m_sideCounts[sides_of(kind).first];
            if (is_error(fill_targets(is_account_kind(kind), redraw))) return trace_error(HV_LOCATION);
            break;
        }
        if (kind != ChangeNone) toLabel->show();
        if (kind != ChangeNone && !is_side_kind(kind)) toField->show();
        show_lock_warning(reached);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDFinBulkEditQt::show_from_text(const std::string& text) {
    // An empty text means there is no common value, and the label and field stay hidden as
    // update_display left them.
    if (text.empty()) return;
    fromField->set_text(text, true, false);
    fromLabel->show();
    fromField->show();
}

void HVDFinBulkEditQt::show_from_records(bool accounts, bool keepChoice) {
    // Read before the list is cleared, since clearing loses the current choice.
    const HVId chosen = fromCombo->current_id();
    const QSignalBlocker blocker(fromCombo);
    fromCombo->clear();
    for (int id : accounts ? m_accountIds : m_budgetIds) fromCombo->add_item(HVId(id, -1, -1), record_name(accounts, id));
    if (keepChoice) fromCombo->select_id(chosen);
    fromLabel->show();
    fromCombo->show();
}

// The first transaction's to side is the preselected target, else its from side;
// a redraw keeps the target chosen while it still exists.
int HVDFinBulkEditQt::fill_targets(bool accounts, bool keepChoice) {
    int preselected = -1;
    const int chosen = toCombo->current_id().m_id;
    // record_name gives an empty text for a missing record, which makes this the test that the
    // chosen target still exists.
    if (keepChoice && chosen >= 0 && !record_name(accounts, chosen).empty()) {
        preselected = chosen;
    } else if (m_transactions.size() > 0) {
        const HVDTransaction& t = *m_transactions.at(0);
        const int to = accounts ? t.to_account() : t.to_budget();
        // With accounts, a to account of -1 and a from account of 4 preselect 4; if both sides are
        // unused, -1 is passed on.
        preselected = to >= 0 ? to : accounts ? t.from_account() : t.from_budget();
    }
    const int status = accounts ? HVDTransEditQt::fill_account_combo(m_vezaz, toCombo, true, preselected)
                                : HVDTransEditQt::fill_budget_combo(m_vezaz, toCombo, true, preselected);
    if (is_error(status)) return trace_error(HV_LOCATION);
    toCombo->show();
    return HVErrC_ok;
}

void HVDFinBulkEditQt::show_lock_warning(int n) {
    const int all = m_transactions.size();
    // With 3 of 5 reached, the icon and text appear; with 5 of 5, both are hidden again, which
    // removes a warning left by another kind.
    const bool locked = n < all;
    warningIcon->setVisible(locked);
    warningText->setVisible(locked);
    if (locked)
        HVLabelQt::set_text(warningText, "Only " + std::to_string(n) + " out of " + std::to_string(all) +
                                             " will be change (the rest are locked).");
}

// A missing record yields an empty name instead of an error; fill_targets depends on that.
std::string HVDFinBulkEditQt::record_name(bool accounts, int id) const {
    HVFinanceMgr* finance = m_vezaz->finance_mgr();
    if (accounts) {
        const HVDAccount* account = finance->find_account(id);
        return account != nullptr ? account->name() : std::string();
    }
    const HVDBudget* budget = finance->find_budget(id);
    return budget != nullptr ? budget->name() : std::string();
}

// ---------------------------------------------------------------- the question and the change

bool HVDFinBulkEditQt::read_change(Change& change, std::string& refusal) const {
    // Success is reported as an empty refusal, so the caller has to pass in an empty string.
    const int kind = kind_of(changeCombo->current_text());
    change.kind = kKindNames[kind];
    change.text = toField->get_text();
    if (kind == ChangeDate) {
        // A transaction must keep a time.
        change.date = HVDate::parse_expression(change.text);
        if (!change.date.is_valid()) refusal = "Please enter a valid date.";
    } else if (kind == ChangeAmount) {
        // The text is checked before parsing, so something that is not a number is refused with a
        // message and not turned into an amount.
        if (reads_as_number(change.text))
            change.amount = HVLocale::instance()->parse_real(change.text);
        else
            refusal = "Please enter the new amount as a number.";
    } else if (is_side_kind(kind)) {
        // Only Account and Budget read the record to replace. For the To and From kinds oldId is
        // left untouched, as side_reached takes a negative old id to mean any side in use.
        if (replaces_record(kind)) change.oldId = fromCombo->current_id().m_id;
        change.newId = toCombo->current_id().m_id;
        if (change.newId < 0 || (replaces_record(kind) && change.oldId < 0))
            refusal = is_account_kind(kind) ? "Please choose the new account." : "Please choose the new budget.";
    }
    return refusal.empty();
}

// The transactions a change reaches: for a side change, those with a side
// it changes; for the date and amount, those with no cleared side.
int HVDFinBulkEditQt::reached_by(const Change& change) const {
    const int kind = kind_of(change.kind);
    if (kind == ChangeDate || kind == ChangeAmount) return m_changeable;
    if (!is_side_kind(kind)) return m_transactions.size();
    const std::pair<int, int> sides = sides_of(kind);
    int count = 0;
    for (int i = 0; i < m_transactions.size(); ++i) {
        // The flag counts a transaction once even if both its sides match, because the question
        // speaks of transactions and not of sides.
        bool reached = false;
        for (int side = sides.first; side < sides.second; ++side)
            reached = reached || side_reached(*m_transactions.at(i), side, change.oldId);
        if (reached) ++count;
    }
    return count;
}

std::string HVDFinBulkEditQt::question(const Change& change) const {
    const int kind = kind_of(change.kind);
    const std::string start = std::string("Are you sure you want to change ") + kKindWords[kind];
    // Begins with the quote that closes the new value, so both return paths must open one just
    // before it. A description change ends like: to "Rent" for 3 transactions?
    const std::string end = "\" for " + std::to_string(reached_by(change)) + " transactions?";
    const bool accounts = is_account_kind(kind);
    if (replaces_record(kind))
        return start + " from \"" + record_name(accounts, change.oldId) + "\" to \"" +
               record_name(accounts, change.newId) + end;
    std::string value = change.text;
    // The date is shown as it was understood, not as typed, so an expression can be checked before
    // it is applied; the amount is formatted again for the same reason.
    if (kind == ChangeDate) value = change.date.format("%D %T");
    if (kind == ChangeAmount) value = money(change.amount);
    if (is_side_kind(kind)) value = record_name(accounts, change.newId);
    return start + " to \"" + value + end;
}

int HVDFinBulkEditQt::ask_confirmation() {
    Change change;
    std::string refusal;
    // No choice and a refused entry both end with success: nothing failed, and the dialog stays
    // open for another try.
    if (kind_of(changeCombo->current_text()) == ChangeNone) return HVErrC_ok;
    if (!read_change(change, refusal)) {
        HVMessageBoxQt::show_message(kTitle, refusal, this);
        return HVErrC_ok;
    }
    // Nothing is changed yet; the answer arrives at confirm_apply, which does the work.
    HVMessageBoxQt::ask(this, &HVDFinBulkEditQt::confirm_apply, kTitle, question(change), kOk, kCancel, this);
    return HVErrC_ok;
}

void HVDFinBulkEditQt::apply_change(const Change& change) {
    const int kind = kind_of(change.kind);
    // The range is empty for the kinds that change no side, and those are handled by their own
    // cases below.
    const std::pair<int, int> sides = sides_of(kind);
    for (int i = 0; i < m_transactions.size(); ++i) {
        HVDTransaction* t = m_transactions.at(i);
        switch (kind) {
        case ChangeDescription: t->set_summary(change.text); break;
        case ChangeOrganisation: t->set_organisation(change.text); break;
        case ChangeDate:
            // Tested for each transaction, so those with a cleared side keep their date while the
            // others in the selection change; the amount follows the same rule.
            if (t->is_uncleared()) t->set_time(HVDateSlot::from_date(change.date));
            break;
        case ChangeAmount:
            if (t->is_uncleared()) t->set_amount(change.amount);
            break;
        default:
            // Each side is judged on its own. Replacing account 5 by 8 on a transaction from 5 to
            // 9 leaves side 0 at 9 and sets side 1 to 8.
            for (int side = sides.first; side < sides.second; ++side)
                if (side_reached(*t, side, change.oldId)) set_side(*t, side, change.newId);
            break;
        }
    }
}

// ---------------------------------------------------------------- slots

void HVDFinBulkEditQt::ok_pressed() {
    guard_slot([this] { return ask_confirmation(); }, HV_LOCATION);
}

void HVDFinBulkEditQt::cancel_pressed() {
    // There is nothing to undo here, since the transactions are first changed in apply_change,
    // after the question is answered.
    guard_slot([this] { return close_dialog(HVErrC_okCancel, false); }, HV_LOCATION);
}

void HVDFinBulkEditQt::combo_changed(int) {
    // The index is ignored because it does not identify a kind; update_display goes by the current
    // text.
    guard_slot([this] { return update_display(); }, HV_LOCATION);
}

// The form is read again: the answer may come later than the question.
void HVDFinBulkEditQt::confirm_apply(string answer) {
    if (answer != kOk) return;
    guard_slot(
        [this] {
            Change change;
            std::string refusal;
            // If the form no longer holds a usable change, this ends quietly, with nothing altered
            // and the dialog still open.
            if (kind_of(changeCombo->current_text()) == ChangeNone || !read_change(change, refusal)) return HVErrC_ok;
            apply_change(change);
            // One save covers the whole selection, so it follows the complete loop. If it fails,
            // the error is returned before close_dialog is reached.
            if (is_error(m_vezaz->save_changes(kTitle))) return trace_error(HV_LOCATION);
            return traced(close_dialog(HVErrC_ok, false), HV_LOCATION);
        },
        HV_LOCATION);
}
