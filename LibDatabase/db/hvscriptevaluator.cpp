/*
 * Evaluates expressions one at a time on a worker thread that is started on first use and then
 * kept. A caller posts pointers to its expression and result, wakes the worker and sleeps until
 * the worker clears the expression pointer, which marks the request as done. The process-wide
 * state remembers which process made the thread, so that a forked child starts its own.
 */
#include "LibDatabase/db/hvscriptevaluator.h"

#include "LibComms/thread/hvthread.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvscriptbareengine.h"

#include <QCoreApplication>

#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The evaluating thread and the one expression handed to it at a time.
class HVEvaluatorThread {
public:
    HVEvaluatorThread() : m_expression(nullptr), m_result(nullptr), m_ok(false), m_stop(false) {
        if (is_error(m_worker.start(this, &HVEvaluatorThread::loop, 0))) trace_error(HV_LOCATION);
    }
    ~HVEvaluatorThread() { stop(); }

    bool evaluate(const std::string& expression, std::string& result) {
        // Held for the whole request, while m_mutex is given up during the wait: without it a
        // second caller could overwrite the pointers of a request still running.
        std::lock_guard<std::mutex> turn(m_turn);
        if (!m_worker.is_running()) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_expression = &expression;
        m_result = &result;
        m_changed.notify_all();
        // The worker reads and writes the caller's own strings, so the caller must not return
        // before the pointer is cleared.
        m_changed.wait(lock, [this] { return m_expression == nullptr; });
        return m_ok;
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        m_worker.wait_finished();
    }

private:
    static int loop(void* data) {
        static_cast<HVEvaluatorThread*>(data)->serve();
        return HVErrC_ok;
    }

    // The engine is made, used and destroyed here, on the evaluating thread.
    void serve() {
        std::unique_ptr<HVScriptBareEngine> engine;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_expression != nullptr || m_stop; });
            if (m_stop) return;
            // Unlocked while the expression runs, so stop() can set its flag meanwhile; the flag
            // is seen once the expression has ended.
            lock.unlock();
            if (!engine || !engine->reusable()) engine.reset(new HVScriptBareEngine());
            const bool ok = engine->evaluate(*m_expression, *m_result);
            lock.lock();
            m_ok = ok;
            m_expression = nullptr;
            m_changed.notify_all();
        }
    }

    HVThread m_worker;
    std::mutex m_turn;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::string* m_expression;
    std::string* m_result;
    bool m_ok;
    bool m_stop;
};

struct HVEvaluatorState {
    std::mutex m_mutex;
    std::unique_ptr<HVEvaluatorThread> m_thread;
    pid_t m_pid = 0;
    // A child made by fork has no evaluating thread; what it inherited stays
    // reachable here, never used.
    std::vector<HVEvaluatorThread*> m_inherited;
};

HVEvaluatorState& state() {
    // Not deleted, so it is still there for calls made while other statics are being destroyed.
    static HVEvaluatorState* s = new HVEvaluatorState();
    return *s;
}

// The thread ends with the application object, before the statics go.
void stop_thread() {
    HVEvaluatorState& s = state();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    // In a child that has not evaluated anything the ids differ, and the inherited thread object
    // is left alone.
    if (s.m_pid == getpid()) s.m_thread.reset();
}

HVEvaluatorThread* current_thread() {
    HVEvaluatorState& s = state();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    // Released, not reset: the destructor would wait for a thread that fork did not copy.
    if (s.m_thread && s.m_pid != getpid()) s.m_inherited.push_back(s.m_thread.release());
    if (!s.m_thread) {
        s.m_thread.reset(new HVEvaluatorThread());
        // The id is 0 only before the first thread, so the routine is added once; a forked child
        // inherits both.
        if (s.m_pid == 0) qAddPostRoutine(&stop_thread);
        s.m_pid = getpid();
    }
    return s.m_thread.get();
}

}  // namespace

bool HVScriptEvaluator::evaluate(const std::string& expression, std::string& result) {
    return current_thread()->evaluate(expression, result);
}
