// The program's start: the given file, a file that is no database, a fresh home, and a URL
// argument.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/prayer/prayerdb.h"
#include "AppHarvoltPrayer/qt/prayermainqt.h"
#include "AppHarvoltPrayer/tests/prayermaintestsupport.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibDatabase/db/script/hvscripthooks.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/qt/hvscripthooksqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/help/hvguideformqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guitestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// A prayer file with one type and one prayer chosen for today.
std::string make_prayer_file(const std::string& folder) {
    const std::string path = folder + "/Fixture.hvprayer";
    PrayerDB source;
    if (is_error(source.create(std::string(), false))) return std::string();
    HVPrayerMgr& prayers = *source.prayer_mgr();
    HVDPrayerType* type = nullptr;
    prayers.new_prayer_type(type);
    if (type == nullptr) return std::string();
    type->set_name("Family");
    HVDPrayer* prayer = nullptr;
    prayers.new_prayer(prayer, type->id());
    if (prayer == nullptr) return std::string();
    prayer->set_summary("Healing");
    prayers.set_prayer_selection(1, prayer);
    std::ostringstream text;
    if (is_error(source.file_format()->write_file(text, 0, false, std::string())) || !hvtest::write_file(path, text.str()))
        return std::string();
    return path;
}

using prayertest::start_and_load;

TEST(PrayerStart, OpensTheGivenFileAndListsItsPrayers) {
    hvguitest::WindowSettings settings("prayerstart");
    const std::string path = make_prayer_file(hvtest::fresh_dir("prayerstartfile"));
    ASSERT_FALSE(path.empty());
    std::string program = "harvoltprayer";
    char* argv[] = {&program[0], nullptr};
    AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
    // A known file: the first-run wizard is for a home without recent files.
    ASSERT_EQ(app.add_recent_file(path, 0), HVErrC_ok);
    ASSERT_EQ(app.open_file(path), HVErrC_ok);
    EXPECT_EQ(app.prayer_db(), path);
    hvguitest::ModalAnswerer answerer;
    answerer.then([](QWidget* modal) { modal->close(); });
    const bool loaded = start_and_load(app, answerer);
    for (const QString& title : answerer.titles()) ADD_FAILURE() << title.toStdString();
    ASSERT_TRUE(loaded);
    PrayerMainQt* window = app.main_window();
    ASSERT_EQ(window->update_display(), HVErrC_ok);
    const HVTreeWidgetQt* list = window->ui().prayList;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "Family");
    EXPECT_EQ(window->database()->file_name(), path);
    // Scripts ask through the windows while the program runs, and only then.
    EXPECT_NE(dynamic_cast<HVScriptHooksQt*>(script_hooks()), nullptr);
    app.close_all();
    EXPECT_EQ(app.main_window(), nullptr);
    EXPECT_EQ(script_hooks(), nullptr);
}

// A file on the command line that is no database: the user is told, and the
// program goes on to the file it opens every day instead of ending.
TEST(PrayerStart, AGivenFileThatIsNoDatabaseIsSaidAndTheUsualFileOpens) {
    hvguitest::WindowSettings settings("prayerstartnodb");
    const std::string usual = make_prayer_file(hvtest::fresh_dir("prayerstartusual"));
    ASSERT_FALSE(usual.empty());
    const std::string notes = hvtest::fresh_dir("prayerstartnotes") + "/shopping.txt";
    ASSERT_TRUE(hvtest::write_file(notes, "milk\neggs\n"));
    std::string program = "harvoltprayer";
    char* argv[] = {&program[0], nullptr};
    AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
    ASSERT_EQ(app.add_recent_file(usual, 0), HVErrC_ok);
    ASSERT_EQ(app.open_file(notes), HVErrC_ok);
    hvguitest::ModalAnswerer answerer;
    answerer.then([](QWidget* modal) { modal->close(); });
    const bool loaded = start_and_load(app, answerer);
    EXPECT_EQ(answerer.titles().size(), 1u) << "the message about the file given";
    ASSERT_TRUE(loaded);
    EXPECT_EQ(app.main_window()->database()->file_name(), usual);
    app.close_all();
}

TEST(PrayerStart, FreshHomeCreatesTheDefaultFileAndWelcomes) {
    hvguitest::WindowSettings settings("prayerfresh");
    std::string program = "harvoltprayer";
    char* argv[] = {&program[0], nullptr};
    AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
    ASSERT_TRUE(app.recent_files().empty());
    hvguitest::ModalAnswerer answerer;
    answerer.then([](QWidget* modal) {
        QPushButton* create = modal->findChild<QPushButton*>("initNewButton");
        if (create != nullptr) create->click();
        else modal->close();
    });
    const bool loaded = start_and_load(app, answerer);
    ASSERT_TRUE(loaded);
    PrayerMainQt* window = app.main_window();
    EXPECT_EQ(window->database()->file_name(), window->default_file());
    ASSERT_EQ(window->update_display(), HVErrC_ok);
    EXPECT_EQ(window->ui().guideForm->page(), "prayer_welcome.html");
    app.close_all();
}

// A URL of the program's scheme, in any letter case, is no file: the most
// recent file opens and the URL waits for it; a later file-open request only
// notes the path.
TEST(PrayerStart, UrlArgumentOpensTheRecentFileAndWaits) {
    hvguitest::WindowSettings settings("prayerurl");
    const std::string path = make_prayer_file(hvtest::fresh_dir("prayerurlfile"));
    ASSERT_FALSE(path.empty());
    for (const std::string url : {"harvoltprayer://ReviewDue", "HarvoltPrayer://ReviewDue"}) {
        std::string program = "harvoltprayer";
        char* argv[] = {&program[0], nullptr};
        AppHarvoltPrayer app(1, argv, static_cast<HVQtApp*>(QCoreApplication::instance()));
        ASSERT_EQ(app.add_recent_file(path, 0), HVErrC_ok);
        ASSERT_EQ(app.open_file(url), HVErrC_ok);
        hvguitest::ModalAnswerer answerer;
        answerer.then([](QWidget* modal) { modal->close(); });
        const bool loaded = start_and_load(app, answerer);
        for (const QString& title : answerer.titles()) ADD_FAILURE() << title.toStdString();
        ASSERT_TRUE(loaded) << url;
        EXPECT_EQ(app.prayer_db(), "") << url;
        EXPECT_EQ(app.main_window()->database()->file_name(), path) << url;
        ASSERT_EQ(app.open_file("/elsewhere/Later.hvprayer"), HVErrC_ok);
        EXPECT_EQ(app.prayer_db(), "/elsewhere/Later.hvprayer");
        EXPECT_EQ(app.main_window()->database()->file_name(), path) << url;
        app.close_all();
    }
}

}  // namespace
