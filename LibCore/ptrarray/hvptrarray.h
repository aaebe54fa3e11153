#ifndef HVPTRARRAY_H
#define HVPTRARRAY_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "LibCore/error/hverror.h"

// Reports shared by every instance of the array templates.
int report_array_bounds(int index, int count, const std::string& location);
int report_null_entry(const std::string& location);

// Ordered array of pointers to T that may own its elements. Index checks
// report through the error system (severity 3, thrown by default).
template <class T>
class HVPtrArray {
public:
    // True when b is to stand before a.
    typedef int (*Compare)(const T* a, const T* b);

    explicit HVPtrArray(bool manageDeletion = true);
    // Made with the source's owning flag, then filled as by assignment: an
    // owning copy holds copies of the elements, never the same objects.
    HVPtrArray(const HVPtrArray& other);
    ~HVPtrArray();

    int size() const { return static_cast<int>(m_items.size()); }
    T* at(int index) const;
    T* const* data() const { return m_items.data(); }
    HVPtrArray& add(T* element);
    int insert_at(int index, T* element);
    int remove_at(int index);
    T* take_at(int index);
    int replace_at(int index, T* element);
    int remove(T* element);
    int find(const T* element, int start) const;
    int clear();
    // Room for count elements without growing again; a negative count is ignored.
    void reserve(int count) {
        if (count > 0) m_items.reserve(static_cast<size_t>(count));
    }
    int set_manage_deletion(bool manageDeletion);
    bool manages_deletion() const { return m_manageDeletion; }
    int check_index(int index, int extra) const;
    int sort(Compare compare, int first, int last);
    int reverse(int first, int last);
    HVPtrArray& operator=(const HVPtrArray& other);

private:
    // The keyed index keeps an element that it holds twice from being
    // deleted twice.
    template <class K, class U>
    friend class HVPtrArrayIndex;

    bool fits(int index, int extra) const { return index >= 0 && index < size() + extra; }
    // The report of an index past the end, kept out of at() so that the usual
    // read is small enough to go inline where it is called.
    [[gnu::noinline, gnu::cold]] T* past_end(int index) const;
    // The bounds report of a failed check, with the caller's location traced.
    int traced_bounds_failure(int index, const std::string& location) const;
    void delete_owned(T* element) const;
    // Bottom-up merge sort of [begin, end); see merge_runs for the tie rule.
    void merge_sort(Compare compare, int begin, int end);
    // Merges the ordered runs from[begin, middle) and from[middle, end) into to.
    // The earlier run's head goes first only when compare(later head, earlier
    // head) is true, so elements the compare does not separate end in the
    // reverse of their order before the sort.
    static void merge_runs(Compare compare, const std::vector<T*>& from, std::vector<T*>& to,
                           size_t begin, size_t middle, size_t end);

    std::vector<T*> m_items;
    bool m_manageDeletion;
};

template <class T>
HVPtrArray<T>::HVPtrArray(bool manageDeletion) : m_manageDeletion(manageDeletion) {}

template <class T>
HVPtrArray<T>::HVPtrArray(const HVPtrArray& other) : m_manageDeletion(other.m_manageDeletion) {
    *this = other;
}

template <class T>
HVPtrArray<T>::~HVPtrArray() {
    clear();
}

template <class T>
T* HVPtrArray<T>::at(int index) const {
    if (index >= 0 && index < size()) return m_items[static_cast<size_t>(index)];
    return index < 0 ? nullptr : past_end(index);
}

template <class T>
T* HVPtrArray<T>::past_end(int index) const {
    report_array_bounds(index, size(), HV_LOCATION);
    return nullptr;
}

template <class T>
HVPtrArray<T>& HVPtrArray<T>::add(T* element) {
    if (element == nullptr) {
        report_null_entry(HV_LOCATION);
        return *this;
    }
    m_items.push_back(element);
    return *this;
}

template <class T>
int HVPtrArray<T>::insert_at(int index, T* element) {
    if (!fits(index, 1)) return traced_bounds_failure(index, HV_LOCATION);
    if (element == nullptr) return report_null_entry(HV_LOCATION);
    m_items.insert(m_items.begin() + index, element);
    return HVErrC_ok;
}

template <class T>
int HVPtrArray<T>::remove_at(int index) {
    if (!fits(index, 0)) return traced_bounds_failure(index, HV_LOCATION);
    T* element = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    delete_owned(element);
    return HVErrC_ok;
}

template <class T>
T* HVPtrArray<T>::take_at(int index) {
    if (!fits(index, 0)) {
        report_array_bounds(index, size(), HV_LOCATION);
        return nullptr;
    }
    T* element = m_items[static_cast<size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return element;
}

template <class T>
int HVPtrArray<T>::replace_at(int index, T* element) {
    if (!fits(index, 0)) return traced_bounds_failure(index, HV_LOCATION);
    T* former = m_items[static_cast<size_t>(index)];
    m_items[static_cast<size_t>(index)] = element;
    // Putting an element back in its own place must not delete it.
    if (former != element) delete_owned(former);
    return HVErrC_ok;
}

template <class T>
int HVPtrArray<T>::remove(T* element) {
    const int position = find(element, 0);
    return position < 0 ? HVErrC_ok : remove_at(position);
}

template <class T>
int HVPtrArray<T>::find(const T* element, int start) const {
    const int count = size();
    if (start < 0 || (start >= count && count > 0)) {
        report_array_bounds(start, count, HV_LOCATION);
        return -1;
    }
    for (int i = start; i < count; ++i)
        if (m_items[static_cast<size_t>(i)] == element) return i;
    return -1;
}

// Asked once, not of every element: an array that owns none reads none.
template <class T>
int HVPtrArray<T>::clear() {
    const int former = size();
    if (m_manageDeletion)
        for (T* element : m_items) delete element;
    m_items.clear();
    return former;
}

template <class T>
int HVPtrArray<T>::set_manage_deletion(bool manageDeletion) {
    if (!m_items.empty())
        return report_error(HVErrC_ArrayFull, HV_LOCATION, "The array already contains values.");
    m_manageDeletion = manageDeletion;
    return HVErrC_ok;
}

template <class T>
int HVPtrArray<T>::check_index(int index, int extra) const {
    if (fits(index, extra)) return HVErrC_ok;
    return report_array_bounds(index, size(), HV_LOCATION);
}

template <class T>
int HVPtrArray<T>::sort(Compare compare, int first, int last) {
    const int count = size();
    if (count <= 1) return HVErrC_ok;
    if (first < 0 || first >= count) return report_array_bounds(first, count, HV_LOCATION);
    if (compare == nullptr) return report_error(HVErrC_NullPointer, HV_LOCATION, "Null function pointer");
    if (last < 0) last = count - 1;
    if (last >= count) return report_array_bounds(last, count, HV_LOCATION);
    if (last <= first) return HVErrC_ok;
    merge_sort(compare, first, last + 1);
    return HVErrC_ok;
}

template <class T>
void HVPtrArray<T>::merge_sort(Compare compare, int begin, int end) {
    const size_t first = static_cast<size_t>(begin);
    const size_t stop = static_cast<size_t>(end);
    std::vector<T*> spare(m_items);
    std::vector<T*>* from = &m_items;
    std::vector<T*>* to = &spare;
    for (size_t width = 1; width < stop - first; width *= 2) {
        for (size_t lo = first; lo < stop; lo += 2 * width) {
            const size_t middle = std::min(lo + width, stop);
            merge_runs(compare, *from, *to, lo, middle, std::min(lo + 2 * width, stop));
        }
        std::swap(from, to);
    }
    if (from != &m_items) std::copy(from->begin() + begin, from->begin() + end, m_items.begin() + begin);
}

template <class T>
void HVPtrArray<T>::merge_runs(Compare compare, const std::vector<T*>& from, std::vector<T*>& to,
                               size_t begin, size_t middle, size_t end) {
    size_t earlier = begin;
    size_t later = middle;
    size_t place = begin;
    while (earlier < middle && later < end) {
        if (compare(from[later], from[earlier]))
            to[place++] = from[earlier++];
        else
            to[place++] = from[later++];
    }
    while (earlier < middle) to[place++] = from[earlier++];
    while (later < end) to[place++] = from[later++];
}

template <class T>
int HVPtrArray<T>::reverse(int first, int last) {
    const int count = size();
    if (count <= 1) return HVErrC_ok;
    if (first < 0 || first >= count) return report_array_bounds(first, count, HV_LOCATION);
    if (last < 0 || last >= count) last = count - 1;
    for (int i = first; i < (first + last + 1) / 2; ++i)
        std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(first + last - i)]);
    return HVErrC_ok;
}

template <class T>
HVPtrArray<T>& HVPtrArray<T>::operator=(const HVPtrArray& other) {
    if (&other == this) return *this;
    clear();
    m_items.reserve(other.m_items.size());
    for (T* element : other.m_items) {
        if (element == nullptr || !m_manageDeletion)
            m_items.push_back(element);
        else
            m_items.push_back(new T(*element));
    }
    return *this;
}

template <class T>
int HVPtrArray<T>::traced_bounds_failure(int index, const std::string& location) const {
    try {
        report_array_bounds(index, size(), HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(location);
    }
    return trace_error(location);
}

template <class T>
void HVPtrArray<T>::delete_owned(T* element) const {
    if (m_manageDeletion) delete element;
}

#endif
