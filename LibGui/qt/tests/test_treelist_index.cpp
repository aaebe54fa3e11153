// The list's id look-up answers as the id list does, wildcards included.
#include "LibGui/qt/widget/hvtreeidindex.h"
#include "LibObject/object/hvidlist.h"

#include <gtest/gtest.h>

namespace {

// The id list is the reference: the index has to give the same answer for each probe, whatever
// that answer is. The four ids have none, one, two and three parts set.
TEST(TreeIdIndex, ContainsAsTheIdListDoes) {
    HVIdList list;
    list.add_unique(HVId(1, -1, -1));
    list.add_unique(HVId(2, 5, -1));
    list.add_unique(HVId(3, 5, 7));
    list.add_unique(HVId(-1, -1, -1));
    HVTreeIdIndex index;
    index.assign(list);
    EXPECT_EQ(index.size(), 4);
    // Wildcards also occur on the asking side, as in (2, -1, 3), and near misses differ in one
    // number, as (2, 6, 1) does from (2, 5, -1).
    const HVId probes[] = {HVId(1, -1, -1), HVId(1, 9, 9),  HVId(2, 5, 1),  HVId(2, 6, 1), HVId(2, -1, 3),
                           HVId(3, 5, 7),   HVId(3, 5, 8),  HVId(3, -1, 7), HVId(3, 4, -1), HVId(4, -1, -1),
                           HVId(-1, 2, 2),  HVId(0, 0, 0)};
    for (const HVId& probe : probes)
        EXPECT_EQ(index.contains(probe), list.contains(probe)) << probe.m_id << "/" << probe.m_seq << "/" << probe.m_group;
}

TEST(TreeIdIndex, AssignReplacesAndClearEmpties) {
    HVIdList first;
    first.add_unique(HVId(1, -1, -1));
    HVIdList second;
    second.add_unique(HVId(2, -1, -1));
    HVTreeIdIndex index;
    index.assign(first);
    index.assign(second);
    EXPECT_FALSE(index.contains(HVId(1, -1, -1)));
    EXPECT_TRUE(index.contains(HVId(2, 3, 4)));
    index.add(HVId(7, 1, 1));
    // Id 2 from the second list and the added 7; had assign appended, the size would be 3.
    EXPECT_EQ(index.size(), 2);
    index.clear();
    EXPECT_EQ(index.size(), 0);
    EXPECT_FALSE(index.contains(HVId(2, -1, -1)));
}

}  // namespace
