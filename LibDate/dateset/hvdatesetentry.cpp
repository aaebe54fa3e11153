// One range of a date set with its group id, and its text forms.
#include "LibDate/dateset/hvdatesetentry.h"

#include "LibCore/debug/hvdump.h"

#include <istream>
#include <ostream>
#include <sstream>

namespace {
// Gives a date range with its id a compact text form and a readable dump. The stream operators,
// write_text and read_text all go through write_compact and read_compact, so the stored format is
// defined in that pair alone.
const char* const kDumpPattern = "%a %d-%b-%Y %H:%M:%S";
}

// read_compact sets the id only after a successful parse, so -1 survives in a new entry whose text
// lacks one.
HVDateSetEntry::HVDateSetEntry() : m_id(-1) {}

HVDateSetEntry::~HVDateSetEntry() = default;

void HVDateSetEntry::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDateSetEntry", &out, indent);
    dump.add("m_date", m_date.m_start.format(kDumpPattern));
    dump.add("m_date", m_date.m_end.format(kDumpPattern));
    dump.add("m_id", std::to_string(m_id));
}

HVDateSetEntry HVDateSetEntry::from_slot(const HVDateSlot& slot, int id) {
    HVDateSetEntry entry;
    entry.m_date = slot;
    entry.m_id = id;
    return entry;
}

bool HVDateSetEntry::operator==(const HVDateSetEntry& other) const {
    return m_date == other.m_date && m_id == other.m_id;
}

std::ostream& HVDateSetEntry::write_compact(std::ostream& out, const HVDateSetEntry& entry) {
    HVDateSlot::write_compact(out, entry.m_date);
    return out << '=' << entry.m_id;
}

std::istream& HVDateSetEntry::read_compact(std::istream& in, HVDateSetEntry& entry) {
    HVDateSlot::read_compact(in, entry.m_date);
    if (!in) return in;
    // get does not skip white space, so "=" must directly follow the slot; the end of the text
    // fails here too.
    if (in.get() != '=') {
        in.setstate(std::ios::failbit);
        return in;
    }
    // A failed extraction can write 0 to its target, so a local protects the old id.
    int id = 0;
    if (in >> id) entry.m_id = id;
    return in;
}

std::string HVDateSetEntry::write_text() const {
    std::ostringstream out;
    write_compact(out, *this);
    return out.str();
}

// Text after the id is ignored: "=7x" following a valid slot gives id 7 and true.
bool HVDateSetEntry::read_text(const std::string& text) {
    std::istringstream in(text);
    return static_cast<bool>(read_compact(in, *this));
}

std::ostream& operator<<(std::ostream& out, const HVDateSetEntry& entry) {
    return HVDateSetEntry::write_compact(out, entry);
}

std::istream& operator>>(std::istream& in, HVDateSetEntry& entry) {
    return HVDateSetEntry::read_compact(in, entry);
}
