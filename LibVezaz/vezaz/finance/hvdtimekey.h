#ifndef HVDTIMEKEY_H
#define HVDTIMEKEY_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"

#include <cstdint>

// A date's instant as two integers that order as HVDate's comparisons do,
// taken once per transaction so that a walk over many of them compares
// integers instead of calling the date library for every pair. Open dates
// (not set, end of time) keep their own rules, and a slot's ends are compared
// with their zones: wherever the key cannot decide alone, the comparisons
// below ask the dates themselves, so their answers are always HVDate's.
class HVDTimeKey {
public:
    HVDTimeKey() = default;
    explicit HVDTimeKey(const HVDate& date);

    bool is_open() const { return m_open; }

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

private:
    bool both_valid(const HVDTimeKey& other) const { return !m_open && !other.m_open; }
    // Both valid and at different instants: then no end of a slot compares equal.
    bool apart(const HVDTimeKey& other) const {
        return both_valid(other) && (m_high != other.m_high || m_low != other.m_low);
    }
    bool earlier(const HVDTimeKey& other) const {
        return m_high < other.m_high || (m_high == other.m_high && m_low < other.m_low);
    }

    // Year and day of the year, then second of the day and microsecond, each
    // field's sign bit flipped so that unsigned order is the fields' order.
    std::uint64_t m_high = 0;
    std::uint64_t m_low = 0;
    bool m_open = true;
};

// contains as HVDateSlot::contains, given the date's key.
class HVDTimeKey::Slot {
public:
    explicit Slot(const HVDateSlot& slot)
        : m_slot(slot), m_start(slot.m_start), m_end(slot.m_end), m_endsValid(!m_start.m_open && !m_end.m_open) {}
    bool contains(const HVDate& date, const HVDTimeKey& key) const {
        if (m_endsValid && !key.m_open) return !key.earlier(m_start) && !m_end.earlier(key);
        return m_slot.contains(date);
    }

private:
    const HVDateSlot& m_slot;
    HVDTimeKey m_start;
    HVDTimeKey m_end;
    bool m_endsValid;
};

#endif
