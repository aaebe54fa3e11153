// Walking the top-level entries of an object text without reading them, to find
// where it stops being whole.
#include "LibDatabase/db/journal/hvdbentryscan.h"

namespace {
// The first two characters of the line as the entry reader sees it: carriage
// returns and NUL bytes removed, the rest of the line kept.
std::string line_start(const std::string& text, std::size_t begin, std::size_t end) {
    std::string start;
    for (std::size_t i = begin; i < end && start.size() < 2; ++i)
        if (text[i] != '\r' && text[i] != '\0') start += text[i];
    return start;
}
}  // namespace

HVDBEntryScan::HVDBEntryScan(const std::string& text)
    : m_text(text), m_position(0), m_start(0), m_end(0), m_torn(false) {}

bool HVDBEntryScan::next_line(std::size_t& begin, std::size_t& end) {
    if (m_position >= m_text.size()) return false;
    const std::size_t feed = m_text.find('\n', m_position);
    if (feed == std::string::npos) {
        m_torn = true;
        return false;
    }
    begin = m_position;
    end = feed;
    m_position = feed + 1;
    return true;
}

bool HVDBEntryScan::next() {
    std::size_t begin = 0;
    std::size_t end = 0;
    m_start = m_position;
    if (!next_line(begin, end)) return false;
    const std::string first = line_start(m_text, begin, end);
    if (first.size() < 2 || first[0] != '@') {
        m_end = m_position;
        return first.empty() || first[0] != '}';
    }
    // The block's lines balance its first "{" line, as the entry reader counts them.
    int depth = 0;
    bool opened = false;
    while (next_line(begin, end)) {
        const std::string start = line_start(m_text, begin, end);
        if (!start.empty() && start[0] == '{') {
            ++depth;
            opened = true;
        } else if (!start.empty() && start[0] == '}') {
            --depth;
        }
        if (opened && depth == 0) {
            m_end = m_position;
            return true;
        }
    }
    m_torn = true;
    return false;
}

bool HVDBEntryScan::is_tagged(const std::string& tag) const {
    const std::size_t size = tag.size() + 2;
    return m_end - m_start > size && m_text[m_start] == '!' && m_text.compare(m_start + 1, tag.size(), tag) == 0 &&
           m_text[m_start + 1 + tag.size()] == '!';
}

std::string HVDBEntryScan::value() const {
    const std::size_t bang = m_text.find('!', m_start + 1);
    if (bang == std::string::npos || bang >= m_end) return std::string();
    return m_text.substr(bang + 1, m_end - 1 - (bang + 1));
}

std::size_t HVDBEntryScan::whole_length(const std::string& text) {
    HVDBEntryScan scan(text);
    std::size_t length = 0;
    while (scan.next()) length = scan.end();
    return length;
}
