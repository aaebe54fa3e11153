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
#include "bench/financeworld.h"

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using financeworld::bench_now;
using financeworld::FinanceData;

// Five years; account 0 takes a sixth of the transactions, the others share the rest.
const int kYears = 5;
const int kShare = 6;

FinanceData& data_for(int count) {
    static std::map<int, std::unique_ptr<FinanceData>> made;
    std::unique_ptr<FinanceData>& data = made[count];
    if (!data) data.reset(new FinanceData(count, kYears, kShare));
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
