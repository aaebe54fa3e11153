// A mutex's lock held for a scope, or nothing when a timed lock failed.
#include "LibComms/thread/hvmutexlocker.h"

#include "LibComms/thread/hvmutex.h"

HVMutexLocker::HVMutexLocker(HVMutex* mutex) : m_mutex(mutex), m_locked(mutex != nullptr) {
    if (m_locked) m_mutex->lock();
}

HVMutexLocker::HVMutexLocker(HVMutex* mutex, int timeoutMs)
    : m_mutex(mutex), m_locked(mutex != nullptr && mutex->try_lock(timeoutMs)) {}

HVMutexLocker::~HVMutexLocker() {
    if (m_mutex == nullptr || !m_locked) return;
    try {
        m_mutex->unlock();
    } catch (...) {
        // A destructor lets nothing escape.
    }
    m_locked = false;
}
