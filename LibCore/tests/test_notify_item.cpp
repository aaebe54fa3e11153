// Notification items: comparison, priority order, copies and dumps.
#include <gtest/gtest.h>

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvnotifyitem.h"
#include "tests/support/hometestsupport.h"

#include <sstream>

namespace {

// Checks HVNotifyItem, a notification with a message, an object id, a scheme, a priority and a
// schedule time. same_as decides whether two items are the same notification, while
// priority_not_above serves as the comparison for sorting an HVPtrArray. item() builds a new,
// equal item at each call, so a test can change one and compare it with a fresh one.
HVNotifyItem item() {
    return HVNotifyItem("Pray for Ann", HVId(12, 3, 1), 2000, 1.5, HVDate::s_endOfTime);
}

// The same notification whatever its priority; any other member tells two apart.
TEST(NotifyItem, SameAsComparesEverythingButThePriority) {
    HVNotifyItem other = item();
    other.m_priority = 99.0;
    EXPECT_TRUE(item().same_as(other));

    // Each function changes a single member, so the index printed on a failure tells which one
    // same_as overlooks. The message differs only by a space at its end, as texts must match
    // exactly.
    const std::vector<void (*)(HVNotifyItem&)> changes = {
        [](HVNotifyItem& i) { i.m_message = "Pray for Ann "; },
        [](HVNotifyItem& i) { i.m_objectId.m_seq = 4; },
        [](HVNotifyItem& i) { i.m_scheme = 2001; },
        [](HVNotifyItem& i) { i.m_schedule = HVDate::from_fields(2026, 0, 1, 0, 0, 0, 0, 0); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // A fresh item for each round keeps the changes from adding up, which would hide a member
        // that is not compared.
        HVNotifyItem changed = item();
        changes[i](changed);
        EXPECT_FALSE(item().same_as(changed)) << i;
    }
}

TEST(NotifyItem, DumpShowsTheIdNestedAndAsText) {
    std::ostringstream out;
    item().dump(out, 0);
    EXPECT_NE(out.str().find("HVNotifyItem"), std::string::npos);
    EXPECT_NE(out.str().find("message: Pray for Ann"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("12/3/1/"), std::string::npos) << out.str();
}

}

namespace {

// Sorted with the list's comparison: highest priority first, equal priorities
// in the order they came.
TEST(NotifyItem, PriorityNotAboveSortsHighestFirstAndKeepsTies) {
    const std::vector<std::pair<const char*, double>> added = {{"a", 2}, {"b", 2}, {"c", 5}, {"d", 2},
                                                               {"e", -1}, {"f", 5}, {"g", 2}};
    HVPtrArray<HVNotifyItem> items(true);
    for (const auto& entry : added) items.add(new HVNotifyItem(entry.first, HVId(), 1, entry.second, HVDate()));
    ASSERT_EQ(HVErrC_ok, items.sort(&HVNotifyItem::priority_not_above, 0, -1));
    std::string order;
    for (int i = 0; i < items.size(); ++i) order += items.at(i)->m_message;
    // c and f have priority 5, then a, b, d and g follow with 2 in the order they were added, and
    // e comes last with -1.
    EXPECT_EQ("cfabdge", order);
    // Positions 2 and 3 hold a and b, both with 2: equal counts as not above, so ties need no
    // exchange. Position 0 holds c, whose 5 is above 2.
    EXPECT_TRUE(HVNotifyItem::priority_not_above(items.at(2), items.at(3)));
    EXPECT_FALSE(HVNotifyItem::priority_not_above(items.at(0), items.at(2)));
}

TEST(NotifyItem, CopyKeepsAllFiveValues) {
    const HVDate when = HVDate::from_fields(2026, 2, 1, 10, 0, 0, 0, 0);
    const HVNotifyItem original("Call Bob", HVId(4, 5, 6), 2001, 0.25, when);
    const HVNotifyItem copy(original);
    EXPECT_EQ("Call Bob", copy.m_message);
    EXPECT_EQ(HVId(4, 5, 6), copy.m_objectId);
    EXPECT_EQ(2001, copy.m_scheme);
    EXPECT_EQ(0.25, copy.m_priority);
    EXPECT_EQ(when, copy.m_schedule);
}

TEST(NotifyItem, DumpWritesEveryRowInOrder) {
    std::ostringstream out;
    item().dump(out, 1);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("notify/item_dump.txt")), out.str());
}

}  // namespace
