#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/cal/hvdrecord.h"

#include <algorithm>

void HVCalRecordIndex::build(const HVDBContainer<HVDRecord>& records) {
    m_entries.clear();
    m_entries.reserve(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        if (record != nullptr) m_entries.push_back({record->time().m_start.wall_clock_as_utc(), i, record});
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return a.start < b.start || (a.start == b.start && a.position < b.position);
    });
    m_valid = true;
}

bool HVCalRecordIndex::is_current(const HVDBContainer<HVDRecord>& records) const {
    if (!m_valid || static_cast<int>(m_entries.size()) != records.size()) return false;
    // A record replaced at its place shows as another pointer at the position.
    return m_entries.empty() || records.at(m_entries.back().position) == m_entries.back().record;
}

std::vector<int> HVCalRecordIndex::positions_in(const HVDateSlot& slot) const {
    const HVDate start = slot.m_start.wall_clock_as_utc();
    const HVDate end = slot.m_end.wall_clock_as_utc();
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), start,
                                        [](const Entry& entry, const HVDate& date) { return entry.start < date; });
    std::vector<int> positions;
    for (auto it = first; it != m_entries.end() && it->start <= end; ++it) positions.push_back(it->position);
    std::sort(positions.begin(), positions.end());
    return positions;
}
