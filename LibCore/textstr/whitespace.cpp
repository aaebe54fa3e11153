#include "LibCore/textstr/whitespace.h"

#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"

#include <cstring>

namespace {

bool is_trailing_blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void trim_end(std::string& text) {
    std::string::size_type end = text.size();
    while (end > 0 && is_trailing_blank(text[end - 1])) --end;
    text.resize(end);
}

}  // namespace

std::string& join_wrapped_lines(std::string& output, const std::string& text) {
    std::string plain;
    replace_typographic_characters(plain, text);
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
    // Line breaks only, the common case of the object text reader: no copy needed.
    static const std::string breaksAndEnd("\r\n\0", 3);
    if (!tabsToSpaces && removeNewlines && !trimStart && !trimEnd &&
        text.find_first_of(breaksAndEnd) == std::string::npos)
        return;
    std::string copy(text.c_str());  // a C text ends at its first NUL byte
    whitespace_edit(&copy[0], tabsToSpaces, removeNewlines, trimStart, trimEnd);
    text.assign(copy.c_str());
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
