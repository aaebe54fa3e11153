// Plain quotes for typographic ones, and hard-wrapped or untidy white space made even.
#include "LibCore/textstr/whitespace.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_trailing_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Length of the well-formed UTF-8 sequence at i, 0 when none starts there.
size_t utf8_sequence_length(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// The plain quote for a typographic one: U+2018 and U+2019 give "'", U+201C and
// U+201D a double quote; 0 for any other sequence.
char plain_quote(const std::string& text, size_t i, size_t length) {
    if (length != 3 || text.compare(i, 2, "\xE2\x80") != 0) return 0;
    switch (static_cast<unsigned char>(text[i + 2])) {
    case 0x98:
    case 0x99: return '\'';
    case 0x9C:
    case 0x9D: return '"';
    default: return 0;
    }
}

// Typographic quotes made plain in UTF-8 text, where the lone Windows-1252
// bytes 0x91 to 0x94 of older text still count, but never a byte inside a
// UTF-8 character (the second byte of a Cyrillic or Hungarian letter).
std::string plain_quotes(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_sequence_length(text, i);
        if (length > 0) {
            const char quote = plain_quote(text, i, length);
            if (quote != 0) result += quote;
            else result.append(text, i, length);
            i += length;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x91 || byte == 0x92) result += '\'';
        else if (byte == 0x93 || byte == 0x94) result += '"';
        else result += text[i];
        ++i;
    }
    return result;
}

void trim_end(std::string& text) {
    std::string::size_type end = text.size();
    while (end > 0 && is_trailing_blank(text[end - 1])) --end;
    text.resize(end);
}

}  // namespace

std::string& make_quotes_plain(std::string& output, const std::string& text) {
    output = plain_quotes(text);
    return output;
}

std::string& join_wrapped_lines(std::string& output, const std::string& text) {
    const std::string plain = plain_quotes(text);
    std::string result;
    bool previousEmpty = false;
    for (std::string line : split_text(plain, '\n')) {
        trim_end(line);
        for (char& c : line)
            if (c == '\r') c = ' ';
        if (!line.empty()) {
            result += line;
            result += ' ';
            previousEmpty = false;
        } else {
            if (!previousEmpty) result += "\n\n";
            previousEmpty = true;
        }
    }
    output.swap(result);
    return output;
}

std::string& normalise_whitespace(std::string& output, const std::string& text, bool tabsToSpaces,
                                  bool newlinesToSpaces, bool trimStart, bool trimEnd) {
    std::string::size_type begin = 0;
    std::string::size_type end = text.size();
    if (trimEnd)
        while (end > 0 && is_trailing_blank(text[end - 1])) --end;
    if (trimStart)
        while (begin < end && is_trailing_blank(text[begin])) ++begin;
    std::string result;
    result.reserve(end - begin);
    for (std::string::size_type i = begin; i < end; ++i) {
        const char c = text[i];
        const bool toSpace = (tabsToSpaces && c == '\t') ||
                             (newlinesToSpaces && (c == '\n' || c == '\r'));
        result += toSpace ? ' ' : c;
    }
    output.swap(result);
    return output;
}

void tidy_whitespace(std::string& text, bool tabsToSpaces, bool removeNewlines, bool trimStart,
                     bool trimEnd) {
    // Without trimming, a text holding none of the characters the edit would
    // change or cut at (a NUL ends a C text) stays as it is: no copy needed.
    // Line breaks only is the common case of the object text reader, tabs and
    // line breaks that of the table files' lines. One pass over the text: a
    // search for any of a set asks the set once per character.
    if (!trimStart && !trimEnd) {
        const auto changes = [tabsToSpaces, removeNewlines](char c) {
            return c == '\0' || (tabsToSpaces && c == '\t') || (removeNewlines && (c == '\n' || c == '\r'));
        };
        if (std::find_if(text.begin(), text.end(), changes) == text.end()) return;
    }
    if (text.empty()) return;
    // Edited in place as a C text, which ends at its first NUL byte.
    whitespace_edit(&text[0], tabsToSpaces, removeNewlines, trimStart, trimEnd);
    text.resize(std::strlen(text.c_str()));
}

void whitespace_edit(char* strng, bool tabsToSpaces, bool removeNewlines, bool trimStart,
                     bool trimEnd) {
    if (strng == nullptr) {
        report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: ( strng != nullptr )");
        return;
    }
    char* write = strng;
    for (const char* read = strng; *read; ++read) {
        if (removeNewlines && (*read == '\n' || *read == '\r')) continue;
        *write++ = (tabsToSpaces && *read == '\t') ? ' ' : *read;
    }
    *write = '\0';
    if (trimStart) {
        const char* first = strng;
        while (*first == ' ' || *first == '\t' || *first == '\n') ++first;
        if (first != strng) std::memmove(strng, first, std::strlen(first) + 1);
    }
    if (trimEnd) {
        std::size_t length = std::strlen(strng);
        while (length > 0 && is_trailing_blank(strng[length - 1])) strng[--length] = '\0';
    }
}
