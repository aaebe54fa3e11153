#ifndef HVPOOLRUN_H
#define HVPOOLRUN_H

#include "LibCore/ptrarray/hvfixedpool.h"

#include <algorithm>
#include <cstddef>

// Blocks of a class's pool taken in runs under one lock each, for work that
// makes many objects of the class at once (a block each, as single takings
// would give them); the blocks left unused go back at the end.
template <class T>
class HVPoolRun {
public:
    explicit HVPoolRun(std::size_t count) : m_wanted(count) {}
    HVPoolRun(const HVPoolRun&) = delete;
    HVPoolRun& operator=(const HVPoolRun&) = delete;
    ~HVPoolRun() {
        while (m_next < m_taken) give_back(m_block[m_next++]);
    }
    void* take() {
        if (m_next == m_taken) take_run();
        return m_block[m_next++];
    }
    void give_back(void* block) { hv_pool_of<T>().release(block); }

private:
    static constexpr std::size_t kRun = 64;
    // As many blocks as are still wanted, up to a run, and at least one. Out
    // of the loops that take the blocks, once per run.
    [[gnu::noinline]] void take_run() {
        const std::size_t count = std::min(std::max<std::size_t>(m_wanted, 1), kRun);
        hv_pool_of<T>().allocate_run(count, m_block);
        m_wanted -= std::min(m_wanted, count);
        m_taken = count;
        m_next = 0;
    }
    void* m_block[kRun];
    // Blocks still to take from the pool, and those taken and handed out.
    std::size_t m_wanted;
    std::size_t m_taken = 0;
    std::size_t m_next = 0;
};

#endif
