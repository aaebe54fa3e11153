// Memory for many small objects of one size, cut from aligned slabs.
#include "LibCore/ptrarray/hvfixedpool.h"

#include <algorithm>

namespace {
constexpr std::size_t kSlabBytes = 64 * 1024;

std::size_t aligned_size(std::size_t size, std::size_t alignment) {
    const std::size_t align = std::max(alignment, alignof(void*));
    if (size < sizeof(void*)) size = sizeof(void*);
    return (size + align - 1) / align * align;
}

// A power of two, so that a slab aligned to its size is found by a mask.
std::size_t slab_bytes(std::size_t least) {
    std::size_t bytes = kSlabBytes;
    while (bytes < least) bytes *= 2;
    return bytes;
}
}  // namespace

HVFixedPool::HVFixedPool(std::size_t objectSize, std::size_t alignment)
    : m_objectSize(objectSize),
      m_blockSize(aligned_size(objectSize, alignment)),
      m_headBytes(aligned_size(sizeof(Slab), std::max(alignment, alignof(Slab)))),
      m_slabBytes(slab_bytes(m_headBytes + m_blockSize)) {}

HVFixedPool::~HVFixedPool() {
    for (Slab* slab : m_slabs) {
        unpoison(slab, m_slabBytes);
        ::operator delete(slab, std::align_val_t(m_slabBytes));
    }
}

// Called with the lock held. The new slab's blocks stay poisoned until handed
// out, so a read past an object into the next block is caught as well.
void HVFixedPool::add_slab() {
    if (m_room.size() * 64 == m_slabs.size()) m_room.push_back(0);
    // Room for the push first, so that a failed allocation leaves the pool as it was.
    if (m_slabs.size() == m_slabs.capacity()) m_slabs.reserve(2 * m_slabs.size() + 1);
    Slab* slab = static_cast<Slab*>(::operator new(m_slabBytes, std::align_val_t(m_slabBytes)));
    slab->free = nullptr;
    slab->live = 0;
    slab->end = first_block(slab) + (m_slabBytes - m_headBytes) / m_blockSize * m_blockSize;
    slab->index = m_slabs.size();
    m_slabs.push_back(slab);
    poison(first_block(slab), m_slabBytes - m_headBytes);
    cut_again(slab);
    mark_room(slab);
}

// Called with the lock held when the current slab has just handed out its last
// block: the next one up with room, or none.
void HVFixedPool::take_from_next_slab() {
    m_room[m_current / 64] &= ~(std::uint64_t{1} << (m_current % 64));
    for (std::size_t word = m_current / 64; word < m_room.size(); ++word) {
        if (m_room[word] != 0) {
            m_current = word * 64 + static_cast<std::size_t>(__builtin_ctzll(m_room[word]));
            m_currentSlab = m_slabs[m_current];
            return;
        }
    }
    m_current = SIZE_MAX;
    m_currentSlab = nullptr;
}

// Called with the lock held when every block of the slab is back: its free
// list is dropped and its blocks are cut again in order. They are all poisoned
// already, each when it was released.
void HVFixedPool::cut_again(Slab* slab) {
    slab->free = nullptr;
    slab->cut = first_block(slab);
}
