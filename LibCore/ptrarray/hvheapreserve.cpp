// Room at the top of the heap, on huge pages where free, before a load makes many small blocks.
#include "LibCore/ptrarray/hvheapreserve.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define HV_HEAP_RESERVE 1
#endif

#ifdef HV_HEAP_RESERVE
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The allocator's own setting, given back once the heap has grown.
constexpr int kUsualTopPad = 128 * 1024;
// Below the size the allocator maps on its own, so each step comes from the heap.
constexpr std::size_t kStep = 64 * 1024;
// Steps enough to use up a gigabyte of free blocks before the heap grows.
constexpr std::size_t kMostSteps = 16384;
// The allocator's settings are ints, and the room is kept below twice its size.
constexpr std::size_t kMostRoom = std::size_t{1} << 29;

char* heap_end() { return static_cast<char*>(::sbrk(0)); }

// Blocks taken until the heap grows, then given back, where they join its top
// again. The first ones may be cut from free blocks anywhere in the heap, so
// there are steps enough for all its free memory.
void grow_heap(std::size_t freeBytes) {
    std::vector<void*> blocks;
    const std::size_t most = std::min(kMostSteps, freeBytes / kStep + 2);
    blocks.reserve(most);
    char* const before = heap_end();
    while (blocks.size() < most) {
        void* block = ::malloc(kStep);
        if (block == nullptr) break;
        blocks.push_back(block);
        if (heap_end() != before) break;
    }
    while (!blocks.empty()) {
        ::free(blocks.back());
        blocks.pop_back();
    }
}

// At most half of the free huge pages, which others may want too.
std::size_t huge_pages_to_ask(std::size_t roomPages) {
    std::ifstream buddyInfo("/proc/buddyinfo");
    return std::min(roomPages, HVHeapReserve::free_huge_pages(buddyInfo) / 2);
}

}  // namespace

std::size_t HVHeapReserve::reserve(std::size_t bytes) {
    if (bytes < 2 * kHugePage) return 0;
    const std::size_t room = std::min(kMostRoom, (bytes + kHugePage - 1) / kHugePage * kHugePage);
    const struct mallinfo2 heap = ::mallinfo2();
    if (heap.keepcost >= room) return 0;
    char* const before = heap_end();
    // The next growth takes the whole room, and the room stays when freed.
    ::mallopt(M_TOP_PAD, static_cast<int>(room));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * room));
    grow_heap(heap.fordblks);
    ::mallopt(M_TOP_PAD, kUsualTopPad);
    const auto first = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(heap_end()) & ~(kHugePage - 1);
    if (last <= first) return 0;
    const std::size_t asked = huge_pages_to_ask((last - first) / kHugePage) * kHugePage;
    if (asked == 0 || ::madvise(reinterpret_cast<void*>(first), asked, MADV_HUGEPAGE) != 0) return 0;
    return asked;
}
#else
std::size_t HVHeapReserve::reserve(std::size_t) { return 0; }
#endif

// Each line: "Node 0, zone   Normal" and the free blocks of orders 0, 1,
// 2 and up; a huge page is an order 9 block, an order 10 block two. The DMA
// zone's few blocks are kept for the devices that need them.
std::size_t HVHeapReserve::free_huge_pages(std::istream& buddyInfo) {
    const int kHugeOrder = 9;
    std::size_t pages = 0;
    std::string line;
    while (std::getline(buddyInfo, line)) {
        std::istringstream fields(line);
        std::string node, number, zone, name;
        if (!(fields >> node >> number >> zone >> name) || node != "Node" || zone != "zone" || name == "DMA") continue;
        std::size_t count = 0;
        for (int order = 0; fields >> count; ++order)
            if (order >= kHugeOrder) pages += count << (order - kHugeOrder);
    }
    return pages;
}
