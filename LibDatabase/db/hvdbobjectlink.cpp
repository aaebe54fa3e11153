// A named link from one record to another.
#include "LibDatabase/db/hvdbobjectlink.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/textconvert.h"

#include <istream>
#include <ostream>

// Turns a link into text and back, besides comparing and dumping it. Both stream operators work on
// the tag and the record id, while equality compares the whole m_id.
HVDBObjectLink::HVDBObjectLink(const HVId& id, const std::string& tag) : m_id(id), m_tag(tag) {}

HVDBObjectLink::~HVDBObjectLink() = default;

bool HVDBObjectLink::operator==(const HVDBObjectLink& other) const {
    return m_id == other.m_id && m_tag == other.m_tag;
}

std::ostream& HVDBObjectLink::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBObjectLink", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_tag", m_tag);
    return out;
}

std::ostream& operator<<(std::ostream& out, const HVDBObjectLink& link) {
    return out << link.m_tag << ':' << link.m_id.m_id << ':';
}

std::istream& operator>>(std::istream& in, HVDBObjectLink& link) {
    std::string text[2];
    int part = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        // For "P:12:" the first ':' moves on from "P" to "12"; the second makes part 2 and breaks
        // before text[2] is touched.
        if (c == '\n' || (c == ':' && ++part == 2)) break;
        if (c != ':') text[part] += static_cast<char>(c);
    }
    // get() sets failbit too at the end; keeping just eofbit lets "P:12" count as read.
    if (in.eof()) in.clear(std::ios::eofbit);  // the end of the text ends the link, no failure
    link.m_tag = text[0];
    link.m_id = HVId(text_to_int(text[1], -1));
    return in;
}
