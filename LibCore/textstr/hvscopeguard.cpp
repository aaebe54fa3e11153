// A flag held for a scope, so that a function does not run inside itself.
#include "LibCore/textstr/hvscopeguard.h"

#include "LibCore/debug/hvdump.h"

HVScopeGuard::HVScopeGuard(bool* flag) : m_flag(flag) {
    if (m_flag != nullptr) *m_flag = true;
}

HVScopeGuard::~HVScopeGuard() {
    if (m_flag != nullptr) *m_flag = false;
}

std::ostream& HVScopeGuard::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVScopeGuard", &out, indent);
    return out;
}
