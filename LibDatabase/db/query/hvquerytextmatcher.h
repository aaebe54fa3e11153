#ifndef HVQUERYTEXTMATCHER_H
#define HVQUERYTEXTMATCHER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class QRegExp;

// A regular expression of the query language, compiled once and matched
// against the whole of many values, ignoring letter case. A pattern that is a
// plain text with ".*" or nothing at either end is searched for as that text
// in values made of ASCII, which answers the same as the expression; other
// patterns and values go to the compiled expression. As in the expression, a
// pattern and a value end at a zero byte.
class HVQueryTextMatcher {
public:
    explicit HVQueryTextMatcher(const std::string& pattern);
    ~HVQueryTextMatcher();
    HVQueryTextMatcher(const HVQueryTextMatcher&) = delete;
    HVQueryTextMatcher& operator=(const HVQueryTextMatcher&) = delete;

    const std::string& pattern() const { return m_pattern; }
    bool is_plain_search() const { return m_plainSearch; }
    bool matches(const std::string& value) const;

private:
    bool plain_matches(const char* value, std::size_t length) const;
    std::uint64_t first_letter_places(const char* text) const;

    std::string m_pattern;
    bool m_plainSearch = false;
    bool m_anyBefore = false;
    bool m_anyAfter = false;
    std::string m_lowerText;  // the plain text, in lower case
    std::uint64_t m_firstLetterWord = 0;  // its first letter, case bit set, in every byte
    std::unique_ptr<QRegExp> m_expression;
};

#endif
