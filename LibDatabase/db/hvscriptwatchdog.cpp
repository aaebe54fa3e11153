#include "LibDatabase/db/hvscriptwatchdog.h"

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

const char* const HVScriptWatchdog::kTimeLimitMessage = "Script time limit exceeded.";

HVScriptWatchdog::HVScriptWatchdog(QScriptEngine& engine)
    : m_engine(engine), m_timer(new QTimer()), m_timedOut(false) {
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, [this] { abort_evaluation(); });
    m_engine.setProcessEventsInterval(kCheckIntervalMs);
    m_timer->start(time_limit_ms());
}

HVScriptWatchdog::~HVScriptWatchdog() {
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

void HVScriptWatchdog::abort_evaluation() {
    if (!m_engine.isEvaluating()) return;
    m_timedOut = true;
    m_engine.abortEvaluation();
}
