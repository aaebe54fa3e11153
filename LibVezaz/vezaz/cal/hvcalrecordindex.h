#ifndef HVCALRECORDINDEX_H
#define HVCALRECORDINDEX_H

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"

#include <vector>

class HVDRecord;
template <class T>
class HVDBContainer;

// The calorie records ordered by the wall-clock form of their start, so that a
// slot's total reads only the records of its slot. Built once per update pass and
// again whenever the records were changed.
class HVCalRecordIndex {
public:
    void build(const HVDBContainer<HVDRecord>& records);
    void invalidate() { m_valid = false; }
    // Built, and the container still holds the records indexed.
    bool is_current(const HVDBContainer<HVDRecord>& records) const;
    // Every record given is indexed, at the start it has now: a start changed
    // since the build leaves a record keyed at the old one.
    bool indexes_current_starts(std::vector<const HVDRecord*> records) const;
    // The container positions of the records whose wall-clock start lies in
    // the slot's wall-clock range, both ends included, in container order.
    std::vector<int> positions_in(const HVDateSlot& slot) const;
    // Hands every indexed record and the whole seconds of its wall-clock start
    // to visit, in start order: a walk that needs each record's day reads it here
    // instead of converting every start again.
    template <class Visit>
    void each_wall_start(Visit visit) const {
        for (const Entry& entry : m_entries) visit(entry.record, entry.start.seconds);
    }

    // Hands the container position of every indexed record to visit, in start
    // order, equal starts in container order, until visit returns false. The
    // caller reads the record at the position: a start changed since the build
    // leaves the order stale, so the caller checks the order it needs. False when
    // visit stopped the walk.
    template <class Visit>
    bool each_position_in_start_order(Visit visit) const {
        for (const Entry& entry : m_entries)
            if (!visit(entry.position)) return false;
        return true;
    }

    // The first indexed record, in start order, that test accepts; null when none.
    template <class Test>
    const HVDRecord* first_in_start_order(Test test) const {
        for (const Entry& entry : m_entries)
            if (test(entry.record)) return entry.record;
        return nullptr;
    }

private:
    // The wall-clock start as whole seconds and microseconds, so that ordering
    // and searching compare integers.
    struct Key {
        long long seconds;
        int micro;
        bool operator<(const Key& other) const {
            return seconds < other.seconds || (seconds == other.seconds && micro < other.micro);
        }
    };
    // Ordered by start, equal starts in container order.
    struct Entry {
        Key start;
        int position;
        const HVDRecord* record;
        bool operator<(const Entry& other) const {
            return start < other.start || (!(other.start < start) && position < other.position);
        }
    };
    static Key key_of(const HVDate& date);
    void key_positions(const HVDBContainer<HVDRecord>& records);
    void add_entry(const HVDBContainer<HVDRecord>& records, int position, std::vector<Entry>& entries) const;

    std::vector<Entry> m_entries;
    // By container position: the start last keyed there and its key.
    std::vector<HVDate> m_keyedStarts;
    std::vector<Key> m_keys;
    bool m_valid = false;
};

#endif
