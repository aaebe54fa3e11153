#ifndef HVSTACKFRAME_H
#define HVSTACKFRAME_H

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "LibCore/debug/hvstackreference.h"

// The timing record of one named operation, or of several runs of it folded
// together, with the frames that called it and that it called.
class HVStackFrame {
public:
    typedef std::map<std::string, HVStackReference> References;

    HVStackFrame();
    explicit HVStackFrame(const std::string& name);
    virtual ~HVStackFrame();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Seconds spent in the frame itself, without its callees; can be negative.
    double own_time() const;
    // Folds another frame of the same name into this one.
    void merge(const HVStackFrame& other);
    void write_report(std::ostream& out) const;

    // The processor clock in milliseconds, which frames start from.
    static int32_t clock_ms();

    const std::string& name() const { return m_name; }
    void set_start_time(int32_t startTime) { m_startTime = startTime; }
    void set_duration(double seconds) { m_duration = seconds; }
    void set_silent(bool silent) { m_silent = silent; }
    References& callers() { return m_callers; }
    References& callees() { return m_callees; }

private:
    std::string m_name;
    int32_t m_startTime;
    double m_duration;
    int m_count;
    bool m_silent;
    References m_callers;
    References m_callees;
};

#endif
