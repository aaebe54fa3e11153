#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"

#include <algorithm>

HVCalRecordIndex::Key HVCalRecordIndex::key_of(const HVDate& date) {
    const HVDate wall = date.wall_clock_as_utc();
    return {wall.to_unix_seconds(), wall.micro()};
}

void HVCalRecordIndex::build(const HVDBContainer<HVDRecord>& records) {
    m_entries.clear();
    m_entries.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        if (record != nullptr) m_entries.push_back({key_of(record->time().m_start), i, record});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.start < b.start || (!(b.start < a.start) && a.position < b.position);
    });
    m_valid = true;
}

bool HVCalRecordIndex::is_current(const HVDBContainer<HVDRecord>& records) const {
    if (!m_valid || static_cast<int>(m_entries.size()) != records.size()) return false;
    // A record replaced at its place shows as another pointer at the position.
    return m_entries.empty() || records.at(m_entries.back().position) == m_entries.back().record;
}

std::vector<int> HVCalRecordIndex::positions_in(const HVDateSlot& slot) const {
    const Key start = key_of(slot.m_start);
    const Key end = key_of(slot.m_end);
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), start,
                                        [](const Entry& entry, const Key& key) { return entry.start < key; });
    std::vector<int> positions;
    for (auto it = first; it != m_entries.end() && !(end < it->start); ++it) positions.push_back(it->position);
    std::sort(positions.begin(), positions.end());
    return positions;
}
