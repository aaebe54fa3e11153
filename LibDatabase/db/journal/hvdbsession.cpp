// The database's side of its journal: the records each commit hands the
// journal as one step, the records a replay reads after a crash, and undo and
// redo, which put back the records of a step of this run that holds records
// alone, and otherwise read the database again from its base and replay the
// steps that are still applied.
#include "LibDatabase/db/journal/hvdbsession.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbjournal.h"
#include "LibDatabase/db/journal/hvdbstepimages.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibObject/object/hvtextinput.h"

#include <unordered_map>

namespace {
// Changes not yet in any step when an undo or redo re-reads the database go
// into a step of their own under this label, so no undo takes them along.
const std::string kPendingLabel = "Other changes";
// A base or main file larger than any this program writes is refused unread.
const size_t kMaxFileBytes = size_t(1) << 30;

int refuse_unloaded(const std::string& fileName) {
    return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.", fileName.c_str());
}

// A step the disk or the file refused (a full disk) is told in words: the
// file, the system's reason, and that the change waits in memory for the
// next step or save, which write it.
int tell_refused_step(const std::string& file) {
    const int status = trace_error(HV_LOCATION);
    if (status_severity(status) != 2) return status;
    const std::string reason = HVError::instance()->current_message(0);
    set_user_message("%s could not be saved:\n%s\nYour change is kept while the file is open: the next change or "
                     "save writes it.",
                     file.c_str(), reason.substr(0, reason.find('\n')).c_str());
    return status;
}

// Changes not in a step yet become a step of their own.
int save_pending_step(HVDatabase& database, const HVDatabaseImpl& impl) {
    if (!database.changes()->has_changes_since(impl.m_lastPartialWrite, false)) return HVErrC_ok;
    if (is_error(database.session()->write_session_step(kPendingLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Reads the state the session's steps build on: the base file, or the main
// file before the first full save of the session.
int read_base_file(HVDatabase& database, const HVDatabaseImpl& impl) {
    const std::string path = impl.m_journal.rebuild_source(impl.m_completeFile);
    std::string text;
    if (read_file_text(path, text, kMaxFileBytes) != HVErrC_ok)
        return report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open the file %s", path.c_str());
    HVTextInput in(text);
    int status = HVErrC_ok;
    try {
        status = database.file_format()->read_file(in, false, false);
    } catch (const HVErrDetails&) {
        set_user_message("%s contains invalid data.", path.c_str());
        rethrow_traced_error(HV_LOCATION);
    }
    if (!is_error(status)) return HVErrC_ok;
    set_user_message("%s contains invalid data.", path.c_str());
    HVError::instance()->apply_severity_action();
    return trace_error(HV_LOCATION);
}

// The text a step writes of a record; false after a failure, which is left
// to the step itself to report.
bool record_text(const HVDBObject& record, int version, std::string& text) {
    if (!is_error(record.write_to_text(text, version))) return true;
    HVError::instance()->clear_details();
    return false;
}

// A record's place in the tree, its spec and its state: what only a full
// read puts right when it changes.
HVDBStepImages::Before place_of(const HVDBObject& record) {
    return HVDBStepImages::Before{std::string(), record.parent_id(), record.container_tag(),
                                  record.member_tag(), record.spec_id(), record.state()};
}

bool same_place(const HVDBStepImages::Before& one, const HVDBStepImages::Before& other) {
    return one.parentId == other.parentId && one.containerTag == other.containerTag &&
           one.memberTag == other.memberTag && one.specId == other.specId && one.state == other.state;
}

// The records of the step just written, with their texts before and after,
// when the step holds nothing else: no header, no spec, no record added,
// moved, deleted or given another spec, and each record kept as the
// previous step left it.
void note_step_images(const HVDatabase& database, HVDatabaseImpl& impl, int since, const std::string& label) {
    HVDBStepImages& images = impl.m_journal.step_images();
    const int step = impl.m_journal.index().size() - 1;
    if (label.empty() || step < 0) return images.clear();
    if (database.HVDBObject::updated_since(since)) return images.clear();
    std::vector<HVDBStepImages::Record> records;
    for (const HVDBObject* record : database.changes()->records_changed_since(since)) {
        const HVDBStepImages::Before* before = images.before(record->id());
        if (before == nullptr || record->is_object_spec() || !same_place(*before, place_of(*record)))
            return images.clear();
        records.push_back(HVDBStepImages::Record{record->id(), before->text, std::string()});
        if (!record_text(*record, impl.m_appFileVersion, records.back().after)) return images.clear();
    }
    images.step_written(step, std::move(records));
}

// The records of the step, when putting them back gives what reading the
// database again would: a step of this run, nothing pending, no linked copies.
const std::vector<HVDBStepImages::Record>* records_to_put_back(const HVDatabase& database,
                                                                const HVDatabaseImpl& impl, int step) {
    if (database.linked()->copies().size() > 0 || database.changes()->has_changes_since(impl.m_lastPartialWrite, false))
        return nullptr;
    const std::vector<HVDBStepImages::Record>* records = impl.m_journal.images_of(step);
    if (records == nullptr) return nullptr;
    for (const HVDBStepImages::Record& record : *records)
        if (database.find_object(record.id) == nullptr) return nullptr;
    return records;
}

// Each record read again from its text before (or after) the step, fitted to
// its spec and evaluated as after a commit, so that the layers above see a
// change of those records; the header's write stamps as the full read gives
// them.
int put_back(HVDatabase& database, HVDatabaseImpl& impl, const std::vector<HVDBStepImages::Record>& records,
             bool before) {
    const HVDBStepImages::Stamps* stamps = impl.m_journal.step_images().read_stamps();
    if (stamps != nullptr) {
        impl.m_writeTime = stamps->time;
        impl.m_writeHost = stamps->host;
    }
    for (const HVDBStepImages::Record& image : records) {
        HVDBObject* record = database.find_object(image.id);
        if (is_error(record->read_again_from_text(before ? image.before : image.after, impl.m_appFileVersion)))
            return trace_error(HV_LOCATION);
        if (is_error(database.apply_spec(record, record->spec_id(), false))) return trace_error(HV_LOCATION);
        database.changes()->note_record_changed(record, true);
    }
    if (is_error(database.evaluate_all(-1, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Puts the step's records back, or, when that is not known to be sound or
// fails part-way, reads the whole database again.
int rebuild(HVDatabase& database, HVDatabaseImpl& impl, const std::vector<HVDBStepImages::Record>* records,
            bool before) {
    if (records != nullptr) {
        const std::vector<HVDBStepImages::Record> taken = *records;
        try {
            if (!is_error(put_back(database, impl, taken, before))) return HVErrC_ok;
        } catch (const HVErrDetails&) {
        }
        HVError::instance()->clear_details();
        // What was put back part-way is no change of the user's: no step takes it.
        impl.m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    }
    if (is_error(database.session()->reload())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int finish_undo_redo(HVDatabase& database, HVDatabaseImpl& impl,
                     const std::vector<HVDBStepImages::Record>* records, bool before) {
    if (is_error(rebuild(database, impl, records, before))) return trace_error(HV_LOCATION);
    database.mark_modified(HV_LOCATION, true);
    // What was read is what the session holds: nothing waits for a step.
    impl.m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    // Linked copies are rewritten only where there are some to rewrite.
    if (database.linked()->copies().size() > 0 && is_error(database.linked()->write_all(true, true)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

std::string HVDBSession::session_file_path(const std::string& fileName) const {
    return HVDBJournal::session_path_for(fileName.empty() ? m_impl->m_completeFile : fileName);
}

bool HVDBSession::has_session_file(const std::string& fileName) const {
    const std::string session = fileName.empty() ? m_impl->m_journal.session_path() : session_file_path(fileName);
    return !session.empty() && file_exists(session);
}

int HVDBSession::delete_session_files(const std::string& fileName) {
    if (m_impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    if (!fileName.empty()) {
        if (is_error(delete_file(session_file_path(fileName), false))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (m_impl->m_completeFile.empty()) return HVErrC_ok;
    if (is_error(m_impl->m_journal.discard_session())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBSession::write_session_step(const std::string& undoLabel) {
    if (m_impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    if (!m_impl->m_isLoaded) return refuse_unloaded(m_impl->m_completeFile);
    if (m_impl->m_completeFile.empty()) return HVErrC_ok;
    const int since = m_impl->m_lastPartialWrite;
    const HVDBJournal::StepWriter write = [&](std::string& step, bool startOfSession) {
        return m_database->file_format()->write_file_text(step, since, startOfSession, undoLabel, 0);
    };
    if (is_error(m_impl->m_journal.append_step(write))) return tell_refused_step(m_impl->m_completeFile);
    note_step_images(*m_database, *m_impl, since, undoLabel);
    m_impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    return HVErrC_ok;
}

void HVDBSession::keep_before_image(const HVDBObject& record, bool creating) {
    HVDBStepImages& images = m_impl->m_journal.step_images();
    if (creating || m_impl->m_readOnly || m_impl->m_completeFile.empty() ||
        record.updated_since(m_impl->m_lastPartialWrite) || images.before(record.id()) != nullptr)
        return;
    HVDBStepImages::Before before = place_of(record);
    if (record_text(record, m_impl->m_appFileVersion, before.text)) images.keep_before(record.id(), before);
}

int HVDBSession::replay_session(bool skipSaved) {
    if (!m_impl->m_isLoaded) return refuse_unloaded(m_impl->m_completeFile);
    const HVDBJournal::SessionReader read = [&](const std::string& session) {
        HVTextInput in(session);
        return m_database->file_format()->read_file(in, true, skipSaved);
    };
    HVDBJournal::Replay done;
    if (is_error(m_impl->m_journal.replay(m_impl->m_readOnly, m_impl->m_appFileVersion, read, done)))
        return trace_error(HV_LOCATION);
    if (!done.read) return HVErrC_ok;
    // Changed since the last full write, so that the next save takes it in;
    // but what was read is what the session holds: nothing waits for a step.
    m_database->mark_modified(HV_LOCATION, true);
    m_impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    if (done.fromBase && is_error(reload())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBSession::reload() {
    if (is_error(save_pending_step(*m_database, *m_impl))) return trace_error(HV_LOCATION);
    m_impl->m_journal.step_images().clear();
    std::unordered_map<int, int> counters;
    const HVPtrArray<HVDBObject>& table = m_impl->m_object.array();
    for (int i = 0; i < table.size(); ++i) counters[table.at(i)->id()] = table.at(i)->last_update();
    if (is_error(m_database->clear_containers())) return trace_error(HV_LOCATION);
    m_impl->delete_records();
    m_impl->m_evaluation.clear();
    // The next id comes from the base and the applied steps, as a reopen
    // after a crash gives it: ids that disagreed would give two records one.
    m_impl->m_uniqueId = 0;
    m_impl->m_isLoaded = false;
    m_impl->m_isResolved = false;
    if (is_error(read_base_file(*m_database, *m_impl))) return trace_error(HV_LOCATION);
    m_impl->m_isLoaded = true;
    // Over the main file, the steps it already holds are not replayed again.
    const bool overMainFile = m_impl->m_journal.replays_over_main_file();
    // Half read is not loaded, however the replay fails: a save or commit
    // would write the base's state over the steps that did not replay.
    struct UnloadUnlessReplayed {
        bool& loaded;
        bool replayed;
        ~UnloadUnlessReplayed() {
            if (!replayed) loaded = false;
        }
    } unloading{m_impl->m_isLoaded, false};
    if (is_error(replay_session(overMainFile))) return trace_error(HV_LOCATION);
    unloading.replayed = true;
    for (int i = 0; i < table.size(); ++i) {
        const auto found = counters.find(table.at(i)->id());
        if (found == counters.end()) continue;
        table.at(i)->set_last_update(found->second);
        m_impl->m_evaluation.changes().restamped(*table.at(i));
    }
    if (is_error(m_database->after_load(true))) return trace_error(HV_LOCATION);
    m_impl->m_journal.step_images().open();
    return HVErrC_ok;
}

int HVDBSession::undo() {
    HVDBJournal& journal = m_impl->m_journal;
    if (!journal.index().can_undo()) return HVErrC_ok;
    if (m_impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    // The step that the undo command named, before pending changes make a step of their own.
    const int step = journal.step_to_undo();
    const std::vector<HVDBStepImages::Record>* records = records_to_put_back(*m_database, *m_impl, step);
    if (is_error(save_pending_step(*m_database, *m_impl)) || is_error(journal.undo_step(step)))
        return trace_error(HV_LOCATION);
    if (is_error(finish_undo_redo(*m_database, *m_impl, records, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBSession::redo() {
    HVDBJournal& journal = m_impl->m_journal;
    if (!journal.index().can_redo()) return HVErrC_ok;
    if (m_impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    const std::vector<HVDBStepImages::Record>* records =
        records_to_put_back(*m_database, *m_impl, journal.step_to_redo());
    // Redone first: the step of pending changes would abandon it.
    if (is_error(journal.redo_step()) || is_error(save_pending_step(*m_database, *m_impl)))
        return trace_error(HV_LOCATION);
    if (is_error(finish_undo_redo(*m_database, *m_impl, records, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
