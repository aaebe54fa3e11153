#include "LibVezaz/vezaz/finance/hvdtransactioncache.h"

#include "LibDatabase/db/hvupdatecounter.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

static_assert(sizeof(HVDTransactionCache::Walked) == 64, "one cache line per transaction");

bool HVDTransactionCache::fit(int count) {
    if (m_unstamped != HVDTransaction::unstamped_changes() || count < static_cast<int>(m_slots.size())) forget();
    m_unstamped = HVDTransaction::unstamped_changes();
    m_lastWalkMark = m_walkMark;
    m_walkMark = HVUpdateCounter::main_counter(false);
    if (!m_kept) {
        m_slots.clear();
        m_slots.reserve(static_cast<size_t>(count));
        m_kept = true;
        return false;
    }
    m_slots.resize(static_cast<size_t>(count), walked_of(nullptr));
    return true;
}

HVDTransactionCache::Walked HVDTransactionCache::walked_of(HVDTransaction* t) {
    if (t == nullptr) return Walked{nullptr, 0, false, false, HVDTimeKey(), HVDTransaction::Money{}};
    const HVDTimeKey when(t->when());
    return Walked{t, t->last_update(), is_live(t), HVFinanceMgr::widens_span(*t, when), when, t->money()};
}

void HVDTransactionCache::forget() {
    m_slots.clear();
    m_kept = false;
    m_setsBehind = false;
}
