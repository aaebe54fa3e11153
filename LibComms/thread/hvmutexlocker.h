#ifndef HVMUTEXLOCKER_H
#define HVMUTEXLOCKER_H

class HVMutex;

// Holds a mutex's lock from construction to destruction. A timed locker that
// did not get the lock holds nothing and unlocks nothing.
class HVMutexLocker {
public:
    // Blocks until locked; a null mutex is not locked.
    explicit HVMutexLocker(HVMutex* mutex);
    HVMutexLocker(HVMutex* mutex, int timeoutMs);
    virtual ~HVMutexLocker();

    bool is_locked() const { return m_locked; }

    HVMutexLocker(const HVMutexLocker&) = delete;
    HVMutexLocker& operator=(const HVMutexLocker&) = delete;

private:
    HVMutex* m_mutex;
    bool m_locked;
};

#endif
