#ifndef HVOBJECTINDEXENTRY_H
#define HVOBJECTINDEXENTRY_H

#include "LibObject/object/hvobject.h"

#include <cstdio>
#include <string>

// One registered class name with its id and create function.
class HVObjectIndexEntry {
public:
    HVObjectIndexEntry(int id, const std::string& name, HVCreateFunction create);
    virtual ~HVObjectIndexEntry();
    virtual void dump(std::FILE* file, int indent) const;

    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    HVCreateFunction create_function() const { return m_create; }

private:
    int m_id;
    std::string m_name;
    HVCreateFunction m_create;
};

// Four blanks per level, at most 100 levels: the indent of the registry's dumps.
std::string registry_indent(int indent);

#endif
