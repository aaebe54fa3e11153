// Edit transactions: the lock, the commit with its label, the cancel, and
// deleting records into tombstones.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbconstants.h"
#include "LibDatabase/db/hvdbdeletewalk.h"

#include <memory>

namespace {
const int kNoOwner = -1;

// The status comes back to the caller as its own result, so each operation here can refuse in a
// single return before it touches a record.
int refuse_unloaded(const std::string& fileName) {
    return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.", fileName.c_str());
}
}  // namespace

// Opens an edit in two steps: the session keeps the record's before image, then the record takes
// the lock for lockOwner. The creating flag goes to both, and cancel_edit later asks the record
// for it.
int HVDatabase::begin_edit(int id, bool creating, int lockOwner) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    // Has to come before the record's own begin_edit, so that the image shows the state before the
    // edit.
    session()->keep_before_image(*record, creating);
    if (is_error(record->begin_edit(lockOwner, creating))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Everything that can refuse the commit on account of the content runs before end_edit, so a
// failed evaluation, script or size check returns with the edit still open. A failure after
// end_edit no longer has an open edit to go back to.
int HVDatabase::commit_edit(int id, const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    if (is_error(evaluate_all(id, true))) return trace_error(HV_LOCATION);
    if (is_error(record->run_script_event(HVDBEvent_Edit))) return trace_error(HV_LOCATION);
    // Refused while the edit is still open: it can be shortened or cancelled.
    if (is_error(file_format()->check_fits_in_file(*record))) return trace_error(HV_LOCATION);
    if (is_error(record->end_edit())) return trace_error(HV_LOCATION);
    // The status is kept, not just tested: on a read-only database it is HVErrC_okFileNotChanged,
    // which is no error, so the notes are still closed and the caller still learns that nothing
    // was written.
    const int saved = save_changes(undoLabel);
    if (is_error(saved)) return trace_error(HV_LOCATION);
    if (is_error(queries_and_notes()->close_notes())) return trace_error(HV_LOCATION);
    return saved;
}

// Cancelling the edit of a record that was being created also deletes that record, as a labelled
// step of its own.
int HVDatabase::cancel_edit(int id) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* record = find_object(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not edit - Object ID %d not found.", id);
    if (is_error(record->cancel_edit())) return trace_error(HV_LOCATION);
    // The flag is read after the record's cancel_edit, so that call must leave it standing. Don't
    // use record after delete_object.
    if (record->is_creating() && is_error(delete_object(id, "Cancel object creation")))
        return trace_error(HV_LOCATION);
    for (int i = 0; i < impl->m_note.size(); ++i) impl->m_note.at(i)->set_active(hvdbtags::kNoteClosed);
    return HVErrC_ok;
}

// The order of the tests matters: a read-only database answers HVErrC_okFileNotChanged even with
// an empty label or no changes, while a writable one answers HVErrC_ok in those cases.
int HVDatabase::save_changes(const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    // Not an error, but the caller learns that the changes live in memory only.
    if (impl->m_readOnly) return HVErrC_okFileNotChanged;
    // Without a label a change waits for the next labelled step or full save.
    if (undoLabel.empty() || !changes()->has_changes_since(impl->m_lastPartialWrite, false)) return HVErrC_ok;
    if (is_error(session()->write_session_step(undoLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Runs the deletion step without its own resolve, rebuilds the tree, replaces the id with -1 and
// only then saves, so that the written step includes the replaced references.
int HVDatabase::delete_object(int id, const std::string& undoLabel) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    HVDBObject* copy = nullptr;
    if (is_error(delete_object_step(id, &copy, false))) return trace_error(HV_LOCATION);
    // The step handed over ownership of the copy, which is not needed here.
    delete copy;
    if (is_error(tree()->resolve())) return trace_error(HV_LOCATION);
    if (is_error(tree()->replace_id_everywhere(id, -1)) || is_error(replace_id(id, -1))) return trace_error(HV_LOCATION);
    const int saved = save_changes(undoLabel);
    if (is_error(saved)) return trace_error(HV_LOCATION);
    return saved;
}

// Takes the record and its subtree out, leaving tombstones. On success the caller owns *copyOut;
// it stays null when the step is refused or rolled back.
int HVDatabase::delete_object_step(int id, HVDBObject** copyOut, bool resolveAfter) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    *copyOut = nullptr;
    HVDBObject* record = impl->m_object.find(id);
    if (record == nullptr)
        return report_error(HVErrC_ObjectIdNotFound, HV_LOCATION, "Could not delete - Object ID %d not found.", id);
    HVDBDeleteWalk walk(*this, impl->m_object.array());
    // Refused before anything is taken: a record of the subtree is being edited.
    const HVDBObject* locked = walk.locked_below(record);
    if (locked != nullptr) return report_error(HVErrC_ObjectLocked, HV_LOCATION, "Could not lock for ID %d", kNoOwner);
    std::unique_ptr<HVDBObject> copy;
    int status = HVErrC_ok;
    // A failure may arrive as a status or as an exception; both paths give back what the walk took
    // before reporting.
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
    // A caller passing false must resolve the tree itself, as delete_object does. With true, an
    // error from here on comes after the copy was handed over and the deletion stands.
    if (!resolveAfter) return HVErrC_ok;
    if (is_error(tree()->resolve()) || is_error(evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
