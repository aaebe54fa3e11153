#include "LibCore/ptrarray/hvheapreserve.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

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
constexpr std::size_t kMostSteps = 64;
// The allocator's settings are ints, and the room is kept below twice its size.
constexpr std::size_t kMostRoom = std::size_t{1} << 29;

char* heap_end() { return static_cast<char*>(::sbrk(0)); }

// Small blocks taken until the heap grows (the first ones use up its top),
// then given back, where they join the top again.
void grow_heap(std::size_t topRoom) {
    void* blocks[kMostSteps];
    const std::size_t most = std::min(kMostSteps, topRoom / kStep + 2);
    char* const before = heap_end();
    std::size_t taken = 0;
    while (taken < most) {
        blocks[taken] = ::malloc(kStep);
        if (blocks[taken] == nullptr) break;
        ++taken;
        if (heap_end() != before) break;
    }
    while (taken > 0) ::free(blocks[--taken]);
}

}  // namespace

// At most half of the free huge pages, which others may want too.
std::size_t huge_pages_to_ask(std::size_t roomPages) {
    std::ifstream buddyInfo("/proc/buddyinfo");
    return std::min(roomPages, HVHeapReserve::free_huge_pages(buddyInfo) / 2);
}

std::size_t HVHeapReserve::reserve(std::size_t bytes) {
    if (bytes < 2 * kHugePage) return 0;
    const std::size_t room = std::min(kMostRoom, (bytes + kHugePage - 1) / kHugePage * kHugePage);
    const std::size_t topRoom = ::mallinfo2().keepcost;
    if (topRoom >= room) return 0;
    char* const before = heap_end();
    // The next growth takes the whole room, and the room stays when freed.
    ::mallopt(M_TOP_PAD, static_cast<int>(room));
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * room));
    grow_heap(topRoom);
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
