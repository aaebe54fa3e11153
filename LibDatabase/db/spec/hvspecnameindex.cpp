// A database's specs by name, found by one hash.
#include "LibDatabase/db/spec/hvspecnameindex.h"

HVObjectSpec* HVSpecNameIndex::find(const HVDBContainer<HVObjectSpec>& specs, const std::string& name) {
    // m_built covers the first call, when both counts may still equal their initial 0.
    if (!m_built || m_memberChanges != specs.member_changes() || m_nameChanges != HVObjectSpec::name_changes())
        rebuild(specs);
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void HVSpecNameIndex::rebuild(const HVDBContainer<HVObjectSpec>& specs) {
    m_byName.clear();
    // emplace() leaves an entry that is already there: with one name at places 0 and 3, the spec
    // at place 0 is kept.
    for (int i = 0; i < specs.size(); ++i) m_byName.emplace(specs.at(i)->name(), specs.at(i));
    m_memberChanges = specs.member_changes();
    m_nameChanges = HVObjectSpec::name_changes();
    m_built = true;
}
