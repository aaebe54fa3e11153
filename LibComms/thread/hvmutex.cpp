// A non-recursive mutex, told to the thread sanitizer where it runs.
#include "LibComms/thread/hvmutex.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <QMutex>

#if defined(__SANITIZE_THREAD__)
#define HV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HV_THREAD_SANITIZER 1
#endif
#endif

#ifdef HV_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace {
// Qt's mutex waits in a library the thread sanitizer does not see into, so its
// build is told of every lock and unlock; elsewhere these are empty.
#ifdef HV_THREAD_SANITIZER
void note_created(void* mutex) { __tsan_mutex_create(mutex, 0); }
void note_destroyed(void* mutex) { __tsan_mutex_destroy(mutex, 0); }
void note_locking(void* mutex, unsigned flags) { __tsan_mutex_pre_lock(mutex, flags); }
void note_locked(void* mutex, unsigned flags) { __tsan_mutex_post_lock(mutex, flags, 0); }
void note_unlocking(void* mutex) { __tsan_mutex_pre_unlock(mutex, 0); }
void note_unlocked(void* mutex) { __tsan_mutex_post_unlock(mutex, 0); }
const unsigned kTryLock = __tsan_mutex_try_lock;
const unsigned kTryLockFailed = __tsan_mutex_try_lock_failed;
#else
void note_created(void*) {}
void note_destroyed(void*) {}
void note_locking(void*, unsigned) {}
void note_locked(void*, unsigned) {}
void note_unlocking(void*) {}
void note_unlocked(void*) {}
const unsigned kTryLock = 0;
const unsigned kTryLockFailed = 0;
#endif
}  // namespace

HVMutex::HVMutex() : m_mutex(new QMutex) { note_created(this); }

HVMutex::~HVMutex() { note_destroyed(this); }

std::ostream& HVMutex::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMutex", &out, indent);
    return out;
}

int HVMutex::lock() {
    note_locking(this, 0);
    m_mutex->lock();
    note_locked(this, 0);
    return HVErrC_ok;
}

bool HVMutex::try_lock(int timeoutMs) {
    note_locking(this, kTryLock);
    const bool locked = m_mutex->tryLock(timeoutMs);
    note_locked(this, locked ? kTryLock : kTryLock | kTryLockFailed);
    return locked;
}

int HVMutex::unlock() {
    note_unlocking(this);
    m_mutex->unlock();
    note_unlocked(this);
    return HVErrC_ok;
}
