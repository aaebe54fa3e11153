// Closing a database never throws its journal away while the main file lacks
// what the journal holds: after a failed save, without a save, or with a
// session that was kept but not replayed, unload leaves the session, its
// index and the base where the next open finds them.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfileformat.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/iosseamtestsupport.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <functional>
#include <gtest/gtest.h>

namespace reliableclose {

using reltest::Attempt;

struct CloseCase {
    const char* name;
    // What happens between the edits and the unload.
    std::function<void(HVDatabase&)> before;
    // The main file holds the edits when the database is unloaded.
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

void save_on_full_disk(HVDatabase& database) {
    HVTestIosSeam seam;
    seam.fail_kind_from(HVIosSeam::Write, ENOSPC, 1);
    EXPECT_TRUE(reltest::attempt([&] { return database.save(true, false, true); }).failed());
}

void save(HVDatabase& database) {
    EXPECT_FALSE(reltest::attempt([&] { return database.save(true, false, true); }).failed());
}

const CloseCase kCloseCases[] = {
    {"FailedSave", save_on_full_disk, false},
    {"NoSave", [](HVDatabase&) {}, false},
    {"SaveAfterFailedSave", [](HVDatabase& database) {
         save_on_full_disk(database);
         save(database);
     }, true},
    {"Saved", save, true},
};

class ReliableClose : public ::testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override {
        m_file = hvtest::fresh_dir(std::string("Reliable.Close.") + GetParam().name) + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        ASSERT_FALSE(reltest::make_database(m_file, 3, m_ids).failed());
    }
    std::string companion(const char* ending) const { return companion_file_path(m_file) + ending; }

    hvtest::QuietErrors m_quiet;
    std::string m_file;
    std::vector<int> m_ids;
};

TEST_P(ReliableClose, UnloadKeepsTheJournalUntilTheMainFileHoldsIt) {
    const CloseCase& c = GetParam();
    HVDatabase database(reltest::kAppType);
    ASSERT_FALSE(reltest::open_database(database, m_file).failed());
    for (size_t n = 0; n < m_ids.size(); ++n)
        ASSERT_FALSE(reltest::edit(database, m_ids[n], "e" + std::to_string(n)).failed());
    const std::string edited = reltest::state_of(database);
    c.before(database);
    const Attempt unloaded = reltest::attempt([&] { return database.unload(); });
    EXPECT_FALSE(unloaded.failed()) << unloaded.text();
    EXPECT_FALSE(database.is_loaded());
    for (const char* ending : {".bpu", ".hvdbindex"})
        EXPECT_EQ(file_exists(companion(ending)), !c.saved) << ending;
    EXPECT_EQ(edited, reltest::reopened_state(m_file));
}

INSTANTIATE_TEST_SUITE_P(Reliable, ReliableClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// A database file of two records, with a companion folder of its own.
class ReliableCloseKept : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_file = hvtest::fresh_dir(std::string("Reliable.Close.Kept.") + test->name()) + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        ASSERT_FALSE(reltest::make_database(m_file, 2, m_ids).failed());
    }

    hvtest::QuietErrors m_quiet;
    std::string m_file;
    std::vector<int> m_ids;
};

// Another program (a sync client, a restore by hand) changed the main file
// after the last save here.
struct UnderneathCase {
    const char* name;
    void (*change)(const std::string& file);
};

void PrintTo(const UnderneathCase& c, std::ostream* out) { *out << c.name; }

const UnderneathCase kUnderneathCases[] = {
    {"Replaced",
     [](const std::string& file) {
         ASSERT_TRUE(hvtest::write_file(file + ".other", "HVDatabase:7685\n!Version!0\n"));
         ASSERT_EQ(0, std::rename((file + ".other").c_str(), file.c_str()));
     }},
    {"Truncated", [](const std::string& file) { ASSERT_EQ(0, ::truncate(file.c_str(), 20)); }},
    {"Deleted", [](const std::string& file) { ASSERT_EQ(0, ::unlink(file.c_str())); }},
};

class ReliableCloseUnderneath : public ReliableCloseKept, public ::testing::WithParamInterface<UnderneathCase> {};

// The main file on disk is no longer the one saved here: the journal is all
// that holds the session's edits, so the unload keeps it and says where.
TEST_P(ReliableCloseUnderneath, UnloadKeepsTheJournalAndSaysWhere) {
    HVDatabase database(reltest::kAppType);
    ASSERT_FALSE(reltest::open_database(database, m_file).failed());
    ASSERT_FALSE(reltest::edit(database, m_ids[0], "e0").failed());
    save(database);
    const std::string session = database.session()->session_file_path(m_file);
    const std::string journal = hvtest::read_file(session);
    GetParam().change(m_file);
    const Attempt unloaded = reltest::attempt([&] { return database.unload(); });
    EXPECT_EQ(200000 + HVErrC_InvalidState, unloaded.status) << unloaded.text();
    EXPECT_EQ(m_file +
                  " was changed or removed by another program since it was last read or saved here, so the journal "
                  "of its edits was kept as " + session + ".",
              unloaded.message);
    EXPECT_FALSE(database.is_loaded());
    EXPECT_EQ(journal, hvtest::read_file(session));
    EXPECT_TRUE(file_exists(companion_file_path(m_file) + ".hvdbindex"));
}

INSTANTIATE_TEST_SUITE_P(Reliable, ReliableCloseUnderneath, ::testing::ValuesIn(kUnderneathCases),
                         [](const ::testing::TestParamInfo<UnderneathCase>& info) { return info.param.name; });

// A session that the open kept without replaying it is in neither the main
// file nor memory: an unload leaves it for the next open.
TEST_F(ReliableCloseKept, ASessionKeptWithoutReplayOutlivesTheUnload) {
    std::string edited;
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, m_file).failed());
        ASSERT_FALSE(reltest::edit(database, m_ids[0], "kept").failed());
        edited = reltest::state_of(database);
        save_on_full_disk(database);
        ASSERT_FALSE(reltest::attempt([&] { return database.unload(); }).failed());
    }
    HVDatabase unreplayed(reltest::kAppType);
    ASSERT_FALSE(reltest::attempt([&] { return unreplayed.open(m_file, false, std::string(), true, false, false); })
                     .failed());
    ASSERT_FALSE(reltest::attempt([&] { return unreplayed.unload(); }).failed());
    EXPECT_TRUE(file_exists(unreplayed.session()->session_file_path(m_file)));
    EXPECT_EQ(edited, reltest::reopened_state(m_file));
}

// A load that kept the session without replaying it and then commits holds
// none of the kept steps: the kept session goes aside, kept, and the load's
// own steps start a session of their own, so that no save counts the kept
// steps as in the main file and no unload removes them.
TEST_F(ReliableCloseKept, ACommitAfterKeepingTheSessionUnreplayedSetsItAside) {
    const std::string session = HVDatabase(reltest::kAppType).session()->session_file_path(m_file);
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, m_file).failed());
        ASSERT_FALSE(reltest::edit(database, m_ids[0], "kept").failed());
        // The process dies here: nothing is unloaded.
    }
    const std::string keptSession = hvtest::read_file(session);
    ASSERT_FALSE(keptSession.empty());
    {
        HVDatabase unreplayed(reltest::kAppType);
        ASSERT_FALSE(reltest::attempt([&] { return unreplayed.open(m_file, false, std::string(), true, false, false); })
                         .failed());
        ASSERT_FALSE(reltest::edit(unreplayed, m_ids[1], "later").failed());
        save(unreplayed);
        ASSERT_FALSE(reltest::attempt([&] { return unreplayed.unload(); }).failed());
    }
    EXPECT_EQ(hvtest::read_file(session + ".bad"), keptSession);
    EXPECT_EQ(std::to_string(m_ids[0]) + "=v0|" + std::to_string(m_ids[1]) + "=later",
              reltest::reopened_state(m_file));
}

}  // namespace reliableclose

namespace reliableclose {

// What a save killed before its rename leaves beside the main file: ".new".
struct LeftNewCase {
    const char* name;
    // The ".new" holds a change that no commit put in the session.
    bool uncommittedChange;
    // Only the first half of it was written.
    bool cut;
    // It is kept aside rather than deleted.
    bool kept;
};

void PrintTo(const LeftNewCase& c, std::ostream* out) { *out << c.name; }

const LeftNewCase kLeftNewCases[] = {
    {"NothingMore", false, false, false},
    {"AnUncommittedChange", true, false, true},
    {"Cut", false, true, true},
};

class ReliableLeftNew : public ::testing::TestWithParam<LeftNewCase> {};

// Deleting the left-overs of a save ("Delete" on the question about them)
// deletes a ".new" only when the main file with its session holds all of it.
TEST_P(ReliableLeftNew, ANewFileGoesOnlyWhenTheMainFileAndSessionHoldIt) {
    const LeftNewCase& c = GetParam();
    hvtest::QuietErrors quiet;
    HVFixedClock clock(HVDate::from_fields(2026, 2, 10, 9, 0, 0, 0, 0));
    const std::string file = hvtest::fresh_dir(std::string("Reliable.LeftNew.") + c.name) + "/prayers.hvdb";
    QDir(QString::fromStdString(reltest::companion_folder(file))).removeRecursively();
    std::vector<int> ids;
    ASSERT_FALSE(reltest::make_database(file, 2, ids).failed());
    std::string committed;
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, file).failed());
        ASSERT_FALSE(reltest::edit(database, ids[0], "a1").failed());
        committed = reltest::state_of(database);
        // The save comes a while after the last commit, as the quiet timer's does.
        clock.advance_seconds(60);
        if (c.uncommittedChange) database.find_object(ids[1])->set_variable(reltest::kNoteTag, "b1", false);
        std::string text;
        ASSERT_FALSE(reltest::attempt([&] { return database.file_format()->write_file_text(text, 0, false, std::string(), 0); })
                         .failed());
        ASSERT_TRUE(hvtest::write_file(file + ".new", c.cut ? text.substr(0, text.size() / 2) : text));
        // The program ends here, as a killed one does: nothing is closed.
    }
    // The program starts again later still.
    clock.advance_seconds(600);
    std::unique_ptr<HVDatabase> reopened;
    const Attempt opened = reltest::reopen(reopened, file);
    ASSERT_FALSE(opened.failed()) << opened.text();
    EXPECT_EQ(committed, reltest::state_of(*reopened));
    EXPECT_FALSE(file_exists(file + ".new"));
    EXPECT_EQ(c.kept, file_exists(file + ".new.bad"));
    reopened->unload();
}

INSTANTIATE_TEST_SUITE_P(Reliable, ReliableLeftNew, ::testing::ValuesIn(kLeftNewCases),
                         [](const ::testing::TestParamInfo<LeftNewCase>& info) { return info.param.name; });

}  // namespace reliableclose
