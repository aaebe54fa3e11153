#ifndef DBWINDOWTESTSUPPORT_H
#define DBWINDOWTESTSUPPORT_H

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/qt/hvdbmanagerqt.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDate/date/hvdateclock.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dbwintest {

const char* const kAppType = "HarvoltTest";

// "Now" is what the test says while the clock is installed; it starts on
// 2026-12-16 08:00:00 UTC.
class TestClock : public HVDateClock {
public:
    TestClock() : m_ticks(1797408000LL * kTicksPerSecond) { HVDateClock::install(this); }
    ~TestClock() override { HVDateClock::install(nullptr); }
    long long ticks() const override { return m_ticks; }
    void advance(int seconds) { m_ticks += seconds * kTicksPerSecond; }

    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

private:
    long long m_ticks;
};

// A database that records the kind of every update it is asked for, and says
// whether it has content as the test wants.
class TestDatabase : public HVDatabase {
public:
    TestDatabase() : HVDatabase(kAppType) {}
    int update(int kind) override {
        kinds.push_back(kind);
        return HVDatabase::update(kind);
    }
    bool has_content() const override { return content; }

    std::vector<int> kinds;
    bool content = true;
};

// What the application's own steps of the window were asked to do.
struct WindowLog {
    int refreshLayouts = 0;
    int recalculations = 0;
    std::vector<std::string> newWindows;
};

// Owns the test database, so that it outlives the window built on it.
struct DatabaseOwner {
    explicit DatabaseOwner(std::unique_ptr<TestDatabase> database) : ownedDatabase(std::move(database)) {}
    std::unique_ptr<TestDatabase> ownedDatabase;
};

// The small database window of the tests: its state and timers are open, its
// application steps are logged, and the test chooses whether it keeps several
// windows and what notifications it adds.
class TestDBWindow : private DatabaseOwner, public HVDBManagerQt {
public:
    explicit TestDBWindow(std::unique_ptr<TestDatabase> database = std::unique_ptr<TestDatabase>(new TestDatabase()))
        : DatabaseOwner(std::move(database)), HVDBManagerQt(ownedDatabase.get()) {
        setObjectName("testDBWindow");
        resize(600, 400);
    }

    TestDatabase* db() const { return ownedDatabase.get(); }

    bool multiple_windows() override { return multiple; }
    int refresh_layout() override {
        ++log.refreshLayouts;
        return HVErrC_ok;
    }
    int recalculate_app() override {
        ++log.recalculations;
        return recalculateStatus;
    }
    int collect_notifications(HVNotifyList& list) override {
        if (collect) collect(list);
        return HVErrC_ok;
    }
    int open_in_new_window(const std::string& fileName, bool /*create*/, HVDBManagerQt*& window) override {
        log.newWindows.push_back(fileName);
        window = nullptr;
        return HVErrC_ok;
    }

    using HVDBManagerQt::frequent_timer;
    using HVDBManagerQt::interact_timer;
    using HVDBManagerQt::is_suspended;
    using HVDBManagerQt::m_busyIcon;
    using HVDBManagerQt::m_deferRecalculate;
    using HVDBManagerQt::m_dueIcon;
    using HVDBManagerQt::m_fullUpdatePending;
    using HVDBManagerQt::m_idleIcon;
    using HVDBManagerQt::m_interactMs;
    using HVDBManagerQt::m_lastInteraction;
    using HVDBManagerQt::m_lastPass;
    using HVDBManagerQt::m_periodicMs;
    using HVDBManagerQt::m_quietMs;
    using HVDBManagerQt::m_recalcAction;
    using HVDBManagerQt::m_recalcButton;
    using HVDBManagerQt::m_started;
    using HVDBManagerQt::m_updateDue;
    using HVDBManagerQt::periodic_timer;
    using HVDBManagerQt::quiet_timer;

    // The prayer program's intervals.
    void use_program_intervals() {
        m_periodicMs = 60000;
        m_quietMs = 300000;
        m_interactMs = 15000;
    }

    // Opens the file in the database directly, locked, as the open wizard
    // would, without its questions; true when it is loaded.
    bool open_file(const std::string& path) {
        if (is_error(lock_database_file(path, false))) return false;
        return !is_error(db()->open(path, false, std::string(), true, db()->session()->has_session_file(path), false));
    }

    bool multiple = false;
    int recalculateStatus = HVErrC_ok;
    std::function<void(HVNotifyList&)> collect;
    WindowLog log;
};

// The current notifications of a list, each as "message|id|scheme|priority"
// with "end" for an end-of-time schedule.
struct NotifyPeek : HVNotifyList {
    static std::vector<std::string> items(const HVNotifyList& list) {
        const HVPtrArray<HVNotifyItem> HVNotifyList::*current = &NotifyPeek::m_notification;
        std::vector<std::string> out;
        for (int i = 0; i < (list.*current).size(); ++i) {
            const HVNotifyItem* item = (list.*current).at(i);
            std::ostringstream text;
            text << item->m_message << "|" << item->m_objectId.m_id << "|" << item->m_scheme << "|"
                 << item->m_priority << "|" << (item->m_schedule.is_end_of_time() ? "end" : "dated");
            out.push_back(text.str());
        }
        return out;
    }
};

using hvtest::forget_companions;

// A database file of count top-level records in the folder; its path.
inline std::string make_database_file(const std::string& folder, const std::string& name, int count) {
    std::unique_ptr<HVDatabase> source = hvtest::loaded_database();
    if (!source) return std::string();
    for (int i = 0; i < count; ++i) hvtest::add_node(*source, nullptr);
    std::ostringstream out;
    const std::string path = folder + "/" + name;
    forget_companions(path);
    if (is_error(source->file_format()->write_file(out, 0, false, std::string())) || !hvtest::write_file(path, out.str()))
        return std::string();
    return path;
}

// One committed edit: a new top-level record; its id.
inline int commit_new_record(HVDatabase& database) {
    const int id = hvtest::add_node(database, nullptr);
    database.save_changes("Add record");
    return id;
}

// A request to end the program makes every event loop started later return
// at once; the application's own loop, run once, forgets it.
inline void forget_exit_request() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Every test of the window: the prayer program's application object, its own
// settings file, a folder of its own and the test clock.
class DBWindowTest : public ::testing::Test {
protected:
    explicit DBWindowTest(const std::string& name = "dbwindow")
        : m_settings(name), m_folder(hvtest::fresh_dir(name + "files")) {}
    ~DBWindowTest() override { HVError::instance()->clear_details(); }

    // A window on a database file of three records, opened and locked.
    std::unique_ptr<TestDBWindow> open_window(const std::string& name = "prayers.hvprayer") {
        std::unique_ptr<TestDBWindow> window(new TestDBWindow());
        const std::string path = make_database_file(m_folder, name, 3);
        EXPECT_FALSE(path.empty());
        EXPECT_TRUE(window->open_file(path)) << path;
        return window;
    }

    hvguitest::TestAppQt m_app;
    hvguitest::WindowSettings m_settings;
    std::string m_folder;
    TestClock m_clock;
};

}  // namespace dbwintest

#endif
