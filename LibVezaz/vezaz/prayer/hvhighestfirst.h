#ifndef HVHIGHESTFIRST_H
#define HVHIGHESTFIRST_H

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace highestfirst {

struct Key {
    uint64_t order;
    int at;
};

// The bits of a number that is one, ordered as the numbers are; the two
// zeros alike.
inline uint64_t ordered_bits(double value) {
    const double number = value + 0.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// Up to this many keys are sorted by insertion: below it the counts of the
// byte sort cost more to clear and sum than the moves.
constexpr size_t kFewKeys = 64;

// Each key moved down past the higher ones before it, equal ones left in
// their order: the moves' loop ends once per key, the one branch it guesses
// wrong.
inline void insert_keys(std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key key = keys[i];
        size_t j = i;
        for (; j > 0 && key.order < keys[j - 1].order; --j) keys[j] = keys[j - 1];
        keys[j] = key;
    }
}

// Lowest order first, equal orders as they were: a byte at a time from the
// lowest, skipping the bytes every key shares. A comparison sort of the
// scores branches on every comparison it makes, and guesses half of them wrong.
inline void sort_keys(std::vector<Key>& keys) {
    if (keys.size() <= kFewKeys) {
        insert_keys(keys);
        return;
    }
    std::array<std::array<uint32_t, 256>, 8> counts{};
    for (const Key& key : keys)
        for (size_t byte = 0; byte < 8; ++byte) ++counts[byte][(key.order >> (8 * byte)) & 255];
    std::vector<Key> sorted(keys.size());
    for (size_t byte = 0; byte < 8; ++byte) {
        std::array<uint32_t, 256>& count = counts[byte];
        if (count[(keys.front().order >> (8 * byte)) & 255] == keys.size()) continue;
        uint32_t start = 0;
        for (uint32_t& slot : count) {
            const uint32_t n = slot;
            slot = start;
            start += n;
        }
        for (const Key& key : keys) sorted[count[(key.order >> (8 * byte)) & 255]++] = key;
        keys.swap(sorted);
    }
}

}  // namespace highestfirst

// The elements by a number each holds, highest first and equal numbers in the
// reverse of their order before: what HVPtrArray::sort gives with below (a
// test of whether the first element's number is below the second's), sorted
// on compact copies of the numbers instead of through the elements. A number
// that is no number orders against none, and an owning array deletes what it
// replaces: the array's own sort takes those.
template <class T>
int sort_highest_first(HVPtrArray<T>& items, double T::*number, typename HVPtrArray<T>::Compare below) {
    if (items.manages_deletion()) return items.sort(below, 0, -1);
    // Taken from the last: equal numbers keep that order. The order bits
    // inverted put the highest number first.
    std::vector<highestfirst::Key> keys;
    keys.reserve(static_cast<size_t>(items.size()));
    for (int i = items.size() - 1; i >= 0; --i) {
        const double value = items.at(i)->*number;
        if (std::isnan(value)) return items.sort(below, 0, -1);
        keys.push_back({~highestfirst::ordered_bits(value), i});
    }
    highestfirst::sort_keys(keys);
    std::vector<T*> sorted;
    sorted.reserve(keys.size());
    for (const highestfirst::Key& key : keys) sorted.push_back(items.at(key.at));
    for (size_t i = 0; i < sorted.size(); ++i) items.replace_at(static_cast<int>(i), sorted[i]);
    return HVErrC_ok;
}

#endif
