#ifndef HVPTRARRAYINDEX_H
#define HVPTRARRAYINDEX_H

#include <algorithm>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

#include "LibCore/ptrarray/hvblockmap.h"
#include "LibCore/ptrarray/hvpointerset.h"
#include "LibCore/ptrarray/hvptrarray.h"

// A pointer array with an ordered key index. Every key maps to an element of
// the array; the array may hold elements without a key.
template <class K, class T>
class HVPtrArrayIndex {
public:
    explicit HVPtrArrayIndex(bool manageDeletion);
    // Made with the source's owning flag, then filled as by assignment.
    HVPtrArrayIndex(const HVPtrArrayIndex& other);
    ~HVPtrArrayIndex();

    int add(T* element, const K& key);
    // Room for so many more elements at once (a file read whole): the array
    // and the look-up by key do not grow step by step while they come.
    void make_room(int more);
    T* find(const K& key) const;
    int remove(const K& key);
    T* take(const K& key);
    T* take_at(int index);
    // Files an element under the key at a place of the order.
    int insert_at(int index, T* element, const K& key);
    // Empties the array (deleting the elements when owning, each once) and the
    // keys; returns the former number of elements.
    int clear();
    int replace_at(int index, T* element);
    HVPtrArrayIndex& operator=(const HVPtrArrayIndex& other);
    // The key that maps to the element at the index (the first in key
    // order); when none does, because a later element took its key over, the
    // smallest key of the index.
    const K& key_at(int index) const;

    const HVPtrArray<T>& array() const { return m_array; }
    int sort(typename HVPtrArray<T>::Compare compare, int first, int last) {
        return m_array.sort(compare, first, last);
    }

private:
    // Integer keys (record ids) stand in blocks: no heap node per key.
    using Keys = std::conditional_t<std::is_integral<K>::value, HVBlockMap<K, T*>, std::map<K, T*>>;

    // Takes every occurrence of the element out of the array and drops every
    // key that maps to it; deletes it once when owning.
    void withdraw(T* element, bool deleteIt);
    typename Keys::const_iterator key_of(const T* element) const;
    // Maps each of the other's keys to the element at the same position here.
    void map_keys_like(const HVPtrArrayIndex& other);
    // An element added under two keys stands in the array twice. Before an
    // owning array deletes its elements, the repeats are taken out, so that
    // each element is deleted once.
    void drop_repeated_elements();
    bool held_elsewhere(const T* element, int index) const;
    // Sets or drops a key in m_keys and in m_direct alike.
    void set_key(const K& key, T* element);
    void erase_key(typename Keys::const_iterator key);

    HVPtrArray<T> m_array;
    Keys m_keys;
    // With integer keys, the elements of the keys 0 to its size - 1 by key (null
    // where none), so that finding one is one read, not a search of the blocks.
    // It grows to hold a new key only while it stays near the number of keys.
    std::vector<T*> m_direct;
};

template <class K, class T>
HVPtrArrayIndex<K, T>::HVPtrArrayIndex(bool manageDeletion) : m_array(manageDeletion) {}

template <class K, class T>
HVPtrArrayIndex<K, T>::HVPtrArrayIndex(const HVPtrArrayIndex& other) : m_array(other.m_array) {
    map_keys_like(other);
}

template <class K, class T>
HVPtrArrayIndex<K, T>::~HVPtrArrayIndex() {
    clear();
}

template <class K, class T>
int HVPtrArrayIndex<K, T>::add(T* element, const K& key) {
    if (element == nullptr) return report_null_entry(HV_LOCATION);
    m_array.add(element);
    set_key(key, element);
    return HVErrC_ok;
}

template <class K, class T>
T* HVPtrArrayIndex<K, T>::find(const K& key) const {
    if constexpr (std::is_integral<K>::value)
        if (key >= 0 && static_cast<std::size_t>(key) < m_direct.size()) return m_direct[static_cast<std::size_t>(key)];
    const auto found = m_keys.find(key);
    return found == m_keys.end() ? nullptr : found->second;
}

template <class K, class T>
int HVPtrArrayIndex<K, T>::remove(const K& key) {
    T* element = find(key);
    if (element == nullptr) return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Value not found.");
    withdraw(element, true);
    return HVErrC_ok;
}

template <class K, class T>
T* HVPtrArrayIndex<K, T>::take(const K& key) {
    T* element = find(key);
    if (element == nullptr) {
        report_error(HVErrC_ArrayBounds, HV_LOCATION, "Value not found.");
        return nullptr;
    }
    withdraw(element, false);
    return element;
}

template <class K, class T>
T* HVPtrArrayIndex<K, T>::take_at(int index) {
    if (index < 0 || index >= m_array.size()) {
        report_error(HVErrC_ArrayBounds, HV_LOCATION, "Index %d out of bounds.", index);
        return nullptr;
    }
    const auto key = key_of(m_array.at(index));
    if (key != m_keys.end()) erase_key(key);
    return m_array.take_at(index);
}

template <class K, class T>
int HVPtrArrayIndex<K, T>::insert_at(int index, T* element, const K& key) {
    if (is_error(m_array.insert_at(index, element))) return trace_error(HV_LOCATION);
    set_key(key, element);
    return HVErrC_ok;
}

template <class K, class T>
int HVPtrArrayIndex<K, T>::clear() {
    const int count = m_array.size();
    m_keys.clear();
    m_direct.clear();
    drop_repeated_elements();
    m_array.clear();
    return count;
}

template <class K, class T>
int HVPtrArrayIndex<K, T>::replace_at(int index, T* element) {
    const bool inside = index >= 0 && index < m_array.size();
    T* former = inside ? m_array.at(index) : nullptr;
    const auto key = inside ? key_of(former) : m_keys.end();
    if (inside && held_elsewhere(former, index)) {
        // Still held at another place: only this place changes, nothing is deleted.
        m_array.m_items[static_cast<size_t>(index)] = element;
    } else {
        const int status = m_array.replace_at(index, element);
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    if (key != m_keys.end()) set_key(key->first, element);
    return HVErrC_ok;
}

template <class K, class T>
HVPtrArrayIndex<K, T>& HVPtrArrayIndex<K, T>::operator=(const HVPtrArrayIndex& other) {
    if (&other == this) return *this;
    clear();
    m_array = other.m_array;
    map_keys_like(other);
    return *this;
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::map_keys_like(const HVPtrArrayIndex& other) {
    for (const auto& entry : other.m_keys) {
        const int position = other.m_array.find(entry.second, 0);
        if (position < 0) {
            report_error(HVErrC_MapCorrupt, HV_LOCATION, "Corrupt map.");
            return;
        }
        set_key(entry.first, m_array.at(position));
    }
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::withdraw(T* element, bool deleteIt) {
    for (auto key = key_of(element); key != m_keys.end(); key = key_of(element)) erase_key(key);
    const int first = m_array.find(element, 0);
    // From the back, so that the one deleting removal comes last.
    for (int position = m_array.size() - 1; position >= first && first >= 0; --position) {
        if (m_array.at(position) != element) continue;
        if (deleteIt && position == first)
            m_array.remove_at(position);
        else
            m_array.take_at(position);
    }
}

template <class K, class T>
const K& HVPtrArrayIndex<K, T>::key_at(int index) const {
    static const K none{};
    const auto key = index < 0 ? m_keys.end() : key_of(m_array.at(index));
    if (key != m_keys.end()) return key->first;
    return m_keys.empty() ? none : m_keys.begin()->first;
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::drop_repeated_elements() {
    if (!m_array.m_manageDeletion) return;
    std::vector<T*>& items = m_array.m_items;
    // The elements seen stand in one table, not in a node each; the array is
    // made again only from its first repeat on, which most arrays never hold.
    HVPointerSet seen(items.size());
    const auto first_time = [&seen](const T* element) { return element == nullptr || seen.insert(element); };
    std::size_t first = 0;
    while (first < items.size() && first_time(items[first])) ++first;
    if (first == items.size()) return;
    std::vector<T*> once(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first));
    once.reserve(items.size());
    for (std::size_t i = first + 1; i < items.size(); ++i)
        if (first_time(items[i])) once.push_back(items[i]);
    items.swap(once);
}

template <class K, class T>
bool HVPtrArrayIndex<K, T>::held_elsewhere(const T* element, int index) const {
    for (int position = 0; position < m_array.size(); ++position)
        if (position != index && m_array.at(position) == element) return true;
    return false;
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::make_room(int more) {
    if (more <= 0) return;
    m_array.reserve(m_array.size() + more);
    if constexpr (std::is_integral<K>::value) m_direct.reserve(m_direct.size() + static_cast<std::size_t>(more));
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::set_key(const K& key, T* element) {
    if constexpr (std::is_integral<K>::value) {
        m_keys.insert_or_assign(key, element);
        if (key < 0) return;
        const std::size_t slot = static_cast<std::size_t>(key);
        const std::size_t held = m_direct.size();
        if (slot >= held) {
            const std::size_t most = std::max<std::size_t>(1024, 2 * m_keys.size());
            if (slot >= most) return;
            std::size_t grown = std::min(most, std::max(slot + 1, 2 * held));
            // Room made ahead is taken whole rather than left for a larger block.
            if (grown > m_direct.capacity() && slot < m_direct.capacity()) grown = m_direct.capacity();
            m_direct.resize(grown, nullptr);
            // The keys already held in the new part of the range.
            for (auto entry = m_keys.lower_bound(static_cast<K>(held));
                 entry != m_keys.end() && static_cast<std::size_t>(entry->first) < m_direct.size(); ++entry)
                m_direct[static_cast<std::size_t>(entry->first)] = entry->second;
        }
        m_direct[slot] = element;
    } else {
        // A key past the last goes in at the end without a walk down the tree.
        m_keys.insert_or_assign(m_keys.end(), key, element);
    }
}

template <class K, class T>
void HVPtrArrayIndex<K, T>::erase_key(typename Keys::const_iterator key) {
    if constexpr (std::is_integral<K>::value)
        if (key->first >= 0 && static_cast<std::size_t>(key->first) < m_direct.size())
            m_direct[static_cast<std::size_t>(key->first)] = nullptr;
    m_keys.erase(key);
}

template <class K, class T>
typename HVPtrArrayIndex<K, T>::Keys::const_iterator HVPtrArrayIndex<K, T>::key_of(const T* element) const {
    for (auto entry = m_keys.begin(); entry != m_keys.end(); ++entry)
        if (entry->second == element) return entry;
    return m_keys.end();
}

#endif
