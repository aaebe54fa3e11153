#ifndef HVTEXTRELEASE_H
#define HVTEXTRELEASE_H

#include <cstddef>

// The pages of a text that its reader has gone past, given back to the system
// while the rest is read: a file's text need not stay whole in memory while
// the records it makes take their room. A page given back is closed to
// reading as well, so that a reader that looks back fails at once instead of
// reading zeros. When the release ends, the pages are open again, their
// content gone, and the text's memory may be freed as usual. Where pages
// cannot be given back, the text stays as it is.
class HVTextRelease {
public:
    // The text's memory must outlive the release and be its own block: only
    // pages wholly inside [begin, end) are ever given back.
    HVTextRelease(const char* begin, const char* end);
    ~HVTextRelease();

    // The text before position is read no more: its pages go, a step at a
    // time. A position outside the text, or before one passed already, changes
    // nothing.
    void passed(const char* position);
    // The bytes given back so far.
    std::size_t released() const;

    HVTextRelease(const HVTextRelease&) = delete;
    HVTextRelease& operator=(const HVTextRelease&) = delete;

private:
    std::size_t m_begin;     // the text's first byte
    std::size_t m_end;       // after its last
    std::size_t m_first;     // the first step's start, aligned
    std::size_t m_released;  // the end of what went, m_first when nothing did
    bool m_stopped = false;  // the system refused: nothing more goes
};

#endif
