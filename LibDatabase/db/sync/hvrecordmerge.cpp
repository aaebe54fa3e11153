// The record-by-record merge of another copy of a database.
#include "LibDatabase/db/sync/hvrecordmerge.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

const char kDeleted = 'D';

// The origin of a record: its first id, kept when it was renumbered.
int origin_of(const HVDBObject& record) { return record.create_id() >= 0 ? record.create_id() : record.id(); }

bool same_record(const HVDBObject& a, const HVDBObject& b) {
    return origin_of(a) == origin_of(b) && a.create_time() == b.create_time();
}

// A record of another database copied through its text form; null when the
// text does not give a stored record.
std::unique_ptr<HVDBObject> text_copy(const HVDBObject& source, int version, int& status) {
    std::string text;
    HVObject* made = nullptr;
    status = source.write_to_text(text, version);
    if (!is_error(status)) status = HVObject::read_new_from_text(text, &made, version);
    std::unique_ptr<HVObject> owned(made);
    if (is_error(status)) return nullptr;
    HVDBObject* record = dynamic_cast<HVDBObject*>(owned.get());
    if (record != nullptr) owned.release();
    return std::unique_ptr<HVDBObject>(record);
}

}  // namespace

HVRecordMerge::HVRecordMerge(HVDatabase& ours, const HVDatabase& theirs)
    : m_ours(ours), m_impl(*ours.impl), m_theirImpl(*theirs.impl) {}

void HVRecordMerge::match() {
    const HVPtrArray<HVDBObject>& ourTable = m_impl.m_object.array();
    const HVPtrArray<HVDBObject>& theirTable = m_theirImpl.m_object.array();
    std::unordered_multimap<int, HVDBObject*> byOrigin;
    for (int i = 0; i < ourTable.size(); ++i) byOrigin.emplace(origin_of(*ourTable.at(i)), ourTable.at(i));
    std::unordered_set<const HVDBObject*> taken;
    for (int i = 0; i < theirTable.size(); ++i) {
        const HVDBObject* theirs = theirTable.at(i);
        HVDBObject* ours = m_impl.m_object.find(theirs->id());
        if (ours == nullptr || !same_record(*ours, *theirs) || taken.count(ours) != 0) {
            ours = nullptr;
            const auto range = byOrigin.equal_range(origin_of(*theirs));
            for (auto it = range.first; it != range.second && ours == nullptr; ++it)
                if (same_record(*it->second, *theirs) && taken.count(it->second) == 0) ours = it->second;
        }
        if (ours != nullptr) taken.insert(ours);
        m_incoming.push_back({theirs, ours, ours != nullptr && ours->modify_time() < theirs->modify_time()});
    }
    m_oursCovered = true;
    for (int i = 0; i < ourTable.size() && m_oursCovered; ++i) {
        const HVDBObject* record = ourTable.at(i);
        m_oursCovered = taken.count(record) != 0 ? true : record->state() == kDeleted;
    }
    for (const Incoming& incoming : m_incoming)
        if (incoming.ours != nullptr && incoming.theirs->modify_time() < incoming.ours->modify_time())
            m_oursCovered = false;
}

int HVRecordMerge::apply(int version) {
    if (is_error(make_room()) || is_error(map_ids())) return trace_error(HV_LOCATION);
    // The containers forget the records before any of them goes.
    if (is_error(m_ours.clear_containers())) return trace_error(HV_LOCATION);
    const HVPtrArray<HVDBObject>& table = m_impl.m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->clear_containers())) return trace_error(HV_LOCATION);
    int status = HVErrC_ok;
    for (std::size_t i = 0; i < m_incoming.size() && !is_error(status); ++i) status = take_in(m_incoming[i], version);
    // Also after a failure no record points at one that was replaced.
    relink_parents();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Ids past every id of both sides; a record of ours that holds the id of
// a record new here moves to a fresh one (theirs keeps its id).
int HVRecordMerge::make_room() {
    if (m_theirImpl.m_uniqueId > HVDatabase_maxRecordId)
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION,
                            "The linked copy would continue from record id %d (ids run up to %d).",
                            m_theirImpl.m_uniqueId, HVDatabase_maxRecordId);
    m_impl.m_uniqueId = std::max(m_impl.m_uniqueId, m_theirImpl.m_uniqueId);
    for (const Incoming& incoming : m_incoming)
        m_impl.m_uniqueId = std::max(m_impl.m_uniqueId, incoming.theirs->id() + 1);
    for (const Incoming& incoming : m_incoming) {
        if (incoming.ours != nullptr) continue;
        HVDBObject* holder = m_impl.m_object.find(incoming.theirs->id());
        if (holder == nullptr) {
            ++m_new;
            continue;
        }
        ++m_collisions;
        const int freeId = m_ours.next_id();
        if (freeId < 0 || is_error(m_ours.change_id(holder, freeId))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// Their id to ours, where they differ. Translation goes through ids above
// every real one, so that one renaming never feeds another.
int HVRecordMerge::map_ids() {
    for (const Incoming& incoming : m_incoming)
        if (incoming.ours != nullptr && incoming.ours->id() != incoming.theirs->id())
            m_renames.emplace_back(incoming.theirs->id(), incoming.ours->id());
    m_firstTemporary = m_impl.m_uniqueId;
    if (static_cast<long long>(m_firstTemporary) + static_cast<long long>(m_renames.size()) > INT_MAX)
        return report_error(HVErrC_InvalidValue, HV_LOCATION, "Too many records to renumber in one merge.");
    return HVErrC_ok;
}

// The record's references in our ids; its change stamps stay the other
// side's, so that both sides see the same version.
int HVRecordMerge::translate(HVDBObject& record) const {
    const HVDate modified = record.modify_time();
    const std::string location = record.modify_location();
    for (std::size_t k = 0; k < m_renames.size(); ++k)
        if (is_error(record.replace_id(m_renames[k].first, m_firstTemporary + static_cast<int>(k))))
            return trace_error(HV_LOCATION);
    for (std::size_t k = 0; k < m_renames.size(); ++k)
        if (is_error(record.replace_id(m_firstTemporary + static_cast<int>(k), m_renames[k].second)))
            return trace_error(HV_LOCATION);
    record.modify_time() = modified;
    record.modify_location() = location;
    return HVErrC_ok;
}

int HVRecordMerge::take_in(const Incoming& incoming, int version) {
    if (incoming.ours != nullptr && !incoming.theirsNewer) return HVErrC_ok;
    int status = HVErrC_ok;
    std::unique_ptr<HVDBObject> copy = text_copy(*incoming.theirs, version, status);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (incoming.ours == nullptr) {
        if (!copy) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Failed to create new object.");
        if (is_error(translate(*copy)) || is_error(file_record(std::move(copy), nullptr)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    ++m_updated;
    if (!copy) return HVErrC_ok;
    // The copy takes our id; its first id stays its origin.
    const HVDate modified = copy->modify_time();
    copy->set_id(incoming.ours->id(), incoming.theirs->create_time(), false);
    copy->modify_time() = modified;
    if (is_error(translate(*copy)) || is_error(file_record(std::move(copy), incoming.ours)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A new record under its own id, or an update in the place of ours (the
// id index then names the update; ours is deleted).
int HVRecordMerge::file_record(std::unique_ptr<HVDBObject> copy, HVDBObject* replacing) {
    const int id = copy->id();
    // Changed here as far as the journal knows (its modify stamps stay the
    // other side's): a step written before the merge is saved whole holds it
    // beside the header that says the merge happened.
    copy->bump();
    if (replacing == nullptr) {
        if (is_error(m_impl.m_object.add(copy.get(), id))) return trace_error(HV_LOCATION);
        m_impl.m_evaluation.filed(copy.get());
        m_impl.m_evaluation.visit_all();
        copy.release();
        return HVErrC_ok;
    }
    const int position = m_impl.m_object.array().find(replacing, 0);
    if (position < 0) return HVErrC_ok;
    // The copy keeps our record's place, in the table and in its order.
    const long long order = replacing->table_order();
    if (is_error(m_impl.m_object.replace_at(position, copy.get()))) return trace_error(HV_LOCATION);
    m_impl.m_evaluation.filed_in_place(copy.get(), order);
    m_impl.m_evaluation.visit_all();
    copy.release();
    return HVErrC_ok;
}

// Records whose parent was replaced point at the new one.
void HVRecordMerge::relink_parents() {
    const HVPtrArray<HVDBObject>& table = m_impl.m_object.array();
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject* record = table.at(i);
        if (record->parent_id() < 0) continue;
        if (HVDBObject* parent = m_ours.find_object(record->parent_id())) record->set_parent(parent, &m_ours);
    }
}
