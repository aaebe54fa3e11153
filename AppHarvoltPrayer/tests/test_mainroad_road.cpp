/*
 * Walks one prayer through two runs of the program and checks that the second run finds what the
 * first one left. The first run creates the file, enters a type and a prayer, prays it, closes the
 * screen and quits, checking the undo label and the pray list on the way. Its program object is
 * gone before the second is made, so only what was stored can carry over. The file's path is the
 * one thing handed across in memory, to show that the second run opened the same file.
 */
#include "AppHarvoltPrayer/tests/mainroadtestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"

#include <QAction>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mainroad::rows;

// Adds one failure for each title, so an empty list passes and two unexpected boxes give two
// messages. The failures are not fatal and the caller goes on.
void expect_no_modals(const std::vector<QString>& titles, const char* step) {
    for (const QString& title : titles) ADD_FAILURE() << step << ": " << title.toStdString();
}

// What the second start finds of the road: Healing prayed today and no longer
// to pray, for John Smith, every 3 days.
void expect_prayed_as_entered(roadtest::Program& program) {
    HVPrayerMgr& prayers = program.prayers();
    // Fatal because type_at(0) is read next. An ASSERT here leaves only this helper, not the test
    // that called it.
    ASSERT_EQ(prayers.type_count(), 1);
    EXPECT_EQ(prayers.type_at(0)->name(), "Family");
    EXPECT_EQ(prayers.type_at(0)->prayer_count(), 1);
    HVDPrayer* healing = mainroad::prayer_named(prayers, "Healing");
    ASSERT_NE(healing, nullptr);
    EXPECT_EQ(healing->type_id(), prayers.type_at(0)->id());
    EXPECT_TRUE(healing->prayed_today());
    EXPECT_FALSE(healing->to_pray_now(false, false));
    const HVDPerson* person = program.window()->database()->person_mgr()->find_person(healing->person_id());
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->full_name(), "John Smith");
    EXPECT_EQ(healing->schedule().repeat().type(), HVDateRepeat::Days);
    EXPECT_EQ(healing->schedule().repeat().interval(), mainroad::kEveryDays);
}

// The whole road on a fresh home: create the file, add the first type and a
// prayer from the main window, pray it, close the screen, quit; a second
// start opens the file without a question and finds it prayed.
TEST(MainRoad, AFreshHomeAddsPraysAndReopensPrayed) {
    hvguitest::WindowSettings settings("mainroad");
    // Declared outside the block so that it outlives the first program.
    std::string path;
    {
        roadtest::Program program;
        ASSERT_TRUE(HVApplicationQt::exists());
        ASSERT_TRUE(program.app().recent_files().empty());
        std::vector<QString> titles;
        ASSERT_TRUE(mainroad::start(program, titles));
        ASSERT_EQ(titles.size(), 1u);
        PrayerMainQt* window = program.window();
        path = window->database()->file_name();
        EXPECT_EQ(path, window->default_file());

        ASSERT_TRUE(mainroad::add_first_type(window, titles));
        EXPECT_EQ(titles, std::vector<QString>{"No Prayer Types"});
        ASSERT_TRUE(mainroad::add_prayer(window));
        // The prayer's editor must be gone before the undo label and the list are read.
        ASSERT_TRUE(QTest::qWaitFor([window] { return mainroad::top_dialog(window) == nullptr; }, mainroad::kWaitMs));
        EXPECT_EQ(window->database()->undo_label(), "Edit Prayer");
        // No step adds a person by itself: entering the prayer made the one counted here.
        EXPECT_EQ(window->database()->person_mgr()->person_count(), 1);

        ASSERT_EQ(window->update_display(), HVErrC_ok);
        // The list shows the type, not the prayer, while something in it is still to be prayed.
        // Once Healing is prayed the same list is empty.
        EXPECT_EQ(rows(window->ui().prayList), std::vector<std::string>{"Family"});
        ASSERT_TRUE(mainroad::pray_family(window));
        HVDPrayer* healing = mainroad::prayer_named(program.prayers(), "Healing");
        ASSERT_NE(healing, nullptr);
        EXPECT_TRUE(healing->prayed_today());
        EXPECT_EQ(window->database()->undo_label(), "Prayed");

        HVDPrayerPrayQt* screen = urltest::top_screen(window);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(mainroad::click(screen, "Close"));
        EXPECT_TRUE(QTest::qWaitFor([window] { return mainroad::top_dialog(window) == nullptr; }, mainroad::kWaitMs));
        ASSERT_EQ(window->update_display(), HVErrC_ok);
        EXPECT_TRUE(rows(window->ui().prayList).empty());

        hvguitest::ModalAnswerer answerer;
        // An answer is ready in case quitting raises a box, so the test would not hang on it; its
        // title would then be reported as a failure.
        answerer.then(hvguitest::close_it());
        answerer.run([window] { window->ui().actionQuit->trigger(); });
        expect_no_modals(answerer.titles(), "on quit");
        program.app().close_all();
    }
    roadtest::Program again;
    ASSERT_TRUE(HVApplicationQt::exists());
    std::vector<QString> titles;
    ASSERT_TRUE(again.start(titles));
    expect_no_modals(titles, "second start");
    EXPECT_EQ(again.window()->database()->file_name(), path);
    expect_prayed_as_entered(again);
    ASSERT_EQ(again.window()->update_display(), HVErrC_ok);
    EXPECT_TRUE(rows(again.window()->ui().prayList).empty());
}

}  // namespace
