// A restore killed at any disk call, or cut by a power loss: reopened as the
// program does, the file holds the data before the restore or the snapshot,
// and the data before the restore is never lost (the safety copy holds it
// from the moment the file is first touched).
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/tests/snapshottestsupport.h"
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using reltest::Attempt;

class SnapshotCrash : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = hvtest::fresh_dir("Snapshot.Crash");
        m_file = folder + "/prayers.hvdb";
        m_snapshot = folder + "/snapshot.hvdb";
        QDir(QString::fromStdString(reltest::companion_folder(m_file))).removeRecursively();
        hvtest::QuietErrors quiet;
        std::vector<int> ids;
        ASSERT_FALSE(reltest::make_database(m_file, 2, ids).failed());
        ASSERT_TRUE(hvtest::write_file(m_snapshot, hvtest::read_file(m_file)));
        // The edit is in the session only when the restore starts.
        HVDatabase database(reltest::kAppType);
        ASSERT_FALSE(reltest::open_database(database, m_file).failed());
        m_snapshotState = reltest::state_of(database);
        ASSERT_FALSE(reltest::edit(database, ids[0], "a1").failed());
        m_editedState = reltest::state_of(database);
        m_folders = {folder, reltest::companion_folder(m_file)};
    }

    // The child opens the file, restores, and tells how many disk-changing
    // calls it made.
    int child(const HVCrashPoint& point, hvtest::ChildChannel& channel) {
        hvtest::QuietErrors quiet;
        HVCrashSeam seam(point, m_folders);
        HVDatabase database(reltest::kAppType);
        if (reltest::open_database(database, m_file).failed()) return 2;
        std::string safetyCopy;
        const Attempt restored =
            reltest::attempt([&] { return database.files()->restore_snapshot(m_snapshot, safetyCopy); });
        if (restored.failed()) {
            channel.send("failed: " + restored.text());
            return 3;
        }
        channel.send("points " + std::to_string(seam.points()));
        return 0;
    }

    std::string m_file;
    std::string m_snapshot;
    std::vector<std::string> m_folders;
    std::string m_snapshotState;
    std::string m_editedState;
};

TEST_F(SnapshotCrash, AKillOrPowerLossAtAnyPointLosesNothing) {
    reltest::FolderCopy start;
    start.take(m_folders);
    const hvtest::ChildEnd whole = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
        return child(HVCrashPoint{0, HVCrashPoint::Before, HVPowerLoss::None}, channel);
    });
    ASSERT_EQ(0, whole.exitCode) << whole.describe();
    ASSERT_EQ(1u, whole.lines.size()) << whole.describe();
    const int points = std::stoi(whole.lines[0].substr(std::string("points ").size()));
    ASSERT_GT(points, 3);
    const std::string safety = companion_file_path(m_file) + ".bkc";
    for (HVPowerLoss loss : {HVPowerLoss::None, HVPowerLoss::DropUnsynced})
        for (int number = 1; number <= points; ++number) {
            start.put_back();
            const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
                return child(HVCrashPoint{number, HVCrashPoint::Before, loss}, channel);
            });
            const std::string where = std::string(loss == HVPowerLoss::None ? "kill" : "power loss") +
                                      " before disk call " + std::to_string(number) + ": " + end.describe();
            ASSERT_EQ(SIGKILL, end.signal) << where;
            hvtest::QuietErrors quiet;
            const std::string reopened = reltest::reopened_state(m_file);
            EXPECT_TRUE(reopened == m_editedState || reopened == m_snapshotState) << where << "\nreopened: " << reopened;
            if (reopened != m_editedState) {
                EXPECT_EQ(m_editedState, snaptest::file_state(safety)) << where;
            }
        }
    start.put_back();
}

}  // namespace
