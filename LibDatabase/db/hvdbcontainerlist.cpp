// A record's few containers in the order added, found by tag with a short walk.
#include "LibDatabase/db/hvdbcontainerlist.h"

#include "LibDatabase/db/hvdbcontainerbase.h"

void HVDBContainerList::add(HVDBContainerBase* container) {
    m_entries.push_back(Entry{HVDBTagText(container->tag()), container});
}

void HVDBContainerList::make_room(int more) {
    if (more > 0) m_entries.reserve(m_entries.size() + static_cast<std::size_t>(more));
}

HVDBContainerBase* HVDBContainerList::find(const std::string& tag) const {
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
        if (entry->tag.text() == tag) return entry->container;
    return nullptr;
}
