// The journal of a database file on its own: steps appended and replayed, a
// torn tail cut back, a journal of another file refused, the save marks, and
// the files it retires or keeps aside. The steps are plain texts here; what
// records they hold is the database's business.
#include "LibDatabase/db/journal/hvdbjournal.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsha256.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/tests/databasetestsupport.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kMagicAndVersion = "HVDatabase:7685\n!Version!0\n";

// The words of the failure a call ends in, returned or thrown; "" when it succeeds.
template <class Call>
std::string journal_failure(Call call) {
    std::string words;
    try {
        if (is_error(call())) words = HVError::instance()->current_message(0);
    } catch (const HVErrDetails& details) {
        words = details.message(0);
    }
    HVError::instance()->clear_details();
    return words;
}

// A main file's journal in a fresh folder. Each step holds one record block
// whose single line names the step; open() makes the journal a later load
// of the same file starts with.
class DBJournal : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("dbjournal") + test->name();
        for (char& c : name)
            if (c == '/') c = '-';
        m_main = hvtest::fresh_dir(name) + "/prayers.hvprayer";
        hvtest::forget_companions(m_main);
        m_journal = open("main text");
    }

    std::unique_ptr<HVDBJournal> open(const std::string& mainDigest) const {
        std::unique_ptr<HVDBJournal> journal(new HVDBJournal);
        journal->set_files(m_main);
        journal->set_main_digest(mainDigest);
        return journal;
    }

    // The text of a labelled step as the database writes it.
    static std::string step_text(const std::string& name, bool startOfSession) {
        return std::string(startOfSession ? kMagicAndVersion : "") + "!Transaction!" + name + "\n@O:\n{HVDBObject\n!v!" +
               name + "\n}\n";
    }

    // The step as the session holds it: closed by the digest of its text.
    static std::string sealed_step(const std::string& name) {
        const std::string step = step_text(name, false);
        return step + "!Committed!" + sha256_hex(step) + "\n";
    }

    static int append(HVDBJournal& journal, const std::string& label) {
        return journal.append_step([&journal, &label](std::string& step, bool startOfSession) {
            std::string name;
            if (is_error(journal.index().add_transaction(label, name, 0))) return trace_error(HV_LOCATION);
            step += step_text(name, startOfSession);
            return HVErrC_ok;
        });
    }

    // Replays the journal as a load does; the text it was given.
    static std::string replay(HVDBJournal& journal, HVDBJournal::Replay& done, bool readOnly = false) {
        std::string read = "(not read)";
        const int status = journal.replay(readOnly, 0, [&read](const std::string& session) {
            read = session;
            return HVErrC_ok;
        }, done);
        EXPECT_EQ(status, HVErrC_ok) << HVError::instance()->current_message(0);
        return read;
    }

    std::string session() const { return hvtest::read_file(m_journal->session_path()); }
    std::string index_text() const { return hvtest::read_file(m_journal->index_path()); }

    std::string m_main;
    std::unique_ptr<HVDBJournal> m_journal;
};

TEST_F(DBJournal, NamesItsFilesBesideTheOtherCompanionsOfTheMainFile) {
    const std::string companions = companion_file_path(m_main);
    EXPECT_EQ(m_journal->session_path(), companions + ".bpu");
    EXPECT_EQ(HVDBJournal::session_path_for(m_main), companions + ".bpu");
    EXPECT_EQ(m_journal->index_path(), companions + ".hvdbindex");
    EXPECT_EQ(m_journal->base_path(), companions + ".hvdbbase");
    EXPECT_EQ(m_journal->base_file(), "") << "no base is in use before a save or a new file makes one";
    // An empty name forgets the session; the index keeps its name.
    m_journal->set_files(std::string());
    EXPECT_EQ(m_journal->session_path(), "");
    EXPECT_EQ(m_journal->base_path(), "");
    EXPECT_EQ(m_journal->index_path(), companions + ".hvdbindex");
    m_journal->forget_files();
    EXPECT_EQ(m_journal->index_path(), "");
}

// The steps in memory belong to the file: forgetting its names forgets them,
// and the next file's journal is read from its own index.
TEST_F(DBJournal, ForgettingTheFileForgetsItsSteps) {
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_EQ(m_journal->mark_saved("saved text"), HVErrC_ok);
    m_journal->forget_files();
    EXPECT_EQ(m_journal->index().size(), 0);
    EXPECT_EQ(m_journal->index().last_save(), -1);
    EXPECT_TRUE(file_exists(HVDBJournal::session_path_for(m_main))) << "the files stay";
}

TEST_F(DBJournal, AppendedStepsReplayAsTheyWereWrittenWithTheirIndex) {
    ASSERT_EQ(append(*m_journal, "Prayed"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "Edit Prayer"), HVErrC_ok);
    const std::string written = session();
    EXPECT_EQ(written, std::string(kMagicAndVersion) + "!Journal!main text\n" + sealed_step("0:Prayed") +
                           sealed_step("1:Edit Prayer"));
    // The seal is the SHA-256 of the step from its "Transaction" line to its last record.
    EXPECT_EQ(hvtest::lines_of(written).at(8),
              "!Committed!570d67af1a942697d5039f36cc5be6d3a81a2e77af22cb5ffb13aa46e3ade6ba");
    EXPECT_NE(index_text().find("!op!Edit Prayer"), std::string::npos) << index_text();

    std::unique_ptr<HVDBJournal> reopened = open("main text");
    HVDBJournal::Replay done;
    EXPECT_EQ(replay(*reopened, done), written);
    EXPECT_TRUE(done.read);
    EXPECT_FALSE(done.fromBase);
    EXPECT_EQ(reopened->index().size(), 2);
    EXPECT_EQ(reopened->index().undo_label(), "Edit Prayer");
    // The next step continues the session and its numbering, without a magic line.
    ASSERT_EQ(append(*reopened, "Mark Review"), HVErrC_ok);
    EXPECT_EQ(session(), written + sealed_step("2:Mark Review"));
}

// The first replay of a load reads the index on disk, whatever steps memory
// held before: a copy of another database's journal takes that one's.
TEST_F(DBJournal, TheFirstReplayReadsTheIndexOnDiskWhateverMemoryHeld) {
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    HVDBJournal other;
    other.set_files(directory_part(m_main) + "/other.hvprayer");
    hvtest::forget_companions(directory_part(m_main) + "/other.hvprayer");
    std::string name;
    ASSERT_EQ(other.index().add_transaction("Elsewhere", name, 0), HVErrC_ok);
    ASSERT_EQ(other.index().add_transaction("Elsewhere too", name, 0), HVErrC_ok);
    HVDBJournal copy;
    copy.copy_from(other);
    copy.set_files(m_main);
    copy.set_main_digest("main text");
    HVDBJournal::Replay done;
    replay(copy, done);
    EXPECT_EQ(copy.index().size(), 1);
    EXPECT_EQ(copy.index().undo_label(), "A");
}

TEST_F(DBJournal, NothingIsReplayedWithoutASessionOrAMainFile) {
    HVDBJournal::Replay done;
    EXPECT_EQ(replay(*m_journal, done), "(not read)");
    EXPECT_FALSE(done.read);
    ASSERT_EQ(append(*m_journal, "Prayed"), HVErrC_ok);
    HVDBJournal inMemory;
    EXPECT_EQ(replay(inMemory, done), "(not read)");
    EXPECT_FALSE(done.read);
}

TEST_F(DBJournal, AStepThatCannotBeWrittenTakesNoIdAndLeavesNoEntry) {
    hvtest::QuietErrors quiet;
    ASSERT_EQ(append(*m_journal, "Prayed"), HVErrC_ok);
    const std::string before = session();
    const std::string indexBefore = index_text();
    const std::string refused = journal_failure([&] {
        return m_journal->append_step([this](std::string&, bool) {
            std::string name;
            m_journal->index().add_transaction("Refused", name, 0);
            return report_error(HVErrC_FileWrite, HV_LOCATION, "Write operation failed.");
        });
    });
    EXPECT_EQ(refused, "Write operation failed.");
    EXPECT_EQ(session(), before);
    EXPECT_EQ(index_text(), indexBefore);
    EXPECT_EQ(m_journal->index().size(), 1) << "the id goes back";
    ASSERT_EQ(append(*m_journal, "Edit Prayer"), HVErrC_ok);
    EXPECT_EQ(session(), before + sealed_step("1:Edit Prayer"));
}

// A step appended but its index entry not: the commit failed, so the next
// step cuts it away and reuses its id.
TEST_F(DBJournal, AStepWhoseIndexEntryFailedIsCutAwayByTheNextStep) {
    hvtest::QuietErrors quiet;
    ASSERT_EQ(append(*m_journal, "Prayed"), HVErrC_ok);
    const std::string before = session();
    {
        HVTestIosSeam seam;
        // The session's append writes first; the index's append is the second write.
        seam.fail_kind(HVIosSeam::Write, EIO, 2);
        EXPECT_NE(journal_failure([&] { return append(*m_journal, "Lost"); }), "");
    }
    EXPECT_EQ(m_journal->index().size(), 1);
    EXPECT_EQ(m_journal->index().undo_label(), "Prayed");
    ASSERT_EQ(append(*m_journal, "Edit Prayer"), HVErrC_ok);
    EXPECT_EQ(session(), before + sealed_step("1:Edit Prayer"));
}

// The same failed entry, and the program ends before a next step: the step
// reached the disk whole with its seal, so the next load keeps it.
TEST_F(DBJournal, AStepWhoseIndexEntryFailedIsKeptByALoadBeforeTheNextStep) {
    hvtest::QuietErrors quiet;
    ASSERT_EQ(append(*m_journal, "Prayed"), HVErrC_ok);
    {
        HVTestIosSeam seam;
        seam.fail_kind(HVIosSeam::Write, EIO, 2);
        EXPECT_NE(journal_failure([&] { return append(*m_journal, "Kept"); }), "");
    }
    std::unique_ptr<HVDBJournal> reopened = open("main text");
    HVDBJournal::Replay done;
    replay(*reopened, done);
    EXPECT_EQ(reopened->index().size(), 2);
    EXPECT_EQ(reopened->index().undo_label(), "Kept");
    EXPECT_NE(index_text().find("!op!Kept"), std::string::npos) << "restored on disk: " << index_text();
}

// A crash tore the step after B at every byte (its index entry never
// landed): once the reopened journal is replayed, the next step lands right
// after B, which stays whole. Whole with its seal, the step had reached the
// disk: it keeps its place and the next step follows it.
TEST_F(DBJournal, ATornTailIsCutBackWithoutLosingTheWholeStepBeforeIt) {
    hvtest::QuietErrors quiet;
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "B"), HVErrC_ok);
    const std::string committed = session();
    const std::string index = index_text();
    const std::string torn = sealed_step("2:C");
    for (size_t cut = 1; cut <= torn.size(); ++cut) {
        SCOPED_TRACE("step cut at " + std::to_string(cut) + " of " + std::to_string(torn.size()));
        ASSERT_TRUE(hvtest::write_file(m_journal->session_path(), committed + torn.substr(0, cut)));
        ASSERT_TRUE(hvtest::write_file(m_journal->index_path(), index));
        std::unique_ptr<HVDBJournal> reopened = open("main text");
        HVDBJournal::Replay done;
        replay(*reopened, done);
        ASSERT_EQ(append(*reopened, "D"), HVErrC_ok);
        const bool whole = cut == torn.size();
        ASSERT_EQ(session(), committed + (whole ? torn + sealed_step("3:D") : sealed_step("2:D")));
        EXPECT_EQ(reopened->index().undo_label(), "D");
        EXPECT_EQ(reopened->index().size(), whole ? 4 : 3);
    }
}

// A session that a load kept without replaying it is in no memory: the
// first step of that load sets it aside with its index and base, and starts
// a session of its own.
TEST_F(DBJournal, ASessionKeptWithoutReplayIsSetAsideByTheFirstStep) {
    ASSERT_EQ(m_journal->write_base("empty database"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "B"), HVErrC_ok);
    const std::string kept = session();
    const std::string keptIndex = index_text();
    std::unique_ptr<HVDBJournal> unreplayed = open("main text");
    ASSERT_EQ(append(*unreplayed, "C"), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(unreplayed->session_path() + ".bad"), kept);
    EXPECT_EQ(hvtest::read_file(unreplayed->index_path() + ".bad"), keptIndex);
    EXPECT_EQ(hvtest::read_file(unreplayed->base_path() + ".bad"), "empty database");
    EXPECT_EQ(session(), std::string(kMagicAndVersion) + "!Journal!main text\n" + sealed_step("0:C"));
    EXPECT_EQ(unreplayed->index().size(), 1);
    EXPECT_EQ(unreplayed->base_file(), "") << "undo reads the main file";
    // From then on the session is its own: the next step continues it.
    ASSERT_EQ(append(*unreplayed, "D"), HVErrC_ok);
    EXPECT_FALSE(file_exists(unreplayed->session_path() + ".bad1"));
    EXPECT_EQ(unreplayed->index().undo_label(), "D");
}

// Which main file a journal was written for: the one its session started on,
// else the one its last save mark (or a save noted before the mark) names.
struct TieCase {
    const char* name;
    // What happened to the journal before the program ended.
    void (*history)(HVDBJournal& journal);
    // The main file text the reopening load read.
    const char* mainDigest;
    bool belongs;
};

const TieCase kTieCases[] = {
    {"TheFileItStartedOn", [](HVDBJournal&) {}, "main text", true},
    {"AnotherFile", [](HVDBJournal&) {}, "other text", false},
    {"TheFileItsLastSaveWrote",
     [](HVDBJournal& journal) { ASSERT_EQ(journal.mark_saved("saved text"), HVErrC_ok); }, "saved text", true},
    {"TheFileBeforeItsLastSave",
     [](HVDBJournal& journal) { ASSERT_EQ(journal.mark_saved("saved text"), HVErrC_ok); }, "main text", false},
    {"TheFileASaveWroteBeforeItsMarkLanded", [](HVDBJournal& journal) { journal.note_saving("saving text"); },
     "saving text", true},
};

class DBJournalTie : public DBJournal, public ::testing::WithParamInterface<TieCase> {};

TEST_P(DBJournalTie, DecidesWhetherTheJournalIsReplayed) {
    hvtest::QuietErrors quiet;
    const TieCase& c = GetParam();
    ASSERT_EQ(m_journal->write_base("empty database"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    c.history(*m_journal);
    if (HasFatalFailure()) return;
    const std::string written = session();
    std::unique_ptr<HVDBJournal> reopened = open(c.mainDigest);
    bool read = false;
    HVDBJournal::Replay done;
    const std::string refused = journal_failure([&] {
        return reopened->replay(false, 0, [&read](const std::string&) {
            read = true;
            return HVErrC_ok;
        }, done);
    });
    EXPECT_EQ(read, c.belongs);
    EXPECT_EQ(done.read, c.belongs);
    if (c.belongs) {
        EXPECT_EQ(refused, "");
        EXPECT_EQ(reopened->index().size(), 1);
        return;
    }
    EXPECT_EQ(refused, "The session " + reopened->session_path() + " was not written for " + m_main + " as it is now.");
    // The database keeps it aside, never deletes it.
    std::string kept;
    ASSERT_EQ(reopened->keep_aside(kept), HVErrC_ok);
    EXPECT_EQ(kept, reopened->session_path() + ".bad");
    EXPECT_EQ(hvtest::read_file(kept), written);
    EXPECT_FALSE(file_exists(reopened->session_path()));
    EXPECT_FALSE(file_exists(reopened->index_path()));
    EXPECT_TRUE(file_exists(reopened->index_path() + ".bad"));
    EXPECT_EQ(hvtest::read_file(reopened->base_path() + ".bad"), "empty database");
    EXPECT_FALSE(file_exists(reopened->base_path()));
    EXPECT_EQ(reopened->base_file(), "");
    EXPECT_EQ(reopened->index().size(), 0);
    // A second journal kept aside never replaces the first.
    ASSERT_EQ(append(*reopened, "B"), HVErrC_ok);
    ASSERT_EQ(reopened->keep_aside(kept), HVErrC_ok);
    EXPECT_EQ(kept, reopened->session_path() + ".bad1");
    EXPECT_EQ(hvtest::read_file(reopened->session_path() + ".bad"), written);
}

INSTANTIATE_TEST_SUITE_P(Session, DBJournalTie, ::testing::ValuesIn(kTieCases),
                         [](const ::testing::TestParamInfo<TieCase>& info) { return info.param.name; });

TEST_F(DBJournal, ASessionThatIsNoneIsRefusedUnlessItHoldsNothing) {
    hvtest::QuietErrors quiet;
    const HVDBJournal::SessionReader notASession = [](const std::string&) { return HVErrC_okDelete; };
    make_directory(directory_part(m_journal->session_path()), true);
    ASSERT_TRUE(hvtest::write_file(m_journal->session_path(), "Not a session\n"));
    HVDBJournal::Replay done;
    EXPECT_EQ(journal_failure([&] { return m_journal->replay(false, 0, notASession, done); }),
              "The file you are opening is not a database file.");
    EXPECT_TRUE(file_exists(m_journal->session_path()));
    for (const char* nothing : {"", " \n", "HVData"}) {
        ASSERT_TRUE(hvtest::write_file(m_journal->session_path(), nothing));
        ASSERT_EQ(open("main text")->replay(true, 0, notASession, done), HVErrC_ok);
        EXPECT_TRUE(file_exists(m_journal->session_path())) << "read-only deletes nothing: " << nothing;
        ASSERT_EQ(open("main text")->replay(false, 0, notASession, done), HVErrC_ok);
        EXPECT_FALSE(file_exists(m_journal->session_path())) << nothing;
    }
}

TEST_F(DBJournal, ALostIndexIsMadeAgainFromTheSessionsSteps) {
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "B"), HVErrC_ok);
    ASSERT_EQ(m_journal->undo_step(1), HVErrC_ok);
    ASSERT_EQ(delete_file(m_journal->index_path(), true), HVErrC_ok);
    HVDBJournal::Replay done;
    std::unique_ptr<HVDBJournal> readOnly = open("main text");
    replay(*readOnly, done, true);
    EXPECT_EQ(readOnly->index().size(), 2) << "read-only the index is made in memory";
    EXPECT_FALSE(file_exists(m_journal->index_path())) << "and not written";
    std::unique_ptr<HVDBJournal> reopened = open("main text");
    replay(*reopened, done);
    ASSERT_EQ(reopened->index().size(), 2);
    EXPECT_TRUE(reopened->index().is_applied(1)) << "which were undone is lost with the file";
    EXPECT_TRUE(file_exists(m_journal->index_path()));
    // Without a base or a save mark the main file holds every step: none can be undone.
    EXPECT_EQ(reopened->step_to_undo(), -1);
}

TEST_F(DBJournal, TheSaveMarkCountsTheStepsTheMainFileHoldsAndTiesTheNextStepToIt) {
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "B"), HVErrC_ok);
    const std::string beforeSave = session();
    ASSERT_EQ(m_journal->mark_saved("saved text"), HVErrC_ok);
    EXPECT_EQ(m_journal->main_digest(), "saved text");
    EXPECT_EQ(m_journal->index().last_save(), 2);
    const std::string index = index_text();
    EXPECT_NE(index.find("@I:\n{HVDBIndex\n!lastSave!2\n!mainDigest!saved text\n}\n"), std::string::npos) << index;
    EXPECT_EQ(session(), beforeSave) << "a save leaves the session as it is";
    ASSERT_EQ(append(*m_journal, "C"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "D"), HVErrC_ok);
    EXPECT_EQ(session(), beforeSave + "!Journal!saved text\n" + sealed_step("2:C") + sealed_step("3:D"));

    // Reopened over the saved file without a base: undo reaches back to the save only.
    std::unique_ptr<HVDBJournal> reopened = open("saved text");
    HVDBJournal::Replay done;
    replay(*reopened, done);
    EXPECT_EQ(reopened->index().last_save(), 2);
    EXPECT_EQ(reopened->base_file(), "");
    EXPECT_TRUE(reopened->replays_over_main_file());
    EXPECT_EQ(reopened->rebuild_source(m_main), m_main);
    ASSERT_EQ(reopened->undo_step(reopened->step_to_undo()), HVErrC_ok);
    ASSERT_EQ(reopened->undo_step(reopened->step_to_undo()), HVErrC_ok);
    EXPECT_EQ(reopened->step_to_undo(), -1) << "A and B are in the main file, which undo reads";
}

TEST_F(DBJournal, ABaseTakenUpAtOpenLetsUndoReachTheFirstStep) {
    ASSERT_TRUE(hvtest::write_file(m_main, "main text"));
    bool made = false;
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    // The first save with steps copies the main file before it replaces it.
    ASSERT_EQ(m_journal->make_base(m_main, "saved text", made), HVErrC_ok);
    EXPECT_TRUE(made);
    EXPECT_EQ(hvtest::read_file(m_journal->base_path()), "main text");
    ASSERT_EQ(m_journal->mark_saved("saved text"), HVErrC_ok);
    // Later saves leave it as it is.
    ASSERT_EQ(m_journal->make_base(m_main, "later text", made), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(m_journal->base_path()), "main text");
    ASSERT_EQ(m_journal->undo_step(0), HVErrC_ok);

    std::unique_ptr<HVDBJournal> reopened = open("saved text");
    HVDBJournal::Replay done;
    replay(*reopened, done);
    EXPECT_EQ(reopened->base_file(), m_journal->base_path());
    EXPECT_EQ(reopened->rebuild_source(m_main), m_journal->base_path());
    EXPECT_FALSE(reopened->replays_over_main_file());
    EXPECT_TRUE(done.fromBase) << "the main file holds a step undone after its save";
    EXPECT_EQ(reopened->step_to_redo(), 0);
}

// Where a save finds the state before the first step.
struct BaseCase {
    const char* name;
    int steps;
    // Undo no longer reaches below the last save (a pending step failed).
    bool floorRaised;
    // What the base holds afterwards; "" for no base, and then made is false.
    const char* base;
};

const BaseCase kBaseCases[] = {
    {"WithoutStepsTheNewText", 0, false, "new text"},
    {"WithStepsTheMainFileBeforeTheSave", 1, false, "main text"},
    {"WithStepsOutOfReachNone", 1, true, ""},
};

class DBJournalBase : public DBJournal, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(DBJournalBase, IsMadeByTheSaveThatNeedsIt) {
    const BaseCase& c = GetParam();
    ASSERT_TRUE(hvtest::write_file(m_main, "main text"));
    for (int i = 0; i < c.steps; ++i) ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    if (c.floorRaised) {
        ASSERT_EQ(m_journal->mark_saved("main text"), HVErrC_ok);
        EXPECT_FALSE(m_journal->reach_back_to_last_save()) << "no base was in use";
    }
    bool made = false;
    ASSERT_EQ(m_journal->make_base(m_main, "new text", made), HVErrC_ok);
    EXPECT_EQ(made, std::string(c.base) != "");
    EXPECT_EQ(m_journal->base_file(), made ? m_journal->base_path() : "");
    EXPECT_EQ(hvtest::read_file(m_journal->base_path()), c.base);
    if (!made) return;
    // A save whose pending step failed: the base no longer holds a state undo reaches.
    EXPECT_TRUE(m_journal->reach_back_to_last_save());
    EXPECT_EQ(m_journal->base_file(), "");
}

INSTANTIATE_TEST_SUITE_P(Session, DBJournalBase, ::testing::ValuesIn(kBaseCases),
                         [](const ::testing::TestParamInfo<BaseCase>& info) { return info.param.name; });

TEST_F(DBJournal, RetiresOnlyWhenToldTheMainFileHoldsWhatMemoryHolds) {
    ASSERT_EQ(m_journal->write_base("empty database"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    const std::vector<std::string> files = {m_journal->session_path(), m_journal->index_path(),
                                            m_journal->base_path()};
    ASSERT_EQ(m_journal->retire(false), HVErrC_ok);
    for (const std::string& file : files) EXPECT_TRUE(file_exists(file)) << file;
    EXPECT_EQ(m_journal->index().size(), 1);

    // A session that a load kept without reading it is in no memory.
    std::unique_ptr<HVDBJournal> kept = open("main text");
    EXPECT_FALSE(kept->in_memory());
    ASSERT_EQ(kept->retire(true), HVErrC_ok);
    for (const std::string& file : files) EXPECT_TRUE(file_exists(file)) << file;

    EXPECT_TRUE(m_journal->in_memory());
    ASSERT_EQ(m_journal->retire(true), HVErrC_ok);
    for (const std::string& file : files) EXPECT_FALSE(file_exists(file)) << file;
    EXPECT_EQ(m_journal->index().size(), 0);
    EXPECT_EQ(m_journal->base_file(), "");
}

TEST_F(DBJournal, ANewSessionStartsAgainAndLeavesNoIndexOrBaseOfAnEarlierOne) {
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    ASSERT_TRUE(hvtest::write_file(m_journal->base_path(), "an earlier session's base"));
    ASSERT_EQ(m_journal->discard_session(), HVErrC_ok);
    EXPECT_FALSE(file_exists(m_journal->session_path()));
    // The index in memory still numbers the steps; the file starts afresh.
    ASSERT_EQ(append(*m_journal, "B"), HVErrC_ok);
    EXPECT_EQ(session(), std::string(kMagicAndVersion) + "!Journal!main text\n" + sealed_step("1:B"));
    EXPECT_FALSE(file_exists(m_journal->base_path())) << "a base this run did not make is another session's";

    // A load that finds an index but no session: the index names no step of
    // the session that starts.
    ASSERT_EQ(delete_file(m_journal->session_path(), true), HVErrC_ok);
    std::unique_ptr<HVDBJournal> reopened = open("main text");
    ASSERT_EQ(append(*reopened, "C"), HVErrC_ok);
    EXPECT_EQ(session(), std::string(kMagicAndVersion) + "!Journal!main text\n" + sealed_step("0:C"));
    EXPECT_EQ(index_text().find("!op!B"), std::string::npos) << index_text();
    EXPECT_EQ(reopened->index().undo_label(), "C");
}

TEST_F(DBJournal, ARenameTakesTheJournalAlong) {
    ASSERT_EQ(m_journal->write_base("empty database"), HVErrC_ok);
    ASSERT_EQ(append(*m_journal, "A"), HVErrC_ok);
    const std::string written = session();
    const HVDBJournal::Files old = m_journal->files();
    const std::string renamed = directory_part(m_main) + "/renamed.hvprayer";
    hvtest::forget_companions(renamed);
    m_journal->set_files(renamed);
    ASSERT_EQ(m_journal->move_files_from(old), HVErrC_ok);
    EXPECT_EQ(m_journal->session_path(), HVDBJournal::session_path_for(renamed));
    EXPECT_EQ(session(), written);
    EXPECT_EQ(hvtest::read_file(m_journal->base_file()), "empty database");
    EXPECT_EQ(m_journal->base_file(), companion_file_path(renamed) + ".hvdbbase");
    EXPECT_NE(index_text().find("!op!A"), std::string::npos);
    for (const std::string& file : {old.session, old.index, old.base}) EXPECT_FALSE(file_exists(file)) << file;
}

TEST_F(DBJournal, TheImagesOfAStepAreOfferedUnlessEveryUndoReadsInFull) {
    HVDBStepImages& images = m_journal->step_images();
    images.open();
    images.step_written(0, {HVDBStepImages::Record{5, "before", "after"}});
    ASSERT_NE(m_journal->images_of(0), nullptr);
    EXPECT_EQ(m_journal->images_of(0)->at(0).after, "after");
    EXPECT_EQ(m_journal->images_of(1), nullptr);
    m_journal->read_again_on_undo(true);
    EXPECT_EQ(m_journal->images_of(0), nullptr);
    m_journal->read_again_on_undo(false);
    m_journal->new_session();
    EXPECT_EQ(m_journal->images_of(0), nullptr) << "a new session forgets the images";
}

}  // namespace
