// The journal manager: new journal entries, finding one, and an event turned into one.
#include "LibVezaz/vezaz/hvjournalmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbtree.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hvdjournal.h"
#include "LibVezaz/vezaz/hveventmgr.h"
#include "LibVezaz/vezaz/hvjournaldata.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>

HVJournalMgr::HVJournalMgr(HVVezaz* vezaz, HVJournalData* data)
    : HVVezazMgr(vezaz), m_data(data) {}

HVJournalMgr::~HVJournalMgr() = default;

std::ostream& HVJournalMgr::dump(std::ostream& out, int indent) const {
    {
        HVDump dump("HVJournalMgr", &out, indent);
        dump.write_line("Base Class");
    }
    return HVVezazMgr::dump(out, indent + 1);
}

// A journal entry that did not get into the database is freed and out is
// left null, so the caller never holds a record nobody owns.
int HVJournalMgr::new_journal(HVDBObject* parent, HVDBObject** out) {
    *out = nullptr;
    HVDJournal* journal = new HVDJournal();
    HVNewRecordGuard guard(*m_vezaz, journal);
    const int status = m_vezaz->add_object(journal, parent, HVVezazTag_Journal, HVVezazTag_Journal,
                                           m_vezaz->specs()->spec_id_by_name(HVVezazSpec_DefaultJournal),
                                           std::string(), -1);
    if (m_vezaz->find_object(journal->id()) == journal) *out = journal;
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

// A deleted entry stays in the table as a tombstone until the next save: it
// is not found.
HVDJournal* HVJournalMgr::find_journal(int id) const {
    HVDJournal* journal = dynamic_cast<HVDJournal*>(m_vezaz->find_object(id));
    return journal != nullptr && journal->state() != 'D' ? journal : nullptr;
}

int HVJournalMgr::event_to_journal(int eventId) {
    HVDEvent* event = m_vezaz->event_mgr()->find_event(eventId);
    if (event == nullptr)
        return report_warning(HVErrC_Assert, HV_LOCATION, "Assertion Failed: event != nullptr");
    HVDJournal* journal = new HVDJournal();
    HVNewRecordGuard guard(*m_vezaz, journal);
    journal->assign(*event);
    if (is_error(m_vezaz->tree()->replace_object(eventId, journal, HVVezazTag_Journal, HVVezazTag_Journal,
                                         m_vezaz->specs()->default_spec_id(), std::string())))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
