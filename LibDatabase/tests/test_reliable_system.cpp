// The system's own limits, for real: a full disk (a tiny tmpfs) and files
// the user may not write (the code run as "nobody"). Both need root to set
// up; without it they skip and say why.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/fulldisktestsupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using reltest::Attempt;

const char* const kNoSpace = "No space left on device";
const char* const kDenied = "Permission denied";

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        m_disk.reset(new hvtest::FullDisk("Reliable.FullDisk"));
        if (!m_disk->skip_reason().empty()) GTEST_SKIP() << m_disk->skip_reason();
        m_mount = m_disk->folder();
    }
    void TearDown() override { m_disk.reset(); }

    std::unique_ptr<hvtest::FullDisk> m_disk;
    std::string m_mount;
};

TEST_F(FullDisk, SaveAndCommitFailCleanlyAndSucceedOnceThereIsRoom) {
    hvtest::QuietErrors quiet;
    const std::string file = m_mount + "/prayers.hvdb";
    std::vector<int> ids;
    const Attempt made = reltest::make_database(file, 3, ids);
    ASSERT_FALSE(made.failed()) << made.text();
    HVDatabase database(reltest::kAppType);
    ASSERT_FALSE(reltest::open_database(database, file).failed());
    ASSERT_FALSE(reltest::edit(database, ids[0], "a1").failed());
    const std::string saved = hvtest::read_file(file);
    const std::string session = hvtest::read_file(database.session()->session_file_path(std::string()));
    ASSERT_TRUE(m_disk->fill());

    // A small step may still fit in the session file's last block.
    const Attempt committed = reltest::edit(database, ids[1], "b1");
    if (committed.failed()) {
        EXPECT_NE(std::string::npos, committed.message.find(kNoSpace)) << committed.text();
    }
    // Told in words to whoever shows it: the file, the system's reason and
    // what is kept, never "Internal program error.".
    std::string told;
    const Attempt failedSave = reltest::attempt([&] {
        const int status = database.save(true, false, true);
        told = HVError::instance()->current_message(1);
        return status;
    });
    ASSERT_TRUE(failedSave.failed()) << "a full save cannot fit on a full disk";
    EXPECT_EQ(file + " could not be saved:\n" + failedSave.message.substr(0, failedSave.message.find('\n')) +
                  "\nYour edits are kept: they are there again when it is next opened.",
              told);
    EXPECT_NE(std::string::npos, failedSave.message.find(kNoSpace)) << failedSave.text();
    EXPECT_EQ(saved, hvtest::read_file(file)) << "the database file is untouched";
    EXPECT_EQ(0u, hvtest::read_file(database.session()->session_file_path(std::string())).find(session))
        << "the session keeps every step it had";
    EXPECT_TRUE(database.changes()->changed_since_full_write());
    const std::string edited = reltest::state_of(database);

    ASSERT_TRUE(m_disk->empty());
    const Attempt savedAgain = reltest::attempt([&] { return database.save(true, false, true); });
    EXPECT_FALSE(savedAgain.failed()) << savedAgain.text();
    EXPECT_EQ(edited, reltest::reopened_state(file));
}

// A database file the child, run as "nobody", may read but not replace.
struct AccessCase {
    const char* name;
    // Owner of the folder and of the file: nobody or root.
    bool folderIsNobodys;
    mode_t folderMode;
    bool fileIsNobodys;
    mode_t fileMode;
};

const AccessCase kAccessCases[] = {
    // A rename needs only the folder's permission: the save must refuse by itself.
    {"ReadOnlyFile", true, 0700, true, 0400},
    {"ReadOnlyFolder", true, 0500, true, 0600},
    {"AnotherUsersFile", false, 0755, false, 0644},
};

class Permissions : public ::testing::TestWithParam<AccessCase> {
protected:
    void SetUp() override {
        if (!hvtest::running_as_root())
            GTEST_SKIP() << "running as another user needs root; running as uid " << ::geteuid();
        if (!hvtest::nobody_user(m_nobody)) GTEST_SKIP() << "this system has no user \"nobody\"";
        // Outside the run's private home, which only root may enter.
        char base[] = "/tmp/hvpermissions.XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(base));
        m_base = base;
        ::chmod(m_base.c_str(), 0755);
        m_home = m_base + "/home";
        ASSERT_EQ(0, ::mkdir(m_home.c_str(), 0700));
        ASSERT_EQ(0, ::chown(m_home.c_str(), m_nobody.uid, m_nobody.gid));
        m_folder = m_base + "/data";
        ASSERT_EQ(0, ::mkdir(m_folder.c_str(), 0700));
        m_file = m_folder + "/prayers.hvdb";
    }
    void TearDown() override {
        if (!m_base.empty()) QDir(QString::fromStdString(m_base)).removeRecursively();
    }

    void own(const std::string& path, bool nobodys, mode_t mode) {
        ASSERT_EQ(0, ::chown(path.c_str(), nobodys ? m_nobody.uid : 0, nobodys ? m_nobody.gid : 0));
        ASSERT_EQ(0, ::chmod(path.c_str(), mode));
    }

    // The child's own home, as the program's standard folders use it.
    void point_home_at_nobodys() {
        const char* const folders[][2] = {{"HOME", ""},
                                          {"XDG_CONFIG_HOME", "/config"},
                                          {"XDG_DATA_HOME", "/data"},
                                          {"XDG_CACHE_HOME", "/cache"},
                                          {"XDG_RUNTIME_DIR", "/runtime"}};
        for (const auto& folder : folders) ::setenv(folder[0], (m_home + folder[1]).c_str(), 1);
        ::mkdir((m_home + "/runtime").c_str(), 0700);
    }

    hvtest::ChildUser m_nobody{0, 0};
    std::string m_base;
    std::string m_home;
    std::string m_folder;
    std::string m_file;
};

TEST_P(Permissions, AFileTheUserMayNotWriteIsRefusedClearly) {
    const AccessCase& c = GetParam();
    std::vector<int> ids;
    {
        hvtest::QuietErrors quiet;
        const Attempt made = reltest::make_database(m_file, 2, ids);
            ASSERT_FALSE(made.failed()) << made.text();
    }
    own(m_file, c.fileIsNobodys, c.fileMode);
    own(m_folder, c.folderIsNobodys, c.folderMode);
    const std::string saved = hvtest::read_file(m_file);
    const hvtest::ChildEnd end = hvtest::run_in_child(
        [&](hvtest::ChildChannel& channel) {
            point_home_at_nobodys();
            hvtest::QuietErrors quiet;
            HVDatabase database(reltest::kAppType);
            const Attempt opened = reltest::open_database(database, m_file);
            channel.send("open " + opened.text());
            if (opened.failed()) return 0;
            channel.send("commit " + reltest::edit(database, ids[0], "a1").text());
            channel.send("save " + reltest::attempt([&] { return database.save(true, false, true); }).text());
            return 0;
        },
        &m_nobody);
    ASSERT_EQ(0, end.exitCode) << end.describe();
    ASSERT_FALSE(end.lines.empty()) << end.describe();
    // The last step's report, with the lines of its message.
    std::string last;
    for (const std::string& line : end.lines) {
        if (line.compare(0, 5, "open ") == 0 || line.compare(0, 5, "save ") == 0) last.clear();
        last += (last.empty() ? "" : "\n") + line;
    }
    const bool refusedOpen = last.compare(0, 5, "open ") == 0;
    // The open or the save fails, naming the file and the system's reason.
    EXPECT_TRUE(refusedOpen || last.compare(0, 5, "save ") == 0) << end.describe();
    EXPECT_NE(std::string::npos, last.find(m_file)) << end.describe();
    EXPECT_NE(std::string::npos, last.find(kDenied)) << end.describe();
    EXPECT_NE("0", last.substr(5, 1)) << "a save that wrote nothing reported success: " << end.describe();
    EXPECT_EQ(saved, hvtest::read_file(m_file));
    EXPECT_EQ(QStringList{"prayers.hvdb"},
              QDir(QString::fromStdString(m_folder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
        << "no file of the save is left beside the database";
}

INSTANTIATE_TEST_SUITE_P(Reliable, Permissions, ::testing::ValuesIn(kAccessCases),
                         [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

}  // namespace
