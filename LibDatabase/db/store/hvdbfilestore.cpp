// The main file is never absent or partial at any instant of a save: the
// save file writes a fresh ".new-" file, keeps the previous content under a
// fresh ".old-" name and renames.
// The previous content then becomes the newest backup or is dropped.
#include "LibDatabase/db/store/hvdbfilestore.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDate/date/hvduration.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Backups rotate at most once in this time, however often the program saves.
const int kBackupSeconds = 7200;
// A snapshot of a database that keeps no backups rotates these many slots.
const int kSnapshotSlots = 10;
const char* const kCloudLog = "cloud";
const mode_t kPrivateFolderMode = 0700;
// Backups and copies are the user's own, whatever mode the database file has.
const int kPrivateFileMode = 0600;
const char* const kNewEnding = ".new";
const char* const kOldEnding = ".old";
const char* const kBadEnding = ".bad";
const char* const kLastKnownGoodEnding = ".lkg";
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

// The file a link leads to; any other path as it is.
std::string linked_file(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    if (!file.isSymLink()) return path;
    const QString target = file.canonicalFilePath();
    return target.isEmpty() ? path : target.toStdString();
}

// The first name, from name + ".bad" on, that no file has: a file kept
// aside never replaces one kept before.
std::string free_bad_name(const std::string& name) {
    std::string candidate = name + kBadEnding;
    for (int n = 1; file_exists(candidate); ++n) candidate = name + kBadEnding + std::to_string(n);
    return candidate;
}

std::string backup_ending(int number) { return ".bk" + std::to_string(number); }

}  // namespace

HVDBFileStore::HVDBFileStore() : m_backupCount(kDefaultBackups), m_lastBackup(HVDate::beginning_of_time()) {}

std::ostream& HVDBFileStore::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBFileStore", &out, indent);
    d.add("m_identity.path", m_identity.path);
    d.add("m_identity.counter", std::to_string(m_identity.counter));
    d.add("m_previous", m_previous);
    d.add("m_backupCount", std::to_string(m_backupCount));
    std::ostringstream lastBackup;
    lastBackup << m_lastBackup;
    d.add("m_lastBackup", lastBackup.str());
    d.add("m_forceFullWrite", dump_text(m_forceFullWrite));
    return out;
}

std::string HVDBFileStore::companion_path(const std::string& file) {
    const QString canonical = canonical_path(QString::fromStdString(file));
    const std::string name = QFileInfo(canonical).fileName().toStdString();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return standard_scratch_dir() + "/" + name + "-" + hash.left(kDigestDigits).toStdString() + "/" + name;
}

std::string HVDBFileStore::beside_path(const std::string& file, const std::string& ending) {
    return linked_file(file) + ending;
}

std::string HVDBFileStore::new_file_path(const std::string& file) { return beside_path(file, kNewEnding); }

std::string HVDBFileStore::old_file_path(const std::string& file) { return beside_path(file, kOldEnding); }

std::string HVDBFileStore::backup_path(const std::string& file, int number) {
    return companion_path(file) + backup_ending(number);
}

std::string HVDBFileStore::last_known_good_path(const std::string& file) {
    return companion_path(file) + kLastKnownGoodEnding;
}

std::vector<std::string> HVDBFileStore::left_new_files(const std::string& file) {
    return HVSaveFile::left_files(new_file_path(file));
}

std::vector<std::string> HVDBFileStore::left_old_files(const std::string& file) {
    return HVSaveFile::left_files(old_file_path(file));
}

int HVDBFileStore::keep_aside(const std::string& file, std::string& kept) {
    return keep_aside_as(file, file, kept);
}

int HVDBFileStore::keep_aside_as(const std::string& file, const std::string& name, std::string& kept) {
    kept = free_bad_name(name);
    if (is_error(move_file(file, kept, false, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBFileStore::remove(const std::string& path) {
    if (HVIosSeam::current().unlink(path.c_str()) == 0 || errno == ENOENT) return HVErrC_ok;
    return report_refusal(HVErrC_FileDelete, errno, HV_LOCATION, "Could not delete %s", path.c_str());
}

// The file a path names (links followed); false when there is none.
bool HVDBFileStore::identity_of(const std::string& path, Identity& identity) {
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return false;
    identity.path = path;
    identity.device = static_cast<long long>(status.st_dev);
    identity.inode = static_cast<long long>(status.st_ino);
    identity.size = static_cast<long long>(status.st_size);
    identity.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return true;
}

void HVDBFileStore::remember_identity(const std::string& file, int counter) {
    Identity identity;
    if (!identity_of(file, identity)) identity = Identity();
    identity.counter = counter;
    m_identity = identity;
}

void HVDBFileStore::forget_identity() { m_identity = Identity(); }

bool HVDBFileStore::identity_known(const std::string& file, int counter) const {
    return !m_identity.path.empty() && m_identity.path == file && m_identity.counter == counter;
}

bool HVDBFileStore::changed_underneath(const std::string& file, int counter) const {
    Identity now;
    return identity_known(file, counter) &&
           !(identity_of(file, now) && now.device == m_identity.device && now.inode == m_identity.inode &&
             now.size == m_identity.size && now.modifiedNs == m_identity.modifiedNs);
}

std::size_t HVDBFileStore::text_size_hint() const {
    return static_cast<std::size_t>(std::max(0LL, m_identity.size)) * 9 / 8;
}

int HVDBFileStore::check_replaceable(const std::string& file, int counter) const {
    Identity now;
    const bool same = identity_of(file, now) && now.device == m_identity.device && now.inode == m_identity.inode &&
                      now.size == m_identity.size && now.modifiedNs == m_identity.modifiedNs;
    if (identity_known(file, counter) && !same)
        return report_user_error(HVErrC_InvalidState, HV_LOCATION,
                                 "%s was changed or removed by another program since it was last read or saved "
                                 "here, so it was not overwritten. Your changes are kept: save them under another "
                                 "name.",
                                 file.c_str());
    // Replacing needs only the folder's permission: a file the user made
    // read-only is left alone.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return report_user_error(HVErrC_FileWrite, HV_LOCATION,
                                 "%s is read-only, so it was not overwritten (%s). Your changes are kept: save them "
                                 "under another name.",
                                 file.c_str(), std::strerror(errno));
    return HVErrC_ok;
}

int HVDBFileStore::write_main_file(const std::string& file, const std::string& text, int counter,
                                   const std::function<int()>& beforeRename) {
    m_previous.clear();
    HVSaveFile out(file);
    out.set_named_temporary(true);
    out.set_keep_previous(true);
    if (is_error(out.open())) return trace_error(HV_LOCATION, "Could not create the file %s", file.c_str());
    out.write(text);
    // Another program may have put its own file in place while this text was
    // made and written: looked at again before the journal takes its base
    // from the file, and right before the rename, it is never replaced nor
    // taken for the state before the session's first step.
    if (is_error(check_replaceable(file, counter))) return trace_error(HV_LOCATION);
    if (is_error(beforeRename())) return trace_error(HV_LOCATION);
    if (is_error(check_replaceable(file, counter))) return trace_error(HV_LOCATION);
    if (is_error(out.commit())) {
        if (!out.replaced()) return trace_error(HV_LOCATION, "Failed write of %s", file.c_str());
        // The rename happened but is not known to be on disk: the file is the
        // one this program wrote, so the next save replaces it, and nothing
        // counts as saved until one does.
        remember_identity(file, counter);
        return trace_error(HV_LOCATION,
                           "%s was written, but the system could not confirm that it is on disk: the edits stay to "
                           "be saved again.",
                           file.c_str());
    }
    remember_identity(file, counter);
    if (out.kept_previous()) m_previous = out.previous_path();
    return HVErrC_ok;
}

int HVDBFileStore::put_previous_back(const std::string& file, int counter) {
    if (m_previous.empty()) return HVErrC_ok;
    const std::string previous = m_previous;
    m_previous.clear();
    const int moved = HVSaveFile::move_into_place(previous, file);
    if (is_error(moved)) return moved;
    remember_identity(file, counter);
    trace_error(HV_LOCATION, "Moved %s back to %s", previous.c_str(), file.c_str());
    return HVErrC_ok;
}

// A backup is due more than the rotation time after the last one. The times
// are compared field by field, so the beginning of time (no backup yet in
// this session) is always long enough ago. A last one ahead of the clock (a
// clock set back) is due too: the clock may not pass it again for years.
bool HVDBFileStore::backup_due(const HVDate& now) const {
    if (m_backupCount < 1) return false;
    return m_lastBackup > now || now > m_lastBackup + HVDuration::from_seconds(kBackupSeconds);
}

// Shifts the backups up by one, the oldest wanted one overwritten, and makes
// the previous content the newest. The backups share one folder: the shifts
// are synced with the last move, which syncs that folder and the main file's.
int HVDBFileStore::rotate_backups(const std::string& file, int count) {
    const std::string companions = companion_path(file);
    const std::string folder = companions.substr(0, companions.rfind('/'));
    if (!HVIosSeam::current().make_folders(folder, kPrivateFolderMode))
        return report_refusal(HVErrC_FileCreate, errno, HV_LOCATION, "Could not create %s", folder.c_str());
    for (int n = count - 1; n >= 0; --n) {
        const std::string source = n == 0 ? m_previous : companions + backup_ending(n - 1);
        if (!file_exists(source)) continue;
        const int moved =
            HVSaveFile::move_into_place(source, companions + backup_ending(n), true, n == 0, kPrivateFileMode);
        if (is_error(moved)) return moved;
    }
    return HVErrC_ok;
}

int HVDBFileStore::keep_previous(const std::string& file, const HVDate& now) {
    if (m_previous.empty()) return HVErrC_ok;
    int kept = HVErrC_ok;
    if (backup_due(now)) {
        kept = rotate_backups(file, m_backupCount);
        if (!is_error(kept)) m_lastBackup = now;
    } else {
        kept = remove(m_previous);
    }
    m_previous.clear();
    if (is_error(kept)) return trace_error(HV_LOCATION, "%s was saved, but its backups could not be kept.", file.c_str());
    return HVErrC_ok;
}

int HVDBFileStore::keep_last_known_good(const std::string& written, const std::string& mainFile,
                                        const std::function<int()>& readBack) {
    int loaded = HVErrC_ok;
    try {
        loaded = readBack();
    } catch (const HVErrDetails& details) {
        loaded = details.status();
    }
    if (is_error(loaded)) {
        HVLog::instance()->write(kCloudLog, "@verify Failed");
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "Unable to load database %s.", written.c_str());
    }
    if (!is_error(HVSaveFile::copy_into_place(written, last_known_good_path(mainFile), true, kPrivateFileMode))) {
        m_lastKnownGoodFailed = false;
        return HVErrC_ok;
    }
    // Said once while it keeps failing, as a share folder's trouble is: every
    // save would say it again.
    if (m_lastKnownGoodFailed) {
        if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
        return HVErrC_ok;
    }
    m_lastKnownGoodFailed = true;
    return trace_error(HV_LOCATION, "%s was saved, but its last-known-good copy could not be refreshed.",
                       mainFile.c_str());
}

int HVDBFileStore::retire_left_files(const std::string& file,
                                     const std::function<bool(const std::string&)>& held) {
    for (const std::string& newFile : left_new_files(file)) {
        std::string kept;
        // A save cut short holds edits that may be nowhere else.
        if (held(newFile) ? is_error(delete_file(newFile, false))
                          : is_error(keep_aside_as(newFile, new_file_path(file), kept)))
            return trace_error(HV_LOCATION);
    }
    for (const std::string& oldFile : left_old_files(file))
        if (is_error(delete_file(oldFile, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDBFileStore::restart_backup_interval() { m_lastBackup = HVDate::beginning_of_time(); }

HVDBFileStore::ForcedWrite::ForcedWrite(HVDBFileStore& store) : m_store(store), m_forced(store.m_forceFullWrite) {
    m_store.m_forceFullWrite = true;
}

HVDBFileStore::ForcedWrite::~ForcedWrite() { m_store.m_forceFullWrite = m_forced; }

HVDBFileStore::SnapshotScope::SnapshotScope(HVDBFileStore& store)
    : m_store(store), m_backupCount(store.m_backupCount), m_forced(store) {
    // A count below zero keeps no backups, as 0 does.
    if (m_store.m_backupCount < 1) m_store.m_backupCount = kSnapshotSlots;
    m_store.restart_backup_interval();
}

HVDBFileStore::SnapshotScope::~SnapshotScope() {
    m_store.m_backupCount = m_backupCount;
    m_store.restart_backup_interval();
}

int HVDBFileStore::set_file_names(const std::string& fileName) {
    m_impl->m_completeFile = fileName;
    m_impl->m_journal.set_files(fileName);
    return HVErrC_ok;
}

bool HVDBFileStore::auto_save() const { return m_impl->m_autoSave; }

void HVDBFileStore::set_auto_save(bool on) {
    m_impl->m_autoSave = on;
    std::string text;
    HVParam::instance()->set_system_value("AutoSave", bool_to_text(text, on));
}
