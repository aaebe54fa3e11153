/*
 * Keeps the kind and file name of one linked copy and answers questions about its synchronisation
 * with fixed values. Of those answers, details_text alone reads a member, a message both
 * constructors fill; the warning flag is left to its setter and does not change what sync_state
 * returns.
 */
#include "LibDatabase/db/hvexternaldb.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

namespace {
const int kServiceUnavailable = 1;
}

HVExternalDB::HVExternalDB(int dbType, const std::string& fileName)
    : m_dbType(dbType), m_fileName(fileName), m_details("No new data to merge."), m_dbWarning(false) {}

HVExternalDB::HVExternalDB(const HVExternalDB& other)
    : HVObject(other), m_dbType(other.m_dbType), m_fileName(other.m_fileName), m_details(other.m_details),
      m_dbWarning(other.m_dbWarning) {}

HVExternalDB::~HVExternalDB() = default;

std::ostream& HVExternalDB::dump(std::ostream& out, int indent) const {
    HVDump d("HVExternalDB", &out, indent);
    d.add("m_dbType", std::to_string(m_dbType));
    d.add("m_fileName", m_fileName);
    d.add("m_details", m_details);
    d.add("m_dbWarning", std::to_string(m_dbWarning));
    d.write_line("Base Class");
    // The base's fields follow one level deeper, under the heading just written.
    return HVObject::dump(out, indent + 1);
}

int HVExternalDB::sync_state() const { return kServiceUnavailable; }

bool HVExternalDB::changed_elsewhere() const { return false; }

bool HVExternalDB::is_downloading() const { return false; }

bool HVExternalDB::is_uploading() const { return false; }

// With the text set at construction this gives two line breaks, then "No new data to merge."
std::string HVExternalDB::details_text() const { return "\n\n" + m_details; }

std::string HVExternalDB::status_text() const { return std::string(); }
