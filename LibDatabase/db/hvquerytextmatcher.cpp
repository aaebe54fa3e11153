/*
 * Decides whether a whole value matches a regular expression, ignoring case. The constructor takes
 * one ".*" off each end of the pattern and notes whether the rest is plain text; if so, ASCII
 * values are compared byte by byte, and everything else goes to the QRegExp. The expression is
 * built for plain patterns too, because the choice also depends on each value.
 */
#include "LibDatabase/db/hvquerytextmatcher.h"

#include <QRegExp>
#include <QString>

#include <cstdint>
#include <cstring>

namespace {

const char kAnyText[] = ".*";

// Printable ASCII that stands for itself in the expression syntax. Tabs and
// other control characters are left to the expression.
bool is_plain_character(char c) {
    // The lower bound comes first for a reason: strchr would also find a zero byte, as the end of
    // its list.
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
    // Reads lower.size() bytes without a check, so the caller must make sure that many remain.
    for (std::size_t i = 0; i < lower.size(); ++i)
        if (lower_ascii(text[i]) != lower[i]) return false;
    return true;
}

char upper_ascii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether no byte of the text is beyond ASCII, eight at a time.
bool is_ascii(const char* text, std::size_t length) {
    // The top bit of each of the eight bytes; it is set just in bytes beyond ASCII.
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
    // Cut at the first zero byte, as the text given to the expression is.
    std::string middle(pattern.c_str());
    m_anyBefore = starts_with_any(middle);
    if (m_anyBefore) middle.erase(0, 2);
    // Tested after the front is gone, so that a lone ".*" is not counted at both ends.
    m_anyAfter = ends_with_any(middle);
    if (m_anyAfter) middle.erase(middle.size() - 2);
    // An escaped dot, as in "a\.*", leaves its backslash behind here, which is not plain, so the
    // expression decides.
    m_plainSearch = is_plain_text(middle);
    for (char c : middle) m_lowerText += lower_ascii(c);
}

HVQueryTextMatcher::~HVQueryTextMatcher() = default;

bool HVQueryTextMatcher::matches(const std::string& value) const {
    const char* text = value.c_str();
    const char* zero = static_cast<const char*>(std::memchr(text, '\0', value.size()));
    const std::size_t length = zero == nullptr ? value.size() : static_cast<std::size_t>(zero - text);
    // lower_ascii folds A to Z alone; letters beyond ASCII need the expression.
    if (m_plainSearch && is_ascii(text, length)) return plain_matches(text, length);
    return m_expression->exactMatch(QString::fromUtf8(text));
}

bool HVQueryTextMatcher::plain_matches(const char* text, std::size_t length) const {
    const std::size_t wanted = m_lowerText.size();
    if (length < wanted) return false;
    // Equal length is required because exactMatch, too, must cover the whole value.
    if (!m_anyBefore && !m_anyAfter) return length == wanted && equal_at(text, m_lowerText);
    if (!m_anyBefore) return equal_at(text, m_lowerText);
    if (!m_anyAfter) return equal_at(text + length - wanted, m_lowerText);
    // Reached with ".*.*", which leaves nothing to look for: even an empty value matches.
    if (wanted == 0) return true;
    // Only where the first letter stands, in either case, is the rest compared.
    const char first = m_lowerText[0];
    const char firstUpper = upper_ascii(first);
    // The bound keeps equal_at inside the value: 3 letters wanted in 5 are tried at 0, 1 and 2.
    for (std::size_t at = 0; at + wanted <= length; ++at)
        if ((text[at] == first || text[at] == firstUpper) && equal_at(text + at, m_lowerText)) return true;
    return false;
}
