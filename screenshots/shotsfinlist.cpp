// The transaction register of an account: the carried-over row, a cleared, a
// future and a due transaction, and the selected one in the pane at the right;
// statement mode of the same account; and its whole register page with the
// summary, the search bar and the graph. The account and its rows serve the
// other finance pictures too.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"
#include "LibVezaz/qt/finance/hvdaccountqt.h"
#include "LibVezaz/qt/finance/hvdstatementqt.h"
#include "LibVezaz/qt/finance/hvdtranslistqt.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "screenshots/screenshots.h"
#include "screenshots/shotsfinance.h"
#include "screenshots/shotsupport.h"

#include <QWidget>

#include <iterator>
#include <string>
#include <vector>

namespace hvshots {

namespace {

// Makes the sample account of the finance pictures and draws it as a transaction list, as a
// statement and as a register page. The rows come from fixed tables dated in days from today, so
// the pictures keep the same mix of past and future whenever they are made. fill_finance_account()
// turns each row into a transaction and reports the ids in a FinanceAccount. Each draw function
// here fills a world of its own, so no records pass from one to the next, and each needs its
// window exposed before the picture is taken.
struct Row {
    // 'I' books the row to the account and budget; any other value books it from them.
    int type;
    const char* details;
    const char* organisation;
    // Positive in both tables; the direction comes from the type, not from a sign.
    double amount;
    // Offset from today: negative is past, 0 is today, positive is future.
    int days;
    int state;
    bool paid;
};

// In date order. The row at -9 days is the one that becomes the selected row, so that offset must
// stay unique across both tables; with two such rows the later one would win.
const Row kRows[] = {
    {'I', "Salary", "Employer", 2450, -20, HVDTransaction::Cleared, true},
    {'E', "Rent", "Landlord", 950, -18, HVDTransaction::Cleared, true},
    {'E', "Groceries", "Market", 86.4, -9, HVDTransaction::New, true},
    {'E', "Power bill", "Utility", 132.75, -2, HVDTransaction::New, false},
    {'E', "Fuel", "", 61.2, 0, HVDTransaction::New, true},
    {'E', "Insurance", "Insurer", 410, 6, HVDTransaction::Planned, true},
};

// Two months back, balanced: carried over on the register page.
const Row kBalanced[] = {
    {'I', "Salary", "Employer", 2450, -62, HVDTransaction::Locked, true},
    {'E', "Rent", "Landlord", 950, -48, HVDTransaction::Locked, true},
};

}  // namespace

bool fill_finance_account(calworld::CalWorld& world, FinanceAccount& out, bool withBalanced) {
    // The locale is one shared instance, so the currency stays set after this function returns.
    HVLocale::instance()->set_currency("$");
    HVFinanceMgr& finance = *world.vezaz().finance_mgr();
    HVDAccount* account = nullptr;
    HVDBudget* budget = nullptr;
    if (finance.create_account(account) != 0 || finance.create_budget(budget) != 0) return false;
    account->set_name("Cheque");
    budget->set_name("Household");
    out.id = account->id();
    std::vector<Row> rows;
    // The older rows go in front, which keeps the ids in date order: with them out.ids receives
    // eight entries, from -62 to 6 days, and without them six, from -20 to 6.
    if (withBalanced) rows.assign(std::begin(kBalanced), std::end(kBalanced));
    rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
    for (const Row& row : rows) {
        HVDTransaction* t = nullptr;
        if (finance.create_transaction(t, row.type) != 0) return false;
        t->set_summary(row.details);
        t->set_organisation(row.organisation);
        t->set_amount(row.amount);
        // The LL suffix makes the product 64 bits wide. For the row at -9 days it is -777600
        // seconds, which lands on the date nine days ago.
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
        out.ids.push_back(t->id());
        if (row.days == -9) out.selected = t->id();
    }
    return true;
}

bool draw_finance_list(const std::string& folder) {
    calworld::CalWorld world(0);
    FinanceAccount account;
    if (!fill_finance_account(world, account)) return false;
    QWidget window;
    window.resize(1100, 420);
    // The window is the parent and deletes the list, so the bare new needs no matching delete. The
    // other widgets made with new in these functions are released in the same way.
    auto* list = new HVDTransListQt(&window);
    list->setGeometry(0, 0, 1100, 420);
    window.show();
    if (!shown_and_exposed(&window)) return false;
    list->set_data(&world.vezaz(), account.id, account.ids, 1520.3, false, true, false, false, std::string());
    if (list->update_display() != 0) return false;
    // The selection is written straight into the list's own ids after a first update_display();
    // the second update then draws the list with it, and display_details() comes last, when the
    // selection is in place.
    list->transaction_list()->m_selectedIds.append(world.vezaz().finance_mgr()->find_transaction(account.selected)->make_id(-1));
    if (list->update_display() != 0) return false;
    list->display_details();
    return save_picture(window.grab(), folder, "finance-transaction-list.png");
}

bool draw_finance_statement(const std::string& folder) {
    calworld::CalWorld world(0);
    FinanceAccount account;
    if (!fill_finance_account(world, account)) return false;
    // The update pass files the transactions with their account.
    world.vezaz().update(0);
    HVDBManagerQt window(&world.vezaz());
    window.setWindowTitle("Harvolt Finance");
    auto* manager = new HVWidgetMgrQt(&window);
    window.setCentralWidget(manager);
    window.resize(900, 640);
    if (!shown_and_exposed(&window)) return false;
    // The statement is opened inside draw_over(), which gets it as a callable. The references it
    // captures stay valid because the call finishes before this function returns.
    return draw_over(window, manager, [&] { return HVDStatementQt::open(&world.vezaz(), account.id, &window); }, folder,
                     "finance-statement.png");
}

// The history of one month: the rows balanced before it are carried over.
bool draw_finance_register(const std::string& folder) {
    calworld::CalWorld world(0);
    FinanceAccount account;
    if (!fill_finance_account(world, account, true)) return false;
    // Both balanced rows, 48 and 62 days old, are older than one month, while the oldest of the
    // others is 20 days old and falls within it.
    world.vezaz().finance_mgr()->find_account(account.id)->set_lock_range("+-1 Month");
    QWidget window;
    window.resize(760, 640);
    auto* page = new HVDAccountQt(&window);
    page->setGeometry(0, 0, 760, 640);
    window.show();
    if (!shown_and_exposed(&window)) return false;
    if (page->set_account(&world.vezaz(), account.id) != 0 || page->update_display() != 0) return false;
    // Pressed only once the page has its account and a first display; the update after it brings
    // the page up to date before the grab.
    page->expand_pressed();
    if (page->update_display() != 0) return false;
    return save_picture(window.grab(), folder, "finance-account-register.png");
}

}  // namespace hvshots
