// A query's regular expression compiled once, plain texts searched for directly.
#include "LibDatabase/db/query/hvquerytextmatcher.h"

#include <QRegExp>
#include <QString>

#include <cstdint>
#include <cstring>

namespace {

const char kAnyText[] = ".*";

// Printable ASCII that stands for itself in the expression syntax. Tabs and
// other control characters are left to the expression.
bool is_plain_character(char c) {
    return c >= 0x20 && c <= 0x7e && std::strchr("\\^$.[](){}*+?|", c) == nullptr;
}

bool is_plain_text(const std::string& text) {
    for (char c : text)
        if (!is_plain_character(c)) return false;
    return true;
}

char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the bytes at text equal the lower-case plain text, in either case.
bool equal_at(const char* text, const std::string& lower) {
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (lower_ascii(text[i]) != lower[i]) return false;
    return true;
}

// Whether no byte of the text is beyond ASCII, eight at a time.
bool is_ascii(const char* text, std::size_t length) {
    const std::uint64_t kHighBits = 0x8080808080808080ull;
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + at, 8);
        if ((word & kHighBits) != 0) return false;
    }
    for (; at < length; ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
    return true;
}

bool starts_with_any(const std::string& text) {
    return text.compare(0, 2, kAnyText) == 0;
}

bool ends_with_any(const std::string& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, kAnyText) == 0;
}

}  // namespace

HVQueryTextMatcher::HVQueryTextMatcher(const std::string& pattern)
    : m_pattern(pattern),
      m_expression(new QRegExp(QString::fromUtf8(pattern.c_str()), Qt::CaseInsensitive, QRegExp::RegExp)) {
    std::string middle(pattern.c_str());
    m_anyBefore = starts_with_any(middle);
    if (m_anyBefore) middle.erase(0, 2);
    m_anyAfter = ends_with_any(middle);
    if (m_anyAfter) middle.erase(middle.size() - 2);
    m_plainSearch = is_plain_text(middle);
    for (char c : middle) m_lowerText += lower_ascii(c);
    if (!m_lowerText.empty())
        m_firstLetterWord = 0x0101010101010101ull * (static_cast<unsigned char>(m_lowerText[0]) | 0x20u);
}

HVQueryTextMatcher::~HVQueryTextMatcher() = default;

bool HVQueryTextMatcher::matches(const std::string& value) const {
    const char* text = value.c_str();
    const char* zero = static_cast<const char*>(std::memchr(text, '\0', value.size()));
    const std::size_t length = zero == nullptr ? value.size() : static_cast<std::size_t>(zero - text);
    if (m_plainSearch && is_ascii(text, length)) return plain_matches(text, length);
    return m_expression->exactMatch(QString::fromUtf8(text));
}

bool HVQueryTextMatcher::plain_matches(const char* text, std::size_t length) const {
    const std::size_t wanted = m_lowerText.size();
    if (length < wanted) return false;
    if (!m_anyBefore && !m_anyAfter) return length == wanted && equal_at(text, m_lowerText);
    if (!m_anyBefore) return equal_at(text, m_lowerText);
    if (!m_anyAfter) return equal_at(text + length - wanted, m_lowerText);
    if (wanted == 0) return true;
    // Only where the first letter may stand, in either case, is the rest
    // compared; eight places are looked at in one step.
    const std::size_t last = length - wanted;
    for (std::size_t at = 0; at <= last;) {
        std::uint64_t candidates = 0;
        if (at + 8 <= length) candidates = first_letter_places(text + at);
        if (candidates == 0 && at + 8 <= length) {
            at += 8;
            continue;
        }
        if (candidates == 0) candidates = ~std::uint64_t(0);
        for (std::size_t i = 0; i < 8 && at + i <= last; ++i)
            if (((candidates >> (8 * i)) & 0x80) != 0 && equal_at(text + at + i, m_lowerText)) return true;
        at += 8;
    }
    return false;
}

// A byte with its high bit set for each of the eight bytes at text that,
// with the letter-case bit set, equals the first letter with that bit set:
// every place where the first letter stands in either case, and a few more,
// which the full compare turns down. Only for text of ASCII bytes.
std::uint64_t HVQueryTextMatcher::first_letter_places(const char* text) const {
    const std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t kHighBits = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, text, 8);
    const std::uint64_t differ = (word | kOnes * 0x20) ^ m_firstLetterWord;
    // Bytes of 0 (the same) become high-bit bytes; ASCII keeps the others clear.
    return (differ - kOnes) & ~differ & kHighBits;
}
