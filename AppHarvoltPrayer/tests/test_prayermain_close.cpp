// Closing the main window when its file cannot be saved: the disk is full.
// The user is told so in words, the edits are kept for the next open, and
// nothing of the journal is deleted on the way out.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibGui/qt/hvqtapp.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/fulldisktestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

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

// The program started on the prayer file in the folder, three edits of its
// prayer committed, then the main window closed while the disk is full.
class PrayerMainClose : public ::testing::Test {
protected:
    PrayerMainClose() : m_app(1, argv(), static_cast<HVQtApp*>(QCoreApplication::instance())) {}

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

}  // namespace prayermainclose
