/*
 * Builds a whole set of accounts, budgets and transactions in one constructor, so that a benchmark
 * gets a ready manager and measures only its own work. Accounts and budgets come first, because
 * the transactions name them by the ids collected on the way. Dated transactions and then
 * templates follow, and one update pass closes the construction. What is drawn for a transaction
 * depends on its index alone, so equal arguments give equal worlds.
 */
#ifndef FINANCEWORLD_H
#define FINANCEWORLD_H

// The finance world of the finance benchmarks: 20 accounts and 30 monthly
// budgets, a number of expenses and incomes spread evenly over the years
// before "now", a tenth of them locked, and 200 monthly repeating templates
// already current; the clock is fixed at "now" while it is made.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <string>
#include <vector>

namespace financeworld {

// Wednesday 16 December 2026, 12:00 UTC: "now" of every run.
inline HVDate bench_now() { return HVDate::from_fields(2026, 11, 15, 12, 0, 0, 0, 0); }

const int kAccounts = 20;
const int kBudgets = 30;
const int kTemplates = 200;
const int kMonthlyInterval = 13;

class FinanceData {
public:
    // count transactions (the templates among them) over that many years;
    // every share-th one is on the first account, the others on the rest.
    FinanceData(int count, int years, int share) : m_vezaz("HarvoltVezaz"), m_share(share) {
        HVFixedClock clock(bench_now());
        m_vezaz.create(std::string(), false);
        for (int i = 0; i < kAccounts; ++i) {
            HVDAccount* account = nullptr;
            mgr().create_account(account);
            account->set_name("Account " + std::to_string(i));
            // Far below what the dated amounts can reach: 100,000 of at most 97 each stay under
            // ten million.
            account->set_limit(-1e9);
            account->set_warning(-1e9);
            m_accounts.push_back(account->id());
        }
        // Years of 365 days, leap days left out: five years are 157,680,000 seconds.
        const long long span = years * 365LL * 86400;
        const HVDate first = bench_now() - HVDuration::from_seconds(span);
        for (int i = 0; i < kBudgets; ++i) {
            HVDBudget* budget = nullptr;
            mgr().create_budget(budget);
            budget->set_name("Budget " + std::to_string(i));
            budget->set_interval(kMonthlyInterval);
            budget->set_start(first.start_of_day());
            budget->set_limit(-1e9);
            m_budgets.push_back(budget->id());
        }
        // count must exceed kTemplates, since the remainder divides the span and its last
        // transaction becomes m_changed.
        add_transactions(count - kTemplates, first, span);
        add_templates();
        // Comes last so that the pass sees every transaction and template.
        mgr().daily_update(2);
    }
    HVFinanceMgr& mgr() { return *m_vezaz.finance_mgr(); }
    HVVezaz& vezaz() { return m_vezaz; }
    int largest_account() const { return m_accounts.front(); }
    HVDTransaction* changed() { return m_changed; }

private:
    // With a share of 6, index 12 goes to account 0 and index 7 to account 1 + 7 % 19 = 8. A share
    // of 1 puts everything on account 0; it must not be 0.
    int account_of(int i) const {
        return i % m_share == 0 ? m_accounts[0] : m_accounts[1 + i % (kAccounts - 1)];
    }

    void add_transactions(int count, const HVDate& first, long long span) {
        // Rounded down, so the last one stays before "now": 9,800 over five years are 16,089
        // seconds apart.
        const long long step = span / count;
        for (int i = 0; i < count; ++i) {
            // One in three is an income. With a share of 6, account 0 therefore gets only incomes
            // here, its expenses coming from the templates.
            const bool expense = i % 3 != 0;
            HVDTransaction* t = nullptr;
            mgr().create_transaction(t, expense ? 'E' : 'I');
            t->set_time(HVDateSlot::from_date(first + HVDuration::from_seconds(step * i)));
            t->set_amount(1 + i % 97);
            t->set_summary("Item " + std::to_string(i % 500));
            if (expense) {
                t->set_from_account(account_of(i));
                t->set_from_budget(m_budgets[i % kBudgets]);
            } else {
                t->set_to_account(account_of(i));
                t->set_to_budget(m_budgets[i % kBudgets]);
            }
            // The state is set for the same account the transaction was just given.
            if (i % 10 == 0) t->set_state(account_of(i), HVDTransaction::Locked, true);
            // The newest one; with a count divisible by 10 its index ends in 9, so it is not
            // locked.
            if (i == count - 1) m_changed = t;
        }
    }

    void add_templates() {
        for (int i = 0; i < kTemplates; ++i) {
            HVDTransaction* t = nullptr;
            mgr().create_transaction(t, 'E');
            // Month and day count from 0, so these fall on 1 to 28 January 2027, after "now".
            t->set_time(HVDateSlot::from_date(HVDate::from_fields(2027, 0, i % 28, 10, 0, 0, 0, 0)));
            t->repeat().read_text("T=4@N=1@D=0@A=36000;");
            t->repeat().configure(t);
            t->set_amount(50);
            t->set_summary("Bill " + std::to_string(i));
            t->set_from_account(account_of(i));
            t->set_from_budget(m_budgets[i % kBudgets]);
        }
    }

    HVVezaz m_vezaz;
    int m_share;
    std::vector<int> m_accounts;
    std::vector<int> m_budgets;
    HVDTransaction* m_changed = nullptr;
};

}  // namespace financeworld

#endif
