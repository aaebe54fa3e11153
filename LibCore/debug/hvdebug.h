#ifndef HVDEBUG_H
#define HVDEBUG_H

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "LibCore/debug/hvstackframe.h"
#include "LibCore/ptrarray/hvsingleton.h"

struct HVDebugImpl;

// The process-wide diagnostics: when they started, the current thread's number
// as a registered function gives it, and the timing frames of named operations
// (open, and finished). Destroying it writes the profile report of the
// finished frames.
class HVDebug : public HVSingleton<HVDebug> {
public:
    typedef int (*ThreadNumberFunction)();

    HVDebug();
    ~HVDebug() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    // Stores the function, calls it at once and keeps and returns its number.
    int set_thread_number_function(ThreadNumberFunction function);
    // One block per frame name, in name order, the runs of a name folded.
    void report() const;

    int32_t start_time() const;
    int thread_number() const;
    std::vector<HVStackFrame>& open_frames();
    std::vector<HVStackFrame>& finished_frames();

    HVDebug(const HVDebug&) = delete;
    HVDebug& operator=(const HVDebug&) = delete;

private:
    HVDebugImpl* impl;
};

#endif
