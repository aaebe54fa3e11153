#ifndef HVDBENTRYSCAN_H
#define HVDBENTRYSCAN_H

#include <cstddef>
#include <string>

// Walks the top-level entries of a text in the object text format (a
// database, session or index file) without reading them: where each entry
// starts and ends, and where the text stops being whole. Appending files are
// cut back to their whole entries with it before anything more is appended.
class HVDBEntryScan {
public:
    explicit HVDBEntryScan(const std::string& text);

    // Moves to the next whole entry. False at the end of the text, at a
    // top-level "}" line (the readers stop there) and at an entry that the
    // text cuts off: a last line without its line feed, or a nested block
    // that never closes; torn() tells that case.
    bool next();
    bool torn() const { return m_torn; }
    std::size_t start() const { return m_start; }
    std::size_t end() const { return m_end; }
    // Whether the entry is the tagged line "!<tag>!..."; its value as it stands.
    bool is_tagged(const std::string& tag) const;
    std::string value() const;

    // The length of the text's leading whole entries.
    static std::size_t whole_length(const std::string& text);

private:
    // The next line from the reading position: false when none is left or the
    // last one has no line feed (then m_torn is set).
    bool next_line(std::size_t& begin, std::size_t& end);

    const std::string& m_text;
    std::size_t m_position;
    std::size_t m_start;
    std::size_t m_end;
    bool m_torn;
};

#endif
