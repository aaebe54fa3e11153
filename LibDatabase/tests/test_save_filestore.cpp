// The file store on its own, in a folder of the test's: the main file
// replaced whole, its previous content rotated into numbered backups or
// dropped, snapshots, the last-known-good copy, a main file changed by
// another program, and the ".new" of a save that never finished.
#include "LibCore/log/hvlog.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/dbsavetestsupport.h"
#include "LibDate/date/hvduration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using savetest::mode_of;
using savetest::Reported;
using savetest::reported;

class FileStore : public savetest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        m_file = path("prayers.hvprayer");
        const std::string companion = HVDBFileStore::companion_path(m_file);
        QDir(QString::fromStdString(companion.substr(0, companion.rfind('/')))).removeRecursively();
    }

    // The text as the main file's content, nothing run before the rename.
    int write(const std::string& text, int counter = 1) {
        return m_store.write_main_file(m_file, text, counter, [] { return 0; });
    }
    // Writes the text, then keeps the previous content as the store decides.
    void save(const std::string& text, long long seconds) {
        m_now = m_now + HVDuration::from_seconds(seconds);
        ASSERT_EQ(0, write(text));
        ASSERT_EQ(0, m_store.keep_previous(m_file, m_now));
    }
    std::vector<std::string> backups(int count) const {
        std::vector<std::string> texts;
        for (int n = 0; n < count; ++n) texts.push_back(hvtest::read_file(HVDBFileStore::backup_path(m_file, n)));
        return texts;
    }
    bool exists(const std::string& file) const { return mode_of(file) >= 0; }
    std::string changed_message() const {
        return m_file +
               " was changed or removed by another program since it was last read or saved here, so it was not "
               "overwritten. Your changes are kept: save them under another name.";
    }

    std::string m_file;
    HVDBFileStore m_store;
    HVDate m_now = HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0);
};

TEST_F(FileStore, TheTextReplacesTheFileAndThePreviousIsKeptOnlyWhenThereWasOne) {
    ASSERT_EQ(0, write("first"));
    EXPECT_EQ("first", hvtest::read_file(m_file));
    EXPECT_FALSE(m_store.kept_previous());
    ASSERT_EQ(0, write("second"));
    EXPECT_EQ("second", hvtest::read_file(m_file));
    EXPECT_TRUE(m_store.kept_previous());
    EXPECT_EQ((std::vector<std::string>{}), HVDBFileStore::left_new_files(m_file));
    ASSERT_EQ(1u, HVDBFileStore::left_old_files(m_file).size());
    EXPECT_EQ("first", hvtest::read_file(HVDBFileStore::left_old_files(m_file)[0]));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
}

TEST_F(FileStore, AFailureBeforeTheRenameLeavesTheFileAsItWas) {
    ASSERT_EQ(0, write("first"));
    bool ran = false;
    hvtest::QuietErrors quiet;
    const int status = m_store.write_main_file(m_file, "second", 2, [&] {
        ran = true;
        EXPECT_TRUE(savetest::has_side_file(m_file, ".new"));
        EXPECT_EQ("first", hvtest::read_file(m_file));
        return report_warning(HVErrC_FileWrite, HV_LOCATION, "%s", "No room for the base");
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ("first", hvtest::read_file(m_file));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_FALSE(m_store.kept_previous());
}

TEST_F(FileStore, ThreeBackupsOverFiveSavesMoreThanTwoHoursApart) {
    m_store.set_backup_count(3);
    for (const char* text : {"A", "B", "C", "D"}) save(text, 7201);
    EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), backups(3));
    EXPECT_FALSE(exists(HVDBFileStore::backup_path(m_file, 3)));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(0600, mode_of(HVDBFileStore::backup_path(m_file, n))) << n;
    // The fifth overwrites the oldest with the one before it.
    save("E", 7201);
    EXPECT_EQ((std::vector<std::string>{"D", "C", "B"}), backups(3));
    EXPECT_EQ("E", hvtest::read_file(m_file));
}

// How many backups a count keeps, and whether the second save, so many
// seconds after the first, rotates.
struct FileStoreBackupCase {
    const char* name;
    int count;
    long long seconds;
    std::vector<std::string> backups;
};

const FileStoreBackupCase kFileStoreBackups[] = {
    {"WithinTwoHours", 2, 60, {"A", ""}},
    {"ExactlyTwoHours", 2, 7200, {"A", ""}},
    {"OneSecondMore", 2, 7201, {"B", "A"}},
    {"NoneKept", 0, 7201, {"", ""}},
    {"NegativeCount", -1, 7201, {"", ""}},
};

class FileStoreBackups : public FileStore, public ::testing::WithParamInterface<FileStoreBackupCase> {};

TEST_P(FileStoreBackups, RotateOrDropThePreviousFile) {
    m_store.set_backup_count(GetParam().count);
    for (const char* text : {"A", "B"}) save(text, 1);
    save("C", GetParam().seconds);
    EXPECT_EQ(GetParam().backups, backups(2));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_EQ("C", hvtest::read_file(m_file));
}

INSTANTIATE_TEST_SUITE_P(Save, FileStoreBackups, ::testing::ValuesIn(kFileStoreBackups),
                         [](const ::testing::TestParamInfo<FileStoreBackupCase>& info) { return info.param.name; });

TEST_F(FileStore, ASnapshotWritesTheUnchangedFileAndRotatesWhateverTheSettings) {
    m_store.set_backup_count(0);
    save("A", 1);
    EXPECT_FALSE(m_store.forced_write());
    for (int snapshot = 0; snapshot < 2; ++snapshot) {
        const HVDBFileStore::SnapshotScope scope(m_store);
        EXPECT_TRUE(m_store.forced_write());
        EXPECT_EQ(10, m_store.backup_count());
        // The same text again, right after the last rotation.
        save("A", 1);
    }
    EXPECT_EQ((std::vector<std::string>{"A", "A", ""}), backups(3));
    EXPECT_FALSE(m_store.forced_write());
    EXPECT_EQ(0, m_store.backup_count());
    // With backups kept, the save after a snapshot rotates as well.
    m_store.set_backup_count(3);
    {
        const HVDBFileStore::SnapshotScope scope(m_store);
        EXPECT_EQ(3, m_store.backup_count());
        save("B", 1);
    }
    save("C", 1);
    EXPECT_EQ((std::vector<std::string>{"B", "A", "A"}), backups(3));
}

// A count below zero keeps no backups, as 0 does; a snapshot is still taken.
TEST_F(FileStore, ASnapshotRotatesAlsoWhenTheCountIsNegative) {
    m_store.set_backup_count(-1);
    save("A", 1);
    {
        const HVDBFileStore::SnapshotScope scope(m_store);
        EXPECT_EQ(10, m_store.backup_count());
        save("B", 1);
    }
    EXPECT_EQ(-1, m_store.backup_count());
    EXPECT_EQ((std::vector<std::string>{"A", ""}), backups(2));
}

TEST_F(FileStore, AForcedWriteScopePutsTheFlagBackAsItWas) {
    {
        const HVDBFileStore::ForcedWrite outer(m_store);
        {
            const HVDBFileStore::ForcedWrite inner(m_store);
            EXPECT_TRUE(m_store.forced_write());
        }
        EXPECT_TRUE(m_store.forced_write());
    }
    EXPECT_FALSE(m_store.forced_write());
    // Also when the save inside throws, as a refused one does.
    hvtest::QuietErrors quiet;
    hvtest::thrown_detail([&] {
        const HVDBFileStore::ForcedWrite forcing(m_store);
        report_error(HVErrC_CorruptDatabase, HV_LOCATION, "%s", "refused");
    });
    EXPECT_FALSE(m_store.forced_write());
}

TEST_F(FileStore, TheLastKnownGoodCopyIsKeptOnlyAfterTheFileReadsBack) {
    ASSERT_EQ(0, write("good"));
    const std::string goodCopy = HVDBFileStore::last_known_good_path(m_file);
    int reads = 0;
    ASSERT_EQ(0, m_store.keep_last_known_good(m_file, m_file, [&] {
        ++reads;
        return 0;
    }));
    EXPECT_EQ(1, reads);
    EXPECT_EQ("good", hvtest::read_file(goodCopy));
    EXPECT_EQ(0600, mode_of(goodCopy));

    const std::string written = path("written.hvprayer");
    ASSERT_TRUE(hvtest::write_file(written, "bad"));
    hvtest::QuietErrors quiet;
    // A read back that fails, by its status or by a thrown detail.
    const std::vector<std::function<int()>> failing = {
        [] { return savetest::warning(HVErrC_FileOpen); },
        [] { return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "%s", "unreadable"); }};
    for (const auto& readBack : failing) {
        const HVErrDetails thrown =
            hvtest::thrown_detail([&] { m_store.keep_last_known_good(written, m_file, readBack); });
        EXPECT_EQ(HVErrC_CorruptDatabase, thrown.code());
        EXPECT_EQ("Unable to load database " + written + ".", thrown.message(0));
        EXPECT_EQ("good", hvtest::read_file(goodCopy));
    }
    EXPECT_NE(std::string::npos, HVLog::instance()->read("cloud").find("@verify Failed"));
}

TEST_F(FileStore, AFailedReadBackPutsThePreviousFileBack) {
    ASSERT_EQ(0, write("first"));
    ASSERT_EQ(0, write("second", 2));
    hvtest::QuietErrors quiet;
    // The failed read back has reported; the move is added to its words.
    report_warning(HVErrC_CorruptDatabase, HV_LOCATION, "%s", "Unreadable");
    ASSERT_EQ(0, m_store.put_previous_back(m_file, 2));
    EXPECT_EQ("first", hvtest::read_file(m_file));
    EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    EXPECT_FALSE(m_store.kept_previous());
    EXPECT_EQ("Unreadable\nMoved " + m_file + ".old-XXXXXX back to " + m_file,
              savetest::masked(HVError::instance()->current_message(0), m_file + ".old"));
    HVError::instance()->clear_details();
    // The file put back is the one the store knows.
    EXPECT_EQ(0, m_store.check_replaceable(m_file, 2));
    // Without a previous file there is nothing to put back.
    ASSERT_EQ(0, m_store.put_previous_back(m_file, 2));
    EXPECT_EQ("first", hvtest::read_file(m_file));
    EXPECT_FALSE(HVError::instance()->has_detail());
}

// Another program replaced, cut or removed the main file after this store
// last wrote it.
class FileStoreChanged : public FileStore, public ::testing::WithParamInterface<savetest::UnderneathCase> {};

TEST_P(FileStoreChanged, IsRefusedWithTheReasonWhileTheDataIsAsLastWritten) {
    ASSERT_EQ(0, write("a text longer than the cut leaves", 7));
    EXPECT_TRUE(m_store.identity_known(m_file, 7));
    EXPECT_EQ(0, m_store.check_replaceable(m_file, 7));
    GetParam().change(m_file);
    const Reported refused = reported([&] { return m_store.check_replaceable(m_file, 7); });
    EXPECT_EQ(100000 + HVErrC_InvalidState, refused.status);
    EXPECT_EQ(changed_message(), refused.message);
    // Data changed since (another counter) or a file the user chose is
    // written whatever lies there.
    EXPECT_EQ(0, m_store.check_replaceable(m_file, 8));
    m_store.forget_identity();
    EXPECT_FALSE(m_store.identity_known(m_file, 7));
    EXPECT_EQ(0, m_store.check_replaceable(m_file, 7));
}

INSTANTIATE_TEST_SUITE_P(Save, FileStoreChanged, ::testing::ValuesIn(savetest::kUnderneath),
                         [](const ::testing::TestParamInfo<savetest::UnderneathCase>& info) {
                             return info.param.name;
                         });

TEST_F(FileStore, AFileTheStoreDidNotReadOrWriteIsNotItsToRefuse) {
    ASSERT_TRUE(hvtest::write_file(m_file, "made elsewhere"));
    EXPECT_FALSE(m_store.identity_known(m_file, 0));
    EXPECT_EQ(0, m_store.check_replaceable(m_file, 0));
    m_store.remember_identity(m_file, 3);
    EXPECT_TRUE(m_store.identity_known(m_file, 3));
    EXPECT_FALSE(m_store.identity_known(path("other.hvprayer"), 3));
    // Room for about the text the file holds.
    EXPECT_EQ(std::string("made elsewhere").size() * 9 / 8, m_store.text_size_hint());
}

// What an open does with a ".new" file left beside the file (at the fixed
// name of an earlier release, or with its random part), by whether the main
// file and its session hold all it holds.
TEST_F(FileStore, ALeftNewFileGoesOnlyWhenHeldElseItIsKeptAside) {
    ASSERT_TRUE(hvtest::write_file(m_file, "main"));
    const std::string newFile = m_file + ".new";
    std::vector<std::string> asked;
    const auto answer = [&](bool held) {
        return [&asked, held](const std::string& left) {
            asked.push_back(left);
            return held;
        };
    };
    const struct {
        const char* text;
        std::string newName;
        std::string oldName;
    } lefts[] = {{"first unsaved", newFile, m_file + ".old"},
                 {"second unsaved", newFile + "-Ab12Cd", m_file + ".old-xY34zW"}};
    for (const auto& left : lefts) {
        ASSERT_TRUE(hvtest::write_file(left.newName, left.text));
        ASSERT_TRUE(hvtest::write_file(left.oldName, "old"));
        ASSERT_EQ(0, m_store.retire_left_files(m_file, answer(false)));
        EXPECT_FALSE(savetest::has_side_file(m_file, ".new"));
        EXPECT_FALSE(savetest::has_side_file(m_file, ".old"));
    }
    // A file kept aside never replaces one kept before.
    EXPECT_EQ("first unsaved", hvtest::read_file(newFile + ".bad"));
    EXPECT_EQ("second unsaved", hvtest::read_file(newFile + ".bad1"));

    ASSERT_TRUE(hvtest::write_file(newFile, "held"));
    ASSERT_EQ(0, m_store.retire_left_files(m_file, answer(true)));
    EXPECT_FALSE(exists(newFile));
    EXPECT_FALSE(exists(newFile + ".bad2"));
    // Nothing left, nothing asked.
    ASSERT_EQ(0, m_store.retire_left_files(m_file, answer(false)));
    EXPECT_EQ((std::vector<std::string>{newFile, newFile + "-Ab12Cd", newFile}), asked);
    EXPECT_EQ("main", hvtest::read_file(m_file));
}

TEST_F(FileStore, ASaveThroughALinkLeavesItsFilesBesideTheFileItNames) {
    const std::string target = path("real.hvprayer");
    ASSERT_TRUE(hvtest::write_file(target, "real"));
    ASSERT_EQ(0, ::symlink(target.c_str(), m_file.c_str()));
    EXPECT_EQ(target + ".new", HVDBFileStore::new_file_path(m_file));
    EXPECT_EQ(target + ".old", HVDBFileStore::old_file_path(m_file));
    // The link and the file it names share one companion folder.
    EXPECT_EQ(HVDBFileStore::companion_path(target), HVDBFileStore::companion_path(m_file));
    EXPECT_NE(HVDBFileStore::companion_path(target), HVDBFileStore::companion_path(path("sub/real.hvprayer")));
}

}  // namespace
