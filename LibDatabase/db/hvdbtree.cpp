// The tree of records: rebuilding parents and containers, the marks of
// structural change, and the maintenance operations that rearrange records.
#include "LibDatabase/db/hvdbtree.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

namespace {

const char kDeleted = 'D';

// Where a record stood in the object table, and how many records the table
// held without it.
struct PlaceInTable {
    int id;
    int index;
    int othersCount;
};

// Undoes a failed add of a replacement: the replacement leaves the table (its
// caller keeps it), records the add made below it are deleted, and the old
// record takes its place and id again.
int put_back(HVDBTree& tree, HVPtrArrayIndex<int, HVDBObject>& table, HVDBChangeLog& changes, HVDBObject* old,
             const PlaceInTable& place, HVDBObject* replacement) {
    HVPtrArray<HVDBObject> made(true);
    while (table.array().size() > place.othersCount) {
        HVDBObject* added = table.take_at(table.array().size() - 1);
        if (added != replacement) made.add(added);
    }
    if (replacement != nullptr) replacement->clear_containers();
    if (is_error(table.insert_at(place.index, old, place.id))) return trace_error(HV_LOCATION);
    changes.filed(*old);
    // The containers forget the records made before these are deleted.
    if (is_error(tree.resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

int HVDBTree::resolve() {
    HVDatabase& database = *m_database;
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    if (is_error(database.clear_containers())) return trace_error(HV_LOCATION);
    // Both walks wait on each record's memory: the records ahead are asked for.
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i);
        if (is_error(table.at(i)->clear_containers())) return trace_error(HV_LOCATION);
    }
    HVFilingPlaces places;
    for (int i = 0; i < database.object_slot_count(); ++i) {
        if (i > 0) HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i - 1);
        HVDBObject* record = database.object_at(i);
        // A top record read from a file belongs to this database as one added
        // here does, or its changes would reach none of the records reading it.
        if (record->parent_id() < 0) record->set_parent(nullptr, &database);
        if (record->parent_id() < 0 || record->state() == kDeleted) continue;
        HVDBObject* parent = database.find_object(record->parent_id());
        if (parent == nullptr) {
            // An orphan becomes a tombstone below the database.
            record->attach_to_parent(&database, std::string(), std::string(), &database);
            record->set_state(kDeleted);
            continue;
        }
        if (is_error(file_in_containers(database, record, parent, places))) return trace_error(HV_LOCATION);
        record->set_parent(parent, &database);
    }
    // The records bound here now report their changes themselves.
    m_impl->m_evaluation.changes().settle(m_impl->m_object, database);
    if (is_error(database.after_resolve())) return trace_error(HV_LOCATION);
    m_impl->m_resolvedAt = HVUpdateCounter::main_counter(false);
    return HVErrC_ok;
}

// Rebuilding the tree is linear in the records; a commit rarely changes its
// shape, and a load has rebuilt it at the end of each read.
int HVDBTree::resolve_when_reshaped() {
    if (!m_impl->tree_stands() && is_error(resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// A structural change also calls for the next rebuild of the tree.
void HVDBTree::note_structure_change() {
    m_impl->m_lastStructureChange = m_database->last_update();
    m_impl->m_resolvedAt = -1;
}

void HVDBTree::set_last_structure_change(int counter) {
    m_impl->m_lastStructureChange = counter;
    m_impl->m_resolvedAt = -1;
}

int HVDBTree::last_structure_change() const { return m_impl->m_lastStructureChange; }

HVDBObject* HVDBTree::find_parent(int id) const {
    const HVDBObject* record = m_database->find_object(id);
    return record == nullptr ? nullptr : m_database->find_object(record->parent_id());
}

bool HVDBTree::is_descendant_of(int id, int ancestorId) const {
    const HVDBObject* record = m_database->find_object(id);
    // A walk longer than the table holds records has met a parent cycle.
    for (int steps = 0; record != nullptr && steps <= m_impl->m_object.array().size(); ++steps) {
        const int parentId = record->parent_id();
        if (parentId < 0) return false;
        if (parentId == ancestorId) return true;
        record = m_database->find_object(parentId);
    }
    if (record != nullptr)
        report_warning(HVErrC_InvalidValue, HV_LOCATION, "The parents of record %d form a cycle.", id);
    return false;
}

// The old record leaves the table but stays alive and filed until the new
// one is in: a failed add puts it back where it stood.
int HVDBTree::replace_object(int id, HVDBObject* record, const std::string& containerTag,
                             const std::string& memberTag, int specId, const std::string& undoLabel) {
    HVDBObject* old = m_impl->m_object.find(id);
    if (old == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: obj != nullptr");
    HVDBObject* parent = old->parent();
    const PlaceInTable place{id, m_impl->m_object.array().find(old, 0), m_impl->m_object.array().size() - 1};
    m_impl->m_object.take(id);
    int status = HVErrC_ok;
    try {
        status = m_database->add_object(record, parent, containerTag, memberTag, specId, undoLabel, id);
    } catch (const HVErrDetails&) {
        put_back(*this, m_impl->m_object, m_impl->m_evaluation.changes(), old, place, record);
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) {
        if (is_error(put_back(*this, m_impl->m_object, m_impl->m_evaluation.changes(), old, place, record)))
            return trace_error(HV_LOCATION);
        trace_error(HV_LOCATION);
        return status;
    }
    // The containers forget the old record before it goes, and so do the
    // deleted records below it, which resolving passes over.
    status = resolve();
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i)->parent() == old) table.at(i)->set_parent(record, m_database);
    delete old;
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBTree::move_object(HVDBObject* record, HVDBObject* newParent, const std::string& memberTag) {
    // Below itself or its own descendant, the record would leave the tree in a cycle.
    if (newParent == record || (newParent != nullptr && is_descendant_of(newParent->id(), record->id())))
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                 "Record %d cannot be moved below record %d: that is the record itself or one "
                                 "of the records below it.",
                                 record->id(), newParent->id());
    const std::string tag = memberTag.empty() ? record->member_tag() : memberTag;
    const std::string containerTag = record->container_tag();
    record->attach_to_parent(newParent, containerTag, tag, m_database);
    if (is_error(resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBTree::replace_id_everywhere(int oldId, int newId) {
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
