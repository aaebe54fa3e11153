// Stored queries on a user's prayer file (see prayerfile.h) at 1,000, 10,000
// and 100,000 prayers, beside SQLite's SELECT on the same rows in the same
// run: a title matching .*healing.* beside LIKE '%healing%', and a title equal
// to one prayer's beside "=". Each file is opened once per size; both sides
// must find the same number of rows, else the benchmark stops.
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "bench/benchmain.h"
#include "bench/prayerfile.h"
#include "bench/sqliterows.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using namespace prayerfile;

// Both sides of a size, opened once: our file read-only, SQLite's file read-only.
struct OpenFiles {
    QTemporaryDir folder{QDir::currentPath() + "/bench_prayerquery-XXXXXX"};
    PrayerRows rows;
    PrayerDB database;
    sqlite3* sqlite = nullptr;
    ~OpenFiles() {
        sqlite3_close(sqlite);
        database.unload();
    }
};

OpenFiles& open_files(int prayers) {
    static std::map<int, std::unique_ptr<OpenFiles>> opened;
    std::unique_ptr<OpenFiles>& entry = opened[prayers];
    if (entry) return *entry;
    entry.reset(new OpenFiles);
    entry->rows = prayer_rows(prayers);
    const std::string stem = entry->folder.path().toStdString() + "/Prayer" + std::to_string(prayers);
    write_prayer_file(stem + ".hvprayer", entry->rows);
    PrayerSqlite(stem + ".sqlite", true).fill(entry->rows);
    check(entry->database.open_read_only(stem + ".hvprayer", false, false), "open");
    if (sqlite3_open_v2((stem + ".sqlite").c_str(), &entry->sqlite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite open");
    return *entry;
}

// Our run as the query window makes it: the text parsed, the rows found and
// their cells filled; the number of rows.
int run_query(HVDatabase& database, const std::string& text) {
    HVQuery query;
    query.set_text(text);
    HVQueryResult result;
    check(query.run(&database, result), "query run");
    return result.row_id_count();
}

// Each iteration runs ours, then SQLite's; the counts must agree.
void compare(benchmark::State& state, OpenFiles& files, const std::string& query, const std::string& sql) {
    double ours = 0, peer = 0;
    int ourMatches = 0, sqlMatches = 0;
    for (auto _ : state) {
        ours += cpu_seconds_of([&] { ourMatches = run_query(files.database, query); });
        peer += cpu_seconds_of([&] { sqlMatches = sqlite_rows(files.sqlite, sql); });
        if (ourMatches != sqlMatches) throw std::runtime_error("the query and the SELECT found different rows");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["sqlite_ms"] = peer / runs * 1e3;
    state.counters["ratio"] = ours / peer;
    state.counters["ours_matches"] = ourMatches;
    state.counters["sqlite_matches"] = sqlMatches;
}

void BM_PrayerTitleMatches(benchmark::State& state) {
    OpenFiles& files = open_files(static_cast<int>(state.range(0)));
    compare(state, files,
            "Condition: From=y, Value=Title, Regex=\".*healing.*\";\n"
            "Field: Title=Title, From=y, Value=Title;\n",
            "SELECT id, title FROM prayers WHERE title LIKE '%healing%'");
}

// The title of the prayer in the middle of the file, on both sides.
void BM_PrayerTitleEquals(benchmark::State& state) {
    OpenFiles& files = open_files(static_cast<int>(state.range(0)));
    const std::string title = files.rows.prayers[files.rows.prayers.size() / 2].title;
    compare(state, files,
            "Condition: From=y, Value=Title, Text=\"" + title + "\";\n"
            "Field: Title=Title, From=y, Value=Title;\n",
            "SELECT id, title FROM prayers WHERE title = '" + title + "'");
}

BENCHMARK(BM_PrayerTitleMatches)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrayerTitleEquals)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return run_qt_benchmarks(argc, argv); }
