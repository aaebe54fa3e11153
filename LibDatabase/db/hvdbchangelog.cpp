// Which records changed after a mark of the change counter, found without a
// walk of the whole table.
#include "LibDatabase/db/hvdbchangelog.h"

#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibDatabase/db/hvdatabase.h"

#include <algorithm>
#include <unordered_set>

void HVDBChangeLog::clear() {
    m_entries.clear();
    m_unwatched.clear();
    m_unique = 0;
    m_compactAt = kMinCompact;
}

int HVDBChangeLog::cover(int stamp, int id) {
    const int counter = m_entries.empty() ? stamp : std::max(stamp, m_entries.back().counter);
    // The record's own last entry moves up: every mark below the new counter
    // still finds it there, and each record is checked by its own stamp.
    if (!m_entries.empty() && m_entries.back().id == id) {
        m_entries.back().counter = counter;
        return counter;
    }
    m_entries.push_back(Entry{counter, id});
    if (m_entries.size() >= m_compactAt) compact();
    return counter;
}

void HVDBChangeLog::stamped(const HVDBObject& record) {
    // A stamp just taken is above every counter of the log; one that is not
    // was covered when it was taken (a record reports its variables too).
    const int stamp = record.last_update();
    if (record.id() >= 0 && (m_entries.empty() || stamp > m_entries.back().counter)) cover(stamp, record.id());
}

void HVDBChangeLog::filed(const HVDBObject& record) {
    m_unwatched.push_back(Entry{cover(record.last_update(), record.id()), record.id()});
}

void HVDBChangeLog::make_room(std::size_t more) {
    m_entries.reserve(m_entries.size() + more);
    m_unwatched.reserve(m_unwatched.size() + more);
}

void HVDBChangeLog::restamped(const HVDBObject& record) { cover(record.last_update(), record.id()); }

void HVDBChangeLog::compact() {
    // Records filed one after another add entries of rising ids, above every
    // id logged before them: such entries after the part that holds each id
    // once repeat none, and there is nothing to drop.
    const auto added = m_entries.begin() + static_cast<std::ptrdiff_t>(m_unique);
    const auto notRising = [](const Entry& a, const Entry& b) { return a.id >= b.id; };
    const bool newIdsOnly =
        std::adjacent_find(added, m_entries.end(), notRising) == m_entries.end() &&
        (added == m_entries.end() ||
         std::all_of(m_entries.begin(), added, [&added](const Entry& entry) { return entry.id < added->id; }));
    if (!newIdsOnly) {
        std::unordered_set<int> seen;
        seen.reserve(m_entries.size());
        std::vector<Entry> kept;
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
            if (seen.insert(entry->id).second) kept.push_back(*entry);
        std::reverse(kept.begin(), kept.end());
        m_entries.swap(kept);
    }
    m_unique = m_entries.size();
    m_compactAt = std::max(kMinCompact, 2 * m_entries.size());
}

void HVDBChangeLog::settle(const Table& table, const HVDatabase& owner) {
    std::size_t kept = 0;
    for (const Entry& filed : m_unwatched) {
        const HVDBObject* record = table.find(filed.id);
        if (record == nullptr) continue;
        if (record->database() != &owner) {
            m_unwatched[kept++] = filed;
            continue;
        }
        // Changed while it told nobody.
        if (record->last_update() > filed.counter) cover(record->last_update(), filed.id);
    }
    m_unwatched.resize(kept);
    // A record filed twice keeps the older cover.
    std::sort(m_unwatched.begin(), m_unwatched.end(), [](const Entry& a, const Entry& b) {
        return a.id != b.id ? a.id < b.id : a.counter < b.counter;
    });
    m_unwatched.erase(std::unique(m_unwatched.begin(), m_unwatched.end(),
                                  [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                      m_unwatched.end());
}

std::vector<const HVDBObject*> HVDBChangeLog::changed_since(int counter, const Table& table,
                                                             const HVDatabase& owner, bool firstOnly) {
    settle(table, owner);
    // Sorted by keys read once per record: the records lie scattered in memory.
    struct Keyed {
        long long order;
        int id;
        const HVDBObject* record;
    };
    std::vector<Keyed> keyed;
    const auto take = [&](int id) {
        const HVDBObject* record = table.find(id);
        if (record != nullptr && record->updated_since(counter)) keyed.push_back({record->table_order(), id, record});
        return firstOnly && !keyed.empty();
    };
    bool early = false;
    for (const Entry& filed : m_unwatched)
        if ((early = take(filed.id))) break;
    const auto after = std::upper_bound(m_entries.begin(), m_entries.end(), counter,
                                        [](int mark, const Entry& entry) { return mark < entry.counter; });
    for (auto entry = after; !early && entry != m_entries.end(); ++entry) early = take(entry->id);
    if (!early)
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.order != b.order ? a.order < b.order : a.id < b.id;
        });
    std::vector<const HVDBObject*> changed;
    changed.reserve(keyed.size());
    for (const Keyed& entry : keyed)
        if (changed.empty() || changed.back() != entry.record) changed.push_back(entry.record);
    return changed;
}
