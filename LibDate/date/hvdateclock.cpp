// The one reading of the system clock, and the installed clock that stands in for it.
#include "LibDate/date/hvdateclock.h"

#include <chrono>
#include <ctime>

namespace {
// Serves as the fallback: callers get the installed clock if there is one, otherwise this one.
class HVSystemClock : public HVDateClock {
public:
    // Counts 100-nanosecond steps, so 1.5 seconds gives 15000000; duration_cast drops any finer
    // part.
    long long ticks() const override {
        using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
        return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    long long seconds() const override { return static_cast<long long>(std::time(nullptr)); }
};

// Returned by reference so that install can assign through it; null means none installed.
const HVDateClock*& installed_clock() {
    static const HVDateClock* clock = nullptr;
    return clock;
}
}  // namespace

HVDateClock::~HVDateClock() = default;

const HVDateClock& HVDateClock::current() {
    static const HVSystemClock systemClock;
    const HVDateClock* clock = installed_clock();
    return clock ? *clock : systemClock;
}

const HVDateClock* HVDateClock::installed() {
    return installed_clock();
}

// Only the pointer is kept, so the clock must outlive its use here; null brings the system clock
// back.
void HVDateClock::install(const HVDateClock* clock) {
    installed_clock() = clock;
}
