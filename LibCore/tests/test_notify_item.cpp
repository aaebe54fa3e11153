#include <gtest/gtest.h>

#include "LibGui/base/hvnotifyitem.h"

namespace {

HVNotifyItem item() {
    return HVNotifyItem("Pray for Ann", HVId(12, 3, 1), 2000, 1.5, HVDate::s_endOfTime);
}

// The same notification whatever its priority; any other member tells two apart.
TEST(NotifyItem, SameAsComparesEverythingButThePriority) {
    HVNotifyItem other = item();
    other.m_priority = 99.0;
    EXPECT_TRUE(item().same_as(other));

    const std::vector<void (*)(HVNotifyItem&)> changes = {
        [](HVNotifyItem& i) { i.m_message = "Pray for Ann "; },
        [](HVNotifyItem& i) { i.m_objectId.m_seq = 4; },
        [](HVNotifyItem& i) { i.m_scheme = 2001; },
        [](HVNotifyItem& i) { i.m_schedule = HVDate::from_fields(2026, 0, 1, 0, 0, 0, 0, 0); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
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
