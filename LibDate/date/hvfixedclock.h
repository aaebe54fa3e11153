#ifndef HVFIXEDCLOCK_H
#define HVFIXEDCLOCK_H

#include "LibDate/date/hvdateclock.h"

class HVDate;

// A clock that stands still until it is told to move: the test double of the
// system clock. It installs itself while it exists and restores the clock it
// replaced when it goes.
class HVFixedClock : public HVDateClock {
public:
    explicit HVFixedClock(long long unixSeconds = 0);
    explicit HVFixedClock(const HVDate& date);
    ~HVFixedClock() override;

    long long ticks() const override;

    void set_ticks(long long ticks);
    void set_unix_seconds(long long seconds, int micro = 0);
    void set_date(const HVDate& date);
    void advance_seconds(long long seconds);

    HVFixedClock(const HVFixedClock&) = delete;
    HVFixedClock& operator=(const HVFixedClock&) = delete;

private:
    long long m_ticks;
    const HVDateClock* m_previous;
};

#endif
