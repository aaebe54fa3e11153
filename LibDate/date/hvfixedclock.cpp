// The clock that stands still until moved: the test double of the system clock.
#include "LibDate/date/hvfixedclock.h"

#include "LibDate/date/hvdate.h"

// Holds a tick count that moves only through its setters, and stands in for the installed clock
// while it lives. Nested clocks must go in reverse order of creation, because each one puts back
// the clock it found.
HVFixedClock::HVFixedClock(long long unixSeconds)
    : m_ticks(unixSeconds * kTicksPerSecond), m_previous(HVDateClock::installed()) {
    HVDateClock::install(this);
}

HVFixedClock::HVFixedClock(const HVDate& date) : HVFixedClock(0) {
    set_date(date);
}

HVFixedClock::~HVFixedClock() {
    HVDateClock::install(m_previous);
}

long long HVFixedClock::ticks() const {
    return m_ticks;
}

void HVFixedClock::set_ticks(long long ticks) {
    m_ticks = ticks;
}

void HVFixedClock::set_unix_seconds(long long seconds, int micro) {
    // Ten ticks make a microsecond: a micro of 250 adds 2500 ticks.
    m_ticks = seconds * kTicksPerSecond + static_cast<long long>(micro) * 10;
}

void HVFixedClock::set_date(const HVDate& date) {
    set_unix_seconds(date.to_unix_seconds(), date.micro());
}

void HVFixedClock::advance_seconds(long long seconds) {
    m_ticks += seconds * kTicksPerSecond;
}
