// Crashes at every point: a child process opens a database, commits, saves,
// undoes and redoes, and is killed (SIGKILL) before or after each call that changes
// the disk, with or without a power loss that drops what was not synced.
// The parent then reopens the file as the program does and finds the state
// before or after the step under way, with every commit that returned.
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/journal/hvdbsession.h"
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using reltest::Attempt;

// SaveChange: a change outside any step (the record's note) saved at once;
// while the session has steps the save journals it as a step of its own.
// SaveUnconfirmed: a save whose folder sync fails after the rename, so that
// its note is never confirmed by a save mark. Reopen: a clean close, and
// the file opened again. Import: the other file's one record comes in as the
// record numbered.
enum class Action { Edit, Save, Undo, Redo, SaveChange, SaveUnconfirmed, Reopen, Import };

struct Step {
    Action action;
    int record;
    const char* note;
};


Attempt perform(HVDatabase& database, const Step& step, const std::vector<int>& ids, const std::string& theirs) {
    switch (step.action) {
        case Action::Edit: return reltest::edit(database, ids[static_cast<size_t>(step.record)], step.note);
        case Action::Save: return reltest::attempt([&] { return database.save(true, false, true); });
        case Action::Undo: return reltest::attempt([&] { return database.session()->undo(); });
        case Action::Redo: return reltest::attempt([&] { return database.session()->redo(); });
        case Action::SaveChange:
            database.find_object(ids[static_cast<size_t>(step.record)])->set_variable(reltest::kNoteTag, step.note, false);
            return reltest::attempt([&] { return database.save(true, false, true); });
        case Action::SaveUnconfirmed: return reltest::save_unconfirmed(database);
        case Action::Reopen: {
            const std::string file = database.file_name();
            const Attempt closed = reltest::attempt([&] { return database.unload(); });
            return closed.failed() ? closed : reltest::open_database(database, file);
        }
        case Action::Import: return reltest::attempt([&] { return database.transfer()->import_database(theirs, nullptr); });
    }
    return Attempt();
}

typedef std::vector<std::string> Notes;

// The records' state after each step from the given notes, the first entry
// before any step; a record whose note is empty is not there (yet). A saved change counts as a step: the scenarios take one
// only after a commit.
std::vector<std::string> expected_states(const std::vector<int>& ids, Notes notes, const std::vector<Step>& steps) {
    // Each step as the record and the note it replaced (undoable) or brings back (redoable).
    std::vector<std::pair<int, std::string>> undoable;
    std::vector<std::pair<int, std::string>> redoable;
    const auto swap_note = [&](std::vector<std::pair<int, std::string>>& from,
                               std::vector<std::pair<int, std::string>>& to) {
        if (from.empty()) return;
        std::string& note = notes[static_cast<size_t>(from.back().first)];
        to.emplace_back(from.back().first, note);
        note = from.back().second;
        from.pop_back();
    };
    auto text = [&] {
        std::string out;
        for (size_t n = 0; n < ids.size(); ++n)
            if (!notes[n].empty()) out += (out.empty() ? "" : "|") + std::to_string(ids[n]) + "=" + notes[n];
        return out;
    };
    std::vector<std::string> states{text()};
    for (const Step& step : steps) {
        if (step.action == Action::Edit || step.action == Action::SaveChange || step.action == Action::Import) {
            undoable.emplace_back(step.record, notes[static_cast<size_t>(step.record)]);
            notes[static_cast<size_t>(step.record)] = step.note;
            redoable.clear();
        } else if (step.action == Action::Undo) {
            swap_note(undoable, redoable);
        } else if (step.action == Action::Redo) {
            swap_note(redoable, undoable);
        }
        states.push_back(text());
    }
    return states;
}

std::string loss_name(HVPowerLoss loss) {
    switch (loss) {
        case HVPowerLoss::None: return "kill";
        case HVPowerLoss::DropUnsynced: return "power loss dropping unsynced work";
        case HVPowerLoss::KeepNamesDropData: return "power loss keeping names, not data";
    }
    return std::string();
}

// A database of three records, in a folder of its own, with the disk as the
// scenario starts kept aside; before is run on it first (in this process).
class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = hvtest::fresh_dir(std::string("Reliable.") + test->name());
        m_file = folder + "/prayers.hvdb";
        hvtest::QuietErrors quiet;
        const Attempt made = reltest::make_database(m_file, 3, m_ids);
        ASSERT_FALSE(made.failed()) << made.text();
        m_folders = {folder, reltest::companion_folder(m_file)};
    }

    // Runs the steps in this process, then forgets the database without
    // closing it, as a program that ended there would.
    Attempt prepare(const std::vector<Step>& steps) {
        HVDatabase database(reltest::kAppType);
        Attempt done = reltest::open_database(database, m_file);
        for (size_t n = 0; n < steps.size() && !done.failed(); ++n) done = perform(database, steps[n], m_ids, m_theirs);
        return done;
    }

    // The child: opens the file, reports "done <n>" after each step that
    // returned, and at the end how many disk-changing calls it made.
    int child(const std::vector<Step>& steps, const HVCrashPoint& point, hvtest::ChildChannel& channel) {
        hvtest::QuietErrors quiet;
        HVCrashSeam seam(point, m_folders);
        HVDatabase database(reltest::kAppType);
        const Attempt opened = reltest::open_database(database, m_file);
        if (opened.failed()) {
            channel.send("failed open: " + opened.text());
            return 2;
        }
        channel.send("done 0");
        for (size_t n = 0; n < steps.size(); ++n) {
            const Attempt done = perform(database, steps[n], m_ids, m_theirs);
            if (done.failed()) {
                channel.send("failed step " + std::to_string(n + 1) + ": " + done.text());
                return 3;
            }
            channel.send("done " + std::to_string(n + 1));
        }
        channel.send("points " + std::to_string(seam.points()));
        return 0;
    }

    static int last_number(const hvtest::ChildEnd& end, const std::string& key) {
        int number = -1;
        for (const std::string& line : end.lines)
            if (line.compare(0, key.size() + 1, key + " ") == 0) number = std::stoi(line.substr(key.size() + 1));
        return number;
    }

    // Every crash point of the steps, at the given moments and loss: the
    // reopened state is the one before or after the step under way.
    // With undoAll, every undo the reopened file offers is taken as well, and
    // together they lead back to the state before the steps.
    void crash_everywhere(const std::vector<Step>& steps, const std::vector<HVCrashPoint::Moment>& moments,
                          HVPowerLoss loss, const Notes& startNotes, bool undoAll = false) {
        const std::vector<std::string> states = expected_states(m_ids, startNotes, steps);
        reltest::FolderCopy start;
        start.take(m_folders);
        // Every run, the counting one too, starts from the same restored disk.
        start.put_back();
        const hvtest::ChildEnd whole =
            hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
                return child(steps, HVCrashPoint{0, HVCrashPoint::Before, loss}, channel);
            });
        ASSERT_EQ(0, whole.exitCode) << whole.describe();
        EXPECT_EQ(states.back(), reltest::reopened_state(m_file));
        const int points = last_number(whole, "points");
        ASSERT_GT(points, 0) << whole.describe();
        // A kill after one call and before the next leave the same disk, so
        // "after" is tried at the last call only.
        for (int number = 1; number <= points; ++number)
            for (HVCrashPoint::Moment moment : moments) {
                if (moment == HVCrashPoint::After && number != points) continue;
                start.put_back();
                const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
                    return child(steps, HVCrashPoint{number, moment, loss}, channel);
                });
                const std::string where = loss_name(loss) + (moment == HVCrashPoint::Before ? " before" : " after") +
                                          " disk call " + std::to_string(number) + " of " +
                                          std::to_string(points) + ": " + end.describe();
                ASSERT_EQ(SIGKILL, end.signal) << where;
                const int done = std::max(0, last_number(end, "done"));
                hvtest::QuietErrors quiet;
                const std::string state = reltest::reopened_state(m_file);
                const bool before = state == states[static_cast<size_t>(done)];
                const bool after = static_cast<size_t>(done) + 1 < states.size() &&
                                   state == states[static_cast<size_t>(done) + 1];
                EXPECT_TRUE(before || after) << where << "\nreopened: " << state << "\nbefore:   "
                                             << states[static_cast<size_t>(done)];
                if (undoAll) {
                    EXPECT_EQ(states.front(), state_after_every_undo(steps.size())) << where;
                }
            }
        start.put_back();
    }

    // The state of the reopened file once every undo it offers (at most one
    // per step) is taken; the disk is put back by the caller.
    std::string state_after_every_undo(size_t steps) {
        std::unique_ptr<HVDatabase> database;
        const Attempt opened = reltest::reopen(database, m_file);
        if (opened.failed()) return "open failed: " + opened.text();
        for (size_t n = 0; n < steps && database->can_undo(); ++n) {
            const Attempt undone = reltest::attempt([&] { return database->session()->undo(); });
            if (undone.failed()) return "undo failed: " + undone.text();
        }
        return database->can_undo() ? "more undo offered than steps taken" : reltest::state_of(*database);
    }

    // A file of one record, "v0", for the steps to import; the id it takes
    // here, added to the records'.
    // The durability sweep: every prefix of the steps, then a kill, reopens
    // as the same prefix, then a clean close, does; and as the steps say.
    void expect_every_prefix_killed_as_closed(const std::vector<Step>& steps, const Notes& startNotes) {
        const std::vector<std::string> states = expected_states(m_ids, startNotes, steps);
        reltest::FolderCopy start;
        start.take(m_folders);
        for (size_t prefix = 0; prefix <= steps.size(); ++prefix) {
            std::string reopened[2];
            for (const bool killed : {true, false}) {
                start.put_back();
                const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
                    hvtest::QuietErrors quiet;
                    HVDatabase database(reltest::kAppType);
                    Attempt done = reltest::open_database(database, m_file);
                    for (size_t n = 0; n < prefix && !done.failed(); ++n)
                        done = perform(database, steps[n], m_ids, m_theirs);
                    return reltest::end_after_operations(database, done, killed, channel);
                });
                ASSERT_EQ(killed ? SIGKILL : 0, killed ? end.signal : end.exitCode) << prefix << ": " << end.describe();
                hvtest::QuietErrors quiet;
                reopened[killed ? 0 : 1] = reltest::reopened_state(m_file);
            }
            EXPECT_EQ(reopened[1], reopened[0]) << "after " << prefix << " operations, killed and closed";
            EXPECT_EQ(states[prefix], reopened[1]) << "after " << prefix << " operations";
        }
        start.put_back();
    }

    void make_their_file() {
        std::vector<int> theirIds;
        m_theirs = hvtest::fresh_dir("Reliable.theirs") + "/theirs.hvdb";
        const Attempt made = reltest::make_database(m_theirs, 1, theirIds);
        ASSERT_FALSE(made.failed()) << made.text();
        reltest::FolderCopy start;
        start.take(m_folders);
        {
            HVDatabase database(reltest::kAppType);
            ASSERT_FALSE(reltest::open_database(database, m_file).failed());
            ASSERT_EQ(HVErrC_ok, database.transfer()->import_database(m_theirs, nullptr));
            m_ids.push_back(database.object_at(database.object_slot_count() - 1)->id());
        }
        start.put_back();
    }

    std::string m_file;
    std::string m_theirs;
    std::vector<int> m_ids;
    std::vector<std::string> m_folders;
};

const Notes kMade = {"v0", "v0", "v0"};

const std::vector<Step>& commit_save_undo() {
    static const std::vector<Step> steps = {
        {Action::Edit, 0, "a1"}, {Action::Save, 0, ""}, {Action::Edit, 1, "b1"}, {Action::Undo, 0, ""}};
    return steps;
}

// Commits and an undo with no save in between: undo reads the main file,
// there being no base file yet.
const std::vector<Step>& commit_undo() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::Edit, 1, "b1"}, {Action::Undo, 0, ""}};
    return steps;
}

// Commits one after another, none taken back: a commit's index entry is
// not synced, so a power loss during the next one finds it only in the
// session's seal.
const std::vector<Step>& commits() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::Edit, 1, "b1"}, {Action::Edit, 2, "c1"}};
    return steps;
}

// Undo reaches back past a save to the base, and redo forward again.
const std::vector<Step>& undo_redo_across_a_save() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::Save, 0, ""}, {Action::Edit, 1, "b1"},
                                            {Action::Undo, 0, ""},   {Action::Undo, 0, ""}, {Action::Redo, 0, ""},
                                            {Action::Redo, 0, ""}};
    return steps;
}

// A change that only a save wrote survives the undo of a later step.
const std::vector<Step>& saved_change_then_undo() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"},
                                            {Action::SaveChange, 2, "c1"},
                                            {Action::Edit, 1, "b1"},
                                            {Action::Undo, 0, ""},
                                            {Action::Save, 0, ""}};
    return steps;
}

// A save whose rename was not confirmed, commits, and a second save: a kill
// inside the second finds the main file the first wrote, and each of its
// noted saves still tells which steps that file holds.
const std::vector<Step>& saves_after_an_unconfirmed_one() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::SaveUnconfirmed, 0, ""},
                                            {Action::Edit, 1, "b1"}, {Action::Save, 0, ""},
                                            {Action::Edit, 2, "c1"}};
    return steps;
}

TEST_F(CrashTest, AKillOrPowerLossInASaveAfterAnUnconfirmedOneKeepsEveryReturnedStep) {
    crash_everywhere(saves_after_an_unconfirmed_one(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None,
                     kMade, true);
    crash_everywhere(saves_after_an_unconfirmed_one(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, kMade, true);
}

// Commits, saves (one of them unconfirmed), an import undone and redone, a
// change only a save wrote, undo, redo, and a clean close with the file
// opened again.
const std::vector<Step>& a_days_script() {
    static const std::vector<Step> steps = {
        {Action::Edit, 0, "a1"},       {Action::Save, 0, ""},           {Action::Edit, 1, "b1"},
        {Action::Undo, 0, ""},         {Action::Redo, 0, ""},           {Action::SaveUnconfirmed, 0, ""},
        {Action::Edit, 2, "c1"},       {Action::Import, 3, "v0"},       {Action::Undo, 0, ""},
        {Action::Redo, 0, ""},         {Action::SaveChange, 0, "s1"},   {Action::Reopen, 0, ""},
        {Action::Edit, 1, "b2"}};
    return steps;
}

// An operation that returned is on disk: for every prefix of the script,
// the file reopened after a kill right after the prefix holds what it holds
// after the prefix and a clean close, and that is the prefix's state.
TEST_F(CrashTest, AKillAfterAnyPrefixOfOperationsLeavesWhatACleanCloseLeaves) {
    make_their_file();
    expect_every_prefix_killed_as_closed(a_days_script(), {"v0", "v0", "v0", ""});
}
// After the crash, every undo offered takes back its step, back to the start.
TEST_F(CrashTest, AKillOrPowerLossDuringUndoAndRedoAcrossASaveKeepsEveryReturnedStep) {
    crash_everywhere(undo_redo_across_a_save(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, kMade,
                     true);
    crash_everywhere(undo_redo_across_a_save(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, kMade, true);
    crash_everywhere(undo_redo_across_a_save(), {HVCrashPoint::Before}, HVPowerLoss::KeepNamesDropData, kMade, true);
}

TEST_F(CrashTest, AKillOrPowerLossAroundASavedChangeKeepsItThroughAnUndo) {
    crash_everywhere(saved_change_then_undo(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, kMade,
                     true);
    crash_everywhere(saved_change_then_undo(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, kMade, true);
}

TEST_F(CrashTest, AKillOrPowerLossDuringCommitsAndUndoKeepsEveryReturnedCommit) {
    crash_everywhere(commit_undo(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, kMade);
    crash_everywhere(commit_undo(), {HVCrashPoint::Before}, HVPowerLoss::KeepNamesDropData, kMade);
}

// Every undo offered afterwards takes back a commit: the restored ones too.
TEST_F(CrashTest, APowerLossDuringCommitsKeepsEveryReturnedCommitAndItsUndo) {
    crash_everywhere(commits(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, kMade, true);
    crash_everywhere(commits(), {HVCrashPoint::Before}, HVPowerLoss::KeepNamesDropData, kMade, true);
}

// An import is a step, on disk when it returns, and undone as one.
const std::vector<Step>& import_save_undo() {
    static const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::Import, 3, "v0"}, {Action::Save, 0, ""},
                                            {Action::Edit, 1, "b1"}, {Action::Undo, 0, ""},     {Action::Undo, 0, ""}};
    return steps;
}

TEST_F(CrashTest, AKillOrPowerLossAroundAnImportKeepsItOnceItReturnedAndUndoesItAsOne) {
    make_their_file();
    const Notes made = {"v0", "v0", "v0", ""};
    crash_everywhere(import_save_undo(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, made, true);
    crash_everywhere(import_save_undo(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, made, true);
}

TEST_F(CrashTest, AKillAfterAnyPrefixAroundAnImportLeavesWhatACleanCloseLeaves) {
    make_their_file();
    expect_every_prefix_killed_as_closed(import_save_undo(), {"v0", "v0", "v0", ""});
}

TEST_F(CrashTest, AKillAtAnyPointKeepsEveryReturnedCommit) {
    crash_everywhere(commit_save_undo(), {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, kMade);
}

TEST_F(CrashTest, APowerLossDroppingUnsyncedWorkKeepsEveryReturnedCommit) {
    crash_everywhere(commit_save_undo(), {HVCrashPoint::Before}, HVPowerLoss::DropUnsynced, kMade);
}

TEST_F(CrashTest, APowerLossKeepingNamesButNotDataKeepsEveryReturnedCommit) {
    crash_everywhere(commit_save_undo(), {HVCrashPoint::Before}, HVPowerLoss::KeepNamesDropData, kMade);
}

// A save before the session's first step writes the index's mark without a
// sync: killed with a power loss right after the commit that follows, the
// file holds the save and the commit.
TEST_F(CrashTest, APowerLossAfterASaveWithoutStepsKeepsTheNextCommit) {
    const auto run = [&](const HVCrashPoint& point, hvtest::ChildChannel& channel) {
        hvtest::QuietErrors quiet;
        HVCrashSeam seam(point, m_folders);
        HVDatabase database(reltest::kAppType);
        if (reltest::open_database(database, m_file).failed()) return 2;
        // A change outside any step, so that the save has something to write.
        database.find_object(m_ids[0])->set_variable(reltest::kNoteTag, "s1", false);
        if (reltest::attempt([&] { return database.save(true, false, false); }).failed()) return 3;
        if (reltest::edit(database, m_ids[1], "b1").failed()) return 4;
        channel.send("points " + std::to_string(seam.points()));
        return 0;
    };
    reltest::FolderCopy start;
    start.take(m_folders);
    // The counting run starts from the restored disk too: the same calls.
    start.put_back();
    const hvtest::ChildEnd whole = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        return run(HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::None}, channel);
    });
    ASSERT_EQ(0, whole.exitCode) << whole.describe();
    const int points = last_number(whole, "points");
    const std::string expected = std::to_string(m_ids[0]) + "=s1|" + std::to_string(m_ids[1]) + "=b1|" +
                                 std::to_string(m_ids[2]) + "=v0";
    for (HVPowerLoss loss : {HVPowerLoss::DropUnsynced, HVPowerLoss::KeepNamesDropData}) {
        start.put_back();
        const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            return run(HVCrashPoint{points, HVCrashPoint::After, loss}, channel);
        });
        ASSERT_EQ(SIGKILL, end.signal) << end.describe();
        hvtest::QuietErrors quiet;
        EXPECT_EQ(expected, reltest::reopened_state(m_file)) << loss_name(loss);
    }
    start.put_back();
}

// A session left by a program that ended without saving is replayed by the
// child, which then saves and commits: a crash during that recovery loses
// nothing that was committed before it.
TEST_F(CrashTest, AKillDuringRecoveryLosesNoCommit) {
    const std::vector<Step> before = {{Action::Edit, 0, "a1"}, {Action::Edit, 1, "b1"}};
    const Attempt prepared = prepare(before);
    ASSERT_FALSE(prepared.failed()) << prepared.text();
    const Notes recovered = {"a1", "b1", "v0"};
    const std::vector<Step> steps = {{Action::Save, 0, ""}, {Action::Edit, 2, "c1"}};
    crash_everywhere(steps, {HVCrashPoint::Before, HVCrashPoint::After}, HVPowerLoss::None, recovered);
}

// The backups move up by one in a save without a sync of their folder after
// each move: a power loss right after the save returned keeps every one.
TEST_F(CrashTest, APowerLossRightAfterASaveKeepsEveryBackup) {
    const std::string backup = companion_file_path(m_file) + ".bk";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(reltest::companion_folder(m_file))));
    ASSERT_TRUE(hvtest::write_file(backup + "0", "older"));
    ASSERT_TRUE(hvtest::write_file(backup + "1", "oldest"));
    const std::string saved = hvtest::read_file(m_file);
    const std::vector<Step> steps = {{Action::Edit, 0, "a1"}, {Action::Save, 0, ""}};
    reltest::FolderCopy start;
    start.take(m_folders);
    const hvtest::ChildEnd whole = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        return child(steps, HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::DropUnsynced}, channel);
    });
    ASSERT_EQ(0, whole.exitCode) << whole.describe();
    const int points = last_number(whole, "points");
    start.put_back();
    // Killed after the save's last disk call: the disk holds what was synced.
    const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        return child(steps, HVCrashPoint{points, HVCrashPoint::After, HVPowerLoss::DropUnsynced}, channel);
    });
    ASSERT_EQ(SIGKILL, end.signal) << end.describe();
    EXPECT_EQ(saved, hvtest::read_file(backup + "0"));
    EXPECT_EQ("older", hvtest::read_file(backup + "1"));
    EXPECT_EQ("oldest", hvtest::read_file(backup + "2"));
    start.put_back();
}

}  // namespace
