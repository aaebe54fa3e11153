#ifndef HVLOCKABLE_H
#define HVLOCKABLE_H

#include <atomic>
#include <cstdint>
#include <iosfwd>

// The edit lock of a stored record (and of the database object): exclusive, held
// for one owner id. A held lock refuses every further lock, its owner's too. The
// lock is never copied: a copy or a clone of a locked object starts unlocked.
class HVLockable {
public:
    HVLockable();
    HVLockable(const HVLockable& other);
    // No table of virtual operations: every record holds a lock.
    std::ostream& dump(std::ostream& out, int indent) const;

    // Keeps this object's own lock state.
    HVLockable& operator=(const HVLockable& other);

    int lock(int id);
    int unlock();
    bool is_locked() const;

private:
    // Moves the state from one value to the other and gives the owner, both at
    // once; false when the state was not the expected one.
    bool change(int from, int to, int owner);

    // The state (high half) and the owner's id (low half) in one word: every
    // record has a lock, and one word needs neither a mutex nor an allocation.
    std::atomic<std::uint64_t> m_word;
};

#endif
