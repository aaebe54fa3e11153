// The set of input keys an import knows, in an open-addressing table of their hashes.
#include "LibVezaz/vezaz/cal/food/hvservingkeyset.h"

#include <functional>

namespace {
// Two to the sixth is 64 slots at the start. The 33rd key makes 2 * 33 = 66 exceed 64, so that
// insert doubles the table to 128.
const int kFirstBits = 6;
}  // namespace

HVServingKeySet::HVServingKeySet()
    : m_bits(kFirstBits), m_mask((std::size_t{1} << kFirstBits) - 1), m_slots(std::size_t{1} << kFirstBits, Slot{0, 0}) {}

// Hashes the same five fields that Key's operator== compares; a field added to one must be added
// to the other, or equal keys could land in different slots. Each mix depends on the seed so far,
// so the order of the fields counts.
std::size_t HVServingKeySet::hash_of(const Key& key) {
    std::size_t seed = std::hash<std::string>()(key.name);
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>()(key.category));
    mix(std::hash<std::string>()(key.servingName));
    mix(std::hash<std::string>()(key.servingUnits));
    // -0.0 equals 0.0, so both must hash alike.
    mix(std::hash<double>()(key.servingSize == 0 ? 0.0 : key.servingSize));
    return seed;
}

// Probes from the hash's first slot and wraps at the end, as from slot 63 to slot 0 in a table of
// 64. The given key is moved from only when it is added; for a duplicate it stays as the caller
// passed it.
std::pair<const HVServingKeySet::Key*, bool> HVServingKeySet::insert(Key&& key) {
    const std::size_t hash = hash_of(key);
    std::size_t slot = first_slot(hash);
    for (; m_slots[slot].place != 0; slot = (slot + 1) & m_mask) {
        const Slot& held = m_slots[slot];
        if (held.hash == hash && key_at(held.place - 1) == key) return {&key_at(held.place - 1), false};
    }
    const Key& added = append(std::move(key));
    // append has already raised m_count, so it is the new key's place plus one and cannot be the 0
    // of an empty slot.
    m_slots[slot] = Slot{hash, m_count};
    // At most half full, so that a miss ends within a few slots.
    if (2 * m_count > m_slots.size()) grow();
    return {&added, true};
}

// Place 256 gives 256 >> 8 = 1, which equals the count of chunks once the first is full, so a
// second is made. A growing m_chunks moves only the pointers to the chunks, which keeps handed-out
// key addresses good.
HVServingKeySet::Key& HVServingKeySet::append(Key&& key) {
    if ((m_count >> kChunkBits) == m_chunks.size()) m_chunks.emplace_back(new Key[std::size_t{1} << kChunkBits]);
    Key& added = key_at(m_count++);
    added = std::move(key);
    return added;
}

void HVServingKeySet::grow() {
    std::vector<Slot> old(m_slots.size() * 2, Slot{0, 0});
    old.swap(m_slots);
    // m_bits and m_mask must fit the new size before the loop, as first_slot and the probing use
    // them.
    ++m_bits;
    m_mask = m_slots.size() - 1;
    for (const Slot& held : old) {
        if (held.place == 0) continue;
        std::size_t slot = first_slot(held.hash);
        while (m_slots[slot].place != 0) slot = (slot + 1) & m_mask;
        // The held keys are all different, so the first empty slot will do without comparing any.
        m_slots[slot] = held;
    }
}
