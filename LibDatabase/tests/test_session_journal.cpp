// The session journal: commits, undo and redo, replay, recovery of torn steps,
// another file's journal.
#include <gtest/gtest.h>

#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/tests/sessiontestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using hvtest::read_file;
using hvtest::thrown_message;
using hvtest::write_file;
using sessiontest::edit;
using sessiontest::SessionFile;
using sessiontest::values;

// The first line that a session appended after the text it kept; a session that
// did not keep that text whole is given as it is.
std::string first_line_after(const std::string& session, const std::string& kept) {
    if (session.compare(0, kept.size(), kept) != 0) return "not kept: " + session;
    const std::vector<std::string> lines = hvtest::lines_of(session.substr(kept.size()));
    return lines.empty() ? std::string() : lines.front();
}

TEST(SessionJournal, ACommitWithoutAFileWritesNothing) {
    HV_LOADED_DATABASE(database);
    const int id = hvtest::add_node(*database, nullptr);
    HVTestIosSeam seam;
    EXPECT_EQ(sessiontest::edit_record(*database, id, "1", "Prayed"), HVErrC_ok);
    EXPECT_EQ(seam.total(), 0);
    EXPECT_FALSE(database->can_undo());
}

TEST(SessionJournal, TheFirstCommitStartsTheSessionAndTheSecondAppends) {
    SessionFile file("journalfirst", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
    const std::string first = file.session();
    EXPECT_EQ(hvtest::lines_of(first).at(0), "HVDatabase:7685");
    EXPECT_EQ(hvtest::lines_of(first).at(1), "!Version!0");
    EXPECT_EQ(hvtest::lines_of(first).at(2).rfind("!Journal!", 0), 0u) << "the main file it builds on";
    EXPECT_EQ(hvtest::lines_of(first).at(3), "!Transaction!0:Prayed");
    ASSERT_EQ(edit(*database, file, 1, "1", "Edit Prayer"), HVErrC_ok);
    const std::string both = file.session();
    EXPECT_EQ(first_line_after(both, first), "!Transaction!1:Edit Prayer");
    EXPECT_EQ(database->undo_label(), "Edit Prayer");
}

// The files a call synced, and the files it wrote to after its first sync,
// each named once per call, in order.
struct SyncsAndLateWrites {
    std::vector<std::string> synced;
    std::vector<std::string> writtenAfterASync;
};

SyncsAndLateWrites syncs_and_late_writes(const HVTestIosSeam& seam) {
    SyncsAndLateWrites seen;
    std::string opened;
    for (const HVTestIosSeam::Record& call : seam.calls()) {
        if (call.call == HVIosSeam::Open) opened = call.path;
        if (call.call == HVIosSeam::Sync) seen.synced.push_back(opened);
        if (call.call == HVIosSeam::Write && !seen.synced.empty()) seen.writtenAfterASync.push_back(opened);
    }
    return seen;
}

// A commit waits for one sync: its step, sealed, reaches the disk; the index
// entry follows unsynced, and a load that finds it lost restores it from the
// seal. Only the index file's first entry is synced, with its name.
TEST(SessionJournal, ACommitSyncsItsSealedStepAndThenAppendsItsIndexEntry) {
    SessionFile file("journalorder", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    const std::string index = companion_file_path(file.path) + ".hvdbindex";
    {
        HVTestIosSeam seam;
        ASSERT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
        const SyncsAndLateWrites first = syncs_and_late_writes(seam);
        EXPECT_EQ(first.synced, (std::vector<std::string>{file.session_path(), index})) << seam.sequence();
    }
    HVTestIosSeam seam;
    ASSERT_EQ(edit(*database, file, 1, "1", "Edit Prayer"), HVErrC_ok);
    const SyncsAndLateWrites second = syncs_and_late_writes(seam);
    EXPECT_EQ(second.synced, std::vector<std::string>{file.session_path()}) << seam.sequence();
    EXPECT_EQ(second.writtenAfterASync, std::vector<std::string>{index}) << seam.sequence();
    EXPECT_NE(read_file(index).find("!op!Edit Prayer"), std::string::npos) << read_file(index);
}

TEST(SessionJournal, UndoRedoAndANewCommitAfterAnUndo) {
    SessionFile file("journalundo", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(database->session()->undo(), HVErrC_ok) << "nothing to undo does nothing";
    ASSERT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
    ASSERT_EQ(edit(*database, file, 1, "2", "Edit Prayer"), HVErrC_ok);
    ASSERT_EQ(database->session()->undo(), HVErrC_ok);
    EXPECT_EQ(values(*database, file), "1 0");
    EXPECT_EQ(database->redo_label(), "Edit Prayer");
    EXPECT_EQ(database->undo_label(), "Prayed");
    ASSERT_EQ(database->session()->redo(), HVErrC_ok);
    EXPECT_EQ(values(*database, file), "1 2");
    ASSERT_EQ(database->session()->undo(), HVErrC_ok);
    ASSERT_EQ(edit(*database, file, 0, "3", "Mark Review"), HVErrC_ok);
    EXPECT_FALSE(database->can_redo());
    EXPECT_EQ(values(*database, file), "3 0");
    EXPECT_EQ(values(*file.open(true), file), "3 0") << "the session replays to the same state";
}

// The paths of the files an operation opened.
std::vector<std::string> opened_by(const std::function<void()>& call) {
    HVTestIosSeam seam;
    call();
    std::vector<std::string> paths;
    for (const HVTestIosSeam::Record& record : seam.calls())
        if (record.call == HVIosSeam::Open) paths.push_back(record.path);
    return paths;
}

bool holds(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(SessionJournal, UndoReadsTheMainFileBeforeTheFirstFullSaveAndTheBaseAfterIt) {
    hvtest::QuietErrors quiet;
    SessionFile file("journalbase", 2);
    const std::string base = companion_file_path(file.path) + ".hvdbbase";
    std::unique_ptr<HVDatabase> database = file.open();
    // Which file the full read takes, where putting back the step's records
    // alone would read none.
    database->journal()->read_again_on_undo(true);
    ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    std::vector<std::string> opened = opened_by([&] { ASSERT_EQ(database->session()->undo(), HVErrC_ok); });
    EXPECT_TRUE(holds(opened, file.path));
    EXPECT_FALSE(holds(opened, base));
    ASSERT_EQ(database->session()->redo(), HVErrC_ok);
    ASSERT_EQ(database->save(true, false, false), HVErrC_ok);
    ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    const std::string session = file.session();
    EXPECT_EQ(session.find("HVDatabase:7685", 1), std::string::npos) << "one magic line: " << session;
    opened = opened_by([&] { ASSERT_EQ(database->session()->undo(), HVErrC_ok); });
    EXPECT_TRUE(holds(opened, base));
    EXPECT_FALSE(holds(opened, file.path));
    EXPECT_EQ(values(*database, file), "1 0");
    ASSERT_EQ(database->session()->undo(), HVErrC_ok);
    EXPECT_EQ(values(*database, file), "0 0") << "the base holds the state before the first step";
}

TEST(SessionJournal, APendingChangeSurvivesAnUndoOfTheStepTheUndoNamed) {
    SessionFile file("journalpending", 2);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "Prayed"), HVErrC_ok);
    ASSERT_EQ(edit(*database, file, 1, "2", ""), HVErrC_ok);
    ASSERT_EQ(database->undo_label(), "Prayed");
    ASSERT_EQ(database->session()->undo(), HVErrC_ok);
    EXPECT_EQ(values(*database, file), "0 2");
    EXPECT_EQ(database->redo_label(), "Prayed");
    EXPECT_EQ(database->undo_label(), "Other changes");
    EXPECT_EQ(values(*file.open(true), file), "0 2");
    ASSERT_EQ(database->session()->redo(), HVErrC_ok);
    EXPECT_EQ(values(*database, file), "1 2");
}

TEST(SessionJournal, ReplaySkipsUndoneStepsAndStepsWithoutTheirIndexEntry) {
    SessionFile file("journalcrash", 3);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
        ASSERT_EQ(database->session()->undo(), HVErrC_ok);
        ASSERT_EQ(edit(*database, file, 2, "3", "C"), HVErrC_ok);
        // The process dies here: nothing is unloaded.
        database.reset();
    }
    EXPECT_EQ(values(*file.open(true), file), "1 0 3");
    std::unique_ptr<HVDatabase> reopened = file.open();
    EXPECT_EQ(reopened->undo_label(), "C");
    ASSERT_EQ(reopened->session()->undo(), HVErrC_ok);
    EXPECT_EQ(values(*reopened, file), "1 0 0");
    EXPECT_EQ(reopened->undo_label(), "A") << "a replayed session leaves nothing waiting for a step";
    EXPECT_EQ(reopened->redo_label(), "C");
}

TEST(SessionJournal, RecoveryCutsATornLastStepAndRunsTwiceAlike) {
    hvtest::QuietErrors quiet;
    SessionFile file("journaltorn", 3);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    const std::string afterA = file.session();
    const std::string indexAfterA = read_file(file.index_path());
    ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    const std::string afterB = file.session();
    database.reset();
    // Cut while B was appended: its index entry was never written.
    ASSERT_TRUE(write_file(file.session_path(), afterB.substr(0, afterB.size() - 3)));
    ASSERT_TRUE(write_file(file.index_path(), indexAfterA));
    std::unique_ptr<HVDatabase> first = file.open();
    EXPECT_EQ(values(*first, file), "1 0 0");
    first.reset();
    std::unique_ptr<HVDatabase> second = file.open();
    EXPECT_EQ(values(*second, file), "1 0 0");
    ASSERT_EQ(edit(*second, file, 2, "3", "C"), HVErrC_ok);
    EXPECT_EQ(first_line_after(file.session(), afterA), "!Transaction!1:C");
    second.reset();
    EXPECT_EQ(values(*file.open(true), file), "1 0 3");
}

// A line that another program left as NUL bytes and a "}" reads as "}", which
// ends what the reader takes: the next commit cuts the session there, so its
// step is replayed, not appended where no reading would find it.
TEST(SessionJournal, ACommitCutsTheSessionAtAClosingBraceWithNulBytes) {
    SessionFile file("journalnul", 3);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    }
    const std::string afterA = file.session();
    ASSERT_TRUE(write_file(file.session_path(), afterA + std::string("\0\0}\n", 4) + "!Transaction!9:never read\n"));
    {
        std::unique_ptr<HVDatabase> database = file.open();
        EXPECT_EQ(values(*database, file), "1 0 0");
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
    }
    EXPECT_EQ(first_line_after(file.session(), afterA), "!Transaction!1:B");
    std::unique_ptr<HVDatabase> reopened = file.open();
    EXPECT_EQ(values(*reopened, file), "1 2 0");
    EXPECT_EQ(reopened->undo_label(), "B");
}

// B's commit synced its step, but its index entry never reached the disk. A
// step whose seal holds reached it whole: the open gives it its entry again,
// read-only in memory alone. A step cut before its seal or within it, or
// changed since it was sealed, never committed: the next step cuts it away
// and takes its id.
struct LostEntryCase {
    const char* damage;
    std::function<std::string(const std::string& session, size_t stepB)> session;
    const char* reopened;
    const char* nextStep;
};

TEST(SessionJournal, AStepWhoseIndexEntryNeverLandedIsKeptOnlyWhenItsSealHolds) {
    hvtest::QuietErrors quiet;
    const std::vector<LostEntryCase> cases = {
        {"none", [](const std::string& text, size_t) { return text; }, "1 2", "!Transaction!2:C"},
        {"cut before its seal",
         [](const std::string& text, size_t) { return text.substr(0, text.rfind("!Committed!")); }, "1 0",
         "!Transaction!1:C"},
        {"cut within its seal", [](const std::string& text, size_t) { return text.substr(0, text.size() - 9); },
         "1 0", "!Transaction!1:C"},
        {"changed after the seal",
         [](const std::string& text, size_t stepB) {
             std::string changed = text;
             changed.replace(changed.find("1:B", stepB), 3, "1:X");
             return changed;
         },
         "1 0", "!Transaction!1:C"},
    };
    for (const LostEntryCase& lost : cases) {
        SCOPED_TRACE(std::string("damage: ") + lost.damage);
        SessionFile file("journalnoindex", 2);
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        const std::string indexPath = file.index_path();
        const std::string indexAfterA = read_file(indexPath);
        ASSERT_FALSE(indexAfterA.empty());
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
        database.reset();
        const std::string session = file.session();
        ASSERT_TRUE(write_file(file.session_path(), lost.session(session, session.find("!Transaction!1:B"))));
        ASSERT_TRUE(write_file(indexPath, indexAfterA));
        EXPECT_EQ(values(*file.open(true), file), lost.reopened);
        EXPECT_EQ(read_file(indexPath), indexAfterA) << "read-only writes nothing";
        std::unique_ptr<HVDatabase> reopened = file.open();
        EXPECT_EQ(values(*reopened, file), lost.reopened);
        EXPECT_EQ(read_file(indexPath).find("!op!B") != std::string::npos, std::string(lost.reopened) == "1 2")
            << "a restored entry is written at once";
        ASSERT_EQ(edit(*reopened, file, 0, "5", "C"), HVErrC_ok);
        EXPECT_NE(file.session().find(lost.nextStep), std::string::npos) << file.session();
        reopened.reset();
        EXPECT_EQ(values(*file.open(true), file), "5" + std::string(lost.reopened).substr(1));
        EXPECT_EQ(file.open()->undo_label(), "C");
    }
}

// A session whose index file is gone reads the same read-only as for
// writing: every step applied, and read-only no index file is made.
TEST(SessionJournal, ASessionWithoutItsIndexReplaysAlikeReadOnly) {
    SessionFile file("journallostindex", 2);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        ASSERT_EQ(edit(*database, file, 1, "2", "B"), HVErrC_ok);
        // The process dies here: nothing is unloaded.
    }
    ASSERT_EQ(delete_file(file.index_path(), true), HVErrC_ok);
    EXPECT_EQ(values(*file.open(true), file), "1 2");
    EXPECT_FALSE(file_exists(file.index_path()));
    EXPECT_EQ(values(*file.open(), file), "1 2");
    EXPECT_TRUE(file_exists(file.index_path()));
}

// One database object that unloads a file and opens another: the other's
// steps are replayed as its own index says, never as the first file's did.
struct ReuseCase {
    const char* name;
    // Leaves the database with the first file's steps in memory, unloaded.
    void (*first)(HVDatabase& database, const SessionFile& file);
};

const ReuseCase kReuseCases[] = {
    {"AfterAReadOnlyLook",
     [](HVDatabase& database, const SessionFile& file) {
         ASSERT_EQ(database.open_read_only(file.path, true, true), HVErrC_ok);
         ASSERT_TRUE(database.can_undo());
         ASSERT_EQ(database.unload(), HVErrC_ok);
     }},
    {"AfterAnUnloadThatKeptTheJournal",
     [](HVDatabase& database, const SessionFile& file) {
         ASSERT_EQ(database.open(file.path, false, std::string(), true, true, false), HVErrC_ok);
         ASSERT_EQ(edit(database, file, 0, "3", "C"), HVErrC_ok);
         // Not saved: the journal stays for the next open.
         ASSERT_EQ(database.unload(), HVErrC_ok);
         ASSERT_TRUE(file_exists(file.session_path()));
     }},
};

class SessionReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(SessionReuse, AnotherFileIsReplayedByItsOwnIndex) {
    const ReuseCase& c = GetParam();
    SessionFile first((std::string("reusefirst") + c.name).c_str(), 1);
    SessionFile second((std::string("reusesecond") + c.name).c_str(), 1);
    for (const SessionFile* file : {&first, &second}) {
        std::unique_ptr<HVDatabase> database = file->open();
        ASSERT_EQ(edit(*database, *file, 0, "1", "A"), HVErrC_ok);
        if (file == &second) { ASSERT_EQ(edit(*database, *file, 0, "2", "B"), HVErrC_ok); }
        // The process dies here: nothing is unloaded.
    }
    HVDatabase database(sessiontest::kAppType);
    c.first(database, first);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(database.open(second.path, false, std::string(), true, true, false), HVErrC_ok);
    EXPECT_EQ(values(database, second), "2");
    EXPECT_EQ(database.undo_label(), "B");
}

INSTANTIATE_TEST_SUITE_P(Session, SessionReuse, ::testing::ValuesIn(kReuseCases),
                         [](const ::testing::TestParamInfo<ReuseCase>& info) { return info.param.name; });

// A copy of a loaded database takes its header and index, but the file it
// opens is replayed by that file's own index.
TEST(SessionJournal, ACopyOpensAnotherFileByThatFilesIndex) {
    SessionFile first("copyfirst", 1);
    SessionFile second("copysecond", 1);
    {
        std::unique_ptr<HVDatabase> database = second.open();
        ASSERT_EQ(edit(*database, second, 0, "1", "A"), HVErrC_ok);
        ASSERT_EQ(edit(*database, second, 0, "2", "B"), HVErrC_ok);
        // The process dies here: nothing is unloaded.
    }
    std::unique_ptr<HVDatabase> original = first.open();
    ASSERT_EQ(edit(*original, first, 0, "1", "C"), HVErrC_ok);
    HVDatabase copy(*original);
    ASSERT_EQ(copy.open(second.path, false, std::string(), true, true, false), HVErrC_ok);
    EXPECT_EQ(values(copy, second), "2");
    EXPECT_EQ(copy.undo_label(), "B");
}

TEST(SessionJournal, AnotherFilesJournalIsNeverReplayed) {
    SessionFile mine("journalmine", 1);
    SessionFile other("journalother", 1);
    ASSERT_NE(mine.session_path(), other.session_path());
    std::unique_ptr<HVDatabase> database = other.open();
    ASSERT_EQ(edit(*database, other, 0, "7", "Prayed"), HVErrC_ok);
    database.reset();
    EXPECT_EQ(values(*mine.open(true), mine), "0");
    EXPECT_EQ(values(*other.open(true), other), "7");
}

// A journal is replayed only over the main file it was written for: the
// session and index of another database, or a main file replaced since, keep
// the journal aside and say so. A journal that carries no tie (written before
// there was one) still replays.
struct ForeignCase {
    const char* name;
    // Breaks the tie between the file's waiting journal and its main file;
    // other is another database file, with records of the same ids.
    void (*change)(const SessionFile& file, const SessionFile& other, const std::string& savedMain);
    // The values the file opens with, and whether the journal was kept aside.
    const char* values;
    bool keptAside;
};

void copy_over(const std::string& from, const std::string& to) { ASSERT_TRUE(write_file(to, read_file(from))); }

// Without the lines that tie it: what a journal of an older release holds.
std::string untied(const std::string& text) {
    std::string kept;
    for (const std::string& line : hvtest::lines_of(text))
        if (line.rfind("!Journal!", 0) != 0 && line.rfind("!mainDigest!", 0) != 0) kept += line + "\n";
    return kept;
}

const ForeignCase kForeignCases[] = {
    {"AnotherDatabasesJournal",
     [](const SessionFile& file, const SessionFile& other, const std::string&) {
         std::unique_ptr<HVDatabase> database = other.open();
         ASSERT_EQ(edit(*database, other, 0, "7", "Prayed"), HVErrC_ok);
         database.reset();
         copy_over(other.session_path(), file.session_path());
         copy_over(other.index_path(), file.index_path());
     },
     "1", true},
    {"MainFileReplacedByAnotherDatabase",
     [](const SessionFile& file, const SessionFile& other, const std::string&) { copy_over(other.path, file.path); },
     "0", true},
    {"MainFileReplacedByItsCopyBeforeTheLastSave",
     [](const SessionFile& file, const SessionFile&, const std::string& savedMain) {
         ASSERT_TRUE(write_file(file.path, savedMain));
     },
     "0", true},
    {"AJournalWrittenBeforeTheTie",
     [](const SessionFile& file, const SessionFile&, const std::string&) {
         ASSERT_TRUE(write_file(file.session_path(), untied(file.session())));
         ASSERT_TRUE(write_file(file.index_path(), untied(read_file(file.index_path()))));
     },
     "2", false},
    {"NothingChanged", [](const SessionFile&, const SessionFile&, const std::string&) {}, "2", false},
};

class ForeignJournal : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignJournal, IsKeptAsideAndNeverReplayed) {
    const ForeignCase& c = GetParam();
    hvtest::QuietErrors quiet;
    SessionFile file((std::string("foreignmine") + c.name).c_str(), 1);
    SessionFile other((std::string("foreignother") + c.name).c_str(), 1);
    ASSERT_EQ(file.ids, other.ids);
    const std::string savedMain = read_file(file.path);
    {
        std::unique_ptr<HVDatabase> database = file.open();
        ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
        ASSERT_EQ(database->save(true, false, false), HVErrC_ok);
        ASSERT_EQ(edit(*database, file, 0, "2", "B"), HVErrC_ok);
        // The process dies here: the journal waits.
    }
    c.change(file, other, savedMain);
    if (::testing::Test::HasFatalFailure()) return;
    const std::string session = file.session();
    HVDatabase database(sessiontest::kAppType);
    const int status = database.open(file.path, false, std::string(), true, true, false);
    EXPECT_EQ(values(database, file), c.values);
    if (!c.keptAside) {
        EXPECT_EQ(status, HVErrC_ok) << HVError::instance()->current_message(0);
        return;
    }
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(HVError::instance()->current_message(0), "The session of " + file.path +
                                                           " could not be replayed; it was kept as " +
                                                           file.session_path() + ".bad.");
    EXPECT_EQ(read_file(file.session_path() + ".bad"), session);
    EXPECT_FALSE(file_exists(file.session_path()));
}

INSTANTIATE_TEST_SUITE_P(Session, ForeignJournal, ::testing::ValuesIn(kForeignCases),
                         [](const ::testing::TestParamInfo<ForeignCase>& info) { return info.param.name; });

TEST(SessionJournal, ASessionWithoutTheMagicLineIsKeptAsideAnEmptyOneDeleted) {
    hvtest::QuietErrors quiet;
    SessionFile file("journalmagic", 1);
    const std::string foreign = "Not a session\n!Transaction!0:A\n";
    ASSERT_TRUE(file.write_session(foreign));
    HVDatabase database(sessiontest::kAppType);
    const int status = database.open(file.path, false, std::string(), true, true, false);
    EXPECT_EQ(status_severity(status), 2);
    EXPECT_EQ(HVError::instance()->current_message(0), "The session of " + file.path +
                                                           " could not be replayed; it was kept as " +
                                                           file.session_path() + ".bad.");
    EXPECT_EQ(values(database, file), "0");
    EXPECT_EQ(read_file(file.session_path() + ".bad"), foreign);
    for (const char* nothing : {"", "HVData"}) {
        ASSERT_TRUE(file.write_session(nothing));
        EXPECT_EQ(values(*file.open(true), file), "0");
        EXPECT_TRUE(file_exists(file.session_path())) << "read-only deletes nothing: " << nothing;
        EXPECT_EQ(values(*file.open(), file), "0");
        EXPECT_FALSE(file_exists(file.session_path())) << nothing;
    }
}

TEST(SessionJournal, DeletingTheSessionFilesOfANamedDatabase) {
    SessionFile file("journaldelete", 1);
    std::unique_ptr<HVDatabase> database = file.open();
    ASSERT_EQ(edit(*database, file, 0, "1", "A"), HVErrC_ok);
    ASSERT_TRUE(file_exists(file.session_path()));
    HVDatabase other(sessiontest::kAppType);
    ASSERT_EQ(other.session()->delete_session_files(file.path), HVErrC_ok);
    EXPECT_FALSE(file_exists(file.session_path()));
}

}  // namespace
