// The fixed pool: aligned blocks across slabs, blocks handed out again,
// threads, reads of released blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LibCore/ptrarray/hvfixedpool.h"

namespace {

bool pool_block_aligned(const void* block, std::size_t alignment = alignof(std::max_align_t)) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

// Blocks from several slabs, each filled whole with its own byte: no block
// overlaps another, each is as large as asked and keeps the alignment asked for
// (at least a pointer's, for the free list), no more.
TEST(FixedPool, BlocksAreAlignedAndApartAcrossSlabs) {
    struct Case {
        std::size_t size;
        std::size_t alignment;
        std::size_t blockSize;
    };
    const std::size_t any = alignof(std::max_align_t);
    for (const Case& c : {Case{1, any, any}, Case{8, any, any}, Case{17, any, 2 * any}, Case{136, any, 144},
                          Case{70000, any, 70000}, Case{88, 8, 88}, Case{56, 8, 56}, Case{4, 4, 8}, Case{12, 4, 16},
                          Case{40, 32, 64}}) {
        SCOPED_TRACE(testing::Message() << c.size << " aligned " << c.alignment);
        HVFixedPool pool(c.size, c.alignment);
        EXPECT_EQ(pool.block_size(), c.blockSize);
        const int count = c.size > 1000 ? 4 : 2000;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(pool.allocate());
            ASSERT_TRUE(pool_block_aligned(block, std::max(c.alignment, alignof(void*))));
            std::memset(block, i % 251, c.size);
            blocks.push_back(block);
        }
        for (int i = 0; i < count; ++i)
            for (std::size_t at : {std::size_t{0}, c.size - 1}) ASSERT_EQ(blocks[i][at], i % 251);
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

// Enough blocks for more than three slabs of 64 KB.
std::size_t blocks_of_slabs(const HVFixedPool& pool) { return 3 * 64 * 1024 / pool.block_size() + 1; }

std::vector<void*> take(HVFixedPool& pool, std::size_t count) {
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i) blocks.push_back(pool.allocate());
    return blocks;
}

// The blocks cut one after the other from one slab, as runs of the order they
// were first handed out in.
std::vector<std::vector<void*>> slab_runs(const std::vector<void*>& blocks, std::size_t blockSize) {
    std::vector<std::vector<void*>> runs;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i == 0 || static_cast<char*>(blocks[i]) != static_cast<char*>(blocks[i - 1]) + blockSize)
            runs.emplace_back();
        runs.back().push_back(blocks[i]);
    }
    return runs;
}

std::vector<std::size_t> release_order(const char* name, std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (std::strcmp(name, "reversed") == 0) std::reverse(order.begin(), order.end());
    if (std::strcmp(name, "odd first") == 0)
        std::stable_partition(order.begin(), order.end(), [](std::size_t i) { return i % 2 == 1; });
    if (std::strcmp(name, "shuffled") == 0) std::shuffle(order.begin(), order.end(), std::mt19937(7));
    return order;
}

// Every block back, in any order: the next takings are the same blocks in the
// order they were first cut, so a load after an unload lies as the first did.
TEST(FixedPool, AllBlocksBackAreCutAgainInTheFirstOrder) {
    for (const char* order : {"in order", "reversed", "odd first", "shuffled"}) {
        for (std::size_t size : {std::size_t{24}, std::size_t{136}}) {
            SCOPED_TRACE(std::string(order) + " " + std::to_string(size));
            HVFixedPool pool(size);
            const std::vector<void*> first = take(pool, blocks_of_slabs(pool));
            ASSERT_GT(slab_runs(first, pool.block_size()).size(), 2u);
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i : release_order(order, first.size())) pool.release(first[i]);
                EXPECT_EQ(take(pool, first.size()), first);
            }
        }
    }
}

// A run of blocks taken under one lock is what as many single takings give:
// from a fresh pool, after every block is back, and from the holes of held slabs.
TEST(FixedPool, ARunTakesTheBlocksSingleTakingsWould) {
    for (const char* state : {"fresh", "all back", "holes"}) {
        SCOPED_TRACE(state);
        HVFixedPool singly(136);
        HVFixedPool inRuns(136);
        const std::size_t count = blocks_of_slabs(singly);
        std::vector<void*> heldSingly, heldInRuns;
        if (std::strcmp(state, "fresh") != 0) {
            heldSingly = take(singly, count);
            heldInRuns = take(inRuns, count);
            for (std::size_t i = 0; i < count; i += std::strcmp(state, "holes") == 0 ? 3 : 1) {
                singly.release(heldSingly[i]);
                inRuns.release(heldInRuns[i]);
            }
        }
        const std::vector<void*> single = take(singly, count);
        std::vector<void*> run(count);
        inRuns.allocate_run(count, run.data());
        ASSERT_EQ(std::set<void*>(run.begin(), run.end()).size(), count);
        // Each block as its place among those first taken from its pool.
        const auto places = [](const std::vector<void*>& blocks, const std::vector<void*>& first) {
            std::vector<std::ptrdiff_t> at;
            for (void* block : blocks) {
                const auto found = std::find(first.begin(), first.end(), block);
                at.push_back(found == first.end() ? -1 : found - first.begin());
            }
            return at;
        };
        const auto lengths = [](const std::vector<std::vector<void*>>& runs) {
            std::vector<std::size_t> sizes;
            for (const std::vector<void*>& r : runs) sizes.push_back(r.size());
            return sizes;
        };
        // Where each block lies in its slab of 64 KB.
        const auto offsets = [](const std::vector<void*>& blocks) {
            std::vector<std::uintptr_t> at;
            for (void* block : blocks) at.push_back(reinterpret_cast<std::uintptr_t>(block) % (64 * 1024));
            return at;
        };
        if (heldSingly.empty()) {
            EXPECT_EQ(lengths(slab_runs(run, inRuns.block_size())), lengths(slab_runs(single, singly.block_size())));
            EXPECT_EQ(offsets(run), offsets(single));
        } else {
            EXPECT_EQ(places(run, heldInRuns), places(single, heldSingly));
        }
        for (void* block : run) EXPECT_TRUE(pool_block_aligned(block));
    }
}

// Some blocks back while others are held: the blocks taken again are distinct,
// aligned, among those released, and come from the lowest slab with room
// before any later slab or a new one.
TEST(FixedPool, ReleasedBlocksOfHeldSlabsComeBackLowestFirst) {
    struct Case {
        const char* name;
        std::vector<std::size_t> slabs;  // whose blocks are released, all of them
        bool everyOther;                 // or only every other block of those
    };
    const std::vector<Case> cases = {
        {"middle slab emptied", {1}, false},
        {"first and last emptied", {2, 0}, false},
        {"holes in two slabs", {2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HVFixedPool pool(40);
        const std::vector<void*> first = take(pool, blocks_of_slabs(pool));
        const std::vector<std::vector<void*>> runs = slab_runs(first, pool.block_size());
        ASSERT_GE(runs.size(), 3u);
        for (std::size_t i = 0; i < first.size(); ++i) std::memset(first[i], static_cast<int>(i % 251), 40);
        std::vector<void*> released;
        for (std::size_t slab : c.slabs)
            for (std::size_t i = 0; i < runs[slab].size(); i += c.everyOther ? 2 : 1) {
                pool.release(runs[slab][i]);
                released.push_back(runs[slab][i]);
            }
        const std::vector<void*> again = take(pool, released.size());
        EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(released.begin(), released.end()));
        for (void* block : again) EXPECT_TRUE(pool_block_aligned(block));
        for (std::size_t i = 1; i < again.size(); ++i) {
            const auto slab_at = [&runs](void* block) {
                for (std::size_t slab = 0; slab < runs.size(); ++slab)
                    if (std::find(runs[slab].begin(), runs[slab].end(), block) != runs[slab].end()) return slab;
                return runs.size();
            };
            EXPECT_LE(slab_at(again[i - 1]), slab_at(again[i]));
        }
        const std::set<void*> freed(released.begin(), released.end());
        for (std::size_t i = 0; i < first.size(); ++i)
            if (freed.count(first[i]) == 0) {
                ASSERT_EQ(*static_cast<unsigned char*>(first[i]), i % 251);
            }
        void* fresh = pool.allocate();
        EXPECT_EQ(std::find(first.begin(), first.end(), fresh), first.end());
    }
}

// Threads take and give back blocks of one pool at once, in shuffled order and
// keeping some over rounds; a block one thread holds is never handed to another.
TEST(FixedPool, ThreadsNeverShareABlock) {
    for (int threads : {2, 8}) {
        SCOPED_TRACE(threads);
        HVFixedPool pool(sizeof(int));
        std::vector<char> shared(threads, 0);
        auto work = [&pool, &shared](int mark) {
            std::mt19937 random(mark);
            std::vector<int*> held;
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < 50; ++i) {
                    held.push_back(static_cast<int*>(pool.allocate()));
                    *held.back() = mark;
                }
                std::shuffle(held.begin(), held.end(), random);
                while (held.size() > 10) {
                    if (*held.back() != mark) shared[mark] = 1;
                    pool.release(held.back());
                    held.pop_back();
                }
            }
            for (int* block : held) pool.release(block);
        };
        std::vector<std::thread> others;
        for (int mark = 1; mark < threads; ++mark) others.emplace_back(work, mark);
        work(0);
        for (std::thread& other : others) other.join();
        EXPECT_EQ(std::count(shared.begin(), shared.end(), 1), 0);
    }
}

#if defined(HV_ADDRESS_SANITIZER)
// A released block reads as freed memory, so a record's variable used after
// it was deleted is still reported although its memory is kept.
TEST(FixedPoolDeathTest, ReadingAReleasedBlockIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Alone, its slab is all free and cut again; with a neighbour held, it stays on the list.
    for (bool neighbourHeld : {false, true}) {
        SCOPED_TRACE(neighbourHeld);
        HVFixedPool pool(32);
        auto* block = static_cast<volatile char*>(pool.allocate());
        void* neighbour = pool.allocate();
        if (!neighbourHeld) pool.release(neighbour);
        block[0] = 'x';
        pool.release(const_cast<char*>(block));
        EXPECT_DEATH((void)block[0], "use-after-poison");
        if (neighbourHeld) pool.release(neighbour);
    }
}
#endif

}  // namespace
