/*
 * Gives finance manager tests a fresh vezaz and short builders for accounts, budgets and
 * transactions. The builders create each record through the manager, check the status with EXPECT
 * and then set its fields, so a test works on records the manager already knows. The fixed clock
 * comes from the base fixture, while the currency symbol is shared locale state that the fixture
 * swaps and puts back.
 */
#ifndef FINMGRTESTSUPPORT_H
#define FINMGRTESTSUPPORT_H

#include "LibDate/date/hvlocale.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/tests/financetestsupport.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancedata.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <gtest/gtest.h>

#include <string>

namespace finmgrtest {

using fintest::test_now;
using fintest::utc;

// Every rule here repeats monthly on the 1st at 10:00.
const char* const kMonthlyAt10 = "T=4@N=1@D=0@A=36000;";

// A vezaz that shows its finance holder.
class FinMgrVezaz : public caltest::HandshakeVezaz {
public:
    FinMgrVezaz() : caltest::HandshakeVezaz(false) {}
    // Opens the inherited member to the tests, so that they can inspect the containers directly
    // instead of through the manager.
    HVFinanceData& data() { return *m_financeData; }
};

// A new vezaz in memory (no default calorie data) with its finance manager,
// "now" fixed at test_now in UTC and money in dollars.
class FinMgrTest : public fintest::FinanceTest {
protected:
    // The old symbol is read in the initializer list, before the body replaces it with the dollar
    // sign.
    FinMgrTest() : m_symbol(HVLocale::instance()->currency()) {
        HVLocale::instance()->set_currency("$");
        EXPECT_EQ(m_vezaz.create(std::string(), false), 0);
    }
    // The locale is a shared instance that outlives the test, so without this the dollar sign
    // would leak into later tests of the same process.
    ~FinMgrTest() override { HVLocale::instance()->set_currency(m_symbol); }

    HVFinanceMgr& mgr() { return *m_vezaz.finance_mgr(); }

    HVDAccount* account(const std::string& name, double limit = 0, double warning = 0) {
        HVDAccount* made = nullptr;
        EXPECT_EQ(mgr().create_account(made), 0);
        made->set_name(name);
        made->set_limit(limit);
        made->set_warning(warning);
        return made;
    }

    HVDBudget* budget(const std::string& name, int interval = 0, const HVDate& start = HVDate(), double limit = 0) {
        HVDBudget* made = nullptr;
        EXPECT_EQ(mgr().create_budget(made), 0);
        made->set_name(name);
        made->set_interval(interval);
        made->set_start(start);
        made->set_limit(limit);
        return made;
    }

    // A transaction of the type at a time; sides left unused.
    HVDTransaction* transaction(const HVDate& when, double amount, int type = 'E', const std::string& summary = "") {
        HVDTransaction* made = nullptr;
        EXPECT_EQ(mgr().create_transaction(made, type), 0);
        // Start and end are the same moment, so the transaction has no length.
        made->set_time(HVDateSlot::from_range(when, when, false));
        made->set_amount(amount);
        made->set_summary(summary);
        return made;
    }

    HVDTransaction* expense(const HVDate& when, double amount, int accountId, int budgetId) {
        HVDTransaction* made = transaction(when, amount, 'E');
        // An expense fills only the from side; the to side stays as create_transaction() left it.
        made->set_from_account(accountId);
        made->set_from_budget(budgetId);
        return made;
    }

    HVDTransaction* income(const HVDate& when, double amount, int accountId, int budgetId) {
        HVDTransaction* made = transaction(when, amount, 'I');
        // The mirror of expense(): only the to side is filled.
        made->set_to_account(accountId);
        made->set_to_budget(budgetId);
        return made;
    }

    // An unpaid monthly bill at a time.
    HVDTransaction* monthly_bill(const HVDate& when, const std::string& summary = "Rent") {
        HVDTransaction* bill = transaction(when, 100, 'E', summary);
        // The rule text is read first, as configure() then works on the rule with the bill it
        // belongs to. The text is the same whatever time the caller passes.
        EXPECT_EQ(bill->repeat().read_text(kMonthlyAt10), 0);
        EXPECT_EQ(bill->repeat().configure(bill), 0);
        bill->set_paid(false);
        return bill;
    }

    // The live transactions linked to a repeating one, in container order.
    std::vector<HVDTransaction*> copies_of(const HVDTransaction* repeating) {
        std::vector<HVDTransaction*> found;
        // Scans the container itself, where records in state 'D' can still be present; the test
        // below leaves them out. The result holds the container's own pointers, and is empty when
        // nothing links to the repeating transaction.
        const HVDBContainer<HVDTransaction>& all = data().m_transactionContainer;
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i)->state() != 'D' && all.at(i)->linked_repeat() == repeating->id()) found.push_back(all.at(i));
        return found;
    }

    HVFinanceData& data() { return m_vezaz.data(); }

    // Destroyed before the clock in the base fixture, so "now" stays fixed while the vezaz is torn
    // down.
    FinMgrVezaz m_vezaz;
    std::string m_symbol;
};

}  // namespace finmgrtest

#endif
