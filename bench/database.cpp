// The database file at 1,000, 10,000 and 100,000 records (the records of
// bench_records): loading and a full save against RapidJSON parsing and
// writing the same data as JSON and against SQLite reading and writing the
// same rows in one transaction; one committed edit (durable when it returns)
// against SQLite committing a one-row UPDATE (WAL, synchronous=FULL), with its
// growth from 10,000 to 100,000 records; and the undo of the last step. Every
// contender writes and reads the same folder, and every write ends on the disk
// (fsync) before its time stops.
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "bench/benchmain.h"
#include "bench/benchrecords.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using benchrecords::BenchDatabase;
using benchrecords::check;
using benchrecords::seconds_of;

// The order is shared: position v is the index into Row::values, the JSON key, and the SQLite
// column 4 + v. A change here needs kVariableCount and the table in SqliteRows changed with it.
const char* const kVariables[] = {"Name", "Count", "Label", "Total", "Note"};
const int kVariableCount = 5;
// Committed edits timed per count; undone steps (each reloads the database).
const int kEdits = 50;
const int kUndos = 5;

// One record as the peers store it: what identifies and places it, and its
// five variable values.
struct Row {
    int id = 0;
    int parent = 0;
    int spec = 0;
    std::string memberTag;
    // values[v] belongs to kVariables[v] and stays empty when the record has no such variable.
    std::string values[kVariableCount];
};

std::vector<Row> rows_of(const HVDatabase& database) {
    std::vector<Row> rows;
    // Slots are read from 1, and empty ones are skipped, so the result holds only existing records
    // in slot order.
    for (int slot = 1; slot < database.object_slot_count(); ++slot) {
        const HVDBObject* record = database.object_at(slot);
        if (record == nullptr) continue;
        Row row;
        row.id = record->id();
        row.parent = record->parent_id();
        row.spec = record->spec_id();
        row.memberTag = record->member_tag();
        for (int v = 0; v < kVariableCount; ++v) {
            // A missing variable and an empty one both end as an empty string, so the peers store
            // the same text for either.
            const HVVariable* variable = record->find_variable(kVariables[v], false);
            if (variable != nullptr) row.values[v] = variable->value();
        }
        rows.push_back(row);
    }
    return rows;
}

// In the current folder, so that every contender writes to the disk the run is on.
std::string folder_of_run() {
    // Made on the first call and shared by all benchmarks of the process; QTemporaryDir removes it
    // with its contents when the static is destroyed at exit.
    static QTemporaryDir dir(QDir::currentPath() + "/bench_database-XXXXXX");
    return dir.path().toStdString();
}

// Writes beside the target and renames over it, so a reader of path finds either the old file or
// the complete new one. Any failed step, including a short write, throws.
void write_durably(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The conditions run left to right: the data is synced before the rename, so the final name
    // cannot reach the disk ahead of the contents it stands for.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("json write");
    // The rename is a change to the folder, not to the file, so the folder needs its own fsync
    // before the new name is durable.
    const int folder = ::open(directory_part(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::fsync(folder) != 0 || ::close(folder) != 0) throw std::runtime_error("json folder sync");
}

std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same data as JSON: an array of records.
std::string json_text(const std::vector<Row>& rows) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Row& row : rows) {
        writer.StartObject();
        writer.Key("id");
        writer.Int(row.id);
        writer.Key("parent");
        writer.Int(row.parent);
        writer.Key("spec");
        writer.Int(row.spec);
        writer.Key("member");
        writer.String(row.memberTag.c_str(), static_cast<rapidjson::SizeType>(row.memberTag.size()));
        for (int v = 0; v < kVariableCount; ++v) {
            writer.Key(kVariables[v]);
            writer.String(row.values[v].c_str(), static_cast<rapidjson::SizeType>(row.values[v].size()));
        }
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Turns the parsed document into the same rows the other readers return, so the timing covers
// usable data and not just parsing. The strings are copied out because the document is gone on
// return. Lookup by name needs every key that json_text writes to be present.
std::vector<Row> rows_from_json(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsArray()) throw std::runtime_error("json parse");
    std::vector<Row> rows;
    rows.reserve(document.Size());
    for (const rapidjson::Value& value : document.GetArray()) {
        Row row;
        row.id = value["id"].GetInt();
        row.parent = value["parent"].GetInt();
        row.spec = value["spec"].GetInt();
        row.memberTag = value["member"].GetString();
        for (int v = 0; v < kVariableCount; ++v) row.values[v] = value[kVariables[v]].GetString();
        rows.push_back(row);
    }
    return rows;
}

// The same rows in SQLite, in WAL mode with full syncs.
class SqliteRows {
public:
    explicit SqliteRows(const std::string& path) {
        // Each object starts from an empty database; when there is no earlier file, remove fails
        // and that is ignored.
        std::remove(path.c_str());
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) throw std::runtime_error("sqlite open");
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode, FULL makes SQLite sync the log at every commit, which matches an edit that
        // is durable when it returns.
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE records (id INTEGER PRIMARY KEY, parent INTEGER, spec INTEGER, member TEXT, "
             "name TEXT, count TEXT, label TEXT, total TEXT, note TEXT)");
    }
    ~SqliteRows() {
        // The statement must go before the connection, since sqlite3_close refuses to close while
        // one is unfinalized. If update_one never ran, m_update is null and finalizing it does
        // nothing.
        sqlite3_finalize(m_update);
        sqlite3_close(m_db);
    }

    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    }
    // Every row written again in one transaction.
    void write_all(const std::vector<Row>& rows) {
        // The delete and all the inserts share one transaction, so there is a single commit to
        // sync instead of one for each row.
        exec("BEGIN");
        exec("DELETE FROM records");
        sqlite3_stmt* insert = prepare("INSERT INTO records VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const Row& row : rows) {
            sqlite3_bind_int(insert, 1, row.id);
            sqlite3_bind_int(insert, 2, row.parent);
            sqlite3_bind_int(insert, 3, row.spec);
            bind_text(insert, 4, row.memberTag);
            // Parameters count from 1, so the five values take 5 to 9, after id, parent, spec and
            // member.
            for (int v = 0; v < kVariableCount; ++v) bind_text(insert, 5 + v, row.values[v]);
            if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("sqlite insert");
            // A statement must be reset before new values can be bound and it can run again.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec("COMMIT");
    }
    std::vector<Row> read_all() {
        std::vector<Row> rows;
        // The id is the integer primary key, so SQLite can walk the table in this order without a
        // sort.
        sqlite3_stmt* select = prepare("SELECT * FROM records ORDER BY id");
        while (sqlite3_step(select) == SQLITE_ROW) {
            Row row;
            row.id = sqlite3_column_int(select, 0);
            row.parent = sqlite3_column_int(select, 1);
            row.spec = sqlite3_column_int(select, 2);
            row.memberTag = column_text(select, 3);
            // Result columns count from 0, unlike parameters: the first value is column 4 here but
            // parameter 5 in write_all.
            for (int v = 0; v < kVariableCount; ++v) row.values[v] = column_text(select, 4 + v);
            rows.push_back(row);
        }
        sqlite3_finalize(select);
        return rows;
    }
    // One committed change of one row, through the statement prepared once,
    // as a program keeps it.
    void update_one(int id, const std::string& name) {
        // Prepared on the first call and kept until the destructor, so later updates skip the SQL
        // parsing. No BEGIN surrounds it, so each step commits by itself.
        if (m_update == nullptr) m_update = prepare("UPDATE records SET name = ? WHERE id = ?");
        bind_text(m_update, 1, name);
        sqlite3_bind_int(m_update, 2, id);
        // An UPDATE that matches no row also ends with SQLITE_DONE, so an unknown id raises no
        // error here.
        if (sqlite3_step(m_update) != SQLITE_DONE) throw std::runtime_error("sqlite update");
        sqlite3_reset(m_update);
    }

    // A copy would finalize the same statement and close the same connection a second time.
    SqliteRows(const SqliteRows&) = delete;
    SqliteRows& operator=(const SqliteRows&) = delete;

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
        return statement;
    }
    // SQLITE_STATIC means SQLite keeps the pointer and takes no copy, so the text must stay alive
    // and unchanged until the step is done. Both callers pass strings that outlive their step and
    // bind again before the next one.
    static void bind_text(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    // Copies the text at once, because SQLite's pointer is only good until the next step, reset or
    // finalize. SQL NULL becomes an empty string.
    static std::string column_text(sqlite3_stmt* statement, int column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_update = nullptr;
};

// The database file of a count, made once per run from the generated records,
// with the rows the peers store.
struct Fixture {
    std::string file;
    std::vector<Row> rows;
    // The ids the generator reports, from which the edit benchmarks pick their record.
    std::vector<int> ids;
};

const Fixture& fixture(int count) {
    // Kept for the whole process, so the benchmarks of one count share one generated file. Each
    // fixture has its own allocation, so a returned reference stays good when other counts are
    // added.
    static std::map<int, std::unique_ptr<Fixture>> made;
    std::unique_ptr<Fixture>& entry = made[count];
    if (entry) return *entry;
    entry.reset(new Fixture);
    BenchDatabase bench;
    bench.add_items(count);
    entry->file = folder_of_run() + "/Bench" + std::to_string(count) + ".hvprayer";
    std::ofstream out(entry->file, std::ios::binary);
    check(bench.database.file_format()->write_file(out, 0, false, std::string()), "write fixture");
    // Closed before returning, since the benchmarks open the file again by its path and need all
    // of it there.
    out.close();
    entry->rows = rows_of(bench.database);
    entry->ids = bench.ids;
    return *entry;
}

// A database of the benchmark's classes, with the container of all items.
struct LoadedDatabase {
    // Declared before the database so that it is destroyed after it: the database is handed a
    // pointer to this container.
    HVDBContainer<HVDBObject> allItems{std::string("DB:") + benchrecords::kItemTag};
    HVDatabase database{"Bench"};
    benchrecords::BenchFolder registered;

    explicit LoadedDatabase(const std::string& file) {
        // Added before open, so the container is already in place when the records are read.
        database.add_container(&allItems);
        check(database.open(file, false, std::string(), false, true, true), "open");
    }
    // Runs while all members still exist, so the records are unloaded before the container and the
    // registered folder go.
    ~LoadedDatabase() { database.unload(); }
};

// Both times are in seconds and must cover the same amount of work. With ours 0.1 and theirs 0.05,
// the counters show 50 ms and a ratio of 2; below 1 means the database file was faster than the
// peer.
void report_ratio(benchmark::State& state, const char* peer, double ours, double theirs) {
    state.counters[std::string(peer) + "_ms"] = theirs * 1e3;
    state.counters[std::string("ratio_") + peer] = ours / theirs;
}

void BM_Load(benchmark::State& state) {
    const Fixture& data = fixture(static_cast<int>(state.range(0)));
    const std::string json = folder_of_run() + "/load.json";
    // The peers' files are written ahead of the loop, so only reading them is timed.
    write_durably(json, json_text(data.rows));
    SqliteRows sqlite(folder_of_run() + "/load.sqlite");
    sqlite.write_all(data.rows);
    for (auto _ : state) {
        // Declared outside the timed step, so the unload at the end of the iteration is not
        // counted as loading.
        std::unique_ptr<LoadedDatabase> loaded;
        const double ours = seconds_of([&] { loaded.reset(new LoadedDatabase(data.file)); });
        std::vector<Row> fromJson;
        const double rapid = seconds_of([&] { fromJson = rows_from_json(read_whole(json)); });
        std::vector<Row> fromSqlite;
        const double lite = seconds_of([&] { fromSqlite = sqlite.read_all(); });
        // Slot 0 holds no record, hence the minus one: 1000 records need 1001 slots. A reader that
        // lost rows must not pass as a fast one.
        if (fromJson.size() != data.rows.size() || fromSqlite.size() != data.rows.size() ||
            loaded->database.object_slot_count() - 1 != static_cast<int>(data.rows.size()))
            throw std::runtime_error("load counts");
        state.SetIterationTime(ours);
        report_ratio(state, "rapidjson", ours, rapid);
        report_ratio(state, "sqlite", ours, lite);
    }
}

void BM_FullSave(benchmark::State& state) {
    const Fixture& data = fixture(static_cast<int>(state.range(0)));
    const std::string copy = folder_of_run() + "/save.hvprayer";
    // Works on a copy, because the fixture's file is shared with the other benchmarks and must
    // keep its contents.
    write_durably(copy, read_whole(data.file));
    LoadedDatabase loaded(copy);
    const std::string json = folder_of_run() + "/save.json";
    SqliteRows sqlite(folder_of_run() + "/save.sqlite");
    int round = 0;
    for (auto _ : state) {
        // A change, so that the save has something to write.
        loaded.database.find_object(data.ids.front())->set_variable("Note", std::to_string(++round), false);
        const double ours = seconds_of([&] { check(loaded.database.save(true, false, false), "save"); });
        // Taken after the change and outside the timing, so the peers write the same data as the
        // save just measured, the new Note included. Building the JSON text is part of RapidJSON's
        // time.
        const std::vector<Row> rows = rows_of(loaded.database);
        const double rapid = seconds_of([&] { write_durably(json, json_text(rows)); });
        const double lite = seconds_of([&] { sqlite.write_all(rows); });
        state.SetIterationTime(ours);
        report_ratio(state, "rapidjson", ours, rapid);
        report_ratio(state, "sqlite", ours, lite);
    }
}

// Seconds per committed edit at each count, for the growth figure.
std::map<int, double>& commit_seconds() {
    // Outlives the single runs, so the run at 100,000 can look up what the run at 10,000 measured.
    static std::map<int, double> seconds;
    return seconds;
}

void BM_CommitEdit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Fixture& data = fixture(count);
    const std::string copy = folder_of_run() + "/commit.hvprayer";
    write_durably(copy, read_whole(data.file));
    LoadedDatabase loaded(copy);
    SqliteRows sqlite(folder_of_run() + "/commit.sqlite");
    sqlite.write_all(data.rows);
    // A record from the middle of the list, not the first or last one.
    const int id = data.ids[data.ids.size() / 2];
    int round = 0;
    for (auto _ : state) {
        const double ours = seconds_of([&] {
            // Every edit goes through the full sequence of begin, change and commit, and the
            // running number gives each a new value, so no commit is without a change.
            for (int i = 0; i < kEdits; ++i) {
                check(loaded.database.begin_edit(id, false, 1), "begin");
                loaded.database.find_object(id)->set_variable("Name", "Edit " + std::to_string(++round), false);
                check(loaded.database.commit_edit(id, "Edit name"), "commit");
            }
        });
        const double lite = seconds_of([&] {
            // After the first batch round is 50, so SQLite writes "Edit 50" to "Edit 99": new text
            // each time, as on our side.
            for (int i = 0; i < kEdits; ++i) sqlite.update_one(id, "Edit " + std::to_string(round + i));
        });
        state.SetIterationTime(ours / kEdits);
        // Totals of the whole batch go in on both sides, so the ratio equals that of single edits,
        // while sqlite_ms covers all 50 updates. The iteration time above is for one edit.
        report_ratio(state, "sqlite", ours, lite);
        commit_seconds()[count] = ours / kEdits;
        // The smaller run may be absent, for example when a filter picks one size, and indexing
        // the map would then create a zero to divide by. With 2 ms at 10,000 records and 3 ms at
        // 100,000 the figure is 1.5.
        if (count == 100000 && commit_seconds().count(10000) != 0)
            state.counters["growth_from_10k"] = commit_seconds()[100000] / commit_seconds()[10000];
    }
}

void BM_UndoLastStep(benchmark::State& state) {
    const Fixture& data = fixture(static_cast<int>(state.range(0)));
    const std::string copy = folder_of_run() + "/undo.hvprayer";
    write_durably(copy, read_whole(data.file));
    LoadedDatabase loaded(copy);
    const int id = data.ids[data.ids.size() / 2];
    int round = 0;
    for (auto _ : state) {
        double seconds = 0;
        // Each round commits a fresh edit and then takes it back, so there is always a step to
        // undo. Only the undo adds to the time.
        for (int i = 0; i < kUndos; ++i) {
            check(loaded.database.begin_edit(id, false, 1), "begin");
            // A different value each round, so the check after the undo can tell whether this very
            // edit is gone.
            const std::string value = "Undo " + std::to_string(++round);
            loaded.database.find_object(id)->set_variable("Name", value, false);
            check(loaded.database.commit_edit(id, "Edit name"), "commit");
            // Makes sure the step about to be timed is the edit just committed, by the label given
            // to commit_edit.
            if (!loaded.database.can_undo() || loaded.database.undo_label() != "Edit name")
                throw std::runtime_error("nothing to undo after a labelled commit");
            seconds += seconds_of([&] { check(loaded.database.session()->undo(), "undo"); });
            // The object is looked up again instead of keeping a pointer from before, because the
            // undo reloads the database.
            if (loaded.database.find_object(id)->find_variable("Name", false)->value() == value)
                throw std::runtime_error("undo left the edit");
        }
        state.SetIterationTime(seconds / kUndos);
    }
}

void counts(benchmark::internal::Benchmark* bench) {
    // Manual time makes the library use what SetIterationTime reports, leaving out setup, checks
    // and the peers' work. The sizes run in rising order, which the growth figure in BM_CommitEdit
    // depends on.
    bench->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_Load)->Apply(counts);
BENCHMARK(BM_FullSave)->Apply(counts);
BENCHMARK(BM_CommitEdit)->Apply(counts);
BENCHMARK(BM_UndoLastStep)->Apply(counts);

}  // namespace

int main(int argc, char** argv) {
    // Comes before any benchmark opens a database, and is also the first call that creates the
    // run's folder.
    keep_companions_in(folder_of_run());
    return run_qt_benchmarks(argc, argv);
}
