#ifndef HVPOINTERSET_H
#define HVPOINTERSET_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of addresses in one open-addressing table made for a known count (at
// most half full): no allocation per member, as a hash set would make. For a
// walk that asks of many records whether they are among a few, or drops the
// repeats of a list.
class HVPointerSet {
public:
    explicit HVPointerSet(std::size_t expected) {
        while ((std::size_t{1} << m_bits) < 2 * expected) ++m_bits;
        m_slots.assign(std::size_t{1} << m_bits, nullptr);
        m_mask = m_slots.size() - 1;
    }
    // True when the address was not in the set; null is never a member.
    bool insert(const void* address) {
        if (address == nullptr) return false;
        std::size_t slot = slot_of(address);
        while (m_slots[slot] != nullptr && m_slots[slot] != address) slot = (slot + 1) & m_mask;
        if (m_slots[slot] == address) return false;
        m_slots[slot] = address;
        return true;
    }
    bool contains(const void* address) const {
        if (address == nullptr) return false;
        for (std::size_t slot = slot_of(address); m_slots[slot] != nullptr; slot = (slot + 1) & m_mask)
            if (m_slots[slot] == address) return true;
        return false;
    }

private:
    // Fibonacci hashing: the high bits of the product mix every bit of the address.
    std::size_t slot_of(const void* address) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(address) * 0x9E3779B97F4A7C15ULL) >>
                                        (64 - m_bits));
    }

    int m_bits = 4;
    std::size_t m_mask = 0;
    std::vector<const void*> m_slots;
};

#endif
