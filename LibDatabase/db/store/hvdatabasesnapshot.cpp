// Restoring a snapshot: the current data is exported to a safety copy first,
// the snapshot takes the file's place and is loaded. Whatever fails after
// the file was replaced, the safety copy is put back and loaded, and it stays
// where it is: a restore never loses the user's data.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabaseimpl.h"

#include <string>

namespace {

const char* const kSafetyEnding = ".bkc";

// The status of a call, also of a severe failure that it threw.
template <class Call>
int guarded(Call call) {
    try {
        return call();
    } catch (const HVErrDetails&) {
        return current_error_status();
    }
}

// Loads the database's file afresh: nothing of a session or a half-done save
// carries over into data that has just replaced the file. The session of the
// data before goes aside (the safety copy holds that data too).
int load_afresh(HVDatabase& database, const std::string& file) {
    return guarded([&] { return database.load(file, false, false, std::string(), false, false, true, false); });
}

// The file as the safety copy holds it, loaded again; the copy stays.
int put_back(HVDatabase& database, const std::string& file, const std::string& safetyCopy) {
    if (is_error(guarded([&] { return database.unload(); })) ||
        is_error(guarded([&] { return copy_file(safetyCopy, file, true, true); })) ||
        is_error(load_afresh(database, file)))
        return trace_error(HV_LOCATION, "The data before the restore is kept in %s", safetyCopy.c_str());
    return HVErrC_ok;
}

// The file, which holds the snapshot now, loaded in place of the data and
// saved in full (no stamp, no linked copies, no verification).
int take_in(HVDatabase& database, const std::string& file) {
    if (is_error(guarded([&] { return database.unload(); })) || is_error(load_afresh(database, file)))
        return trace_error(HV_LOCATION);
    database.notify_database();
    if (is_error(guarded([&] { return database.save(false, false, false); }))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

int HVDatabase::restore_snapshot(const std::string& snapshotFile, std::string& safetyCopy) {
    if (!file_exists(snapshotFile))
        return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not open %s.", snapshotFile.c_str());
    const std::string file = impl->m_completeFile;
    safetyCopy = companion_file_path(file) + kSafetyEnding;
    // Restoring the safety copy itself must not overwrite it.
    if (safetyCopy == snapshotFile) safetyCopy += "1";
    const auto exportSafetyCopy = [&] {
        return impl->m_transfer.export_database(safetyCopy, nullptr, false, std::string());
    };
    if (is_error(guarded(exportSafetyCopy)) ||
        is_error(guarded([&] { return copy_file(snapshotFile, file, true, false); })))
        return trace_error(HV_LOCATION);
    // The file was replaced here, not underneath: the safety copy holds what it held.
    impl->m_store.remember_identity(file, impl->m_lastFullWrite);
    if (is_error(take_in(*this, file))) {
        if (is_error(put_back(*this, file, safetyCopy))) return trace_error(HV_LOCATION);
        return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not restore snapshot %s", snapshotFile.c_str());
    }
    // Other computers receive the restored data; the restore stands when
    // they cannot, and the next save tries them again.
    if (impl->m_linked.copies().size() > 0 && is_error(impl->m_linked.write_all(true, true)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
