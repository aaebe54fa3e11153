// The token list of the small text languages: the scanner's readers and the parser's front.
#include "LibCore/textstr/hvtokenset.h"

#include "LibCore/debug/hvdump.h"

#include <cctype>
#include <ostream>

namespace {

// Turns source text into tokens with line numbers and lets a parser take them off either end. A
// scanner passes a position to a reader, which appends what it read and returns where to go on; on
// the parser's side pop_front(), pop_back(), take_char() and take_text() first drop the space
// tokens in their way. Two parallel deques hold the tokens and their numbers, so a push or removal
// must change both. Space tokens are recognised by this exact text, so a pushed " " counts as one
// too.
const char* const kSpaceToken = " ";

bool is_space_token(const std::string& token) { return token == kSpaceToken; }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_word_byte(char c) { return is_ascii_letter(c) || c == '_'; }

bool is_identifier_byte(char c) { return is_word_byte(c) || is_ascii_digit(c); }

bool is_skipped_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A position outside the text reads nothing.
bool in_text(const std::string& text, int pos) {
    return pos >= 0 && static_cast<size_t>(pos) < text.size();
}

char to_upper_ascii(char c) { return is_ascii_letter(c) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c; }

}  // namespace

HVTokenSet::HVTokenSet() = default;

HVTokenSet::~HVTokenSet() = default;

void HVTokenSet::clear() {
    m_token.clear();
    m_lineNo.clear();
}

int HVTokenSet::size() const { return static_cast<int>(m_token.size()); }

void HVTokenSet::push(const std::string& token, int line) {
    m_token.push_back(token);
    m_lineNo.push_back(line);
}

void HVTokenSet::push_char(char c, int line) { push(std::string(1, c), line); }

// Takes bytes while accept agrees and pushes them as one token. With no match it pushes an empty
// token and returns pos unchanged, so the scanner must itself move on or it would stay at the same
// byte.
int HVTokenSet::read_run(const std::string& text, int pos, bool upper, int line, ByteTest accept) {
    std::string token;
    while (in_text(text, pos) && accept(text[pos])) {
        token += upper ? to_upper_ascii(text[pos]) : text[pos];
        ++pos;
    }
    push(token, line);
    return pos;
}

int HVTokenSet::read_word(const std::string& text, int pos, bool upper, int line) {
    return read_run(text, pos, upper, line, is_word_byte);
}

int HVTokenSet::read_identifier(const std::string& text, int pos, bool upper, int line) {
    return read_run(text, pos, upper, line, is_identifier_byte);
}

int HVTokenSet::read_integer(const std::string& text, int pos, int line) {
    std::string token;
    if (in_text(text, pos) && text[pos] == '-') {
        token += '-';
        ++pos;
    }
    while (in_text(text, pos) && is_ascii_digit(text[pos])) {
        token += text[pos];
        ++pos;
    }
    // A lone '-' is pushed as it stands: "-12a" gives "-12" and stops at the 'a', "-a" gives "-".
    push(token, line);
    return pos;
}

int HVTokenSet::skip_space(const std::string& text, int pos, int& lineFeeds) const {
    lineFeeds = 0;
    while (in_text(text, pos) && is_skipped_space(text[pos])) {
        if (text[pos] == '\n') ++lineFeeds;
        ++pos;
    }
    return pos;
}

int HVTokenSet::read_space(const std::string& text, int pos) {
    int lineFeeds = 0;
    const int end = skip_space(text, pos, lineFeeds);
    if (end != pos) push(kSpaceToken, lineFeeds);
    return end;
}

int HVTokenSet::read_space_counting(const std::string& text, int pos, int& line) {
    int lineFeeds = 0;
    const int end = skip_space(text, pos, lineFeeds);
    if (end != pos) {
        line += lineFeeds;
        push(kSpaceToken, line);
    }
    return end;
}

std::string& HVTokenSet::front(std::string& out) const {
    out = m_token.empty() ? std::string() : m_token.front();
    return out;
}

// Not const, because leading space tokens are removed for good to reach the token whose line is
// wanted; 0 is returned when none is left.
int HVTokenSet::front_line() {
    drop_leading_space();
    return m_lineNo.empty() ? 0 : m_lineNo.front();
}

// Looks at the very first token without stepping over space, so a leading space token gives false;
// an empty token gives true.
bool HVTokenSet::front_is_alpha() const {
    if (m_token.empty()) return false;
    for (char c : m_token.front())
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

bool HVTokenSet::front_is_integer() const {
    if (m_token.empty()) return false;
    const std::string& token = m_token.front();
    for (size_t i = 0; i < token.size(); ++i) {
        // The sign is accepted without digits after it, so "-" passes, as does an empty token.
        if (i == 0 && token[i] == '-') continue;
        if (!is_ascii_digit(token[i])) return false;
    }
    return true;
}

std::string& HVTokenSet::last_word(std::string& out) const {
    out.clear();
    for (auto it = m_token.rbegin(); it != m_token.rend(); ++it) {
        if (!is_space_token(*it)) {
            out = *it;
            break;
        }
    }
    return out;
}

int HVTokenSet::leading_space_count() const {
    int count = 0;
    while (count < size() && is_space_token(m_token[count])) ++count;
    return count;
}

int HVTokenSet::trailing_space_count() const {
    int count = 0;
    while (count < size() && is_space_token(m_token[m_token.size() - 1 - count])) ++count;
    return count;
}

// The count must lie between 0 and size(), as erasing past the end is undefined; callers pass a
// counted or checked number.
void HVTokenSet::drop_front(int count) {
    m_token.erase(m_token.begin(), m_token.begin() + count);
    m_lineNo.erase(m_lineNo.begin(), m_lineNo.begin() + count);
}

void HVTokenSet::drop_leading_space() { drop_front(leading_space_count()); }

void HVTokenSet::drop_trailing_space() {
    const int count = trailing_space_count();
    m_token.erase(m_token.end() - count, m_token.end());
    m_lineNo.erase(m_lineNo.end() - count, m_lineNo.end());
}

std::string& HVTokenSet::take_leading_space(std::string& out) {
    const int count = leading_space_count();
    out.assign(count, ' ');
    drop_front(count);
    return out;
}

std::string& HVTokenSet::take_trailing_space(std::string& out) {
    out.assign(trailing_space_count(), ' ');
    drop_trailing_space();
    return out;
}

std::string& HVTokenSet::pop_front(std::string& out) {
    drop_leading_space();
    out.clear();
    if (m_token.empty()) return out;
    out = m_token.front();
    drop_front(1);
    return out;
}

std::string& HVTokenSet::pop_back(std::string& out) {
    drop_trailing_space();
    out.clear();
    if (m_token.empty()) return out;
    out = m_token.back();
    m_token.pop_back();
    m_lineNo.pop_back();
    return out;
}

bool HVTokenSet::take_char(char c) {
    drop_leading_space();
    // The whole token must be this one character: '<' does not take a "<=" token. Leading space is
    // gone even on a miss.
    if (m_token.empty() || m_token.front() != std::string(1, c)) return false;
    drop_front(1);
    return true;
}

bool HVTokenSet::take_text(const std::string& text) {
    drop_leading_space();
    if (m_token.empty()) return false;
    // Tokens are joined until they are at least as long as text, so "<=" is found as one token or
    // as "<" and "=". The match must end at a token's end: "ab" is not taken from "abc", and
    // nothing but leading space is removed then.
    std::string joined;
    int count = 0;
    while (count < size() && joined.size() < text.size()) joined += m_token[count++];
    if (joined != text) return false;
    drop_front(count);
    return true;
}

std::ostream& HVTokenSet::dump(std::ostream& out, int indent) const {
    HVDump d("HVTokenSet", &out, indent);
    for (size_t i = 0; i < m_token.size(); ++i) d.add("m_token", m_token[i], static_cast<int>(i));
    for (size_t i = 0; i < m_lineNo.size(); ++i) d.add("m_lineNo", std::to_string(m_lineNo[i]), static_cast<int>(i));
    return out;
}
