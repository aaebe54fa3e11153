// The Qt-free part of a database window: its file name and the file-level services it needs.
#include "LibDatabase/db/hvdbmanager.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbchanges.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/sync/hvdatabuffer.h"
#include "LibDatabase/db/sync/hvlinkedcopies.h"

#include <ostream>

namespace {

// The data folder and "/", the folder made when it is missing; a failure to
// make it shows when the file is opened.
std::string data_folder_prefix() {
    const std::string folder = HVApplication::app_data_dir();
    // Lasts until the function returns, so it covers make_directory.
    const HVErrorSilence quiet;
    make_directory(folder, true);
    return folder + "/";
}

// The program's extension may be set with or without its dot: "abc" and ".abc" both turn "plan"
// into "plan.abc".
std::string with_extension(const std::string& path) {
    const std::string& extension = HVApplication::instance()->extension();
    return path + (extension.compare(0, 1, ".") == 0 ? "" : ".") + extension;
}

}  // namespace

HVDBManager::HVDBManager(HVDatabase* database) : m_database(database), m_pauseUpdate(false) {}

HVDBManager::~HVDBManager() = default;

std::ostream& HVDBManager::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBManager", &out, indent);
    d.add("m_pauseUpdate", std::to_string(m_pauseUpdate));
    return d.flush();
}

// A reference into the database's own string, so it must not outlive the database.
const std::string& HVDBManager::file_name() const { return m_database->file_name(); }

std::string HVDBManager::database_path(const std::string& name) {
    // The application's name always gets the extension, even if it has a dot in it.
    if (name.empty()) return with_extension(data_folder_prefix() + HVApplication::instance()->application_name());
    const std::string path = (is_absolute_path(name) ? std::string() : data_folder_prefix()) + name;
    // The extension is looked for in the name as given, not in the whole path, so the data
    // folder's own name plays no part. "jobs" becomes the data folder, "jobs" and the program's
    // extension; an absolute name with an extension comes back unchanged.
    return file_extension(name).empty() ? with_extension(path) : path;
}

bool HVDBManager::resolve_file_name(std::string& fileName, const std::string& defaultName, bool) {
    HVApplication* application = HVApplication::instance();
    // The list is loaded even when a name was given. If that fails, fileName is left as it came,
    // and the result tells only whether the error has a detail.
    if (is_error(application->load_recent_files())) {
        trace_error(HV_LOCATION);
        return HVError::instance()->has_detail();
    }
    // A name given relative to the working folder is kept as the file it names.
    fileName = fileName.empty() ? application->last_file() : absolute_clean_path(fileName);
    // Still empty when no name was given and no last file is known; only then is the default path
    // used.
    if (!fileName.empty()) return false;
    fileName = database_path(defaultName);
    return true;
}

std::string HVDBManager::buffer_name() { return HVApplication::instance()->application_name() + "Buffer"; }

namespace {
// The caller passes its own location, so the error points to the export or import that failed. The
// text goes through "%s" so that a percent sign in it isn't read as a format.
int no_buffer(const std::string& location) {
    return report_user_error(HVErrC_InvalidState, location, "%s", HVDataBuffer::kMissingText);
}
}  // namespace

int HVDBManager::export_buffer(const std::string& bufferName) {
    HVDataBuffer* buffer = HVDataBuffer::installed();
    if (buffer == nullptr) return no_buffer(HV_LOCATION);
    if (is_error(buffer->export_database(*m_database, bufferName))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The mode is handed on to the buffer unchecked.
int HVDBManager::import_buffer(const std::string& bufferName, int mode) {
    HVDataBuffer* buffer = HVDataBuffer::installed();
    if (buffer == nullptr) return no_buffer(HV_LOCATION);
    if (is_error(buffer->import_database(*m_database, bufferName, mode))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBManager::auto_save(bool validate) {
    // Having nothing to save counts as success. The loaded test comes first, so the file store and
    // the changes are asked only of a loaded database.
    if (!m_database->is_loaded() || !m_database->files()->auto_save() || !m_database->changes()->changed_since_full_write())
        return HVErrC_ok;
    if (is_error(m_database->save(true, false, validate))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// True for any linked copy, up to date or not; needs_push asks whether copies are behind.
bool HVDBManager::has_external() const { return m_database->linked()->copies().size() > 0; }

bool HVDBManager::needs_push() const { return m_database->linked()->linked_copies_behind(); }
