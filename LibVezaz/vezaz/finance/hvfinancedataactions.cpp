// The actions of a register on its selected transactions, and the two texts
// that name a transaction's accounts and budgets.
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvidlist.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <string>

namespace {

// Runs the action codes of a register through one table: the code is the index into kActions,
// whose entry holds a tooltip, a test and a change. transaction_action_text puts the test to the
// selected transactions, while apply_transaction_action runs the change on them in selection order
// without asking that test. The clear, un-clear and estimate changes therefore look at the state
// again themselves. Both reach the records by id through the finance manager, which the two text
// functions at the end also use to turn ids into names.
bool is_account_side(const HVDTransaction& t, int id) { return t.to_account() == id || t.from_account() == id; }

bool is_budget_side(const HVDTransaction& t, int id) { return t.to_budget() == id || t.from_budget() == id; }

using SideTest = bool (HVDTransaction::*)(int) const;

// Whether the owner's account side or budget side passes its test.
template <SideTest AccountTest, SideTest BudgetTest>
bool either_side(const HVDTransaction& t, int id) {
    return (t.*AccountTest)(id) || (t.*BudgetTest)(id);
}

// Sets the owner's side to the state when the test of that side holds; an
// account side of the owner is chosen before a budget side.
template <SideTest AccountTest, SideTest BudgetTest, int State>
int set_owner_side(HVFinanceMgr&, HVDTransaction& t, int id) {
    bool passes = false;
    if (is_account_side(t, id))
        passes = (t.*AccountTest)(id);
    else if (is_budget_side(t, id))
        passes = (t.*BudgetTest)(id);
    // An owner on neither side, or a side whose test fails, leaves the transaction untouched and
    // still returns ok, so a mixed selection runs on to its end.
    if (passes) t.set_state(id, State, true);
    return HVErrC_ok;
}

// The members are plain function pointers, so an entry can be a template instance or a lambda that
// captures nothing.
struct Action {
    const char* tooltip;
    // Whether the action applies to this transaction of the selection.
    bool (*applies)(const HVDTransaction& t, int id);
    // The change; a failure is returned.
    int (*apply)(HVFinanceMgr& mgr, HVDTransaction& t, int id);
};

// Serves Edit and Delete, for which applying through the table returns ok and leaves the record as
// it is.
int no_change(HVFinanceMgr&, HVDTransaction&, int) { return HVErrC_ok; }

// The rows must stay in the order of TransactionAction, since action_of indexes them by code:
// ClearAction is 2, and the third row clears.
const Action kActions[] = {
    {"Edit the transaction.", [](const HVDTransaction&, int) { return true; }, no_change},
    {"Delete the transaction.",
     [](const HVDTransaction& t, int) {
         // can_delete needs a string for its message; only the yes or no is used here.
         std::string message;
         return t.can_delete(message);
     },
     no_change},
    {"Clear the transaction.", either_side<&HVDTransaction::account_uncleared, &HVDTransaction::budget_uncleared>,
     set_owner_side<&HVDTransaction::account_uncleared, &HVDTransaction::budget_uncleared, HVDTransaction::Cleared>},
    {"Un-Clear the transaction.", either_side<&HVDTransaction::account_cleared, &HVDTransaction::budget_cleared>,
     set_owner_side<&HVDTransaction::account_cleared, &HVDTransaction::budget_cleared, HVDTransaction::New>},
    {"Mark as not an estimate.",
     [](const HVDTransaction& t, int id) { return t.state_for(id) == HVDTransaction::Planned; },
     [](HVFinanceMgr&, HVDTransaction& t, int id) {
         // The test is repeated because apply runs on the whole selection: of one Planned and one
         // New transaction, only the first is changed.
         if (t.state_for(id) == HVDTransaction::Planned) t.set_estimate(false);
         return static_cast<int>(HVErrC_ok);
     }},
    {"Mark a transaction as paid.",
     [](const HVDTransaction& t, int) { return t.used_sides_uncleared() && !t.is_paid(); },
     [](HVFinanceMgr& mgr, HVDTransaction& t, int) { return mgr.mark_paid(&t); }},
};

const Action* action_of(int code) {
    // With six rows the codes 0 to 5 are valid; -1 or 6 gives null, which both callers check
    // before use.
    const int count = static_cast<int>(sizeof kActions / sizeof kActions[0]);
    return code >= 0 && code < count ? &kActions[code] : nullptr;
}

}  // namespace

bool HVFinanceData::transaction_action_text(int action, std::string& text, HVVezaz* vezaz,
                                            const HVIdList& selection, int ownerId) {
    const Action* chosen = action_of(action);
    if (chosen == nullptr) return false;
    // Set before any test, so a false answer still carries the tooltip; an unknown code leaves the
    // text as it was.
    text = chosen->tooltip;
    if (action == EditAction) return true;
    if (selection.size() == 0 || vezaz == nullptr) return false;
    const HVFinanceMgr& mgr = *vezaz->finance_mgr();
    for (const HVId& id : selection) {
        const HVDTransaction* t = mgr.find_transaction(id.m_id);
        // One failing transaction decides the answer. Ids that find nothing are skipped, so a
        // selection of only such ids answers true.
        if (t != nullptr && !chosen->applies(*t, ownerId)) return false;
    }
    return true;
}

int HVFinanceData::apply_transaction_action(HVVezaz* vezaz, int action, const HVIdList& selection, int ownerId) {
    const Action* chosen = action_of(action);
    if (chosen == nullptr || vezaz == nullptr) return HVErrC_ok;
    HVFinanceMgr& mgr = *vezaz->finance_mgr();
    for (const HVId& id : selection) {
        HVDTransaction* t = mgr.find_transaction(id.m_id);
        // A failure ends the loop: transactions changed before it keep their change, and the later
        // ones are not reached.
        if (t != nullptr && is_error(chosen->apply(mgr, *t, ownerId))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::string HVFinanceData::transaction_route_text(HVVezaz* vezaz, const HVDTransaction* t) {
    if (vezaz == nullptr || t == nullptr) return std::string();
    const HVFinanceMgr& mgr = *vezaz->finance_mgr();
    const bool toAccount = t->to_account() >= 0;
    const bool fromAccount = t->from_account() >= 0;
    // Two accounts make a transfer, and the budgets are then left out. With one account, the
    // budget named is the one on that same side. An id from 0 up counts as set even if it finds no
    // live record, in which case its name comes out empty.
    if (toAccount && fromAccount)
        return mgr.account_name(t->from_account()) + " to " + mgr.account_name(t->to_account());
    if (toAccount) return "To " + mgr.account_name(t->to_account()) + "/" + mgr.budget_name(t->to_budget());
    if (fromAccount) return "From " + mgr.account_name(t->from_account()) + "/" + mgr.budget_name(t->from_budget());
    return mgr.budget_name(t->from_budget()) + " to " + mgr.budget_name(t->to_budget());
}

std::string HVFinanceData::side_label(HVVezaz* vezaz, int id, int state) {
    if (vezaz == nullptr) return std::string();
    const HVFinanceMgr& mgr = *vezaz->finance_mgr();
    std::string name;
    if (const HVDAccount* account = mgr.find_account(id))
        name = account->name();
    else if (const HVDBudget* budget = mgr.find_budget(id))
        name = budget->name();
    if (name.empty() || state == HVDTransaction::New) return name;
    return name + " (" + HVDTransaction::state_name(state) + ")";
}
