// The change stamp of an object from one process-wide counter that only grows.
#include "LibDatabase/db/hvupdatecounter.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdateclock.h"

#include <atomic>
#include <cstdint>

namespace {
// Every change of any record takes this time: a cheap read of whole seconds.
std::int64_t clock_seconds() { return HVDateClock::current().seconds(); }

// Process-wide, shared by every object of every database; atomic, since the
// database's worker thread may stamp records too.
std::atomic<int> s_mainCounter{0};
// Seconds since 1970 of the last advance, start-up until the first one.
std::atomic<std::int64_t> s_lastTime{clock_seconds()};

int advance() {
    const int value = ++s_mainCounter;
    s_lastTime = clock_seconds();
    return value;
}
}  // namespace

HVUpdateCounter::HVUpdateCounter() : m_lastUpdate(-1) {}

int HVUpdateCounter::bump() {
    m_lastUpdate = advance();
    return m_lastUpdate;
}

int HVUpdateCounter::main_counter(bool increment) {
    return increment ? advance() : s_mainCounter.load();
}

std::ostream& HVUpdateCounter::dump(std::ostream& out, int indent) const {
    HVDump d("HVUpdateCounter", &out, indent);
    d.add("m_mainCounter", dump_text(s_mainCounter.load()));
    d.add("m_lastTime", dump_text(s_lastTime.load()));
    d.add("m_lastUpdate", dump_text(m_lastUpdate));
    return out;
}
