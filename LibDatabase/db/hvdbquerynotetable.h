#ifndef HVDBQUERYNOTETABLE_H
#define HVDBQUERYNOTETABLE_H

#include "LibDatabase/db/hvdbpart.h"

#include <string>
#include <vector>

class HVDBNote;
class HVQuery;

// The stored queries and the notes of a database (its containers "QU" and
// "NO"): adding, finding and deleting them, which note is active for the next
// record, and the note URL templates of the header.
class HVDBQueryNoteTable : public HVDBPart {
public:
    HVDBQueryNoteTable() = default;

    int add_query(HVQuery* query);
    int delete_query(int id);
    HVQuery* find_query(int id) const;
    int query_count() const;
    HVQuery* query_at(int index) const;

    int add_note(const std::string& text);
    int delete_note(int id);
    HVDBNote* find_note(int id) const;
    int note_count() const;
    HVDBNote* note_at(int index) const;
    // The first open note that new records are matched with, null for none.
    HVDBNote* first_open_note() const;
    bool has_open_notes(int kind) const;
    void activate_note(int noteId, int keep, int kind);
    // After an edit: a note used once goes, any other open note closes.
    int close_notes();

    const std::string& note_url() const;
    std::vector<std::string> note_urls() const;
    void set_note_url(const std::string& url);
};

#endif
