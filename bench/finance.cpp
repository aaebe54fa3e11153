// The finance manager over five years of 10,000 and 100,000 transactions on 20
// accounts and 30 monthly budgets, with 200 monthly repeating templates already
// current and a tenth of the transactions locked; the clock is fixed.
// Measured: the update pass after one committed change (the rebuild of every
// set with the budget intervals), a register selection of the largest account,
// the first pass after a load (a roll-over that passes nothing, the duplicate
// scan and the rebuild from empty sets) and the reminders.
// The limit beside them: one plain loop summing every transaction's signed
// amount per owner, the least a rebuild that totals each owner could do.
#include "bench/benchmain.h"

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/hvnotifyitem.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Wednesday 16 December 2026, 12:00 UTC: "now" of every run.
HVDate bench_now() { return HVDate::from_fields(2026, 11, 15, 12, 0, 0, 0, 0); }

const int kAccounts = 20;
const int kBudgets = 30;
const int kTemplates = 200;
const int kMonthlyInterval = 13;
const long long kFiveYears = 5LL * 365 * 86400;

class FinanceData {
public:
    explicit FinanceData(int count) : m_vezaz("HarvoltVezaz") {
        HVFixedClock clock(bench_now());
        m_vezaz.create(std::string(), false);
        for (int i = 0; i < kAccounts; ++i) {
            HVDAccount* account = nullptr;
            mgr().create_account(account);
            account->set_name("Account " + std::to_string(i));
            account->set_limit(-1e9);
            account->set_warning(-1e9);
            m_accounts.push_back(account->id());
        }
        const HVDate fiveYearsAgo = bench_now() - HVDuration::from_seconds(kFiveYears);
        for (int i = 0; i < kBudgets; ++i) {
            HVDBudget* budget = nullptr;
            mgr().create_budget(budget);
            budget->set_name("Budget " + std::to_string(i));
            budget->set_interval(kMonthlyInterval);
            budget->set_start(fiveYearsAgo.start_of_day());
            budget->set_limit(-1e9);
            m_budgets.push_back(budget->id());
        }
        add_transactions(count - kTemplates, fiveYearsAgo);
        add_templates();
        mgr().daily_update(2);
    }
    HVFinanceMgr& mgr() { return *m_vezaz.finance_mgr(); }
    HVVezaz& vezaz() { return m_vezaz; }
    int largest_account() const { return m_accounts.front(); }
    HVDTransaction* changed() { return m_changed; }

private:
    // Account 0 takes a sixth of the transactions, the others share the rest.
    int account_of(int i) const { return i % 6 == 0 ? m_accounts[0] : m_accounts[1 + i % (kAccounts - 1)]; }

    void add_transactions(int count, const HVDate& first) {
        const long long step = kFiveYears / count;
        for (int i = 0; i < count; ++i) {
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
            if (i % 10 == 0) t->set_state(account_of(i), HVDTransaction::Locked, true);
            if (i == count - 1) m_changed = t;
        }
    }

    void add_templates() {
        for (int i = 0; i < kTemplates; ++i) {
            HVDTransaction* t = nullptr;
            mgr().create_transaction(t, 'E');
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
    std::vector<int> m_accounts;
    std::vector<int> m_budgets;
    HVDTransaction* m_changed = nullptr;
};

FinanceData& data_for(int count) {
    static std::map<int, std::unique_ptr<FinanceData>> made;
    std::unique_ptr<FinanceData>& data = made[count];
    if (!data) data.reset(new FinanceData(count));
    return *data;
}

void BM_UpdateAfterChange(benchmark::State& state) {
    FinanceData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    double amount = 1;
    for (auto _ : state) {
        data.changed()->set_amount(amount += 1);
        if (data.mgr().daily_update(0) != 0) state.SkipWithError("the pass failed");
    }
}

void BM_RegisterSelection(benchmark::State& state) {
    FinanceData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    for (auto _ : state) {
        const std::vector<int> ids =
            data.mgr().transaction_ids(data.largest_account(), 0, 20, 0, 20, HVDateSlot::s_invalid, 0);
        benchmark::DoNotOptimize(ids.data());
    }
}

void BM_FirstPassAfterLoad(benchmark::State& state) {
    FinanceData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    for (auto _ : state) {
        data.mgr().rebuild_balances();
        if (data.mgr().daily_update(2) != 0) state.SkipWithError("the pass failed");
    }
}

void BM_Notifications(benchmark::State& state) {
    FinanceData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    for (auto _ : state) {
        std::unique_ptr<HVPtrArray<HVNotifyItem>> items(data.mgr().notifications());
        benchmark::DoNotOptimize(items.get());
    }
}

// Every transaction's signed amount added to each owner it names, once: a
// function of its own, so that an instruction count can be taken of one pass.
__attribute__((noinline)) size_t sum_per_owner_pass(const std::vector<const HVDTransaction*>& all) {
    std::unordered_map<int, double> sums;
    for (const HVDTransaction* t : all) {
        sums[t->from_account()] -= t->amount();
        sums[t->to_account()] += t->amount();
        sums[t->from_budget()] -= t->amount();
        sums[t->to_budget()] += t->amount();
    }
    return sums.size();
}

void BM_SumPerOwnerLimit(benchmark::State& state) {
    FinanceData& data = data_for(static_cast<int>(state.range(0)));
    HVFixedClock clock(bench_now());
    const std::vector<int> ids = data.mgr().transaction_ids(-1, 0, 20, 0, 20, HVDateSlot::s_invalid, 0);
    std::vector<const HVDTransaction*> all;
    for (int id : ids) all.push_back(data.mgr().find_transaction(id));
    for (auto _ : state) benchmark::DoNotOptimize(sum_per_owner_pass(all));
}

BENCHMARK(BM_UpdateAfterChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterSelection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPassAfterLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Notifications)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumPerOwnerLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
