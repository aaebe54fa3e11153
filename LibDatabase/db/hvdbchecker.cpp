#include "LibDatabase/db/hvdbchecker.h"

#include "LibCore/debug/hvdump.h"

#include <ostream>

namespace {
const int kNeverChecked = -10000;
}

HVDBChecker::HVDBChecker() : m_database(nullptr), m_lastCheckTime(0), m_lastCheckCount(kNeverChecked) {}

HVDBChecker::~HVDBChecker() = default;

std::ostream& HVDBChecker::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBChecker", &out, indent);
    d.add("m_lastCheckTime", std::to_string(m_lastCheckTime));
    d.add("m_lastCheckCount", std::to_string(m_lastCheckCount));
    return d.flush();
}

void HVDBChecker::clear() {
    m_database = nullptr;
    reset();
}

void HVDBChecker::reset() {
    m_lastCheckTime = 0;
    m_lastCheckCount = kNeverChecked;
}
