// A condition variable with its own mutex, held only while waiting.
#include "LibComms/thread/hvcondvar.h"

#include <QMutex>
#include <QWaitCondition>

#include <climits>
#include <ostream>
#include <string>

// Waiters sleep on Qt's condition, which needs a locked mutex and releases it meanwhile; wake_all
// takes no lock, so whatever state callers wait for needs protection of its own.
HVCondVar::HVCondVar() : m_condition(new QWaitCondition), m_mutex(new QMutex) {}

HVCondVar::~HVCondVar() {}

std::ostream& HVCondVar::dump(std::ostream& out, int indent) const {
    out << std::string(indent > 0 ? static_cast<size_t>(indent) * 4 : 0, ' ') << "HVCondVar" << std::endl;
    return out;
}

bool HVCondVar::wait(int timeoutMs) {
    // Qt reads ULONG_MAX as no time-out.
    const unsigned long time = timeoutMs < 0 ? ULONG_MAX : static_cast<unsigned long>(timeoutMs);
    QMutexLocker locker(m_mutex.get());
    return m_condition->wait(m_mutex.get(), time);
}

void HVCondVar::wake_all() {
    m_condition->wakeAll();
}
