#include "LibCore/textstr/textconvert.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The format is a program constant chosen by the caller, never outside text.
template <typename T>
std::string& print_into(std::string& output, const std::string& format, const char* fallback,
                        T value) {
    char buffer[100];
    const char* used = format.empty() ? fallback : format.c_str();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int written = std::snprintf(buffer, sizeof buffer, used, value);
#pragma GCC diagnostic pop
    output.assign(written < 0 ? "" : buffer);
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
    return print_into(output, format, "%d", value);
}

std::string& long_to_text(std::string& output, long value, const std::string& format) {
    return print_into(output, format, "%ld", value);
}

std::string& format_double_unless(std::string& output, double value, const std::string& format,
                                  double blankValue) {
    if (value == blankValue) {
        output.clear();
        return output;
    }
    return print_into(output, format, "%f", value);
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
