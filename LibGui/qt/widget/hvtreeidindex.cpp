// The look-up of kept ids by record number that the tree list tests its rows against.
#include "LibGui/qt/widget/hvtreeidindex.h"

#include "LibObject/object/hvidlist.h"

HVTreeIdIndex::HVTreeIdIndex() : m_count(0) {}

void HVTreeIdIndex::assign(const HVIdList& ids) {
    clear();
    m_byNumber.reserve(static_cast<size_t>(ids.size()));
    for (const HVId& id : ids) add(id);
}

void HVTreeIdIndex::add(const HVId& id) {
    m_byNumber[id.m_id].push_back(id);
    ++m_count;
}

void HVTreeIdIndex::clear() {
    m_byNumber.clear();
    m_count = 0;
}

bool HVTreeIdIndex::contains(const HVId& id) const {
    const auto found = m_byNumber.find(id.m_id);
    if (found == m_byNumber.end()) return false;
    for (const HVId& entry : found->second)
        if (entry.matches(id)) return true;
    return false;
}
