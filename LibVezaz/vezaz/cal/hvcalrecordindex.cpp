// The calorie records ordered by their wall-clock start, and the positions of a slot's records.
#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDate/date/hvdatecalc.h"
#include "LibDate/date/hvzonecode.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <algorithm>

namespace {
const long long kMicroPerSecond = 1000000;
}  // namespace

// The Unix seconds and microseconds of wall_clock_as_utc(), without making that
// date: the zone's offset added to the instant.
HVCalRecordIndex::Key HVCalRecordIndex::key_of(const HVDate& date) {
    const long long micro = date.micro();
    const long long instant = date.to_unix_seconds();
    return {instant + zone_offset_at(date.zone(), instant) + floor_div(micro, kMicroPerSecond),
            static_cast<int>(floor_mod(micro, kMicroPerSecond))};
}

// Each position keeps the start it last keyed, so a start that did not change
// since the last build is not converted again.
void HVCalRecordIndex::key_positions(const HVDBContainer<HVDRecord>& records) {
    const size_t count = static_cast<size_t>(records.size());
    m_keyedStarts.resize(count);
    m_keys.resize(count, key_of(HVDate()));
    for (size_t i = 0; i < count; ++i) {
        const HVDRecord* record = records.at(static_cast<int>(i));
        if (record == nullptr || record->time().m_start == m_keyedStarts[i]) continue;
        m_keyedStarts[i] = record->time().m_start;
        m_keys[i] = key_of(m_keyedStarts[i]);
    }
}

void HVCalRecordIndex::add_entry(const HVDBContainer<HVDRecord>& records, int position,
                                 std::vector<Entry>& entries) const {
    const HVDRecord* record = records.at(position);
    if (record != nullptr) entries.push_back({m_keys[static_cast<size_t>(position)], position, record});
}

// The records are taken in the last build's order first: between two passes
// records seldom move in time, so that order mostly holds and only the records
// new to the index are sorted and merged in.
void HVCalRecordIndex::build(const HVDBContainer<HVDRecord>& records) {
    key_positions(records);
    const int count = records.size();
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    std::vector<char> taken(static_cast<size_t>(count), 0);
    for (const Entry& last : m_entries) {
        if (last.position >= count) continue;
        taken[static_cast<size_t>(last.position)] = 1;
        add_entry(records, last.position, entries);
    }
    const std::ptrdiff_t kept = static_cast<std::ptrdiff_t>(entries.size());
    for (int i = 0; i < count; ++i)
        if (taken[static_cast<size_t>(i)] == 0) add_entry(records, i, entries);
    const auto middle = entries.begin() + kept;
    if (std::is_sorted(entries.begin(), middle)) {
        std::sort(middle, entries.end());
        std::inplace_merge(entries.begin(), middle, entries.end());
    } else {
        std::sort(entries.begin(), entries.end());
    }
    m_entries.swap(entries);
    m_valid = true;
}

bool HVCalRecordIndex::is_current(const HVDBContainer<HVDRecord>& records) const {
    if (!m_valid || static_cast<int>(m_entries.size()) != records.size()) return false;
    // A record replaced at its place shows as another pointer at the position.
    return m_entries.empty() || records.at(m_entries.back().position) == m_entries.back().record;
}

bool HVCalRecordIndex::indexes_current_starts(std::vector<const HVDRecord*> records) const {
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    size_t found = 0;
    for (const Entry& entry : m_entries) {
        if (!std::binary_search(records.begin(), records.end(), entry.record)) continue;
        if (!(m_keyedStarts[static_cast<size_t>(entry.position)] == entry.record->time().m_start)) return false;
        ++found;
    }
    return found == records.size();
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
