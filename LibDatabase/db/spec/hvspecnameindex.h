#ifndef HVSPECNAMEINDEX_H
#define HVSPECNAMEINDEX_H

#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/spec/hvobjectspec.h"

#include <string>
#include <unordered_map>

// A database's specs by name, so that finding one costs one hash instead of a
// comparison with every spec's name. It answers as a scan of the specs in
// filing order does (the first spec of a name wins) and is built again when
// the specs were filed anew or any spec's name changed since.
class HVSpecNameIndex {
public:
    HVObjectSpec* find(const HVDBContainer<HVObjectSpec>& specs, const std::string& name);

private:
    void rebuild(const HVDBContainer<HVObjectSpec>& specs);

    std::unordered_map<std::string, HVObjectSpec*> m_byName;
    bool m_built = false;
    unsigned long long m_memberChanges = 0;
    unsigned long long m_nameChanges = 0;
};

#endif
