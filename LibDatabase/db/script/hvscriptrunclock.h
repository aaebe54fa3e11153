#ifndef HVSCRIPTRUNCLOCK_H
#define HVSCRIPTRUNCLOCK_H

#include <QElapsedTimer>

#include <memory>
#include <mutex>

// The time an outermost script run and every run it nests have taken, less the
// time spent waiting for the user. A script that calls others (or itself) has
// one time limit for the whole nest: a nest of runs each with a limit of its
// own could grow for ever within the depth cap.
class HVScriptRunClock {
public:
    HVScriptRunClock();

    // The clock of the nest under way on the calling thread; a new one, started
    // now, when no run is under way there. The nest lasts while its outermost
    // run holds the clock.
    static std::shared_ptr<HVScriptRunClock> of_nest();

    qint64 counted_ms() const;
    // From pause to resume the clock stands still; pauses may overlap.
    void pause();
    void resume();

    HVScriptRunClock(const HVScriptRunClock&) = delete;
    HVScriptRunClock& operator=(const HVScriptRunClock&) = delete;

private:
    // Each run of the nest has its own thread; only one of them runs at a time.
    mutable std::mutex m_mutex;
    QElapsedTimer m_clock;
    qint64 m_pausedMs;
    qint64 m_pauseStart;
    int m_pauses;
};

#endif
