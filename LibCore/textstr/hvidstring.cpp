// An ordered table of id-name choices, searched both ways.
#include "LibCore/textstr/hvidstring.h"

#include "LibCore/debug/hvdump.h"

#include <algorithm>
#include <ostream>

namespace {

// Keeps choices in the order they were added until sort() reorders them, and finds them by index,
// id or name. Look-ups by id or name scan from the front, so an earlier duplicate hides a later
// one. Misses that return an id share this one static object, which lets the functions return a
// reference without building a result.
const HVId& unset_id() {
    static const HVId unset(-1, -1, -1);
    return unset;
}

}  // namespace

HVIdString::HVIdString() = default;

HVIdString::~HVIdString() = default;

void HVIdString::add(const HVId& id, const std::string& name) { m_entry.emplace_back(id, name); }

void HVIdString::append(const HVIdString& other) {
    // A copy first, so that appending a table to itself is well-defined.
    const std::vector<HVIdEntry> copied = other.m_entry;
    m_entry.insert(m_entry.end(), copied.begin(), copied.end());
}

int HVIdString::size() const { return static_cast<int>(m_entry.size()); }

bool HVIdString::in_range(int index) const { return index >= 0 && index < size(); }

// Gives a reference into the table, so it must not be kept across add(), append() or sort(), which
// may move or overwrite entries.
const HVId& HVIdString::id_at(int index) const { return in_range(index) ? m_entry[index].id() : unset_id(); }

std::string HVIdString::name_at(int index) const { return in_range(index) ? m_entry[index].name() : std::string(); }

// Compares with ==, so a -1 sequence or group is no wildcard here.
std::string HVIdString::name_of(const HVId& id) const {
    for (const auto& entry : m_entry)
        if (entry.id() == id) return entry.name();
    return std::string();
}

const HVId& HVIdString::id_of(const std::string& name) const {
    for (const auto& entry : m_entry)
        if (entry.name() == name) return entry.id();
    return unset_id();
}

void HVIdString::sort() {
    std::sort(m_entry.begin(), m_entry.end(),
              [](const HVIdEntry& a, const HVIdEntry& b) { return a.name() < b.name(); });
}

std::ostream& HVIdString::dump(std::ostream& out, int indent) const {
    HVDump d("HVIdString", &out, indent);
    for (size_t i = 0; i < m_entry.size(); ++i) {
        d.write_line("m_entry", static_cast<int>(i));
        m_entry[i].dump(*d.stream(), d.indent() + 1);
    }
    return out;
}
