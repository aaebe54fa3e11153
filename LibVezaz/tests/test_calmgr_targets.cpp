// The calorie manager's look-ups of targets by id, index and value.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"

#include <gtest/gtest.h>

namespace {

HVDCalTarget* new_target(int value, int units) {
    HVDCalTarget* target = new HVDCalTarget;
    target->set_value_id(value);
    target->set_units(units);
    return target;
}

TEST(CalMgrTargets, IndexAccessStaysInsideTheContainer) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.target_count(), 0);
    EXPECT_EQ(manager.target_at(0), nullptr);
    HVDCalTarget* first = world.add(new_target(0, 1), "q");
    HVDCalTarget* last = world.add(new_target(100, 103), "q");
    ASSERT_EQ(manager.target_count(), 2);
    EXPECT_EQ(manager.target_at(-1), nullptr);
    EXPECT_EQ(manager.target_at(2), nullptr);
    EXPECT_EQ(manager.target_at(0), first);
    EXPECT_EQ(manager.target_at(1), last);
}

TEST(CalMgrTargets, LookUpsByValueTakeTheFirstLiveTarget) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* first = world.add(new_target(0, 1), "q");
    HVDCalTarget* second = world.add(new_target(0, 0), "q");
    HVDCalTarget* weight = world.add(new_target(100, 103), "q");
    weight->set_ranking(4);
    EXPECT_EQ(manager.target_for_value(0), first);
    EXPECT_EQ(manager.target_id_for_value(0), first->id());
    EXPECT_EQ(manager.target_id_for_value(160), -1);
    EXPECT_EQ(manager.target_for_value(160), nullptr);
    EXPECT_EQ(manager.target_units(weight->id()), 103);
    EXPECT_EQ(manager.target_units(9999), -1);
    EXPECT_EQ(manager.target_rank_order(weight->id()), 4);
    EXPECT_EQ(manager.target_rank_order(9999), 0);
    EXPECT_EQ(manager.find_target(second->id()), second);
    EXPECT_EQ(manager.find_target(world.vezaz().id()), nullptr) << "another class";

    // A deleted target stays in its container until the file is read again.
    first->set_state('D');
    EXPECT_EQ(manager.find_target(first->id()), nullptr);
    EXPECT_EQ(manager.target_at(0), nullptr);
    EXPECT_EQ(manager.target_for_value(0), second);
    EXPECT_EQ(manager.target_units(first->id()), -1);
}

}  // namespace
