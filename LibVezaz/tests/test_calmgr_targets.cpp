// The calorie manager's look-ups of targets by id, index and value.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"

#include <gtest/gtest.h>

namespace {

// Checks how the calorie manager finds targets by index, id and value, and how waiting
// achievements pass their ranking on to targets. The tests build targets with new_target and hand
// them to world.add, after which their ids are used for the look-ups. A target in state 'D' still
// occupies its slot, but the look-ups treat it as absent. apply_achievements finds its targets by
// id and empties the waiting list as it finishes.
HVDCalTarget* new_target(int value, int units) {
    HVDCalTarget* target = new HVDCalTarget;
    target->set_value_id(value);
    target->set_units(units);
    return target;
}

// With two targets only the indexes 0 and 1 are valid. Those just outside, -1 and 2, give nullptr,
// as does index 0 while the container is empty.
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
    // Has the same value as the first target, so it stays hidden from look-ups by value until the
    // first is deleted.
    HVDCalTarget* second = world.add(new_target(0, 0), "q");
    HVDCalTarget* weight = world.add(new_target(100, 103), "q");
    weight->set_ranking(4);
    EXPECT_EQ(manager.target_for_value(0), first);
    EXPECT_EQ(manager.target_id_for_value(0), first->id());
    EXPECT_EQ(manager.target_id_for_value(160), -1);
    EXPECT_EQ(manager.target_for_value(160), nullptr);
    EXPECT_EQ(manager.target_units(weight->id()), 103);
    // The answer for an unknown id is -1 because 0 is a units value a target can have, as the
    // second one does. For the ranking, 0 stands for none.
    EXPECT_EQ(manager.target_units(9999), -1);
    EXPECT_EQ(manager.target_rank_order(weight->id()), 4);
    EXPECT_EQ(manager.target_rank_order(9999), 0);
    EXPECT_EQ(manager.find_target(second->id()), second);
    EXPECT_EQ(manager.find_target(world.vezaz().id()), nullptr) << "another class";

    // A deleted target stays in its container until the file is read again.
    first->set_state('D');
    EXPECT_EQ(manager.find_target(first->id()), nullptr);
    // Slot 0 answers nullptr instead of moving the second target up, so callers that loop over the
    // indexes must check each result.
    EXPECT_EQ(manager.target_at(0), nullptr);
    EXPECT_EQ(manager.target_for_value(0), second);
    EXPECT_EQ(manager.target_units(first->id()), -1);
}

}  // namespace

namespace {

// Builds the achievement by parsing its stored text form. A target id of 12 and ranking 3, for
// example, become the entries !T!12 and !Y!3.
HVDCalAchievement* achievement_for(int targetId, int ranking) {
    HVDCalAchievement* achievement = new HVDCalAchievement;
    achievement->read_from_text("{HVDCalAchievement\n!T!" + std::to_string(targetId) + "\n!I!0\n!Y!" +
                                    std::to_string(ranking) + "\n}\n",
                                15);
    return achievement;
}

// The four achievements cover a usable ranking, a ranking of 0, an id that belongs to a meal and
// an id that nothing has. Only the first changes a target, yet all four leave the list.
TEST(CalMgrAchievements, WaitingAchievementsRankTheirTargetsAndAreDropped) {
    caltest::CalVezaz world;
    HVDCalTarget* ranked = world.add(new_target(0, 1), "q");
    HVDCalTarget* unranked = world.add(new_target(1, 100), "q");
    HVDMeal* meal = world.add(new HVDMeal, "m");
    // A reference to the manager's own list, so its size after the call shows what was dropped.
    HVPtrArray<HVDCalAchievement>& waiting = world.manager().cal_data()->m_achievements;
    waiting.add(achievement_for(ranked->id(), 3));
    waiting.add(achievement_for(unranked->id(), 0));
    waiting.add(achievement_for(meal->id(), 5));
    waiting.add(achievement_for(9999, 2));
    ranked->modify_location().clear();
    world.manager().apply_achievements();
    EXPECT_EQ(ranked->ranking(), 3);
    EXPECT_FALSE(ranked->modify_location().empty());
    EXPECT_EQ(unranked->ranking(), 0);
    EXPECT_EQ(waiting.size(), 0);
    ranked->modify_location().clear();
    waiting.add(achievement_for(ranked->id(), 3));
    world.manager().apply_achievements();
    // Applying a ranking the target already has must not mark it, or an unchanged target would be
    // saved again.
    EXPECT_TRUE(ranked->modify_location().empty()) << "the same ranking changes nothing";
}

}  // namespace
