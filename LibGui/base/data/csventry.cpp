// One field of a table file, quoted, and kept from running as a spreadsheet formula.
#include "LibGui/base/data/csventry.h"

#include "LibCore/textstr/csvtext.h"

#include <cctype>

namespace {

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A signed number as spreadsheets show them: digits with group commas and one
// decimal point, and an exponent; such a text stays as it is.
bool reads_as_number(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c))
            digits = true;
        else if (c == ',' && digits && !point)
            continue;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (i == text.size() || !is_digit(text[i])) return false;
        while (i < text.size() && is_digit(text[i])) ++i;
    }
    return i == text.size();
}

bool starts_formula(const std::string& text) {
    if (text.empty()) return false;
    switch (text[0]) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
            return !reads_as_number(text);
        default:
            return false;
    }
}

}  // namespace

std::string& write_csv_entry(std::string& line, const std::string& text) {
    std::string quoted;
    line += csv_quote(quoted, starts_formula(text) ? "'" + text : text);
    line += ',';
    return line;
}
