// The event manager: new events, copies and sequences of a repeating one, the events still
// pending and their reminders.
#include "LibVezaz/vezaz/hveventmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDatabase/db/spec/hvdbspectable.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "LibCore/textstr/hvid.h"
#include "LibVezaz/vezaz/hvdevent.h"
#include "LibVezaz/vezaz/hveventdata.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>
#include <vector>

namespace {

// How far past now make_sequence looks for occurrences, about ten years; a rare repeat may
// therefore yield fewer copies than asked for.
const int kSequenceDays = 3650;
const long long kReminderBackSeconds = 1209600;  // 14 days
const int kSchemeToday = 3000;
const int kSchemeNow = 3001;
const double kPriorityToday = 50.0;
const double kPriorityNow = 200.0;

}  // namespace

HVEventMgr::HVEventMgr(HVVezaz* vezaz, HVEventData* data) : HVVezazMgr(vezaz), m_data(data) {}

HVEventMgr::~HVEventMgr() = default;

std::ostream& HVEventMgr::dump(std::ostream& out, int indent) const {
    {
        // The inner scope ends this dump before the base class writes its own part one level
        // deeper.
        HVDump d("HVEventMgr", &out, indent);
        d.write_line("Base Class");
    }
    return HVVezazMgr::dump(out, indent + 1);
}

int HVEventMgr::new_event(HVDBObject* parent, HVDBObject** out) {
    *out = nullptr;
    HVDEvent* event = new HVDEvent();
    int status;
    {
        // An event that never reached the object table is freed here (also when
        // adding throws), so the caller is never handed a record nobody owns.
        HVNewRecordGuard guard(*m_vezaz, event);
        status = m_vezaz->add_object(event, parent, HVVezazTag_Event, HVVezazTag_Event,
                                     m_vezaz->specs()->spec_id_by_name(HVVezazSpec_DefaultEvent), std::string(), -1);
        // Must stay inside the guard's scope, because an event that missed the table is gone after
        // the closing brace. Comparing pointers makes sure that the object found under the id is
        // this event and not another.
        if (event->id() >= 0 && m_vezaz->find_object(event->id()) == event) *out = event;
    }
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

HVDEvent* HVEventMgr::find_event(int id) const {
    // The cast gives null for an id that belongs to another kind of record, so callers must test
    // the result.
    return dynamic_cast<HVDEvent*>(m_vezaz->find_object(id));
}

int HVEventMgr::add_copy(HVDEvent* event, const HVDateSlot& slot, int numberStep) {
    HVDBObject* made = nullptr;
    if (is_error(new_event(event->parent(), &made))) return trace_error(HV_LOCATION);
    HVDEvent* copy = static_cast<HVDEvent*>(made);
    if (is_error(copy->copy_fields(*event))) return trace_error(HV_LOCATION);
    // The slot and the number step are applied after copy_fields, so that the copied values cannot
    // overwrite them.
    copy->set_time(slot);
    if (numberStep > 0) copy->advance_numbers(numberStep);
    return HVErrC_ok;
}

// Makes copies either at the rule's occurrences or, without a repeating rule or when followRepeat
// is false, all at the event's own time. Every copy is made from the original event, not from the
// copy before it, which is why the number step grows with the index. A failure ends the run at
// once, and the copies added before it stay.
int HVEventMgr::make_sequence(HVDEvent* event, int count, bool followRepeat, bool advanceNumbers) {
    HVDateRepeat& rule = event->repeat();
    if (followRepeat && rule.is_repeating()) {
        const HVDate& start = event->time().m_start;
        // The listing also takes an occurrence standing at the window's very
        // start, which here is the event itself: the window opens just after it.
        const HVDateSlot window = HVDateSlot::from_range(
            start + HVDuration::from_seconds(1), HVDate::now() + HVDuration::from_parts(kSequenceDays, 0, 0), false);
        std::vector<HVDateSlot> occurrences;
        if (is_error(rule.list_occurrences(HVDateSlot::from_date(start), window, count, event, occurrences)))
            return trace_error(HV_LOCATION);
        // The first occurrence is the event itself.
        for (size_t i = 1; i < occurrences.size(); ++i) {
            const int index = static_cast<int>(i);
            if (is_error(add_copy(event, occurrences[i], advanceNumbers ? index : 0)))
                return trace_error(HV_LOCATION);
        }
        // Reached only after every copy was added; an earlier failure leaves the rule's fixed
        // setting as it was.
        rule.set_fixed(false);
        return HVErrC_ok;
    }
    // The count includes the original: a count of 4 adds three copies, with number steps 1, 2 and
    // 3 when numbers advance, and a count of 1 or less adds none.
    for (int i = 1; i < count; ++i)
        if (is_error(add_copy(event, event->time(), advanceNumbers ? i : 0))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

HVPtrArray<HVDEvent>& HVEventMgr::pending_events(HVPtrArray<HVDEvent>& out, const HVDateSlot& window) const {
    const bool anyStart = !window.is_valid();
    // Walks the container of all events, so those filed below other records are found too. Matches
    // are appended to out, which is not emptied first.
    for (int i = 0; i < m_data->m_allEvents.size(); ++i) {
        HVDEvent* event = m_data->m_allEvents.at(i);
        if (!anyStart && !window.contains(event->time().m_start)) continue;
        if (event->is_acknowledged() || event->is_complete()) continue;
        out.add(event);
    }
    return out;
}

HVPtrArray<HVNotifyItem>* HVEventMgr::notifications() {
    const HVDate now = HVDate::now();
    // Runs from midnight 14 days back to the end of today: on 20 March at 15:00 it opens on 6
    // March at 00:00. An unfinished event from 8 March is thus still raised, and one from 5 March
    // is not.
    const HVDateSlot window = HVDateSlot::from_range(
        (now - HVDuration::from_seconds(kReminderBackSeconds)).start_of_day(), now.end_of_day(), false);
    // Built with false because the events belong to the database; they must outlive this local
    // list.
    HVPtrArray<HVDEvent> pending(false);
    pending_events(pending, window);
    HVPtrArray<HVNotifyItem>* items = new HVPtrArray<HVNotifyItem>(true);
    for (int i = 0; i < pending.size(); ++i) {
        const HVDEvent* event = pending.at(i);
        // An event starting exactly now counts as started. With now at 15:00, one at 18:00 is
        // "Event Today: " and one at 14:00 is "Event Now: ".
        const bool later = event->time().m_start > now;
        // The inner parentheses are needed, since + binds more tightly than the conditional
        // operator.
        items->add(new HVNotifyItem((later ? "Event Today: " : "Event Now: ") + event->display_name(),
                                    HVId(event->id(), -1, -1), later ? kSchemeToday : kSchemeNow,
                                    later ? kPriorityToday : kPriorityNow, HVDate::end_of_time()));
    }
    return items;
}
