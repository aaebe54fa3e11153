#include "LibCore/ptrarray/hvfixedpool.h"


namespace {
constexpr std::size_t kSlabBytes = 64 * 1024;

std::size_t aligned_size(std::size_t size) {
    const std::size_t align = alignof(std::max_align_t);
    if (size < sizeof(void*)) size = sizeof(void*);
    return (size + align - 1) / align * align;
}
}  // namespace

HVFixedPool::HVFixedPool(std::size_t objectSize)
    : m_objectSize(objectSize),
      m_blockSize(aligned_size(objectSize)),
      m_slabBytes(m_blockSize >= kSlabBytes ? m_blockSize : kSlabBytes / m_blockSize * m_blockSize) {}

HVFixedPool::~HVFixedPool() {
    for (char* slab : m_slabs) {
        unpoison(slab, m_slabBytes);
        ::operator delete(slab);
    }
}

// Called with the lock held. The new slab's blocks stay poisoned until handed
// out, so a read past an object into the next block is caught as well.
void HVFixedPool::add_slab() {
    m_slabs.reserve(m_slabs.size() + 1);
    char* slab = static_cast<char*>(::operator new(m_slabBytes));
    m_slabs.push_back(slab);
    m_slabNext = slab;
    m_slabEnd = slab + m_slabBytes;
    poison(slab, m_slabBytes);
}
