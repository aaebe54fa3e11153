// One table cell or header: its text, the object it stands for, its colour.
#include "LibGui/base/data/hvtableentry.h"

#include "LibCore/debug/hvdump.h"

// Carries the content of one table place, which can be replaced field by field, wiped, or made
// anew as a filler. Each setter leaves the other fields alone; the unit has none, so it changes
// through the public field, clear or assignment.
HVTableEntry::HVTableEntry(const std::string& text, const HVId& id, const HVColour& colour, int unit)
    : m_text(text), m_id(id), m_colour(colour), m_unit(unit) {}

HVTableEntry::~HVTableEntry() = default;

void HVTableEntry::set_text(const std::string& text) {
    // Passing the entry's own m_text leaves it untouched.
    if (&text != &m_text) m_text = text;
}

void HVTableEntry::set_id(const HVId& id) {
    m_id = id;
}

void HVTableEntry::set_colour(const HVColour& colour) {
    m_colour = colour;
}

void HVTableEntry::clear() {
    m_text.clear();
    m_id = HVId();
    m_colour.reset();
    m_unit = -1;
}

// Built afresh on each call, so changing one result does not affect the next.
HVTableEntry HVTableEntry::blank() {
    return HVTableEntry(std::string(), HVId(), HVColour(100, 100, 100, 100), -1);
}

std::ostream& HVTableEntry::dump(std::ostream& out, int indent) const {
    HVDump dump("HVTableEntry", &out, indent);
    dump.add("m_text", m_text);
    dump.add("m_id", dump_text(m_id));
    dump.write_line("m_colour");
    m_colour.dump(*dump.stream(), dump.indent() + 1);
    dump.add("m_unit", dump_text(m_unit));
    return out;
}
