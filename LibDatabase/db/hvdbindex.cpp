/*
 * Holds a session's file name and the number of its last save, -1 when there is none. Undo and
 * redo are answered with no and with empty labels, whatever the index holds.
 */
#include "LibDatabase/db/hvdbindex.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

HVDBIndex::HVDBIndex() : m_lastSave(-1) {}

// The -1 is replaced at once by the assignment, so operator= is the one place that lists the
// fields to copy.
HVDBIndex::HVDBIndex(const HVDBIndex& other) : HVObject(other), m_lastSave(-1) { *this = other; }

HVDBIndex::~HVDBIndex() = default;

HVDBIndex& HVDBIndex::operator=(const HVDBIndex& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_fileName = other.m_fileName;
    m_lastSave = other.m_lastSave;
    return *this;
}

std::ostream& HVDBIndex::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBIndex", &out, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_lastSave", std::to_string(m_lastSave));
    d.write_line("Base Class");
    return HVObject::dump(out, indent + 1);
}

void HVDBIndex::reset(bool clearReadEntries) {
    // With false, the read entries kept by the base class stay.
    if (clearReadEntries) clear_read_entries();
    m_fileName.clear();
    m_lastSave = -1;
}

void HVDBIndex::set_file_name(const std::string& fileName) { m_fileName = fileName; }

bool HVDBIndex::can_undo() const { return false; }

bool HVDBIndex::can_redo() const { return false; }

std::string HVDBIndex::undo_label() const { return std::string(); }

std::string HVDBIndex::redo_label() const { return std::string(); }
