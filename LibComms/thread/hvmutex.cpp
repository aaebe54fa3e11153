#include "LibComms/thread/hvmutex.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <QMutex>

HVMutex::HVMutex() : m_mutex(new QMutex) {}

HVMutex::~HVMutex() {}

std::ostream& HVMutex::dump(std::ostream& out, int indent) const {
    HVDump dump("HVMutex", &out, indent);
    return out;
}

int HVMutex::lock() {
    m_mutex->lock();
    return HVErrC_ok;
}

bool HVMutex::try_lock(int timeoutMs) {
    return m_mutex->tryLock(timeoutMs);
}

int HVMutex::unlock() {
    m_mutex->unlock();
    return HVErrC_ok;
}
