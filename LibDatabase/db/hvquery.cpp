/*
 * Carries a query's name, text and source position on top of the record base; the setters store
 * what they are given unchecked.
 */
#include "LibDatabase/db/hvquery.h"

#include "LibCore/error/hverror.h"

HVQuery::HVQuery() : m_fileLine(0) {}

HVQuery::HVQuery(const HVQuery& other)
    : HVDBObject(other), m_name(other.m_name), m_text(other.m_text),
      m_fileName(other.m_fileName), m_fileLine(other.m_fileLine) {}

HVQuery::~HVQuery() = default;

bool HVQuery::uses_specs() const { return false; }

void HVQuery::set_name(const std::string& name) { m_name = name; }

void HVQuery::set_text(const std::string& text) { m_text = text; }

void HVQuery::set_source(const std::string& fileName, int line) {
    m_fileName = fileName;
    m_fileLine = line;
}

// errorLine may be null; otherwise it gets -1 before the report, which may throw.
int HVQuery::parse(bool, int* errorLine) {
    if (errorLine != nullptr) *errorLine = -1;
    return report_error(HVErrC_Error, HV_LOCATION, "Not built yet: %s", "HVQuery::parse");
}
