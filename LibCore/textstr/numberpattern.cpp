// One number written through a printf-like pattern from outside, checked before use.
#include "LibCore/textstr/numberpattern.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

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
void append_padded(std::string& text, const Conversion& conversion, std::string_view sign, std::string_view digits,
                   bool zerosAllowed) {
    const size_t length = sign.size() + digits.size();
    const size_t fill = conversion.width > length ? conversion.width - length : 0;
    if (conversion.left)
        text.append(sign).append(digits).append(fill, ' ');
    else if (conversion.zeros && zerosAllowed)
        text.append(sign).append(fill, '0').append(digits);
    else
        text.append(fill, ' ').append(sign).append(digits);
}

void append_conversion(std::string& text, const Conversion& conversion, long value) {
    const unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // A precision gives the fewest digits; a zero precision writes 0 as nothing.
    std::string digits = conversion.precision == 0 && magnitude == 0 ? std::string() : std::to_string(magnitude);
    if (conversion.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(conversion.precision) - digits.size(), '0');
    append_padded(text, conversion, sign_of(conversion, value < 0), digits, conversion.precision < 0);
}

// printf's letters and the forms of std::to_chars: for the same precision
// both give the same digits, and to_chars needs no pattern text.
std::chars_format form_of(char letter) {
    switch (letter) {
    case 'e': return std::chars_format::scientific;
    case 'g': return std::chars_format::general;
    default: return std::chars_format::fixed;
    }
}

// The value with its sign always written, so that the sign can be set apart.
// Used where to_chars has no form: the '#' flag, infinities and NaN.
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

// Room for the largest double with the largest precision, written in full.
const size_t kRealRoom = 1400;

// A written real: its sign apart from its digits, which point into a buffer.
// No digits when they did not fit.
struct RealText {
    bool negative = false;
    std::string_view digits;
};

RealText real_text(char (&buffer)[kRealRoom], const Conversion& conversion, double value) {
    const int precision = conversion.precision < 0 ? 6 : conversion.precision;
    if (conversion.alternate || !std::isfinite(value)) {
        const int length =
            print_signed_real(buffer, kRealRoom, conversion.letter, conversion.alternate, precision, value);
        if (length < 1 || static_cast<size_t>(length) >= kRealRoom) return RealText();
        return {buffer[0] == '-', std::string_view(buffer + 1, static_cast<size_t>(length) - 1)};
    }
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + kRealRoom, value, form_of(conversion.letter), precision);
    if (written.ec != std::errc()) return RealText();
    const bool negative = buffer[0] == '-';
    const char* first = negative ? buffer + 1 : buffer;
    return {negative, std::string_view(first, static_cast<size_t>(written.ptr - first))};
}

void append_conversion(std::string& text, const Conversion& conversion, double value) {
    char buffer[kRealRoom];
    const RealText real = real_text(buffer, conversion, value);
    if (real.digits.empty()) return;
    // An infinity or NaN is never filled with zeros.
    append_padded(text, conversion, sign_of(conversion, real.negative), real.digits, std::isfinite(value));
}

template <class Value>
std::string by_pattern(Value value, const std::string& pattern, const char* letters, bool longAllowed,
                       char plainLetter) {
    Conversion conversion;
    if (!read_pattern(pattern, letters, longAllowed, conversion)) {
        conversion = Conversion();
        conversion.letter = plainLetter;
    }
    std::string text = std::move(conversion.before);
    append_conversion(text, conversion, value);
    text.append(conversion.after);
    return text;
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
