#ifndef HVOBJECTINDEX_H
#define HVOBJECTINDEX_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvsingleton.h"
#include "LibObject/object/hvobjectindexentry.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

// The class registry: class names to create functions. Filled before main by the
// registrars; ids follow the order of registration and are never stored.
class HVObjectIndex : public HVSingleton<HVObjectIndex> {
public:
    HVObjectIndex();
    ~HVObjectIndex() override;
    virtual void dump(std::FILE* file, int indent) const;

    static HVObjectIndex* instance();

    // The first registration of a name wins; a repeated name keeps its id. Answers
    // the id, also through the place when one is given.
    int register_class(const std::string& className, HVCreateFunction create, int* id = nullptr);
    HVObjectIndexEntry* entry_by_id(int id) const;
    HVObjectIndexEntry* entry_by_name(const std::string& className) const;
    // The same for a name that stands in a text being read.
    HVObjectIndexEntry* entry_named(std::string_view className) const;
    int size() const { return m_entries.size(); }

private:
    int add_entry(const std::string& className, HVCreateFunction create);

    HVPtrArray<HVObjectIndexEntry> m_entries;
    std::map<std::string, HVObjectIndexEntry*, std::less<>> m_byName;
    // Objects of a few classes mostly come one after another (a list read or
    // made, and an object's base classes registering before it): the entries
    // found last are tried first, the oldest replaced. Entries are never removed.
    static const unsigned kRecentCount = 4;
    mutable std::atomic<HVObjectIndexEntry*> m_recent[kRecentCount] = {};
    mutable std::atomic<unsigned> m_nextRecent{0};
};

#endif
