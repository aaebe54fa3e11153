// One value of the calorie catalogue.
#include "LibVezaz/vezaz/cal/records/hvdcalvalue.h"

#include "LibCore/debug/hvdump.h"

// Holds a catalogue entry's id, name and two unit codes exactly as the constructor receives them,
// and writes them out as a labelled dump, returning the stream that the final flush hands back.
HVDCalValue::HVDCalValue(int id, const std::string& name, int unit, int defaultUnit)
    : m_id(id), m_name(name), m_unit(unit), m_defaultUnit(defaultUnit) {}

HVDCalValue::~HVDCalValue() = default;

std::ostream& HVDCalValue::dump(std::ostream& out, int indent) const {
    HVDump d("Value", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_name", m_name);
    d.add("m_unit", dump_text(m_unit));
    d.add("m_defaultUnit", dump_text(m_defaultUnit));
    return d.flush();
}
