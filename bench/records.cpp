// The in-memory database at 10,000 and 100,000 records of one small spec:
// adding them, finding them by id, by spec name and by container tag,
// evaluating all their variables and deleting a group of a tenth of them.
// Each figure is wanted linear in the count: ten times the records for at
// most eleven times the time. Value expressions that are not constant go
// through the evaluator's own process, against the bare engine on this thread.
#include "LibDatabase/db/script/hvscriptbareengine.h"
#include "LibDatabase/db/script/hvscriptevaluator.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "bench/benchmain.h"
#include "bench/benchrecords.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using benchrecords::BenchDatabase;
using benchrecords::BenchFolder;
using benchrecords::check;
using benchrecords::seconds_of;

// Each phase is timed by hand over one database per iteration, so that
// adding, finding and evaluating report their own figures.
void report(benchmark::State& state, const char* phase, double seconds, int count) {
    state.SetIterationTime(seconds);
    state.counters[std::string(phase) + "_per_s"] = benchmark::Counter(count / seconds);
}

void BM_AddRecords(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchDatabase bench;
        report(state, "records", seconds_of([&] { bench.add_items(count); }), count);
    }
}

// One database of the count per iteration; then each item is looked up once
// and the lookup answers whether it found what it should.
template <class Lookup>
void time_lookups(benchmark::State& state, const char* what, Lookup lookup) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchDatabase bench;
        bench.add_items(count);
        long found = 0;
        const double seconds = seconds_of([&] {
            for (int id : bench.ids) found += lookup(bench.database, id);
        });
        if (found != count) throw std::runtime_error(what);
        report(state, "lookups", seconds, count);
    }
}

void BM_FindById(benchmark::State& state) {
    time_lookups(state, "find by id", [](HVDatabase& database, int id) { return database.find_object(id) != nullptr; });
}

void BM_FindSpecByName(benchmark::State& state) {
    time_lookups(state, "find by name", [](HVDatabase& database, int id) {
        const HVObjectSpec* spec = database.find_object_spec(database.find_object(id)->spec_id());
        return spec != nullptr && database.specs()->find_spec_by_name(spec->name()) == spec;
    });
}

void BM_FindByContainerTag(benchmark::State& state) {
    time_lookups(state, "find by container tag", [](HVDatabase& database, int id) {
        const HVDBObject* item = database.find_object(id);
        const HVDBObject* parent = database.find_object(item->parent_id());
        const HVDBContainerBase* container = parent->find_container(item->container_tag());
        return container != nullptr && container->find_by_member_tag(item->member_tag()) != nullptr;
    });
}

void BM_EvaluateAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchDatabase bench;
        bench.add_items(count);
        const double seconds = seconds_of([&] { check(bench.database.evaluate_all(-1, false), "evaluate"); });
        report(state, "records", seconds, count);
    }
}

// A tenth of the records are the items of a second folder, deleted with it in
// one step: the walk over the folder's items, their tombstones and the tree
// rebuilt without them.
void BM_DeleteGroup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int group = count / 10;
    for (auto _ : state) {
        BenchDatabase bench;
        bench.add_items(count - group);
        BenchFolder* folder = bench.add_folder();
        bench.add_items_below(folder, group);
        const int id = folder->id();
        report(state, "records",
               seconds_of([&] { check(bench.database.delete_object(id, std::string()), "delete group"); }), group);
        if (bench.database.find_object(bench.ids.back())->state() != 'D')
            throw std::runtime_error("delete group: an item is left");
    }
}

// The same expressions, none of them constant, through the process that can be
// stopped and in a bare engine on this thread (the engine's own cost, the
// limit): the ratio is what the process adds.
void BM_ValueExpressions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> expressions;
    for (int i = 0; i < count; ++i) expressions.push_back("$=('item ' + " + std::to_string(i) + ")");
    std::string value;
    // The process is started before the clock runs.
    HVScriptEvaluator::evaluate("$=('started')", value);
    for (auto _ : state) {
        const double viaProcess = seconds_of([&] {
            for (const std::string& expression : expressions) HVScriptEvaluator::evaluate(expression, value);
        });
        HVScriptBareEngine engine;
        const double inThread = seconds_of([&] {
            for (const std::string& expression : expressions) engine.evaluate(expression, value);
        });
        report(state, "expressions", viaProcess, count);
        state.counters["ratio_in_thread"] = viaProcess / inThread;
    }
}

void counts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_AddRecords)->Apply(counts);
BENCHMARK(BM_FindById)->Apply(counts);
BENCHMARK(BM_FindSpecByName)->Apply(counts);
BENCHMARK(BM_FindByContainerTag)->Apply(counts);
BENCHMARK(BM_EvaluateAll)->Apply(counts);
BENCHMARK(BM_DeleteGroup)->Apply(counts);
BENCHMARK(BM_ValueExpressions)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return run_qt_benchmarks(argc, argv);
}
