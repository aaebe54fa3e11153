// A pass of reads or writes of a shared place on its own thread, waited for a
// limited time in case the mount hangs.
#include "LibComms/cloud/hvsharereader.h"

#include "LibCore/error/hverror.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

// Shared by the caller and the pass's thread, so that a pass left behind owns its state.
struct HVShareReader::Pass {
    std::mutex mutex;
    std::condition_variable ended;
    // One slot, empty when nothing follows: if A hangs and run_after is given B, then C, C
    // overwrites B and only A and C run.
    std::function<int()> next;
    bool done = false;
    int status = HVErrC_ok;
};

HVShareReader::HVShareReader() = default;

HVShareReader::~HVShareReader() {
    wait_idle();
}

HVShareReader::Outcome HVShareReader::run(std::function<int()> pass, int limitMs, int* status) {
    if (m_pass) {
        std::lock_guard<std::mutex> lock(m_pass->mutex);
        if (!m_pass->done) return StillWaiting;
    }
    return start(std::move(pass), limitMs, status);
}

HVShareReader::Outcome HVShareReader::run_after(std::function<int()> pass, int limitMs, int* status) {
    if (follow_left_pass(pass)) return StillWaiting;
    return start(std::move(pass), limitMs, status);
}

void HVShareReader::run_passes(const std::shared_ptr<Pass>& state, std::function<int()> pass) {
    for (;;) {
        // Runs without the lock, so a caller that tests done or sets next is not held up by a pass
        // that hangs.
        const int result = pass();
        std::lock_guard<std::mutex> lock(state->mutex);
        state->status = result;
        if (!state->next) {
            state->done = true;
            state->ended.notify_all();
            return;
        }
        pass = std::move(state->next);
        // A moved-from std::function has an unspecified value: without this reset, the test above
        // could find a pass that was already taken.
        state->next = nullptr;
    }
}

bool HVShareReader::follow_left_pass(std::function<int()>& pass) {
    if (!m_pass) return false;
    std::lock_guard<std::mutex> lock(m_pass->mutex);
    if (m_pass->done) return false;
    m_pass->next = std::move(pass);
    return true;
}

HVShareReader::Outcome HVShareReader::start(std::function<int()> pass, int limitMs, int* status) {
    std::shared_ptr<Pass> state = std::make_shared<Pass>();
    m_pass = state;
    // The thread holds its own shared_ptr to the state, so a pass that outlasts the wait can still
    // record its status after start() returns.
    std::thread(&HVShareReader::run_passes, state, std::move(pass)).detach();
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate covers spurious wake-ups and a pass that ended before the wait began; on a
    // timeout *status keeps the caller's value.
    if (!state->ended.wait_for(lock, std::chrono::milliseconds(limitMs), [&state] { return state->done; }))
        return TimedOut;
    *status = state->status;
    return Done;
}

void HVShareReader::wait_idle() {
    if (!m_pass) return;
    std::unique_lock<std::mutex> lock(m_pass->mutex);
    m_pass->ended.wait(lock, [this] { return m_pass->done; });
}
