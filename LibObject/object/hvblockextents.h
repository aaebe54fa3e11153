#ifndef HVBLOCKEXTENTS_H
#define HVBLOCKEXTENTS_H

#include <cstddef>
#include <vector>

// Where the nested blocks of one text end. The scan that finds the end of a block
// notes the end of every "{" line inside it, so that reading the blocks nested in
// it finds their ends without scanning their lines again: a text is scanned once
// however deep its blocks nest. One record per "{" line, in text order.
class HVBlockExtents {
public:
    // Records only for lines of [begin, end), the text being read; forgets the rest.
    void start(const char* begin, const char* end);
    void clear() { start(nullptr, nullptr); }

    // The end of the "}" line balancing the "{" line that starts at line (the line
    // feed after it not included), or null when no scan noted it.
    const char* end_of(const char* line);

    // A scan of lines from line on notes what it finds only where no scan went.
    bool fresh(const char* line) const;
    void open(const char* line);
    void close(const char* lineEnd);
    // The scan stopped at position: what it left open stays unknown.
    void scanned_to(const char* position);

private:
    struct Extent {
        const char* line;
        const char* end;
    };

    bool inside(const char* p) const;

    std::vector<Extent> m_extents;
    std::vector<std::size_t> m_open;
    const char* m_begin = nullptr;
    const char* m_end = nullptr;
    const char* m_scanned = nullptr;
    std::size_t m_next = 0;  // the record looked for next: reading follows text order
};

#endif
