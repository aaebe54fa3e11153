#ifndef HVSCRIPTWATCHDOG_H
#define HVSCRIPTWATCHDOG_H

#include <QtGlobal>

#include <memory>
#include <string>

class HVScriptRunClock;
class QScriptEngine;
class QTimer;

// Ends an evaluation of one script engine that runs longer than the time limit,
// so that an endless loop in a stored script or value never hangs the program.
// Made on the engine's thread just before the evaluation and kept for its length:
// the engine then lets that thread's events through at short intervals, and the
// watchdog's timer among them aborts the evaluation once the limit has passed.
// The runs of one nest share a clock, and so the limit.
class HVScriptWatchdog {
public:
    // Every script run and every value expression shares this limit.
    static constexpr int kDefaultTimeLimitMs = 3000;
    // How often a running engine lets its thread's events through.
    static constexpr int kCheckIntervalMs = 10;
    // The error text of a run that was aborted, with the limit in seconds.
    static const char* const kTimeLimitMessage;

    // Without a clock the evaluation is timed on its own.
    explicit HVScriptWatchdog(QScriptEngine& engine, std::shared_ptr<HVScriptRunClock> clock = nullptr);
    ~HVScriptWatchdog();

    // The evaluation was aborted for running over the limit.
    bool timed_out() const;
    // Time spent waiting for the user (a prompt) does not count: the
    // evaluation is paused from pause to resume.
    void pause();
    void resume();
    // Aborts the evaluation now when the limit has passed (the engine stops as
    // soon as the native that called this returns); true when it has.
    bool check();

    static int time_limit_ms();
    // kTimeLimitMessage for the current limit, rounded up to whole seconds.
    static std::string time_limit_message();
    // Tests shorten the limit so that they need not wait for the default one;
    // a negative value restores the default.
    static void set_time_limit_ms(int limitMs);

    HVScriptWatchdog(const HVScriptWatchdog&) = delete;
    HVScriptWatchdog& operator=(const HVScriptWatchdog&) = delete;

private:
    void abort_evaluation();
    qint64 left_ms() const;

    QScriptEngine& m_engine;
    QTimer* m_timer;
    bool m_timedOut;
    bool m_paused;
    std::shared_ptr<HVScriptRunClock> m_clock;
    int m_limitMs;
};

#endif
