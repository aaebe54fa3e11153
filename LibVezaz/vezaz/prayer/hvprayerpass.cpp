// What the last update pass left behind, and which prayer types a change since can alter.
#include "LibVezaz/vezaz/prayer/hvprayerpass.h"

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/finance/hvdaccount.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvdtransaction.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

namespace {

template <class Entry>
bool by_id(const Entry& a, const Entry& b) {
    return a.id < b.id;
}

// Records often come in the order of their ids already.
template <class Entry>
void sort_by_id(std::vector<Entry>& entries) {
    if (!std::is_sorted(entries.begin(), entries.end(), &by_id<Entry>))
        std::sort(entries.begin(), entries.end(), &by_id<Entry>);
}

template <class Entry>
const Entry* find_by_id(const std::vector<Entry>& entries, int id) {
    auto at = std::lower_bound(entries.begin(), entries.end(), id, [](const Entry& a, int b) { return a.id < b; });
    return at != entries.end() && at->id == id ? &*at : nullptr;
}

std::string ids_text(const std::vector<HVDPrayer*>& prayers) {
    std::ostringstream out;
    for (const HVDPrayer* prayer : prayers) out << prayer->id() << " ";
    return out.str();
}

template <class... Classes>
bool is_any_of(const HVDBObject& record) {
    return ((dynamic_cast<const Classes*>(&record) != nullptr) || ...);
}

// No prayer selection reads the records of the calorie counting or of the
// finances; any other record may be read, so its change is still a change.
bool outside_selections(const HVDBObject& record) {
    return is_any_of<HVDMeal, HVDCalTarget, HVDInput, HVDRecord, HVDMeasurement, HVDAccount, HVDBudget,
                     HVDTransaction>(record);
}

}  // namespace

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

// Filed in container order, which is mostly the order of their ids, the
// prayers are seldom sorted.
void HVPrayerPass::remember(Buckets buckets, std::vector<Filed> filed, const HVDatabase& database, int prayers,
                            int types, bool eventContact) {
    m_buckets = std::move(buckets);
    m_typeOf = std::move(filed);
    sort_by_id(m_typeOf);
    m_structure = database.tree()->last_structure_change();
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
    m_own.clear();
    for (const HVDBObject* record : database.changes()->records_changed_since(m_mark))
        m_own.push_back({record->id(), record->last_update()});
    sort_by_id(m_own);
    m_at = HVDPrayer::current_time().to_unix_seconds();
}

// While the structure stands, a filed prayer is still the record of its id,
// and its events and updates are the records below it.
const HVPrayerPass::Filed* HVPrayerPass::filed_prayer(const HVDBObject& record) const {
    const Filed* filed = find_by_id(m_typeOf, record.id());
    return filed != nullptr && static_cast<const HVDBObject*>(filed->prayer) == &record ? filed : nullptr;
}

bool HVPrayerPass::owning_type(const HVDBObject& record, const HVDPrayer*& owner, int& typeId) const {
    const Filed* filed = filed_prayer(record);
    if (filed == nullptr) {
        filed = find_by_id(m_typeOf, record.parent_id());
        if (filed == nullptr || static_cast<const HVDBObject*>(filed->prayer) != record.parent()) return false;
    }
    typeId = filed->typeId;
    owner = filed->prayer;
    // A prayer moved to another type changes the quotas of two types.
    return owner->type_id() == typeId;
}

bool HVPrayerPass::changed_by_last_pass(const HVDBObject& record) const {
    const Stamped* own = find_by_id(m_own, record.id());
    return own != nullptr && own->stamp == record.last_update();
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
        database.tree()->last_structure_change() != m_structure)
        return false;
    if (!same_day_and_later()) return false;
    const long long now = HVDPrayer::current_time().to_unix_seconds();
    std::unordered_map<int, bool> redo;
    for (const auto& bucket : m_buckets)
        if (now >= bucket.second.stableUntil) redo[bucket.first] = true;
    for (const HVDBObject* record : database.changes()->records_changed_since(m_mark)) {
        const bool own = changed_by_last_pass(*record);
        // The person the last pass's day check handed down to an update or
        // event, a person it asked for contact: no selection reads them. Only
        // a filed prayer it changed itself is read.
        if (own && filed_prayer(*record) == nullptr) continue;
        const HVDPrayer* owner = nullptr;
        int typeId = 0;
        if (owning_type(*record, owner, typeId)) {
            redo[typeId] = true;
            changedPrayers.insert(owner);
            continue;
        }
        // The calorie counting's upkeep at the first start of a day, say.
        if (outside_selections(*record)) continue;
        if (!own) return false;
    }
    for (const auto& type : redo) typeIds.push_back(type.first);
    return true;
}

const HVPrayerPass::Bucket* HVPrayerPass::bucket(int typeId) const {
    auto found = m_buckets.find(typeId);
    return found == m_buckets.end() ? nullptr : &found->second;
}

std::ostream& HVPrayerPass::dump(std::ostream& out, int indent) const {
    const std::map<int, const Bucket*> byId = [this] {
        std::map<int, const Bucket*> sorted;
        for (const auto& entry : m_buckets) sorted[entry.first] = &entry.second;
        return sorted;
    }();
    HVDump d("HVPrayerPass", &out, indent);
    d.add("m_known", dump_text(m_known));
    for (const auto& entry : byId) {
        const Bucket& bucket = *entry.second;
        std::ostringstream due;
        for (bool isDue : bucket.readersDue) due << isDue << " ";
        d.write_line("type " + std::to_string(entry.first));
        d.add("prayers", ids_text(bucket.prayers));
        d.add("stableUntil", dump_text(bucket.stableUntil));
        d.add("clockReaders", ids_text(bucket.clockReaders));
        d.add("readersDue", due.str());
        d.add("mirror", bucket.mirror ? dump_of(*bucket.mirror) : "none");
    }
    return d.flush();
}
