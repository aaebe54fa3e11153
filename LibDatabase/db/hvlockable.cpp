#include "LibDatabase/db/hvlockable.h"

#include "LibComms/thread/hvmutex.h"
#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdberrors.h"

#include <atomic>
#include <ostream>
#include <string>

namespace {
const int kUnlocked = 1;
const int kLocked = 0;
}  // namespace

struct HVLockableImpl {
    // Under the mutex: moves the state from one value to the other and gives the
    // owner; false when the state was not the expected one.
    bool change(int from, int to, int owner) {
        HVMutexLocker locker(&m_mutex);
        if (m_state != from) return false;
        m_state = to;
        m_id = owner;
        return true;
    }

    // Atomic, so that the lock question and the dump need no mutex.
    std::atomic<int> m_id{-1};
    std::atomic<int> m_state{kUnlocked};
    HVMutex m_mutex;
};

HVLockable::HVLockable() : impl(std::make_unique<HVLockableImpl>()) {}

HVLockable::HVLockable(const HVLockable&) : HVLockable() {}

HVLockable::~HVLockable() = default;

HVLockable& HVLockable::operator=(const HVLockable&) {
    return *this;
}

int HVLockable::lock(int id) {
    // Reported once the mutex is released: the report may throw.
    if (!impl->change(kUnlocked, kLocked, id))
        return report_error(HVErrC_ObjectLocked, HV_LOCATION, "Could not lock for ID %d", id);
    return HVErrC_ok;
}

int HVLockable::unlock() {
    if (!impl->change(kLocked, kUnlocked, -1))
        return report_error(HVErrC_ObjectNotLocked, HV_LOCATION, "Object already unlocked.");
    return HVErrC_ok;
}

bool HVLockable::is_locked() const {
    return impl->m_state == kLocked;
}

// Written directly, not through the dump writer: its layout is fixed apart.
std::ostream& HVLockable::dump(std::ostream& out, int indent) const {
    const std::string prefix(indent > 0 ? static_cast<size_t>(indent) * 4 : 0, ' ');
    out << prefix << "HVLockable" << std::endl;
    out << prefix << " id:    " << impl->m_id << std::endl;
    out << prefix << " state: " << impl->m_state << std::endl;
    return out;
}
