// The crash seam itself, on plain files: what a kill leaves, and what a power
// loss keeps of synced and unsynced writes and renames. The database tests
// trust it to model the disk.
#include "tests/support/childprocesstestsupport.h"
#include "tests/support/crashseamtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The work a child does before the crash: "old" holds "synced" (written and
// synced before the seam), then "kept" is made and synced with its folder,
// "old" gets an unsynced tail, "new" is made and synced but its folder is not,
// "kept" is renamed to "moved", and "plain" is written without any sync.
void work(const std::string& dir) {
    HVIosSeam& seam = HVIosSeam::current();
    auto write_file = [&](const std::string& name, const char* text, int flags, bool sync) {
        const int fd = seam.open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | flags, 0600);
        seam.write_all(fd, text, std::string(text).size());
        if (sync) seam.sync(fd);
        seam.close(fd);
    };
    write_file("kept", "kept", O_TRUNC, true);
    seam.sync_folder(dir);
    write_file("old", "+tail", O_APPEND, false);
    write_file("new", "new", O_TRUNC, true);
    seam.rename((dir + "/kept").c_str(), (dir + "/moved").c_str());
    write_file("plain", "plain", O_TRUNC, false);
}

// "name=content" of each file of the folder, "name=-" for a missing one.
std::string files_of(const std::string& dir) {
    std::string text;
    for (const char* name : {"old", "kept", "moved", "new", "plain"}) {
        struct stat status;
        const std::string path = dir + "/" + name;
        text += std::string(text.empty() ? "" : " ") + name + "=" +
                (::stat(path.c_str(), &status) == 0 ? hvtest::read_file(path) : "-");
    }
    return text;
}

struct LossCase {
    const char* name;
    HVPowerLoss loss;
    const char* expected;
};

// The crash comes at the first call after the work, so the loss applies to
// all of it; a first child counts the work's calls.
class PowerLossAtTheEnd : public ::testing::TestWithParam<LossCase> {};

TEST_P(PowerLossAtTheEnd, TheDiskHoldsWhatWasSynced) {
    const LossCase& c = GetParam();
    const std::string dir = hvtest::fresh_dir(std::string("Reliable.PowerLossAtTheEnd.") + c.name);
    ASSERT_TRUE(hvtest::write_file(dir + "/old", "synced"));
    int points = 0;
    {
        const std::string probe = hvtest::fresh_dir("Reliable.PowerLossProbe");
        ASSERT_TRUE(hvtest::write_file(probe + "/old", "synced"));
        const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            HVCrashSeam seam(HVCrashPoint{0, HVCrashPoint::Before, c.loss}, {probe});
            work(probe);
            channel.send(std::to_string(seam.points()));
            return 0;
        });
        ASSERT_EQ(1u, end.lines.size()) << end.describe();
        points = std::stoi(end.lines[0]);
    }
    const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel&) {
        HVCrashSeam seam(HVCrashPoint{points + 1, HVCrashPoint::Before, c.loss}, {dir});
        work(dir);
        HVIosSeam::current().unlink((dir + "/missing").c_str());
        return 0;
    });
    ASSERT_EQ(SIGKILL, end.signal) << end.describe();
    EXPECT_EQ(c.expected, files_of(dir));
}

const LossCase kLossCases[] = {
    {"None", HVPowerLoss::None, "old=synced+tail kept=- moved=kept new=new plain=plain"},
    {"DropUnsynced", HVPowerLoss::DropUnsynced, "old=synced kept=kept moved=- new=- plain=-"},
    {"KeepNamesDropData", HVPowerLoss::KeepNamesDropData, "old=synced kept=- moved=kept new=new plain="},
};

INSTANTIATE_TEST_SUITE_P(Reliable, PowerLossAtTheEnd, ::testing::ValuesIn(kLossCases),
                         [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

TEST(CrashSeam, KillsBeforeOrAfterTheChosenCall) {
    const std::string dir = hvtest::fresh_dir("Reliable.CrashSeam");
    for (HVCrashPoint::Moment moment : {HVCrashPoint::Before, HVCrashPoint::After}) {
        ASSERT_TRUE(hvtest::write_file(dir + "/a", "a"));
        const hvtest::ChildEnd end = hvtest::run_in_child([&](hvtest::ChildChannel& channel) {
            HVCrashSeam seam(HVCrashPoint{2, moment, HVPowerLoss::None}, {dir});
            HVIosSeam& io = HVIosSeam::current();
            io.sync_folder(dir);
            channel.send("first");
            io.rename((dir + "/a").c_str(), (dir + "/b").c_str());
            channel.send("second");
            return 0;
        });
        EXPECT_EQ(SIGKILL, end.signal) << end.describe();
        EXPECT_EQ(std::vector<std::string>{"first"}, end.lines);
        struct stat status;
        EXPECT_EQ(moment == HVCrashPoint::After, ::stat((dir + "/b").c_str(), &status) == 0);
        ::unlink((dir + "/b").c_str());
    }
}

}  // namespace
