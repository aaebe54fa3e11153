#ifndef HVDTRANSACTIONWALK_H
#define HVDTRANSACTIONWALK_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

// The transactions of a container in order, what the walk reads of each one
// asked of the memory a few records before the walk reaches it: at many
// records each is read from memory, not the caches, and the misses then
// overlap. One look-up in the container per record, as a plain walk.
class HVDTransactionWalk {
public:
    HVDTransactionWalk(const HVDBContainer<HVDTransaction>& container, HVDTransaction::WalkReads reads)
        : m_container(container), m_reads(reads) {
        for (int i = 0; i < kAhead; ++i) m_window[i] = fetch(i);
    }
    // The record at index; the indices must come in order from 0.
    HVDTransaction* next(int index) {
        HVDTransaction*& slot = m_window[index % kAhead];
        HVDTransaction* t = slot;
        slot = fetch(index + kAhead);
        return t;
    }

private:
    static const int kAhead = 8;
    HVDTransaction* fetch(int index) const {
        HVDTransaction* t = index < m_container.size() ? m_container.at(index) : nullptr;
        if (t != nullptr) t->prefetch_walked(m_reads);
        return t;
    }

    const HVDBContainer<HVDTransaction>& m_container;
    HVDTransaction::WalkReads m_reads;
    HVDTransaction* m_window[kAhead];
};

#endif
