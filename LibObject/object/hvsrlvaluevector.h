/*
 * Reads and writes a vector of values held in place, one element per call. Ints and doubles can go
 * straight from and to characters through read_plain and write_plain; other types are declined
 * there and take read_one and write_one. Both read paths end in append, so they fill the vector
 * alike.
 */
#ifndef HVSRLVALUEVECTOR_H
#define HVSRLVALUEVECTOR_H

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvsrl.h"
#include "LibObject/object/hvsrltext.h"

#include <vector>

// A growable array of values of type T, one line per element.
template <class T>
class HVSrlValueVector : public HVSrl {
public:
    explicit HVSrlValueVector(std::vector<T>* vector) : m_vector(vector) {}

    bool is_array() const override { return true; }
    int count() const override { return static_cast<int>(m_vector->size()); }
    int begin_read() override {
        m_vector->clear();
        return HVErrC_ok;
    }
    int read_one(std::istream& in) override {
        T element{};
        // The result is not checked: a text that does not parse appends the value-initialized
        // element. For ints, "1", "x", "3" read as 1, 0, 3.
        hv_srl_read_value(in, element);
        append(element);
        return HVErrC_ok;
    }
    bool read_plain(const char* begin, const char* end) override {
        if constexpr (hv_srl_plain<T>::value) {
            T element{};
            hv_srl_parse_value(begin, end, element);
            append(element);
            // True means that the type is handled here, not that the text parsed.
            return true;
        } else {
            return false;
        }
    }
    // Vectors print with a fresh stream's defaults.
    char* write_plain(char* out, int index) override {
        if constexpr (hv_srl_plain<T>::value) {
            if (index < 0 || static_cast<std::size_t>(index) >= m_vector->size())
                return nullptr;  // write_one reports it
            // Zero decimals selects the shortest form that reads back to the same double; ints
            // ignore the argument.
            return hv_srl_print_value(out, (*m_vector)[static_cast<std::size_t>(index)], 0);
        } else {
            return nullptr;
        }
    }
    int write_one(std::ostream& out, int index) override {
        if (index < 0 || index >= count())
            return report_error(HVErrC_ArrayBounds, HV_LOCATION, "Index %d out of range %d", index,
                                count());
        hv_srl_write_value(out, (*m_vector)[static_cast<std::size_t>(index)]);
        return HVErrC_ok;
    }

private:
    void append(const T& element) {
        // Lists are mostly short: room for a few at once instead of growing by one.
        if (m_vector->empty() && sizeof(T) <= 16) m_vector->reserve(4);
        m_vector->push_back(element);
    }

    std::vector<T>* m_vector;
};

#endif
