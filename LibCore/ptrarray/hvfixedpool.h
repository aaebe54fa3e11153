#ifndef HVFIXEDPOOL_H
#define HVFIXEDPOOL_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

// gcc names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define HV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(HV_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

// Memory for many small objects of one size: blocks are cut from large slabs
// and kept on their slab's free list when released. A record fitted to a spec
// makes one object per definition, and a fresh heap block costs far more than a
// slab's next block. Blocks are taken from the lowest slab with room, and a slab
// whose blocks are all back is cut again from its start: the objects of a load
// after an unload lie in address order, as after the first, instead of in the
// order the unload freed them. Slabs are kept for the life of the pool; any
// thread may take or release a block.
class HVFixedPool {
public:
    // Blocks are aligned for the objects' alignment (any type's by default) and
    // for the free list's link.
    explicit HVFixedPool(std::size_t objectSize, std::size_t alignment = alignof(std::max_align_t));
    HVFixedPool(const HVFixedPool&) = delete;
    HVFixedPool& operator=(const HVFixedPool&) = delete;
    ~HVFixedPool();

    // The size asked for, rounded up so that every block keeps the alignment.
    std::size_t block_size() const { return m_blockSize; }

    void* allocate() {
        SpinLock lock(m_busy);
        return take_block();
    }
    // count blocks under one lock, for a caller that makes many objects at
    // once: all or, when a new slab cannot be had, none (the error goes on).
    void allocate_run(std::size_t count, void** blocks) {
        SpinLock lock(m_busy);
        std::size_t taken = 0;
        try {
            while (taken < count) taken += take_blocks(count - taken, blocks + taken);
        } catch (...) {
            while (taken > 0) put_back(blocks[--taken]);
            throw;
        }
    }

    void release(void* block) {
        if (block == nullptr) return;
        SpinLock lock(m_busy);
        put_back(block);
    }

    // For a class's own operator new and delete: a block of the pool for an
    // object of the pool's class, the heap for a larger subclass.
    void* allocate(std::size_t size) { return size == m_objectSize ? allocate() : ::operator new(size); }
    void release(void* block, std::size_t size) {
        // The unsized delete: clang offers the sized one only when asked to.
        if (size == m_objectSize)
            release(block);
        else
            ::operator delete(block);
    }

private:
    // Both called with the lock held.
    void put_back(void* block) {
        Slab* slab = slab_of(block);
        // A slab with room already is marked, and no lower than the current one.
        const bool wasFull = slab->free == nullptr && slab->cut == slab->end;
        FreeBlock* freed = static_cast<FreeBlock*>(block);
        freed->next = slab->free;
        slab->free = freed;
        poison(block, m_blockSize);
        if (--slab->live == 0) cut_again(slab);
        if (wasFull) mark_room(slab);
    }

    void* take_block() {
        if (m_currentSlab == nullptr) add_slab();
        Slab* slab = m_currentSlab;
        void* block;
        if (slab->free != nullptr) {
            unpoison(slab->free, m_blockSize);
            block = slab->free;
            slab->free = slab->free->next;
        } else {
            block = slab->cut;
            slab->cut += m_blockSize;
            unpoison(block, m_blockSize);
        }
        ++slab->live;
        if (slab->free == nullptr && slab->cut == slab->end) take_from_next_slab();
        return block;
    }

    // Up to count blocks, at least one, as that many calls of take_block would
    // give them: a slab without a free list hands out its next uncut blocks in
    // one step, without a store and a load of its header for each.
    std::size_t take_blocks(std::size_t count, void** blocks) {
        if (m_currentSlab == nullptr) add_slab();
        Slab* slab = m_currentSlab;
        if (slab->free != nullptr) {
            blocks[0] = take_block();
            return 1;
        }
        const std::size_t taken = std::min(count, static_cast<std::size_t>(slab->end - slab->cut) / m_blockSize);
        for (std::size_t i = 0; i < taken; ++i) blocks[i] = slab->cut + i * m_blockSize;
        unpoison(slab->cut, taken * m_blockSize);
        slab->cut += taken * m_blockSize;
        slab->live += taken;
        if (slab->cut == slab->end) take_from_next_slab();
        return taken;
    }

    struct FreeBlock {
        FreeBlock* next;
    };
    // At the start of each slab; slabs are aligned to their size, so a block's
    // address masked is its slab.
    struct Slab {
        FreeBlock* free;
        char* cut;
        char* end;
        std::size_t live;
        std::size_t index;
    };
    // The held part is a few instructions long and rarely contended: a spin
    // costs less than a mutex's lock and unlock calls.
    class SpinLock {
    public:
        explicit SpinLock(std::atomic_flag& flag) : m_flag(flag) {
            while (m_flag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~SpinLock() { m_flag.clear(std::memory_order_release); }
        SpinLock(const SpinLock&) = delete;
        SpinLock& operator=(const SpinLock&) = delete;

    private:
        std::atomic_flag& m_flag;
    };

    // A block on a free list, or not yet handed out, reads as freed memory to
    // the address sanitizer.
    static void poison(void* begin, std::size_t size) {
#if defined(HV_ADDRESS_SANITIZER)
        ASAN_POISON_MEMORY_REGION(begin, size);
#else
        (void)begin, (void)size;
#endif
    }
    static void unpoison(void* begin, std::size_t size) {
#if defined(HV_ADDRESS_SANITIZER)
        ASAN_UNPOISON_MEMORY_REGION(begin, size);
#else
        (void)begin, (void)size;
#endif
    }
    Slab* slab_of(void* block) const {
        return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(m_slabBytes - 1));
    }
    char* first_block(Slab* slab) const { return reinterpret_cast<char*>(slab) + m_headBytes; }
    void mark_room(Slab* slab) {
        m_room[slab->index / 64] |= std::uint64_t{1} << (slab->index % 64);
        if (slab->index < m_current) {
            m_current = slab->index;
            m_currentSlab = slab;
        }
    }
    void add_slab();
    void take_from_next_slab();
    void cut_again(Slab* slab);

    const std::size_t m_objectSize;
    const std::size_t m_blockSize;
    const std::size_t m_headBytes;
    const std::size_t m_slabBytes;
    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    // The lowest slab with room and its index; none and an index past any
    // slab when every slab is full.
    Slab* m_currentSlab = nullptr;
    std::size_t m_current = SIZE_MAX;
    std::vector<Slab*> m_slabs;
    // One bit per slab, set while it has a block to hand out.
    std::vector<std::uint64_t> m_room;
};

// The pool of one class, made at first use and never destroyed: objects freed
// by other objects' destructors at exit still hand their blocks back. In line:
// asked on every record made and freed, and a call cost more than the look.
template <class T>
[[gnu::always_inline]] inline HVFixedPool& hv_pool_of() {
    static HVFixedPool* pool = new HVFixedPool(sizeof(T), alignof(T));
    return *pool;
}

#endif
