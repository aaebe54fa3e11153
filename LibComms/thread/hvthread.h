#ifndef HVTHREAD_H
#define HVTHREAD_H

#include <QThread>

#include <atomic>
#include <iosfwd>

#include "LibComms/thread/hvcondvar.h"
#include "LibComms/thread/hvmutex.h"

extern int HVErrC_ThreadStart;

// The body a plain thread runs with its user data; returns a status.
typedef int (*HVThreadFunction)(void* userData);

// The number of the HVThread that is the calling thread; 0 on any other thread.
int current_thread_number();

// A worker thread that runs a user function, or a subclass's overridden body,
// and keeps the status of its last run. Threads are numbered from 1 in the
// order they are made. A stop request asks a worker loop to end; the loop
// waits between its units on the wake condition, so that a stop can wake it.
class HVThread : public QThread {
public:
    HVThread();
    ~HVThread() override;

    // Priority types: 1 time-critical, 2 lowest, 3 idle, anything else the
    // starting thread's priority. Starting a running thread changes nothing.
    int start(void* userData, HVThreadFunction function, int priorityType);
    int start(int priorityType);

    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int execute();

    int status() const { return m_status; }
    bool is_running() const { return isRunning(); }
    void request_stop();
    bool stop_requested() const;
    // Waits without limit for a running thread to end.
    int wait_finished();
    HVCondVar& wake_condition() { return m_wakeCondition; }

protected:
    void run() override;

private:
    void set_stop_requested(bool requested);

    std::atomic<int> m_status;
    bool m_stopRequested;
    mutable HVMutex m_mutex;
    int m_threadId;
    HVThreadFunction m_function;
    void* m_userData;
    HVCondVar m_wakeCondition;
};

#endif
