// The queries and notes of a database: adding, finding and deleting them, the
// active note and the note URL templates.
#include "LibDatabase/db/hvdbquerynotetable.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdatabaseimpl.h"
#include "LibDatabase/db/hvnewrecordguard.h"

// Files queries and notes as records of the database and tracks which note is open. Adding,
// deleting and finding by id go through m_database, while counts and positions read the containers
// in m_impl, so set_database must come before any other call. A note's active() value carries its
// state: activate_note sets it, first_open_note looks for it and close_notes ends it.
int HVDBQueryNoteTable::add_query(HVQuery* query) {
    if (query == nullptr) return HVErrC_ok;
    if (is_error(m_database->add_object(query, m_database, hvdbtags::kQueries, std::string(), -1, "Add query", -1)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBQueryNoteTable::delete_query(int id) {
    if (is_error(m_database->delete_object(id, "Delete query"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVQuery* HVDBQueryNoteTable::find_query(int id) const { return dynamic_cast<HVQuery*>(m_database->find_object(id)); }

int HVDBQueryNoteTable::query_count() const { return m_impl->m_query.size(); }

HVQuery* HVDBQueryNoteTable::query_at(int index) const { return m_impl->m_query.at(index); }

int HVDBQueryNoteTable::add_note(const std::string& text) {
    HVDBNote* note = new HVDBNote();
    HVNewRecordGuard guard(*m_database, note);
    note->set_text(text);
    if (is_error(m_database->add_object(note, m_database, hvdbtags::kNotes, std::string(), -1, "Add note", -1)))
        return trace_error(HV_LOCATION);
    // Rebuilds all containers from the records' parent ids; add_query makes no such call.
    if (is_error(m_database->tree()->resolve())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDBQueryNoteTable::delete_note(int id) {
    if (is_error(m_database->delete_object(id, "Delete note"))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Ids are shared by all kinds of record: the cast gives null for one that is not a note.
HVDBNote* HVDBQueryNoteTable::find_note(int id) const { return dynamic_cast<HVDBNote*>(m_database->find_object(id)); }

int HVDBQueryNoteTable::note_count() const { return m_impl->m_note.size(); }

HVDBNote* HVDBQueryNoteTable::note_at(int index) const { return m_impl->m_note.at(index); }

HVDBNote* HVDBQueryNoteTable::first_open_note() const {
    for (int i = 0; i < m_impl->m_note.size(); ++i) {
        HVDBNote* note = m_impl->m_note.at(i);
        if (note->active() != hvdbtags::kNoteClosed) return note;
    }
    return nullptr;
}

bool HVDBQueryNoteTable::has_open_notes(int kind) const {
    for (int i = 0; i < m_impl->m_note.size(); ++i) {
        const HVDBNote* note = m_impl->m_note.at(i);
        if (note->active() == hvdbtags::kNoteClosed) continue;
        // A negative value on either side matches any kind: for kind 3, an open note of type -1 or
        // 3 counts, one of type 5 does not.
        if (kind < 0 || note->type() < 0 || note->type() == kind) return true;
    }
    return false;
}

void HVDBQueryNoteTable::activate_note(int noteId, int keep, int kind) {
    // Closing all notes first leaves at most one open; a negative or unknown id therefore just
    // closes them all.
    for (int i = 0; i < m_impl->m_note.size(); ++i) m_impl->m_note.at(i)->set_active(hvdbtags::kNoteClosed);
    HVDBNote* note = noteId < 0 ? nullptr : find_note(noteId);
    if (note == nullptr) return;
    note->set_active(keep);
    note->set_type(kind);
}

int HVDBQueryNoteTable::close_notes() {
    HVDBNote* note = first_open_note();
    // Deals with the first open note alone, and must test for kNoteUsedOnce before the state is
    // overwritten.
    if (note != nullptr && note->active() == hvdbtags::kNoteUsedOnce) {
        if (is_error(delete_note(note->id()))) return trace_error(HV_LOCATION);
    } else if (note != nullptr) {
        note->set_active(hvdbtags::kNoteClosed);
    }
    // Skips the walk over all records while the tree still stands.
    if (is_error(m_database->tree()->resolve_when_reshaped())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

const std::string& HVDBQueryNoteTable::note_url() const { return m_impl->m_noteURL; }

std::vector<std::string> HVDBQueryNoteTable::note_urls() const { return split_text(m_impl->m_noteURL, ','); }

void HVDBQueryNoteTable::set_note_url(const std::string& url) {
    // An unchanged text returns early, so it does not mark the database modified.
    if (url == m_impl->m_noteURL) return;
    m_impl->m_noteURL = url;
    m_database->mark_modified(HV_LOCATION, true);
}
