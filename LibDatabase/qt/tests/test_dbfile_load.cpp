// The load flow as the window drives it: the start, File > Open and the
// wizard's result arriving at the window's slots.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/check/hvdbchecker.h"
#include "LibDatabase/db/check/hvdbcheckitem.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/hvvariable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "tests/support/fulldisktestsupport.h"
#include "tests/support/hometestsupport.h"

#include <functional>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dbwintest::DBWindowTest;
using dbwintest::TestDBWindow;

class LoadTest : public DBWindowTest {
protected:
    LoadTest() : DBWindowTest("dbwinload") {}
};

TEST_F(LoadTest, StartShowsTheWindowAndLoadsTheFile) {
    const std::string path = dbwintest::make_database_file(m_folder, "start.hvprayer", 2);
    // A returning user: the file is known, so no first-run wizard.
    HVApplication::instance()->add_recent_file(path, 0);
    TestDBWindow window;
    EXPECT_EQ(window.start(path, false, 60000, 300000, 15000, "Prayer", 0), HVErrC_ok);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.m_started; }, 5000));
    EXPECT_TRUE(window.db()->is_loaded());
    EXPECT_EQ(window.db()->file_name(), path);
    EXPECT_EQ(window.m_interactMs, 15000);
    EXPECT_EQ(window.periodic_timer().interval(), 60000);
    EXPECT_EQ(HVApplication::instance()->recent_files().front(), path);
    EXPECT_EQ(window.default_file(), HVDBManager::database_path("Prayer"));
}

TEST_F(LoadTest, OpeningTheOpenFileKeepsItLoaded) {
    std::unique_ptr<TestDBWindow> window = open_window();
    window->show();
    const std::string path = window->db()->file_name();
    HVApplication::instance()->add_recent_file(path, 0);
    const int id = dbwintest::commit_new_record(*window->db());
    window->file_open_selected(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->m_started; }, 5000));
    EXPECT_TRUE(window->db()->is_loaded());
    EXPECT_NE(window->db()->find_object(id), nullptr);
}

// Notes at each redraw of a loaded database how many updates it had been
// asked for by then: the open's own, then the window's pass.
class RedrawLog : public TestDBWindow {
public:
    int update_display() override {
        if (db()->is_loaded()) updatesSeen.push_back(db()->kinds.size());
        return TestDBWindow::update_display();
    }
    std::vector<size_t> updatesSeen;
};

class LoadRedrawTest : public LoadTest {
protected:
    // Starts the window on a file of two records; true once the load is done.
    bool start(RedrawLog& window, bool userTyping) {
        const std::string path = dbwintest::make_database_file(m_folder, "redraw.hvprayer", 2);
        HVApplication::instance()->add_recent_file(path, 0);
        if (is_error(window.start(path, false, 60000, 300000, 15000, "Prayer", 0))) return false;
        if (userTyping) {
            window.m_deferRecalculate = true;
            window.interact_timer().start(600000);
        }
        return QTest::qWaitFor([&] { return window.m_started; }, 5000);
    }
};

// The pass after the load redraws the window: a redraw as it is shown, just
// before the pass, would be drawn for nobody to see.
TEST_F(LoadRedrawTest, TheLoadRedrawsTheWindowOnceAfterItsPass) {
    RedrawLog window;
    ASSERT_TRUE(start(window, false));
    const std::vector<size_t> openOnly = {window.db()->kinds.size() - 1};
    EXPECT_EQ(window.db()->kinds.back(), 2);
    ASSERT_EQ(window.updatesSeen.size(), 1u);
    EXPECT_NE(window.updatesSeen, openOnly);
    EXPECT_EQ(window.updatesSeen.front(), window.db()->kinds.size());
}

// While the user types the pass waits, and the loaded file is drawn all the same.
TEST_F(LoadRedrawTest, ALoadWhosePassWaitsIsStillRedrawn) {
    RedrawLog window;
    ASSERT_TRUE(start(window, true));
    EXPECT_EQ(window.log.recalculations, 0);
    ASSERT_EQ(window.updatesSeen.size(), 1u);
    EXPECT_EQ(window.updatesSeen.front(), window.db()->kinds.size());
}

// Delivers only what is posted, never a timer: a step that waits for time
// does not come. True once the condition holds.
template <class Condition>
bool posted_events_bring(Condition condition) {
    for (int round = 0; round < 100 && !condition(); ++round) QCoreApplication::sendPostedEvents();
    return condition();
}

TEST_F(LoadTest, TheOpenStartsWithoutWaitingForATimer) {
    const std::string path = dbwintest::make_database_file(m_folder, "at-once.hvprayer", 2);
    HVApplication::instance()->add_recent_file(path, 0);
    TestDBWindow window;
    ASSERT_EQ(window.start(path, false, 60000, 300000, 15000, "Prayer", 0), HVErrC_ok);
    EXPECT_TRUE(posted_events_bring([&] { return window.db()->is_loaded(); }));
}

// A scratch copy that cannot read back what the save wrote.
class UnreadableCopy : public HVDatabase {
public:
    using HVDatabase::HVDatabase;
    int after_load(bool) override { return report_user_error(HVErrC_CorruptDatabase, HV_LOCATION, "unreadable"); }
};

// The first full update changes a record, so the pass that follows a load
// has something to save; with failingCopy its validation fails.
class FirstPassChanges : public dbwintest::TestDatabase {
public:
    explicit FirstPassChanges(bool failingCopy) : m_failingCopy(failingCopy) {}
    int update(int kind) override {
        if (kind == 2 && kinds.empty()) hvtest::add_node(*this, nullptr);
        return TestDatabase::update(kind);
    }
    HVDatabase* create_empty(const std::string& appType) const override {
        return m_failingCopy ? new UnreadableCopy(appType) : TestDatabase::create_empty(appType);
    }

private:
    bool m_failingCopy;
};

// The first full update changes a record and then fills the disk: the
// save that follows the load meets a full disk.
class FirstPassFillsTheDisk : public FirstPassChanges {
public:
    explicit FirstPassFillsTheDisk(const hvtest::FullDisk& disk) : FirstPassChanges(false), m_disk(disk) {}
    int update(int kind) override {
        const bool first = kind == 2 && kinds.empty();
        const int status = FirstPassChanges::update(kind);
        if (first) filled = m_disk.fill();
        return status;
    }
    bool filled = false;

private:
    const hvtest::FullDisk& m_disk;
};

// The first full update files a record with a variable its spec lacks, so
// the check of the records after a load has a finding.
class FirstPassFinds : public dbwintest::TestDatabase {
public:
    int update(int kind) override {
        if (kind == 2 && kinds.empty()) add_record_with_extra_variable();
        return TestDatabase::update(kind);
    }

private:
    void add_record_with_extra_variable() {
        define_spec_text("Plain", "# nothing of its own\n", false);
        auto* node = new hvtest::TestNode();
        add_object(node, nullptr, std::string(), std::string(), specs()->spec_id_by_name("Plain"), std::string(), -1);
        node->add_variable(new HVVariable("extra", "1", true));
    }
};

// The first full update leaves a script that failed, which the
// notifications report as a script error.
class FirstPassFailsScript : public dbwintest::TestDatabase {
public:
    int update(int kind) override {
        const bool first = kind == 2 && kinds.empty();
        const int status = TestDatabase::update(kind);
        if (first) add_failed_script();
        return status;
    }

private:
    void add_failed_script() {
        auto* script = new HVDBScript("Morning", "x = ;", "");
        add_script(script);
        script->set_error(3, "Parse error");
    }
};

// What the window's first paint (of itself or of any widget in it) found:
// whether the data was still unsaved, the checker's findings and the
// notifications then.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(TestDBWindow& window) : m_window(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window && m_window.db()->is_loaded()) {
            painted = true;
            unsavedThen = m_window.db()->changes()->changed_since_full_write();
            findingsThen = m_window.db()->checker().size();
            notesThen = dbwintest::NotifyPeek::items(*m_window.notify_list());
        }
        return false;
    }
    bool painted = false;
    bool unsavedThen = false;
    int findingsThen = -1;
    std::vector<std::string> notesThen;

private:
    TestDBWindow& m_window;
};

class FirstSaveTest : public LoadTest {
protected:
    // Starts a window on a file of two records; true once it has run its first pass.
    // With covered, an opaque widget fills the window, which then has nothing
    // of its own to paint.
    bool start(bool failingCopy, bool covered = false) {
        return start_on(std::unique_ptr<dbwintest::TestDatabase>(new FirstPassChanges(failingCopy)), covered);
    }
    bool start_on(std::unique_ptr<dbwintest::TestDatabase> database, bool covered = false,
                  const std::function<void(TestDBWindow&)>& prepare = nullptr) {
        m_path = dbwintest::make_database_file(m_folder, "first-save.hvprayer", 2);
        m_before = hvtest::read_file(m_path);
        HVApplication::instance()->add_recent_file(m_path, 0);
        m_window.reset(new TestDBWindow(std::move(database)));
        if (prepare) prepare(*m_window);
        if (covered) {
            auto* cover = new QWidget(m_window.get());
            cover->setAutoFillBackground(true);
            m_window->setCentralWidget(cover);
        }
        m_paint.reset(new FirstPaint(*m_window));
        if (is_error(m_window->start(m_path, false, 60000, 300000, m_interactMs, "Prayer", 0))) return false;
        return QTest::qWaitFor([&] { return m_window->m_started; }, 5000);
    }
    std::string last_known_good() const { return companion_file_path(m_path) + ".lkg"; }

    hvguitest::RecordedDialogs m_dialogs;
    std::string m_path;
    std::string m_before;
    std::unique_ptr<TestDBWindow> m_window;
    std::unique_ptr<FirstPaint> m_paint;
    // How long the user must be quiet before the first save; short, so that
    // the tests of what that save does need not wait.
    int m_interactMs = 50;
};

// The first save of a large file keeps the window from answering for as long
// as it takes: it waits, as every auto-save does, until the user has been
// quiet for the interaction interval since the lists appeared, and each key
// pressed meanwhile puts it off again.
TEST_F(FirstSaveTest, TheFirstSaveWaitsUntilTheUserIsQuiet) {
    m_interactMs = 60000;
    ASSERT_TRUE(start(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_paint->painted; }, 5000));
    // What the paint queued has run by then.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
    EXPECT_TRUE(m_window->interact_timer().isActive());
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
    EXPECT_EQ(m_before, hvtest::read_file(m_path));
    // The user goes quiet: the validating save runs.
    m_window->interact_timer().start(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->db()->changes()->changed_since_full_write(); }, 5000));
    EXPECT_EQ(hvtest::read_file(m_path), hvtest::read_file(last_known_good()));
    EXPECT_TRUE(m_dialogs.shown().empty());
}

TEST_F(FirstSaveTest, TheWindowPaintsItsListsBeforeTheValidatingSave) {
    ASSERT_TRUE(start(false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->db()->changes()->changed_since_full_write(); }, 5000));
    EXPECT_TRUE(m_paint->painted);
    EXPECT_TRUE(m_paint->unsavedThen);
    EXPECT_EQ(hvtest::read_file(m_path), hvtest::read_file(last_known_good()));
    EXPECT_NE(m_before, hvtest::read_file(m_path));
    EXPECT_TRUE(m_dialogs.shown().empty());
}

TEST_F(FirstSaveTest, AWindowItsWidgetsCoverSavesAfterTheirFirstPaint) {
    ASSERT_TRUE(start(false, true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->db()->changes()->changed_since_full_write(); }, 5000));
    EXPECT_TRUE(m_paint->painted);
    EXPECT_TRUE(m_paint->unsavedThen);
    EXPECT_EQ(hvtest::read_file(m_path), hvtest::read_file(last_known_good()));
}

TEST_F(FirstSaveTest, AFailedValidationAfterThePaintIsToldAndKeepsThePreviousFile) {
    ASSERT_TRUE(start(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_dialogs.shown().empty(); }, 5000));
    EXPECT_TRUE(m_paint->unsavedThen);
    EXPECT_EQ("Unable to load database " + m_path + ".\nMoved " + m_path + ".old-XXXXXX back to " + m_path,
              savetest::masked(m_dialogs.shown().front().message(0), m_path + ".old"));
    EXPECT_EQ(m_before, hvtest::read_file(m_path));
    EXPECT_FALSE(file_exists(last_known_good()));
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
}

// The first save after a load on a real full disk is told in the program's
// own error dialog in words (the file, the system's reason, that the edits
// are kept), never "Internal program error."; its OK leaves the program
// running with the file open and the edits unsaved.
TEST_F(FirstSaveTest, AFullDiskAtTheFirstSaveIsToldInWordsAndTheProgramGoesOn) {
    hvtest::FullDisk disk("firstsavedisk", "256k");
    if (!disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    m_folder = disk.folder();
    // The error log, as the program keeps it.
    delete_file(m_app.error_log_path(), false);
    ASSERT_EQ(m_app.init_errors(), HVErrC_ok);
    auto* database = new FirstPassFillsTheDisk(disk);
    std::vector<std::string> texts;
    {
        hvguitest::AnsweredErrorDialog dialog;
        dialog.run([&] {
            ASSERT_TRUE(start_on(std::unique_ptr<dbwintest::TestDatabase>(database)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.texts.empty(); }, 5000));
            // What the dialog's OK queued has run by then.
            QCoreApplication::sendPostedEvents();
        });
        texts = dialog.texts;
    }
    EXPECT_TRUE(database->filled);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_TRUE(m_window->db()->is_loaded());
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    // The base copy is the first write the disk refuses.
    EXPECT_EQ(texts[0], m_path + " could not be saved:\nCould not write " + companion_file_path(m_path) +
                            ".hvdbbase (No space left on device)\nYour edits are kept: they are there again when it "
                            "is next opened.");
    // The log says what the user was told, never "Internal program error.".
    const std::string log = hvtest::read_file(m_app.error_log_path());
    EXPECT_EQ(log.find("Internal program error."), std::string::npos) << log;
    EXPECT_NE(log.find("  Aspect 1: " + texts[0] + "\n"), std::string::npos) << log;
    m_window.reset();
    EXPECT_TRUE(disk.empty());
}

class AutoSaveTest : public FirstSaveTest, public ::testing::WithParamInterface<hvtest::SaveRefusal> {};

// The auto-save of a later pass that the disk or the file refuses is told
// in the program's own error dialog in words (the file, the system's
// reason, that the edits are kept); its OK leaves the program running (its
// timed passes stopped until the next load, as after any failed pass), and
// the edit is there when the file is next opened.
TEST_P(AutoSaveTest, ARefusedAutoSaveIsToldAndTheProgramGoesOn) {
    const hvtest::SaveRefusal& r = GetParam();
    const bool fullDisk = r.full_disk();
    hvtest::FullDisk disk("autosavedisk", "256k");
    if (fullDisk && !disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    // An earlier test's request to end the program would close every dialog at once.
    dbwintest::forget_exit_request();
    if (fullDisk) m_folder = disk.folder();
    ASSERT_TRUE(start(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->db()->changes()->changed_since_full_write(); }, 5000));
    m_window->db()->files()->set_auto_save(true);
    const int id = dbwintest::commit_new_record(*m_window->db());
    std::unique_ptr<HVFolderTestIosSeam> refusing;
    if (fullDisk) {
        ASSERT_TRUE(disk.fill());
    } else {
        refusing.reset(new HVFolderTestIosSeam(m_folder));
        refusing->fail_kind_from(r.call, r.error, 1);
    }
    std::vector<std::string> texts;
    {
        hvguitest::AnsweredErrorDialog dialog;
        dialog.run([&] {
            // The user is quiet, so the pass saves; the frequent timer fires,
            // so it is armed again only when the pass lets it.
            m_window->interact_timer().stop();
            m_window->frequent_timer().stop();
            m_window->m_updateDue = true;
            m_window->frequent_timer_expired();
            // What the dialog's OK queued has run by then.
            QCoreApplication::sendPostedEvents();
        });
        texts = dialog.texts;
    }
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_FALSE(m_window->frequent_timer().isActive());
    EXPECT_TRUE(m_window->db()->is_loaded());
    EXPECT_TRUE(m_window->db()->changes()->changed_since_full_write());
    dbwintest::expect_refused_save_told(texts, m_path, r.error);
    m_window.reset();
    refusing.reset();
    if (fullDisk) EXPECT_TRUE(disk.empty());
    TestDBWindow next;
    ASSERT_TRUE(next.open_file(m_path));
    EXPECT_NE(next.db()->find_object(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refused, AutoSaveTest, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

// The check of every record waits for the first paint too; its findings then
// become notifications as a pass's would, the application collecting after them.
TEST_F(FirstSaveTest, TheRecordsAreCheckedAfterTheFirstPaintAndTheirFindingsListed) {
    std::vector<std::string> collected;
    auto* database = new FirstPassFinds();
    ASSERT_TRUE(start_on(std::unique_ptr<dbwintest::TestDatabase>(database), false, [&](TestDBWindow& window) {
        window.collect = [&](HVNotifyList& list) { collected = dbwintest::NotifyPeek::items(list); };
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return database->checker().size() == 1; }, 5000));
    EXPECT_TRUE(m_paint->painted);
    EXPECT_EQ(m_paint->findingsThen, 0);
    EXPECT_TRUE(m_paint->notesThen.empty());
    const HVDBCheckItem* finding = database->checker().get_item(0);
    const std::string note = finding->message() + "|" + std::to_string(finding->object_id()) + "|1000|300|end";
    EXPECT_EQ(finding->message(),
              "This entry has the following additional variables: extra.   You will need to edit the object and "
              "remove them.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dbwintest::NotifyPeek::items(*m_window->notify_list()).size() == 1; },
                                5000));
    EXPECT_EQ(dbwintest::NotifyPeek::items(*m_window->notify_list()), std::vector<std::string>{note});
    EXPECT_EQ(collected, std::vector<std::string>{note});
    EXPECT_TRUE(m_dialogs.shown().empty());
}

// Unlike the check of every record, a failed script is listed by the first
// pass itself: it is there when the lists first paint.
TEST_F(FirstSaveTest, AFailedScriptIsListedByTheFirstPass) {
    auto* database = new FirstPassFailsScript();
    ASSERT_TRUE(start_on(std::unique_ptr<dbwintest::TestDatabase>(database)));
    const std::vector<std::string> listed{"Script errors in Morning:3: Parse error|-102|1000|300|end"};
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dbwintest::NotifyPeek::items(*m_window->notify_list()) == listed; }, 5000));
    EXPECT_TRUE(m_paint->painted);
    EXPECT_EQ(m_paint->notesThen, listed);
    EXPECT_TRUE(m_dialogs.shown().empty());
}

// A window off the screen paints nothing: its first pass checks at once.
TEST_F(FirstSaveTest, AMinimisedWindowChecksItsRecordsInItsFirstPass) {
    auto* database = new FirstPassFinds();
    int findingsAfterPass = -1;
    ASSERT_TRUE(start_on(std::unique_ptr<dbwintest::TestDatabase>(database), false, [&](TestDBWindow& window) {
        window.setWindowState(Qt::WindowMinimized);
        window.collect = [&](HVNotifyList&) { findingsAfterPass = database->checker().size(); };
    }));
    EXPECT_EQ(findingsAfterPass, 1);
}

// ...and a window off the screen lists it in its first pass.
TEST_F(FirstSaveTest, AMinimisedWindowListsAFailedScriptInItsFirstPass) {
    auto* database = new FirstPassFailsScript();
    ASSERT_TRUE(start_on(std::unique_ptr<dbwintest::TestDatabase>(database), false,
                         [](TestDBWindow& window) { window.setWindowState(Qt::WindowMinimized); }));
    EXPECT_EQ(dbwintest::NotifyPeek::items(*m_window->notify_list()),
              std::vector<std::string>{"Script errors in Morning:3: Parse error|-102|1000|300|end"});
}

}  // namespace
