// Full saves. The whole database text replaces the main file through the
// save file: ".new" written and synced, the previous content kept as ".old",
// ".new" renamed over the file, the folder synced; so the main file is never
// absent or partial. The previous content then becomes the newest backup or
// is dropped. Also snapshots, the last-known-good copy and the settings that
// steer saving.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/hvsha256.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibDate/date/hvduration.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "Saving..." shows when the save takes longer than this.
const int kStatusDelayMicroseconds = 1000000;
// Backups rotate at most once in this time, however often the program saves.
const int kBackupSeconds = 7200;
// A snapshot of a database that keeps no backups rotates these many slots.
const int kSnapshotSlots = 10;
const char* const kCloudLog = "cloud";
const mode_t kPrivateFolderMode = 0700;
// Backups and copies are the user's own, whatever mode the database file has.
const int kPrivateFileMode = 0600;
// Changes that no labelled step holds, journaled before a full save.
const char* const kPendingLabel = "Other changes";
const char* const kLastKnownGoodSuffix = ".lkg";

typedef HVDatabaseImpl::FileIdentity FileIdentity;

std::string backup_path(const std::string& companions, int number) {
    return companions + ".bk" + std::to_string(number);
}

// The file a path names (links followed); false when there is none.
bool identity_of(const std::string& path, FileIdentity& identity) {
    struct stat status;
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return false;
    identity.path = path;
    identity.device = static_cast<long long>(status.st_dev);
    identity.inode = static_cast<long long>(status.st_ino);
    identity.size = static_cast<long long>(status.st_size);
    identity.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return true;
}

bool same_file(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

// The identity was taken of this file since it was last read or written in full.
bool identity_known(const HVDatabaseImpl& impl) {
    const FileIdentity& known = impl.m_fileIdentity;
    return !known.path.empty() && known.path == impl.m_completeFile && known.counter == impl.m_lastFullWrite;
}

// A main file that another program replaced, cut or removed is never
// overwritten: the data stays in memory, still to be saved.
int check_not_changed_underneath(const HVDatabaseImpl& impl) {
    if (!identity_known(impl)) return HVErrC_ok;
    FileIdentity now;
    if (identity_of(impl.m_completeFile, now) && same_file(now, impl.m_fileIdentity)) return HVErrC_ok;
    return report_user_error(HVErrC_InvalidState, HV_LOCATION,
                             "%s was changed or removed by another program since it was last read or saved here, "
                             "so it was not overwritten. Your changes are kept: save them under another name.",
                             impl.m_completeFile.c_str());
}

// A backup is due more than the rotation time after the last one. The times
// are compared field by field, so the beginning of time (no backup yet in
// this session) is always long enough ago.
bool backup_due(const HVDatabaseImpl& impl, const HVDate& now) {
    if (impl.m_backupCount < 1) return false;
    return now > impl.m_lastBackup + HVDuration::from_seconds(kBackupSeconds);
}

// Shifts the backups up by one, the oldest wanted one overwritten, and makes
// the previous content the newest. The backups share one folder: the shifts
// are synced with the last move, which syncs that folder and the main file's.
int rotate_backups(const std::string& file, const std::string& previous, int count) {
    const std::string companions = companion_file_path(file);
    const std::string folder = companions.substr(0, companions.rfind('/'));
    if (!HVIosSeam::current().make_folders(folder, kPrivateFolderMode))
        return report_warning(HVErrC_FileCreate, HV_LOCATION, "Could not create %s (%s)", folder.c_str(),
                              std::strerror(errno));
    for (int n = count - 1; n >= 0; --n) {
        const std::string source = n == 0 ? previous : backup_path(companions, n - 1);
        if (!file_exists(source)) continue;
        const int moved = HVSaveFile::move_into_place(source, backup_path(companions, n), true, n == 0, kPrivateFileMode);
        if (is_error(moved)) return moved;
    }
    return HVErrC_ok;
}

int drop_previous(const std::string& previous) {
    if (HVIosSeam::current().unlink(previous.c_str()) == 0 || errno == ENOENT) return HVErrC_ok;
    return report_warning(HVErrC_FileDelete, HV_LOCATION, "Could not delete %s (%s)", previous.c_str(),
                          std::strerror(errno));
}

// Changes that no step holds become one before a save while the session has
// steps: undo rebuilds the database from the base and the steps, and would
// otherwise take back what only this save wrote. When the step cannot be
// written the save still goes ahead; undo then reaches back only to it.
bool journal_pending_changes(HVDatabase& database, HVDatabaseImpl& impl) {
    if (!impl.m_journal.has_steps() || !database.has_changes_since(impl.m_lastPartialWrite, false))
        return true;
    // A failed write is severe, and so thrown.
    try {
        if (!is_error(database.write_session_step(kPendingLabel))) return true;
    } catch (const HVErrDetails&) {
    }
    if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
    return false;
}

// Undo no longer reaches the steps the main file now holds: the base copy,
// if any, no longer belongs to a reachable state.
int raise_undo_floor(HVDatabaseImpl& impl) {
    if (!impl.m_journal.reach_back_to_last_save()) return HVErrC_ok;
    return drop_previous(impl.m_journal.base_path());
}

// A stamping save takes its write time and host before the file is written.
void stamp_linked_copies(HVDatabaseImpl& impl, bool stampWrite, bool allLinks) {
    if (stampWrite) {
        impl.m_writeTime = HVDate::now();
        impl.m_writeHost = HVApplication::instance()->host_name();
    }
    impl.m_linked.stamp(file_name_part(impl.m_completeFile), stampWrite, allLinks, impl.m_writeTime);
}

// A commit that failed after its rename left the new file in place, not yet
// known to be on disk: it is the file this program wrote, so the next save
// replaces it, and nothing counts as saved until one does.
int failed_commit(HVDatabaseImpl& impl, const HVSaveFile& out) {
    if (!out.replaced()) return trace_error(HV_LOCATION, "Failed write of %s", out.fixed_temporary_path().c_str());
    impl.remember_file_identity();
    return trace_error(HV_LOCATION,
                       "%s was written, but the system could not confirm that it is on disk: the edits stay to be "
                       "saved again.",
                       impl.m_completeFile.c_str());
}

}  // namespace

void HVDatabaseImpl::remember_file_identity() {
    FileIdentity identity;
    if (!identity_of(m_completeFile, identity)) identity = FileIdentity();
    identity.counter = m_lastFullWrite;
    m_fileIdentity = identity;
}

int HVDatabase::save(bool stampWrite, bool allLinks, bool verify) {
    HVAppStatusSetter status("Saving...", true, kStatusDelayMicroseconds);
    if (impl->m_readOnly)
        return refuse_read_only(HV_LOCATION);
    if (!impl->m_isLoaded)
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            impl->m_completeFile.c_str());
    const std::string file = impl->m_completeFile;
    if (file.empty()) return HVErrC_ok;
    if (is_error(check_not_changed_underneath(*impl))) return trace_error(HV_LOCATION);
    // Replacing needs only the folder's permission: a file the user made
    // read-only is left alone.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return report_user_error(HVErrC_FileWrite, HV_LOCATION, "%s is read-only, so it was not overwritten (%s).",
                                 file.c_str(), std::strerror(errno));
    // Nothing changed since the file was last read or written whole: it is
    // left alone, its time too. A push of every link still goes out: the
    // manual copies are written by it alone.
    if (!allLinks && !impl->m_forceFullWrite && !impl->m_upgradeWritePending && identity_known(*impl) &&
        !changed_since_full_write() && impl->m_appFileVersion == file_version())
        return HVErrC_ok;

    const bool journaled = journal_pending_changes(*this, *impl);
    // Undo reads the state a save leaves again from the base: the records
    // alone would not give it.
    impl->m_journal.step_images().clear();
    impl->m_appFileVersion = file_version();
    stamp_linked_copies(*impl, stampWrite, allLinks);
    std::string text;
    {
        const HVScopeGuard dropping(impl->m_upgradeWritePending ? HVObject::drop_unread_entries_flag() : nullptr);
        // Room for about the text the file holds, so that it is seldom moved.
        const std::size_t sizeHint = static_cast<std::size_t>(std::max(0LL, impl->m_fileIdentity.size)) * 9 / 8;
        if (is_error(write_file_text(text, 0, false, std::string(), sizeHint))) return trace_error(HV_LOCATION);
    }

    HVSaveFile out(file);
    out.set_fixed_temporary(true);
    out.set_keep_previous(true);
    if (is_error(out.open()))
        return trace_error(HV_LOCATION, "Could not create the file %s", out.fixed_temporary_path().c_str());
    out.write(text);
    bool hasBase = false;
    if (is_error(impl->m_journal.make_base(file, text, hasBase))) return trace_error(HV_LOCATION);
    const std::string digest = sha256_hex(text);
    impl->m_journal.note_saving(digest);
    if (is_error(out.commit())) return failed_commit(*impl, out);
    impl->remember_file_identity();

    const bool hadPrevious = out.kept_previous();
    const std::string previous = out.previous_path();
    if (verify || verify_each_save()) {
        int verified = HVErrC_ok;
        try {
            verified = keep_last_known_good(file, impl->m_appType);
        } catch (const HVErrDetails& details) {
            verified = details.status();
        }
        if (is_severe_error(verified)) {
            HVLog::instance()->write(kCloudLog, "!Failed Validate");
            if (!hadPrevious) return verified;
            const int moved = HVSaveFile::move_into_place(previous, file);
            if (is_error(moved)) return moved;
            impl->remember_file_identity();
            trace_error(HV_LOCATION, "Moved %s back to %s", previous.c_str(), file.c_str());
            return verified;
        }
    }

    impl->m_upgradeWritePending = false;
    if (is_error(impl->m_journal.mark_saved(digest))) return trace_error(HV_LOCATION);
    if ((!journaled || !hasBase) && is_error(raise_undo_floor(*impl))) return trace_error(HV_LOCATION);
    impl->m_lastPartialWrite = impl->m_lastFullWrite = HVUpdateCounter::main_counter(true);
    impl->remember_file_identity();

    // The data is on disk now; a backup that cannot be made is reported, and
    // the save stands.
    const HVDate now = HVDate::now();
    int kept = HVErrC_ok;
    if (hadPrevious && backup_due(*impl, now)) {
        kept = rotate_backups(file, previous, impl->m_backupCount);
        if (!is_error(kept)) impl->m_lastBackup = now;
    } else if (hadPrevious) {
        kept = drop_previous(previous);
    }
    if (is_error(kept)) return trace_error(HV_LOCATION, "%s was saved, but its backups could not be kept.", file.c_str());

    if (stampWrite && external_db_count() > 0 && is_error(write_linked_copies(allLinks, false)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::save_as(const std::string& fileName, bool allLinks) {
    const std::string oldFile = impl->m_completeFile;
    const HVDBJournal::Files oldJournal = impl->m_journal.files();
    if (is_error(set_file_names(fileName)) || is_error(impl->m_journal.move_files_from(oldJournal)))
        return trace_error(HV_LOCATION);
    // The user chose the new file: it is written whatever lies there.
    impl->m_fileIdentity = FileIdentity();
    if (impl->m_completeFile != oldFile && file_exists(oldFile) &&
        is_error(copy_file(oldFile, impl->m_completeFile, true, true)))
        return trace_error(HV_LOCATION);
    if (is_error(save(true, allLinks, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVDatabaseImpl::SnapshotScope::SnapshotScope(HVDatabaseImpl& impl) : m_impl(impl), m_backupCount(impl.m_backupCount) {
    if (m_impl.m_backupCount == 0) m_impl.m_backupCount = kSnapshotSlots;
    m_impl.m_lastBackup = HVDate::beginning_of_time();
    m_impl.m_forceFullWrite = true;
}

// Afterwards the settings are as before, and the next save rotates as well.
HVDatabaseImpl::SnapshotScope::~SnapshotScope() {
    m_impl.m_backupCount = m_backupCount;
    m_impl.m_lastBackup = HVDate::beginning_of_time();
    m_impl.m_forceFullWrite = false;
}

// A snapshot is a save that writes and rotates whatever the settings say.
int HVDatabase::take_snapshot(bool allLinks) {
    HVDatabaseImpl::SnapshotScope snapshot(*impl);
    return save(true, allLinks, true);
}

int HVDatabase::keep_last_known_good(const std::string& fileName, const std::string& appType) {
    if (!impl->m_isLoaded)
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            impl->m_completeFile.c_str());
    if (impl->m_completeFile.empty()) return HVErrC_ok;
    int loaded = HVErrC_ok;
    {
        // Only read to check the file: read-only, so the scratch copy owns
        // none of the file's companions (the session stays the database's),
        // and none of its scripts runs or is offered to the user.
        std::unique_ptr<HVDatabase> scratch(create_empty(appType));
        scratch->set_scripts_enabled(false);
        try {
            loaded = scratch->load(fileName, true, false, std::string(), true, false, false, true);
        } catch (const HVErrDetails& details) {
            loaded = details.status();
        }
    }
    if (is_error(loaded)) {
        HVLog::instance()->write(kCloudLog, "@verify Failed");
        return report_error(HVErrC_CorruptDatabase, HV_LOCATION, "Unable to load database %s.", fileName.c_str());
    }
    if (is_error(HVSaveFile::copy_into_place(fileName, companion_file_path(impl->m_completeFile) + kLastKnownGoodSuffix,
                                             true, kPrivateFileMode)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVDatabase::set_auto_save(bool on) {
    impl->m_autoSave = on;
    std::string text;
    HVParam::instance()->set_system_value("AutoSave", bool_to_text(text, on));
}

void HVDatabase::set_backup_count(int count) {
    impl->m_backupCount = count;
    HVParam::instance()->set_system_value("Backups", std::to_string(count));
}
