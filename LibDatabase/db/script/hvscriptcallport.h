#ifndef HVSCRIPTCALLPORT_H
#define HVSCRIPTCALLPORT_H

#include <condition_variable>
#include <functional>
#include <mutex>

// The meeting point of a script that runs on a thread of its own and the
// thread that owns the database. The script's thread runs the JavaScript
// (its time limit then lets only that thread's events through) and hands each
// piece of database work to the owner, which waits in serve() doing nothing
// else: no window or timer of the program runs in the middle of a script.
class HVScriptCallPort {
public:
    HVScriptCallPort();

    // On the script's thread: runs the job on the owner's thread and waits
    // for it to end.
    void call(const std::function<void()>& job);
    // On the script's thread, when the script has ended.
    void finish();
    // On the owner's thread: runs the jobs that come until finish.
    void serve();

    HVScriptCallPort(const HVScriptCallPort&) = delete;
    HVScriptCallPort& operator=(const HVScriptCallPort&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_job;
    bool m_finished;
};

#endif
