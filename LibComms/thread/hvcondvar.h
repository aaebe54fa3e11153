#ifndef HVCONDVAR_H
#define HVCONDVAR_H

#include <iosfwd>
#include <memory>

class QMutex;
class QWaitCondition;

// A condition variable with its own mutex, held only while waiting. A wake-up
// that comes while nobody waits is not remembered.
class HVCondVar {
public:
    HVCondVar();
    virtual ~HVCondVar();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // True when woken, false when the time-out passed; a negative time-out
    // waits without limit.
    bool wait(int timeoutMs);
    void wake_all();

    HVCondVar(const HVCondVar&) = delete;
    HVCondVar& operator=(const HVCondVar&) = delete;

private:
    std::unique_ptr<QWaitCondition> m_condition;
    std::unique_ptr<QMutex> m_mutex;
};

#endif
