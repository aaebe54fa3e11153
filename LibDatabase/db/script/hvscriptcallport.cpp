// Where a script on its own thread hands database work to the thread that owns the database.
#include "LibDatabase/db/script/hvscriptcallport.h"

HVScriptCallPort::HVScriptCallPort() : m_job(nullptr), m_finished(false) {}

// Only the job's address is kept. It stays valid because this call returns only after serve has
// run the job and cleared m_job.
void HVScriptCallPort::call(const std::function<void()>& job) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_job = &job;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_job == nullptr; });
}

void HVScriptCallPort::finish() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

void HVScriptCallPort::serve() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_job != nullptr || m_finished; });
        // A waiting job goes first; finish ends the loop only when none is left.
        if (m_job == nullptr) return;
        const std::function<void()>* job = m_job;
        // The job runs unlocked, so finish need not wait for it. m_job stays set meanwhile, which
        // keeps the caller waiting.
        lock.unlock();
        (*job)();
        lock.lock();
        m_job = nullptr;
        m_changed.notify_all();
    }
}
