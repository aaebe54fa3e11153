// A merge from a linked copy killed at every call that changes the disk, with
// or without a power loss that drops what was not synced: the file reopened
// as the program does holds the committed edit the merge folds in, either as
// before the merge or as after it.
#include "LibDatabase/tests/linkedtestsupport.h"
#include "LibDatabase/tests/reliabletestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"

#include <gtest/gtest.h>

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
            const reltest::Attempt merged = reltest::attempt([&] { return beta.pull_linked_copies(true); });
            channel.send("merged " + merged.text());
            channel.send("points " + std::to_string(seam.points()));
            return 0;
        });
    }

    // Beta's texts as its next start reads them, answering "Delete" to the
    // question about left-over files as a user would.
    std::vector<std::string> reopened_beta() {
        hvtest::QuietErrors quiet;
        std::unique_ptr<HVDatabase> reopened;
        const reltest::Attempt opened = reltest::reopen(reopened, path(kBeta));
        if (opened.failed()) return {"open failed: " + opened.text()};
        std::vector<std::string> out;
        for (int i = 0; i < reopened->object_slot_count(); ++i) {
            const HVVariable* variable = reopened->object_at(i)->find_variable("t", false);
            if (reopened->object_at(i)->state() != 'D' && variable != nullptr) out.push_back(variable->value());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(LinkedCrash, AKillOrPowerLossAtAnyCallOfAMergeKeepsTheCommittedEdit) {
    diverge();
    as(kBeta);
    tick();
    reltest::FolderCopy start;
    start.take({m_hosts[kBeta].home()});
    const std::vector<std::string> before = {"base", "beta only"};
    const std::vector<std::string> after = {"base edited", "beta only"};
    // Every run, the counting one too, starts from the same restored disk.
    start.put_back();
    const hvtest::ChildEnd whole = merge_in_child(HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::None});
    ASSERT_EQ(0, whole.exitCode) << whole.describe();
    EXPECT_EQ(after, reopened_beta());
    int points = 0;
    for (const std::string& line : whole.lines)
        if (line.compare(0, 7, "points ") == 0) points = std::stoi(line.substr(7));
    ASSERT_GT(points, 0) << whole.describe();
    for (HVPowerLoss loss : {HVPowerLoss::None, HVPowerLoss::DropUnsynced, HVPowerLoss::KeepNamesDropData})
        for (int number = 1; number <= points; ++number) {
            start.put_back();
            const hvtest::ChildEnd end = merge_in_child(HVCrashPoint{number, HVCrashPoint::Before, loss});
            const std::string where = "loss " + std::to_string(static_cast<int>(loss)) + ", before disk call " +
                                      std::to_string(number) + " of " + std::to_string(points) + ": " +
                                      end.describe();
            ASSERT_EQ(SIGKILL, end.signal) << where;
            const std::vector<std::string> state = reopened_beta();
            EXPECT_TRUE(state == before || state == after) << where << "\nreopened: " << ::testing::PrintToString(state);
        }
    start.put_back();
}

}  // namespace linkedcrash
