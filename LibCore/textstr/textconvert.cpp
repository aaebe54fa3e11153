#include "LibCore/textstr/textconvert.h"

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
    return text.empty() ? defaultValue : std::atoi(text.c_str());
}

long text_to_long(const std::string& text, long defaultValue) {
    return text.empty() ? defaultValue : std::atol(text.c_str());
}

double text_to_double(const std::string& text, double defaultValue) {
    return text.empty() ? defaultValue : std::atof(text.c_str());
}

bool text_to_bool(const std::string& text, bool defaultValue) {
    return text.empty() ? defaultValue : std::atoi(text.c_str()) != 0;
}
