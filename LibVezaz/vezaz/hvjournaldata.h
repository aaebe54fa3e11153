#ifndef HVJOURNALDATA_H
#define HVJOURNALDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/hvdjournal.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// The journal domain's holder: no settings, only the two journal containers
// that the database fills.
class HVJournalData {
public:
    HVJournalData();
    HVJournalData(const HVJournalData&) = delete;
    HVJournalData& operator=(const HVJournalData&) = delete;
    virtual ~HVJournalData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Journal entries have no settings: nothing is read or written.
    virtual int serialise(HVVezaz* owner, std::istream* in, std::ostream* out,
                          const std::string& prefix, int version);

    // Journal entries filed directly under the database.
    HVDBContainer<HVDJournal> m_journals;
    // Every journal entry of the database, wherever it is filed.
    HVDBContainer<HVDJournal> m_allJournals;
};

#endif
