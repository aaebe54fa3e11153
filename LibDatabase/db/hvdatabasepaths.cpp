// The names of a database's companion files, and the check for files that a
// broken save or session left behind.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace {

const char* const kSessionEnding = ".bpu";
const char* const kIndexEnding = ".hvdbindex";
const char* const kNewEnding = ".new";
const char* const kOldEnding = ".old";
// Hex digits of the path's digest in the folder name.
const int kDigestDigits = 16;

// The path with links and "." and ".." resolved: the file's own when it
// exists, else its folder's (the file is about to be made there), else the
// cleaned absolute path.
QString canonical_path(const QString& path) {
    const QFileInfo file(path);
    const QString own = file.canonicalFilePath();
    if (!own.isEmpty()) return own;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty()) return folder + "/" + file.fileName();
    return QDir::cleanPath(file.absoluteFilePath());
}

// The file name of the canonical path and the first hex digits of its digest.
void canonical_name_and_digest(const std::string& path, std::string& name, std::string& digest) {
    const QString canonical = canonical_path(QString::fromStdString(path));
    name = QFileInfo(canonical).fileName().toStdString();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    digest = hash.left(kDigestDigits).toStdString();
}

// Deletes the file when it is there; a failure is traced and returned.
int remove_if_there(const std::string& path) {
    if (is_error(delete_file(path, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

std::string companion_file_path(const std::string& path) {
    std::string name;
    std::string digest;
    canonical_name_and_digest(path, name, digest);
    return standard_scratch_dir() + "/" + name + "-" + digest + "/" + name;
}

std::string HVDatabase::scratch_file_path(const std::string& path) { return companion_file_path(path); }

std::string HVDatabase::session_file_path(const std::string& fileName) const {
    const std::string& file = fileName.empty() ? impl->m_completeFile : fileName;
    if (file.empty()) return std::string();
    return companion_file_path(file) + kSessionEnding;
}

bool HVDatabase::has_session_file(const std::string& fileName) const {
    const std::string session = fileName.empty() ? impl->m_partialFile : session_file_path(fileName);
    return !session.empty() && file_exists(session);
}

int HVDatabase::set_file_names(const std::string& fileName) {
    impl->m_completeFile = fileName;
    impl->m_partialFile = session_file_path(fileName);
    if (fileName.empty()) return HVErrC_ok;
    impl->m_indexFile = companion_file_path(fileName) + kIndexEnding;
    if (is_error(impl->m_dbIndex.set_file_name(impl->m_indexFile))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::check_intermediate_files(bool keepSession, bool remove) {
    if (impl->m_readOnly)
        return report_error(HVErrC_DatabaseReadOnly, HV_LOCATION, "This database was opened read-only.");
    if (impl->m_completeFile.empty()) return HVErrC_ok;
    const std::string newFile = impl->m_completeFile + kNewEnding;
    const std::string oldFile = impl->m_completeFile + kOldEnding;
    if (remove) {
        if (is_error(remove_if_there(newFile)) || is_error(remove_if_there(oldFile))) return trace_error(HV_LOCATION);
        // The session, its index and the base are one journal: a kept session
        // replays only the steps its index holds, and undo needs the base.
        if (keepSession) return HVErrC_ok;
        if (is_error(remove_if_there(impl->m_partialFile))) return trace_error(HV_LOCATION);
        if (!impl->m_baseFile.empty()) {
            if (is_error(remove_if_there(impl->m_baseFile))) return trace_error(HV_LOCATION);
            impl->m_baseFile.clear();
        }
        if (!impl->m_indexFile.empty() && is_error(remove_if_there(impl->m_indexFile)))
            return trace_error(HV_LOCATION);
        if (is_error(impl->m_dbIndex.clear())) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    // The session and its index may stay when the caller keeps the session.
    const struct {
        const std::string& path;
        bool ofSession;
    } leftOvers[] = {{newFile, false}, {oldFile, false}, {impl->m_partialFile, true}, {impl->m_indexFile, true}};
    for (const auto& file : leftOvers) {
        if (file.ofSession && keepSession) continue;
        if (!file.path.empty() && file_exists(file.path))
            return report_error(HVErrC_Intermediate, HV_LOCATION, "File %s exists with main database.",
                                file.path.c_str());
    }
    return HVErrC_ok;
}
