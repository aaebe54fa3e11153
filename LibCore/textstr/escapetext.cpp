#include "LibCore/textstr/escapetext.h"

#include <cstring>

std::string& escape_text(std::string& output, const std::string& text) {
    std::string result;
    result.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\n': result += "\\n"; break;
        case '\\': result += "\\\\"; break;
        case '\r':
        case '\0': break;
        default: result += c;
        }
    }
    output.swap(result);
    return output;
}

std::string& append_escaped(std::string& output, const std::string& text, bool twice) {
    const char* const lineFeed = twice ? "\\\\n" : "\\n";
    const char* const backslash = twice ? "\\\\\\\\" : "\\\\";
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* p = run; p != end; ++p) {
        const char c = *p;
        if (c != '\n' && c != '\\' && c != '\r' && c != '\0') continue;
        output.append(run, static_cast<std::size_t>(p - run));
        if (c == '\n') output += lineFeed;
        if (c == '\\') output += backslash;
        run = p + 1;
    }
    output.append(run, static_cast<std::size_t>(end - run));
    return output;
}

std::string& unescape_text(std::string& output, const std::string& text) {
    if (&output == &text) {
        const std::string copy(text);
        return unescape_text(output, copy);
    }
    output.clear();  // keeps its capacity: readers reuse one output text
    output.reserve(text.size());
    std::string::size_type run = 0;
    const std::string::size_type n = text.size();
    for (;;) {
        const std::string::size_type mark = text.find('\\', run);
        if (mark == std::string::npos || mark + 1 == n) {
            output.append(text, run, std::string::npos);  // a final backslash stays
            break;
        }
        output.append(text, run, mark - run);
        const char next = text[mark + 1];
        output += next == 'n' ? '\n' : next;
        run = mark + 2;
    }
    return output;
}

char* copy_c_string(const char* text, char** slot, bool freeOld) {
    const char* source = text ? text : "";
    const std::size_t length = std::strlen(source);
    char* copy = new char[length + 1];
    std::memcpy(copy, source, length + 1);
    if (slot) {
        if (freeOld) delete[] *slot;
        *slot = copy;
    }
    return copy;
}
