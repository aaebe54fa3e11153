// The heap reserve: the heap's top with huge pages asked for, and the free huge pages counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "LibCore/ptrarray/hvheapreserve.h"

namespace {

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool hugeEligible = false;
};

// The mappings of the heap, with whether each may be backed by huge pages.
std::vector<Range> heap_mappings() {
    std::vector<Range> heap;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(smaps, line)) {
        unsigned long long begin = 0, end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2) {
            inHeap = line.find("[heap]") != std::string::npos;
            if (inHeap) heap.push_back({begin, end, false});
        } else if (inHeap && line.compare(0, 12, "THPeligible:") == 0) {
            heap.back().hugeEligible = line.find('1') != std::string::npos;
        }
    }
    return heap;
}

bool in_heap(const void* block) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (const Range& range : heap_mappings())
        if (at >= range.begin && at < range.end) return true;
    return false;
}

// The system gives huge pages to memory that asks for them.
bool huge_pages_on_request() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(setting, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

std::uintptr_t heap_end() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

// Blocks given back when a check ends, whatever it finds.
struct Blocks {
    std::vector<void*> held;
    ~Blocks() {
        for (void* block : held) std::free(block);
    }
};

// Run in a child of its own, whose heap the reserve may grow for good; the
// first failed check is its exit message.
void expect_in_child(std::string (*checks)()) {
    EXPECT_EXIT(
        {
            const std::string failed = checks();
            std::fputs(failed.c_str(), stderr);
            std::exit(failed.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

// Too little to be worth two huge pages: the heap stays as it is.
TEST(HeapReserve, LittleRoomLeavesTheHeapAlone) {
    expect_in_child([]() -> std::string {
        const std::uintptr_t before = heap_end();
        for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, (std::size_t{4} << 20) - 1})
            if (HVHeapReserve::reserve(bytes) != 0) return "reserved " + std::to_string(bytes);
        return heap_end() == before ? "" : "the heap grew";
    });
}

// With the system's allocator the heap grows once by the room, free blocks
// inside it or not, which asks for as many huge pages as the system has to
// spare and stays free at its top: a large block freed leaves it there for a
// second reserve to find, and the blocks made next are cut from it without
// the heap growing again. Under another allocator nothing is reserved and
// blocks are made as before.
TEST(HeapReserve, RoomIsTheHeapsTopWithHugePagesAskedFor) {
    expect_in_child([]() -> std::string {
        const std::size_t bytes = std::size_t{64} << 20;
        // Free blocks inside the heap, away from its top, as a program's earlier work leaves them.
        Blocks earlier;
        for (int i = 0; i < 40; ++i) earlier.held.push_back(std::malloc(100 * 1024));
        for (std::size_t i = 0; i < earlier.held.size(); i += 2) {
            std::free(earlier.held[i]);
            earlier.held[i] = nullptr;
        }
        void* probe = std::malloc(1000);
        const bool systemHeap = in_heap(probe);
        std::free(probe);
        const std::uintptr_t before = heap_end();
        const std::size_t reserved = HVHeapReserve::reserve(bytes);
        if (!systemHeap) return reserved == 0 ? "" : "reserved outside the system's heap";
        const std::uintptr_t grown = heap_end();
        if (::mallinfo2().keepcost < bytes) return "the heap's top has " + std::to_string(::mallinfo2().keepcost);
        if (reserved > bytes || reserved % (std::size_t{2} << 20) != 0) return "reserved " + std::to_string(reserved);
        if (reserved > 0 && huge_pages_on_request()) {
            bool asked = false;
            for (const Range& range : heap_mappings())
                asked = asked || (range.hugeEligible && range.end - range.begin >= reserved);
            if (!asked) return "no part of the heap asks for huge pages";
        }
        // A file's whole text, say: a block the allocator would have mapped on its own.
        char* text = static_cast<char*>(std::malloc(bytes / 8));
        const bool textInRoom = in_heap(text);
        std::free(text);
        if (!textInRoom) return "a large block was mapped on its own";
        if (HVHeapReserve::reserve(bytes) != 0 || heap_end() != grown) return "the room was not kept";
        Blocks blocks;
        for (int i = 0; i < 100000; ++i) {
            blocks.held.push_back(std::malloc(200));
            static_cast<char*>(blocks.held.back())[0] = 1;
        }
        return heap_end() == grown ? "" : "the blocks grew the heap";
    });
}

// Huge pages are asked for only as far as the system has them free: the
// count comes from its table of free blocks by order, where an order 9 block
// is one huge page and an order 10 block two, and the DMA zone's are left to
// the devices.
TEST(HeapReserve, FreeHugePagesAreCountedFromTheTableOfFreeBlocks) {
    struct Case {
        const char* table;
        std::size_t pages;
    };
    const Case cases[] = {
        {"Node 0, zone      DMA      0      0      0      0      0      0      0      0      1      1      3\n"
         "Node 0, zone    DMA32  34563  29815  14570   6054   1935    629     92     19     11     24      3\n"
         "Node 0, zone   Normal  56360  86004  17712   3443    803    183      4      0      0      5      2\n",
         24 + 2 * 3 + 5 + 2 * 2},
        {"Node 0, zone   Normal  56360  86004  17712   3443    803    183      4      0      0      0      0\n", 0},
        {"Node 0, zone   Normal 1 2 3 4 5 6 7 8 9 10 11\nNode 1, zone   Normal 0 0 0 0 0 0 0 0 0 1 1\n", 10 + 22 + 1 + 2},
        {"Node 0, zone  Movable 0 0 0 0 0 0 0 0 0 7\n", 7},
        {"Node 0, zone   Normal 5 5 5\n", 0},
        {"", 0},
        {"not the table\nzone Normal 1 1 1 1 1 1 1 1 1 1 1\n", 0},
    };
    for (const Case& c : cases) {
        std::istringstream table(c.table);
        EXPECT_EQ(HVHeapReserve::free_huge_pages(table), c.pages) << c.table;
    }
}

}  // namespace
