// The in-memory database at 10,000 and 100,000 records of one small spec:
// adding them, finding them by id, by spec name and by container tag, and
// evaluating all their variables. Each figure is wanted linear in the count:
// ten times the records for at most eleven times the time.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvobjectspec.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Five variables: two typed in, one reference to another variable, one
// computed expression and one left empty.
const char* const kItemSpecText =
    "$<Name> = init(\"Item\");\n"
    "$<Count> = init(\"3\");\n"
    "$<Label> = eval(\"$<Name> label\");\n"
    "$<Total> = eval(\"$=(2*3)\");\n"
    "$<Note> = init(\"\");\n";
const char* const kItemTag = "IT";
const char* const kMemberTag = "Item";
// Specs besides the item spec, so that finding one by name is not a first hit.
const int kOtherSpecs = 20;

// A record that holds the items: one container under the item tag.
class BenchFolder : public HVDBObject {
public:
    BenchFolder() : m_items(kItemTag) { add_container(&m_items); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    HVDBContainer<HVDBObject> m_items;
};

void check(int status, const char* what) {
    if (is_error(status)) throw std::runtime_error(what);
}

// A loaded database with its specs, one folder and every item below it; the
// database lists the items again in its container of all items.
struct BenchDatabase {
    HVDBContainer<HVDBObject> allItems{std::string("DB:") + kItemTag};
    HVDatabase database{"Bench"};
    BenchFolder* folder = new BenchFolder();
    int specId = -1;
    std::vector<int> ids;

    BenchDatabase() {
        database.add_container(&allItems);
        check(database.create(std::string(), false), "create");
        for (int i = 0; i < kOtherSpecs; ++i) add_spec("Other" + std::to_string(i), std::string());
        specId = add_spec("BenchItem", kItemSpecText);
        check(database.add_object(folder, nullptr, std::string(), std::string(), -1, std::string(), -1), "folder");
    }

    int add_spec(const std::string& name, const std::string& text) {
        HVObjectSpec* spec = new HVObjectSpec(name);
        spec->set_text(text);
        check(database.add_objectspec(spec), "add spec");
        check(database.resolve_spec(spec, nullptr), "build spec");
        return spec->id();
    }

    void add_items(int count) {
        ids.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            HVDBObject* item = new HVDBObject();
            check(database.add_object(item, folder, kItemTag, kMemberTag, specId, std::string(), -1), "add item");
            ids.push_back(item->id());
        }
    }
};

double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
        return spec != nullptr && database.find_spec_by_name(spec->name()) == spec;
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

void counts(benchmark::internal::Benchmark* bench) {
    bench->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_AddRecords)->Apply(counts);
BENCHMARK(BM_FindById)->Apply(counts);
BENCHMARK(BM_FindSpecByName)->Apply(counts);
BENCHMARK(BM_FindByContainerTag)->Apply(counts);
BENCHMARK(BM_EvaluateAll)->Apply(counts);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
