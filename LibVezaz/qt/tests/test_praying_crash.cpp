// A process killed the moment the "Prayed" commit returns loses nothing: the
// next opening takes the dead holder's lock and shows the prayer prayed today.
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/store/hvlockfile.h"
#include "LibVezaz/qt/tests/prayingtestsupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class PrayingCrash : public ::testing::Test {
protected:
    hvguitest::WindowSettings settings{"prayingcrash"};
    PrayingCrash() : manager(new HVWidgetMgrQt(&window)) {
        window.setCentralWidget(manager);
        window.show();
    }
    hvguitest::CountingWindow window;
    HVWidgetMgrQt* manager;
};

TEST_F(PrayingCrash, APrayerCommittedBeforeAKillIsPrayedOnReopening) {
    const std::string file = hvtest::fresh_dir("prayingcrash") + "/Crash.hvprayer";
    int prayerId = -1;
    {
        // Made the day before, so that only the screen marks it prayed today.
        const vzqt::FixedNow yesterday(HVDate::from_fields(2026, 2, 8, 8, 0, 0, 0, 0));
        HVVezaz database("HarvoltPrayer");
        ASSERT_EQ(database.create(file, true), HVErrC_ok);
        HVDPrayerType* type = nullptr;
        ASSERT_EQ(database.prayer_mgr()->new_prayer_type(type), HVErrC_ok);
        HVDPrayer* prayer = nullptr;
        ASSERT_EQ(database.prayer_mgr()->new_prayer(prayer, type->id()), HVErrC_ok);
        prayer->set_summary("Healing");
        prayerId = prayer->id();
        ASSERT_EQ(database.save_changes("Add Prayer"), HVErrC_ok);
    }
    const vzqt::FixedNow today(vzqt::at(9, 0));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HVLockFile lock;
        HVVezaz database("HarvoltPrayer");
        if (lock.lock(file, false) != HVErrC_ok) _exit(2);
        if (database.open(file, false, std::string(), true, true, false) != HVErrC_ok) _exit(3);
        HVIdList ids;
        ids.append(HVId(prayerId, 0, 0));
        // Immediate: the prayer is marked and committed before the screen opens.
        HVDPrayerPrayQt::open(&database, ids, 0, true, -1, &window);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    HVLockFile lock;
    HVVezaz reopened("HarvoltPrayer");
    vzqt::open_after_kill(reopened, lock, file);
    const HVDPrayer* prayer = reopened.prayer_mgr()->find_prayer(prayerId);
    ASSERT_NE(prayer, nullptr);
    EXPECT_TRUE(prayer->prayed_today());
    EXPECT_EQ(prayer->last_prayer(), vzqt::at(9, 0));
    EXPECT_EQ(reopened.undo_label(), "Prayed");
    lock.unlock();
}

}  // namespace
