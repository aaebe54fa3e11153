// A database's linked-copy passes, done by its linked copies; folding the
// session into the main file after such a pass; merging one record into
// another.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvupdatecounter.h"

int HVDatabase::write_linked_copy(HVExternalDB* copy, bool force) { return impl->m_linked.write(copy, force); }

int HVDatabase::write_linked_copies(bool includeManual, bool force) {
    return impl->m_linked.write_all(includeManual, force);
}

int HVDatabase::pull_linked_copies(bool allowReplace) { return impl->m_linked.pull_all(allowReplace); }

int HVDatabase::sync_linked_copy(HVExternalDB* copy, bool allowReplace, std::string& details) {
    return impl->m_linked.pull(copy, allowReplace, details);
}

int HVDatabase::close_session() {
    // The main file takes what the session held, also when nothing counts as
    // changed since it was read (the data just replaced from a copy). Only
    // then does the journal go: a save that fails keeps it.
    const bool forced = impl->m_forceFullWrite;
    impl->m_forceFullWrite = true;
    const int saved = save(false, false, false);
    impl->m_forceFullWrite = forced;
    if (is_error(saved)) return trace_error(HV_LOCATION);
    if (is_error(check_intermediate_files(false, true))) return trace_error(HV_LOCATION);
    impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    impl->m_journal.new_session();
    impl->m_lastFullWrite = impl->m_lastPartialWrite;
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
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i)
        if (is_error(table.at(i)->replace_id(fromId, toId))) return trace_error(HV_LOCATION);
    if (is_error(replace_id(fromId, toId)) || is_error(delete_object(fromId, "Merged object")))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
