// Opening a user's prayer file (see prayerfile.h) at 1,000, 10,000 and 100,000
// prayers (and 1,000,000, see prayer_sizes), beside SQLite reading the same
// rows into objects; its checked full save beside SQLite rewriting every row.
#include "bench/benchmain.h"
#include "bench/prayerfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace prayerfile;

std::string folder_of_run() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench_prayeropen-XXXXXX");
    return dir.path().toStdString();
}

struct Files {
    std::string prayerFile;
    std::string sqliteFile;
};

// Both files of a size, made once per run in a child process: the records
// of the making never live in this one, whose record pools then hold no slab
// the open could reuse, and the heap figures are those of a program that
// opens the file.
const Files& files(int prayers) {
    static std::map<int, std::unique_ptr<Files>> made;
    std::unique_ptr<Files>& entry = made[prayers];
    if (entry) return *entry;
    entry.reset(new Files);
    entry->prayerFile = folder_of_run() + "/Prayer" + std::to_string(prayers) + ".hvprayer";
    entry->sqliteFile = folder_of_run() + "/Prayer" + std::to_string(prayers) + ".sqlite";
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        int code = 0;
        try {
            const PrayerRows rows = prayer_rows(prayers);
            write_prayer_file(entry->prayerFile, rows);
            PrayerSqlite(entry->sqliteFile, true).fill(rows);
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("making the files");
    return *entry;
}

template <class F>
double seconds_of(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a program keeps of a row read from SQLite: its id and its columns.
struct PeerRow {
    long long id;
    std::vector<std::string> columns;
};

size_t read_table(sqlite3* db, const char* sql, std::vector<std::unique_ptr<PeerRow>>& rows) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    const int count = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::unique_ptr<PeerRow> row(new PeerRow);
        row->id = sqlite3_column_int64(select, 0);
        for (int c = 1; c < count; ++c) {
            const unsigned char* text = sqlite3_column_text(select, c);
            row->columns.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    return rows.size();
}

// Every table, as the file holds every record.
size_t read_peer(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("sqlite open");
    std::vector<std::unique_ptr<PeerRow>> rows;
    for (const char* sql : {"SELECT * FROM types", "SELECT * FROM people", "SELECT * FROM prayers",
                            "SELECT * FROM updates", "SELECT * FROM events"})
        read_table(db, sql, rows);
    sqlite3_close(db);
    return rows.size();
}

// The open of the file, read-only so that no session or lock is made, beside
// SQLite reading the prayers into objects.
void BM_OpenPrayerFile(benchmark::State& state) {
    const Files& made = files(static_cast<int>(state.range(0)));
    HVFixedClock clock(kNoon);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        ours += seconds_of([&] {
            PrayerDB database;
            check(database.open_read_only(made.prayerFile, false, false), "open");
            benchmark::DoNotOptimize(database.prayer_mgr()->prayer_count());
            database.unload();
        });
        peer += seconds_of([&] { benchmark::DoNotOptimize(read_peer(made.sqliteFile)); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["sqlite_ms"] = peer / runs * 1e3;
    state.counters["ratio"] = ours / peer;
}

BENCHMARK(BM_OpenPrayerFile)->ArgsProduct({prayer_sizes()})->Unit(benchmark::kMillisecond)->UseRealTime();

// The records the database holds.
int record_count(const HVDatabase& database) {
    int records = 0;
    for (int slot = 1; slot < database.object_slot_count(); ++slot)
        if (database.object_at(slot) != nullptr) ++records;
    return records;
}

int records_read_back(const std::string& file) {
    PrayerDB database;
    check(database.open_read_only(file, false, false), "read back");
    const int records = record_count(database);
    check(database.unload(), "unload");
    return records;
}

// The rows of the peer's tables: an update and an event are rows of their own.
long long row_count(const PrayerRows& rows) {
    const auto below = [&](bool PrayerRow::*kind) {
        return std::count_if(rows.prayers.begin(), rows.prayers.end(), [&](const PrayerRow& row) { return row.*kind; });
    };
    return static_cast<long long>(rows.types.size() + rows.people.size() + rows.prayers.size()) +
           below(&PrayerRow::update) + below(&PrayerRow::event);
}

// A copy of the file of a size to save, and the same rows in SQLite, made
// once per run: the benchmark is called more than once per size.
struct SavedFiles {
    std::string file;
    PrayerRows rows;
    std::unique_ptr<PrayerSqlite> sqlite;
};

SavedFiles& saved_files(int prayers) {
    static std::map<int, std::unique_ptr<SavedFiles>> made;
    std::unique_ptr<SavedFiles>& entry = made[prayers];
    if (entry) return *entry;
    entry.reset(new SavedFiles);
    const std::string name = folder_of_run() + "/Save" + std::to_string(prayers);
    entry->file = name + ".hvprayer";
    if (!QFile::copy(QString::fromStdString(files(prayers).prayerFile), QString::fromStdString(entry->file)))
        throw std::runtime_error("copying the file");
    entry->rows = prayer_rows(prayers);
    entry->sqlite.reset(new PrayerSqlite(name + ".sqlite", true));
    entry->sqlite->fill(entry->rows);
    return *entry;
}

// The checked full save the program makes (written, synced, renamed, the
// folder synced, read back whole), each after one committed "Prayed" on the
// file opened as the program opens it, with its session; beside it SQLite
// rewriting every row of the same tables in one transaction (WAL,
// synchronous=FULL). The saved file must read back with every record, and
// SQLite must hold every row. With the second argument 0 the save is the
// auto-save's, not read back: how much of the time the read back takes.
void BM_FullSavePrayerFile(benchmark::State& state) {
    SavedFiles& saved = saved_files(static_cast<int>(state.range(0)));
    const std::string& file = saved.file;
    PrayerRows& rows = saved.rows;
    PrayerSqlite& sqlite = *saved.sqlite;
    HVFixedClock clock(kNoon);
    PrayerDB database;
    check(database.open(file, false, std::string(), true, true, false), "open");
    HVPrayerMgr& prayers = *database.prayer_mgr();
    const bool checked = state.range(1) == 1;
    int next = 0;
    const auto change = [&] {
        const int index = next++ % prayers.prayer_count();
        clock.advance_seconds(1);
        pray(database, prayers.prayer_at(index));
        rows.prayers[static_cast<size_t>(index)].lastPrayed = HVDate::now().to_unix_seconds();
    };
    // The first save after the open also copies the file as the session's
    // base and rotates the backups; the ones after it are what a user meets
    // again and again.
    change();
    check(database.save(true, false, checked), "first save");
    sqlite.rewrite(rows);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        change();
        ours += seconds_of([&] { check(database.save(true, false, checked), "save"); });
        peer += seconds_of([&] { sqlite.rewrite(rows); });
    }
    const int records = record_count(database);
    check(database.unload(), "unload");
    if (records_read_back(file) != records || sqlite.row_count() != row_count(rows))
        throw std::runtime_error("the saved rows");
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["sqlite_ms"] = peer / runs * 1e3;
    state.counters["ratio"] = ours / peer;
}

BENCHMARK(BM_FullSavePrayerFile)
    ->ArgsProduct({prayer_sizes(), {1, 0}})
    ->ArgNames({"prayers", "checked"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The heap in use, mapped blocks included.
double heap_bytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

struct HeapFigures {
    double opened = 0;  // the heap the open took
    double records = 0;
    double added = 0;   // the heap the new records took
};

const int kAddedRecords = 1000;

// The open of the file read-write, then new minimal prayers (nothing set).
HeapFigures heap_figures(const std::string& file) {
    HeapFigures figures;
    const double before = heap_bytes();
    PrayerDB database;
    check(database.open(file, false, std::string(), false, false, true), "open");
    figures.opened = heap_bytes() - before;
    figures.records = database.object_slot_count();
    HVPrayerMgr& manager = *database.prayer_mgr();
    const int type = manager.type_count() > 0 ? manager.type_at(0)->id() : -1;
    const double beforeAdding = heap_bytes();
    for (int i = 0; i < kAddedRecords; ++i) {
        HVDPrayer* prayer = nullptr;
        check(manager.new_prayer(prayer, type), "prayer");
    }
    figures.added = heap_bytes() - beforeAdding;
    check(database.unload(), "unload");
    return figures;
}

// What a record holds in memory: the heap the opened file takes per record of
// its table and per prayer, and the heap each new minimal record adds. The
// record pools keep their slabs for the life of the process, so a second open
// would reuse the first's: the figures are those of the run's first open, and
// hold only for a run of this benchmark alone, one size
// (--benchmark_filter=BM_PrayerFileMemory/10000).
void BM_PrayerFileMemory(benchmark::State& state) {
    const int prayers = static_cast<int>(state.range(0));
    const Files& made = files(prayers);
    HVFixedClock clock(kNoon);
    static const HeapFigures figures = heap_figures(made.prayerFile);
    for (auto _ : state) benchmark::DoNotOptimize(figures.opened);
    state.counters["bytes_per_record"] = figures.opened / figures.records;
    state.counters["bytes_per_prayer"] = figures.opened / prayers;
    state.counters["bytes_per_new_record"] = figures.added / kAddedRecords;
}

BENCHMARK(BM_PrayerFileMemory)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    keep_companions_in(folder_of_run());
    return run_qt_benchmarks(argc, argv);
}
