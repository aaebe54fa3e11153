// The session journal: every labelled commit appended as one step, the replay
// of the steps after a crash, and undo and redo, which put back the records of
// a step of this run that holds records alone, and otherwise read the database
// again from its base and replay the steps that are still applied.
#include "LibDatabase/db/hvdatabase.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvdbentryscan.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/hvdbstepimages.h"
#include "LibDatabase/db/hvdbtransaction.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibObject/object/hvtextinput.h"

#include <algorithm>
#include <unordered_map>

namespace {
const std::string kMagicLine = "HVDatabase:7685";
const std::string kTransactionTag = "Transaction";
// Changes not yet in any step when an undo or redo re-reads the database go
// into a step of their own under this label, so no undo takes them along.
const std::string kPendingLabel = "Other changes";
const char* const kBaseSuffix = ".hvdbbase";
// The entry at the start of a session that names the main file it builds on.
const std::string kJournalTag = "Journal";
// A session holds the records changed between two full saves.
const size_t kMaxSessionBytes = size_t(1) << 30;

int refuse_unloaded(const std::string& fileName) {
    return report_error(HVErrC_DatabaseNotLoaded, HV_LOCATION, "Database file %s not loaded.", fileName.c_str());
}

// The length of the session text that holds committed steps only: its whole
// entries, up to the first of a tail of steps that the index does not know.
// A step whose index entry never reached the disk, and an entry that a crash
// cut short, belong to commits that never returned; every step before them
// has its entry and stays. A top-level "}" line ends what the reader takes,
// so nothing appended after it would ever be read.
size_t committed_length(const std::string& text, const HVDBIndex& index) {
    HVDBEntryScan scan(text);
    size_t length = 0;
    size_t unknownFrom = std::string::npos;
    while (scan.next()) {
        if (scan.is_tagged(kTransactionTag)) {
            const int id = HVDBTransaction::id_from_name(scan.value());
            const bool known = id >= 0 && id < index.size();
            if (known) unknownFrom = std::string::npos;
            if (!known && unknownFrom == std::string::npos) unknownFrom = scan.start();
        }
        length = scan.end();
    }
    return std::min(length, unknownFrom);
}

// Whether a session file that does not begin with the magic line holds
// nothing: empty, blank, or the start of the magic line cut by a crash.
bool holds_nothing(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() < kMagicLine.size() && kMagicLine.compare(0, line.size(), line) == 0;
}
// Before the first step of a load, and after an append that failed, the
// session file is cut back to its committed steps, so that the next step
// never lands inside a cut one. startOfSession tells whether the file is
// new: its first step begins with the magic line.
int prepare_session_file(HVDatabaseImpl& impl, bool& startOfSession) {
    startOfSession = false;
    if (!impl.m_firstPartialWrite && !impl.m_checkSessionTail) return HVErrC_ok;
    std::string text;
    const int status = read_file_text(impl.m_partialFile, text, kMaxSessionBytes);
    if (is_error(status)) return trace_error(HV_LOCATION);
    HVDBIndex& index = impl.m_dbIndex;
    if (text.empty()) {
        // A new session: an index left without its session names no step of
        // it, and a base copy that this run did not make holds the state
        // before another session's steps.
        if (index.size() == 0 && !index.file_name().empty() &&
            is_error(delete_file(index.file_name(), false)))
            return trace_error(HV_LOCATION);
        if (impl.m_baseFile.empty() && is_error(delete_file(impl.base_file_path(), false)))
            return trace_error(HV_LOCATION);
        startOfSession = true;
    } else {
        // Steps of a session that was kept but not replayed continue its numbering.
        if (index.size() == 0 && is_error(index.read())) return trace_error(HV_LOCATION);
        const size_t length = committed_length(text, index);
        if (length < text.size() &&
            is_error(HVSaveFile::write_file(impl.m_partialFile, text.substr(0, length))))
            return trace_error(HV_LOCATION);
        startOfSession = length == 0;
    }
    impl.m_checkSessionTail = false;
    return HVErrC_ok;
}

// The first step of a session names the main file it builds on, after the
// magic and version lines, and so does the first step after each save that
// wrote the session's steps into it: a load whose index is lost checks the
// last one. Readers take the entry as a value and go on.
void tie_to_main_file(std::string& step, bool startOfSession, const HVDatabaseImpl& impl) {
    if (impl.m_mainDigest.empty() || (!startOfSession && !impl.m_tieToMainFile)) return;
    const std::string entry = "!" + kJournalTag + "!" + impl.m_mainDigest + "\n";
    if (!startOfSession) {
        step.insert(0, entry);
        return;
    }
    const size_t afterVersion = step.find('\n', step.find('\n') + 1);
    if (afterVersion != std::string::npos) step.insert(afterVersion + 1, entry);
}

// The journal was written for the main file as it was read: the digest of the
// last save mark (or of a save noted before it replaced the file, whose mark
// a crash stopped), else the one the session named when it last started. A
// journal without either comes from before the tie and is taken as it is.
bool belongs_to_main_file(HVDatabaseImpl& impl, const std::string& session) {
    HVDBIndex& index = impl.m_dbIndex;
    std::string expected = index.main_digest();
    if (expected.empty()) {
        HVDBEntryScan scan(session);
        while (scan.next())
            if (scan.is_tagged(kJournalTag)) expected = scan.value();
    }
    return expected.empty() || impl.m_mainDigest == expected || index.take_noted_save(impl.m_mainDigest);
}

// A session whose index file is gone still holds committed steps: the
// index is made again from their "Transaction" entries, every step applied
// (which were undone is lost with the file), so that no later commit cuts
// them away as steps without an entry. Whether it was made again.
bool rebuild_lost_index(HVDatabaseImpl& impl, const std::string& text) {
    HVDBIndex& index = impl.m_dbIndex;
    if (impl.m_readOnly || index.size() > 0 || index.file_name().empty() || file_exists(index.file_name()))
        return false;
    HVDBEntryScan scan(text);
    std::string name;
    while (scan.next()) {
        if (!scan.is_tagged(kTransactionTag)) continue;
        const std::string value = scan.value();
        const size_t colon = value.find(':');
        if (HVDBTransaction::id_from_name(value) != index.size() || colon == std::string::npos) continue;
        index.add_transaction(value.substr(colon + 1), name, impl.m_appFileVersion);
    }
    if (index.size() == 0) return false;
    // Written now if it can be; else the next index write takes the entries along.
    if (is_error(index.write_pending())) HVError::instance()->pop_detail();
    return true;
}

// After a load replayed the session: undo reads the base copy that the
// session's first save left, which holds the state before its first step.
// Without one the main file stands in, and undo reaches back only to the
// steps it does not hold: those after its last save, none when the index
// was lost with the save mark.
void take_up_base(HVDatabaseImpl& impl, bool rebuiltIndex) {
    HVDBIndex& index = impl.m_dbIndex;
    if (index.size() == 0 || !impl.m_baseFile.empty()) return;
    if (file_exists(impl.base_file_path())) {
        impl.m_baseFile = impl.base_file_path();
        index.set_undo_floor(0);
    } else {
        index.set_undo_floor(rebuiltIndex ? index.size() : std::max(0, index.last_save()));
    }
}

// Whether a step that the last save wrote into the main file is no longer applied.
bool holds_step_taken_back(const HVDBIndex& index) {
    for (int id = 0; id < index.last_save() && id < index.size(); ++id)
        if (!index.is_applied(id)) return true;
    return false;
}

// Changes not in a step yet become a step of their own.
int save_pending_step(HVDatabase& database, const HVDatabaseImpl& impl) {
    if (!database.has_changes_since(impl.m_lastPartialWrite, false)) return HVErrC_ok;
    if (is_error(database.write_session_step(kPendingLabel))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Reads the state the session's steps build on: the base file, or the main
// file before the first full save of the session.
int read_base_file(HVDatabase& database, const HVDatabaseImpl& impl) {
    const std::string& path = impl.m_baseFile.empty() ? impl.m_completeFile : impl.m_baseFile;
    std::string text;
    if (read_file_text(path, text, kMaxSessionBytes) != HVErrC_ok)
        return report_user_error(HVErrC_FileOpen, HV_LOCATION, "Could not open the file %s", path.c_str());
    HVTextInput in(text);
    int status = HVErrC_ok;
    try {
        status = database.read_file(in, false, false);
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
    HVDBStepImages& images = impl.m_stepImages;
    const int step = impl.m_dbIndex.size() - 1;
    if (label.empty() || step < 0) return images.clear();
    if (database.HVDBObject::updated_since(since)) return images.clear();
    std::vector<HVDBStepImages::Record> records;
    for (const HVDBObject* record : database.records_changed_since(since)) {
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
    if (impl.m_readAgainOnUndo || database.external_db_count() > 0 ||
        database.has_changes_since(impl.m_lastPartialWrite, false))
        return nullptr;
    const std::vector<HVDBStepImages::Record>* records = impl.m_stepImages.step(step);
    if (records == nullptr) return nullptr;
    for (const HVDBStepImages::Record& record : *records)
        if (database.find_object(record.id) == nullptr) return nullptr;
    return records;
}

// Each record read again from its text before (or after) the step, fitted to
// its spec and evaluated as after a commit, so that the layers above see a
// change of those records.
int put_back(HVDatabase& database, const HVDatabaseImpl& impl, const std::vector<HVDBStepImages::Record>& records,
             bool before) {
    for (const HVDBStepImages::Record& image : records) {
        HVDBObject* record = database.find_object(image.id);
        if (is_error(record->read_from_text(before ? image.before : image.after, impl.m_appFileVersion)))
            return trace_error(HV_LOCATION);
        if (is_error(database.apply_spec(record, record->spec_id(), false))) return trace_error(HV_LOCATION);
        database.note_record_changed(record, true);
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
    if (is_error(database.reload())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int finish_undo_redo(HVDatabase& database, HVDatabaseImpl& impl,
                     const std::vector<HVDBStepImages::Record>* records, bool before) {
    if (is_error(rebuild(database, impl, records, before))) return trace_error(HV_LOCATION);
    database.mark_modified(HV_LOCATION, true);
    // What was read is what the session holds: nothing waits for a step.
    impl.m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    // Linked copies are rewritten only where there are some to rewrite.
    if (database.external_db_count() > 0 && is_error(database.write_linked_copies(true, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

}  // namespace

std::string HVDatabaseImpl::base_file_path() const {
    return m_completeFile.empty() ? std::string() : companion_file_path(m_completeFile) + kBaseSuffix;
}

int HVDatabase::delete_session_files(const std::string& fileName) {
    if (impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    if (!fileName.empty()) {
        if (is_error(delete_file(session_file_path(fileName), false))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    }
    if (impl->m_completeFile.empty()) return HVErrC_ok;
    if (is_error(delete_file(impl->m_partialFile, false))) return trace_error(HV_LOCATION);
    impl->m_firstPartialWrite = true;
    impl->m_stepImages.clear();
    return HVErrC_ok;
}

int HVDatabase::write_session_step(const std::string& undoLabel) {
    if (impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    if (impl->m_completeFile.empty()) return HVErrC_ok;
    bool startOfSession = false;
    if (is_error(prepare_session_file(*impl, startOfSession))) return trace_error(HV_LOCATION);
    std::string step;
    HVDBIndex& index = impl->m_dbIndex;
    int status = HVErrC_ok;
    try {
        status = write_file_text(step, impl->m_lastPartialWrite, startOfSession, undoLabel, 0);
        if (!is_error(status)) tie_to_main_file(step, startOfSession, *impl);
    } catch (...) {
        index.cancel_pending();
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) {
        index.cancel_pending();
        return trace_error(HV_LOCATION);
    }
    // The step is on disk before its index entry: a step without its entry is
    // never replayed, so a crash between the two loses only this commit.
    status = append_private_file(impl->m_partialFile, step, true);
    if (is_error(status)) {
        index.cancel_pending();
        impl->m_checkSessionTail = true;
        if (HVError::instance()->current_code() == HVErrC_FileOpen)
            return report_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s",
                                impl->m_partialFile.c_str());
        return report_error(HVErrC_FileWrite, HV_LOCATION, "Failed write of %s", impl->m_partialFile.c_str());
    }
    impl->m_firstPartialWrite = false;
    // Without its index entry the step is not committed: the index does not
    // offer it, the next step cuts it away and carries its changes.
    if (is_error(index.write_pending())) {
        index.cancel_pending();
        impl->m_checkSessionTail = true;
        return trace_error(HV_LOCATION);
    }
    impl->m_tieToMainFile = false;
    note_step_images(*this, *impl, impl->m_lastPartialWrite, undoLabel);
    impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    return HVErrC_ok;
}

void HVDatabase::keep_before_image(const HVDBObject& record, bool creating) {
    HVDBStepImages& images = impl->m_stepImages;
    if (creating || impl->m_readOnly || impl->m_completeFile.empty() || record.updated_since(impl->m_lastPartialWrite) ||
        images.before(record.id()) != nullptr)
        return;
    HVDBStepImages::Before before = place_of(record);
    if (record_text(record, impl->m_appFileVersion, before.text)) images.keep_before(record.id(), before);
}

void HVDatabase::read_again_on_undo(bool always) { impl->m_readAgainOnUndo = always; }

int HVDatabase::replay_session(bool skipSaved) {
    if (!impl->m_isLoaded) return refuse_unloaded(impl->m_completeFile);
    if (impl->m_completeFile.empty() || impl->m_partialFile.empty() || !file_exists(impl->m_partialFile))
        return HVErrC_ok;
    // Read once per load: from then on the index in memory is the newer one.
    const bool firstReplay = impl->m_dbIndex.size() == 0;
    if (firstReplay && is_error(impl->m_dbIndex.read())) return trace_error(HV_LOCATION);
    std::string text;
    if (is_error(read_file_text(impl->m_partialFile, text, kMaxSessionBytes)))
        return report_error(HVErrC_CorruptPartial, HV_LOCATION, "Could not open the file %s",
                            impl->m_partialFile.c_str());
    // Another database's journal, or one of this file before it was replaced,
    // would put its edits on records that only share their ids.
    if (firstReplay && !belongs_to_main_file(*impl, text))
        return report_error(HVErrC_CorruptPartial, HV_LOCATION,
                            "The session %s was not written for %s as it is now.", impl->m_partialFile.c_str(),
                            impl->m_completeFile.c_str());
    const bool rebuilt = firstReplay && rebuild_lost_index(*impl, text);
    HVTextInput in(text);
    const int status = read_file(in, true, skipSaved);
    if (status == HVErrC_okDelete) {
        // Recovery data is never thrown away: only a session that holds nothing
        // goes, and a database opened read-only writes nothing at all.
        if (!holds_nothing(text))
            return report_error(HVErrC_NotADatabase, HV_LOCATION, "The file you are opening is not a database file.");
        if (!impl->m_readOnly && is_error(delete_file(impl->m_partialFile, false))) return trace_error(HV_LOCATION);
    } else if (is_error(status)) {
        return trace_error(HV_LOCATION);
    }
    // Changed since the last full write, so that the next save takes it in;
    // but what was read is what the session holds: nothing waits for a step.
    mark_modified(HV_LOCATION, true);
    impl->m_lastPartialWrite = HVUpdateCounter::main_counter(true);
    if (firstReplay) take_up_base(*impl, rebuilt);
    // A step that the main file holds and that was undone after its save: the
    // main file is no longer the state to build on, the base is.
    if (firstReplay && !impl->m_baseFile.empty() && holds_step_taken_back(impl->m_dbIndex) &&
        is_error(reload()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::reload() {
    if (is_error(save_pending_step(*this, *impl))) return trace_error(HV_LOCATION);
    impl->m_stepImages.clear();
    std::unordered_map<int, int> counters;
    const HVPtrArray<HVDBObject>& table = impl->m_object.array();
    for (int i = 0; i < table.size(); ++i) counters[table.at(i)->id()] = table.at(i)->last_update();
    if (is_error(clear_containers())) return trace_error(HV_LOCATION);
    impl->m_object.clear();
    impl->m_evaluation.clear();
    impl->m_isLoaded = false;
    impl->m_isResolved = false;
    if (is_error(read_base_file(*this, *impl))) return trace_error(HV_LOCATION);
    impl->m_isLoaded = true;
    // Over the main file, the steps it already holds are not replayed again.
    const bool overMainFile = impl->m_baseFile.empty() && impl->m_dbIndex.undo_floor() > 0;
    // Half read is not loaded, however the replay fails: a save or commit
    // would write the base's state over the steps that did not replay.
    struct UnloadUnlessReplayed {
        bool& loaded;
        bool replayed;
        ~UnloadUnlessReplayed() {
            if (!replayed) loaded = false;
        }
    } unloading{impl->m_isLoaded, false};
    if (is_error(replay_session(overMainFile))) return trace_error(HV_LOCATION);
    unloading.replayed = true;
    for (int i = 0; i < table.size(); ++i) {
        const auto found = counters.find(table.at(i)->id());
        if (found == counters.end()) continue;
        table.at(i)->set_last_update(found->second);
        impl->m_evaluation.changes().restamped(*table.at(i));
    }
    if (is_error(after_load(true))) return trace_error(HV_LOCATION);
    impl->m_stepImages.open();
    return HVErrC_ok;
}

int HVDatabase::undo() {
    HVDBIndex& index = impl->m_dbIndex;
    if (!index.can_undo()) return HVErrC_ok;
    if (impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    // The step that the undo command named, before pending changes make a step of their own.
    const int step = index.last_applied();
    const std::vector<HVDBStepImages::Record>* records = records_to_put_back(*this, *impl, step);
    if (is_error(save_pending_step(*this, *impl)) || is_error(index.undo_step(step))) return trace_error(HV_LOCATION);
    if (is_error(finish_undo_redo(*this, *impl, records, true))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDatabase::redo() {
    HVDBIndex& index = impl->m_dbIndex;
    if (!index.can_redo()) return HVErrC_ok;
    if (impl->m_readOnly) return refuse_read_only(HV_LOCATION);
    const std::vector<HVDBStepImages::Record>* records = records_to_put_back(*this, *impl, index.first_undone());
    // Redone first: the step of pending changes would abandon it.
    if (is_error(index.redo_step()) || is_error(save_pending_step(*this, *impl))) return trace_error(HV_LOCATION);
    if (is_error(finish_undo_redo(*this, *impl, records, false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
