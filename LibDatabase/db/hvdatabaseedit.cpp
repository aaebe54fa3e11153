// Edit transactions: the lock, the commit with its label, the cancel, and
// deleting records into tombstones.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbconstants.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace {
const char kDeleted = 'D';
const int kNoOwner = -1;

int refuse_unloaded(const std::string& fileName) {
    return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.", fileName.c_str());
}

// One delete: the records of the subtree it has locked and backed up, in the
// order taken (each before its children), so that a failure can give every
// one of them back as it was.
class DeleteWalk {
public:
    DeleteWalk(HVDatabase& database, const HVPtrArray<HVDBObject>& table) : m_database(database), m_table(table) {}

    // The first record of the subtree whose lock is held, or null.
    const HVDBObject* locked_below(const HVDBObject* top) {
        std::vector<const HVDBObject*> open{top};
        std::unordered_set<const HVDBObject*> seen{top};
        while (!open.empty()) {
            const HVDBObject* record = open.back();
            open.pop_back();
            if (record->is_locked()) return record;
            for (int i = 0; i < m_table.size(); ++i)
                if (is_live_child(m_table.at(i), record) && seen.insert(m_table.at(i)).second)
                    open.push_back(m_table.at(i));
        }
        return nullptr;
    }

    // Locks and backs up the record and its live descendants; the copy holds
    // copies of the descendants as pending children, in table order.
    int take(HVDBObject* record, std::unique_ptr<HVDBObject>& copy) {
        if (is_error(record->begin_edit(kNoOwner, false))) return trace_error(HV_LOCATION);
        m_taken.push_back(record);
        m_seen.insert(record);
        std::unique_ptr<HVObject> made(record->clone());
        if (dynamic_cast<HVDBObject*>(made.get()) == nullptr)
            return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: objectCopy != nullptr");
        copy.reset(static_cast<HVDBObject*>(made.release()));
        copy->set_parent(nullptr, &m_database);
        for (int i = m_table.size() - 1; i >= 0; --i) {
            HVDBObject* child = m_table.at(i);
            // A record seen already closes a loop of parent ids.
            if (!is_live_child(child, record) || m_seen.count(child) > 0) continue;
            std::unique_ptr<HVDBObject> childCopy;
            if (is_error(take(child, childCopy))) return trace_error(HV_LOCATION);
            if (!childCopy) return report_error(HVErrC_NullPointer, HV_LOCATION, "Could not extract child object.");
            if (is_error(copy->add_pending_child(childCopy.get()))) return trace_error(HV_LOCATION);
            childCopy.release();
        }
        return HVErrC_ok;
    }

    // Every record taken becomes a tombstone, children before their parents;
    // the delete hooks all run first, so that a hook's failure changes nothing.
    int make_tombstones() {
        for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record)
            if (is_error((*record)->before_delete())) return trace_error(HV_LOCATION);
        for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record) {
            const int parentId = (*record)->parent_id();
            HVDBObject* parent = parentId >= 0 ? m_database.find_object(parentId) : nullptr;
            HVDBObject* changed = parent != nullptr ? parent : &m_database;
            changed->mark_modified(HV_LOCATION, true);
            m_database.set_last_structure_change(changed->last_update());
            (*record)->set_state(kDeleted);
            if (is_error((*record)->end_edit())) return trace_error(HV_LOCATION);
        }
        return HVErrC_ok;
    }

    // Puts back every record still locked from its backup and releases it.
    void give_back() {
        for (auto record = m_taken.rbegin(); record != m_taken.rend(); ++record)
            if ((*record)->is_locked()) (*record)->cancel_edit();
        m_taken.clear();
    }

private:
    static bool is_live_child(const HVDBObject* record, const HVDBObject* parent) {
        return record->parent_id() == parent->id() && record->state() != kDeleted && record != parent;
    }

    HVDatabase& m_database;
    const HVPtrArray<HVDBObject>& m_table;
    std::vector<HVDBObject*> m_taken;
    std::unordered_set<const HVDBObject*> m_seen;
};
}  // namespace

int HVDatabase::begin_edit(int id, bool creating, int lockOwner) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    if (is_error(record->begin_edit(lockOwner, creating))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::commit_edit(int id, const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    if (is_error(evaluate_all(id, true))) return trace_error(HV_LOCATION);
    if (is_error(record->run_script_event(HVDBEvent_Edit))) return trace_error(HV_LOCATION);
    if (is_error(record->end_edit())) return trace_error(HV_LOCATION);
    const int saved = save_changes(undoLabel);
    if (is_error(saved)) return trace_error(HV_LOCATION);
    if (is_error(close_notes())) return trace_error(HV_LOCATION);
    return saved;
}

int HVDatabase::cancel_edit(int id) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    if (is_error(record->cancel_edit())) return trace_error(HV_LOCATION);
    if (record->is_creating() && is_error(delete_object(id, "Cancel object creation")))
        return trace_error(HV_LOCATION);
    for (int i = 0; i < impl->m_note.size(); ++i) impl->m_note.at(i)->set_active(hvdbtags::kNoteClosed);
    return HVErrC_ok;
}

int HVDatabase::save_changes(const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    // Not an error, but the caller learns that the changes live in memory only.
    if (impl->m_readOnly) return HVErrC_okFileNotChanged;
    // Without a label a change waits for the next labelled step or full save.
    if (undoLabel.empty() || !has_changes_since(impl->m_lastPartialWrite, false)) return HVErrC_ok;
    if (is_error(write_session_step(undoLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::delete_object(int id, const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* copy = nullptr;
    if (is_error(delete_object_step(id, &copy, false))) return trace_error(HV_LOCATION);
    delete copy;
    if (is_error(resolve())) return trace_error(HV_LOCATION);
    if (is_error(replace_id_everywhere(id, -1)) || is_error(replace_id(id, -1))) return trace_error(HV_LOCATION);
    const int saved = save_changes(undoLabel);
    if (is_error(saved)) return trace_error(HV_LOCATION);
    return saved;
}

int HVDatabase::delete_object_step(int id, HVDBObject** copyOut, bool resolveAfter) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    *copyOut = nullptr;
    HVDBObject* record = impl->m_object.find(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not delete - Object ID %d not found.", id);
    DeleteWalk walk(*this, impl->m_object.array());
    // Refused before anything is taken: a record of the subtree is being edited.
    const HVDBObject* locked = walk.locked_below(record);
    if (locked != nullptr) return report_error(HVErrC_ObjectLocked, HV_LOCATION, "Could not lock for ID %d", kNoOwner);
    std::unique_ptr<HVDBObject> copy;
    int status = HVErrC_ok;
    try {
        status = walk.take(record, copy);
        if (!is_error(status)) status = walk.make_tombstones();
    } catch (...) {
        walk.give_back();
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) {
        walk.give_back();
        return trace_error(HV_LOCATION);
    }
    *copyOut = copy.release();
    if (!resolveAfter) return HVErrC_ok;
    if (is_error(resolve()) || is_error(evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::delete_note(int id) {
    if (is_error(delete_object(id, "Delete note"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::delete_object_spec(int id) {
    if (is_error(delete_object(id, "Delete objectspec")) || is_error(reapply_specs())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::delete_query(int id) {
    if (is_error(delete_object(id, "Delete query"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
