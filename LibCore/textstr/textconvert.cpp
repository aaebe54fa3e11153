// Numbers and booleans to text and back, held within their type's limits.
#include "LibCore/textstr/textconvert.h"

#include "LibCore/textstr/numberpattern.h"

#include <climits>
#include <cstdlib>

namespace {

// A number text stops at 99 characters, as in the 100-byte buffer it was once printed into.
const size_t kMostNumberCharacters = 99;

std::string& assign_number(std::string& output, const std::string& text) {
    output.assign(text, 0, kMostNumberCharacters);
    return output;
}

// The leading decimal number as atoi and atol read it, except that a number beyond
// the type stops at its limit: the C functions leave that case undefined, and a
// wrapped value would name some other record.
long leading_long(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

int leading_int(const std::string& text) {
    const long value = leading_long(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string& int_to_text(std::string& output, int value, const std::string& format) {
    return assign_number(output, int_by_pattern(value, format));
}

std::string& long_to_text(std::string& output, long value, const std::string& format) {
    return assign_number(output, long_by_pattern(value, format));
}

std::string& format_double_unless(std::string& output, double value, const std::string& format,
                                  double blankValue) {
    if (value == blankValue) {
        output.clear();
        return output;
    }
    return assign_number(output, real_by_pattern(value, format));
}

std::string& bool_to_text(std::string& output, bool value) {
    output.assign(value ? "1" : "0");
    return output;
}

int text_to_int(const std::string& text, int defaultValue) {
    return text.empty() ? defaultValue : leading_int(text);
}

long text_to_long(const std::string& text, long defaultValue) {
    return text.empty() ? defaultValue : leading_long(text);
}

double text_to_double(const std::string& text, double defaultValue) {
    return text.empty() ? defaultValue : std::strtod(text.c_str(), nullptr);
}

bool text_to_bool(const std::string& text, bool defaultValue) {
    return text.empty() ? defaultValue : leading_int(text) != 0;
}
