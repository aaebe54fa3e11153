// Closing the main window when its file cannot be saved: the disk is full.
// The user is told so in words, the edits are kept for the next open, and
// nothing of the journal is deleted on the way out.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/qt/tests/refusedsavetestsupport.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/tests/errordlgtestsupport.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/fulldisktestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace prayermainclose {

const char* const kNoSpace = "No space left on device";

// The summaries of the file's prayers, reopened as the next start opens it.
std::vector<std::string> reopened_summaries(const std::string& path) {
    HVLockFile lock;
    PrayerDB reopened;
    vzqt::open_after_kill(reopened, lock, path);
    std::vector<std::string> summaries;
    HVPrayerMgr& prayers = *reopened.prayer_mgr();
    for (int i = 0; i < prayers.prayer_count(); ++i)
        if (prayers.prayer_at(i) != nullptr) summaries.push_back(prayers.prayer_at(i)->summary());
    reopened.unload();
    lock.unlock();
    return summaries;
}

// A plain application object that an earlier test had made on demand (a
// database made before any program's) would stand in for the program's for
// the rest of the run: it goes before the program's is made.
struct NoStandIn {
    NoStandIn() { delete HVApplication::instance(); }
};

// The program started on the prayer file in the folder, three edits of its
// prayer committed, then the main window closed while the disk is full.
class PrayerMainClose : public ::testing::Test {
protected:
    PrayerMainClose() : m_app(1, argv(), static_cast<HVQtApp*>(QCoreApplication::instance())) {}
    // The program a test ended asks no later event loop to end.
    ~PrayerMainClose() override { dbwintest::forget_exit_request(); }

    bool start(const std::string& folder) {
        m_path = prayertest::write_prayer_file(folder);
        if (m_path.empty() || is_error(m_app.open_file(m_path))) return false;
        hvguitest::ModalAnswerer answerer;
        answerer.then(hvguitest::close_it());
        bool loaded = false;
        answerer.run([this, &loaded] {
            if (is_error(m_app.start()) || m_app.main_window() == nullptr) return;
            PrayerMainQt* started = m_app.main_window();
            loaded = QTest::qWaitFor([started] { return started->database()->is_loaded(); }, 20000);
        });
        return loaded;
    }
    void commit_three_edits() {
        PrayerDB& db = *m_app.main_window()->database();
        HVDPrayer* prayer = db.prayer_mgr()->prayer_at(0);
        ASSERT_NE(prayer, nullptr);
        for (const char* summary : {"Healing 1", "Healing 2", "Healing 3"}) {
            ASSERT_EQ(db.begin_edit(prayer->id(), false, -1), HVErrC_ok);
            prayer->set_summary(summary);
            ASSERT_EQ(db.commit_edit(prayer->id(), "Edit Prayer"), HVErrC_ok);
        }
    }
    // Closes the window as its close box does, with the disk made full
    // first; the texts of the error dialogs shown on the way.
    std::vector<std::string> close_on_full_disk(const std::function<void()>& fill) {
        hvguitest::RecordedDialogs dialogs;
        fill();
        m_app.main_window()->close();
        // The program ends: the window goes.
        m_app.close_all();
        std::vector<std::string> texts;
        for (const HVErrDetails& shown : hvguitest::RecordedDialogs::shown()) texts.push_back(shown.message(1));
        return texts;
    }
    void expect_told_and_kept(const std::vector<std::string>& texts) {
        ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
        EXPECT_NE(texts[0].find(kNoSpace), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(m_path), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("Your edits are kept"), std::string::npos) << texts[0];
        EXPECT_TRUE(file_exists(companion_file_path(m_path) + ".bpu"));
        EXPECT_EQ(reopened_summaries(m_path), std::vector<std::string>{"Healing 3"});
    }

    // Ends the program as the user does, in its own event loop, with the
    // program's error dialog answered OK; the texts of the dialogs shown and
    // the loop's exit code (kStillRunning when nothing ended it).
    std::vector<std::string> end_in_program(const std::function<void(PrayerMainQt*)>& ending, int& exitCode) {
        hvguitest::AnsweredErrorDialog dialog;
        // What is still queued for the loop when it ends goes with it: a
        // request to end a loop that is not running would end every later one.
        QObject loop;
        dialog.run([this, &ending, &exitCode, &loop] {
            QTimer::singleShot(0, &loop, [this, &ending, &loop] {
                ending(m_app.main_window());
                // What the dialog's OK queued has run by then.
                QCoreApplication::sendPostedEvents();
                QMetaObject::invokeMethod(&loop, [] { QCoreApplication::exit(kStillRunning); }, Qt::QueuedConnection);
            });
            exitCode = QCoreApplication::exec();
        });
        return dialog.texts;
    }

    static constexpr int kStillRunning = 99;
    NoStandIn m_noStandIn;
    hvguitest::WindowSettings m_settings{"prayermainclose"};
    AppHarvoltPrayer m_app;
    std::string m_path;

private:
    static char** argv() {
        static std::string program = "harvoltprayer";
        static char* args[] = {&program[0], nullptr};
        return args;
    }
};

TEST_F(PrayerMainClose, ARealFullDiskOnCloseSaysWhyAndKeepsTheEdits) {
    hvtest::FullDisk disk("prayermaincloseddisk", "256k");
    if (!disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    ASSERT_TRUE(start(disk.folder()));
    commit_three_edits();
    const std::vector<std::string> texts = close_on_full_disk([&disk] { ASSERT_TRUE(disk.fill()); });
    ASSERT_TRUE(disk.empty());
    expect_told_and_kept(texts);
}

// A save the window runs itself (File > Save, the first pass's auto-save)
// on a full disk says why in words, and so does Quit after it: never
// "Internal program error.".
TEST_F(PrayerMainClose, ASaveAndAQuitOnARealFullDiskSayWhyInWords) {
    hvtest::FullDisk disk("prayermainsavedisk", "256k");
    if (!disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    ASSERT_TRUE(start(disk.folder()));
    commit_three_edits();
    std::vector<std::string> texts;
    {
        hvguitest::RecordedDialogs dialogs;
        ASSERT_TRUE(disk.fill());
        m_app.main_window()->ui().actionSave->trigger();
        hvguitest::ModalAnswerer answerer;
        answerer.then(hvguitest::close_it());
        answerer.run([this] { m_app.main_window()->ui().actionQuit->trigger(); });
        m_app.close_all();
        for (const HVErrDetails& shown : hvguitest::RecordedDialogs::shown()) texts.push_back(shown.message(1));
    }
    ASSERT_TRUE(disk.empty());
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts) EXPECT_EQ(text.find("Internal program error."), std::string::npos) << text;
    expect_told_and_kept({texts[0]});
}

// How the user ends the program, and how the file refuses the save: a real
// full disk, or a file that another program holds locked, or a folder the
// user may not write to (refused as the system refuses them).
enum class Ending { Quit, CloseBox };
struct EndCase {
    const char* name;
    Ending ending;
    hvtest::SaveRefusal refusal;
};

const EndCase kEndCases[] = {
    {"QuitOnAFullDisk", Ending::Quit, {"", HVIosSeam::Write, ENOSPC}},
    {"CloseBoxOnAFullDisk", Ending::CloseBox, {"", HVIosSeam::Write, ENOSPC}},
    {"QuitOnALockedFile", Ending::Quit, {"", HVIosSeam::Rename, EBUSY}},
    {"CloseBoxOnALockedFile", Ending::CloseBox, {"", HVIosSeam::Rename, EBUSY}},
    {"QuitInAReadOnlyFolder", Ending::Quit, {"", HVIosSeam::MakeTemporary, EACCES}},
    {"CloseBoxInAReadOnlyFolder", Ending::CloseBox, {"", HVIosSeam::MakeTemporary, EACCES}},
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

// The program started on a folder whose file refuses saves as the case says,
// saved whole once, with three edits committed after.
class PrayerMainRefusing : public PrayerMainClose {
protected:
    bool full_disk_missing(const hvtest::SaveRefusal& r) const {
        return r.full_disk() && !m_disk.skip_reason().empty();
    }
    void start_refusing(const hvtest::SaveRefusal& r) {
        // The exit status is the program's own only while it is the application object.
        ASSERT_EQ(HVApplicationQt::instance(), &m_app) << "an application object made before stands in for it";
        // The error log, as the program keeps it.
        delete_file(m_app.error_log_path(), false);
        ASSERT_EQ(m_app.init_errors(), HVErrC_ok);
        const bool fullDisk = r.full_disk();
        const std::string folder = fullDisk ? m_disk.folder() : hvtest::fresh_dir("prayermainrefusing");
        ASSERT_TRUE(start(folder));
        // The first save after the load, which waits for the window's first
        // paint, is done before the file refuses saves.
        PrayerDB* db = m_app.main_window()->database();
        m_app.main_window()->repaint();
        ASSERT_TRUE(QTest::qWaitFor([db] { return !db->changes()->changed_since_full_write(); }, 20000));
        commit_three_edits();
        if (fullDisk) {
            ASSERT_TRUE(m_disk.fill());
        } else {
            m_refusing.reset(new HVFolderTestIosSeam(folder));
            m_refusing->fail_kind_from(r.call, r.error, 1);
        }
    }
    // With the program ended: the one message named the file, the reason and
    // that the edits are kept, and they are there when the file is next opened.
    void expect_told_and_kept_after_end(const std::vector<std::string>& texts, const hvtest::SaveRefusal& r) {
        m_app.close_all();
        m_refusing.reset();
        if (r.full_disk()) ASSERT_TRUE(m_disk.empty());
        dbwintest::expect_refused_save_told(texts, m_path, r.error);
        EXPECT_TRUE(file_exists(companion_file_path(m_path) + ".bpu"));
        EXPECT_EQ(reopened_summaries(m_path), std::vector<std::string>{"Healing 3"});
    }

    // The error log holds what the user was told, never "Internal program
    // error.": every entry of the refused save says it in words.
    void expect_logged_as_told(const std::vector<std::string>& texts) const {
        const std::string log = hvtest::read_file(m_app.error_log_path());
        EXPECT_EQ(log.find("Internal program error."), std::string::npos) << log;
        ASSERT_FALSE(texts.empty());
        EXPECT_NE(log.find("  Aspect 1: " + texts[0] + "\n"), std::string::npos) << log;
    }

    hvtest::FullDisk m_disk{"prayermainrefusingdisk", "256k"};
    std::unique_ptr<HVFolderTestIosSeam> m_refusing;
};

class PrayerMainEnd : public PrayerMainRefusing, public ::testing::WithParamInterface<EndCase> {};

// A save that the disk or the file refuses on the way out is told once, in
// the program's own error dialog, in words that name the file, the reason
// and that the edits are kept; its OK ends the program as the user asked,
// not as a failure (Quit ends it with status 0), and the edits are there
// when the file is next opened.
TEST_P(PrayerMainEnd, ARefusedSaveOnTheWayOutIsToldAndTheProgramEndsNormally) {
    const EndCase& c = GetParam();
    if (full_disk_missing(c.refusal)) GTEST_SKIP() << m_disk.skip_reason();
    start_refusing(c.refusal);
    if (HasFatalFailure()) return;
    int exitCode = -1;
    const std::vector<std::string> texts = end_in_program(
        [&c](PrayerMainQt* window) {
            if (c.ending == Ending::Quit)
                window->ui().actionQuit->trigger();
            else
                window->close();
        },
        exitCode);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    if (c.ending == Ending::Quit)
        EXPECT_EQ(exitCode, 0);
    else
        EXPECT_FALSE(m_app.main_window()->isVisible());
    expect_told_and_kept_after_end(texts, c.refusal);
    expect_logged_as_told(texts);
}

INSTANTIATE_TEST_SUITE_P(Refused, PrayerMainEnd, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

class PrayerMainSave : public PrayerMainRefusing, public ::testing::WithParamInterface<hvtest::SaveRefusal> {};

// File > Save that the disk or the file refuses is told in the same words;
// its OK leaves the program running with the edits unsaved (the user may
// free some space and save again), and they are there when the file is next
// opened.
TEST_P(PrayerMainSave, ARefusedSaveIsToldAndTheProgramGoesOn) {
    const hvtest::SaveRefusal& r = GetParam();
    if (full_disk_missing(r)) GTEST_SKIP() << m_disk.skip_reason();
    start_refusing(r);
    if (HasFatalFailure()) return;
    int exitCode = -1;
    const std::vector<std::string> texts =
        end_in_program([](PrayerMainQt* window) { window->ui().actionSave->trigger(); }, exitCode);
    EXPECT_EQ(exitCode, kStillRunning);
    EXPECT_EQ(m_app.exit_status(), HVErrC_ok);
    EXPECT_TRUE(m_app.main_window()->isVisible());
    EXPECT_TRUE(m_app.main_window()->database()->changes()->changed_since_full_write());
    expect_told_and_kept_after_end(texts, r);
    expect_logged_as_told(texts);
}

INSTANTIATE_TEST_SUITE_P(Refused, PrayerMainSave, ::testing::ValuesIn(hvtest::kSaveRefusals),
                         [](const ::testing::TestParamInfo<hvtest::SaveRefusal>& info) { return info.param.name; });

}  // namespace prayermainclose
