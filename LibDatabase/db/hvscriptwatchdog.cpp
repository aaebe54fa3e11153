/*
 * Limits how long a script engine may evaluate. The engine is told to process events at an
 * interval while it runs, which lets a single-shot timer fire in the middle of a script, and the
 * timer's handler aborts the evaluation once the counted time has reached the limit. Time between
 * pause() and resume() is not counted.
 */
#include "LibDatabase/db/hvscriptwatchdog.h"

#include "LibCore/textstr/formattext.h"

#include <QScriptEngine>
#include <QTimer>

#include <atomic>

namespace {
// Read on the threads that evaluate, set by tests on theirs.
std::atomic<int>& time_limit() {
    static std::atomic<int> limit{HVScriptWatchdog::kDefaultTimeLimitMs};
    return limit;
}
}  // namespace

// A literal, so that the compiler checks the format against its argument.
#define HV_TIME_LIMIT_MESSAGE "Script stopped: it ran longer than %d seconds."

const char* const HVScriptWatchdog::kTimeLimitMessage = HV_TIME_LIMIT_MESSAGE;

HVScriptWatchdog::HVScriptWatchdog(QScriptEngine& engine)
    : m_engine(engine),
      m_timer(new QTimer()),
      m_timedOut(false),
      m_pausedMs(0),
      m_pauseStart(-1),
      m_limitMs(time_limit_ms()) {
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, [this] { abort_evaluation(); });
    m_engine.setProcessEventsInterval(kCheckIntervalMs);
    m_clock.start();
    m_timer->start(m_limitMs);
}

HVScriptWatchdog::~HVScriptWatchdog() {
    // An interval of -1 turns event processing during evaluation off again.
    m_engine.setProcessEventsInterval(-1);
    delete m_timer;
}

bool HVScriptWatchdog::timed_out() const {
    return m_timedOut;
}

int HVScriptWatchdog::time_limit_ms() {
    return time_limit().load();
}

// A negative limit restores the default, while zero is kept. A watchdog already made keeps the
// limit it read when constructed.
void HVScriptWatchdog::set_time_limit_ms(int limitMs) {
    time_limit().store(limitMs < 0 ? kDefaultTimeLimitMs : limitMs);
}

// A second pause before resume() keeps the first start, so pauses do not nest and one resume()
// ends them.
void HVScriptWatchdog::pause() {
    if (m_pauseStart < 0) m_pauseStart = m_clock.elapsed();
}

void HVScriptWatchdog::resume() {
    if (m_pauseStart < 0) return;
    m_pausedMs += m_clock.elapsed() - m_pauseStart;
    m_pauseStart = -1;
}

qint64 HVScriptWatchdog::counted_ms() const {
    const qint64 pausedNow = m_pauseStart < 0 ? 0 : m_clock.elapsed() - m_pauseStart;
    return m_clock.elapsed() - m_pausedMs - pausedNow;
}

std::string HVScriptWatchdog::time_limit_message() {
    std::string text;
    // Rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2.
    return format_text(text, HV_TIME_LIMIT_MESSAGE, (time_limit_ms() + 999) / 1000);
}

void HVScriptWatchdog::abort_evaluation() {
    if (!m_engine.isEvaluating()) return;
    // The timer may come due after a pause: the rest of the limit is waited out.
    const qint64 left = m_limitMs - counted_ms();
    // With a limit of 5000 ms and a pause of 2000 ms, the first firing at 5000 counts 3000 and
    // starts the timer again for 2000.
    if (left > 0) {
        m_timer->start(static_cast<int>(left));
        return;
    }
    m_timedOut = true;
    m_engine.abortEvaluation();
}
