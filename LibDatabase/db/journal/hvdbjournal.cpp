// The journal of a database file: its session of committed steps, their
// index, the base copy and the tie to the main file. The rules it keeps are
// numbered in docs/storage.md.
#include "LibDatabase/db/journal/hvdbjournal.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/hvsha256.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdberrors.h"
#include "LibDatabase/db/journal/hvdbentryscan.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDatabase/db/journal/hvdbtransaction.h"

#include <algorithm>
#include <ostream>

namespace {
const std::string kMagicLine = "HVDatabase:7685";
const std::string kTransactionTag = "Transaction";
// The entry at the start of a session that names the main file it builds on.
const std::string kJournalTag = "Journal";
// The entry that closes a labelled step: the SHA-256 of the step's text from
// its "Transaction" entry on. A step whose seal holds reached the disk whole.
const std::string kCommittedTag = "Committed";
const char* const kSessionEnding = ".bpu";
const char* const kIndexEnding = ".hvdbindex";
const char* const kBaseEnding = ".hvdbbase";
// A session holds the records changed between two full saves.
const size_t kMaxSessionBytes = size_t(1) << 30;
// The base is the user's own, whatever mode the database file has.
const int kPrivateFileMode = 0600;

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

// Closes the labelled step that the text holds with its seal; a step
// without a "Transaction" entry carries no index entry and needs none.
void seal_step(std::string& step) {
    HVDBEntryScan scan(step);
    while (scan.next()) {
        if (!scan.is_tagged(kTransactionTag)) continue;
        step += "!" + kCommittedTag + "!" + sha256_hex(std::string_view(step).substr(scan.start())) + "\n";
        return;
    }
}

// A labelled step of a session: its id and label, where its text starts,
// and its seal with where the seal starts (npos for a step without one).
struct SessionStep {
    int id;
    std::string label;
    size_t start;
    size_t sealStart;
    std::string seal;

    // Whether the seal holds the digest of the step's text: it reached the disk whole.
    bool sealed(const std::string& session) const {
        return sealStart != std::string::npos &&
               seal == sha256_hex(std::string_view(session).substr(start, sealStart - start));
    }
};

// The session's labelled steps in order, each with the seal that ends it
// before the next step's entry.
std::vector<SessionStep> steps_of(const std::string& session) {
    std::vector<SessionStep> steps;
    HVDBEntryScan scan(session);
    while (scan.next()) {
        if (scan.is_tagged(kTransactionTag)) {
            const std::string value = scan.value();
            const size_t colon = value.find(':');
            const std::string label = colon == std::string::npos ? std::string() : value.substr(colon + 1);
            steps.push_back(SessionStep{HVDBTransaction::id_from_name(value), label, scan.start(), std::string::npos, {}});
        } else if (scan.is_tagged(kCommittedTag) && !steps.empty() && steps.back().sealStart == std::string::npos) {
            steps.back().sealStart = scan.start();
            steps.back().seal = scan.value();
        }
    }
    return steps;
}

// Whether a session file that does not begin with the magic line holds
// nothing: empty, blank, or the start of the magic line cut by a crash.
bool holds_nothing(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    const std::string line = text.substr(0, text.find('\n'));
    return line.size() < kMagicLine.size() && kMagicLine.compare(0, line.size(), line) == 0;
}
}  // namespace

HVDBJournal::HVDBJournal() = default;

std::ostream& HVDBJournal::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBJournal", &out, indent);
    d.add("m_firstPartialWrite", dump_text(m_firstPartialWrite));
    d.add("m_checkSessionTail", dump_text(m_checkSessionTail));
    d.add("m_partialFile", m_partialFile);
    d.add("m_baseFile", m_baseFile);
    d.add("m_indexFile", m_indexFile);
    d.add("m_mainDigest", m_mainDigest);
    d.add("m_tieToMainFile", dump_text(m_tieToMainFile));
    d.add("m_sessionHeld", dump_text(m_sessionHeld));
    d.write_line("m_dbIndex");
    return m_dbIndex.dump(out, indent + 1);
}

std::string HVDBJournal::session_path_for(const std::string& mainFile) {
    return mainFile.empty() ? std::string() : companion_file_path(mainFile) + kSessionEnding;
}

void HVDBJournal::set_files(const std::string& mainFile) {
    m_mainFile = mainFile;
    m_partialFile = session_path_for(mainFile);
    if (mainFile.empty()) return;
    m_indexFile = companion_file_path(mainFile) + kIndexEnding;
    m_dbIndex.set_file_name(m_indexFile);
}

void HVDBJournal::forget_files() {
    // The next step after a load starts a session of its own.
    m_firstPartialWrite = true;
    m_mainFile.clear();
    m_partialFile.clear();
    m_baseFile.clear();
    m_indexFile.clear();
    m_dbIndex.set_file_name(std::string());
    // The steps were those of the file forgotten: the next file's journal is
    // read from its own index.
    m_dbIndex.clear();
    m_sessionHeld = false;
}

void HVDBJournal::reset() {
    forget_files();
    m_checkSessionTail = false;
    m_mainDigest.clear();
    m_tieToMainFile = false;
    m_stepImages.clear();
    m_dbIndex.reset(true);
}

void HVDBJournal::copy_from(const HVDBJournal& other) {
    m_mainFile = other.m_mainFile;
    m_partialFile = other.m_partialFile;
    m_baseFile = other.m_baseFile;
    m_indexFile = other.m_indexFile;
    m_dbIndex = other.m_dbIndex;
}

HVDBJournal::Files HVDBJournal::files() const { return Files{m_partialFile, m_indexFile, m_baseFile}; }

int HVDBJournal::move_files_from(const Files& old) {
    if (!old.base.empty()) m_baseFile = base_path();
    const std::pair<const std::string&, const std::string&> moves[] = {
        {old.index, m_indexFile}, {old.base, m_baseFile}, {old.session, m_partialFile}};
    for (const auto& move : moves) {
        if (move.first.empty() || move.first == move.second || !file_exists(move.first)) continue;
        if (is_error(move_file(move.first, move.second, true, true))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::string HVDBJournal::base_path() const {
    return m_mainFile.empty() ? std::string() : companion_file_path(m_mainFile) + kBaseEnding;
}

void HVDBJournal::new_session() {
    m_firstPartialWrite = true;
    m_stepImages.clear();
}

int HVDBJournal::discard_session() {
    if (is_error(delete_file(m_partialFile, false))) return trace_error(HV_LOCATION);
    new_session();
    return HVErrC_ok;
}

// Before the first step of a load, and after an append that failed, the
// session file is cut back to its committed steps, so that the next step
// never lands inside a cut one. startOfSession tells whether the file is
// new: its first step begins with the magic line.
int HVDBJournal::prepare_append(bool& startOfSession) {
    startOfSession = false;
    if (!m_firstPartialWrite && !m_checkSessionTail) return HVErrC_ok;
    std::string text;
    const int status = read_file_text(m_partialFile, text, kMaxSessionBytes);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (!text.empty() && !m_sessionHeld) {
        // A session that this load kept without replaying it: memory holds
        // none of its steps, so no step of this load continues it, and no
        // save may count them as in the main file. It goes aside, kept.
        std::string kept;
        if (is_error(keep_aside(kept))) return trace_error(HV_LOCATION);
        text.clear();
    }
    if (text.empty()) {
        // A new session: an index left without its session names no step of
        // it, and a base copy that this run did not make holds the state
        // before another session's steps.
        if (m_dbIndex.size() == 0 && !m_dbIndex.file_name().empty() &&
            is_error(delete_file(m_dbIndex.file_name(), false)))
            return trace_error(HV_LOCATION);
        if (m_baseFile.empty() && is_error(delete_file(base_path(), false))) return trace_error(HV_LOCATION);
        startOfSession = true;
    } else {
        // A replayed session whose index held no step may have gained one on disk since.
        if (m_dbIndex.size() == 0 && is_error(m_dbIndex.read())) return trace_error(HV_LOCATION);
        const size_t length = committed_length(text, m_dbIndex);
        if (length < text.size() && is_error(HVSaveFile::write_file(m_partialFile, text.substr(0, length))))
            return trace_error(HV_LOCATION);
        startOfSession = length == 0;
    }
    m_checkSessionTail = false;
    return HVErrC_ok;
}

// The first step of a session names the main file it builds on, after the
// magic and version lines, and so does the first step after each save that
// wrote the session's steps into it: a load whose index is lost checks the
// last one. Readers take the entry as a value and go on.
void HVDBJournal::tie_to_main_file(std::string& step, bool startOfSession) const {
    if (m_mainDigest.empty() || (!startOfSession && !m_tieToMainFile)) return;
    const std::string entry = "!" + kJournalTag + "!" + m_mainDigest + "\n";
    if (!startOfSession) {
        step.insert(0, entry);
        return;
    }
    const size_t afterVersion = step.find('\n', step.find('\n') + 1);
    if (afterVersion != std::string::npos) step.insert(afterVersion + 1, entry);
}

int HVDBJournal::append_step(const StepWriter& write) {
    bool startOfSession = false;
    if (is_error(prepare_append(startOfSession))) return trace_error(HV_LOCATION);
    std::string step;
    int status = HVErrC_ok;
    try {
        status = write(step, startOfSession);
        if (!is_error(status)) tie_to_main_file(step, startOfSession);
    } catch (...) {
        m_dbIndex.cancel_pending();
        rethrow_traced_error(HV_LOCATION);
    }
    if (is_error(status)) {
        m_dbIndex.cancel_pending();
        return trace_error(HV_LOCATION);
    }
    // The step is on disk, sealed, before its index entry: a step without
    // its entry is replayed only when its seal holds, so a crash between the
    // two loses at most this commit, which had not returned.
    seal_step(step);
    status = append_private_file(m_partialFile, step, true);
    if (is_error(status)) {
        m_dbIndex.cancel_pending();
        m_checkSessionTail = true;
        // The disk's own report, with its reason, is what the user is told:
        // a refusal the user can meet (a full disk), not a fault of ours.
        if (HVError::instance()->current_code() == HVErrC_FileOpen)
            return trace_error(HV_LOCATION, "Could not create the file %s", m_partialFile.c_str());
        return trace_error(HV_LOCATION, "Failed write of %s", m_partialFile.c_str());
    }
    m_firstPartialWrite = false;
    m_sessionHeld = true;
    // Without its index entry the step is not committed: the index does not
    // offer it, the next step cuts it away and carries its changes.
    if (is_error(m_dbIndex.write_step_entry())) {
        m_dbIndex.cancel_pending();
        m_checkSessionTail = true;
        return trace_error(HV_LOCATION);
    }
    m_tieToMainFile = false;
    return HVErrC_ok;
}

// The journal was written for the main file as it was read: the digest of the
// last save mark (or of a save noted before it replaced the file, whose mark
// a crash stopped), else the one the session named when it last started. A
// journal without either comes from before the tie and is taken as it is.
bool HVDBJournal::belongs_to_main_file(const std::string& session) {
    std::string expected = m_dbIndex.main_digest();
    if (expected.empty()) {
        HVDBEntryScan scan(session);
        while (scan.next())
            if (scan.is_tagged(kJournalTag)) expected = scan.value();
    }
    return expected.empty() || m_mainDigest == expected || m_dbIndex.take_noted_save(m_mainDigest);
}

// Steps of the session that the index does not hold get their entries
// again, each applied, in order, until one cannot be taken. A commit syncs
// its sealed step and then appends its entry unsynced, so a power loss may
// take the newest entries: a step is taken when its seal holds. An index
// file that is gone altogether is made again from every step the session
// names (which were undone is lost with it). Read-only the entries are made
// in memory alone. Whether any entry was made.
bool HVDBJournal::restore_index_entries(bool readOnly, int fileVersion, const std::string& session, bool indexLost) {
    if (m_dbIndex.file_name().empty()) return false;
    const int known = m_dbIndex.size();
    std::string name;
    for (const SessionStep& step : steps_of(session)) {
        if (step.id >= 0 && step.id < m_dbIndex.size()) continue;
        if (step.id != m_dbIndex.size() || step.label.empty() || !(indexLost || step.sealed(session))) break;
        m_dbIndex.add_transaction(step.label, name, fileVersion);
    }
    if (m_dbIndex.size() == known) return false;
    // Written now if it can be; else the next index write takes the entries along.
    if (!readOnly && is_error(m_dbIndex.write_pending())) HVError::instance()->pop_detail();
    return true;
}

// After a load replayed the session: undo reads the base copy that the
// session's first save left, which holds the state before its first step.
// Without one the main file stands in, and undo reaches back only to the
// steps it does not hold: those after its last save, none when the index
// was lost with the save mark.
void HVDBJournal::take_up_base(bool rebuiltIndex) {
    if (m_dbIndex.size() == 0 || !m_baseFile.empty()) return;
    if (file_exists(base_path())) {
        m_baseFile = base_path();
        m_dbIndex.set_undo_floor(0);
    } else {
        m_dbIndex.set_undo_floor(rebuiltIndex ? m_dbIndex.size() : std::max(0, m_dbIndex.last_save()));
    }
}

// Whether the main file may hold a step the last save wrote otherwise than it
// stands now: one not applied, or one undone or redone since that save.
bool HVDBJournal::holds_step_taken_back() const {
    if (m_dbIndex.changed_since_save()) return true;
    for (int id = 0; id < m_dbIndex.last_save() && id < m_dbIndex.size(); ++id)
        if (!m_dbIndex.is_applied(id)) return true;
    return false;
}

int HVDBJournal::replay(bool readOnly, int fileVersion, const SessionReader& read, Replay& done) {
    done = Replay();
    if (m_mainFile.empty() || m_partialFile.empty() || !file_exists(m_partialFile)) return HVErrC_ok;
    // Read once per load, whatever steps memory held before (a copy takes
    // them with the header): from then on the index in memory is the newer one.
    const bool firstReplay = !m_sessionHeld;
    if (firstReplay) m_dbIndex.clear();
    if (firstReplay && is_error(m_dbIndex.read())) return trace_error(HV_LOCATION);
    std::string text;
    if (is_error(read_file_text(m_partialFile, text, kMaxSessionBytes)))
        return report_error(HVErrC_CorruptPartial, HV_LOCATION, "Could not open the file %s", m_partialFile.c_str());
    // Another database's journal, or one of this file before it was replaced,
    // would put its edits on records that only share their ids.
    if (firstReplay && !belongs_to_main_file(text))
        return report_error(HVErrC_CorruptPartial, HV_LOCATION, "The session %s was not written for %s as it is now.",
                            m_partialFile.c_str(), m_mainFile.c_str());
    const bool indexLost = firstReplay && m_dbIndex.size() == 0 && !file_exists(m_dbIndex.file_name());
    const bool restored = firstReplay && restore_index_entries(readOnly, fileVersion, text, indexLost);
    const int status = read(text);
    if (status == HVErrC_okDelete) {
        // Recovery data is never thrown away: only a session that holds nothing
        // goes, and a database opened read-only writes nothing at all.
        if (!holds_nothing(text))
            return report_error(HVErrC_NotADatabase, HV_LOCATION, "The file you are opening is not a database file.");
        if (!readOnly && is_error(delete_file(m_partialFile, false))) return trace_error(HV_LOCATION);
    } else if (is_error(status)) {
        return trace_error(HV_LOCATION);
    }
    done.read = true;
    m_sessionHeld = true;
    if (!firstReplay) return HVErrC_ok;
    take_up_base(indexLost && restored);
    done.fromBase = !m_baseFile.empty() && holds_step_taken_back();
    return HVErrC_ok;
}

int HVDBJournal::write_base(const std::string& text) {
    if (is_error(HVSaveFile::write_file(base_path(), text))) return trace_error(HV_LOCATION);
    m_baseFile = base_path();
    return HVErrC_ok;
}

// The base file holds the state before the session's first step, which undo
// replays from: while the index holds no step that is the new text; when the
// base is first named with steps already taken, the file as it is before
// this save. It is synced before the save replaces the file: after a crash
// the load takes it up again for undo.
int HVDBJournal::make_base(const std::string& mainFile, const std::string& text, bool& made) {
    made = true;
    const bool noSteps = !has_steps();
    if (!m_baseFile.empty() && !noSteps) return HVErrC_ok;
    const std::string base = base_path();
    int status = HVErrC_ok;
    if (noSteps) {
        status = HVSaveFile::write_file(base, text);
    } else if (m_dbIndex.undo_floor() == 0 && file_exists(mainFile)) {
        status = HVSaveFile::copy_into_place(mainFile, base, true, kPrivateFileMode);
    } else {
        made = false;
        return HVErrC_ok;
    }
    if (is_error(status)) return trace_error(HV_LOCATION);
    m_baseFile = base;
    return HVErrC_ok;
}

int HVDBJournal::drop_base() {
    m_baseFile.clear();
    if (is_error(delete_file(base_path(), false))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// While the session has steps, the index learns which text is about to
// replace the main file. Without the note a crash before the save mark only
// makes the next load keep the journal aside (the main file holds its
// steps), so a note that cannot be written does not stop the save.
void HVDBJournal::note_saving(const std::string& digest) {
    if (!has_steps() || !is_error(m_dbIndex.note_saving(digest))) return;
    if (HVError::instance()->has_detail()) HVError::instance()->pop_detail();
}

int HVDBJournal::mark_saved(const std::string& digest) {
    m_mainDigest = digest;
    if (is_error(m_dbIndex.mark_saved(digest))) return trace_error(HV_LOCATION);
    m_tieToMainFile = has_steps();
    return HVErrC_ok;
}

bool HVDBJournal::reach_back_to_last_save() {
    m_dbIndex.set_undo_floor(m_dbIndex.last_save());
    if (m_baseFile.empty()) return false;
    m_baseFile.clear();
    return true;
}

std::string HVDBJournal::rebuild_source(const std::string& mainFile) const {
    return m_baseFile.empty() ? mainFile : m_baseFile;
}

bool HVDBJournal::replays_over_main_file() const { return m_baseFile.empty() && m_dbIndex.undo_floor() > 0; }

const std::vector<HVDBStepImages::Record>* HVDBJournal::images_of(int step) const {
    return m_readAgainOnUndo ? nullptr : m_stepImages.step(step);
}

int HVDBJournal::undo_step(int step) {
    if (is_error(m_dbIndex.undo_step(step))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBJournal::redo_step() {
    if (is_error(m_dbIndex.redo_step())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVDBJournal::in_memory() const { return has_steps() || !file_exists(m_partialFile); }

// The session, its index and the base are one journal: they go together.
int HVDBJournal::retire(bool mainFileHoldsMemory) {
    if (!mainFileHoldsMemory || !in_memory()) return HVErrC_ok;
    if (is_error(delete_file(m_partialFile, false))) return trace_error(HV_LOCATION);
    if (!m_baseFile.empty()) {
        if (is_error(delete_file(m_baseFile, false))) return trace_error(HV_LOCATION);
        m_baseFile.clear();
    }
    if (!m_indexFile.empty() && is_error(delete_file(m_indexFile, false))) return trace_error(HV_LOCATION);
    m_dbIndex.clear();
    return HVErrC_ok;
}

// The base goes along: it holds the state before the steps kept aside, and
// undo of the steps that follow reads the main file.
int HVDBJournal::keep_aside(std::string& keptSession) {
    keptSession = m_partialFile;
    std::string kept;
    if (!m_partialFile.empty() && file_exists(m_partialFile) && is_error(HVDBFileStore::keep_aside(m_partialFile, keptSession)))
        return trace_error(HV_LOCATION);
    for (const std::string& file : {m_indexFile, base_path()})
        if (!file.empty() && file_exists(file) && is_error(HVDBFileStore::keep_aside(file, kept))) return trace_error(HV_LOCATION);
    m_baseFile.clear();
    m_dbIndex.clear();
    return HVErrC_ok;
}
