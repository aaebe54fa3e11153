// The load flow as the window drives it: the start, File > Open and the
// wizard's result arriving at the window's slots.
#include "LibCore/application/hvapplication.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"

#include <QCoreApplication>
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

}  // namespace
