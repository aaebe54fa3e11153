// Recovery from the session journal after the program ended without saving:
// a torn last step, a step whose index entry never reached the disk (kept
// when its seal holds), a journal that belongs to another file, and recovery
// run more than once.
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/reliabletestsupport.h"

#include "LibCore/fileutils/hvsha256.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using reltest::Attempt;

// A saved database of three records, then two committed edits that no save
// followed: the program ended there.
class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        hvtest::QuietErrors quiet;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_file = make(std::string("Reliable.Journal.") + test->name(), m_ids);
        if (m_file.empty()) return;
        m_made = reltest::reopened_state(m_file);
        const Attempt edited = commit_and_end(m_file, {{m_ids[0], "a1"}, {m_ids[1], "b1"}});
        ASSERT_FALSE(edited.failed()) << edited.text();
        m_session = session_path(m_file);
        m_journal = hvtest::read_file(m_session);
        m_index = companion_file_path(m_file) + ".hvdbindex";
        m_indexText = hvtest::read_file(m_index);
        m_recovered = reltest::reopened_state(m_file);
    }

    std::string make(const std::string& name, std::vector<int>& ids) {
        const std::string file = hvtest::fresh_dir(name) + "/prayers.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(file))).removeRecursively();
        const Attempt made = reltest::make_database(file, 3, ids);
        EXPECT_FALSE(made.failed()) << made.text();
        return made.failed() ? std::string() : file;
    }

    // Opens the file, commits the edits and forgets the database unclosed.
    static Attempt commit_and_end(const std::string& file, const std::vector<std::pair<int, std::string>>& edits) {
        HVDatabase database(reltest::kAppType);
        Attempt done = reltest::open_database(database, file);
        for (const auto& edit : edits)
            if (!done.failed()) done = reltest::edit(database, edit.first, edit.second);
        return done;
    }

    static std::string session_path(const std::string& file) {
        HVDatabase database(reltest::kAppType);
        database.files()->set_file_names(file);
        return database.session()->session_file_path(std::string());
    }

    // The journal's last step (from its "Transaction" entry to its seal) as a
    // new step of the next number, with the first record's note changed,
    // sealed as a commit seals it.
    std::string next_step() const {
        const size_t start = m_journal.rfind("!Transaction!");
        std::string step = m_journal.substr(start, m_journal.rfind("!Committed!") - start);
        const size_t digits = step.find_first_of("0123456789");
        const size_t after = step.find_first_not_of("0123456789", digits);
        step.replace(digits, after - digits, std::to_string(std::stoi(step.substr(digits, after - digits)) + 1));
        const size_t note = step.find("b1");
        if (note != std::string::npos) step.replace(note, 2, "b2");
        return step + "!Committed!" + sha256_hex(step) + "\n";
    }

    std::string m_file;
    std::vector<int> m_ids;
    std::string m_made;
    std::string m_session;
    std::string m_journal;
    std::string m_index;
    std::string m_indexText;
    std::string m_recovered;
};

TEST_F(Journal, RecoveryBringsBackEveryCommittedEdit) {
    EXPECT_EQ(std::to_string(m_ids[0]) + "=a1|" + std::to_string(m_ids[1]) + "=b1|" + std::to_string(m_ids[2]) + "=v0",
              m_recovered);
}

TEST_F(Journal, ATornLastStepIsLeftOutAndTheStepsBeforeItKept) {
    hvtest::QuietErrors quiet;
    const std::string step = next_step();
    for (size_t cut = 1; cut < step.size(); ++cut) {
        ASSERT_TRUE(hvtest::write_file(m_session, m_journal + step.substr(0, cut)));
        EXPECT_EQ(m_recovered, reltest::reopened_state(m_file)) << "step cut at " << cut << " of " << step.size();
    }
}

// The next commit after such a recovery keeps every step that came before
// the torn one, and its own.
TEST_F(Journal, ACommitAfterATornStepKeepsEveryCommittedStep) {
    hvtest::QuietErrors quiet;
    const std::string step = next_step();
    const std::string committed = m_recovered.substr(0, m_recovered.rfind('=')) + "=c1";
    for (size_t cut = 1; cut < step.size(); ++cut) {
        SCOPED_TRACE("step cut at " + std::to_string(cut) + " of " + std::to_string(step.size()));
        ASSERT_TRUE(hvtest::write_file(m_session, m_journal + step.substr(0, cut)));
        ASSERT_EQ(m_recovered, reltest::reopened_state(m_file));
        const Attempt more = commit_and_end(m_file, {{m_ids[2], "c1"}});
        ASSERT_FALSE(more.failed()) << more.text();
        ASSERT_EQ(committed, reltest::reopened_state(m_file));
        ASSERT_TRUE(hvtest::write_file(m_session, m_journal));
        ASSERT_TRUE(hvtest::write_file(m_index, m_indexText));
    }
}

// The commit wrote its step and was killed before the index entry: the step
// is applied when its seal shows it reached the disk whole, and not when the
// kill came before the seal.
TEST_F(Journal, AStepWithoutItsIndexEntryIsAppliedOnlyWhenSealed) {
    hvtest::QuietErrors quiet;
    const std::string step = next_step();
    ASSERT_TRUE(hvtest::write_file(m_session, m_journal + step.substr(0, step.rfind("!Committed!"))));
    EXPECT_EQ(m_recovered, reltest::reopened_state(m_file));
    ASSERT_TRUE(hvtest::write_file(m_session, m_journal + step));
    const std::string b2 = std::to_string(m_ids[1]) + "=b2";
    EXPECT_NE(reltest::reopened_state(m_file).find(b2), std::string::npos) << reltest::reopened_state(m_file);
}

TEST_F(Journal, RecoveringTwiceGivesTheSameStateAndKeepsLaterCommits) {
    hvtest::QuietErrors quiet;
    EXPECT_EQ(m_recovered, reltest::reopened_state(m_file));
    EXPECT_EQ(m_recovered, reltest::reopened_state(m_file));
    const Attempt more = commit_and_end(m_file, {{m_ids[2], "c1"}});
    ASSERT_FALSE(more.failed()) << more.text();
    const std::string withMore = reltest::reopened_state(m_file);
    EXPECT_EQ(m_recovered.substr(0, m_recovered.rfind('=')) + "=c1", withMore);
    EXPECT_EQ(withMore, reltest::reopened_state(m_file));
}

// The tags of the record's own variables, in order.
std::string variable_tags(const HVDBObject& record) {
    std::string tags;
    for (int n = 0; n < record.variable_count(false); ++n)
        if (const HVVariable* variable = record.variable_at(n, false)) tags += variable->tag() + " ";
    return tags;
}

// A step holds the whole record: one whose edit took a variable away
// replays without it, as the record was in memory when the program ended.
TEST_F(Journal, AStepThatTookAVariableAwayReplaysWithoutIt) {
    ASSERT_FALSE(m_file.empty());
    hvtest::QuietErrors quiet;
    const int id = m_ids[2];
    std::string inMemory;
    {
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, m_file).failed());
        std::string without;
        ASSERT_EQ(0, database.find_object(id)->write_to_text(without, database.file_version()));
        const Attempt added = reltest::attempt([&] {
            const int begun = database.begin_edit(id, false, -1);
            if (is_error(begun)) return begun;
            database.find_object(id)->set_variable("Extra", "x", false);
            return database.commit_edit(id, "Add");
        });
        ASSERT_FALSE(added.failed()) << added.text();
        const Attempt cleared = reltest::attempt([&] {
            const int begun = database.begin_edit(id, false, -1);
            if (is_error(begun)) return begun;
            const int read = database.find_object(id)->read_again_from_text(without, database.file_version());
            return is_error(read) ? read : database.commit_edit(id, "Clear");
        });
        ASSERT_FALSE(cleared.failed()) << cleared.text();
        inMemory = variable_tags(*database.find_object(id));
        ASSERT_EQ(std::string::npos, inMemory.find("Extra")) << inMemory;
    }
    std::unique_ptr<HVDatabase> reopened;
    const Attempt opened = reltest::reopen(reopened, m_file);
    ASSERT_FALSE(opened.failed()) << opened.text();
    EXPECT_EQ(inMemory, variable_tags(*reopened->find_object(id)));
}

}  // namespace
