// The user's number format as a value a worker thread can copy, and reading numbers with it.
#include "LibDate/date/hvnumberformat.h"

#include "LibCore/textstr/extract.h"
#include "LibDate/date/hvlocale.h"

#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace {
using ShortClasses = std::array<unsigned char, 256>;
enum ShortClass : unsigned char { kRefused, kDigit, kPoint, kMinus };

void remove_all(std::string& text, const std::string& what) {
    if (!what.empty()) replace_all(text, what, "");
}

// A short decimal ("-12.5": at most 15 digits, no exponent) is its digits as a
// whole number over a power of ten, both exact doubles, so the one division
// rounds to the nearest double as strtod does. False for any other text, and
// for one holding a character the classes refuse.
bool read_short_decimal(const std::string& text, const ShortClasses& classes, double& value) {
    static const double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto is = [&classes, &at, end](ShortClass kind) {
        return at != end && classes[static_cast<unsigned char>(*at)] == kind;
    };
    const bool negative = is(kMinus);
    if (negative) ++at;
    // Unsigned, so that a long run of digits wraps instead of overflowing
    // before the count refuses it.
    std::uint64_t digits = 0;
    const auto read_digits = [&] {
        const char* const first = at;
        for (; is(kDigit); ++at) digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
        return at - first;
    };
    std::ptrdiff_t count = read_digits();
    std::ptrdiff_t fraction = 0;
    if (is(kPoint)) {
        ++at;
        fraction = read_digits();
        count += fraction;
    }
    if (at != end || count == 0 || count > 15) return false;
    value = static_cast<double>(static_cast<long long>(digits)) / kPowers[fraction];
    if (negative) value = -value;
    return true;
}

ShortClasses short_classes(const std::bitset<256>& refused) {
    ShortClasses classes{};
    for (char c = '0'; c <= '9'; ++c) classes[static_cast<unsigned char>(c)] = kDigit;
    classes['.'] = kPoint;
    classes['-'] = kMinus;
    for (std::size_t c = 0; c < classes.size(); ++c)
        if (refused.test(c)) classes[c] = kRefused;
    return classes;
}

// What strtod reads; a text that is one whole finite decimal number (the usual
// cell) is read by from_chars, which gives the same nearest double far faster.
double read_plain(const std::string& plain) {
    if (plain.empty()) return 0.0;
    double value = 0;
    static const ShortClasses kPlain = short_classes(std::bitset<256>());
    if (read_short_decimal(plain, kPlain, value)) return value;
    const char* const end = plain.data() + plain.size();
    const std::from_chars_result read = std::from_chars(plain.data(), end, value);
    if (read.ec == std::errc() && read.ptr == end && std::isfinite(value)) return value;
    return std::strtod(plain.c_str(), nullptr);
}
}  // namespace

HVNumberFormat::HVNumberFormat(const HVLocale& locale)
    : m_currency(locale.currency()), m_groupSep(locale.group_separator()), m_decimal(locale.decimal_point()) {
    for (const char c : {' ', '%'}) m_partStart.set(static_cast<unsigned char>(c));
    for (const std::string* part : {&m_currency, &m_groupSep, &m_decimal})
        if (!part->empty() && (part != &m_decimal || *part != "."))
            m_partStart.set(static_cast<unsigned char>((*part)[0]));
    m_shortClass = short_classes(m_partStart);
}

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

// Nothing of the text would be removed or replaced to make it plain. One pass:
// only a character that begins such a part is looked at closer.
bool HVNumberFormat::is_plain(const std::string& text) const {
    for (std::size_t at = 0; at < text.size(); ++at)
        if (m_partStart.test(static_cast<unsigned char>(text[at])) && part_at(text, at)) return false;
    return true;
}

bool HVNumberFormat::part_at(const std::string& text, std::size_t at) const {
    const auto starts = [&text, at](const std::string& part) {
        return !part.empty() && text.compare(at, part.size(), part) == 0;
    };
    return text[at] == ' ' || text[at] == '%' || starts(m_currency) || starts(m_groupSep) ||
           (m_decimal != "." && starts(m_decimal));
}

double HVNumberFormat::read_c_number(const std::string& text) { return read_plain(text); }

double HVNumberFormat::parse_real(const std::string& text) const {
    // The usual cell, a short decimal without any part to clean away, is read
    // in the pass that finds it plain: it is what reading its plain text gives.
    double value = 0;
    if (read_short_decimal(text, m_shortClass, value)) return value;
    // Imports read many cells that are plain already: they skip the copy.
    return is_plain(text) ? read_plain(text) : read_plain(to_plain_number(text));
}
