#ifndef HVFILINGTIME_H
#define HVFILINGTIME_H

#include "LibDate/date/hvdate.h"

// One clock read for the stamps of one filing. While a scope lives, every
// stamp taken now on its thread takes the time read when the scope began
// instead of reading the clock again: modify times keep whole seconds, and the
// few stamps of one filing, taken within one call, would read that second too
// but when a second's boundary falls between them.
class HVFilingTime {
public:
    HVFilingTime();
    ~HVFilingTime();
    HVFilingTime(const HVFilingTime&) = delete;
    HVFilingTime& operator=(const HVFilingTime&) = delete;

    const HVDate& time() const { return m_time; }
    // The time held by the innermost scope on this thread; null outside one.
    static const HVDate* held();

private:
    HVDate m_time;
    const HVFilingTime* m_outer;
};

#endif
