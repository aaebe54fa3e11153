#ifndef HVHIGHESTFIRST_H
#define HVHIGHESTFIRST_H

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The elements by a number each holds, highest first and equal numbers in the
// reverse of their order before: what HVPtrArray::sort gives with below (a
// test of whether the first element's number is below the second's), sorted
// on compact copies of the numbers instead of through the elements. A number
// that is no number orders against none, and an owning array deletes what it
// replaces: the array's own sort takes those.
template <class T>
int sort_highest_first(HVPtrArray<T>& items, double T::*number, typename HVPtrArray<T>::Compare below) {
    struct Key {
        double number;
        int at;
    };
    if (items.manages_deletion()) return items.sort(below, 0, -1);
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        const double value = items.at(i)->*number;
        if (std::isnan(value)) return items.sort(below, 0, -1);
        keys.push_back({value, i});
    }
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.number != b.number ? a.number > b.number : a.at > b.at; });
    std::vector<T*> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys) sorted.push_back(items.at(key.at));
    for (size_t i = 0; i < sorted.size(); ++i) items.replace_at(static_cast<int>(i), sorted[i]);
    return HVErrC_ok;
}

#endif
