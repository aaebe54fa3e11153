// Installing a file taken from a shared place as the local file of its name.
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/qt/tests/dbwindowtestsupport.h"

#include <gtest/gtest.h>

namespace {

using dbwintest::DBWindowTest;
using dbwintest::TestDBWindow;

// Drives stage_cloud_copy(), which takes the path of a shared file and hands back the path it was
// installed under. Each test writes the source into the test folder with shared(), arranges what
// already stands under the same bare name in the application data folder with local(), and makes
// the call. It then checks the status, the returned path, the file contents and, on a refusal, the
// error text. Source and destination differ only in their folder, so a test can tell a replaced
// file from a kept one by its text.
class StageTest : public DBWindowTest {
protected:
    // The data folder has to exist before a test writes a local file into it.
    StageTest() : DBWindowTest("dbwinstage") { make_directory(HVApplication::app_data_dir(), true); }
    std::string shared(const std::string& name, const std::string& text) {
        const std::string path = m_folder + "/" + name;
        EXPECT_TRUE(hvtest::write_file(path, text));
        return path;
    }
    std::string local(const std::string& name) const { return HVApplication::app_data_dir() + "/" + name; }
    std::string message() const { return HVError::instance()->current_message(0); }
};

TEST_F(StageTest, ASharedFileIsInstalledUnderItsOwnName) {
    TestDBWindow window;
    // A leftover value shows that the call really sets the output: here it must become the
    // installed path, and in the refusing tests below it must become empty.
    std::string installed = "stale";
    EXPECT_EQ(window.stage_cloud_copy(shared("phone.hvprayer", "from the phone"), installed), HVErrC_ok);
    EXPECT_EQ(installed, local("phone.hvprayer"));
    EXPECT_EQ(hvtest::read_file(installed), "from the phone");
}

TEST_F(StageTest, AnEmptyDatabasesLocalFileIsKeptAsCloudBack) {
    TestDBWindow window;
    // With no data in the open database, the local file may be replaced, but its old text must
    // survive as "tablet.hvprayer.cloudBack".
    window.db()->content = false;
    ASSERT_TRUE(hvtest::write_file(local("tablet.hvprayer"), "old local"));
    std::string installed;
    EXPECT_EQ(window.stage_cloud_copy(shared("tablet.hvprayer", "shared"), installed), HVErrC_ok);
    EXPECT_EQ(installed, local("tablet.hvprayer"));
    EXPECT_EQ(hvtest::read_file(local("tablet.hvprayer")), "shared");
    EXPECT_EQ(hvtest::read_file(local("tablet.hvprayer.cloudBack")), "old local");
}

TEST_F(StageTest, ALocalFileIsNotReplacedWhileTheDatabaseHasData) {
    TestDBWindow window;
    window.db()->content = true;
    ASSERT_TRUE(hvtest::write_file(local("desk.hvprayer"), "mine"));
    std::string installed = "stale";
    const int status = window.stage_cloud_copy(shared("desk.hvprayer", "shared"), installed);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(message(), local("desk.hvprayer") + " was not installed: the open database has data of its own.");
    EXPECT_TRUE(installed.empty());
    EXPECT_EQ(hvtest::read_file(local("desk.hvprayer")), "mine");
}

TEST_F(StageTest, TheOpenDatabasesOwnFileIsNeverCopiedOver) {
    std::unique_ptr<TestDBWindow> window(new TestDBWindow());
    const std::string path = dbwintest::make_database_file(HVApplication::app_data_dir(), "open.hvprayer", 1);
    ASSERT_TRUE(window->open_file(path));
    // The content flag is cleared so that the refusal for a database with data cannot be what
    // stops the copy; only the check for the open file is left to do it.
    window->db()->content = false;
    const std::string before = hvtest::read_file(path);
    std::string installed;
    EXPECT_TRUE(is_error(window->stage_cloud_copy(shared("open.hvprayer", "shared"), installed)));
    EXPECT_EQ(message(), path + " is the open database: close it before another copy is installed.");
    EXPECT_EQ(hvtest::read_file(path), before);
    EXPECT_TRUE(installed.empty());
}

TEST_F(StageTest, AMissingSharedFileCannotBeOpened) {
    TestDBWindow window;
    std::string installed;
    const std::string missing = m_folder + "/missing.hvprayer";
    EXPECT_TRUE(is_error(window.stage_cloud_copy(missing, installed)));
    EXPECT_EQ(message(), "Could not open " + missing);
}

// The name comes from a shared index another computer wrote.
TEST_F(StageTest, OnlyABareNameOfTheProgramsFilesIsAccepted) {
    TestDBWindow window;
    // Each name breaks the rule its own way: a foreign extension, nothing before the extension,
    // two dots in a row, a control character, and no dot at all. None of these files is written,
    // so getting the name message instead of "Could not open" shows that the name is checked
    // before the file is.
    for (const char* name : {"notes.txt", ".hvprayer", "a..b.hvprayer", "tab\there.hvprayer", "hvprayer"}) {
        // message() reads the entry at index 0, so the details of the previous name are cleared
        // before the next one is tried.
        HVError::instance()->clear_details();
        std::string installed = "stale";
        EXPECT_TRUE(is_error(window.stage_cloud_copy(m_folder + "/" + name, installed))) << name;
        EXPECT_EQ(message(), std::string("The shared file name ") + name + " is not accepted.") << name;
        EXPECT_TRUE(installed.empty()) << name;
        EXPECT_FALSE(file_exists(local(name))) << name;
    }
}

}  // namespace
