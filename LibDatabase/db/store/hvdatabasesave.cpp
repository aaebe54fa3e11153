// Full saves: the whole database text replaces the main file through the
// file store, in step with the journal (a step of what no step holds first,
// the base, the index's note and save mark around the rename); then the
// previous file becomes a backup and the linked copies are written. Also
// the number of backups a save keeps, kept in the settings.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/hvappstatussetter.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/hvsha256.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/hvscopeguard.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbstepimages.h"
#include "LibDatabase/db/hvupdatecounter.h"


namespace {

// "Saving..." shows when the save takes longer than this.
const int kStatusDelayMicroseconds = 1000000;
const char* const kCloudLog = "cloud";
// Changes that no labelled step holds, journaled before a full save.
const char* const kPendingLabel = "Other changes";

// Changes that no step holds become one before a save while the session has
// steps: undo rebuilds the database from the base and the steps, and would
// otherwise take back what only this save wrote. When the step cannot be
// written the save still goes ahead; undo then reaches back only to it.
// A merge's result is never journaled: a step of the records changed since
// the last one would hold its header, which says the merge happened, without
// the records it took in.
bool journal_pending_changes(HVDatabase& database, HVDatabaseImpl& impl) {
    if (impl.m_mergeUnsaved) return false;
    if (!impl.m_journal.has_steps() || !database.changes()->has_changes_since(impl.m_lastPartialWrite, false))
        return true;
    // A failed write is severe, and so thrown.
    try {
        if (!is_error(database.session()->write_session_step(kPendingLabel))) return true;
    } catch (const HVErrDetails&) {
    }
    if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
    return false;
}

// Undo no longer reaches the steps the main file now holds: the base copy,
// if any, no longer belongs to a reachable state.
int raise_undo_floor(HVDatabaseImpl& impl) {
    if (!impl.m_journal.reach_back_to_last_save()) return HVErrC_ok;
    return HVDBFileStore::remove(impl.m_journal.base_path());
}

HVDBStepImages::Stamps write_stamps(const HVDatabaseImpl& impl) {
    return HVDBStepImages::Stamps{impl.m_writeTime, impl.m_writeHost};
}

// The step images outlive a save that ends well, whose pending changes went
// into a step and whose text keeps the file version: the records are then
// still what the full read gives. Any other save drops them.
class ImagesThroughSave {
public:
    ImagesThroughSave(HVDatabaseImpl& impl, bool keep) : m_impl(impl), m_before(write_stamps(impl)), m_keep(keep) {}
    ~ImagesThroughSave() {
        if (!m_saved || !m_keep) m_impl.m_journal.step_images().clear();
    }
    ImagesThroughSave(const ImagesThroughSave&) = delete;
    ImagesThroughSave& operator=(const ImagesThroughSave&) = delete;

    // Undo reads the base, or the saved text when there were no steps or the
    // base was dropped.
    void saved() {
        HVDBJournal& journal = m_impl.m_journal;
        const bool baseIsSavedText = !journal.has_steps() || journal.base_file().empty();
        journal.step_images().saved(m_before, write_stamps(m_impl), baseIsSavedText);
        m_saved = true;
    }

private:
    HVDatabaseImpl& m_impl;
    const HVDBStepImages::Stamps m_before;
    const bool m_keep;
    bool m_saved = false;
};

// The base, made before the main file is replaced. One copied from the main
// file is the state before the first step only when the file is still the one
// this program read or wrote: one another program put in place or removed
// while it was copied goes, and the save is refused as for a file changed
// before.
int take_base(HVDatabaseImpl& impl, const std::string& file, const std::string& text, bool& hasBase) {
    const bool copied = impl.m_journal.base_is_copied();
    const int made = impl.m_journal.make_base(file, text, hasBase);
    if (!copied || !impl.m_store.changed_underneath(file, impl.m_lastFullWrite)) return made;
    if (is_error(made) && HVError::instance()->has_detail()) HVError::instance()->pop_detail();
    if (is_error(impl.m_journal.drop_base())) return trace_error(HV_LOCATION);
    return impl.m_store.check_replaceable(file, impl.m_lastFullWrite);
}

// The main file holds the data: a companion of it that could not be kept (a
// backup, the last-known-good copy) is told to the user in the report's own
// words, which name the file and say it was saved; no failure of the save.
int told_after_save() {
    HVErrDetails* detail = HVError::instance()->current_detail();
    if (detail == nullptr) return HVErrC_ok;
    detail->set_severity(1);
    set_user_message("%s", detail->message(0).c_str());
    return detail->status();
}

// A stamping save takes its write time and host before the file is written.
void stamp_linked_copies(HVDatabaseImpl& impl, bool stampWrite, bool allLinks) {
    if (stampWrite) {
        impl.m_writeTime = HVDate::now();
        impl.m_writeHost = HVApplication::instance()->host_name();
    }
    impl.m_linked.stamp(file_name_part(impl.m_completeFile), stampWrite, allLinks, impl.m_writeTime);
}

// The whole save, its failures in the reporting calls' own words.
int save_whole(HVDatabase& database, HVDatabaseImpl* impl, bool stampWrite, bool allLinks, bool verify) {
    HVAppStatusSetter status("Saving...", true, kStatusDelayMicroseconds);
    if (impl->m_readOnly)
        return refuse_read_only(HV_LOCATION);
    if (!impl->m_isLoaded)
        return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.",
                            impl->m_completeFile.c_str());
    const std::string file = impl->m_completeFile;
    if (file.empty()) return HVErrC_ok;
    HVDBFileStore& store = impl->m_store;
    if (is_error(store.check_replaceable(file, impl->m_lastFullWrite))) return trace_error(HV_LOCATION);
    // Nothing changed since the file was last read or written whole: it is
    // left alone, its time too. A push of every link still goes out: the
    // manual copies are written by it alone.
    if (!allLinks && !store.forced_write() && !impl->m_upgradeWritePending &&
        store.identity_known(file, impl->m_lastFullWrite) && !database.changes()->changed_since_full_write() &&
        impl->m_appFileVersion == database.file_version())
        return HVErrC_ok;

    const bool journaled = journal_pending_changes(database, *impl);
    const bool current = impl->m_appFileVersion == database.file_version();
    ImagesThroughSave images(*impl, journaled && !impl->m_upgradeWritePending && current);
    impl->m_appFileVersion = database.file_version();
    stamp_linked_copies(*impl, stampWrite, allLinks);
    std::string text;
    {
        const HVScopeGuard dropping(impl->m_upgradeWritePending ? HVObject::drop_unread_entries_flag() : nullptr);
        // Room for about the text the file holds, so that it is seldom moved.
        if (is_error(database.file_format()->write_file_text(text, 0, false, std::string(), store.text_size_hint())))
            return trace_error(HV_LOCATION);
    }

    // The base and the index's note are on disk before the main file is
    // replaced: after a crash the load takes them up again.
    bool hasBase = false;
    const std::string digest = sha256_hex(text);
    const auto journalBeforeRename = [&] {
        if (is_error(take_base(*impl, file, text, hasBase))) return trace_error(HV_LOCATION);
        impl->m_journal.note_saving(digest);
        return HVErrC_ok;
    };
    if (is_error(store.write_main_file(file, text, impl->m_lastFullWrite, journalBeforeRename)))
        return trace_error(HV_LOCATION);

    // A copy of the verified file that could not be kept: told once the save
    // has ended, which it does.
    int verified = HVErrC_ok;
    if (verify || database.verify_each_save()) {
        try {
            verified = database.files()->keep_last_known_good(file, impl->m_appType);
        } catch (const HVErrDetails& details) {
            verified = details.status();
        }
        if (is_severe_error(verified)) {
            HVLog::instance()->write(kCloudLog, "!Failed Validate");
            const int moved = store.put_previous_back(file, impl->m_lastFullWrite);
            return is_error(moved) ? moved : verified;
        }
    }

    impl->m_upgradeWritePending = false;
    impl->m_mergeUnsaved = false;
    if (is_error(impl->m_journal.mark_saved(digest))) return trace_error(HV_LOCATION);
    if ((!journaled || !hasBase) && is_error(raise_undo_floor(*impl))) return trace_error(HV_LOCATION);
    images.saved();
    impl->m_lastPartialWrite = impl->m_lastFullWrite = HVUpdateCounter::main_counter(true);
    store.remember_identity(file, impl->m_lastFullWrite);

    // The data is on disk now; a backup that cannot be made is told, and the
    // save stands.
    const int kept = store.keep_previous(file, HVDate::now());

    if (stampWrite && impl->m_linked.copies().size() > 0 && is_error(impl->m_linked.write_all(allLinks, false)))
        return trace_error(HV_LOCATION);
    if (is_error(kept) || is_error(verified)) return told_after_save();
    return HVErrC_ok;
}

// The words of a save that the disk or the file refused (a full disk, a
// read-only or locked file, one replaced underneath): the file, the reason,
// and where the edits are kept.
void tell_refused_save(const std::string& file, const std::string& keptIn) {
    const std::string reason = HVError::instance()->current_message(0);
    const std::string kept = keptIn.empty() ? std::string() : " in " + keptIn;
    set_user_message("%s could not be saved:\n%s\nYour edits are kept%s: they are there again when it is next opened.",
                     file.c_str(), reason.substr(0, reason.find('\n')).c_str(), kept.c_str());
}

// After a failed save as, the name and the journal return to the file saved
// from, and a new file the save as made goes: nothing is left at the new
// name that the user did not have there. What is told is the save's failure,
// not that of this tidying.
int back_to_file(HVDatabase& database, HVDatabaseImpl& impl, const std::string& oldFile,
                 const std::string& madeFile) {
    const HVDBJournal::Files newJournal = impl.m_journal.files();
    if (is_error(database.files()->set_file_names(oldFile)) || is_error(impl.m_journal.move_files_from(newJournal)))
        return trace_error(HV_LOCATION);
    if (!madeFile.empty()) {
        const HVErrorSilence quiet;
        delete_file(madeFile, false);
    }
    return HVErrC_ok;
}

}  // namespace

// A save that fails in a way a user meets is said in words that name the
// file, the reason and what is kept, whoever shows it.
int HVDatabase::save(bool stampWrite, bool allLinks, bool verify) {
    const int status = save_whole(*this, impl, stampWrite, allLinks, verify);
    if (status_severity(status) == 2) tell_refused_save(impl->m_completeFile, std::string());
    return status;
}

// The new file gets its first content, a copy of the file saved from, before
// anything moves: a refusal there leaves the database as it was. Only then
// do the name and the journal move along for the save; a save that fails
// takes them back, so the journal stays with the file that holds its base.
int HVDatabase::save_as(const std::string& fileName, bool allLinks) {
    const std::string oldFile = impl->m_completeFile;
    if (fileName == oldFile) {
        // The user chose the file again: it is written whatever lies there.
        impl->m_store.forget_identity();
        return save(true, allLinks, true);
    }
    // Only a file this call makes is taken back when it fails.
    const std::string madeFile = file_exists(fileName) ? std::string() : fileName;
    if (!oldFile.empty() && file_exists(oldFile) && is_error(HVSaveFile::copy_into_place(oldFile, fileName))) {
        if (status_severity(current_error_status()) == 2) tell_refused_save(fileName, oldFile);
        return trace_error(HV_LOCATION);
    }
    const HVDBJournal::Files oldJournal = impl->m_journal.files();
    int status = files()->set_file_names(fileName);
    if (!is_error(status)) status = impl->m_journal.move_files_from(oldJournal);
    if (!is_error(status)) status = save(true, allLinks, true);
    if (!is_error(status)) return HVErrC_ok;
    if (is_error(back_to_file(*this, *impl, oldFile, madeFile))) return trace_error(HV_LOCATION);
    if (status_severity(status) == 2) tell_refused_save(fileName, oldFile);
    return trace_error(HV_LOCATION);
}

void HVDatabase::set_backup_count(int count) {
    impl->m_store.set_backup_count(count);
    HVParam::instance()->set_system_value("Backups", std::to_string(count));
}
