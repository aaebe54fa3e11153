#ifndef HVSRLVALUE_H
#define HVSRLVALUE_H

#include "LibCore/error/hverror.h"
#include "LibObject/object/hvsrl.h"
#include "LibObject/object/hvsrltext.h"

#include <iomanip>
#include <optional>

// One value field of type T, with an optional default (a field holding its default
// writes no line) and a precision (fixed notation with that many decimals when > 0).
template <class T>
class HVSrlValue : public HVSrl {
public:
    // A default that outlives the adapter, as a constant of its type does.
    struct Lasting {};

    HVSrlValue(T* value, int precision) : m_value(value), m_default(nullptr), m_precision(precision) {}
    HVSrlValue(T* value, int precision, const T& defaultValue)
        : m_value(value), m_own(defaultValue), m_default(&*m_own), m_precision(precision) {}
    // Referred to, not copied: a repeat rule costs more to copy than its field
    // costs to write, and every record of a whole write has one.
    HVSrlValue(T* value, int precision, const T& lastingDefault, Lasting)
        : m_value(value), m_default(&lastingDefault), m_precision(precision) {}
    // A copy would refer to the other's own default.
    HVSrlValue(const HVSrlValue&) = delete;
    HVSrlValue& operator=(const HVSrlValue&) = delete;

    bool is_default() const override { return m_default != nullptr && equals_default(); }
    void apply_default() override {
        if (m_default != nullptr) *m_value = *m_default;
    }
    // A value that does not parse leaves the field as it was (its default, after
    // apply_default); it is not an error.
    int read_one(std::istream& in) override {
        hv_srl_read_value(in, *m_value);
        return HVErrC_ok;
    }
    int write_one(std::ostream& out, int) override {
        if (m_precision > 0) out << std::fixed << std::setprecision(m_precision);
        hv_srl_write_value(out, *m_value);
        return HVErrC_ok;
    }

    bool read_plain(const char* begin, const char* end) override {
        if constexpr (hv_srl_plain<T>::value) {
            hv_srl_parse_value(begin, end, *m_value);
            return true;
        } else {
            return false;
        }
    }
    char* write_plain(char* out, int) override {
        if constexpr (hv_srl_plain<T>::value)
            return hv_srl_print_value(out, *m_value, m_precision);
        else
            return nullptr;
    }

private:
    bool equals_default() const {
        if constexpr (std::is_floating_point<T>::value)
            return *m_value == *m_default && *m_value == *m_value;  // NaN is never a default
        else
            return *m_value == *m_default;
    }

    T* m_value;
    std::optional<T> m_own;
    const T* m_default;
    int m_precision;
};

#endif
