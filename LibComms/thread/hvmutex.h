#ifndef HVMUTEX_H
#define HVMUTEX_H

#include <iosfwd>
#include <memory>

class QMutex;

// A non-recursive mutex: a thread that locks one it already holds blocks itself.
class HVMutex {
public:
    HVMutex();
    virtual ~HVMutex();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    int lock();
    // True when locked within the time-out: 0 tries once, a negative one waits
    // without limit.
    bool try_lock(int timeoutMs);
    int unlock();

    HVMutex(const HVMutex&) = delete;
    HVMutex& operator=(const HVMutex&) = delete;

private:
    std::unique_ptr<QMutex> m_mutex;
};

#endif
