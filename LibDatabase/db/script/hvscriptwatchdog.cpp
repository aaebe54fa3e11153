// Ending a script evaluation that runs past the time limit.
#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include "LibCore/textstr/formattext.h"
#include "LibDatabase/db/script/hvscriptrunclock.h"

#include <QScriptEngine>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <utility>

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

HVScriptWatchdog::HVScriptWatchdog(QScriptEngine& engine, std::shared_ptr<HVScriptRunClock> clock)
    : m_engine(engine),
      m_timer(new QTimer()),
      m_timedOut(false),
      m_paused(false),
      m_clock(clock ? std::move(clock) : std::make_shared<HVScriptRunClock>()),
      m_limitMs(time_limit_ms()) {
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, [this] { abort_evaluation(); });
    m_engine.setProcessEventsInterval(kCheckIntervalMs);
    m_timer->start(static_cast<int>(std::max<qint64>(0, left_ms())));
}

HVScriptWatchdog::~HVScriptWatchdog() {
    resume();
    m_engine.setProcessEventsInterval(-1);
    delete m_timer;
}

bool HVScriptWatchdog::timed_out() const {
    return m_timedOut;
}

int HVScriptWatchdog::time_limit_ms() {
    return time_limit().load();
}

void HVScriptWatchdog::set_time_limit_ms(int limitMs) {
    time_limit().store(limitMs < 0 ? kDefaultTimeLimitMs : limitMs);
}

void HVScriptWatchdog::pause() {
    if (m_paused) return;
    m_paused = true;
    m_clock->pause();
}

void HVScriptWatchdog::resume() {
    if (!m_paused) return;
    m_paused = false;
    m_clock->resume();
}

qint64 HVScriptWatchdog::left_ms() const {
    return m_limitMs - m_clock->counted_ms();
}

bool HVScriptWatchdog::check() {
    if (!m_timedOut && left_ms() <= 0) {
        m_timedOut = true;
        m_engine.abortEvaluation();
    }
    return m_timedOut;
}

std::string HVScriptWatchdog::time_limit_message() {
    std::string text;
    return format_text(text, HV_TIME_LIMIT_MESSAGE, (time_limit_ms() + 999) / 1000);
}

void HVScriptWatchdog::abort_evaluation() {
    if (!m_engine.isEvaluating()) return;
    // The timer may come due after a pause: the rest of the limit is waited out.
    const qint64 left = left_ms();
    if (left > 0) {
        m_timer->start(static_cast<int>(left));
        return;
    }
    m_timedOut = true;
    m_engine.abortEvaluation();
}
