#include "LibObject/object/hvsrltext.h"

#include <charconv>

void hv_srl_write_value(std::ostream& out, double value) {
    char buffer[400];  // fixed notation of the largest double with some decimals
    char* const end = buffer + sizeof buffer;
    const std::to_chars_result result =
        (out.flags() & std::ios::fixed)
            ? std::to_chars(buffer, end, value, std::chars_format::fixed,
                            static_cast<int>(out.precision()))
            : std::to_chars(buffer, end, value);
    if (result.ec == std::errc())
        out.write(buffer, result.ptr - buffer);
    else
        out << value;
}

void hv_srl_write_value(std::ostream& out, int value) {
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.write(buffer, result.ptr - buffer);
}

void hv_srl_write_value(std::ostream& out, char value) { out.put(value); }

void hv_srl_write_value(std::ostream& out, bool value) { out.put(value ? '1' : '0'); }

bool hv_srl_read_value(std::istream& in, char& value) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    value = static_cast<char>(c);
    return true;
}

bool hv_srl_read_value(std::istream& in, bool& value) {
    bool parsed = false;
    if (!(in >> parsed)) return false;
    value = parsed;
    return true;
}

std::string hv_srl_read_rule_text(std::istream& in) {
    std::string text;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        text += static_cast<char>(c);
        if (c == ';') break;
    }
    return text;
}
