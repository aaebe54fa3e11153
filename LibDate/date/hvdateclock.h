#ifndef HVDATECLOCK_H
#define HVDATECLOCK_H

// The one place the date library reads the system clock. Tests install a fixed
// clock (HVFixedClock) so that "now" is known and nothing has to sleep.
class HVDateClock {
public:
    virtual ~HVDateClock();
    // 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
    virtual long long ticks() const = 0;
    // Whole seconds since 1970; the system clock answers the C library's
    // current time, which is read without asking the hardware clock.
    virtual long long seconds() const { return ticks() / kTicksPerSecond; }

    // The clock in use: the installed one, else the system clock.
    static const HVDateClock& current();
    // The installed clock, null when the system clock is in use.
    static const HVDateClock* installed();
    // Installs a clock (not owned); null goes back to the system clock.
    static void install(const HVDateClock* clock);

    static const long long kTicksPerSecond = 10000000;
};

#endif
