// One clock read for all the stamps of one filing.
#include "LibDatabase/db/hvfilingtime.h"

namespace {
// A worker thread's database files its own records under its own scopes.
thread_local const HVFilingTime* t_innermost = nullptr;
}  // namespace

HVFilingTime::HVFilingTime() : m_time(HVDate::now()), m_outer(t_innermost) {
    t_innermost = this;
}

HVFilingTime::~HVFilingTime() {
    t_innermost = m_outer;
}

const HVDate* HVFilingTime::held() {
    return t_innermost != nullptr ? &t_innermost->m_time : nullptr;
}
