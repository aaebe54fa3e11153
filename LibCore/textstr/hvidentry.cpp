// One choice of an id-name table.
#include "LibCore/textstr/hvidentry.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

// Keeps its own copies of an id and the text shown for it, so an entry does not depend on the
// caller's objects.
HVIdEntry::HVIdEntry(const HVId& id, const std::string& name) : m_id(id), m_name(name) {}

HVIdEntry::~HVIdEntry() = default;

std::ostream& HVIdEntry::dump(std::ostream& out, int indent) const {
    HVDump d("HVIdEntry", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_name", m_name);
    return out;
}
