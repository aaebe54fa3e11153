// The tokeniser of the definition languages: tokens with their lines, comments,
// quoted strings, raw blocks.
#include "LibDatabase/db/spec/hvdbparser.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibDatabase/db/hvdbconstants.h"

#include <cstdio>
#include <ostream>

namespace {

const char kQuote = '"';

bool is_identifier_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_blank_char(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool marker_at(const std::string& text, int pos, const std::string& marker) {
    return text.compare(static_cast<size_t>(pos), marker.size(), marker) == 0;
}

// Where a token is read from and the line counter, which advances with every raw
// line end: inside quoted strings and after a raw block's opening marker too, so
// that every token carries the line it stands on (an escaped "\n" is no line end).
struct Scan {
    const std::string& text;
    int pos;
    int line;

    int size() const { return static_cast<int>(text.size()); }
};

// '#' and the rest of the line as its comment text, both on the line of the '#';
// the line end is taken too.
void read_comment(HVTokenSet& tokens, Scan& scan) {
    tokens.push_char('#', scan.line);
    std::string comment;
    const int end = extract_until_char(scan.text, comment, '\n', scan.pos + 1);
    tokens.push(comment, scan.line);
    ++scan.line;
    scan.pos = end + 1;
}

// Takes the last quoted string (or raw block) back off the list, trailing blanks
// and closing quote first, and answers its content; its opening quote stays and
// opens the joined string. A content of one space reads as a blank token, hence
// the two ways of taking it.
std::string reopen_last_string(HVTokenSet& tokens) {
    std::string dropped;
    tokens.take_trailing_space(dropped);
    tokens.pop_back(dropped);
    std::string content;
    if (tokens.take_trailing_space(content).empty()) tokens.pop_back(content);
    return content;
}

// The content of a quoted string after its opening quote, decoded: a backslash
// starts an escape unless a backslash stands before it, and only that raw
// predecessor counts, so "\\n" gives one line end and "\\"" does not end the
// string. Answers whether a closing quote ended it.
bool read_quoted_content(Scan& scan, std::string& content) {
    bool appendedBackslash = false;
    for (++scan.pos; scan.pos < scan.size(); ++scan.pos) {
        const char c = scan.text[scan.pos];
        const bool escaped = scan.text[scan.pos - 1] == '\\';
        if (c == kQuote && !escaped) {
            ++scan.pos;
            return true;
        }
        if (c == '\n') ++scan.line;
        if (c == 'n' && escaped) {
            if (appendedBackslash)
                content.back() = '\n';
            else
                content += '\n';
            appendedBackslash = false;
        } else if (c == '\\' && !escaped) {
            appendedBackslash = false;
        } else {
            content += c;
            appendedBackslash = c == '\\';
        }
    }
    return false;
}

// A quoted string, joined to the string or raw block before it when only blanks
// stand between. Answers whether it was closed.
bool read_quoted(HVTokenSet& tokens, Scan& scan, bool joinLast) {
    std::string content;
    if (joinLast)
        content = reopen_last_string(tokens);
    else
        tokens.push_char(kQuote, scan.line);
    const bool closed = read_quoted_content(scan, content);
    tokens.push(content, scan.line);
    if (closed) tokens.push_char(kQuote, scan.line);
    return closed;
}

// A raw block: the text as it stands up to the closing marker (whose first
// character has no backslash before it) or the end of the text. A line end right
// after the opening marker is not part of it.
void read_raw_block(HVTokenSet& tokens, Scan& scan) {
    tokens.push_char(kQuote, scan.line);
    scan.pos += static_cast<int>(HVDBRaw_Open.size());
    if (scan.pos < scan.size() && scan.text[scan.pos] == '\n') {
        ++scan.line;
        ++scan.pos;
    }
    std::string content;
    for (; scan.pos < scan.size(); ++scan.pos) {
        const char c = scan.text[scan.pos];
        if (marker_at(scan.text, scan.pos, HVDBRaw_Close) && scan.text[scan.pos - 1] != '\\') {
            scan.pos += static_cast<int>(HVDBRaw_Close.size());
            break;
        }
        if (c == '\n') ++scan.line;
        content += c;
    }
    tokens.push(content, scan.line);
    tokens.push_char(kQuote, scan.line);
}

}  // namespace

HVDBParser::HVDBParser() = default;

HVDBParser::~HVDBParser() = default;

int HVDBParser::tokenise(const std::string& text) {
    clear();
    Scan scan{text, 0, 1};
    // The last token that is not a blank closes a quoted string or a raw block.
    bool afterString = false;
    while (scan.pos < scan.size()) {
        const char c = text[scan.pos];
        if (is_blank_char(c)) {
            scan.pos = read_space_counting(text, scan.pos, scan.line);
            continue;
        }
        bool closesString = false;
        if (c == '#') {
            read_comment(*this, scan);
        } else if (c == kQuote) {
            closesString = read_quoted(*this, scan, afterString);
        } else if (marker_at(text, scan.pos, HVDBRaw_Open)) {
            read_raw_block(*this, scan);
            closesString = true;
        } else if (is_identifier_char(c)) {
            scan.pos = read_identifier(text, scan.pos, false, scan.line);
        } else {
            push_char(c, scan.line);
            ++scan.pos;
        }
        afterString = closesString;
    }
    std::string leading;
    take_leading_space(leading);
    return HVErrC_ok;
}

bool HVDBParser::front_is_identifier() {
    std::string token;
    take_leading_space(token);
    front(token);
    return !token.empty() && is_identifier(token);
}

bool HVDBParser::is_identifier(const std::string& text) {
    for (char c : text)
        if (!is_identifier_char(c)) return false;
    return true;
}

std::string HVDBParser::error_prefix(const std::string& fileName, int fileLine, const std::string& name,
                                     int line) {
    // At most 511 characters, as the editors that show the messages expect.
    char buffer[512];
    if (fileName.empty())
        std::snprintf(buffer, sizeof buffer, "%s:%d: error ", name.c_str(), line);
    else
        std::snprintf(buffer, sizeof buffer, "%s:%d: error ", fileName.c_str(), fileLine + line);
    return buffer;
}

std::ostream& HVDBParser::dump(std::ostream& out, int indent) const {
    HVDump d("HVDBParser", &out, indent);
    d.write_line("Base Class");
    return HVTokenSet::dump(*d.stream(), d.indent() + 1);
}
