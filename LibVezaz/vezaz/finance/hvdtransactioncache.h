#ifndef HVDTRANSACTIONCACHE_H
#define HVDTRANSACTIONCACHE_H

#include "LibCore/ptrarray/hvpointerset.h"
#include "LibDatabase/db/hvdbknownstamps.h"
#include "LibVezaz/vezaz/finance/hvdtimekey.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"

#include <cstdint>
#include <vector>

// What the rebuild's walk reads of each transaction of a container (whether
// it is live, the time key of its start, whether its slot counts in the span,
// its amount, sides and states), kept in container order from one walk to the
// next, side by side: a transaction is one record of nearly 2 KB whose parts
// lie in several cache lines, while these are 64 bytes in a row. What changed
// since the last walk tells which owners' sets must be made again.
//
// A record that is the very object with the very change stamp and state of
// the last walk keeps what was read of it; every other is read again. Every
// change of those fields either takes a new stamp or advances
// HVDTransaction::unstamped_changes, which forgets everything kept. A record
// read again from a file is a new object that may carry its former stamp: a
// load forgets everything too. A new stamp (a change of state takes one too)
// is above the change counter as it stood when the last walk began, so the
// database's change log names every record that may differ from its slot
// and the others need not be read to be compared.
//
// After a walk it knows every record's stamp, apart from the slots, so that
// the change mark taken after the rebuild need not read the transactions
// again (nor the slots: a pointer and a stamp per record), and which records
// may give a reminder, so that the reminders read a pointer and a byte of
// each of the others.
class HVDTransactionCache : public HVDBKnownStamps {
public:
    // 64 bytes: the record it was read from, then what was read.
    struct Walked {
        HVDTransaction* record;
        bool live;
        // Whether the slot counts in the span of all transactions
        // (HVFinanceMgr::widens_span).
        bool spans;
        HVDTimeKey when;
        HVDTransaction::Money money;
    };
    // Room for a walk over count records. False when what is kept does not
    // tell what changed since the last walk (forgotten, made out of date by
    // an unstamped change, or records gone from the container): the walk then
    // appends every record in turn instead.
    bool fit(int count);
    // Whether what is kept would be kept by fit, for as many records as before.
    bool holds_walk() const { return m_kept && m_unstamped == HVDTransaction::unstamped_changes(); }
    const Walked& append(HVDTransaction* t) {
        // A walk that appends every record writes its slots from memory the
        // caches no longer hold: the lines a few slots ahead are asked for,
        // to be written, as the records' own lines are to be read.
        const size_t ahead = m_slots.size() + kSlotsAhead;
        if (ahead < m_slots.capacity()) __builtin_prefetch(m_slots.data() + ahead, 1);
        m_slots.push_back(walked_of(t));
        m_records.push_back(t);
        m_stamps.push_back(stamp_of(t));
        m_reminds.push_back(may_remind(t));
        return m_slots.back();
    }
    // After fit answered true: the change counter when the last walk began.
    // A record stamped since has a stamp above it.
    int last_walk_mark() const { return m_lastWalkMark; }
    // The change counter when the latest walk began.
    int walk_mark() const { return m_walkMark; }
    // While holds_walk: whether the record at index is t, as the latest walk
    // read it, and gave no reminder then. stamped holds the records stamped
    // since that walk began; null when there are none.
    bool passes_over(int index, const HVDTransaction* t, const HVPointerSet* stamped) const {
        const size_t at = static_cast<size_t>(index);
        return at < m_records.size() && m_records[at] == t && !m_reminds[at] &&
               (stamped == nullptr || !stamped->contains(static_cast<const HVDBObject*>(t)));
    }
    // The records the change log names, as a set to ask of.
    static HVPointerSet set_of(const std::vector<const HVDBObject*>& records);
    // Whether the slot at index holds another record than t.
    bool moved(int index, const HVDTransaction* t) const { return m_records[static_cast<size_t>(index)] != t; }
    // Reads the record at index again unless it is as at the last walk
    // (null for none); true when it was read, with before what was kept.
    bool refresh(int index, HVDTransaction* t, Walked& before) {
        const size_t at = static_cast<size_t>(index);
        Walked& slot = m_slots[at];
        if (slot.record == t && slot.live == is_live(t) && m_stamps[at] == stamp_of(t)) return false;
        before = slot;
        slot = walked_of(t);
        m_records[at] = t;
        m_stamps[at] = stamp_of(t);
        m_reminds[at] = may_remind(t);
        return true;
    }
    const Walked& at(int index) const { return m_slots[static_cast<size_t>(index)]; }
    void forget();
    int count() const override { return static_cast<int>(m_slots.size()); }
    const HVDBObject* record(int index) const override { return m_records[static_cast<size_t>(index)]; }
    int stamp(int index) const override { return m_stamps[static_cast<size_t>(index)]; }

private:
    static const size_t kSlotsAhead = 8;
    static bool is_live(const HVDTransaction* t) { return t != nullptr && t->state() != 'D'; }
    static bool may_remind(const HVDTransaction* t);
    static int stamp_of(const HVDTransaction* t) { return t == nullptr ? 0 : t->last_update(); }
    // What is read of the record; all unset for none.
    static Walked walked_of(HVDTransaction* t);

    std::vector<Walked> m_slots;
    // In step with the slots: their records, the stamps they were read at,
    // and whether each may remind. A walk that compares every position's
    // record reads these, not the slots.
    std::vector<const HVDTransaction*> m_records;
    std::vector<int> m_stamps;
    std::vector<unsigned char> m_reminds;
    std::uint64_t m_unstamped = 0;
    int m_walkMark = 0;
    int m_lastWalkMark = 0;
    bool m_kept = false;
};

#endif
