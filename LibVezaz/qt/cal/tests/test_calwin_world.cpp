// The calorie world that the calorie windows' tests, benchmarks and screenshots share.
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/tests/calworld.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CalWorld, HoldsTheDefaultDataAProfileMealsFoodsExercisesAndRecords) {
    calworld::CalWorld world(3);
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(HVDate::now(), calworld::default_now());
    EXPECT_NE(manager.target_for_value(calworld::CalWorld::kFoodEnergy), nullptr);
    EXPECT_EQ(manager.name(), "Sam");
    EXPECT_EQ(world.meal_ids().size(), 4u);
    ASSERT_EQ(world.food_ids().size(), 30u);
    std::set<std::string> categories;
    for (int id : world.food_ids()) categories.insert(manager.find_input(id)->category());
    EXPECT_EQ(categories, (std::set<std::string>{"Dairy", "Fruit", "Meals", "Vegetables"}));
    ASSERT_EQ(world.exercise_ids().size(), 10u);
    for (int id : world.exercise_ids()) EXPECT_GT(manager.find_input(id)->mets(), 0) << id;
    // The breakfast bowl holds the fruit salad, which holds fruit: two levels.
    HVDInput* bowl = world.input("Breakfast Bowl");
    ASSERT_EQ(bowl->link_count(), 2);
    EXPECT_EQ(bowl->link_at(0)->id(), world.id_of("Fruit Salad"));
    EXPECT_EQ(world.input("Fruit Salad")->link_count(), 3);
    EXPECT_EQ(world.input("Cheese Sandwich")->link_count(), 3);
    // Five records a day, the earliest at breakfast three days ago.
    EXPECT_EQ(manager.records_in(HVDateSlot(), -1).size(), 15);
    EXPECT_EQ(manager.earliest_record_date(-1),
              HVDate::now().start_of_day() - HVDuration::from_seconds(3 * 86400 - 7 * 3600));
}

TEST(CalWorld, NoDaysMeansNoRecords) {
    calworld::CalWorld world(0);
    EXPECT_TRUE(world.manager().earliest_record_date(-1).is_end_of_time());
}

}  // namespace
