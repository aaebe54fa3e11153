#include "LibVezaz/vezaz/prayer/hvprayerpass.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <utility>

HVPrayerPass::HVPrayerPass() { forget(); }

void HVPrayerPass::forget() {
    m_known = false;
    m_mark = m_nextMark = m_structure = -1;
    m_at = LLONG_MAX;
    m_readersChecked = LLONG_MIN;
    m_prayers = m_types = -1;
    m_eventContact = false;
    m_buckets.clear();
    m_typeOf.clear();
    m_own.clear();
}

void HVPrayerPass::begin(int mark) {
    m_nextMark = mark;
}

void HVPrayerPass::remember(std::unordered_map<int, Bucket> buckets, const HVDatabase& database, int prayers,
                            int types, bool eventContact) {
    m_buckets = std::move(buckets);
    m_typeOf.clear();
    for (const auto& bucket : m_buckets)
        for (const HVDPrayer* prayer : bucket.second.prayers) m_typeOf[prayer->id()] = bucket.first;
    m_structure = database.last_structure_change();
    m_prayers = prayers;
    m_types = types;
    m_eventContact = eventContact;
    m_at = HVDPrayer::current_time().to_unix_seconds();
    m_day = HVDPrayer::start_of_today();
    m_known = true;
}

// Changes the pass made itself are seen by the next pass as changes since its
// mark: a prayer's focus set here, say, makes the next pass find it urgent, as
// the whole procedure's next run does.
void HVPrayerPass::finish(const HVDatabase& database) {
    m_mark = m_nextMark;
    // Made anew: clearing would go over every bucket the largest pass left.
    m_own = std::unordered_map<int, int>();
    for (const HVDBObject* record : database.records_changed_since(m_mark)) m_own[record->id()] = record->last_update();
    m_at = HVDPrayer::current_time().to_unix_seconds();
}

bool HVPrayerPass::owning_type(const HVDBObject& record, const HVDPrayer*& owner, int& typeId) const {
    const HVDPrayer* prayer = dynamic_cast<const HVDPrayer*>(&record);
    auto known = m_typeOf.find(prayer != nullptr ? record.id() : record.parent_id());
    if (known == m_typeOf.end()) return false;
    typeId = known->second;
    // An event or update of a filed prayer.
    owner = prayer != nullptr ? prayer : dynamic_cast<const HVDPrayer*>(record.parent());
    // A prayer moved to another type changes the quotas of two types.
    return owner != nullptr && owner->type_id() == typeId;
}

bool HVPrayerPass::changed_by_last_pass(const HVDBObject& record) const {
    auto own = m_own.find(record.id());
    return own != m_own.end() && own->second == record.last_update();
}

bool HVPrayerPass::same_day_and_later() const {
    const long long now = HVDPrayer::current_time().to_unix_seconds();
    return now >= m_at && HVDPrayer::start_of_today() == m_day;
}

bool HVPrayerPass::types_to_redo(const HVDatabase& database, int prayers, int types, bool eventContact,
                                 std::vector<int>& typeIds, std::unordered_set<const HVDPrayer*>& changedPrayers) const {
    typeIds.clear();
    changedPrayers.clear();
    if (!m_known || prayers != m_prayers || types != m_types || eventContact != m_eventContact ||
        database.last_structure_change() != m_structure)
        return false;
    if (!same_day_and_later()) return false;
    const long long now = HVDPrayer::current_time().to_unix_seconds();
    std::unordered_map<int, bool> redo;
    for (const auto& bucket : m_buckets)
        if (now >= bucket.second.stableUntil) redo[bucket.first] = true;
    for (const HVDBObject* record : database.records_changed_since(m_mark)) {
        const bool own = changed_by_last_pass(*record);
        const HVDPrayer* owner = nullptr;
        int typeId = 0;
        if (owning_type(*record, owner, typeId)) {
            // The person the last pass's day check handed down to an update
            // or event of the prayer: no selection reads it.
            if (own && record != static_cast<const HVDBObject*>(owner)) continue;
            redo[typeId] = true;
            changedPrayers.insert(owner);
            continue;
        }
        // A person asked for contact by the last pass: no selection reads it.
        if (!own) return false;
    }
    for (const auto& type : redo) typeIds.push_back(type.first);
    return true;
}

const HVPrayerPass::Bucket* HVPrayerPass::bucket(int typeId) const {
    auto found = m_buckets.find(typeId);
    return found == m_buckets.end() ? nullptr : &found->second;
}
