#ifndef PRAYERFILE_H
#define PRAYERFILE_H

// A prayer file as a user's grows, made through the program's own classes, and
// the same rows in SQLite for the peer. For N prayers: 20 prayer types; every
// prayer with a title and details, a person for every other one, a weekly rule
// for one in 25, N/20 people, N/50 events and an update for one prayer in four.
// The prayers are made as a person makes them: in sittings at the same minutes
// of the day (07:15, 12:40, 21:30) on five days of seven, several a sitting,
// some in the same second; half keep the default urgency and the others take
// one of a few round ones; six in seven were prayed in a morning session on
// one of the praying days of the last 60 (four of seven), many in the same
// second. So equal stamps, equal urgencies and equal scores are common, as in
// a user's file. bench/README.md gives the figures of the made file.
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hvdperson.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournalmgr.h"
#include "LibVezaz/vezaz/hvpersonmgr.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace prayerfile {

const long long kToday = 1773100800;  // 2026-03-10 00:00:00 UTC
const long long kNoon = kToday + 12 * 3600;
const int kTypes = 20;

inline void check(int status, const char* what) {
    if (is_error(status)) throw std::runtime_error(what);
}

struct TypeRow {
    std::string name;
    int prayerCount;
    int reviewCount;
};

struct PrayerRow {
    int type;    // index into the types
    int person;  // index into the people, or -1
    std::string title;
    std::string details;
    double urgency;
    bool weekly;
    long long created;     // Unix seconds
    long long lastPrayed;  // Unix seconds, or 0 for never
    bool update;           // has an update under it
    bool event;            // has an event under it
};

// The rows of a file of a size, the same in every run.
struct PrayerRows {
    std::vector<TypeRow> types;
    std::vector<std::string> people;
    std::vector<PrayerRow> prayers;
};

const long long kDay = 86400;
const int kPrayedDays = 60;
const double kDefaultUrgency = 5.0;

// Days counted back from today; a person makes prayers on five days of seven
// and prays on four of seven, each the same days every week.
inline bool makes_prayers_on(long long daysBack) { return daysBack % 7 != 2 && daysBack % 7 != 5; }
inline bool prays_on(long long daysBack) {
    const long long weekday = daysBack % 7;
    return weekday == 0 || weekday == 1 || weekday == 3 || weekday == 4;
}

// When each prayer was made, oldest first: at most two years of sittings
// ending yesterday, a sitting at one of three minutes of the day, a prayer a
// few seconds after the one before or, one in five, in the same second.
inline std::vector<long long> creation_times(int prayers, std::mt19937& random) {
    static const long long kSittings[] = {7 * 3600 + 15 * 60, 12 * 3600 + 40 * 60, 21 * 3600 + 30 * 60};
    const long long spanDays = std::min<long long>(730, std::max<long long>(60, prayers / 10));
    std::vector<long long> makingDays;
    for (long long back = spanDays; back >= 1; --back)
        if (makes_prayers_on(back)) makingDays.push_back(back);
    const size_t days = makingDays.size(), wanted = static_cast<size_t>(prayers);
    std::vector<long long> times;
    for (size_t d = 0; d < days; ++d) {
        // The prayers spread evenly over the days, to the last one.
        const size_t today = wanted * (d + 1) / days - times.size();
        const long long back = makingDays[d];
        for (size_t made = 0; made < today;) {
            long long at = kToday - back * kDay + kSittings[random() % 3];
            const size_t sitting = std::min<size_t>(today - made, 1 + random() % today);
            for (size_t i = 0; i < sitting; ++i, ++made) {
                if (random() % 5 != 0) at += 1 + static_cast<long long>(random() % 20);
                times.push_back(at);
            }
        }
    }
    std::sort(times.begin(), times.end());
    return times;
}

// The last "Prayed" of a prayer made at the time: a morning session at 06:30
// on a praying day of the last 60 after it was made, the prayers of a session
// five seconds apart in turn, so many share a second; or never, one in seven.
inline long long last_prayed_after(long long created, std::mt19937& random) {
    if (random() % 7 == 0) return 0;
    long long back = 1 + static_cast<long long>(random() % kPrayedDays);
    while (back > 0 && !prays_on(back)) --back;
    const long long at = kToday - back * kDay + 6 * 3600 + 30 * 60 + static_cast<long long>(random() % 240) * 5;
    return back > 0 && at > created ? at : 0;
}

// Half keep the default urgency; the others take a round one.
inline double urgency_of(std::mt19937& random) {
    static const double kUrgencies[] = {1, 2, 3, 8, 10, 15, 20};
    return random() % 2 == 0 ? kDefaultUrgency : kUrgencies[random() % 7];
}

inline PrayerRows prayer_rows(int prayers) {
    static const char* const kWords[] = {"healing", "strength", "guidance", "peace", "work", "family", "travel", "exams"};
    PrayerRows rows;
    std::mt19937 random(1234u);
    for (int t = 0; t < kTypes; ++t) rows.types.push_back({"Type " + std::to_string(t), 1 + t % 6, t % 3});
    for (int p = 0; p < prayers / 20; ++p) rows.people.push_back("Person " + std::to_string(p));
    const std::vector<long long> made = creation_times(prayers, random);
    for (int p = 0; p < prayers; ++p) {
        PrayerRow row;
        row.type = static_cast<int>(random() % kTypes);
        row.person = p % 2 == 0 && !rows.people.empty() ? static_cast<int>((p / 2) % rows.people.size()) : -1;
        const char* word = kWords[random() % 8];
        row.title = "Prayer " + std::to_string(p) + " for " + word;
        row.details = std::string("Asked on a Sunday: pray for ") + word + " and for the days ahead, number " +
                      std::to_string(p) + ".";
        row.urgency = urgency_of(random);
        row.weekly = p % 25 == 0;
        row.created = made[static_cast<size_t>(p)];
        row.lastPrayed = last_prayed_after(row.created, random);
        row.update = p % 4 == 0;
        row.event = p % 50 == 0;
        rows.prayers.push_back(row);
    }
    return rows;
}

// The sizes the prayer file's benchmarks run at; 1,000,000 only with
// HV_BENCH_MILLION=1 in the environment, its file taking minutes to make.
inline std::vector<int64_t> prayer_sizes() {
    std::vector<int64_t> sizes = {1000, 10000, 100000};
    const char* million = std::getenv("HV_BENCH_MILLION");
    if (million != nullptr && std::string(million) == "1") sizes.push_back(1000000);
    return sizes;
}

inline HVDate at_seconds(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

// Fills an empty prayer database with the rows; the clock ends at noon today.
inline void fill_prayer_db(PrayerDB& database, const PrayerRows& rows, HVFixedClock& clock) {
    HVPrayerMgr& prayers = *database.prayer_mgr();
    std::vector<int> people;
    for (const std::string& name : rows.people) {
        HVDPerson* person = nullptr;
        check(database.person_mgr()->new_person(person, name), "person");
        people.push_back(person->id());
    }
    std::vector<HVDPrayerType*> types;
    for (const TypeRow& row : rows.types) {
        HVDPrayerType* type = nullptr;
        check(prayers.new_prayer_type(type), "prayer type");
        type->set_name(row.name);
        type->set_prayer_count(row.prayerCount);
        type->set_review_count(row.reviewCount);
        types.push_back(type);
    }
    for (const PrayerRow& row : rows.prayers) {
        clock.set_unix_seconds(row.created);
        HVDPrayer* prayer = nullptr;
        check(prayers.new_prayer(prayer, types[static_cast<size_t>(row.type)]->id()), "prayer");
        prayer->set_summary(row.title);
        prayer->set_text(row.details);
        if (row.person >= 0) prayer->set_person_id(people[static_cast<size_t>(row.person)]);
        prayer->edit_schedule().set_urgency(row.urgency);
        if (row.weekly) {
            prayer->edit_schedule().repeat().set_type(2);
            prayer->edit_schedule().repeat().set_interval(7);
        }
        if (row.lastPrayed != 0) {
            clock.set_unix_seconds(row.lastPrayed);
            prayer->mark_prayed(types[static_cast<size_t>(row.type)]->max_score());
        }
        clock.set_unix_seconds(kNoon);
        if (row.update) {
            HVDBObject* made = nullptr;
            check(database.journal_mgr()->new_journal(prayer, &made), "update");
            auto* update = dynamic_cast<HVDJournal*>(made);
            update->set_summary("An answer in part");
            update->set_text("Heard back this week; keep praying for " + row.title + ".");
        }
        if (row.event) {
            HVDBObject* made = nullptr;
            check(database.event_mgr()->new_event(prayer, &made), "event");
            auto* event = dynamic_cast<HVDEvent*>(made);
            event->set_summary("Visit for " + row.title);
            const long long start = kToday + static_cast<long long>(row.type - 10) * 86400 + 9 * 3600;
            event->set_time(HVDateSlot::from_range(at_seconds(start), at_seconds(start + 3600), false));
        }
    }
}

// One "Prayed" on the prayer, committed as the prayer screen commits it.
inline void pray(PrayerDB& database, HVDPrayer* prayer) {
    HVPrayerMgr& prayers = *database.prayer_mgr();
    const int id = prayer->id();
    check(database.begin_edit(id, false, -1), "begin");
    prayers.mark_prayed(prayers.find_prayer_type(prayer->type_id())->max_score(), prayer);
    check(database.commit_edit(id, "Prayed"), "commit");
}

// Writes the file of the rows at the path, made and saved as the program makes it.
inline void write_prayer_file(const std::string& path, const PrayerRows& rows) {
    HVFixedClock clock(kNoon);
    PrayerDB database;
    check(database.create(path, true), "create");
    fill_prayer_db(database, rows, clock);
    check(database.save(true, false, false), "save");
    check(database.unload(), "unload");
}

// The peer: the same rows in SQLite, prepared as a program prepares them.
class PrayerSqlite {
public:
    // WAL or the rollback journal, with full syncs either way.
    PrayerSqlite(const std::string& path, bool wal) {
        std::remove(path.c_str());
        std::remove((path + "-wal").c_str());
        std::remove((path + "-shm").c_str());
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) throw std::runtime_error("sqlite open");
        exec(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE types (id INTEGER PRIMARY KEY, name TEXT, pray INTEGER, review INTEGER)");
        exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT)");
        exec("CREATE TABLE prayers (id INTEGER PRIMARY KEY, type INTEGER, person INTEGER, title TEXT, "
             "details TEXT, urgency REAL, weekly INTEGER, last_prayed INTEGER)");
        exec("CREATE TABLE updates (id INTEGER PRIMARY KEY, prayer INTEGER, summary TEXT, details TEXT)");
        exec("CREATE TABLE events (id INTEGER PRIMARY KEY, prayer INTEGER, summary TEXT, start INTEGER)");
    }
    ~PrayerSqlite() {
        sqlite3_finalize(m_prayed);
        sqlite3_close(m_db);
    }
    PrayerSqlite(const PrayerSqlite&) = delete;
    PrayerSqlite& operator=(const PrayerSqlite&) = delete;

    void fill(const PrayerRows& rows) { write_rows(rows, false); }

    // Every row written again in one transaction, as a program that rewrites
    // its tables does: the rows there deleted, the rows inserted.
    void rewrite(const PrayerRows& rows) { write_rows(rows, true); }

    // The rows of every table.
    long long row_count() {
        long long rows = 0;
        for (const char* table : kTables) {
            sqlite3_stmt* count = prepare(("SELECT count(*) FROM " + std::string(table)).c_str());
            if (sqlite3_step(count) != SQLITE_ROW) throw std::runtime_error("sqlite count");
            rows += sqlite3_column_int64(count, 0);
            sqlite3_finalize(count);
        }
        return rows;
    }

    // One committed "Prayed": the one-row UPDATE, prepared once.
    void prayed(int prayer, long long when) {
        if (m_prayed == nullptr) m_prayed = prepare("UPDATE prayers SET last_prayed = ? WHERE id = ?");
        sqlite3_bind_int64(m_prayed, 1, when);
        sqlite3_bind_int(m_prayed, 2, prayer);
        if (sqlite3_step(m_prayed) != SQLITE_DONE) throw std::runtime_error("sqlite update");
        sqlite3_reset(m_prayed);
    }

    sqlite3* handle() const { return m_db; }
    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
        return statement;
    }

private:
    static constexpr const char* kTables[] = {"types", "people", "prayers", "updates", "events"};

    // The statements prepared once for all the rows, the values bound as
    // their columns take them.
    void write_rows(const PrayerRows& rows, bool replacing) {
        exec("BEGIN");
        if (replacing)
            for (const char* table : kTables) exec(("DELETE FROM " + std::string(table)).c_str());
        sqlite3_stmt* types = prepare("INSERT INTO types VALUES (?, ?, ?, ?)");
        sqlite3_stmt* people = prepare("INSERT INTO people VALUES (?, ?)");
        sqlite3_stmt* prayers = prepare("INSERT INTO prayers VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* updates = prepare("INSERT INTO updates (prayer, summary, details) VALUES (?, ?, ?)");
        sqlite3_stmt* events = prepare("INSERT INTO events (prayer, summary, start) VALUES (?, ?, ?)");
        for (size_t t = 0; t < rows.types.size(); ++t)
            insert(types, static_cast<long long>(t), rows.types[t].name, rows.types[t].prayerCount,
                   rows.types[t].reviewCount);
        for (size_t p = 0; p < rows.people.size(); ++p) insert(people, static_cast<long long>(p), rows.people[p]);
        for (size_t p = 0; p < rows.prayers.size(); ++p) {
            const PrayerRow& row = rows.prayers[p];
            const long long id = static_cast<long long>(p);
            insert(prayers, id, row.type, row.person, row.title, row.details, row.urgency, row.weekly ? 1 : 0,
                   row.lastPrayed);
            if (row.update)
                insert(updates, id, std::string("An answer in part"),
                       "Heard back this week; keep praying for " + row.title + ".");
            if (row.event) insert(events, id, "Visit for " + row.title, kToday);
        }
        for (sqlite3_stmt* statement : {types, people, prayers, updates, events}) sqlite3_finalize(statement);
        exec("COMMIT");
    }

    static void bind(sqlite3_stmt* statement, int index, int value) { sqlite3_bind_int(statement, index, value); }
    static void bind(sqlite3_stmt* statement, int index, long long value) {
        sqlite3_bind_int64(statement, index, value);
    }
    static void bind(sqlite3_stmt* statement, int index, double value) {
        sqlite3_bind_double(statement, index, value);
    }
    // The text lives until the step, which the statement's reset ends.
    static void bind(sqlite3_stmt* statement, int index, const std::string& value) {
        sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }

    template <class... Values>
    static void insert(sqlite3_stmt* statement, const Values&... values) {
        int index = 0;
        (bind(statement, ++index, values), ...);
        if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error("sqlite insert");
        sqlite3_reset(statement);
    }

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_prayed = nullptr;
};

}  // namespace prayerfile

#endif
