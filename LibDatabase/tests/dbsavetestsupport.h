#ifndef DBSAVETESTSUPPORT_H
#define DBSAVETESTSUPPORT_H

#include "LibCore/param/hvparam.h"
#include "LibCore/tests/savefiletestsupport.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <QDir>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace savetest {

// The identity of a file on disk (links followed): what a save must leave
// alone when it writes nothing.
struct FileStamp {
    bool exists;
    long long inode;
    long long modifiedNs;
    bool operator==(const FileStamp& other) const {
        return exists == other.exists && inode == other.inode && modifiedNs == other.modifiedNs;
    }
};

inline FileStamp stamp_of(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return FileStamp{false, -1, -1};
    return FileStamp{true, static_cast<long long>(status.st_ino),
                     static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

// Another program changes a database file: replaces it, cuts it (to 20
// bytes) or removes it.
struct UnderneathCase {
    const char* name;
    void (*change)(const std::string& file);
};

const UnderneathCase kUnderneath[] = {
    {"Replaced",
     [](const std::string& file) {
         hvtest::write_file(file + ".other", "HVDatabase:7685\n!Version!0\n");
         std::rename((file + ".other").c_str(), file.c_str());
     }},
    {"Truncated", [](const std::string& file) { ::truncate(file.c_str(), 20); }},
    {"Deleted", [](const std::string& file) { ::unlink(file.c_str()); }},
};

// A database file in the test's own folder, made by create under a fixed
// clock; every test starts with its companion folder empty.
class DatabaseSaveTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        m_file = path("prayers.hvprayer");
        remove_companions(m_file);
        use_own_settings();
    }
    void TearDown() override {
        m_database.reset();
        HVParam::release_instance();
        SaveTest::TearDown();
    }

    // Settings go to a configuration file of the test's own, as the
    // program's parameter step sets it up.
    void use_own_settings() {
        m_config = hvtest::fresh_dir(m_name + ".config") + "/prog.cfg";
        std::string error;
        ASSERT_TRUE(m_settings.install(m_config, error)) << error;
    }

    static void remove_companions(const std::string& file) {
        const std::string companion = companion_file_path(file);
        QDir(QString::fromStdString(companion.substr(0, companion.rfind('/')))).removeRecursively();
    }

    // A new database written to the file, keeping the given number of backups.
    void create(int backups = 3) {
        m_database.reset(new HVDatabase("HarvoltTest"));
        m_database->set_backup_count(backups);
        const std::string thrown = hvtest::thrown_message([&] { EXPECT_EQ(0, m_database->create(m_file, false)); });
        ASSERT_EQ("", thrown);
    }

    // The file create made, opened again read-only by a new database.
    void reopen_read_only() {
        m_database.reset(new HVDatabase("HarvoltTest"));
        const std::string thrown =
            hvtest::thrown_message([&] { EXPECT_EQ(0, m_database->open_read_only(m_file, false, false)); });
        ASSERT_EQ("", thrown);
    }

    // One more record, so that the next save has something to write.
    void edit() { ASSERT_GT(hvtest::add_node(*m_database, nullptr), 0); }

    std::string companion(const std::string& ending) const { return companion_file_path(m_file) + ending; }
    std::string backup(int number) const { return companion(".bk" + std::to_string(number)); }
    std::string content() const { return hvtest::read_file(m_file); }
    bool exists(const std::string& path) const { return mode_of(path) >= 0; }

    hvtest::OwnSettings m_settings;
    std::string m_config;
    HVFixedClock m_clock{HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0)};
    std::string m_file;
    std::unique_ptr<HVDatabase> m_database;
};

}  // namespace savetest

#endif
