#ifndef HVFIXEDPOOL_H
#define HVFIXEDPOOL_H

#include <atomic>
#include <cstddef>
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
// and kept on a free list when released. A record fitted to a spec makes one
// object per definition, and a fresh heap block costs far more than a slab's
// next block. Slabs are kept for the life of the pool; any thread may take or
// release a block.
class HVFixedPool {
public:
    explicit HVFixedPool(std::size_t objectSize);
    HVFixedPool(const HVFixedPool&) = delete;
    HVFixedPool& operator=(const HVFixedPool&) = delete;
    ~HVFixedPool();

    // The size asked for, rounded up so that every block is aligned for any type.
    std::size_t block_size() const { return m_blockSize; }

    void* allocate() {
        SpinLock lock(m_busy);
        if (m_free == nullptr && static_cast<std::size_t>(m_slabEnd - m_slabNext) < m_blockSize) add_slab();
        void* block;
        if (m_free != nullptr) {
            unpoison(m_free, m_blockSize);
            block = m_free;
            m_free = m_free->next;
        } else {
            block = m_slabNext;
            m_slabNext += m_blockSize;
            unpoison(block, m_blockSize);
        }
        return block;
    }

    void release(void* block) {
        if (block == nullptr) return;
        SpinLock lock(m_busy);
        FreeBlock* freed = static_cast<FreeBlock*>(block);
        freed->next = m_free;
        m_free = freed;
        poison(block, m_blockSize);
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
    struct FreeBlock {
        FreeBlock* next;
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

    // A block on the free list, or not yet handed out, reads as freed memory
    // to the address sanitizer.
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
    void add_slab();

    const std::size_t m_objectSize;
    const std::size_t m_blockSize;
    const std::size_t m_slabBytes;
    std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    FreeBlock* m_free = nullptr;
    char* m_slabNext = nullptr;
    char* m_slabEnd = nullptr;
    std::vector<char*> m_slabs;
};

// The pool of one class, made at first use and never destroyed: objects freed
// by other objects' destructors at exit still hand their blocks back.
template <class T>
HVFixedPool& hv_pool_of() {
    static HVFixedPool* pool = new HVFixedPool(sizeof(T));
    return *pool;
}

#endif
