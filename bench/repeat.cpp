// Listing a span of occurrences for a table of typical rules, as occurrences per
// second (items/s), for one year and for ten years (the cost should grow with the count
// only). The limit beside it: the same number of dates made by plain date arithmetic.
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/rules/hvdaterepeat.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/rules/hvrepeatconfig.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// An owner whose work days are Monday to Friday and whose rules carry times of day.
class WeekdayOwner : public HVRepeatConfig {
public:
    bool is_work_day(HVDateDetails& day, const std::string&) override { return day.is_work_day(); }
    int default_capabilities() const override { return HVDateRepeat::make_capabilities(1, 0); }
};

struct RuleCase {
    const char* name;
    const char* text;
};

const RuleCase kRules[] = {
    {"daily 09:00 and 17:00", "T=2@N=1@A=32400,61200;"},
    {"weekly Mon/Wed/Fri", "T=3@N=1@D=1,3,5@A=32400;"},
    {"monthly last Friday", "T=4@N=1@D=95@A=32400;"},
    {"yearly on 3 June", "T=5@N=1@D=1102@A=32400;"},
    {"every 90 minutes", "T=1@N=5400;"},
    {"work days only", "T=2@N=1@A=32400@W=2;"},
};

HVDateSlot window_of(int years) {
    const HVDate start = HVDate::from_fields(2025, 0, 0, 0, 0, 0, 0, 0);
    const HVDate end = HVDate::from_fields(2025 + years, 0, 0, 0, 0, 0, 0, 0);
    return HVDateSlot::from_range(start, end, true);
}

void BM_ListOccurrences(benchmark::State& state) {
    const RuleCase& rule = kRules[state.range(0)];
    const int years = static_cast<int>(state.range(1));
    WeekdayOwner owner;
    HVDateRepeat repeat;
    repeat.read_text(rule.text);
    repeat.configure(&owner);
    const HVDateSlot window = window_of(years);
    std::vector<HVDateSlot> out;
    size_t total = 0;
    for (auto _ : state) {
        repeat.list_occurrences(HVDateSlot(), window, 0, &owner, out);
        total += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::string(rule.name) + ", " + std::to_string(years) + (years == 1 ? " year" : " years"));
    state.counters["occurrences"] = static_cast<double>(out.size());
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

// The limit: as many dates as the daily rule gives, each one step of plain arithmetic.
void BM_PlainDateSteps(benchmark::State& state) {
    const int years = static_cast<int>(state.range(0));
    const HVDateSlot window = window_of(years);
    const HVDuration halfDay = HVDuration::from_seconds(43200);
    size_t total = 0;
    std::vector<HVDateSlot> out;
    for (auto _ : state) {
        out.clear();
        for (HVDate d = window.m_start; d < window.m_end; d += halfDay) out.push_back(HVDateSlot::from_date(d));
        total += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("plain date steps, " + std::to_string(years) + (years == 1 ? " year" : " years"));
    state.SetItemsProcessed(static_cast<int64_t>(total));
}

void rule_arguments(benchmark::internal::Benchmark* b) {
    for (int rule = 0; rule < static_cast<int>(sizeof(kRules) / sizeof(kRules[0])); ++rule)
        for (int years : {1, 10}) b->Args({rule, years});
}

}  // namespace

BENCHMARK(BM_ListOccurrences)->Apply(rule_arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDateSteps)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
