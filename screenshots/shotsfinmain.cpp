// The finance main window, wide: the accounts and budgets with their balances
// beside the register page of the selected account.
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvfinancemainqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsfinance.h"
#include "screenshots/shotsupport.h"

namespace hvshots {

namespace {

// An expense of today from a new account and a new budget, so that the
// list holds more than the one account.
bool add_spending(HVFinanceMgr& finance, const char* accountName, const char* budgetName, double amount) {
    HVDAccount* account = nullptr;
    HVDBudget* budget = nullptr;
    HVDTransaction* t = nullptr;
    if (finance.create_account(account) != 0 || finance.create_budget(budget) != 0 ||
        finance.create_transaction(t, 'E') != 0)
        return false;
    account->set_name(accountName);
    budget->set_name(budgetName);
    t->set_summary(budgetName);
    t->set_amount(amount);
    t->set_time(HVDateSlot::from_date(HVDate::now()));
    t->set_from_account(account->id());
    t->set_from_budget(budget->id());
    return true;
}

}  // namespace

bool draw_finance_main(const std::string& folder) {
    calworld::CalWorld world(0);
    FinanceAccount account;
    HVFinanceMgr& finance = *world.vezaz().finance_mgr();
    if (!fill_finance_account(world, account, true) || !add_spending(finance, "Visa", "Car", 74.3) ||
        !add_spending(finance, "Savings", "Holidays", 1200))
        return false;
    finance.find_account(account.id)->set_lock_range("+-1 Month");
    // The update pass files the transactions with their accounts and budgets.
    world.vezaz().update(0);
    HVFinanceMainQt window(&world.vezaz());
    window.resize(1240, 760);
    if (!shown_and_exposed(&window) || window.update_display() != 0) return false;
    const HVId selected(account.id, -1, -1);
    window.accountList->setCurrentItem(window.accountList->find_item(selected));
    window.accountList->m_selectedIds.clear();
    window.accountList->m_selectedIds.append(selected);
    window.account_selected();
    if (!wait_until([&window] { return window.accountPage->isVisible(); })) return false;
    return save_picture(window.grab(), folder, "finance-main-window.png");
}

}  // namespace hvshots
