// The edit lock and the change counter: one owner at a time, locks never
// copied, stamps above marks.
#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvlockable.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string dump_of(const HVLockable& lock, int indent = 0) {
    std::ostringstream out;
    lock.dump(out, indent);
    return out.str();
}

std::string dump_of(const HVUpdateCounter& counter) {
    std::ostringstream out;
    counter.dump(out, 0);
    return out.str();
}

// A free lock shows owner -1 and state 1; a held one shows its owner's id and state 0.
const char* const kUnlockedDump = "HVLockable\n id:    -1\n state: 1\n";

// Refusals are reported at severity 3 and thrown; the tests catch them, unprinted.
class LockTest : public ::testing::Test {
    // A fixture member, so it is in place before each test body starts and lasts until the test
    // ends.
    hvtest::QuietErrors m_quiet;
};

TEST_F(LockTest, FreshLockIsFreeWithoutOwner) {
    HVLockable lock;
    EXPECT_FALSE(lock.is_locked());
    EXPECT_EQ(dump_of(lock), kUnlockedDump);
    // Each indent level adds four spaces: level 2 puts eight before the title and nine before the
    // fields.
    EXPECT_EQ(dump_of(lock, 2), "        HVLockable\n         id:    -1\n         state: 1\n");
}

TEST_F(LockTest, HeldLockRefusesEveryOwnerAndKeepsTheFirst) {
    HVLockable lock;
    EXPECT_EQ(lock.lock(7), HVErrC_ok);
    EXPECT_TRUE(lock.is_locked());
    struct Case {
        int id;
        const char* message;
    };
    // Id 7 already holds the lock and is refused like the stranger 9, so an owner cannot lock
    // twice.
    for (const Case& c : {Case{7, "Could not lock for ID 7"}, Case{9, "Could not lock for ID 9"}}) {
        const HVErrDetails refused = hvtest::thrown_detail([&] { lock.lock(c.id); });
        EXPECT_EQ(refused.message(0), c.message);
        EXPECT_EQ(refused.code(), HVErrC_ObjectLocked);
        EXPECT_EQ(refused.severity(), 3);
    }
    // The refused attempts left the owner at 7; neither call overwrote it.
    EXPECT_EQ(dump_of(lock), "HVLockable\n id:    7\n state: 0\n");
}

TEST_F(LockTest, UnlockFreesOnceThenRefuses) {
    HVLockable lock;
    lock.lock(3);
    EXPECT_EQ(lock.unlock(), HVErrC_ok);
    EXPECT_FALSE(lock.is_locked());
    EXPECT_EQ(dump_of(lock), kUnlockedDump);
    // The second unlock throws and does not return a code. The lock remains free and, as the last
    // check shows, can still be taken.
    const HVErrDetails refused = hvtest::thrown_detail([&] { lock.unlock(); });
    EXPECT_EQ(refused.message(0), "Object already unlocked.");
    EXPECT_EQ(refused.code(), HVErrC_ObjectNotLocked);
    EXPECT_EQ(refused.severity(), 3);
    EXPECT_EQ(dump_of(lock), kUnlockedDump);
    EXPECT_EQ(lock.lock(4), HVErrC_ok);
}

TEST_F(LockTest, LockStateIsNeverCopied) {
    HVLockable held;
    held.lock(5);
    // A copy of a held lock starts free, as if newly made.
    HVLockable copy(held);
    EXPECT_FALSE(copy.is_locked());
    EXPECT_EQ(dump_of(copy), kUnlockedDump);
    HVLockable assigned;
    assigned.lock(6);
    // Assigning a free lock to a held one does not release it: owner 6 stays. The assignment below
    // shows the reverse, where a free lock does not become held.
    assigned = HVLockable();
    EXPECT_EQ(dump_of(assigned), "HVLockable\n id:    6\n state: 0\n");
    HVLockable freed;
    freed = held;
    EXPECT_FALSE(freed.is_locked());
}

TEST_F(LockTest, ConcurrentLocksLetExactlyOneOwnerIn) {
    HVLockable lock;
    // Atomic because several threads could increment it at once if the lock let more than one in.
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int id = 0; id < 8; ++id) {
        // The id is captured by value because the loop variable changes while threads run. The
        // lock and the count can be taken by reference since all threads are joined before they go
        // out of scope.
        threads.emplace_back([&lock, &taken, id] {
            // The losing threads get an exception, and one that escaped a thread function would
            // end the whole program.
            try {
                if (lock.lock(id) == HVErrC_ok) ++taken;
            } catch (const HVErrDetails&) {
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Nobody unlocks, so one success among the eight attempts is the only right result, whichever
    // thread comes first.
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(lock.is_locked());
}

TEST(ChangeCounter, FreshObjectHasNeverChanged) {
    HVUpdateCounter counter;
    EXPECT_EQ(counter.last_update(), -1);
    // The comparison is strict: the initial stamp -1 is not above -1, but it is above -2.
    EXPECT_FALSE(counter.updated_since(-1));
    EXPECT_TRUE(counter.updated_since(-2));
}

TEST(ChangeCounter, BumpAdvancesTheSharedCounterIntoTheStamp) {
    HVUpdateCounter first;
    HVUpdateCounter second;
    // Passing false reads the shared counter without advancing it. Other tests in the same process
    // move it too, so expectations are relative to this value.
    const int before = HVUpdateCounter::main_counter(false);
    EXPECT_EQ(first.bump(), before + 1);
    EXPECT_EQ(first.last_update(), before + 1);
    EXPECT_EQ(second.bump(), before + 2);
    EXPECT_EQ(HVUpdateCounter::main_counter(false), before + 2);
    // The second object's bump moves the shared counter but not the stamp the first already holds.
    EXPECT_EQ(first.last_update(), before + 1);
}

TEST(ChangeCounter, ChangesAfterAMarkStandAboveIt) {
    HVUpdateCounter changed;
    HVUpdateCounter untouched;
    untouched.bump();
    const int before = HVUpdateCounter::main_counter(false);
    // Passing true advances the counter and returns the new value as the mark. If untouched was
    // stamped 5, the mark is 6 and the next bump gives 7: 7 is above the mark, 5 is not.
    const int mark = HVUpdateCounter::main_counter(true);
    EXPECT_EQ(mark, before + 1);
    EXPECT_EQ(HVUpdateCounter::main_counter(false), mark);
    changed.bump();
    EXPECT_EQ(changed.last_update(), mark + 1);
    EXPECT_TRUE(changed.updated_since(mark));
    EXPECT_FALSE(untouched.updated_since(mark));
}

TEST(ChangeCounter, SetLastUpdateLeavesTheCounterAlone) {
    HVUpdateCounter counter;
    const int before = HVUpdateCounter::main_counter(false);
    counter.set_last_update(3);
    EXPECT_EQ(counter.last_update(), 3);
    EXPECT_EQ(HVUpdateCounter::main_counter(false), before);
}

TEST(ChangeCounter, DumpShowsCounterTimeOfLastAdvanceAndStamp) {
    // Has to be set up before the bump, as the dump shows the time of the counter's last advance
    // and not the time of dumping.
    HVFixedClock clock(1709640000);
    HVUpdateCounter counter;
    const std::string stamp = std::to_string(counter.bump());
    EXPECT_EQ(dump_of(counter), "HVUpdateCounter\n mainCounter: " + stamp + "\n lastTime:    1709640000\n lastUpdate:  " +
                                    stamp + "\n");
}

// In a process of its own (the test program started again), before any change.
TEST(ChangeCounter, StartsAtZero) {
    // The threadsafe style runs the test program anew for the child. A plain fork would inherit a
    // counter that earlier tests had already advanced.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The counter's value becomes the exit code, so a start value of 1, for instance, would fail
    // the check for 0.
    EXPECT_EXIT(std::exit(HVUpdateCounter::main_counter(false)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
