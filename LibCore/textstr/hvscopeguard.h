#ifndef HVSCOPEGUARD_H
#define HVSCOPEGUARD_H

#include <iosfwd>

// Holds a flag set for the guard's lifetime: a function that must not run
// inside itself tests its static flag, returns when set, else guards it.
class HVScopeGuard {
public:
    explicit HVScopeGuard(bool* flag);
    virtual ~HVScopeGuard();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    HVScopeGuard(const HVScopeGuard&) = delete;
    HVScopeGuard& operator=(const HVScopeGuard&) = delete;

private:
    bool* m_flag;
};

#endif
