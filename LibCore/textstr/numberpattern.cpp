#include "LibCore/textstr/numberpattern.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// A width or precision in the millions would make a text of that size.
const size_t kMostFieldDigits = 3;

// The pieces of a checked pattern.
struct Conversion {
    std::string before;
    std::string after;
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zeros = false;
    size_t width = 0;
    int precision = -1;  // none given
    char letter = 0;
};

// Reads a run of at most kMostFieldDigits digits; false when it is longer.
bool read_field(const std::string& text, size_t& at, size_t& value) {
    const size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        value = value * 10 + static_cast<size_t>(text[at++] - '0');
    return at - start <= kMostFieldDigits;
}

// Reads the conversion that starts behind a '%' at `at`; `at` ends on its letter.
bool read_conversion(const std::string& pattern, size_t& at, const char* letters, bool longAllowed,
                     Conversion& conversion) {
    for (; at < pattern.size() && std::strchr("-+ #0", pattern[at]) != nullptr; ++at) {
        switch (pattern[at]) {
        case '-': conversion.left = true; break;
        case '+': conversion.plus = true; break;
        case ' ': conversion.space = true; break;
        case '#': conversion.alternate = true; break;
        default: conversion.zeros = true; break;
        }
    }
    if (!read_field(pattern, at, conversion.width)) return false;
    if (at < pattern.size() && pattern[at] == '.') {
        size_t precision = 0;
        if (!read_field(pattern, ++at, precision)) return false;
        conversion.precision = static_cast<int>(precision);
    }
    if (longAllowed && at < pattern.size() && pattern[at] == 'l') ++at;
    if (at >= pattern.size() || std::strchr(letters, pattern[at]) == nullptr) return false;
    conversion.letter = pattern[at];
    return true;
}

// Splits a pattern into literal text and its one conversion; false when it is
// not exactly one conversion of the given letters.
bool read_pattern(const std::string& pattern, const char* letters, bool longAllowed, Conversion& conversion) {
    std::string* literal = &conversion.before;
    bool found = false;
    for (size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') {
            *literal += pattern[at];
        } else if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
            *literal += '%';
            ++at;
        } else {
            if (found || !read_conversion(pattern, ++at, letters, longAllowed, conversion)) return false;
            found = true;
            literal = &conversion.after;
        }
    }
    return found;
}

const char* sign_of(const Conversion& conversion, bool negative) {
    if (negative) return "-";
    if (conversion.plus) return "+";
    return conversion.space ? " " : "";
}

// Sign and digits filled out to the width as printf does: spaces behind with
// '-', zeros between sign and digits with '0' where zeros may stand, else
// spaces in front.
std::string padded(const Conversion& conversion, const std::string& sign, const std::string& digits,
                   bool zerosAllowed) {
    const size_t length = sign.size() + digits.size();
    const size_t fill = conversion.width > length ? conversion.width - length : 0;
    std::string text;
    if (conversion.left) return text.append(sign).append(digits).append(fill, ' ');
    if (conversion.zeros && zerosAllowed) return text.append(sign).append(fill, '0').append(digits);
    return text.append(fill, ' ').append(sign).append(digits);
}

std::string conversion_text(const Conversion& conversion, long value) {
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // A precision gives the fewest digits; a zero precision writes 0 as nothing.
    std::string digits = conversion.precision == 0 && magnitude == 0 ? std::string() : std::to_string(magnitude);
    if (conversion.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(conversion.precision) - digits.size(), '0');
    return padded(conversion, sign_of(conversion, value < 0), digits, conversion.precision < 0);
}

// The value with its sign always written, so that the sign can be set apart.
int print_signed_real(char* out, size_t size, char letter, bool alternate, int precision, double value) {
    switch (letter) {
    case 'e':
        return alternate ? std::snprintf(out, size, "%+#.*e", precision, value)
                         : std::snprintf(out, size, "%+.*e", precision, value);
    case 'g':
        return alternate ? std::snprintf(out, size, "%+#.*g", precision, value)
                         : std::snprintf(out, size, "%+.*g", precision, value);
    default:
        return alternate ? std::snprintf(out, size, "%+#.*f", precision, value)
                         : std::snprintf(out, size, "%+.*f", precision, value);
    }
}

std::string conversion_text(const Conversion& conversion, double value) {
    // Room for the largest double with the largest precision, written in full.
    char buffer[1400];
    const int precision = conversion.precision < 0 ? 6 : conversion.precision;
    const int length =
        print_signed_real(buffer, sizeof buffer, conversion.letter, conversion.alternate, precision, value);
    if (length < 1 || static_cast<size_t>(length) >= sizeof buffer) return std::string();
    // An infinity or NaN is never filled with zeros.
    return padded(conversion, sign_of(conversion, buffer[0] == '-'), buffer + 1, std::isfinite(value));
}

template <class Value>
std::string by_pattern(Value value, const std::string& pattern, const char* letters, bool longAllowed,
                       char plainLetter) {
    Conversion conversion;
    if (!read_pattern(pattern, letters, longAllowed, conversion)) {
        conversion = Conversion();
        conversion.letter = plainLetter;
    }
    return conversion.before + conversion_text(conversion, value) + conversion.after;
}

}  // namespace

std::string int_by_pattern(int value, const std::string& pattern) {
    return by_pattern(static_cast<long>(value), pattern, "di", false, 'd');
}

std::string long_by_pattern(long value, const std::string& pattern) {
    return by_pattern(value, pattern, "di", true, 'd');
}

std::string real_by_pattern(double value, const std::string& pattern) {
    return by_pattern(value, pattern, "feg", false, 'f');
}
