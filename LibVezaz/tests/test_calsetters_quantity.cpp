// The number of serves proposed for a new record of a food in a meal.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int kMeal = 501;
const int kInput = 701;
const HVDate kNow = caltest::utc(2026, 3, 5, 12);

HVDate days_ago(int days) { return kNow - HVDuration::from_parts(days, 0, 0); }

HVDRecord* add_record(caltest::CalVezaz& world, int mealId, int inputId, double quantity, int daysAgo) {
    HVDRecord* record = world.add(new HVDRecord(days_ago(daysAgo), mealId, inputId, 1, nullptr, false), "x");
    record->set_quantity(quantity);
    return record;
}

TEST(CalSettersQuantity, ProposesTheServesRepeatedLatelyInTheMeal) {
    const struct {
        const char* name;
        std::vector<double> latestFirst;
        double expected;
    } cases[] = {
        {"never recorded", {}, 1.0},
        {"one record of 2", {2}, 2.0},
        {"the latest run twice", {1.5, 1.5, 2}, 1.5},
        {"the run before it three times", {2, 1, 1, 1}, 1.0},
        {"no run qualifies: the recent use ranks first", {2, 1, 1}, 2.0},
    };
    caltest::CalClock clock(kNow);
    for (const auto& c : cases) {
        caltest::CalVezaz world;
        // Newer than all the counted records, and never counted: another
        // food, another meal, a deleted record and the record being proposed for.
        for (int i = 0; i < 3; ++i) {
            add_record(world, kMeal, kInput + 1, 5, 0);
            add_record(world, kMeal + 1, kInput, 5, 0);
            add_record(world, kMeal, kInput, 5, 0)->set_state('D');
        }
        const HVDRecord* proposedFor = add_record(world, kMeal, kInput, 5, 0);
        for (size_t i = 0; i < c.latestFirst.size(); ++i)
            add_record(world, kMeal, kInput, c.latestFirst[i], static_cast<int>(i) + 1);
        EXPECT_EQ(world.manager().suggested_quantity(kInput, kMeal, proposedFor->id()), c.expected) << c.name;
    }
}

TEST(CalSettersQuantity, TheFallbackWeighsOlderUsesByTheirAge) {
    caltest::CalClock clock(kNow);
    caltest::CalVezaz world;
    // Latest first 2, 1, 1, all long ago: the two uses of 1 outweigh the one of 2.
    add_record(world, kMeal, kInput, 1, 12);
    add_record(world, kMeal, kInput, 2, 10);
    add_record(world, kMeal, kInput, 1, 11);
    EXPECT_EQ(world.manager().suggested_quantity(kInput, kMeal, -1), 1.0);
}

TEST(CalSettersQuantity, ARecordOfAOneOffCopyOfTheFoodCounts) {
    caltest::CalClock clock(kNow);
    caltest::CalVezaz world;
    HVDInput* food = world.add(new HVDInput(true), "i");
    HVDRecord* record = add_record(world, kMeal, food->id(), 2, 1);
    record->set_one_off_input(*food);
    ASSERT_EQ(record->input_id(), -1);
    EXPECT_EQ(world.manager().suggested_quantity(food->id(), kMeal, -1), 2.0);
}

}  // namespace
