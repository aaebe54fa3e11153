// One cell of a report table.
#include "LibMarkup/markup/hvmarkuptablecell.h"

#include "LibCore/debug/hvdump.h"

// Wraps one paragraph that starts without runs, so a new cell has no content until text is added.
HVMarkupTableCell::HVMarkupTableCell() : HVMarkupElement(true) {}

std::ostream& HVMarkupTableCell::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMarkupTableCell", &out, indent);
    dump.add("m_paragraph", dump_of(m_paragraph));
    return out;
}
