#ifndef HVOBJECTINDEX_H
#define HVOBJECTINDEX_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvsingleton.h"
#include "LibObject/object/hvobjectindexentry.h"

#include <cstdio>
#include <map>
#include <string>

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
    int size() const { return m_entries.size(); }

private:
    int add_entry(const std::string& className, HVCreateFunction create);

    HVPtrArray<HVObjectIndexEntry> m_entries;
    std::map<std::string, HVObjectIndexEntry*> m_byName;
};

#endif
