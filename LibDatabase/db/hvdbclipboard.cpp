// The record clipboard of a database window: the ids of the copied records.
#include "LibDatabase/db/hvdbclipboard.h"

#include "LibCore/debug/hvdump.h"

HVDBClipboard::HVDBClipboard(HVDatabase* database) : m_database(database), m_wereCopied(false) {}

HVDBClipboard::~HVDBClipboard() = default;

std::ostream& HVDBClipboard::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBClipboard", &out, indent);
    d.add("m_wereCopied", dump_text(m_wereCopied));
    d.write_line("m_id");
    return m_id.dump(*d.stream(), d.indent() + 1);
}
