#ifndef HVEVENTMGR_H
#define HVEVENTMGR_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>

class HVDBObject;
class HVDateSlot;
class HVDEvent;
class HVEventData;
class HVNotifyItem;
class HVVezaz;

// Creates events, turns a repeating event into single ones and raises the
// reminders of the events that still need the user.
class HVEventMgr : public HVVezazMgr {
public:
    HVEventMgr(HVVezaz* vezaz, HVEventData* data);
    ~HVEventMgr() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    // "Event Today: " for an event that starts later today, "Event Now: " for
    // one that has started; the caller owns the array and its items.
    HVPtrArray<HVNotifyItem>* notifications() override;

    // The new event comes back through out even when adding it failed.
    int new_event(HVDBObject* parent, HVDBObject** out);
    HVDEvent* find_event(int id) const;
    int make_sequence(HVDEvent* event, int count, bool followRepeat, bool advanceNumbers);
    // The events starting inside the window (any, for an invalid window) that
    // are neither acknowledged nor complete; the list does not own them.
    HVPtrArray<HVDEvent>& pending_events(HVPtrArray<HVDEvent>& out, const HVDateSlot& window) const;

private:
    // Adds one copy of the event's fields under its parent, at slot.
    int add_copy(HVDEvent* event, const HVDateSlot& slot, int numberStep);

    HVEventData* m_data;
};

#endif
