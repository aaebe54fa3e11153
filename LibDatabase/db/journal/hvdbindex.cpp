// The transaction index of a session: the undo and redo ledger of its steps,
// the save mark, its file.
#include "LibDatabase/db/journal/hvdbindex.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/textstr/escapetext.h"
#include "LibDatabase/db/journal/hvdbentryscan.h"
#include "LibDatabase/db/journal/hvdbtransaction.h"
#include "LibObject/object/hvblockoutput.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvserialisationentry.h"
#include "LibObject/object/hvsrlvalue.h"
#include "LibObject/object/hvtextinput.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace {
// Registered before main, so that index files naming the class read from the start.
const HVObjectRegistrar s_registrar("HVDBIndex", &HVDBIndex::create);

const char* const kStepTag = "T:";
const char* const kSaveTag = "I:";
const char* const kSavingTag = "N:";
// This program writes the entry of every step, in id order; an entry far
// beyond the steps known is not its own, and would only make placeholders.
const int kMaxIdGap = 64;
// An index file holds a few lines per commit; more than this is not one.
const size_t kMaxFileBytes = 64u << 20;

bool begins_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A value as its written line reads back: the writer leaves out the bytes that
// the reader would drop (carriage returns and NUL bytes).
std::string as_read_back(const std::string& value) {
    std::string escaped;
    std::string read;
    return unescape_text(read, escape_text(escaped, value));
}
}  // namespace

HVDBIndex::HVDBIndex() : m_lastSave(-1), m_fileVersion(0), m_rewrite(false) { register_class(); }

HVDBIndex::HVDBIndex(const HVDBIndex& other) : HVObject(other), m_lastSave(-1), m_fileVersion(0), m_rewrite(false) {
    *this = other;
    register_class();
}

HVDBIndex::~HVDBIndex() = default;

// The copy takes the steps as they stand; entries still waiting belong to
// the original's write.
HVDBIndex& HVDBIndex::operator=(const HVDBIndex& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_fileName = other.m_fileName;
    m_transaction = other.m_transaction;
    m_lastSave = other.m_lastSave;
    m_unsynced = other.m_unsynced;
    m_undoFloor = other.m_undoFloor;
    m_mainDigest = other.m_mainDigest;
    m_savedStatus = other.m_savedStatus;
    m_notedSaves = other.m_notedSaves;
    forget_pending();
    return *this;
}

int HVDBIndex::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDBIndex>(out, source, "HVDBIndex");
}

void HVDBIndex::register_class() { HVObject::register_class("HVDBIndex", &HVDBIndex::create); }

int HVDBIndex::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        HVSrlValue<int> lastSave(&m_lastSave, -1);
        if (is_error(serialise_value(in, out, prefix, "lastSave", lastSave)) ||
            is_error(serialise_string(in, out, prefix, "mainDigest", m_mainDigest, true)) ||
            is_error(HVObject::serialise(in, out, "HVObject", version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDBIndex::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBIndex", &out, indent);
    d.add("m_fileName", file_name_part(m_fileName));
    for (int i = 0; i < m_transaction.size(); ++i) d.add("m_transaction", dump_of(*m_transaction.at(i)), i);
    d.add("m_lastSave", dump_text(m_lastSave));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

void HVDBIndex::reset(bool clearReadEntries) {
    if (clearReadEntries) clear_read_entries();
    m_fileName.clear();
    clear();
    m_fileVersion = 0;
    m_rewrite = false;
    register_class();
}

int HVDBIndex::clear() {
    m_transaction.clear();
    m_lastSave = -1;
    forget_pending();
    m_undoFloor = 0;
    m_mainDigest.clear();
    m_savedStatus.clear();
    m_notedSaves.clear();
    return HVErrC_ok;
}

int HVDBIndex::set_file_name(const std::string& fileName) {
    m_fileName = fileName;
    m_unsynced = false;
    return HVErrC_ok;
}

void HVDBIndex::add_step(HVDBTransaction* step) { m_transaction.add(step); }

int HVDBIndex::add_transaction(const std::string& label, std::string& name, int fileVersion) {
    m_fileVersion = fileVersion;
    // Kept as its entry reads back, so that the index reads back as it stands.
    HVDBTransaction* step = new HVDBTransaction(size(), as_read_back(label));
    add_step(step);
    name = step->name();
    m_pending.push_back({step->id(), -1});
    for (int id = 0; id < size(); ++id) change_status(id, HVDBTransaction::Undone, HVDBTransaction::Abandoned);
    return HVErrC_ok;
}

int HVDBIndex::change_status(int id, int from, int to) {
    if (id < 0 || id >= size() || m_transaction.at(id)->status() != from) return HVErrC_ok;
    m_transaction.at(id)->set_status(to);
    m_pending.push_back({id, from});
    return HVErrC_ok;
}

int HVDBIndex::entry_text(const Pending& change, std::string& text) const {
    const bool saveMark = change.id == kSaveMark;
    const HVObject& object = saveMark ? static_cast<const HVObject&>(*this) : *m_transaction.at(change.id);
    const int status = HVBlockOutput::write_into_text(text, 0, [&](HVBlockOutput& out) {
        return HVSerialisationEntry::write_object(saveMark ? kSaveTag : kStepTag, object, out, m_fileVersion);
    });
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// The whole ledger reads as the entries it replaces: the steps the main file
// holds as the last save wrote them, its mark; each save noted since after
// the steps as that save found them, which its note reads back with; then
// what changed since.
int HVDBIndex::ledger_text(std::string& text) const {
    const int saved = m_lastSave == -1 ? 0 : std::min(m_lastSave, size());
    std::vector<int> atMark;
    for (int id = 0; id < saved; ++id) atMark.push_back(saved_status(id));
    std::vector<int> written;
    if (is_error(step_entries_text(atMark, written, text))) return trace_error(HV_LOCATION);
    if (m_lastSave != -1 && is_error(entry_text({kSaveMark, -1}, text))) return trace_error(HV_LOCATION);
    for (const NotedSave& noted : m_notedSaves)
        if (is_error(step_entries_text(noted.status, written, text)) || is_error(noted_save_text(noted, text)))
            return trace_error(HV_LOCATION);
    if (is_error(step_entries_text(statuses(), written, text))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// An entry for each step whose status the entries written so far do not give
// it; written then holds the status each step reads back with.
int HVDBIndex::step_entries_text(const std::vector<int>& status, std::vector<int>& written, std::string& text) const {
    for (size_t id = 0; id < status.size() && id < static_cast<size_t>(size()); ++id) {
        if (id < written.size() && written[id] == status[id]) continue;
        if (is_error(step_entry_text(static_cast<int>(id), status[id], text))) return trace_error(HV_LOCATION);
        if (id < written.size())
            written[id] = status[id];
        else
            written.push_back(status[id]);
    }
    return HVErrC_ok;
}

int HVDBIndex::step_entry_text(int id, int stepStatus, std::string& text) const {
    HVDBTransaction step(*m_transaction.at(id));
    step.set_status(stepStatus);
    const int status = HVBlockOutput::write_into_text(text, 0, [&](HVBlockOutput& out) {
        return HVSerialisationEntry::write_object(kStepTag, step, out, m_fileVersion);
    });
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// What the last save mark found a step in; a step it does not name was applied.
int HVDBIndex::saved_status(int id) const {
    return id < static_cast<int>(m_savedStatus.size()) ? m_savedStatus[static_cast<size_t>(id)]
                                                       : HVDBTransaction::Applied;
}

std::vector<int> HVDBIndex::statuses() const {
    std::vector<int> all;
    for (int id = 0; id < size(); ++id) all.push_back(status_at(id));
    return all;
}

bool HVDBIndex::changed_since_save() const {
    for (int id = 0; id < m_lastSave && id < size(); ++id)
        if (status_at(id) != saved_status(id)) return true;
    return false;
}

int HVDBIndex::write_pending() { return write_entries(true); }

// The commit has synced its step with the seal by which a load restores an
// entry that a power loss took: the entry is appended without a sync. A file
// that is new, whose name or last entries may not be on disk, or that is
// replaced whole is synced, and the entries before go to disk with it.
int HVDBIndex::write_step_entry() {
    if (m_rewrite || m_unsynced || m_fileName.empty() || !file_exists(m_fileName)) return write_entries(true);
    return write_entries(false, true);
}

// Once the file holds a step, it and its name in the folder are synced with
// the step's entry: an entry written unsynced before goes to disk with it.
int HVDBIndex::write_entries(bool synced, bool restorable) {
    if (m_fileName.empty()) {
        forget_pending();
        m_rewrite = false;
    }
    if (m_pending.empty() && !m_rewrite) return HVErrC_ok;
    std::string text;
    int status = HVErrC_ok;
    if (m_rewrite) {
        status = ledger_text(text);
        if (!is_error(status)) status = HVSaveFile::write_file(m_fileName, text, synced);
    } else {
        for (const Pending& change : m_pending)
            if (is_error(status = entry_text(change, text))) break;
        if (!is_error(status)) status = append_private_file(m_fileName, text, synced);
        if (!is_error(status) && synced && m_unsynced) status = sync_folder_of(m_fileName);
        // A part of the text may have reached the file.
        m_rewrite = is_error(status);
    }
    if (is_error(status)) return trace_error(HV_LOCATION, "Could not create the file %s", m_fileName.c_str());
    m_unsynced = !synced && !restorable;
    m_rewrite = false;
    forget_pending();
    return HVErrC_ok;
}

void HVDBIndex::forget_pending() {
    m_pending.clear();
    m_savedStatusBefore.clear();
}

void HVDBIndex::cancel_pending() {
    for (auto change = m_pending.rbegin(); change != m_pending.rend(); ++change) {
        if (change->id == kSaveMark) {
            m_lastSave = change->previousStatus;
            m_savedStatus = std::move(m_savedStatusBefore.back());
            m_savedStatusBefore.pop_back();
        } else if (change->previousStatus < 0)
            m_transaction.remove_at(change->id);
        else
            m_transaction.at(change->id)->set_status(change->previousStatus);
    }
    forget_pending();
}

int HVDBIndex::undo_step() { return undo_step(last_applied()); }

int HVDBIndex::undo_step(int id) {
    change_status(id, HVDBTransaction::Applied, HVDBTransaction::Undone);
    return write_or_take_back();
}

int HVDBIndex::redo_step() {
    change_status(first_undone(), HVDBTransaction::Undone, HVDBTransaction::Applied);
    return write_or_take_back();
}

// An undo or redo that did not reach the file did not happen: kept waiting,
// it would be written with the next commit's entry.
int HVDBIndex::write_or_take_back() {
    if (!is_error(write_pending())) return HVErrC_ok;
    cancel_pending();
    return trace_error(HV_LOCATION);
}

// Without a step the mark changes nothing a replay does: it is written
// without syncs, and the first step's entry syncs it.
int HVDBIndex::mark_saved(const std::string& mainDigest) {
    m_pending.push_back({kSaveMark, m_lastSave});
    m_lastSave = size();
    m_savedStatusBefore.push_back(statuses());
    m_savedStatus.swap(m_savedStatusBefore.back());
    m_mainDigest = mainDigest;
    if (is_error(write_entries(size() > 0))) return trace_error(HV_LOCATION);
    m_notedSaves.clear();
    return HVErrC_ok;
}

int HVDBIndex::noted_save_text(const NotedSave& noted, std::string& text) const {
    HVDBIndex saving;
    saving.m_lastSave = noted.lastSave;
    saving.m_mainDigest = noted.digest;
    const int status = HVBlockOutput::write_into_text(text, 0, [&](HVBlockOutput& out) {
        return HVSerialisationEntry::write_object(kSavingTag, saving, out, m_fileVersion);
    });
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBIndex::note_saving(const std::string& mainDigest) {
    if (m_fileName.empty()) return HVErrC_ok;
    std::string text;
    if (is_error(noted_save_text({size(), mainDigest, {}}, text))) return trace_error(HV_LOCATION);
    // A rewrite still due puts the whole ledger first; this entry follows.
    if (is_error(write_entries(true)) || is_error(append_private_file(m_fileName, text, true))) {
        m_rewrite = true;
        return trace_error(HV_LOCATION, "Could not create the file %s", m_fileName.c_str());
    }
    // Kept until a mark confirms a save: a whole rewrite of the file keeps it.
    m_notedSaves.push_back({size(), mainDigest, statuses()});
    if (m_unsynced && is_error(sync_folder_of(m_fileName))) return trace_error(HV_LOCATION);
    m_unsynced = false;
    return HVErrC_ok;
}

// The newest noted save of that text: a save whose folder sync failed is
// noted but never marked, and the saves after it are noted too.
bool HVDBIndex::take_noted_save(const std::string& mainDigest) {
    if (mainDigest.empty()) return false;
    for (auto noted = m_notedSaves.rbegin(); noted != m_notedSaves.rend(); ++noted) {
        if (noted->digest != mainDigest) continue;
        m_lastSave = std::min(noted->lastSave, size());
        m_mainDigest = noted->digest;
        m_savedStatus = noted->status;
        return true;
    }
    return false;
}

int HVDBIndex::read() {
    if (m_fileName.empty()) return HVErrC_ok;
    std::string text;
    const int status = read_file_text(m_fileName, text, kMaxFileBytes);
    if (status == HVErrC_okEndOfFile) return HVErrC_ok;
    if (is_error(status)) return trace_error(HV_LOCATION, "Could not read the file %s", m_fileName.c_str());
    clear();
    const size_t whole = HVDBEntryScan::whole_length(text);
    m_rewrite = whole < text.size();
    HVTextInput in(text.data(), text.data() + whole);
    int result = read_entries(in);
    for (int i = 0; !is_error(result) && i < read_entry_count(); ++i) {
        const HVSerialisationEntry* entry = read_entry_at(i);
        if (entry->type() == HVSerialisationEntry::Nested) result = take_entry(entry->tag(), entry->value());
    }
    clear_read_entries();
    if (is_error(result)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBIndex::take_entry(const std::string& tag, const std::string& block) {
    const bool step = begins_with(tag, kStepTag);
    const bool saving = begins_with(tag, kSavingTag);
    if (!step && !saving && !begins_with(tag, kSaveTag)) return HVErrC_ok;
    // A block that fails part-way still hands over the object it was read into.
    HVObject* made = nullptr;
    int status = HVErrC_ok;
    try {
        status = HVObject::read_new_from_text(block, &made, m_fileVersion);
    } catch (...) {
        delete made;
        rethrow_traced_error(HV_LOCATION);
    }
    std::unique_ptr<HVObject> object(made);
    if (is_error(status)) return trace_error(HV_LOCATION);
    if (!step) {
        const HVDBIndex* saved = dynamic_cast<const HVDBIndex*>(made);
        if (saved == nullptr) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to a HVDBIndex.");
        if (saving) {
            if (saved->m_lastSave >= 0) m_notedSaves.push_back({saved->m_lastSave, saved->m_mainDigest, statuses()});
        } else {
            // A mark confirms a save: the main file is the one it wrote.
            m_lastSave = saved->m_lastSave;
            m_mainDigest = saved->m_mainDigest;
            m_savedStatus = statuses();
            m_notedSaves.clear();
        }
        return HVErrC_ok;
    }
    HVDBTransaction* read = dynamic_cast<HVDBTransaction*>(made);
    if (read == nullptr) return report_error(HVErrC_DynamicCast, HV_LOCATION, "Could not cast to a HVDBTransaction.");
    const int id = read->id();
    if (id < 0 || id > size() + kMaxIdGap) return HVErrC_ok;
    // A status this program never writes cannot be applied or redone.
    if (read->status() < HVDBTransaction::Applied || read->status() > HVDBTransaction::Abandoned)
        read->set_status(HVDBTransaction::Abandoned);
    while (size() < id) add_step(new HVDBTransaction(size(), std::string()));
    if (id == size()) {
        object.release();
        add_step(read);
    } else {
        *m_transaction.at(id) = *read;
    }
    return HVErrC_ok;
}

bool HVDBIndex::can_undo() const { return last_applied() >= 0; }

bool HVDBIndex::can_redo() const { return first_undone() >= 0; }

int HVDBIndex::last_applied() const {
    for (int id = size() - 1; id >= std::max(0, m_undoFloor); --id)
        if (m_transaction.at(id)->status() == HVDBTransaction::Applied) return id;
    return -1;
}

int HVDBIndex::first_undone() const {
    for (int id = std::max(0, m_undoFloor); id < size(); ++id)
        if (m_transaction.at(id)->status() == HVDBTransaction::Undone) return id;
    return -1;
}

std::string HVDBIndex::undo_label() const {
    const int id = last_applied();
    return id < 0 ? std::string() : m_transaction.at(id)->operation();
}

std::string HVDBIndex::redo_label() const {
    const int id = first_undone();
    return id < 0 ? std::string() : m_transaction.at(id)->operation();
}

int HVDBIndex::status_at(int id) const {
    if (id < 0 || id >= size()) return HVDBTransaction::Applied;
    return m_transaction.at(id)->status();
}

bool HVDBIndex::is_applied(int id) const {
    return id >= 0 && id < size() && m_transaction.at(id)->status() == HVDBTransaction::Applied;
}

int HVDBIndex::size() const { return m_transaction.size(); }

const HVDBTransaction* HVDBIndex::transaction_at(int id) const {
    return id < 0 || id >= size() ? nullptr : m_transaction.at(id);
}
