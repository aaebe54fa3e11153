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
    // The container positions of the records whose wall-clock start lies in
    // the slot's wall-clock range, both ends included, in container order.
    std::vector<int> positions_in(const HVDateSlot& slot) const;

private:
    struct Entry {
        HVDate start;
        int position;
        const HVDRecord* record;
    };

    std::vector<Entry> m_entries;
    bool m_valid = false;
};

#endif
