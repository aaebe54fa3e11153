// Evaluating value expressions in the evaluator's process, stopped when one takes too long.
#include "LibDatabase/db/script/hvscriptevaluator.h"

#include "LibDatabase/db/script/hvscriptevaluatorprocess.h"
#include "LibDatabase/db/script/hvscriptvaluepass.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The process gets its own limit's worth of time to stop a loop of script
// code itself, and keep its engine, before it is stopped from outside.
const int kMostGraceMs = 500;

struct HVEvaluatorState {
    std::mutex m_mutex;
    std::unique_ptr<HVScriptEvaluatorProcess> m_process;
    pid_t m_pid = 0;
    bool m_fresh = false;
    const void* m_file = nullptr;
    std::atomic<long long> m_runs{0};
    // A child made by fork does not share its parent's process: what it
    // inherited stays reachable here, never used.
    std::vector<HVScriptEvaluatorProcess*> m_inherited;
};

HVEvaluatorState& state() {
    static HVEvaluatorState* s = new HVEvaluatorState();
    return *s;
}

// The process ends with the application object, before the statics go.
void stop_process() {
    HVEvaluatorState& s = state();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    if (s.m_pid == getpid()) s.m_process.reset();
}

// Called with the state's mutex held.
HVScriptEvaluatorProcess& current_process(HVEvaluatorState& s) {
    if (s.m_process && s.m_pid != getpid()) s.m_inherited.push_back(s.m_process.release());
    if (!s.m_process) {
        s.m_process.reset(new HVScriptEvaluatorProcess());
        if (s.m_pid == 0) qAddPostRoutine(&stop_process);
        s.m_pid = getpid();
    }
    return *s.m_process;
}

int wait_ms(int limitMs) {
    return limitMs + std::min(limitMs, kMostGraceMs);
}

}  // namespace

HVScriptEvaluator::Outcome HVScriptEvaluator::evaluate_value(const std::string& expression, std::string& result) {
    HVScriptValuePass* pass = HVScriptValuePass::current();
    const int limitMs = HVScriptWatchdog::time_limit_ms();
    int waitMs = wait_ms(limitMs);
    if (pass != nullptr) {
        const long long left = pass->left_ms();
        if (left <= 0 || pass->ran_out_before(expression)) {
            pass->fell_short(expression, false);
            result.clear();
            return NotRun;
        }
        waitMs = static_cast<int>(std::min<long long>(waitMs, left));
    }
    HVEvaluatorState& s = state();
    QElapsedTimer clock;
    HVScriptEvaluatorProcess::Outcome outcome;
    {
        std::lock_guard<std::mutex> turn(s.m_mutex);
        HVScriptEvaluatorProcess& process = current_process(s);
        clock.start();
        outcome = process.evaluate(expression, s.m_fresh, limitMs, waitMs, result);
        s.m_fresh = false;
        ++s.m_runs;
    }
    if (pass != nullptr) {
        pass->spend(clock.elapsed());
        if (outcome == HVScriptEvaluatorProcess::RanOut) pass->fell_short(expression, true);
    }
    switch (outcome) {
    case HVScriptEvaluatorProcess::Evaluated:
        return Evaluated;
    case HVScriptEvaluatorProcess::Threw:
        return Threw;
    case HVScriptEvaluatorProcess::RanOut:
        break;
    }
    return RanOut;
}

bool HVScriptEvaluator::evaluate(const std::string& expression, std::string& result) {
    return evaluate_value(expression, result) == Evaluated;
}

void HVScriptEvaluator::begin_file(const void* file) {
    HVEvaluatorState& s = state();
    std::lock_guard<std::mutex> lock(s.m_mutex);
    if (file == nullptr || file != s.m_file) s.m_fresh = true;
    s.m_file = file;
}

long long HVScriptEvaluator::runs() {
    return state().m_runs.load();
}
