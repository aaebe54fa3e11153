#include "LibDate/date/hvnumberformat.h"

#include "LibCore/textstr/extract.h"
#include "LibDate/date/hvlocale.h"

#include <cstdlib>

namespace {
void remove_all(std::string& text, const std::string& what) {
    if (!what.empty()) replace_all(text, what, "");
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

double HVNumberFormat::parse_real(const std::string& text) const {
    const std::string plain = to_plain_number(text);
    return plain.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr);
}
