#ifndef HVDTIMEKEY_H
#define HVDTIMEKEY_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// A date's instant as one integer that orders as HVDate's comparisons do,
// taken once per transaction so that a walk over many of them compares
// integers instead of calling the date library for every pair. Open dates
// (not set, end of time) keep their own rules, a slot's ends are compared
// with their zones, and a date whose fields do not fit the key's bits gets no
// key: wherever the keys cannot decide alone, the comparisons below ask the
// dates themselves, so their answers are always HVDate's.
class HVDTimeKey {
public:
    HVDTimeKey() = default;
    explicit HVDTimeKey(const HVDate& date);

    bool is_open() const { return m_key == kOpen; }

    // a < b, a > b, a <= b and a >= b of the dates, given their keys.
    static bool less(const HVDate& a, const HVDTimeKey& ka, const HVDate& b, const HVDTimeKey& kb) {
        return ka.both_valid(kb) ? ka.earlier(kb) : a < b;
    }
    static bool greater(const HVDate& a, const HVDTimeKey& ka, const HVDate& b, const HVDTimeKey& kb) {
        return ka.both_valid(kb) ? kb.earlier(ka) : a > b;
    }
    // slot < HVDateSlot::from_date(point) and slot > HVDateSlot::from_date(point),
    // start being the key of the slot's start.
    static bool slot_less(const HVDateSlot& slot, const HVDTimeKey& start, const HVDate& point,
                          const HVDTimeKey& pointKey) {
        return start.apart(pointKey) ? start.earlier(pointKey) : slot < HVDateSlot::from_date(point);
    }
    static bool slot_greater(const HVDateSlot& slot, const HVDTimeKey& start, const HVDate& point,
                             const HVDTimeKey& pointKey) {
        return start.apart(pointKey) ? pointKey.earlier(start) : slot > HVDateSlot::from_date(point);
    }

    // A slot with the keys of its ends.
    class Slot;
    // Keys taken in turn.
    class Sequence;

private:
    // Keys of valid dates are never negative: one test of both together.
    static constexpr std::int64_t kOpen = -1;
    static constexpr std::int64_t kUnkeyed = -2;

    bool both_valid(const HVDTimeKey& other) const { return (m_key | other.m_key) >= 0; }
    // Both valid and at different instants: then no end of a slot compares equal.
    bool apart(const HVDTimeKey& other) const { return both_valid(other) && m_key != other.m_key; }
    bool earlier(const HVDTimeKey& other) const { return m_key < other.m_key; }

    // Year, day of the year, second of the day and microsecond side by side
    // (14, 9, 17 and 20 bits), or a flag.
    std::int64_t m_key = kOpen;
};

// contains as HVDateSlot::contains, given the date's key.
class HVDTimeKey::Slot {
public:
    explicit Slot(const HVDateSlot& slot) : m_slot(slot), m_start(slot.m_start), m_end(slot.m_end) {}
    bool contains(const HVDate& date, const HVDTimeKey& key) const {
        if (key.both_valid(m_start) && key.both_valid(m_end)) return !key.earlier(m_start) && !m_end.earlier(key);
        return m_slot.contains(date);
    }

private:
    const HVDateSlot& m_slot;
    HVDTimeKey m_start;
    HVDTimeKey m_end;
};

// Keys taken in turn, as a walk over transactions in their order meets
// them: they nearly always rise, but for a few that come before a key taken
// earlier (the repeating templates, filed long ago, wait at their next
// occurrence).
class HVDTimeKey::Sequence {
public:
    // A branch: nearly every key rises.
    void take(const HVDTimeKey& key) {
        if (key.m_key < m_highest)
            m_leastDrop = std::min(m_leastDrop, key.m_key);
        else
            m_highest = key.m_key;
    }
    // For a key taken: whether every key taken after it is at or after it,
    // as HVDate's comparisons tell. True when it is of a valid date and at or
    // before every key that came before a higher one: a later key that did
    // not is at or after every key before it. A key that is not of a valid
    // date is below every valid one, and so comes before a higher one.
    bool none_earlier_after(const HVDTimeKey& taken) const { return taken.m_key >= 0 && taken.m_key <= m_leastDrop; }

private:
    static constexpr std::int64_t kNoDrop = std::numeric_limits<std::int64_t>::max();
    // The highest taken so far, starting below every valid key.
    std::int64_t m_highest = 0;
    std::int64_t m_leastDrop = kNoDrop;
};

#endif
