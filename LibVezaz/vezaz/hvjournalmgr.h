#ifndef HVJOURNALMGR_H
#define HVJOURNALMGR_H

#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>

class HVDBObject;
class HVDJournal;
class HVJournalData;
class HVVezaz;

// Creates and finds journal entries and turns an event into one. The journal
// domain raises no reminders.
class HVJournalMgr : public HVVezazMgr {
public:
    HVJournalMgr(HVVezaz* vezaz, HVJournalData* data);
    ~HVJournalMgr() override;

    std::ostream& dump(std::ostream& out, int indent) const override;

    // The new entry comes back through out even when adding it failed.
    int new_journal(HVDBObject* parent, HVDBObject** out);
    HVDJournal* find_journal(int id) const;
    // The event leaves the database; a journal entry with its id, fields and
    // place takes over.
    int event_to_journal(int eventId);

private:
    // Journal entries have no settings yet: the holder is kept for them.
    [[maybe_unused]] HVJournalData* m_data;
};

#endif
