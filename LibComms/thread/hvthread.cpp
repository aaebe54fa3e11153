// A numbered worker thread running a function or a body, with the status of its
// last run and stop requests.
#include "LibComms/thread/hvthread.h"

#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/debug/hvdebug.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"

int HVErrC_ThreadStart;

namespace {

struct ThreadCode {
    ThreadCode() {
        HVErrC_ThreadStart = HVError::instance()->register_code("HVErrC_ThreadStart", "Could not start a new thread.");
    }
};

[[gnu::init_priority(kThreadCodeStart)]] const ThreadCode s_threadCode;

// Numbers are never reused; the next HVThread made gets this one.
std::atomic<int> s_nextThreadNumber{1};

// Set by each HVThread on its own thread when its run begins.
thread_local int t_threadNumber = 0;

QThread::Priority priority_for_type(int priorityType) {
    switch (priorityType) {
        case 1: return QThread::TimeCriticalPriority;
        case 2: return QThread::LowestPriority;
        case 3: return QThread::IdlePriority;
        default: return QThread::InheritPriority;
    }
}

// How often a destructor wakes a running thread again while it waits for it:
// a wake-up that comes while the loop is busy is lost.
const unsigned long kStopWakeIntervalMs = 50;

}  // namespace

int current_thread_number() {
    return t_threadNumber;
}

HVThread::HVThread()
    : QThread(nullptr),
      m_status(HVErrC_ok),
      m_stopRequested(false),
      m_threadId(s_nextThreadNumber++),
      m_function(nullptr),
      m_userData(nullptr) {}

HVThread::~HVThread() {
    if (!isRunning()) return;
    request_stop();
    do {
        m_wakeCondition.wake_all();
    } while (!wait(kStopWakeIntervalMs));
}

int HVThread::start(void* userData, HVThreadFunction function, int priorityType) {
    if (isRunning()) return HVErrC_ok;
    m_userData = userData;
    m_function = function;
    return start(priorityType);
}

int HVThread::start(int priorityType) {
    if (isRunning()) return HVErrC_ok;
    HVDebug::instance()->set_thread_number_function(current_thread_number);
    set_stop_requested(false);
    QThread::start(priority_for_type(priorityType));
    return HVErrC_ok;
}

void HVThread::run() {
    t_threadNumber = m_threadId;
    int status = HVErrC_ok;
    try {
        status = execute();
        if (is_error(status)) trace_error(HV_LOCATION);
    } catch (const HVErrDetails&) {
        trace_error(HV_LOCATION);
        status = current_error_status();
    }
    m_status = status;
    set_stop_requested(false);
}

int HVThread::execute() {
    if (m_function == nullptr) return HVErrC_ok;
    try {
        const int status = m_function(m_userData);
        if (is_error(status)) trace_error(HV_LOCATION);
        return status;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVThread::dump(std::ostream& out, int indent) const {
    HVDump dump("HVThread", &out, indent);
    dump.add("m_threadId", dump_text(m_threadId));
    return out;
}

void HVThread::request_stop() {
    set_stop_requested(true);
}

bool HVThread::stop_requested() const {
    HVMutexLocker lock(&m_mutex);
    return m_stopRequested;
}

int HVThread::wait_finished() {
    if (isRunning()) wait();
    return HVErrC_ok;
}

void HVThread::set_stop_requested(bool requested) {
    HVMutexLocker lock(&m_mutex);
    m_stopRequested = requested;
}
