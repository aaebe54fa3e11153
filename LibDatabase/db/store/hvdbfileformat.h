#ifndef HVDBFILEFORMAT_H
#define HVDBFILEFORMAT_H

#include "LibDatabase/db/hvdbpart.h"

#include <cstddef>
#include <iosfwd>
#include <string>

class HVDBObject;
class HVTextRelease;

// The database file format, read and written: the whole text of a database
// (its header record and every record), the text of a session step (the
// records changed since a mark), and the database replaced by such a text.
// Complete files and session files share it.
class HVDBFileFormat : public HVDBPart {
public:
    HVDBFileFormat() = default;

    int write_file(std::ostream& out, int since, bool startOfSession, const std::string& transactionLabel);
    // The same text appended to text (left as it was on a failure), with room
    // made for sizeHint characters. A text that would hold a line longer than
    // HVDatabase_maxLineBytes is refused, in words, and nothing appended.
    int write_file_text(std::string& text, int since, bool startOfSession, const std::string& transactionLabel,
                        std::size_t sizeHint);
    // Refuses, in words, a record whose text would make such a line.
    int check_fits_in_file(const HVDBObject& record) const;
    // With release, the text's pages are given back behind each record as the
    // records are read: nothing before the record being read is read again.
    int read_file(std::istream& in, bool sessionRead, bool skipSaved, HVTextRelease* release = nullptr);
    // The database's data replaced by a whole text (a linked copy's, an
    // import's), its file kept; a text that cannot be read leaves the file's
    // data loaded again.
    int replace_from_text(const std::string& text);
};

#endif
