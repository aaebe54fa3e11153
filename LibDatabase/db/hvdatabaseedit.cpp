// Edit transactions: the lock, the commit with its label, the cancel, and
// deleting records into tombstones.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbconstants.h"

#include <memory>

namespace {
const char kDeleted = 'D';
const int kNoOwner = -1;

int refuse_unloaded(const std::string& fileName) {
    return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.", fileName.c_str());
}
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
    if (!undoLabel.empty() && is_error(save_changes(undoLabel))) return trace_error(HV_LOCATION);
    if (is_error(close_notes())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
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
    if (impl->m_readOnly || !has_changes_since(impl->m_lastPartialWrite, false)) return HVErrC_ok;
    // A database without a file keeps its changes in memory.
    if (impl->m_partialFile.empty()) return HVErrC_ok;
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
    if (!undoLabel.empty() && is_error(save_changes(undoLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::delete_object_step(int id, HVDBObject** copyOut, bool resolveAfter) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    *copyOut = nullptr;
    HVDBObject* record = impl->m_object.find(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not delete - Object ID %d not found.", id);
    if (is_error(record->begin_edit(kNoOwner, false))) return trace_error(HV_LOCATION);
    std::unique_ptr<HVObject> made(record->clone());
    HVDBObject* copy = dynamic_cast<HVDBObject*>(made.get());
    if (copy == nullptr) {
        record->cancel_edit();
        return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: objectCopy != nullptr");
    }
    copy->set_parent(nullptr, this);
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = table.size() - 1; i >= 0; --i) {
        HVDBObject* child = table.at(i);
        if (child->parent_id() != id || child->state() == kDeleted) continue;
        HVDBObject* childCopy = nullptr;
        int status = delete_object_step(child->id(), &childCopy, false);
        if (!is_error(status) && childCopy == nullptr)
            status = report_error(HVErrC_NullPointer, HV_LOCATION, "Could not extract child object.");
        if (is_error(status)) {
            // The descendants already deleted stay tombstones; this record is let go.
            record->cancel_edit();
            return trace_error(HV_LOCATION);
        }
        copy->add_pending_child(childCopy);
    }
    HVDBObject* parent = record->parent_id() >= 0 ? find_object(record->parent_id()) : nullptr;
    HVDBObject* changed = parent != nullptr ? parent : this;
    changed->mark_modified(HV_LOCATION, true);
    impl->m_lastStructureChange = changed->last_update();
    if (is_error(record->before_delete())) return trace_error(HV_LOCATION);
    record->set_state(kDeleted);
    if (is_error(record->end_edit())) return trace_error(HV_LOCATION);
    *copyOut = copy;
    made.release();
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
