// The exclusive edit lock of a record or database, held for one owner.
#include "LibDatabase/db/hvlockable.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdberrors.h"

#include <ostream>
#include <string>

namespace {
const int kUnlocked = 1;
const int kLocked = 0;

// Both halves pass through an unsigned 32-bit type first: a negative owner widened directly would
// spread its sign bits over the state. word_of(1, -1) is 0x00000001FFFFFFFF, from which state_of
// reads 1 and owner_of reads -1 again.
std::uint64_t word_of(int state, int owner) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(state)) << 32) | static_cast<std::uint32_t>(owner);
}

int state_of(std::uint64_t word) { return static_cast<int>(static_cast<std::uint32_t>(word >> 32)); }

int owner_of(std::uint64_t word) { return static_cast<int>(static_cast<std::uint32_t>(word)); }
}  // namespace

HVLockable::HVLockable() : m_word(word_of(kUnlocked, -1)) {}

HVLockable::HVLockable(const HVLockable&) : HVLockable() {}

HVLockable& HVLockable::operator=(const HVLockable&) {
    return *this;
}

// A failed exchange puts the current word into word, so each round tests the state afresh before
// it tries again. When two threads lock at once, one exchange succeeds and the other thread then
// reads kLocked and gets false.
bool HVLockable::change(int from, int to, int owner) {
    std::uint64_t word = m_word.load();
    do {
        if (state_of(word) != from) return false;
    } while (!m_word.compare_exchange_weak(word, word_of(to, owner)));
    return true;
}

int HVLockable::lock(int id) {
    // Reported after the change: the report may throw.
    if (!change(kUnlocked, kLocked, id))
        return report_error(HVErrC_ObjectLocked, HV_LOCATION, "Could not lock for ID %d", id);
    return HVErrC_ok;
}

int HVLockable::unlock() {
    // The owner goes back to -1, as in a new lock, in the same step that frees it.
    if (!change(kLocked, kUnlocked, -1))
        return report_error(HVErrC_ObjectNotLocked, HV_LOCATION, "Object already unlocked.");
    return HVErrC_ok;
}

bool HVLockable::is_locked() const {
    return state_of(m_word.load()) == kLocked;
}

// Written directly, not through the dump writer: its layout is fixed apart.
std::ostream& HVLockable::dump(std::ostream& out, int indent) const {
    const std::string prefix(indent > 0 ? static_cast<size_t>(indent) * 4 : 0, ' ');
    // Read once, so that the id and the state printed belong to the same moment.
    const std::uint64_t word = m_word.load();
    out << prefix << "HVLockable" << std::endl;
    out << prefix << " id:    " << owner_of(word) << std::endl;
    out << prefix << " state: " << state_of(word) << std::endl;
    return out;
}
