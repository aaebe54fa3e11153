// One reminder: sameness with another and the order by priority.
#include "LibGui/base/data/hvnotifyitem.h"

#include "LibCore/debug/hvdump.h"

// Keeps the values of one reminder and answers two separate questions about them. The constructor
// copies its arguments into public fields, and both comparisons read those fields directly, so a
// later change to a field changes their answers. Sameness skips the priority while the order uses
// nothing else, so two items can be the same and still sort apart.
HVNotifyItem::HVNotifyItem(const std::string& message, const HVId& objectId, int scheme, double priority,
                           const HVDate& schedule)
    : m_message(message), m_objectId(objectId), m_scheme(scheme), m_priority(priority), m_schedule(schedule) {}

HVNotifyItem::~HVNotifyItem() = default;

bool HVNotifyItem::same_as(const HVNotifyItem& other) const {
    return m_message == other.m_message && m_objectId == other.m_objectId && m_scheme == other.m_scheme &&
           m_schedule == other.m_schedule;
}

// Both pointers must be non-null. Priorities 2 and 5 give 1, 5 and 5 give 1, 5 and 2 give 0.
int HVNotifyItem::priority_not_above(const HVNotifyItem* a, const HVNotifyItem* b) {
    return a->m_priority <= b->m_priority;
}

std::ostream& HVNotifyItem::dump(std::ostream& out, int indent) const {
    HVDump dump("HVNotifyItem", &out, indent);
    dump.add("m_message", m_message);
    dump.write_line("m_objectId");
    m_objectId.dump(*dump.stream(), dump.indent() + 1);
    dump.add("m_scheme", dump_text(m_scheme));
    dump.add("m_priority", dump_text(m_priority));
    dump.add("m_objectId", dump_text(m_objectId));
    dump.add("m_schedule", m_schedule.format(""));
    return out;
}
