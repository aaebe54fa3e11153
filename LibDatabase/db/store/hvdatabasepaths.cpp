// The names of a database's companion files, and the check for files that a
// broken save or session left behind.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

#include <memory>
#include <vector>

namespace {

const char* const kReadOnlyText = "This database was opened read-only.";
// The aspect of an error detail that the user reads.
const int kUserAspect = 1;

// The records of a file, read only to be looked at: read-only (so it owns
// none of the file's companions), no scripts, null when it cannot be read.
std::unique_ptr<HVDatabase> read_for_check(const HVDatabase& like, const std::string& appType,
                                           const std::string& file, bool replaySession) {
    std::unique_ptr<HVDatabase> scratch(like.create_empty(appType));
    scratch->scripts()->set_scripts_enabled(false);
    int status = HVErrC_ok;
    try {
        status = scratch->load(file, true, false, std::string(), true, replaySession, false, true);
    } catch (const HVErrDetails&) {
        status = current_error_status();
    }
    if (!is_error(status)) return scratch;
    HVError::instance()->clear_details();
    return nullptr;
}

std::string record_text(const HVDBObject& record, int version) {
    std::string text;
    if (is_error(record.write_to_text(text, version))) {
        HVError::instance()->clear_details();
        return std::string();
    }
    return text;
}

// Every record of one database is in the other as it is there.
bool holds_all_of(const HVDatabase& holder, const HVDatabase& other, int version) {
    for (int i = 0; i < other.object_slot_count(); ++i) {
        const HVDBObject* record = other.object_at(i);
        if (record == nullptr) continue;
        const HVDBObject* kept = holder.find_object(record->id());
        if (kept == nullptr || record_text(*kept, version) != record_text(*record, version)) return false;
    }
    return true;
}

// The main file and its session hold every record of the ".new" file of a
// save that never finished.
bool new_file_is_held(const HVDatabase& database, const HVDatabaseImpl& impl, const std::string& newFile) {
    const std::string& mainFile = impl.m_completeFile;
    const std::unique_ptr<HVDatabase> saved = read_for_check(database, impl.m_appType, newFile, false);
    const std::unique_ptr<HVDatabase> held =
        saved ? read_for_check(database, impl.m_appType, mainFile, true) : std::unique_ptr<HVDatabase>();
    // Replaying the session stamps the header with the time of this reading:
    // when the header last changed is nothing the user could lose.
    if (held) held->modify_time() = saved->modify_time();
    return held && holds_all_of(*held, *saved, impl.m_appFileVersion) &&
           held->object_slot_count() == saved->object_slot_count();
}

// Memory is checked against the main file on disk before the journal goes,
// as a save checks it: a file that another program replaced, cut or removed
// since it was read or saved here holds none of what the journal holds.
bool journal_outlives_main_file(const HVDatabaseImpl& impl) {
    const std::string& session = impl.m_journal.session_path();
    return !session.empty() && file_exists(session) &&
           impl.m_store.changed_underneath(impl.m_completeFile, impl.m_lastFullWrite);
}

int keep_journal_of_replaced_file(const HVDatabaseImpl& impl) {
    return report_warning(HVErrC_InvalidState, HV_LOCATION,
                          "%s was changed or removed by another program since it was last read or saved here, so the "
                          "journal of its edits was kept as %s.",
                          impl.m_completeFile.c_str(), impl.m_journal.session_path().c_str());
}

}  // namespace

// The refusal is severe, and so thrown: its words for the user go into the
// detail on the way.
int refuse_read_only(const std::string& location) {
    try {
        return report_error(HVErrC_DatabaseReadOnly, location, "%s", kReadOnlyText);
    } catch (HVErrDetails& details) {
        details.set_message(kReadOnlyText, kUserAspect);
        set_user_message("%s", kReadOnlyText);
        throw;
    }
}

std::string companion_file_path(const std::string& path) { return HVDBFileStore::companion_path(path); }

int HVDatabase::check_intermediate_files(bool keepSession, bool remove) {
    if (impl->m_readOnly)
        return refuse_read_only(HV_LOCATION);
    if (impl->m_completeFile.empty()) return HVErrC_ok;
    if (remove) {
        const auto held = [&](const std::string& left) { return new_file_is_held(*this, *impl, left); };
        if (is_error(impl->m_store.retire_left_files(impl->m_completeFile, held))) return trace_error(HV_LOCATION);
        // The session, its index and the base are one journal: a kept session
        // replays only the steps its index holds, and undo needs the base.
        if (keepSession) return HVErrC_ok;
        // The journal of data that is not in memory (a file about to be
        // created or read afresh) would be replayed over other data: it goes
        // aside, kept. Edits the main file lacks (its last full save failed,
        // or something changed since) stay in the journal for the next open.
        if (impl->m_isLoaded && journal_outlives_main_file(*impl)) return keep_journal_of_replaced_file(*impl);
        std::string kept;
        const int status = impl->m_isLoaded ? impl->m_journal.retire(!changes()->changed_since_full_write())
                                            : impl->m_journal.keep_aside(kept);
        if (is_error(status)) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    std::vector<std::string> leftOvers = HVDBFileStore::left_new_files(impl->m_completeFile);
    const std::vector<std::string> oldFiles = HVDBFileStore::left_old_files(impl->m_completeFile);
    leftOvers.insert(leftOvers.end(), oldFiles.begin(), oldFiles.end());
    // The session and its index may stay when the caller keeps the session.
    if (!keepSession) leftOvers.insert(leftOvers.end(), {impl->m_journal.session_path(), impl->m_journal.index_path()});
    for (const std::string& path : leftOvers) {
        if (!path.empty() && file_exists(path))
            return report_error(HVErrC_Intermediate, HV_LOCATION, "File %s exists with main database.", path.c_str());
    }
    return HVErrC_ok;
}
