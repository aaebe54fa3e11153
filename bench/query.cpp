// Stored queries against SQLite on the same rows. A one-type query (two
// conditions, a text and a number, and three fields) over 10,000 and 100,000
// people, and a two-type query that pairs every prayer on one topic with
// every person over an age, over 1,000 and 3,000 of each. SQLite runs the
// equivalent SELECT on an in-memory table without indexes, in the same run;
// the counter "ratio" is our time over SQLite's. The one-type query is wanted
// within 2x of SQLite and linear in the records.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/query/hvquery.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/db/hvvariable.h"
#include "bench/benchmain.h"
#include "bench/sqliterows.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kCities[] = {"Paris", "Oslo", "Lima", "Pune", "Kyiv", "Nara", "Cork", "Bern", "Riga", "Suva"};
const char* const kTopics[] = {"health", "work", "family", "travel", "study"};

const char* const kOneTypeQuery =
    "Condition: From=pe, Value=city, Text=Paris;\n"
    "Condition: From=pe, Value=age, GreaterThan=40;\n"
    "Field: Title=Name, From=pe, Value=name;\n"
    "Field: Title=Age, From=pe, Value=age;\n"
    "Field: Title=City, From=pe, Value=city;\n";
const char* const kOneTypeSql =
    "SELECT id, name, age, city FROM person WHERE city = 'Paris' AND CAST(age AS REAL) >= 40";

const char* const kTwoTypeQuery =
    "Condition: From=pr, Value=topic, Text=health;\n"
    "Condition: From=pe, Value=age, GreaterThan=60;\n"
    "Field: Title=Topic, From=pr, Value=topic;\n"
    "Field: Title=Name, From=pe, Value=name;\n";
const char* const kTwoTypeSql =
    "SELECT prayer.id, person.id, prayer.topic, person.name FROM prayer, person "
    "WHERE prayer.topic = 'health' AND CAST(person.age AS REAL) >= 60";

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

struct Person {
    std::string name;
    std::string age;
    std::string city;
};

Person person_at(int i) {
    return Person{"Person " + std::to_string(i), std::to_string(18 + (i / 10) % 70), kCities[i % 10]};
}

std::string topic_at(int i) {
    return kTopics[i % 5];
}

// The record that holds the people and the prayers, under their types.
class Folder : public HVDBObject {
public:
    Folder() : m_people("pe"), m_prayers("pr") {
        add_container(&m_people);
        add_container(&m_prayers);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

private:
    HVDBContainer<HVDBObject> m_people;
    HVDBContainer<HVDBObject> m_prayers;
};

// The same people (and prayers) in our database and in SQLite's tables.
class Rows {
public:
    Rows(int people, int prayers) : m_database("Bench") {
        check(!is_error(m_database.create(std::string(), false)), "create");
        check(!is_error(m_database.add_object(m_folder, nullptr, std::string(), std::string(), -1, std::string(), -1)),
              "folder");
        check(sqlite3_open(":memory:", &m_sqlite) == SQLITE_OK, "sqlite open");
        exec("CREATE TABLE person(id INTEGER, name TEXT, age TEXT, city TEXT)");
        exec("CREATE TABLE prayer(id INTEGER, topic TEXT)");
        exec("BEGIN");
        for (int i = 0; i < people; ++i) add_person(person_at(i));
        for (int i = 0; i < prayers; ++i) add_prayer(topic_at(i));
        exec("COMMIT");
        for (auto& insert : m_inserts) sqlite3_finalize(insert.second);
        m_inserts.clear();
    }
    ~Rows() { sqlite3_close(m_sqlite); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Our run: the query's rows and cells in a result table; the row count.
    int run_query(const char* text) {
        HVQuery query;
        query.set_text(text);
        HVQueryResult result;
        check(!is_error(query.run(&m_database, result)), "query run");
        return result.row_id_count();
    }

    int run_sql(const char* sql) { return sqlite_rows(m_sqlite, sql); }

private:
    void exec(const char* sql) { check(sqlite3_exec(m_sqlite, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }

    int add_record(const std::string& type, const std::vector<std::pair<std::string, std::string>>& values) {
        HVDBObject* record = new HVDBObject();
        for (const auto& value : values) record->add_variable(new HVVariable(value.first, value.second, true));
        check(!is_error(m_database.add_object(record, m_folder, type, std::string(), -1, std::string(), -1)),
              "add record");
        return record->id();
    }

    void add_person(const Person& person) {
        const int id = add_record("pe", {{"name", person.name}, {"age", person.age}, {"city", person.city}});
        insert("INSERT INTO person VALUES(?,?,?,?)", id, {person.name, person.age, person.city});
    }

    void add_prayer(const std::string& topic) {
        const int id = add_record("pr", {{"topic", topic}});
        insert("INSERT INTO prayer VALUES(?,?)", id, {topic});
    }

    void insert(const char* sql, int id, const std::vector<std::string>& texts) {
        sqlite3_stmt*& statement = m_inserts[sql];
        if (statement == nullptr) check(sqlite3_prepare_v2(m_sqlite, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        sqlite3_bind_int(statement, 1, id);
        for (size_t i = 0; i < texts.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i) + 2, texts[i].data(), static_cast<int>(texts[i].size()),
                              SQLITE_TRANSIENT);
        check(sqlite3_step(statement) == SQLITE_DONE, "insert");
        sqlite3_reset(statement);
    }

    HVDatabase m_database;
    Folder* m_folder = new Folder();
    sqlite3* m_sqlite = nullptr;
    std::map<std::string, sqlite3_stmt*> m_inserts;
};

// Each iteration runs ours, then SQLite's, on the same rows; both must find
// the same rows. Our time is the benchmark's time.
void compare(benchmark::State& state, Rows& rows, const char* query, const char* sql) {
    double ours = 0;
    double theirs = 0;
    int found = 0;
    for (auto _ : state) {
        int ourRows = 0;
        int sqlRows = 0;
        const double our = cpu_seconds_of([&] { ourRows = rows.run_query(query); });
        const double their = cpu_seconds_of([&] { sqlRows = rows.run_sql(sql); });
        check(ourRows == sqlRows, "the query and the SELECT found different rows");
        state.SetIterationTime(our);
        ours += our;
        theirs += their;
        found = ourRows;
    }
    state.counters["rows"] = found;
    state.counters["sqlite_ms"] = benchmark::Counter(theirs * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / theirs;
}

void BM_QueryOneType(benchmark::State& state) {
    Rows rows(static_cast<int>(state.range(0)), 0);
    compare(state, rows, kOneTypeQuery, kOneTypeSql);
}

void BM_QueryTwoTypes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Rows rows(count, count);
    compare(state, rows, kTwoTypeQuery, kTwoTypeSql);
}

BENCHMARK(BM_QueryOneType)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryTwoTypes)->Arg(1000)->Arg(3000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_qt_benchmarks(argc, argv);
}
