// The record's parts every stored record holds, pinned so that a member or a
// table of virtual operations added to one shows here.
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvlockable.h"
#include "LibDatabase/db/hvupdatecounter.h"

#include <gtest/gtest.h>

#include <sstream>

static_assert(sizeof(HVLockable) == sizeof(std::uint64_t), "a lock is its one word");
static_assert(sizeof(HVUpdateCounter) == sizeof(int), "a stamp is its one number");
static_assert(sizeof(void*) != 8 || sizeof(HVDBObject) <= 56, "the record grew");

TEST(RecordLayout, LockAndStampDumpAsTheirOwnParts) {
    HVDBObject record;
    record.bump();
    ASSERT_EQ(record.lock(7), 0);
    std::ostringstream lock;
    std::ostringstream stamp;
    static_cast<const HVLockable&>(record).dump(lock, 0);
    static_cast<const HVUpdateCounter&>(record).dump(stamp, 0);
    EXPECT_NE(lock.str().find("HVLockable"), std::string::npos);
    EXPECT_NE(stamp.str().find("HVUpdateCounter"), std::string::npos);
    EXPECT_TRUE(record.is_locked());
    EXPECT_EQ(record.unlock(), 0);
}
