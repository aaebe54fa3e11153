// The rebuild's kept readings of a container's transactions, and when they are forgotten.
#include "LibVezaz/vezaz/finance/hvdtransactioncache.h"

#include "LibDatabase/db/hvupdatecounter.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

static_assert(sizeof(HVDTransactionCache::Walked) == 64, "one cache line per transaction");

bool HVDTransactionCache::fit(int count) {
    // A lower count means records left, so positions may have shifted; growing from 5 to 7 keeps
    // the first 5.
    if (m_unstamped != HVDTransaction::unstamped_changes() || count < static_cast<int>(m_slots.size())) forget();
    m_unstamped = HVDTransaction::unstamped_changes();
    // Must come before the next line overwrites the mark of the previous walk.
    m_lastWalkMark = m_walkMark;
    m_walkMark = HVUpdateCounter::main_counter(false);
    const size_t size = static_cast<size_t>(count);
    if (!m_kept) {
        forget();
        m_slots.reserve(size);
        m_records.reserve(size);
        m_stamps.reserve(size);
        m_reminds.reserve(size);
        // Set before anything is filled: the vectors are only reserved, so the caller must now
        // append all count records.
        m_kept = true;
        return false;
    }
    // Added positions hold no record and stamp 0, so refresh reads any real record put there and
    // hands back a before that is not live.
    m_slots.resize(size, walked_of(nullptr));
    m_records.resize(size, nullptr);
    m_stamps.resize(size, 0);
    m_reminds.resize(size, false);
    return true;
}

HVPointerSet HVDTransactionCache::set_of(const std::vector<const HVDBObject*>& records) {
    HVPointerSet set(records.size());
    for (const HVDBObject* record : records) set.insert(record);
    return set;
}

bool HVDTransactionCache::may_remind(const HVDTransaction* t) { return t != nullptr && HVFinanceMgr::may_remind(*t); }

HVDTransactionCache::Walked HVDTransactionCache::walked_of(HVDTransaction* t) {
    if (t == nullptr) return Walked{nullptr, false, false, HVDTimeKey(), HVDTransaction::Money{}};
    const HVDTimeKey when(t->when());
    return Walked{t, is_live(t), HVFinanceMgr::widens_span(*t, when), when, t->money()};
}

// The walk marks stay; the cleared flag makes holds_walk false and the next fit return false.
void HVDTransactionCache::forget() {
    m_slots.clear();
    m_records.clear();
    m_stamps.clear();
    m_reminds.clear();
    m_kept = false;
}
