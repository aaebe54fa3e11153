// The tree of records: rebuilding parents and containers, evaluating every
// record (and what the records report it must visit again), and the
// maintenance operations that rearrange records.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/script/hvdbscript.h"
#include "LibDatabase/db/script/hvdbscriptlookup.h"
#include "LibDatabase/db/script/hvscripttrust.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"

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
int put_back(HVDatabase& database, HVPtrArrayIndex<int, HVDBObject>& table, HVDBChangeLog& changes,
             HVDBObject* old, const PlaceInTable& place, HVDBObject* replacement) {
    HVPtrArray<HVDBObject> made(true);
    while (table.array().size() > place.othersCount) {
        HVDBObject* added = table.take_at(table.array().size() - 1);
        if (added != replacement) made.add(added);
    }
    if (replacement != nullptr) replacement->clear_containers();
    if (is_error(table.insert_at(place.index, old, place.id))) return trace_error(HV_LOCATION);
    changes.filed(*old);
    // The containers forget the records made before these are deleted.
    if (is_error(database.resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

int HVDatabase::resolve() {
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    if (is_error(clear_containers())) return trace_error(HV_LOCATION);
    // Both walks wait on each record's memory: the records ahead are asked for.
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i);
        if (is_error(table.at(i)->clear_containers())) return trace_error(HV_LOCATION);
    }
    HVFilingPlaces places;
    for (int i = 0; i < object_slot_count(); ++i) {
        if (i > 0) HVDBObject::prefetch_placements_ahead(table.data(), table.size(), i - 1);
        HVDBObject* record = object_at(i);
        // A top record read from a file belongs to this database as one added
        // here does, or its changes would reach none of the records reading it.
        if (record->parent_id() < 0) record->set_parent(nullptr, this);
        if (record->parent_id() < 0 || record->state() == kDeleted) continue;
        HVDBObject* parent = find_object(record->parent_id());
        if (parent == nullptr) {
            // An orphan becomes a tombstone below the database.
            record->attach_to_parent(this, std::string(), std::string(), this);
            record->set_state(kDeleted);
            continue;
        }
        if (is_error(file_in_containers(*this, record, parent, places))) return trace_error(HV_LOCATION);
        record->set_parent(parent, this);
    }
    // The records bound here now report their changes themselves.
    impl->m_evaluation.changes().settle(impl->m_object, *this);
    if (is_error(after_resolve())) return trace_error(HV_LOCATION);
    impl->m_resolvedAt = HVUpdateCounter::main_counter(false);
    return HVErrC_ok;
}

// Rebuilding the tree is linear in the records; a commit rarely changes its
// shape, and a load has rebuilt it at the end of each read.
int HVDatabase::resolve_when_reshaped() {
    if (!impl->tree_stands() && is_error(resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::evaluate_all(int underId, bool notify) {
    const HVScriptValuePass values(this);
    // Only the records whose evaluation could give something new are visited.
    if (is_error(impl->m_evaluation.run(*this, impl->m_object, underId))) return trace_error(HV_LOCATION);
    if (notify && is_error(update(2))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDatabase::note_record_changed(const HVDBObject* record, bool variables) {
    impl->m_evaluation.changed(record, variables);
}

bool HVDatabase::note_evaluating(const HVDBObject* record) { return impl->m_evaluation.evaluating(record); }

void HVDatabase::note_evaluated(const HVDBObject* record, bool valuesChanged, bool readsAncestors,
                                bool unsettled) {
    impl->m_evaluation.evaluated(record, valuesChanged, readsAncestors, unsettled);
}

// The old record leaves the table but stays alive and filed until the new
// one is in: a failed add puts it back where it stood.
int HVDatabase::replace_object(int id, HVDBObject* record, const std::string& containerTag,
                               const std::string& memberTag, int specId, const std::string& undoLabel) {
    HVDBObject* old = impl->m_object.find(id);
    if (old == nullptr) return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: obj != nullptr");
    HVDBObject* parent = old->parent();
    const PlaceInTable place{id, impl->m_object.array().find(old, 0), impl->m_object.array().size() - 1};
    impl->m_object.take(id);
    int status = HVErrC_ok;
    try {
        status = add_object(record, parent, containerTag, memberTag, specId, undoLabel, id);
    } catch (const HVErrDetails&) {
        put_back(*this, impl->m_object, impl->m_evaluation.changes(), old, place, record);
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) {
        if (is_error(put_back(*this, impl->m_object, impl->m_evaluation.changes(), old, place, record)))
            return trace_error(HV_LOCATION);
        trace_error(HV_LOCATION);
        return status;
    }
    // The containers forget the old record before it goes, and so do the
    // deleted records below it, which resolving passes over.
    status = resolve();
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (table.at(i)->parent() == old) table.at(i)->set_parent(record, this);
    delete old;
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::move_object(HVDBObject* record, HVDBObject* newParent, const std::string& memberTag) {
    // Below itself or its own descendant, the record would leave the tree in a cycle.
    if (newParent == record || (newParent != nullptr && is_descendant_of(newParent->id(), record->id())))
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION,
                                 "Record %d cannot be moved below record %d: that is the record itself or one "
                                 "of the records below it.",
                                 record->id(), newParent->id());
    const std::string tag = memberTag.empty() ? record->member_tag() : memberTag;
    const std::string containerTag = record->container_tag();
    record->attach_to_parent(newParent, containerTag, tag, this);
    if (is_error(resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::replace_id_everywhere(int oldId, int newId) {
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::merge_object(int toId, int fromId) {
    HVDBObject* to = find_object(toId);
    HVDBObject* from = find_object(fromId);
    const char* missing = to == nullptr ? "Assertion Failed: to != nullptr"
                                        : from == nullptr ? "Assertion Failed: from != nullptr" : nullptr;
    if (missing != nullptr) {
        // The warning's severity with the code of the missing record.
        const int reported = report_warning(HVErrC_Assert, HV_LOCATION, "%s", missing);
        return reported - HVErrC_Assert + HVErrC_ObjectIdNotFound;
    }
    to->copy_variables_from(*from, false, false, false);
    if (is_error(replace_id_everywhere(fromId, toId)) || is_error(replace_id(fromId, toId)) ||
        is_error(delete_object(fromId, "Merged object")))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::define_spec_text(const std::string& name, const std::string& text, bool replace) {
    return impl->m_definitions.define_spec_text(name, text, replace);
}

int HVDatabase::remove_external_dbs(int dbType) {
    impl->m_linked.remove(dbType);
    mark_modified(HV_LOCATION, true);
    return HVErrC_ok;
}

int HVDatabase::run_script_event_all(const std::string& event) {
    // Without a script anywhere nothing is held and no record finds one.
    if (!scripts_enabled() || !HVDBObject::any_holds_scripts()) return HVErrC_ok;
    // Start-up follows a load: scripts written elsewhere are offered to the
    // user once; those not allowed stay held and do not run.
    if (event == HVDBEvent_Startup) HVScriptTrust::instance().offer_held(*this);
    const std::string name = HVDBEvent_Prefix + event;
    HVDBScriptLookup lookup(this, name);
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i) {
        HVDBObject* record = table.at(i);
        if (record->state() == kDeleted || !record->accepts_script_events()) continue;
        HVDBScript* script = lookup.find(*record);
        if (script == nullptr) continue;
        lookup.forget();
        if (is_error(script->run(record, false))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDatabase::set_note_url(const std::string& url) {
    if (url == impl->m_noteURL) return;
    impl->m_noteURL = url;
    mark_modified(HV_LOCATION, true);
}
