#ifndef HVEVENTDATA_H
#define HVEVENTDATA_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibVezaz/vezaz/hvdevent.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// The event domain's holder: no settings, only the two event containers that
// the database fills.
class HVEventData {
public:
    HVEventData();
    HVEventData(const HVEventData&) = delete;
    HVEventData& operator=(const HVEventData&) = delete;
    virtual ~HVEventData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Events have no settings: nothing is read or written.
    virtual int serialise(HVVezaz* owner, std::istream* in, std::ostream* out,
                          const std::string& prefix, int version);

    // Events filed directly under the database.
    HVDBContainer<HVDEvent> m_events;
    // Every event of the database, wherever it is filed.
    HVDBContainer<HVDEvent> m_allEvents;
};

#endif
