// An object's id: record number, sequence and group, with wildcard matching.
#include "LibCore/textstr/hvid.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/textconvert.h"

#include <QLine>
#include <istream>
#include <ostream>
#include <vector>

// Builds an object's three numbers from integers, a line's coordinates or slash-separated text,
// and compares and writes them. -1 stands for an unset number, and both text paths turn their
// pieces into numbers through text_to_int with 0 as the value of an empty piece. The << form ends
// each number with a slash, and >> stops after the third slash, so ids written one after another
// read back in order.
HVId::HVId(int id, int seq, int group) : m_id(id), m_seq(seq), m_group(group) {}

HVId::HVId(const QLine& line) : m_id(line.x1()), m_seq(line.y1()), m_group(line.x2()) {}

HVId::HVId(const std::string& text) : m_id(-1), m_seq(-1), m_group(-1) {
    const std::vector<std::string> pieces = split_text(text, '/');
    int* const numbers[] = {&m_id, &m_seq, &m_group};
    // A number whose piece is absent keeps its -1, while an empty piece gives 0; pieces after the
    // third are ignored.
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) *numbers[i] = text_to_int(pieces[i], 0);
}

HVId::~HVId() = default;

bool HVId::operator==(const HVId& other) const {
    return m_id == other.m_id && m_seq == other.m_seq && m_group == other.m_group;
}

void HVId::clear() { m_id = m_seq = m_group = -1; }

QLine HVId::to_qline() const { return QLine(m_id, m_seq, m_group, 0); }

// The id must agree even when negative; 7/-1/2 matches 7/3/2 but not 7/3/4, where the groups
// differ.
bool HVId::matches(const HVId& other) const {
    if (m_id != other.m_id) return false;
    if (m_seq >= 0 && other.m_seq >= 0 && m_seq != other.m_seq) return false;
    if (m_group >= 0 && other.m_group >= 0 && m_group != other.m_group) return false;
    return true;
}

std::ostream& HVId::dump(std::ostream& out, int indent) const {
    HVDump d("HVIdSeq", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_seq", dump_text(m_seq));
    d.add("m_group", dump_text(m_group));
    return out;
}

std::ostream& operator<<(std::ostream& out, const HVId& id) {
    return out << id.m_id << '/' << id.m_seq << '/' << id.m_group << '/';
}

std::istream& operator>>(std::istream& in, HVId& id) {
    std::string parts[3];
    int part = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') break;
        if (c == '/') {
            if (++part == 3) break;
            continue;
        }
        parts[part] += static_cast<char>(c);
    }
    if (in.eof()) in.clear(std::ios::eofbit);  // the end of the text ends the id, no failure
    // "5//" gives 5/0/0; only three empty parts make the id unset.
    if (parts[0].empty() && parts[1].empty() && parts[2].empty()) {
        id.clear();
    } else {
        id.m_id = text_to_int(parts[0], 0);
        id.m_seq = text_to_int(parts[1], 0);
        id.m_group = text_to_int(parts[2], 0);
    }
    return in;
}
