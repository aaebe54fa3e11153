#ifndef DEFINITIONSTESTSUPPORT_H
#define DEFINITIONSTESTSUPPORT_H

#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/hvdbquerynotetable.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDatabase/db/spec/hvobjectspec.h"
#include "LibDatabase/db/query/hvquery.h"

#include <map>
#include <string>

namespace hvtest {

// The line of 72 "#" between the blocks of a definitions file.
inline const std::string kRule(72, '#');

// Every spec ("{" and its name) and query ("<" and its name) with its text; of
// two of one kind and name the later one counts, as it does when a file is read.
inline std::map<std::string, std::string> definitions_of(const HVDatabase& database) {
    std::map<std::string, std::string> all;
    for (int i = 0; i < database.specs()->object_spec_count(); ++i)
        all["{" + database.specs()->object_spec_at(i)->name()] = database.specs()->object_spec_at(i)->text();
    for (int i = 0; i < database.queries_and_notes()->query_count(); ++i)
        all["<" + database.queries_and_notes()->query_at(i)->name()] = database.queries_and_notes()->query_at(i)->text();
    return all;
}

// A text as a definitions file gives it back: the final line end the export
// adds where one is missing, then every carriage return dropped (a text that
// ends in carriage returns thus ends in an empty line).
inline std::string as_read_back(const std::string& text) {
    std::string ended = text;
    if (!ended.empty() && ended.back() != '\n') ended += '\n';
    std::string kept;
    for (char c : ended)
        if (c != '\r') kept += c;
    return kept;
}

}  // namespace hvtest

#endif
