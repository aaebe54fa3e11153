// Faults at every call of a save and of a commit: the open, write, sync,
// rename or close with the given number fails once, or from then on. The
// failure is reported with the system's reason, the file on disk is the old
// one (or, past the rename, the whole new one), the edit stays in memory and
// counts as unsaved, and once the fault clears the next save or commit puts
// everything on disk.
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using reltest::Attempt;
typedef HVIosSeam S;

struct FaultCase {
    const char* name;
    S::Call call;
    int error;
};

const FaultCase kSaveFaults[] = {
    {"Open", S::Open, EACCES},      {"MakeTemporary", S::MakeTemporary, EACCES}, {"Write", S::Write, ENOSPC},
    {"Sync", S::Sync, EIO},         {"Rename", S::Rename, EACCES},               {"Close", S::Close, EIO},
    {"Link", S::Link, EPERM},
};

const FaultCase kCommitFaults[] = {
    {"Open", S::Open, EACCES},
    {"Write", S::Write, ENOSPC},
    {"Sync", S::Sync, EIO},
    {"Close", S::Close, EIO},
};

// A failure carries the system's reason, or one of the file layer's own
// messages that name the file.
bool reports_the_fault(const Attempt& failure, const FaultCase& c) {
    if (failure.message.find(std::strerror(c.error)) != std::string::npos) return true;
    for (const char* own : {"Failed write of ", "Could not create the file ", "Unable to load database "})
        if (failure.message.compare(0, std::strlen(own), own) == 0 &&
            failure.message.find("prayers.hvdb") != std::string::npos)
            return true;
    return false;
}

// The file's state alone, without its session: read-only, not replayed.
std::string file_state(const std::string& file) {
    HVDatabase database(reltest::kAppType);
    const Attempt opened =
        reltest::attempt([&] { return database.open_read_only(file, true, false); });
    return opened.failed() ? "open failed: " + opened.text() : reltest::state_of(database);
}

// A saved database of two records, open, with the first record's note
// changed and committed: a save has something to write.
class FaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    // A fresh database for one run; false when it cannot be made.
    bool make(const std::string& name) {
        m_file = hvtest::fresh_dir("Reliable.Faults." + name) + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        const Attempt made = reltest::make_database(m_file, 2, m_ids);
        if (made.failed()) return false;
        m_database.reset(new HVDatabase(reltest::kAppType));
        const Attempt opened = reltest::open_database(*m_database, m_file);
        if (opened.failed()) return false;
        m_saved = hvtest::read_file(m_file);
        m_before = reltest::state_of(*m_database);
        return true;
    }

    std::string state() const { return reltest::state_of(*m_database); }
    Attempt save() { return reltest::attempt([&] { return m_database->save(true, false, true); }); }

    // How many calls of the kind the operation makes, after the preparation,
    // when nothing fails.
    template <class Prepare, class Operation>
    int calls_of(S::Call call, const std::string& name, Prepare prepare, Operation operation) {
        if (!make(name + ".count")) return -1;
        prepare();
        HVTestIosSeam seam;
        const Attempt done = operation();
        EXPECT_FALSE(done.failed()) << done.text();
        return seam.count(call);
    }

    // The operation run while the number-th call of the case's kind fails
    // (and, persistent, every later one).
    template <class Operation>
    static Attempt under_fault(const FaultCase& c, int number, bool persistent, Operation operation) {
        HVTestIosSeam seam;
        if (persistent) {
            seam.fail_kind_from(c.call, c.error, number);
        } else {
            seam.fail_kind(c.call, c.error, number);
        }
        return operation();
    }

    static std::string run_name(const FaultCase& c, int number, bool persistent) {
        return std::string(c.name) + "." + std::to_string(number) + (persistent ? ".on" : ".once");
    }

    std::string m_file;
    std::vector<int> m_ids;
    std::unique_ptr<HVDatabase> m_database;
    std::string m_saved;
    std::string m_before;
};

#define RELTEST_MAKE_OR_FAIL(name) \
    if (!make(name)) FAIL() << "no database"

class SaveFault : public FaultTest {};

TEST_P(SaveFault, LeavesTheFileAndTheEditsSafe) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    const int calls =
        calls_of(c.call, c.name, [&] { reltest::edit(*m_database, m_ids[0], "a1"); }, [&] { return save(); });
    for (int number = 1; number <= calls; ++number)
        for (bool persistent : {false, true}) {
            const std::string run = run_name(c, number, persistent);
            SCOPED_TRACE(run);
            RELTEST_MAKE_OR_FAIL(run);
            ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
            const std::string edited = state();
            const Attempt saved = under_fault(c, number, persistent, [&] { return save(); });
            EXPECT_EQ(edited, state()) << "the edit is kept in memory";
            const std::string onDisk = file_state(m_file);
            if (saved.failed()) {
                EXPECT_TRUE(reports_the_fault(saved, c)) << saved.text();
                const bool untouched = hvtest::read_file(m_file) == m_saved;
                EXPECT_TRUE(untouched || onDisk == edited) << "file holds " << onDisk;
                if (untouched) {
                    EXPECT_TRUE(m_database->changes()->changed_since_full_write()) << "the edit counts as unsaved";
                }
            } else {
                EXPECT_EQ(edited, onDisk) << "a fault the save absorbed";
            }
            const Attempt again = save();
            EXPECT_FALSE(again.failed()) << again.text();
            EXPECT_EQ(edited, file_state(m_file));
            EXPECT_FALSE(m_database->changes()->changed_since_full_write());
        }
}

INSTANTIATE_TEST_SUITE_P(Reliable, SaveFault, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A save refused for a reason the user meets, a file locked by another
// program or one grown too large, is told in words: the file, the system's
// reason and that the edits are kept, never "Internal program error.".
const FaultCase kUserRefusals[] = {
    {"Locked", S::Rename, EBUSY},
    {"TooLarge", S::Write, EFBIG},
};

class SaveRefusal : public FaultTest {};

TEST_P(SaveRefusal, IsToldInWordsWithTheFileAndWhatIsKept) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    RELTEST_MAKE_OR_FAIL(c.name);
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
    std::string told;
    const Attempt saved = under_fault(c, 1, true, [&] {
        return reltest::attempt([&] {
            const int status = m_database->save(true, false, true);
            told = HVError::instance()->current_message(1);
            return status;
        });
    });
    ASSERT_TRUE(saved.failed());
    EXPECT_EQ(m_file + " could not be saved:\n" + saved.message.substr(0, saved.message.find('\n')) +
                  "\nYour edits are kept: they are there again when it is next opened.",
              told);
    EXPECT_NE(told.find(std::strerror(c.error)), std::string::npos) << told;
    EXPECT_TRUE(m_database->changes()->changed_since_full_write());
}

INSTANTIATE_TEST_SUITE_P(Reliable, SaveRefusal, ::testing::ValuesIn(kUserRefusals),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A save whose folder sync failed, a commit, and a save that fails at any
// call: the file reopens with every committed edit, whichever of the two
// saves' texts the main file holds.
class SaveFaultAfterAnUnconfirmedSave : public FaultTest {
protected:
    void prepare() {
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
        const Attempt unconfirmed = reltest::save_unconfirmed(*m_database);
        ASSERT_FALSE(unconfirmed.failed()) << unconfirmed.text();
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    }
};

TEST_P(SaveFaultAfterAnUnconfirmedSave, ReopensWithEveryCommittedEdit) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    const int calls = calls_of(c.call, c.name, [&] { prepare(); }, [&] { return save(); });
    for (int number = 1; number <= calls; ++number)
        for (bool persistent : {false, true}) {
            const std::string run = run_name(c, number, persistent);
            SCOPED_TRACE(run);
            RELTEST_MAKE_OR_FAIL(run);
            prepare();
            const std::string edited = state();
            const Attempt saved = under_fault(c, number, persistent, [&] { return save(); });
            EXPECT_TRUE(!saved.failed() || reports_the_fault(saved, c)) << saved.text();
            // The program ends here without closing: the next start recovers.
            EXPECT_EQ(edited, reltest::reopened_state(m_file));
        }
}

INSTANTIATE_TEST_SUITE_P(Reliable, SaveFaultAfterAnUnconfirmedSave, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A save that could not confirm itself after a step was undone, that step
// redone, and the index written whole again (the redo's first write failed):
// the program ends without closing, and the file reopens with the step redone.
class RedoAfterAnUnconfirmedSave : public FaultTest {};

TEST_F(RedoAfterAnUnconfirmedSave, ReopensWithTheStepRedoneOnceTheIndexIsWrittenWhole) {
    hvtest::QuietErrors quiet;
    RELTEST_MAKE_OR_FAIL("RedoAfterAnUnconfirmedSave");
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
    ASSERT_FALSE(save().failed());
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
    ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a2").failed());
    const std::string edited = state();
    ASSERT_FALSE(reltest::attempt([&] { return m_database->session()->undo(); }).failed());
    const Attempt unconfirmed = reltest::save_unconfirmed(*m_database);
    ASSERT_FALSE(unconfirmed.failed()) << unconfirmed.text();
    const Attempt refused =
        under_fault({"Write", S::Write, ENOSPC}, 1, false, [&] { return reltest::attempt([&] { return m_database->session()->redo(); }); });
    ASSERT_TRUE(refused.failed());
    const Attempt redone = reltest::attempt([&] { return m_database->session()->redo(); });
    ASSERT_FALSE(redone.failed()) << redone.text();
    ASSERT_EQ(edited, state());
    EXPECT_EQ(edited, reltest::reopened_state(m_file));
}

class CommitFault : public FaultTest {};

TEST_P(CommitFault, LeavesTheSessionReadableAndTheEditPending) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    const int calls = calls_of(
        c.call, c.name, [] {}, [&] { return reltest::edit(*m_database, m_ids[0], "a1"); });
    for (int number = 1; number <= calls; ++number)
        for (bool persistent : {false, true}) {
            const std::string run = run_name(c, number, persistent);
            SCOPED_TRACE(run);
            RELTEST_MAKE_OR_FAIL(run);
            const Attempt committed =
                under_fault(c, number, persistent, [&] { return reltest::edit(*m_database, m_ids[0], "a1"); });
            const std::string edited = state();
            EXPECT_NE(m_before, edited) << "the edit is kept in memory";
            ASSERT_TRUE(committed.failed()) << "a commit that could not reach the disk";
            EXPECT_TRUE(reports_the_fault(committed, c)) << committed.text();
            const std::string reopened = reltest::reopened_state(m_file);
            EXPECT_TRUE(reopened == m_before || reopened == edited) << reopened;
            EXPECT_EQ(hvtest::read_file(m_file), m_saved);
            // The next commit carries the pending edit with its own.
            ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
            EXPECT_EQ(state(), reltest::reopened_state(m_file));
        }
}

INSTANTIATE_TEST_SUITE_P(Reliable, CommitFault, ::testing::ValuesIn(kCommitFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// An import that fails at a disk call says so; the file reopens to the state
// before it or with it, and the next commit puts what memory holds on disk.
class ImportFault : public FaultTest {
protected:
    Attempt import() {
        return reltest::attempt([&] { return m_database->transfer()->import_database(m_theirs, nullptr); });
    }
    void make_their_file() {
        std::vector<int> theirIds;
        m_theirs = hvtest::fresh_dir("Reliable.Faults.theirs") + "/prayers.hvdb";
        ASSERT_FALSE(reltest::make_database(m_theirs, 1, theirIds).failed());
    }
    std::string m_theirs;
};

TEST_P(ImportFault, LeavesTheFileBeforeOrWithTheImportAndTheDatabaseGoingOn) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    make_their_file();
    const int calls = calls_of(c.call, std::string("Import") + c.name, [] {}, [&] { return import(); });
    ASSERT_GT(calls, 0);
    for (int number = 1; number <= calls; ++number)
        for (bool persistent : {false, true}) {
            const std::string run = "Import" + run_name(c, number, persistent);
            SCOPED_TRACE(run);
            RELTEST_MAKE_OR_FAIL(run);
            const Attempt imported = under_fault(c, number, persistent, [&] { return import(); });
            const std::string inMemory = state();
            if (imported.failed()) {
                EXPECT_TRUE(reports_the_fault(imported, c)) << imported.text();
            } else {
                EXPECT_EQ(inMemory, reltest::reopened_state(m_file)) << "an import that returned is on disk";
            }
            const std::string reopened = reltest::reopened_state(m_file);
            EXPECT_TRUE(reopened == m_before || reopened == inMemory) << reopened;
            ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
            EXPECT_EQ(state(), reltest::reopened_state(m_file));
        }
}

INSTANTIATE_TEST_SUITE_P(Reliable, ImportFault, ::testing::ValuesIn(kCommitFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// An undo or a redo that fails at a disk call leaves the file reopening to
// the state before or after it, and the database goes on: the next commit
// and everything before it reach the disk.
class UndoRedoFault : public FaultTest {
protected:
    // Two committed edits, the second undone first when redoing.
    void prepare(bool redo) {
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a1").failed());
        ASSERT_FALSE(reltest::edit(*m_database, m_ids[1], "b1").failed());
        if (redo) {
            ASSERT_FALSE(reltest::attempt([&] { return m_database->session()->undo(); }).failed());
        }
    }
    Attempt operate(bool redo) {
        return reltest::attempt([&] { return redo ? m_database->session()->redo() : m_database->session()->undo(); });
    }
};

TEST_P(UndoRedoFault, LeavesTheFileBeforeOrAfterAndTheDatabaseGoingOn) {
    const FaultCase& c = GetParam();
    hvtest::QuietErrors quiet;
    for (bool redo : {false, true}) {
        const std::string kind = redo ? "Redo" : "Undo";
        const int calls = calls_of(
            c.call, kind + c.name, [&] { prepare(redo); }, [&] { return operate(redo); });
        for (int number = 1; number <= calls; ++number)
            for (bool persistent : {false, true}) {
                const std::string run = kind + run_name(c, number, persistent);
                SCOPED_TRACE(run);
                RELTEST_MAKE_OR_FAIL(run);
                prepare(redo);
                const std::string before = state();
                under_fault(c, number, persistent, [&] { return operate(redo); });
                const std::string reopened = reltest::reopened_state(m_file);
                const std::string withB = std::to_string(m_ids[0]) + "=a1|" + std::to_string(m_ids[1]) + "=b1";
                const std::string withoutB = std::to_string(m_ids[0]) + "=a1|" + std::to_string(m_ids[1]) + "=v0";
                EXPECT_TRUE(reopened == withB || reopened == withoutB) << reopened << " from " << before;
                // A reload that failed part-way leaves the database unloaded,
                // never half read: the window opens the file again.
                if (!m_database->is_loaded()) {
                    m_database.reset(new HVDatabase(reltest::kAppType));
                    ASSERT_FALSE(reltest::open_database(*m_database, m_file).failed());
                }
                ASSERT_FALSE(reltest::edit(*m_database, m_ids[0], "a2").failed());
                EXPECT_EQ(state(), reltest::reopened_state(m_file));
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Reliable, UndoRedoFault, ::testing::ValuesIn(kCommitFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
