// The block layout of definitions files and the escape of text lines that
// would end a block.
#include "LibDatabase/db/spec/hvdefinitionblock.h"

#include "LibDatabase/db/hvdbconstants.h"

#include <ostream>

namespace {

const char kEscape = '\\';

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string without_line_ends(const std::string& line) {
    std::string kept;
    kept.reserve(line.size());
    for (char c : line)
        if (c != '\r' && c != '\n') kept += c;
    return kept;
}

// Where the first character after the leading blanks stands (the line's size
// when there is none).
size_t first_non_blank(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && is_blank(line[i])) ++i;
    return i;
}

// The line, read from its first non-blank character, is a run of escapes (of
// at least the given length) and then a closing marker.
bool escapes_then_marker(const std::string& line, size_t minEscapes) {
    const size_t start = first_non_blank(line);
    size_t i = start;
    while (i < line.size() && line[i] == kEscape) ++i;
    return i - start >= minEscapes && i < line.size() && (line[i] == '}' || line[i] == '>');
}

// The text line as written: the escape goes before its first character that
// is neither blank nor carriage return, where the reader will find it.
void write_text_line(std::ostream& out, const std::string& line) {
    if (escapes_then_marker(without_line_ends(line), 0)) {
        size_t at = 0;
        while (at < line.size() && (is_blank(line[at]) || line[at] == '\r')) ++at;
        out.write(line.data(), static_cast<std::streamsize>(at));
        out << kEscape;
        out.write(line.data() + at, static_cast<std::streamsize>(line.size() - at));
    } else {
        out << line;
    }
    out << '\n';
}

}  // namespace

void HVDefinitionBlock::write(std::ostream& out, const std::string& openMarker, const std::string& name,
                              const std::string& text, const std::string& closeMarker) {
    out << HVDBText_DefinitionRule << '\n' << openMarker << name << '\n';
    for (const std::string& line : lines_of(text)) write_text_line(out, line);
    out << closeMarker << '\n';
}

std::string HVDefinitionBlock::trimmed(const std::string& line) {
    std::string kept = without_line_ends(line);
    for (char& c : kept)
        if (c == '\t') c = ' ';
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

std::string HVDefinitionBlock::text_line(const std::string& line) {
    std::string kept = without_line_ends(line);
    if (escapes_then_marker(kept, 1)) kept.erase(first_non_blank(kept), 1);
    return kept;
}

std::vector<std::string> HVDefinitionBlock::lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
