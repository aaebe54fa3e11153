#ifndef FINFIXTURE_H
#define FINFIXTURE_H

// Finance records made to order and written as the text of a finance file of
// their own: shared by the window tests and the harness that opens the window.
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <functional>
#include <sstream>
#include <string>

namespace finfixture {

// The records the file starts with, made on a vezaz of their own.
typedef std::function<void(HVFinanceMgr&)> Records;

// Each answers the new record's id, or -1 when the manager refused it.
inline int add_account(HVFinanceMgr& finance, const std::string& name, bool closed = false) {
    HVDAccount* account = nullptr;
    if (finance.create_account(account) != HVErrC_ok) return -1;
    account->set_name(name);
    account->set_closed(closed);
    return account->id();
}
inline int add_budget(HVFinanceMgr& finance, const std::string& name, bool closed = false) {
    HVDBudget* budget = nullptr;
    if (finance.create_budget(budget) != HVErrC_ok) return -1;
    budget->set_name(name);
    budget->set_closed(closed);
    return budget->id();
}
// An expense from the account and budget, in the state given on both sides.
inline int add_expense(HVFinanceMgr& finance, int account, int budget, double amount, int state = 0) {
    HVDTransaction* t = nullptr;
    if (finance.create_transaction(t, 'E') != HVErrC_ok) return -1;
    t->set_summary("Groceries");
    t->set_amount(amount);
    t->set_time(HVDateSlot::from_date(HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)));
    t->set_from_account(account);
    t->set_from_budget(budget);
    if (state > 0 && (t->set_state(account, state, true) != HVErrC_ok || t->set_state(budget, state, true) != HVErrC_ok))
        return -1;
    return t->id();
}

// The text of a finance file holding the records; false when it could not be made.
inline bool file_text(const Records& records, std::string& text) {
    HVVezaz source(HVVezaz_AppType);
    if (source.load(std::string(), false, true, std::string(), false, false, false, false) != 0) return false;
    records(*source.finance_mgr());
    std::ostringstream out;
    if (source.file_format()->write_file(out, 0, false, std::string()) != 0) return false;
    text = out.str();
    return true;
}

}  // namespace finfixture

#endif
