#include "LibVezaz/vezaz/finance/hvdtransactioncache.h"

#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

static_assert(sizeof(HVDTransactionCache::Walked) == 64, "one cache line per transaction");

bool HVDTransactionCache::fit(int count) {
    if (m_unstamped != HVDTransaction::unstamped_changes() || count < static_cast<int>(m_slots.size())) forget();
    m_unstamped = HVDTransaction::unstamped_changes();
    m_slots.resize(static_cast<size_t>(count), Walked{nullptr, 0, false, false, HVDTimeKey(), HVDTransaction::Money{}});
    const bool kept = m_kept;
    m_kept = true;
    return kept;
}

void HVDTransactionCache::read(Walked& slot, HVDTransaction* t, bool live) {
    if (t == nullptr) {
        slot = Walked{nullptr, 0, false, false, HVDTimeKey(), HVDTransaction::Money{}};
        return;
    }
    const HVDTimeKey when(t->when());
    slot = Walked{t, t->last_update(), live, HVFinanceMgr::widens_span(*t, when), when, t->money()};
}

void HVDTransactionCache::forget() {
    m_slots.clear();
    m_kept = false;
}
