// One finding of the consistency checker.
#include "LibDatabase/db/check/hvdbcheckitem.h"

#include "LibCore/debug/hvdump.h"
#include "LibDatabase/db/hvdbobject.h"

#include <ostream>

// A finding copies everything it needs when it is made, so it stays readable after the record has
// changed or gone. Only the record's id is kept, not the pointer. The record is read at once and
// must not be null.
HVDBCheckItem::HVDBCheckItem(const HVDBObject* record, int errorCode, const std::string& shortMessage,
                             const std::string& message)
    : m_id(record->id()), m_errorCode(errorCode), m_shortMessage(shortMessage), m_message(message) {}

HVDBCheckItem::~HVDBCheckItem() = default;

std::ostream& HVDBCheckItem::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBCheckItem", &out, indent);
    d.add("m_id", std::to_string(m_id));
    d.add("m_errorCode", std::to_string(m_errorCode));
    d.add("m_message", m_message);
    d.add("m_shortMessage", m_shortMessage);
    return d.flush();
}
