// Undo and redo against what reached the disk: a new file, full saves that
// write changes no step holds, a reopen after a crash, a lost index and a
// failed index write.
#include <gtest/gtest.h>

#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "LibDatabase/tests/sessiontestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

using reltest::Attempt;
using hvtest::read_file;
using reltest::state_of;
using sessiontest::edit;
using sessiontest::SessionFile;
using sessiontest::values;

// A call that must succeed, its error text shown when it does not.
#define SESSION_OK(call)                                                   \
    do {                                                                   \
        const Attempt done = reltest::attempt([&] { return (call); });     \
        ASSERT_FALSE(done.failed()) << #call << ": " << done.text(); \
    } while (0)

struct NewFileCase {
    const char* name;
    // Full saves right after creating, and right after the first edit.
    bool saveCreated;
    bool saveFirstEdit;
    // The record's note after undoing the second edit, then the first; "" when
    // the record itself is gone.
    const char* afterOneUndo;
    const char* afterTwoUndos;
};

const NewFileCase kNewFileCases[] = {
    {"NoSave", false, false, "a", ""},
    {"SavedWhenCreated", true, false, "a", "v0"},
    {"SavedAfterTheFirstEdit", false, true, "a", ""},
    {"SavedBoth", true, true, "a", "v0"},
};

class NewFileUndo : public ::testing::TestWithParam<NewFileCase> {};

// A path for a new file in a folder of the run's own, the test records known.
std::string new_file_for(const std::string& run) {
    reltest::register_test_records();
    return hvtest::fresh_dir(run) + "/prayers.hvprayer";
}

std::string note_state(int id, const char* note) {
    return *note == '\0' ? std::string() : std::to_string(id) + "=" + note;
}

TEST_P(NewFileUndo, WorksFromTheFirstEditAndReopensAlike) {
    const NewFileCase& c = GetParam();
    const std::string file = new_file_for(std::string("newfileundo") + c.name);
    std::unique_ptr<HVDatabase> database(new HVDatabase(reltest::kAppType));
    SESSION_OK(database->create(file, false));
    const int id = reltest::add_records(*database, 1).at(0);
    if (c.saveCreated) SESSION_OK(database->save(true, true, false));
    ASSERT_FALSE(reltest::edit(*database, id, "a", "A").failed());
    if (c.saveFirstEdit) SESSION_OK(database->save(true, true, true));
    ASSERT_FALSE(reltest::edit(*database, id, "b", "B").failed());
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(state_of(*database), note_state(id, c.afterOneUndo));
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(state_of(*database), note_state(id, c.afterTwoUndos));
    EXPECT_EQ(reltest::reopened_state(file), state_of(*database));
    SESSION_OK(database->session()->redo());
    SESSION_OK(database->session()->redo());
    EXPECT_EQ(state_of(*database), note_state(id, "b"));
}

INSTANTIATE_TEST_SUITE_P(Session, NewFileUndo, ::testing::ValuesIn(kNewFileCases),
                         [](const ::testing::TestParamInfo<NewFileCase>& info) { return info.param.name; });

// The default specs belong to the file as created: undo stops there, with
// them in place, and leaves redo offered; no undo writes a step of its own.
class NewFileUndoFloor : public ::testing::TestWithParam<bool> {};

TEST_P(NewFileUndoFloor, StopsAtTheFileAsCreatedWithItsDefaultSpecs) {
    const bool savedAfterCreating = GetParam();
    const std::string file = new_file_for(std::string("newfileundofloor") + (savedAfterCreating ? "saved" : ""));
    std::unique_ptr<HVDatabase> database(new HVDatabase(reltest::kAppType));
    SESSION_OK(database->create(file, false));
    if (savedAfterCreating) SESSION_OK(database->save(true, true, false));
    const int id = reltest::add_records(*database, 1).at(0);
    ASSERT_FALSE(reltest::edit(*database, id, "a", "Add").failed());
    int undos = 0;
    for (; database->can_undo() && undos < 5; ++undos) SESSION_OK(database->session()->undo());
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(state_of(*database), "");
    EXPECT_NE(database->specs()->find_spec_by_name("Default"), nullptr);
    EXPECT_NE(database->specs()->find_spec_by_name("TopLevel"), nullptr);
    EXPECT_EQ(reltest::reopened_state(file), "");
    ASSERT_TRUE(database->can_redo());
    SESSION_OK(database->session()->redo());
    EXPECT_EQ(state_of(*database), note_state(id, "a"));
    EXPECT_FALSE(database->can_redo());
}

INSTANTIATE_TEST_SUITE_P(Session, NewFileUndoFloor, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SavedAfterCreating" : "NotSavedAfterCreating";
                         });

// After an undo of an add, the next id memory gives is the one a reopen after
// a crash gives: two ids that disagree hand one id to two records across the
// crash. Redone, the record keeps its id and the next one lies above it.
class UndoneAddNextId : public ::testing::TestWithParam<bool> {};

TEST_P(UndoneAddNextId, AgreesWithACrashReopen) {
    const bool redone = GetParam();
    const std::string file = new_file_for(std::string("undoneaddnextid") + (redone ? "redone" : ""));
    int inMemory = -1;
    int added = -1;
    {
        HVDatabase database(reltest::kAppType);
        SESSION_OK(database.create(file, false));
        const int first = reltest::add_records(database, 1).at(0);
        ASSERT_FALSE(reltest::edit(database, first, "a", "Add").failed());
        added = reltest::add_records(database, 1).at(0);
        ASSERT_FALSE(reltest::edit(database, added, "b", "Add").failed());
        SESSION_OK(database.session()->undo());
        if (redone) SESSION_OK(database.session()->redo());
        inMemory = database.next_id();
        // The process dies here: nothing is unloaded.
    }
    std::unique_ptr<HVDatabase> reopened;
    ASSERT_FALSE(reltest::reopen(reopened, file).failed());
    EXPECT_EQ(reopened->next_id(), inMemory);
    EXPECT_EQ(reopened->find_object(added) != nullptr, redone);
    if (redone) EXPECT_GT(inMemory, added);
}

INSTANTIATE_TEST_SUITE_P(Session, UndoneAddNextId, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Redone" : "Undone"; });

// A change without a label reaches the disk only through a full save; an
// undo of a later step must not take it back.
TEST(SessionUndo, KeepsWhatOnlyAFullSaveWrote) {
    SessionFile file("undosavedchange", 3);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
    SESSION_OK(database->save(true, false, false));
    ASSERT_EQ(edit(*database, file, 1, "5", ""), HVErrC_ok);
    SESSION_OK(database->save(true, false, false));
    ASSERT_EQ(edit(*database, file, 2, "2", "Prayed"), HVErrC_ok);
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "1 5 0");
    SESSION_OK(database->save(true, false, false));
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "1 5 0");
}

// After a crash the steps replay over the main file, which holds those taken
// before its last save; each undo offered still takes back its own step.
TEST(SessionUndo, AfterACrashEveryOfferedUndoUndoesItsStep) {
    SessionFile file("undoaftercrash", 3);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
        SESSION_OK(database->save(true, false, false));
        ASSERT_EQ(edit(*database, file, 2, "3", "C"), HVErrC_ok);
        // The process dies here: nothing is unloaded.
    }
    std::unique_ptr<HVDatabase> database = file.open();
    const char* const after[] = {"1 2 0", "1 0 0", "0 0 0"};
    for (const char* expected : after) {
        ASSERT_TRUE(database->can_undo()) << expected;
        SESSION_OK(database->session()->undo());
        EXPECT_EQ(values(*database, file), expected);
    }
    EXPECT_FALSE(database->can_undo());
    SESSION_OK(database->session()->redo());
    EXPECT_EQ(values(*database, file), "1 0 0");
}

// An index lost with the steps still in the session: the steps stay.
TEST(SessionUndo, AMissingIndexKeepsTheStepsAfterTheLastSave) {
    SessionFile file("undonoindex", 3);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        SESSION_OK(database->save(true, false, false));
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    }
    ASSERT_TRUE(file_exists(file.index_path()));
    ASSERT_EQ(delete_file(file.index_path(), true), HVErrC_ok);
    std::unique_ptr<HVDatabase> database = file.open();
    EXPECT_EQ(values(*database, file), "1 2 0");
    ASSERT_EQ(edit(*database, file, 2, "3", "C"), HVErrC_ok);
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "1 2 3");
}

// A journal that an open keeps aside takes its base along: the base holds
// the state before that journal's steps, and undo of the steps that follow
// reads the main file.
TEST(SessionUndo, AJournalKeptAsideAtOpenLeavesUndoToTheMainFile) {
    hvtest::QuietErrors quiet;
    SessionFile file("undokeptaside", 1);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        SESSION_OK(database->save(true, false, false));
        // Undone after the save that wrote it: the open rebuilds from the base.
        SESSION_OK(database->session()->undo());
        // The process dies here: nothing is unloaded.
    }
    const std::string base = companion_file_path(file.path) + ".hvdbbase";
    ASSERT_TRUE(hvtest::write_file(base, "not a database\n"));
    HVDatabase database(sessiontest::kAppType);
    const int opened = database.open(file.path, false, std::string(), true, true, false);
    ASSERT_EQ(status_severity(opened), 2) << "kept aside, with a warning";
    HVError::instance()->clear_details();
    EXPECT_EQ(values(database, file), "1");
    EXPECT_FALSE(file_exists(base));
    EXPECT_EQ(read_file(base + ".bad"), "not a database\n") << "the base goes aside with its journal";
    ASSERT_EQ(edit(database, file, 0, "2", "B"), HVErrC_ok);
    SESSION_OK(database.session()->undo());
    EXPECT_EQ(values(database, file), "1");
    EXPECT_TRUE(database.is_loaded());
}

// An undo or redo whose index entry cannot be written changes nothing: the
// index does not keep the new state to write it with a later commit.
TEST(SessionUndo, AFailedIndexWriteLeavesTheStepAsItWas) {
    hvtest::QuietErrors quiet;
    SessionFile file("undofailedindex", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    SESSION_OK(database->session()->undo());
    {
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Write, ENOSPC);
        EXPECT_TRUE(reltest::attempt([&] { return database->session()->redo(); }).failed());
    }
    EXPECT_EQ(database->redo_label(), "A");
    EXPECT_EQ(values(*database, file), "0 0");
    ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "0 2");
}

// A commit whose step reached the session but whose index entry did not has
// failed: the index does not offer it for undo (the edit waits in memory for
// the next step), so an undo never names it while its records stay behind.
TEST(SessionUndo, ACommitWhoseIndexEntryFailedIsNotOfferedForUndo) {
    hvtest::QuietErrors quiet;
    SessionFile file("undofailedcommit", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    {
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Write, ENOSPC, 2);
        EXPECT_TRUE(reltest::attempt([&] { return edit(*database, file, 1, "2", "B"); }).failed());
    }
    EXPECT_EQ(database->undo_label(), "A");
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "0 2");
    EXPECT_EQ(database->undo_label(), "Other changes");
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "0 2");
}

// A crash that left the saved steps without the base: the main file holds
// them, so undo reaches back only to the steps after the last save.
TEST(SessionUndo, WithoutTheBaseUndoReachesBackOnlyToTheLastSave) {
    SessionFile file("undonobase", 2);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        SESSION_OK(database->save(true, false, false));
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    }
    const std::string base = companion_file_path(file.path) + ".hvdbbase";
    ASSERT_TRUE(file_exists(base));
    ASSERT_EQ(delete_file(base, true), HVErrC_ok);
    std::unique_ptr<HVDatabase> database = file.open();
    EXPECT_EQ(database->undo_label(), "B");
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "1 0");
    EXPECT_FALSE(database->can_undo());
    SESSION_OK(database->session()->redo());
    EXPECT_EQ(values(*database, file), "1 2");
}

// A base left by an earlier session holds the state before other steps.
TEST(SessionUndo, ANewSessionDoesNotTakeUpABaseLeftBefore) {
    SessionFile file("undostalebase", 1);
    const std::string base = companion_file_path(file.path) + ".hvdbbase";
    {
        std::unique_ptr<HVDatabase> other = file.open();
        ASSERT_EQ(edit(*other, file, 0, "9", "Stale"), HVErrC_ok);
        SESSION_OK(other->save(true, false, false));
    }
    ASSERT_TRUE(file_exists(base));
    ASSERT_EQ(delete_file(file.session_path(), true), HVErrC_ok);
    ASSERT_EQ(delete_file(file.index_path(), true), HVErrC_ok);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "3", "A"), HVErrC_ok);
    }
    EXPECT_FALSE(file_exists(base)) << "the new session's first step removed it";
    std::unique_ptr<HVDatabase> database = file.open();
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "9");
}

// The first node given "1" by the step "A", the node given "5" by no step,
// then a full save while nothing can be written to the session file: its
// step of that change fails.
void save_without_its_step(HVDatabase& database, const SessionFile& file, int unjournaledNode) {
    ASSERT_EQ(edit(database, file, 0, "1", "A"), HVErrC_ok);
    ASSERT_EQ(edit(database, file, unjournaledNode, "5", ""), HVErrC_ok);
    HVTestIosSeam seam;
    seam.fail_kind(HVIosSeam::Write, ENOSPC, 1);
    SESSION_OK(database.save(true, false, false));
}

// A save whose step of pending changes cannot be written still saves; undo
// then reaches back only to it, as the main file holds what no step does.
TEST(SessionUndo, ASaveWhoseJournalStepFailsStillSavesAndUndoStopsThere) {
    hvtest::QuietErrors quiet;
    SessionFile file("undosavenostep", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_NO_FATAL_FAILURE(save_without_its_step(*database, file, 1));
    EXPECT_FALSE(database->can_undo());
    EXPECT_FALSE(file_exists(companion_file_path(file.path) + ".hvdbbase"));
    ASSERT_EQ(edit(*database, file, 0, "2", "B"), HVErrC_ok);
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "1 5");
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "1 5");
}

// The same where the change no step holds and the next commit are of one
// record: undo of that commit gives back what the save wrote.
TEST(SessionUndo, AfterASaveWhoseJournalStepFailedUndoGivesBackWhatTheSaveWrote) {
    hvtest::QuietErrors quiet;
    SessionFile file("undosavenostepsame", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_NO_FATAL_FAILURE(save_without_its_step(*database, file, 0));
    ASSERT_EQ(edit(*database, file, 0, "2", "B"), HVErrC_ok);
    SESSION_OK(database->session()->undo());
    EXPECT_EQ(values(*database, file), "5 0");
    database.reset();
    EXPECT_EQ(values(*file.open(true), file), "5 0");
}

// Steps undone or redone after a save that wrote them as they then stood:
// the main file no longer holds those steps as the index now has them, so
// a reopen builds the records again from the base.
struct SavedThenChangedCase {
    // Edits "a" (node 0 to 1) and "b" (node 1 to 2), "s" a full save, "u" undo, "r" redo.
    const char* operations;
    const char* values;
};

TEST(SessionUndo, StepsUndoneOrRedoneAfterASaveReopenAsMemoryHoldsThem) {
    const std::vector<SavedThenChangedCase> cases = {
        {"a s u s r", "1 0"},   {"a b s u u s r", "1 0"}, {"a b s u s r", "1 2"},
        {"a s u s r u", "0 0"}, {"a s u s r s", "1 0"},   {"a s u s r s u", "0 0"},
        {"a b s u u s r r", "1 2"},
    };
    for (const SavedThenChangedCase& c : cases) {
        SCOPED_TRACE(c.operations);
        SessionFile file("savedthenchanged", 2);
        std::unique_ptr<HVDatabase> database = file.open();
        for (const char* op = c.operations; *op != 0; ++op) {
            if (*op == 'a') { ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok); }
            if (*op == 'b') { ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok); }
            if (*op == 's') SESSION_OK(database->save(true, false, false));
            if (*op == 'u') SESSION_OK(database->session()->undo());
            if (*op == 'r') SESSION_OK(database->session()->redo());
        }
        ASSERT_EQ(values(*database, file), c.values);
        database.reset();
        EXPECT_EQ(values(*file.open(true), file), c.values) << "read-only";
        EXPECT_EQ(values(*file.open(), file), c.values);
        EXPECT_EQ(values(*file.open(), file), c.values) << "reopened twice";
    }
}

// The same after the index is written whole again (its last entry was cut
// short): the new ledger still tells the steps the main file holds as the
// save wrote them from what changed since.
TEST(SessionUndo, AStepRedoneAfterASaveReopensRedoneAfterTheIndexIsWrittenWhole) {
    hvtest::QuietErrors quiet;
    for (const char* operations : {"a s u s r", "a b s u s r"}) {
        SCOPED_TRACE(operations);
        SessionFile file("savedthenrewritten", 3);
        std::unique_ptr<HVDatabase> database = file.open();
        for (const char* op = operations; *op != 0; ++op) {
            if (*op == 'a') { ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok); }
            if (*op == 'b') { ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok); }
            if (*op == 's') SESSION_OK(database->save(true, false, false));
            if (*op == 'u') SESSION_OK(database->session()->undo());
            if (*op == 'r') SESSION_OK(database->session()->redo());
        }
        const std::string redone = values(*database, file);
        database.reset();
        ASSERT_TRUE(hvtest::write_file(file.index_path(), read_file(file.index_path()) + "@T:\n{HVDBTrans"));
        std::unique_ptr<HVDatabase> reopened = file.open();
        ASSERT_EQ(values(*reopened, file), redone);
        ASSERT_EQ(edit(*reopened, file, 2, "3", "C"), HVErrC_ok);
        reopened.reset();
        EXPECT_EQ(read_file(file.index_path()).find("{HVDBTrans\n@"), std::string::npos) << "written whole";
        EXPECT_EQ(values(*file.open(), file), redone.substr(0, redone.size() - 1) + "3");
    }
}

}  // namespace
