// The entry edit dialog's opener for finance transactions.
#include "LibVezaz/qt/hvdentryeditqt.h"

#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

namespace {

// An expense or income opened from an open account or budget starts on it;
// closed records and ids of no record preset nothing.
void preset_side(HVFinanceMgr* manager, HVDTransaction* t, int id) {
    // Reads the type from the transaction, so it has to be created with its type before this runs.
    const bool expense = t->trans_type() == HVDTransaction::Expense;
    if (!expense && t->trans_type() != HVDTransaction::Income) return;
    // The id may belong to an account or a budget, so both are looked up; an open account is taken
    // before a budget.
    const HVDAccount* account = manager->find_account(id);
    const HVDBudget* budget = manager->find_budget(id);
    if (account != nullptr && !account->is_closed()) {
        // Money leaves the record for an expense and enters it for income: with open account 7, an
        // expense gets 7 as its from account and income gets 7 as its to account.
        expense ? t->set_from_account(id) : t->set_to_account(id);
    } else if (budget != nullptr && !budget->is_closed()) {
        expense ? t->set_from_budget(id) : t->set_to_budget(id);
    }
}

}  // namespace

int HVDEntryEditQt::edit_transaction(HVVezaz* database, int id, int type, int accountOrBudgetId, bool embed,
                                     const HVDTransaction* from, HVSlotQt callback, QWidget* parent) {
    HVFinanceMgr* manager = database->finance_mgr();
    HVDTransaction* t = nullptr;
    // A negative id asks for a new transaction; type, from and accountOrBudgetId matter only then.
    if (id < 0) {
        if (is_error(manager->create_transaction(t, type))) return trace_error(HV_LOCATION);
        // The template passes on its summary, organisation, time and amount, but not its accounts
        // or budgets.
        if (from != nullptr) {
            t->set_summary(from->summary());
            t->set_organisation(from->organisation());
            t->set_time(from->time());
            t->set_amount(from->amount());
        }
        preset_side(manager, t, accountOrBudgetId);
    } else {
        t = manager->find_transaction(id);
    }
    // Catches an id that find_transaction does not know, before the dialog would use it.
    if (t == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: transaction != nullptr");
    if (is_error(open_dialog(database, t, id < 0, std::string(), embed, callback, parent)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
