// The record's parts every stored record holds, pinned so that a member or a
// table of virtual operations added to one shows here.
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvlockable.h"
#include "LibDatabase/db/hvupdatecounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// A walk asks for the lines of records ahead of the one it reads: at every
// step of arrays of every length it reads only the array's own places (the
// sanitizer build sees any other read) and changes no record.
TEST(RecordLayout, PrefetchAheadReadsOnlyTheArrayAndChangesNothing) {
    for (int count = 0; count <= 40; ++count) {
        std::vector<std::unique_ptr<HVDBObject>> owned;
        for (int i = 0; i < count; ++i) owned.emplace_back(new HVDBObject);
        // Exactly the records, on the heap of their own: a read past them is seen.
        std::unique_ptr<HVDBObject*[]> records(new HVDBObject*[static_cast<size_t>(count)]);
        std::vector<std::string> before;
        for (int i = 0; i < count; ++i) {
            records[static_cast<size_t>(i)] = owned[static_cast<size_t>(i)].get();
            std::ostringstream dump;
            owned[static_cast<size_t>(i)]->dump(dump, 0);
            before.push_back(dump.str());
        }
        for (int at = 0; at < count; ++at) HVDBObject::prefetch_placements_ahead(records.get(), count, at);
        for (int i = 0; i < count; ++i) {
            std::ostringstream dump;
            owned[static_cast<size_t>(i)]->dump(dump, 0);
            EXPECT_EQ(dump.str(), before[static_cast<size_t>(i)]) << count << " " << i;
        }
    }
}
