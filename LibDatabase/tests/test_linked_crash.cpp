// A merge from a linked copy killed at every call that changes the disk, with
// or without a power loss that drops what was not synced: the file reopened
// as the program does holds the committed edit the merge folds in, either as
// before the merge or as after it.
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/linkedtestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"
#include "tests/support/iosseamtestsupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <csignal>

namespace linkedcrash {

using namespace linkedtest;

class LinkedCrash : public TwoHosts {
protected:
    // Beta's next start in a child process, under the crash seam: it opens the
    // file (the disk was put back, so the database in memory is not the
    // file's) and merges; "points" at the end.
    hvtest::ChildEnd merge_in_child(const HVCrashPoint& point) {
        return hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            hvtest::QuietErrors quiet;
            HVCrashSeam seam(point, {m_hosts[kBeta].home()});
            HVDatabase beta(reltest::kAppType);
            const reltest::Attempt opened = reltest::open_database(beta, path(kBeta));
            if (opened.failed()) {
                channel.send("failed open: " + opened.text());
                return 2;
            }
            const reltest::Attempt merged = reltest::attempt([&] { return beta.linked()->pull_all(true); });
            channel.send("merged " + merged.text());
            channel.send("points " + std::to_string(seam.points()));
            return 0;
        });
    }

    // Beta's texts as its next start reads them, answering "Delete" to the
    // question about left-over files as a user would; with pullAgain, after
    // the pull of its first pass.
    std::vector<std::string> reopened_beta(bool pullAgain = false) {
        hvtest::QuietErrors quiet;
        std::unique_ptr<HVDatabase> reopened;
        const reltest::Attempt opened = reltest::reopen(reopened, path(kBeta));
        if (opened.failed()) return {"open failed: " + opened.text()};
        const reltest::Attempt pulled =
            reltest::attempt([&] { return pullAgain ? reopened->linked()->pull_all(false) : int(HVErrC_ok); });
        if (pulled.failed()) return {"pull failed: " + pulled.text()};
        std::vector<std::string> out;
        for (int i = 0; i < reopened->object_slot_count(); ++i) {
            const HVVariable* variable = reopened->object_at(i)->find_variable("t", false);
            if (reopened->object_at(i)->state() != 'D' && variable != nullptr) out.push_back(variable->value());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Beta's texts after its next start and first pass, in a child: the pull
    // leaves this process as it was for the children after it.
    std::vector<std::string> pulled_in_child() {
        const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            for (const std::string& text : reopened_beta(true)) channel.send("text " + text);
            return 0;
        });
        std::vector<std::string> texts;
        for (const std::string& line : end.lines)
            if (line.compare(0, 5, "text ") == 0) texts.push_back(line.substr(5));
        return texts;
    }

    static int points_of(const hvtest::ChildEnd& end) {
        int points = 0;
        for (const std::string& line : end.lines)
            if (line.compare(0, 7, "points ") == 0) points = std::stoi(line.substr(7));
        return points;
    }


    using AfterPull = std::function<int(HVDatabase&, hvtest::ChildChannel&)>;

    // Beta's next start in a child: it opens the file and merges with the
    // number-th call of the fault's kind failing (0: none, the calls counted,
    // "calls" at the end); then `after`, under no fault, ends the child.
    hvtest::ChildEnd pull_under_fault(HVIosSeam::Call call, int error, int number, const AfterPull& after) {
        return hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            hvtest::QuietErrors quiet;
            HVDatabase beta(reltest::kAppType);
            if (reltest::open_database(beta, path(kBeta)).failed()) return 2;
            {
                HVTestIosSeam seam;
                if (number > 0) seam.fail_kind(call, error, number);
                reltest::attempt([&] { return beta.linked()->pull_all(true); });
                channel.send("calls " + std::to_string(seam.count(call)));
            }
            return after ? after(beta, channel) : 0;
        });
    }

    // Beta merges from the same disk with each call of each kind failing in
    // turn, then runs `after`; `check` judges each run.
    void fault_everywhere(const std::function<void(const std::string&, const hvtest::ChildEnd&)>& check,
                          const AfterPull& after = AfterPull()) {
        as(kBeta);
        tick();
        reltest::FolderCopy start;
        start.take({m_hosts[kBeta].home()});
        const struct {
            HVIosSeam::Call call;
            int error;
        } faults[] = {{HVIosSeam::Write, ENOSPC}, {HVIosSeam::Sync, EIO}, {HVIosSeam::Rename, EACCES},
                      {HVIosSeam::SyncFolder, EIO}};
        for (const auto& fault : faults) {
            start.put_back();
            const hvtest::ChildEnd whole = pull_under_fault(fault.call, fault.error, 0, AfterPull());
            ASSERT_EQ(0, whole.exitCode) << whole.describe();
            int calls = 0;
            for (const std::string& line : whole.lines)
                if (line.compare(0, 6, "calls ") == 0) calls = std::stoi(line.substr(6));
            for (int number = 1; number <= calls; ++number) {
                start.put_back();
                const hvtest::ChildEnd end = pull_under_fault(fault.call, fault.error, number, after);
                check(std::string(HVIosSeam::call_name(fault.call)) + " " + std::to_string(number) + " of " +
                          std::to_string(calls) + ": " + end.describe(),
                      end);
            }
        }
        start.put_back();
    }

    // Beta merges, killed at every call that changes the disk under each
    // loss: reopened, it holds the state before or after the merge; with
    // mergesAgain, its next pass then brings it to the state after.
    void kill_everywhere(const std::vector<std::string>& before, const std::vector<std::string>& after,
                         const std::vector<HVPowerLoss>& losses, bool mergesAgain) {
        as(kBeta);
        tick();
        reltest::FolderCopy start;
        start.take({m_hosts[kBeta].home()});
        // Every run, the counting one too, starts from the same restored disk.
        start.put_back();
        const hvtest::ChildEnd whole = merge_in_child(HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::None});
        ASSERT_EQ(0, whole.exitCode) << whole.describe();
        EXPECT_EQ(after, reopened_beta());
        const int points = points_of(whole);
        ASSERT_GT(points, 0) << whole.describe();
        for (HVPowerLoss loss : losses)
            for (int number = 1; number <= points; ++number) {
                start.put_back();
                const hvtest::ChildEnd end = merge_in_child(HVCrashPoint{number, HVCrashPoint::Before, loss});
                const std::string where = "loss " + std::to_string(static_cast<int>(loss)) + ", before disk call " +
                                          std::to_string(number) + " of " + std::to_string(points) + ": " +
                                          end.describe();
                ASSERT_EQ(SIGKILL, end.signal) << where;
                const std::vector<std::string> state = reopened_beta();
                EXPECT_TRUE(state == before || state == after)
                    << where << "\nreopened: " << ::testing::PrintToString(state);
                if (mergesAgain) EXPECT_EQ(after, pulled_in_child()) << where;
            }
        start.put_back();
    }
};

// Alpha adds a record and edits the shared one; beta adds a record of its
// own under the same id, which the merge moves to a fresh id. A kill at
// any call of the merge's save leaves beta before the merge (and its next
// pass merges again) or after it, each record once.
TEST_F(LinkedCrash, AKillAtAnyCallOfAMergesSaveLeavesItWholeOrToBeMergedAgain) {
    share_base();
    add(kAlpha, "alpha only");
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    add(kBeta, "beta only");
    kill_everywhere({"base", "beta only"}, {"alpha only", "base edited", "beta only"},
                    {HVPowerLoss::None, HVPowerLoss::DropUnsynced}, true);
}

// A disk call of the merge that fails: beta's next start finds the state
// before the merge or after it, and its next pass brings it to the state after.
TEST_F(LinkedCrash, AFaultAtAnyCallOfAMergesSaveLeavesItWholeOrToBeMergedAgain) {
    share_base();
    add(kAlpha, "alpha only");
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    add(kBeta, "beta only");
    const std::vector<std::string> before = {"base", "beta only"};
    const std::vector<std::string> after = {"alpha only", "base edited", "beta only"};
    fault_everywhere([&](const std::string& where, const hvtest::ChildEnd& end) {
        ASSERT_EQ(0, end.exitCode) << where;
        const std::vector<std::string> state = reopened_beta();
        EXPECT_TRUE(state == before || state == after) << where << "\nreopened: " << ::testing::PrintToString(state);
        EXPECT_EQ(after, pulled_in_child()) << where;
    });
}

// A merge whose save failed, then a commit, then a kill before any save
// succeeds: the commit's step must not tell that the merge happened without
// the records it took in, or the next pull finds "No new data to merge" and
// the other computer's edits never arrive.
TEST_F(LinkedCrash, ACommitAfterAMergesFailedSaveThenAKillLosesNoMergedEdit) {
    share_base();
    add(kAlpha, "alpha only");
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    add(kBeta, "beta only");
    const auto commit_and_kill = [](HVDatabase& beta, hvtest::ChildChannel& channel) {
        std::unique_ptr<hvtest::TestNode> node(new hvtest::TestNode());
        node->add_variable(new HVVariable("t", "beta later", true));
        const reltest::Attempt added = reltest::attempt([&] {
            const int status = beta.add_object(node.get(), nullptr, std::string(), std::string(), -1, "Add", -1);
            if (!is_error(status)) node.release();
            return status;
        });
        return reltest::end_after_operations(beta, added, true, channel);
    };
    fault_everywhere(
        [&](const std::string& where, const hvtest::ChildEnd& end) {
            ASSERT_EQ(SIGKILL, end.signal) << where;
            EXPECT_EQ(std::vector<std::string>({"alpha only", "base edited", "beta later", "beta only"}),
                      pulled_in_child())
                << where;
        },
        commit_and_kill);
}

// A merge whose save failed at any call, even its save mark after the
// rename, then a save that succeeds and a kill: the file reopens with every
// record the merge took in, once, without a pull.
TEST_F(LinkedCrash, ASaveAfterAMergesFailedSaveThenAKillKeepsTheMergeWhole) {
    share_base();
    add(kAlpha, "alpha only");
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    add(kBeta, "beta only");
    const std::vector<std::string> after = {"alpha only", "base edited", "beta only"};
    const auto save_and_kill = [](HVDatabase& beta, hvtest::ChildChannel& channel) {
        const reltest::Attempt saved = reltest::attempt([&] { return beta.save(true, false, false); });
        return reltest::end_after_operations(beta, saved, true, channel);
    };
    fault_everywhere(
        [&](const std::string& where, const hvtest::ChildEnd& end) {
            ASSERT_EQ(SIGKILL, end.signal) << where;
            EXPECT_EQ(after, reopened_beta()) << where;
        },
        save_and_kill);
}

// An operation that returned is on disk, a merge too: for every prefix of
// beta's script (a commit, the pull that merges, an edit, a save), a kill
// right after it leaves what a clean close leaves.
TEST_F(LinkedCrash, AKillAfterAnyPrefixWithAMergeLeavesWhatACleanCloseLeaves) {
    share_base();
    add(kAlpha, "alpha only");
    edit(kAlpha, m_base, "base edited");
    save(kAlpha);
    as(kBeta);
    tick();
    const std::vector<std::function<int(HVDatabase&)>> script = {
        [](HVDatabase& beta) {
            std::unique_ptr<hvtest::TestNode> node(new hvtest::TestNode());
            node->add_variable(new HVVariable("t", "beta only", true));
            const int status = beta.add_object(node.get(), nullptr, std::string(), std::string(), -1, "Add", -1);
            if (!is_error(status)) node.release();
            return status;
        },
        [](HVDatabase& beta) { return beta.linked()->pull_all(false); },
        [this](HVDatabase& beta) {
            const int id = m_base;
            const int begun = beta.begin_edit(id, false, 1);
            if (is_error(begun)) return begun;
            beta.find_object(id)->set_variable("t", "base edited here", false);
            beta.find_object(id)->mark_modified(HV_LOCATION, true);
            return beta.commit_edit(id, "Edit");
        },
        [](HVDatabase& beta) { return beta.save(true, false, false); },
    };
    const std::vector<std::vector<std::string>> states = {{"base"},
                                                          {"base", "beta only"},
                                                          {"alpha only", "base edited", "beta only"},
                                                          {"alpha only", "base edited here", "beta only"},
                                                          {"alpha only", "base edited here", "beta only"}};
    reltest::FolderCopy start;
    start.take({m_hosts[kBeta].home()});
    for (size_t prefix = 0; prefix <= script.size(); ++prefix) {
        std::vector<std::string> reopened[2];
        for (const bool killed : {true, false}) {
            start.put_back();
            const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
                hvtest::QuietErrors quiet;
                HVDatabase beta(reltest::kAppType);
                reltest::Attempt done = reltest::open_database(beta, path(kBeta));
                for (size_t n = 0; n < prefix && !done.failed(); ++n)
                    done = reltest::attempt([&] { return script[n](beta); });
                return reltest::end_after_operations(beta, done, killed, channel);
            });
            ASSERT_EQ(killed ? SIGKILL : 0, killed ? end.signal : end.exitCode) << prefix << ": " << end.describe();
            reopened[killed ? 0 : 1] = reopened_beta();
        }
        EXPECT_EQ(reopened[1], reopened[0]) << "after " << prefix << " operations, killed and closed";
        EXPECT_EQ(states[prefix], reopened[1]) << "after " << prefix << " operations";
    }
    start.put_back();
}

TEST_F(LinkedCrash, AKillOrPowerLossAtAnyCallOfAMergeKeepsTheCommittedEdit) {
    diverge();
    kill_everywhere({"base", "beta only"}, {"base edited", "beta only"},
                    {HVPowerLoss::None, HVPowerLoss::DropUnsynced, HVPowerLoss::KeepNamesDropData}, false);
}

}  // namespace linkedcrash
