#ifndef HVLOCKABLE_H
#define HVLOCKABLE_H

#include <iosfwd>
#include <memory>

struct HVLockableImpl;

// The edit lock of a stored record (and of the database object): exclusive, held
// for one owner id. A held lock refuses every further lock, its owner's too. The
// lock is never copied: a copy or a clone of a locked object starts unlocked.
class HVLockable {
public:
    HVLockable();
    HVLockable(const HVLockable& other);
    virtual ~HVLockable();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Keeps this object's own lock state.
    HVLockable& operator=(const HVLockable& other);

    int lock(int id);
    int unlock();
    bool is_locked() const;

private:
    std::unique_ptr<HVLockableImpl> impl;
};

#endif
