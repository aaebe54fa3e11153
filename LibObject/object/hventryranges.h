#ifndef HVENTRYRANGES_H
#define HVENTRYRANGES_H

#include "LibObject/object/hvblockextents.h"
#include "LibObject/object/hvdefaultinitallocator.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class HVSerialisationEntry;
class HVTextInput;

// One entry of a block as read, without a copy: its tag and value stand in the text
// read from (or in a text the reader kept). A tagged or bare value may still carry
// the line's escaping (escaped); a nested block's value is its lines.
struct HVEntryRange {
    static const int kTaken = -1;

    int type;
    bool escaped;
    const char* tag;
    std::size_t tagSize;
    const char* value;
    std::size_t valueSize;
    // The value is known to hold no backslash (a value the entry reader unescaped
    // may still hold some).
    bool plain;
};

// The entries of every block being read from texts on this thread, in one array:
// a block's entries follow those of the block that holds it and are dropped when it
// is done, so the array is reused from read to read.
class HVEntryRanges {
public:
    static HVEntryRanges& instance();

    // A read of a whole text begins: its nested blocks' ends are noted as found.
    void begin_text(const HVTextInput& in);
    // Appends the entries of a block from the text up to its "}" line (then closed
    // is set) or the end of the text; a failure is reported and returned. NestedEnd
    // goes past each nested block's entry as it is added: as no entry after it is
    // one, a search for nested blocks ends there.
    int read_block(HVTextInput& in, bool& closed, int& nestedEnd);
    int size() const { return static_cast<int>(m_entries.size()); }
    HVEntryRange& at(int index) { return m_entries[static_cast<std::size_t>(index)]; }
    // Drops the entries from size on; the texts kept go with the last of them.
    void truncate(int size);
    // A new entry record of the range, with texts of its own.
    static HVSerialisationEntry* to_entry(const HVEntryRange& range);

private:
    // A tagged or bare line's entry, escaped where the line has a backslash. Written
    // in the array where it stands: a record made apart, copied in at once, is read
    // back in wider pieces than it was written in, which stalls on every line.
    void add(int type, bool escaped, const char* tag, std::size_t tagSize, const char* value, std::size_t valueSize);
    // A line the fast path does not take, read by the entry reader from its start.
    int read_by_entry(HVTextInput& in, const char* line, bool& closed, int& nestedEnd);
    // A nested block's entry, its lines found without the entry reader; false when
    // they need it (lines to clean, or no "}" line to balance the first "{").
    bool add_nested(HVTextInput& in, const char* line, const char* lineEnd);
    const char* keep(std::string& text);

    // Each entry is written whole as it is added.
    std::vector<HVEntryRange, HVDefaultInitAllocator<HVEntryRange>> m_entries;
    HVBlockExtents m_extents;
    std::deque<std::string> m_texts;
};

#endif
