// The two readers of outside food data against the least their input costs.
// A CSV file of 10,000 and of 100,000 foods with 10 value columns (every tenth
// name quoted, holding a comma and a line break) imported into a vezaz with the
// default data and a food target for each column, then the same file again
// (every row a duplicate); the limit: read_csv_record over the same file.
// The food-composition table reading NUTTAB-form files of 5,000 and 50,000
// foods with 20 value lines each, the value lines shuffled; the limit: a plain
// line read of both files. The import should cost at most five times the parse
// alone, and ten times the rows at most eleven times the time.
#include "bench/benchmain.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/csvtext.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/food/hvnuttab.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The catalogue's values of the ten columns; energy is read in kilojoules.
const int kColumnValues[] = {145, 1, 2, 5, 6, 7, 8, 9, 10, 11};
const char* const kColumnHeader =
    "Category,Food Name,Serve Name,Serve Size,Serve Units,\"Energy (Food),KILOJOULE\",Total Fat,Saturated Fat,"
    "Carbohydrate,Sugar,Fibre,Protein,Sodium,Calcium,Potassium\n";
// Twenty nutrient codes of the values file.
const char* const kCodes[] = {"ENERGY-04DF", "FAT", "TOTAL_SATURAT-04", "CHOL", "AVAILCHOCNS", "TOTALSUGARS",
                              "AOACDFTOTW", "PROT", "NA", "CA", "K", "ETOHM", "CAFFEINE", "FE", "MG", "P",
                              "ZN", "FOLATETOT", "RET", "VITC"};

const std::string& folder() {
    static const std::string path = [] {
        std::string made = "/tmp/bench_foodimport_XXXXXX";
        return std::string(mkdtemp(&made[0]) != nullptr ? made.c_str() : "/tmp");
    }();
    return path;
}

std::string csv_file(int foods) {
    const std::string path = folder() + "/foods" + std::to_string(foods) + ".csv";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kColumnHeader;
    for (int i = 0; i < foods; ++i) {
        out << "Group " << i % 40 << ',';
        if (i % 10 == 0) out << "\"Food " << i << ", raw\nand sliced\",";
        else out << "Food " << i << ',';
        out << "serve," << 50 + i % 200 << ",g";
        for (int c = 0; c < 10; ++c) out << ',' << (i * 7 + c * 13) % 1000 / 10.0;
        out << '\n';
    }
    return path;
}

// The food and values files of a table of the given size, in a folder of its own.
std::string nuttab_folder(int foods) {
    const std::string path = folder() + "/nuttab" + std::to_string(foods);
    mkdir(path.c_str(), 0700);
    std::ofstream food(path + "/NUTTABFood.txt", std::ios::binary | std::ios::trunc);
    food << "\"Food ID\",\"Name\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"SG\",\"g\",\"h\",\"i\",\"Cat\",\"j\",\"k\"\n";
    for (int i = 0; i < foods; ++i)
        food << "\"F" << i << "\",\"Food " << i << "\",\"\",\"\",\"\",\"\",\"\",\"\",\"1.0" << i % 10
             << "\",\"\",\"\",\"\",\"Group " << i % 40 << "\",\"\",\"\"\n";
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(foods) * 20);
    for (int i = 0; i < foods; ++i)
        for (const char* code : kCodes)
            lines.push_back("\"F" + std::to_string(i) + "\",\"" + code + "\",\"n\",\"g\",\"" +
                            std::to_string((i * 3) % 97 + 0.5) + "\",\"\",\"\"\n");
    std::mt19937 shuffle(45);
    std::shuffle(lines.begin(), lines.end(), shuffle);
    std::ofstream values(path + "/NUTTABVals.txt", std::ios::binary | std::ios::trunc);
    values << "\"Food ID\",\"Code\",\"Name\",\"Unit\",\"Value\",\"x\",\"y\"\n";
    for (const std::string& line : lines) values << line;
    return path;
}

const std::string& cached(std::map<int, std::string>& made, int size, std::string (*make)(int)) {
    std::string& path = made[size];
    if (path.empty()) path = make(size);
    return path;
}

const std::string& csv_for(int foods) {
    static std::map<int, std::string> made;
    return cached(made, foods, csv_file);
}

const std::string& nuttab_for(int foods) {
    static std::map<int, std::string> made;
    return cached(made, foods, nuttab_folder);
}

void add_column_targets(HVCalMgr& manager) {
    for (int value : kColumnValues) {
        if (manager.target_for_value(value) != nullptr) continue;
        HVDCalTarget* target = nullptr;
        manager.new_target(target);
        target->set_value_id(value);
        target->set_food(true);
        target->set_exercise(false);
    }
}

// A vezaz with the default data and a target for every column.
std::unique_ptr<HVVezaz> target_vezaz() {
    std::unique_ptr<HVVezaz> vezaz(new HVVezaz(HVVezaz_AppType));
    vezaz->create(std::string(), false);
    add_column_targets(*vezaz->cal_mgr());
    return vezaz;
}

int input_count(HVVezaz& vezaz) { return vezaz.cal_mgr()->cal_data()->m_inputs.size(); }

void count_rows(benchmark::State& state, int rows) {
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CsvImport(benchmark::State& state) {
    const int foods = static_cast<int>(state.range(0));
    const std::string& path = csv_for(foods);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HVVezaz> vezaz = target_vezaz();
        const int before = input_count(*vezaz);
        state.ResumeTiming();
        if (vezaz->cal_mgr()->import_csv(path, true) != 0 || input_count(*vezaz) != before + foods)
            state.SkipWithError("the import failed");
        state.PauseTiming();
        vezaz.reset();
        state.ResumeTiming();
    }
    count_rows(state, foods);
}

// Every row is a duplicate of one imported before.
void BM_CsvImportAgain(benchmark::State& state) {
    const int foods = static_cast<int>(state.range(0));
    const std::string& path = csv_for(foods);
    std::unique_ptr<HVVezaz> vezaz = target_vezaz();
    vezaz->cal_mgr()->import_csv(path, true);
    const int before = input_count(*vezaz);
    for (auto _ : state)
        if (vezaz->cal_mgr()->import_csv(path, true) != 0 || input_count(*vezaz) != before)
            state.SkipWithError("the second import added foods");
    count_rows(state, foods);
}

void BM_CsvParseLimit(benchmark::State& state) {
    const int foods = static_cast<int>(state.range(0));
    const std::string& path = csv_for(foods);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> record;
        int records = 0;
        while (!read_csv_record(record, in).empty()) ++records;
        if (records != foods + 1) state.SkipWithError("the parse lost records");
    }
    count_rows(state, foods);
}

void BM_NuttabRead(benchmark::State& state) {
    const int foods = static_cast<int>(state.range(0));
    const std::string& path = nuttab_for(foods);
    std::unique_ptr<HVVezaz> user = target_vezaz();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HVNuttab> table(new HVNuttab());
        table->load(std::string(), false, false, std::string(), false, false, false, false);
        HVCalMgr& manager = *table->cal_mgr();
        for (int i = 0; i < user->cal_mgr()->target_count(); ++i) {
            HVDCalTarget* copy = nullptr;
            manager.new_target(copy);
            copy->copy_values(*user->cal_mgr()->target_at(i));
        }
        table->set_table_folder(path);
        const int before = manager.cal_data()->m_inputs.size();
        state.ResumeTiming();
        if (table->read_foods() != 0 || table->read_values() != 0 ||
            manager.cal_data()->m_inputs.size() != before + foods)
            state.SkipWithError("the table read failed");
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    count_rows(state, foods * 21);
}

void BM_NuttabLineLimit(benchmark::State& state) {
    const int foods = static_cast<int>(state.range(0));
    const std::string& path = nuttab_for(foods);
    for (auto _ : state) {
        int lines = 0;
        for (const char* name : {"/NUTTABFood.txt", "/NUTTABVals.txt"}) {
            std::ifstream in(path + name, std::ios::binary);
            for (std::string line; std::getline(in, line);) ++lines;
        }
        if (lines != foods * 21 + 2) state.SkipWithError("the line read lost lines");
    }
    count_rows(state, foods * 21);
}

BENCHMARK(BM_CsvImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvImportAgain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvParseLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NuttabRead)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NuttabLineLimit)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    HVError::instance()->set_stream(nullptr, 5);
    return run_qt_benchmarks(argc, argv);
}
