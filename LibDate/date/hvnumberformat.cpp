#include "LibDate/date/hvnumberformat.h"

#include "LibCore/textstr/extract.h"
#include "LibDate/date/hvlocale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {
void remove_all(std::string& text, const std::string& what) {
    if (!what.empty()) replace_all(text, what, "");
}

// What strtod reads; a text that is one whole finite decimal number (the usual
// cell) is read by from_chars, which gives the same nearest double far faster.
double read_plain(const std::string& plain) {
    if (plain.empty()) return 0.0;
    const char* const end = plain.data() + plain.size();
    double value = 0;
    const std::from_chars_result read = std::from_chars(plain.data(), end, value);
    if (read.ec == std::errc() && read.ptr == end && std::isfinite(value)) return value;
    return std::strtod(plain.c_str(), nullptr);
}
}  // namespace

HVNumberFormat::HVNumberFormat(const HVLocale& locale)
    : m_currency(locale.currency()), m_groupSep(locale.group_separator()), m_decimal(locale.decimal_point()) {}

std::string HVNumberFormat::plain_number(const std::string& text, const std::string& currency,
                                         const std::string& groupSeparator, const std::string& decimalPoint) {
    std::string result = text;
    remove_all(result, currency);
    remove_all(result, " ");
    remove_all(result, groupSeparator);
    if (!decimalPoint.empty() && decimalPoint != ".") {
        for (size_t at = result.find(decimalPoint); at != std::string::npos; at = result.find(decimalPoint, at + 1))
            result.replace(at, decimalPoint.size(), ".");
    }
    remove_all(result, "%");
    return result;
}

std::string HVNumberFormat::to_plain_number(const std::string& text) const {
    return plain_number(text, m_currency, m_groupSep, m_decimal);
}

// Nothing of the text would be removed or replaced to make it plain.
bool HVNumberFormat::is_plain(const std::string& text) const {
    const auto absent = [&text](const std::string& part) { return part.empty() || text.find(part) == std::string::npos; };
    // One pass over the text: find_first_of looks each character up in the set.
    const bool blankOrPercent =
        std::any_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '%'; });
    return !blankOrPercent && absent(m_currency) && absent(m_groupSep) &&
           ((m_decimal.size() == 1 && m_decimal[0] == '.') || absent(m_decimal));
}

double HVNumberFormat::parse_real(const std::string& text) const {
    // Imports read many cells that are plain already: they skip the copy.
    return is_plain(text) ? read_plain(text) : read_plain(to_plain_number(text));
}
