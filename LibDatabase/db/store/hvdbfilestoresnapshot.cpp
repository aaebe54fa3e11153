// Snapshots and the last-known-good copy of the database's file. A snapshot
// is a save that writes and rotates whatever the settings say. Restoring one:
// the current data is exported to a safety copy first, the snapshot takes the
// file's place and is loaded. Whatever fails after the file was replaced, the
// safety copy is put back and loaded, and it stays where it is: a restore
// never loses the user's data.
#include "LibDatabase/db/store/hvdbfilestore.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

#include <memory>
#include <string>

namespace {

const char* const kSafetyEnding = ".bkc";

// Loads the database's file afresh: nothing of a session or a half-done save
// carries over into data that has just replaced the file. The session of the
// data before goes aside (the safety copy holds that data too).
int load_afresh(HVDatabase& database, const std::string& file) {
    return guarded_status([&] { return database.load(file, false, false, std::string(), false, false, true, false); });
}

// The file as the safety copy holds it, loaded again; the copy stays.
int put_back(HVDatabase& database, const std::string& file, const std::string& safetyCopy) {
    if (is_error(guarded_status([&] { return database.unload(); })) ||
        is_error(guarded_status([&] { return copy_file(safetyCopy, file, true, true); })) ||
        is_error(load_afresh(database, file)))
        return trace_error(HV_LOCATION, "The data before the restore is kept in %s", safetyCopy.c_str());
    return HVErrC_ok;
}

// The file, which holds the snapshot now, loaded in place of the data and
// saved in full (no stamp, no linked copies, no verification).
int take_in(HVDatabase& database, const std::string& file) {
    if (is_error(guarded_status([&] { return database.unload(); })) || is_error(load_afresh(database, file)))
        return trace_error(HV_LOCATION);
    database.notify_database();
    if (is_error(guarded_status([&] { return database.save(false, false, false); }))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

int HVDBFileStore::restore_snapshot(const std::string& snapshotFile, std::string& safetyCopy) {
    if (!file_exists(snapshotFile))
        return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not open %s.", snapshotFile.c_str());
    const std::string file = m_impl->m_completeFile;
    safetyCopy = companion_file_path(file) + kSafetyEnding;
    // Restoring the safety copy itself must not overwrite it.
    if (safetyCopy == snapshotFile) safetyCopy += "1";
    const auto exportSafetyCopy = [&] {
        return m_impl->m_transfer.export_database(safetyCopy, nullptr, false, std::string());
    };
    if (is_error(guarded_status(exportSafetyCopy)) ||
        is_error(guarded_status([&] { return copy_file(snapshotFile, file, true, false); })))
        return trace_error(HV_LOCATION);
    // The file was replaced here, not underneath: the safety copy holds what it held.
    remember_identity(file, m_impl->m_lastFullWrite);
    if (is_error(take_in(*m_database, file))) {
        if (is_error(put_back(*m_database, file, safetyCopy))) return trace_error(HV_LOCATION);
        return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not restore snapshot %s", snapshotFile.c_str());
    }
    // Other computers receive the restored data; the restore stands when
    // they cannot, and the next save tries them again.
    if (m_impl->m_linked.copies().size() > 0 && is_error(m_impl->m_linked.write_all(true, true)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBFileStore::take_snapshot(bool allLinks) {
    const SnapshotScope snapshot(*this);
    return m_database->save(true, allLinks, true);
}

int HVDBFileStore::keep_last_known_good(const std::string& fileName, const std::string& appType) {
    if (!m_impl->m_isLoaded)
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            m_impl->m_completeFile.c_str());
    if (m_impl->m_completeFile.empty()) return HVErrC_ok;
    // Only read to check the file: read-only, so the scratch copy owns none
    // of the file's companions (the session stays the database's), and none
    // of its scripts runs or is offered to the user.
    const auto readBack = [&] {
        std::unique_ptr<HVDatabase> scratch(m_database->create_empty(appType));
        scratch->scripts()->set_scripts_enabled(false);
        return scratch->load(fileName, true, false, std::string(), true, false, false, true);
    };
    if (is_error(keep_last_known_good(fileName, m_impl->m_completeFile, readBack))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
