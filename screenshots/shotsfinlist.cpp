// The transaction register list of an account: the carried-over row, a
// cleared, a future and a due transaction, and the selected one in the pane at
// the right; and the account's whole register page with its summary, search
// bar and graph.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/hvtreewidgetqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsupport.h"

#include <QWidget>

#include <iterator>
#include <string>
#include <vector>

namespace hvshots {

namespace {

struct Row {
    int type;
    const char* details;
    const char* organisation;
    double amount;
    int days;
    int state;
    bool paid;
};

const Row kRows[] = {
    {'I', "Salary", "Employer", 2450, -20, HVDTransaction::Cleared, true},
    {'E', "Rent", "Landlord", 950, -18, HVDTransaction::Cleared, true},
    {'E', "Groceries", "Market", 86.4, -9, HVDTransaction::New, true},
    {'E', "Power bill", "Utility", 132.75, -2, HVDTransaction::New, false},
    {'E', "Fuel", "", 61.2, 0, HVDTransaction::New, true},
    {'E', "Insurance", "Insurer", 410, 6, HVDTransaction::Planned, true},
};

// The account "Cheque" and the budget "Household" with the rows, and the
// extra rows (balanced long ago) when asked; the id of the row of day -9.
bool add_rows(HVFinanceMgr& finance, const std::vector<Row>& rows, HVDAccount*& account, std::vector<int>& ids,
              int& selected) {
    HVDBudget* budget = nullptr;
    if (finance.create_account(account) != 0 || finance.create_budget(budget) != 0) return false;
    account->set_name("Cheque");
    budget->set_name("Household");
    for (const Row& row : rows) {
        HVDTransaction* t = nullptr;
        if (finance.create_transaction(t, row.type) != 0) return false;
        t->set_summary(row.details);
        t->set_organisation(row.organisation);
        t->set_amount(row.amount);
        t->set_time(HVDateSlot::from_date(HVDate::now() + HVDuration::from_seconds(86400LL * row.days)));
        if (row.type == 'I') {
            t->set_to_account(account->id());
            t->set_to_budget(budget->id());
        } else {
            t->set_from_account(account->id());
            t->set_from_budget(budget->id());
        }
        t->set_state(account->id(), row.state, true);
        t->set_paid(row.paid);
        ids.push_back(t->id());
        if (row.days == -9) selected = t->id();
    }
    return true;
}

}  // namespace

bool draw_finance_list(const std::string& folder) {
    calworld::CalWorld world(0);
    HVLocale::instance()->set_currency("$");
    HVFinanceMgr& finance = *world.vezaz().finance_mgr();
    HVDAccount* account = nullptr;
    std::vector<int> ids;
    int selected = -1;
    if (!add_rows(finance, std::vector<Row>(std::begin(kRows), std::end(kRows)), account, ids, selected)) return false;
    QWidget window;
    window.resize(1100, 420);
    auto* list = new HVDTransListQt(&window);
    list->setGeometry(0, 0, 1100, 420);
    window.show();
    if (!shown_and_exposed(&window)) return false;
    list->set_data(&world.vezaz(), account->id(), ids, 1520.3, false, true, false, false, std::string());
    if (list->update_display() != 0) return false;
    list->transaction_list()->m_selectedIds.append(finance.find_transaction(selected)->make_id(-1));
    if (list->update_display() != 0) return false;
    list->display_details();
    return save_picture(window.grab(), folder, "finance-transaction-list.png");
}

// Two months back the account was balanced: those rows are carried over.
bool draw_finance_register(const std::string& folder) {
    calworld::CalWorld world(0);
    HVLocale::instance()->set_currency("$");
    HVFinanceMgr& finance = *world.vezaz().finance_mgr();
    std::vector<Row> rows{{'I', "Salary", "Employer", 2450, -62, HVDTransaction::Locked, true},
                          {'E', "Rent", "Landlord", 950, -48, HVDTransaction::Locked, true}};
    rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
    HVDAccount* account = nullptr;
    std::vector<int> ids;
    int selected = -1;
    if (!add_rows(finance, rows, account, ids, selected)) return false;
    account->set_lock_range("+-1 Month");
    QWidget window;
    window.resize(760, 640);
    auto* page = new HVDAccountQt(&window);
    page->setGeometry(0, 0, 760, 640);
    window.show();
    if (!shown_and_exposed(&window)) return false;
    if (page->set_account(&world.vezaz(), account->id()) != 0 || page->update_display() != 0) return false;
    page->expand_pressed();
    if (page->update_display() != 0) return false;
    return save_picture(window.grab(), folder, "finance-account-register.png");
}

}  // namespace hvshots
