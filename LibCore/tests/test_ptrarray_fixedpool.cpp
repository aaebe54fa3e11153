#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "LibCore/ptrarray/hvfixedpool.h"

namespace {

bool pool_block_aligned(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t) == 0;
}

// Blocks from several slabs, each filled whole with its own byte: no block
// overlaps another, and each is as large as asked.
TEST(FixedPool, BlocksAreAlignedAndApartAcrossSlabs) {
    for (std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{17}, std::size_t{136},
                             std::size_t{70000}}) {
        SCOPED_TRACE(size);
        HVFixedPool pool(size);
        EXPECT_GE(pool.block_size(), size);
        EXPECT_EQ(pool.block_size() % alignof(std::max_align_t), 0u);
        const int count = size > 1000 ? 4 : 2000;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(pool.allocate());
            ASSERT_TRUE(pool_block_aligned(block));
            std::memset(block, i % 251, size);
            blocks.push_back(block);
        }
        for (int i = 0; i < count; ++i)
            for (std::size_t at : {std::size_t{0}, size - 1}) ASSERT_EQ(blocks[i][at], i % 251);
        for (unsigned char* block : blocks) pool.release(block);
    }
}

TEST(FixedPool, ReleasedBlocksAreHandedOutAgain) {
    HVFixedPool pool(40);
    void* first = pool.allocate();
    void* second = pool.allocate();
    pool.release(first);
    pool.release(second);
    pool.release(nullptr);
    const std::set<void*> again{pool.allocate(), pool.allocate()};
    EXPECT_EQ(again, (std::set<void*>{first, second}));
}

// Two threads take and give back blocks of one pool at once; a block one
// thread holds is never handed to the other.
TEST(FixedPool, TwoThreadsNeverShareABlock) {
    HVFixedPool pool(sizeof(int));
    bool shared[2] = {false, false};
    auto work = [&pool, &shared](int mark) {
        std::vector<int*> held;
        for (int round = 0; round < 200; ++round) {
            for (int i = 0; i < 50; ++i) {
                held.push_back(static_cast<int*>(pool.allocate()));
                *held.back() = mark;
            }
            for (int* block : held) {
                if (*block != mark) shared[mark] = true;
                pool.release(block);
            }
            held.clear();
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    EXPECT_FALSE(shared[0]);
    EXPECT_FALSE(shared[1]);
}

#if defined(HV_ADDRESS_SANITIZER)
// A released block reads as freed memory, so a record's variable used after
// it was deleted is still reported although its memory is kept.
TEST(FixedPoolDeathTest, ReadingAReleasedBlockIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HVFixedPool pool(32);
    auto* block = static_cast<volatile char*>(pool.allocate());
    block[0] = 'x';
    pool.release(const_cast<char*>(block));
    EXPECT_DEATH((void)block[0], "use-after-poison");
}
#endif

}  // namespace
