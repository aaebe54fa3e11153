#ifndef HVSERVINGKEYSET_H
#define HVSERVINGKEYSET_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The inputs an import knows by what makes a row the same input: the keys in
// the order they came, and an open-addressing table of their hashes and
// places. A lookup reads one slot of the table and a key only when its hash
// matches, and the table grows by its own slots, without a walk over the keys
// (a node set chases a pointer per key, scattered through memory, on every
// lookup and every growth).
class HVServingKeySet {
public:
    struct Key {
        std::string name;
        std::string category;
        std::string servingName;
        std::string servingUnits;
        double servingSize;

        bool operator==(const Key& other) const {
            return servingSize == other.servingSize && name == other.name && category == other.category &&
                   servingName == other.servingName && servingUnits == other.servingUnits;
        }
    };

    HVServingKeySet();
    // The held key equal to the given one, and whether the given one was added
    // now. The address stays valid while the set lives.
    std::pair<const Key*, bool> insert(Key&& key);

private:
    struct Slot {
        std::size_t hash;
        // One past the key's place in m_keys; 0 for an empty slot.
        std::size_t place;
    };

    static std::size_t hash_of(const Key& key);
    std::size_t first_slot(std::size_t hash) const {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits));
    }
    // Twice the slots, the keys' places set again from their hashes.
    void grow();
    // The keys lie in chunks of a fixed count, so that none moves as more come.
    static constexpr int kChunkBits = 8;
    Key& key_at(std::size_t place) {
        return m_chunks[place >> kChunkBits][place & ((std::size_t{1} << kChunkBits) - 1)];
    }
    Key& append(Key&& key);

    int m_bits;
    std::size_t m_mask;
    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<Key[]>> m_chunks;
    std::size_t m_count = 0;
};

#endif
