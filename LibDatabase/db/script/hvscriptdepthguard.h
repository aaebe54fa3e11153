#ifndef HVSCRIPTDEPTHGUARD_H
#define HVSCRIPTDEPTHGUARD_H

// One level of nested script runs and value evaluations, held while the guard
// lives. A script that calls itself, directly or through others, nests runs;
// past kMaxDepth levels on one thread the guard refuses, and the run that asked
// ends with kDepthMessage instead of nesting further.
class HVScriptDepthGuard {
public:
    static constexpr int kMaxDepth = 32;
    static const char* const kDepthMessage;

    // Enters a level unless kMaxDepth levels are held already.
    HVScriptDepthGuard();
    ~HVScriptDepthGuard();

    bool entered() const;
    // The levels held on the calling thread.
    static int depth();

    HVScriptDepthGuard(const HVScriptDepthGuard&) = delete;
    HVScriptDepthGuard& operator=(const HVScriptDepthGuard&) = delete;

private:
    bool m_entered;
};

#endif
