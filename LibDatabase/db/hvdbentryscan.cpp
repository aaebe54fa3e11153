/*
 * Steps through a text one entry at a time, an entry being a single line or an "@" line with the
 * brace block after it. Each successful next() sets the bounds that is_tagged() and value() then
 * read, so it has to come first. An entry cut off by the end of the text is marked torn and not
 * returned.
 */
#include "LibDatabase/db/hvdbentryscan.h"

HVDBEntryScan::HVDBEntryScan(const std::string& text)
    : m_text(text), m_position(0), m_start(0), m_end(0), m_torn(false) {}

bool HVDBEntryScan::next_line(std::size_t& begin, std::size_t& end) {
    if (m_position >= m_text.size()) return false;
    const std::size_t feed = m_text.find('\n', m_position);
    // A last line without its line feed is torn, and the position stays at its start.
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
    const bool nested = end - begin >= 2 && m_text[begin] == '@';
    if (!nested) {
        m_end = m_position;
        // A closing brace outside a block ends the scan without marking it torn.
        return !(end > begin && m_text[begin] == '}');
    }
    // The block's lines balance its first "{" line, as the entry reader counts them.
    int depth = 0;
    // Until the first "{" the depth is 0 as well; without this flag the block would end on its
    // first line.
    bool opened = false;
    while (next_line(begin, end)) {
        if (end > begin && m_text[begin] == '{') {
            ++depth;
            opened = true;
        } else if (end > begin && m_text[begin] == '}') {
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

// The entry's length includes its line feed: for "ID", "!ID!\n" has 5 characters against a size of
// 4 and passes with an empty value.
bool HVDBEntryScan::is_tagged(const std::string& tag) const {
    const std::size_t size = tag.size() + 2;
    return m_end - m_start > size && m_text[m_start] == '!' && m_text.compare(m_start + 1, tag.size(), tag) == 0 &&
           m_text[m_start + 1 + tag.size()] == '!';
}

// In "!ID!5\n" the second "!" is at 3 and the end at 6, so one character from 4 is taken: "5".
std::string HVDBEntryScan::value() const {
    const std::size_t bang = m_text.find('!', m_start + 1);
    if (bang == std::string::npos || bang >= m_end) return std::string();
    return m_text.substr(bang + 1, m_end - 1 - (bang + 1));
}

// "!A!1\n!B!2" gives 5: the torn second line isn't counted.
std::size_t HVDBEntryScan::whole_length(const std::string& text) {
    HVDBEntryScan scan(text);
    std::size_t length = 0;
    while (scan.next()) length = scan.end();
    return length;
}
