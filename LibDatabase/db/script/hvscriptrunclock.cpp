// The time a nest of script runs has taken, less the time spent waiting for the user.
#include "LibDatabase/db/script/hvscriptrunclock.h"

namespace {
// Weak, so that the clock goes when the nest's runs let go of it and the next run gets a new one.
thread_local std::weak_ptr<HVScriptRunClock> t_nest;
}  // namespace

HVScriptRunClock::HVScriptRunClock() : m_pausedMs(0), m_pauseStart(-1), m_pauses(0) {
    m_clock.start();
}

std::shared_ptr<HVScriptRunClock> HVScriptRunClock::of_nest() {
    std::shared_ptr<HVScriptRunClock> clock = t_nest.lock();
    if (clock) return clock;
    clock = std::make_shared<HVScriptRunClock>();
    t_nest = clock;
    return clock;
}

qint64 HVScriptRunClock::counted_ms() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock.elapsed();
    // Paused from 1000 to 4000 ms, the clock reads 1000 at 3000 (3000 - 0 - 2000) and 2000 at 5000
    // (5000 - 3000 - 0).
    return now - m_pausedMs - (m_pauseStart < 0 ? 0 : now - m_pauseStart);
}

void HVScriptRunClock::pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pauses++ == 0) m_pauseStart = m_clock.elapsed();
}

void HVScriptRunClock::resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the last of overlapping pauses restarts the clock; a resume without a pause does
    // nothing.
    if (m_pauses == 0 || --m_pauses > 0) return;
    m_pausedMs += m_clock.elapsed() - m_pauseStart;
    m_pauseStart = -1;
}
