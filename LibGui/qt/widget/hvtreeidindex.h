#ifndef HVTREEIDINDEX_H
#define HVTREEIDINDEX_H

#include "LibCore/textstr/hvid.h"

#include <unordered_map>
#include <vector>

class HVIdList;

// A look-up of ids by their record number, so that a list of thousands of rows
// tests each row against its kept ids in constant time. contains() answers as
// HVIdList::contains does: a negative sequence or group on either side
// matches any.
class HVTreeIdIndex {
public:
    HVTreeIdIndex();

    void assign(const HVIdList& ids);
    void add(const HVId& id);
    void clear();
    bool contains(const HVId& id) const;
    // The number of ids added since the last assign or clear.
    int size() const { return m_count; }

private:
    std::unordered_map<int, std::vector<HVId>> m_byNumber;
    int m_count;
};

#endif
