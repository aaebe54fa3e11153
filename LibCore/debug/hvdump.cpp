// The dump writer: a class heading, aligned member lines and nested objects indented.
#include "LibCore/debug/hvdump.h"

#include <algorithm>
#include <ostream>

namespace {

// Collects label and value pairs and writes them as an aligned block under a heading. The
// constructor writes the heading at once, add only buffers, and flush measures the longest label,
// writes the buffered pairs and empties the buffer. The destructor flushes too, so a local
// writer's remaining member lines appear when it leaves scope, after anything its user wrote to
// the stream directly. dump_label tries the prefixes below once each in this order, so
// "impl->m_error" becomes "error".
const char* const kLabelPrefixes[] = {"impl->", "m_"};

// Lines of a value split at '\n'; a trailing '\n' ends the last line rather
// than starting an empty one, and an empty value is one empty line.
std::vector<std::string> value_lines(const std::string& value) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < value.size()) {
        const size_t end = value.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(value.substr(start));
            break;
        }
        lines.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace

std::string dump_label(const std::string& member, int index) {
    std::string label = member;
    for (const char* prefix : kLabelPrefixes) {
        const std::string text(prefix);
        if (label.compare(0, text.size(), text) == 0) label.erase(0, text.size());
    }
    if (index >= 0) label += "[" + std::to_string(index) + "]";
    return label;
}

HVDump::HVDump(const std::string& className, std::ostream* stream, int indent)
    : m_stream(stream), m_indent(0) {
    // clear also resets the name and the indent, so it has to run before the two assignments
    // below.
    clear();
    m_className = className;
    m_indent = indent;
    *m_stream << indent_text() << m_className << std::endl;
}

HVDump::~HVDump() {
    flush();
}

void HVDump::add(const std::string& member, const std::string& value, int index) {
    m_entries.emplace_back(dump_label(member, index), value);
}

std::ostream& HVDump::write_line(const std::string& text, int index) {
    // Buffered members go out first, so the line lands after them. Members added later are aligned
    // among themselves, with a width of their own.
    flush();
    *m_stream << indent_text() << ' ' << dump_label(text, index) << std::endl;
    return *m_stream;
}

std::ostream& HVDump::flush() {
    size_t width = 0;
    for (const auto& entry : m_entries) width = std::max(width, entry.first.size());
    for (const auto& entry : m_entries) write_entry(entry.first, entry.second, width);
    m_entries.clear();
    return *m_stream;
}

// The width must be at least the label's length, or the unsigned subtraction below wraps round;
// flush ensures this by passing the longest length.
void HVDump::write_entry(const std::string& label, const std::string& value, size_t width) {
    const std::vector<std::string> lines = value_lines(value);
    const std::string indentText = indent_text();
    *m_stream << indentText << ' ' << label << (label.empty() ? "  " : ": ")
              << std::string(width - label.size(), ' ') << lines.front() << std::endl;
    // Further lines start under the first line's value: one space, the padded label and two
    // characters of separator make width + 3.
    const std::string continuation = indentText + std::string(width + 3, ' ');
    for (size_t i = 1; i < lines.size(); ++i) *m_stream << continuation << lines[i] << std::endl;
}

int HVDump::indent() const {
    return m_indent;
}

std::ostream* HVDump::stream() const {
    return m_stream;
}

std::string HVDump::indent_text() const {
    if (m_indent <= 0) return std::string();
    return std::string(static_cast<size_t>(m_indent) * kSpacesPerLevel, ' ');
}

// Drops buffered entries without writing them; the stream is kept.
void HVDump::clear() {
    m_className.clear();
    m_indent = 0;
    m_entries.clear();
}

std::ostream& HVDump::dump(std::ostream& out, int indent) const {
    // Written directly: a dump of the writer must not go through another writer.
    const std::string prefix(indent > 0 ? static_cast<size_t>(indent) * 4 : 0, ' ');
    out << prefix << "HVDump" << std::endl;
    out << prefix << " name:   " << m_className << std::endl;
    out << prefix << " indent: " << m_indent << std::endl;
    for (const auto& entry : m_entries)
        out << prefix << " entry: " << entry.first << ":" << entry.second << std::endl;
    return out;
}
