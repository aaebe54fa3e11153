// The database file manager: default paths, the start-up file, the buffer
// name, automatic saving and the cloud button's two questions.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbmanager.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvexternaldb.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/apptestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <sstream>

namespace {

// This suite runs as the prayer program: its name and extension shape every path.
class PrayerApplication : public ::testing::Environment {
public:
    void SetUp() override {
        // The tests below spell out the name and the extension given here: the buffer name is
        // HarvoltPrayer plus Buffer, and a database path without an extension ends in .hvprayer.
        // Changing either means changing those expectations too.
        m_app = new hvtest::DefaultModeApp(1, m_argv, "HarvoltPrayer", "Harvolt Prayer", ".hvprayer", "2.8.00", "", "", "",
                                  "Harvolt", "", "", "", "", "", "", "");
        // The remembered files live in its settings.
        ASSERT_EQ(m_app->init_params(), HVErrC_ok);
    }
    void TearDown() override { delete m_app; }

private:
    // Eleven characters and the closing null fill the twelve places. It is a writable array
    // because argv takes char pointers, which a string literal does not convert to.
    char m_arg0[12] = "tools_tests";
    char* m_argv[1] = {m_arg0};
    hvtest::DefaultModeApp* m_app = nullptr;
};

::testing::Environment* const g_prayerApplication = ::testing::AddGlobalTestEnvironment(new PrayerApplication);

// A function rather than a constant, so that the folder is asked for only once SetUp has made the
// application, not while the program's globals are initialised.
std::string data_folder() { return HVApplication::app_data_dir(); }

TEST(DBManager, TheProgramIsThePrayerProgram) {
    ASSERT_EQ(HVApplication::instance()->application_name(), "HarvoltPrayer");
    EXPECT_EQ(HVDBManager::buffer_name(), "HarvoltPrayerBuffer");
}

TEST(DBManager, DatabasePathAddsTheDataFolderAndTheExtensionWhereMissing) {
    struct Case {
        std::string name;
        std::string path;
    };
    // An empty name becomes the application's own. An extension already there is kept, whatever it
    // is, so Notes.txt gains only the folder, while an absolute path keeps its folder and gains at
    // most the extension.
    const Case cases[] = {
        {"", data_folder() + "/HarvoltPrayer.hvprayer"},
        {"Notes", data_folder() + "/Notes.hvprayer"},
        {"Notes.txt", data_folder() + "/Notes.txt"},
        {"sub/Notes", data_folder() + "/sub/Notes.hvprayer"},
        {"/elsewhere/Notes", "/elsewhere/Notes.hvprayer"},
        {"/elsewhere/Notes.db", "/elsewhere/Notes.db"},
    };
    for (const Case& c : cases) EXPECT_EQ(HVDBManager::database_path(c.name), c.path) << c.name;
}

TEST(DBManager, OnlyARelativeNameMakesTheDataFolder) {
    // Earlier tests may have made the folder already, so it is removed first. The absolute name
    // has to be tried before the relative one, which creates the folder as a side effect.
    QDir(QString::fromStdString(data_folder())).removeRecursively();
    HVDBManager::database_path("/elsewhere/Notes");
    EXPECT_FALSE(directory_exists(data_folder()));
    HVDBManager::database_path("Notes");
    EXPECT_TRUE(directory_exists(data_folder()));
}

TEST(DBManager, ResolveFileNameKeepsAGivenNameElseTakesTheLastFileElseTheDefault) {
    std::string given = "/nowhere/Missing.hvprayer";
    // False means only that the default was not used: this file is missing, and its name still
    // comes back unchanged.
    EXPECT_FALSE(HVDBManager::resolve_file_name(given, "Prayer", false));
    EXPECT_EQ(given, "/nowhere/Missing.hvprayer");

    // The default is reached only while no file is remembered, so this step must stay ahead of
    // add_recent_file below. The remembered entry also outlasts this test, as the application is
    // shared by the whole run.
    std::string none;
    EXPECT_TRUE(HVDBManager::resolve_file_name(none, "Prayer", false));
    EXPECT_EQ(none, data_folder() + "/Prayer.hvprayer");

    const std::string remembered = hvtest::fresh_dir("manager-recent") + "/Remembered.hvprayer";
    ASSERT_EQ(HVApplication::instance()->add_recent_file(remembered, 0), HVErrC_ok);
    std::string last;
    EXPECT_FALSE(HVDBManager::resolve_file_name(last, "Prayer", false));
    EXPECT_EQ(last, remembered);
}

// A name typed on the command line relative to the folder the program starts
// in still names that file when a later start runs from another folder.
TEST(DBManager, ResolveFileNameMakesAGivenNameAbsoluteAndClean) {
    const std::string here = QDir::currentPath().toStdString();
    const struct {
        const char* given;
        std::string resolved;
    } cases[] = {
        {"home/data/Bad.hvprayer", here + "/home/data/Bad.hvprayer"},
        {"./notes/../Good.hvprayer", here + "/Good.hvprayer"},
        {"Plain.hvprayer", here + "/Plain.hvprayer"},
        {"/nowhere//old/../Missing.hvprayer", "/nowhere/Missing.hvprayer"},
    };
    for (const auto& c : cases) {
        std::string name = c.given;
        EXPECT_FALSE(HVDBManager::resolve_file_name(name, "Prayer", false));
        EXPECT_EQ(name, c.resolved) << c.given;
    }
}

class DBManagerDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        database = hvtest::loaded_database();
        // A skip in SetUp also keeps the test body from running, so the tests use the pointer
        // without checking it.
        if (!database) GTEST_SKIP() << "No loaded database: " << hvtest::load_failure();
    }
    // Declared before the database and so destroyed after it, which keeps it in place while the
    // database closes.
    hvtest::QuietErrors quiet;
    std::unique_ptr<HVDatabase> database;
};

TEST_F(DBManagerDatabase, AutoSaveWritesNothingUnlessLoadedChangedAndOn) {
    HVDatabase unloaded("HarvoltTest");
    HVDBManager idle(&unloaded);
    EXPECT_EQ(idle.file_name(), "");
    EXPECT_EQ(idle.auto_save(true), HVErrC_ok);
    HVDBManager manager(database.get());
    hvtest::add_node(*database, nullptr);
    // With the database loaded and changed, the switch turned off next is the one condition left
    // to hold the save back. Having nothing to do counts as success, with no error detail left
    // behind.
    ASSERT_TRUE(database->changes()->changed_since_full_write());
    database->files()->set_auto_save(false);
    EXPECT_EQ(manager.auto_save(false), HVErrC_ok);
    EXPECT_FALSE(HVError::instance()->has_detail());
}

TEST_F(DBManagerDatabase, TheCloudQuestionsAskForCopiesAndChanges) {
    HVDBManager manager(database.get());
    EXPECT_FALSE(manager.has_external());
    EXPECT_FALSE(manager.needs_push());
    hvtest::add_node(*database, nullptr);
    // A change alone asks for no push, since there is no copy to send it to. Linking one below
    // turns the answer to true without a further edit.
    EXPECT_FALSE(manager.needs_push());
    HVExternalDB* copy = nullptr;
    ASSERT_EQ(database->linked()->link_external(1, "copy", 0, &copy), HVErrC_ok);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(manager.has_external());
    EXPECT_TRUE(manager.needs_push());
}

TEST_F(DBManagerDatabase, DumpShowsThePauseFlag) {
    HVDBManager manager(database.get());
    std::ostringstream out;
    manager.dump(out, 1);
    // Depth 1 indents the class name by four spaces, and its field by one more.
    EXPECT_EQ(out.str(), "    HVDBManager\n     pauseUpdate: 0\n");
}

}  // namespace
