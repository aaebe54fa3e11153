// Restoring a snapshot: the current data goes to the safety copy first, the
// snapshot is loaded in its place; a snapshot that does not load, or a fault
// at any disk call, leaves the database loaded with the data it had, and
// that data is never lost.
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/snapshottestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using reltest::Attempt;
typedef HVIosSeam S;

// A saved database of two records and a copy of its file as the snapshot;
// then the first record's note is changed and committed to the session.
class SnapshotRestore : public ::testing::Test {
protected:
    void SetUp() override { make("base"); }

    void make(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir = hvtest::fresh_dir(std::string("Snapshot.") + test->name() + "." + name);
        m_file = dir + "/prayers.hvdb";
        m_snapshot = dir + "/snapshot.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        ASSERT_FALSE(reltest::make_database(m_file, 2, m_ids).failed());
        ASSERT_TRUE(hvtest::write_file(m_snapshot, hvtest::read_file(m_file)));
        m_database.reset(new HVDatabase(reltest::kAppType));
        ASSERT_FALSE(reltest::open_database(*m_database, m_file).failed());
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
        m_snapshotState = notes("v0", "v0");
        m_editedState = notes("a1", "v0");
        ASSERT_EQ(m_editedState, state());
    }

    // The state of the two records with these notes.
    std::string notes(const char* first, const char* second) const {
        return std::to_string(m_ids[0]) + "=" + first + "|" + std::to_string(m_ids[1]) + "=" + second;
    }

    Attempt restore(const std::string& snapshot) {
        return reltest::attempt([&] { return m_database->files()->restore_snapshot(snapshot, m_safetyCopy); });
    }
    std::string state() const { return reltest::state_of(*m_database); }
    std::string safety_name() const { return companion_file_path(m_file) + ".bkc"; }

    std::string m_file;
    std::string m_snapshot;
    std::vector<int> m_ids;
    std::unique_ptr<HVDatabase> m_database;
    std::string m_safetyCopy;
    std::string m_snapshotState;
    std::string m_editedState;
};

TEST_F(SnapshotRestore, AMissingSnapshotChangesNothing) {
    const std::string missing = m_snapshot + ".gone";
    const Attempt restored = restore(missing);
    EXPECT_EQ(200000 + HVErrC_FileOpen, restored.status);
    EXPECT_EQ("Could not open " + missing + ".", restored.message);
    EXPECT_EQ(m_editedState, state());
    EXPECT_TRUE(m_database->session()->has_session_file(std::string()));
    EXPECT_FALSE(file_exists(safety_name()));
}

TEST_F(SnapshotRestore, TheSnapshotIsLoadedAndTheSafetyCopyHoldsTheDataBefore) {
    const Attempt restored = restore(m_snapshot);
    ASSERT_FALSE(restored.failed()) << restored.text();
    EXPECT_EQ(safety_name(), m_safetyCopy);
    EXPECT_EQ(m_snapshotState, state());
    EXPECT_TRUE(m_database->is_loaded());
    EXPECT_EQ(m_file, m_database->file_name());
    EXPECT_EQ(m_editedState, snaptest::file_state(m_safetyCopy));
    EXPECT_EQ(m_snapshotState, snaptest::file_state(m_file));
    EXPECT_FALSE(m_database->session()->has_session_file(std::string())) << "the old session is not replayed over it";
    // Work goes on with the restored data.
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    EXPECT_EQ(notes("v0", "b1"), reltest::reopened_state(m_file));
}

TEST_F(SnapshotRestore, RestoringTheSafetyCopyItselfKeepsIt) {
    ASSERT_FALSE(restore(m_snapshot).failed());
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    const std::string safety = m_safetyCopy;
    const Attempt restored = restore(safety);
    ASSERT_FALSE(restored.failed()) << restored.text();
    EXPECT_EQ(safety + "1", m_safetyCopy);
    EXPECT_EQ(m_editedState, state());
    EXPECT_EQ(m_editedState, snaptest::file_state(safety));
    EXPECT_EQ(notes("v0", "b1"), snaptest::file_state(m_safetyCopy));
}

TEST_F(SnapshotRestore, ASnapshotThatIsNoDatabaseLeavesTheDataAsItWas) {
    ASSERT_TRUE(hvtest::write_file(m_snapshot, "These are not the prayers you are looking for.\n"));
    hvtest::QuietErrors quiet;
    const Attempt restored = restore(m_snapshot);
    EXPECT_EQ(200000 + HVErrC_FileOpen, restored.status);
    EXPECT_EQ("Could not restore snapshot " + m_snapshot, restored.message);
    EXPECT_TRUE(m_database->is_loaded());
    EXPECT_EQ(m_editedState, state());
    EXPECT_EQ(m_editedState, reltest::reopened_state(m_file));
    EXPECT_EQ(m_editedState, snaptest::file_state(m_safetyCopy)) << "the safety copy stays";
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    EXPECT_EQ(notes("a1", "b1"), reltest::reopened_state(m_file));
}

// Every disk call of a restore, failed once in turn: a failed restore leaves
// the database loaded with the data it had, on disk as well; one that the
// fault does not stop has restored the snapshot.
TEST_F(SnapshotRestore, AFaultAtAnyDiskCallLeavesTheDatabaseAsItWas) {
    int calls = 0;
    {
        HVTestIosSeam seam;
        ASSERT_FALSE(restore(m_snapshot).failed());
        calls = static_cast<int>(seam.calls().size());
    }
    ASSERT_GT(calls, 10);
    hvtest::QuietErrors quiet;
    for (int number = 1; number <= calls; ++number) {
        make("once." + std::to_string(number));
        std::string sequence;
        Attempt restored;
        {
            HVTestIosSeam seam;
            seam.fail_call(number, EIO);
            restored = restore(m_snapshot);
            sequence = S::call_name(seam.calls().at(number - 1).call) + std::string(" ") +
                       seam.calls().at(number - 1).path;
        }
        SCOPED_TRACE("failing call " + std::to_string(number) + ": " + sequence + " -> " + restored.text());
        ASSERT_TRUE(m_database->is_loaded());
        const std::string expected = restored.failed() ? m_editedState : m_snapshotState;
        EXPECT_EQ(expected, state());
        EXPECT_EQ(expected, reltest::reopened_state(m_file));
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    }
}

// A fault that does not clear (a full disk) may stop even the way back; the
// data before the restore is then still in the file or in the safety copy.
TEST_F(SnapshotRestore, AFaultThatStaysNeverLosesTheData) {
    hvtest::QuietErrors quiet;
    for (S::Call call : {S::Write, S::Rename, S::Sync, S::Read, S::Unlink}) {
        for (int from = 1; from <= 6; ++from) {
            make(std::string(S::call_name(call)) + "." + std::to_string(from));
            Attempt restored;
            {
                HVTestIosSeam seam;
                seam.fail_kind_from(call, ENOSPC, from);
                restored = restore(m_snapshot);
            }
            SCOPED_TRACE(std::string(S::call_name(call)) + " from " + std::to_string(from) + " -> " + restored.text());
            if (!restored.failed()) {
                EXPECT_EQ(m_snapshotState, state());
                continue;
            }
            const bool inFile = reltest::reopened_state(m_file) == m_editedState;
            EXPECT_TRUE(inFile || snaptest::file_state(m_safetyCopy) == m_editedState);
        }
    }
}

}  // namespace
