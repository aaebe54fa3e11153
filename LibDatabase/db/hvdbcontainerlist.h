#ifndef HVDBCONTAINERLIST_H
#define HVDBCONTAINERLIST_H

#include "LibDatabase/db/hvdbtagtext.h"

#include <string>
#include <vector>

class HVDBContainerBase;

// A record's containers in the order they were added, each found by the tag
// it had when it was added; of those added under one tag, the last. A record
// holds a few, mostly none or two, so a look-up walks them: adding one makes
// no node of a tree beside the list.
class HVDBContainerList {
public:
    void add(HVDBContainerBase* container);
    // Room for so many more, added at once.
    void make_room(int more);
    HVDBContainerBase* find(const std::string& tag) const;

    int size() const { return static_cast<int>(m_entries.size()); }
    HVDBContainerBase* at(int index) const { return m_entries[static_cast<std::size_t>(index)].container; }

private:
    struct Entry {
        HVDBTagText tag;
        HVDBContainerBase* container;
    };

    std::vector<Entry> m_entries;
};

#endif
