// One level of nested script runs, refused past the depth cap.
#include "LibDatabase/db/script/hvscriptdepthguard.h"

namespace {
thread_local int t_depth = 0;
}  // namespace

const char* const HVScriptDepthGuard::kDepthMessage = "Script call depth exceeded.";

HVScriptDepthGuard::HVScriptDepthGuard() : m_entered(t_depth < kMaxDepth) {
    if (m_entered) ++t_depth;
}

HVScriptDepthGuard::~HVScriptDepthGuard() {
    if (m_entered) --t_depth;
}

bool HVScriptDepthGuard::entered() const {
    return m_entered;
}

int HVScriptDepthGuard::depth() {
    return t_depth;
}
