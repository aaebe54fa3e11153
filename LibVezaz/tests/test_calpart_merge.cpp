// The merging and deleting part of the calorie manager, driven on its own.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibVezaz/tests/calmergetestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmerge.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using caltest::utc;

namespace {

// Drives HVCalMerge over a calorie vezaz, with the clock at noon UTC on 12 March 2026. Tests set
// up inputs, meals and records in m_world, merge or delete one of them through m_merge, and then
// check that whatever pointed at the removed object now points at its replacement. Some tests also
// check the undo label left on the vezaz.
class CalPartMerge : public ::testing::Test {
protected:
    CalPartMerge() : m_merge(m_world.manager()) {}

    caltest::CalClock m_clock{utc(2026, 3, 12, 12)};
    caltest::FileCalVezaz m_world;
    HVCalMerge m_merge;
};

TEST_F(CalPartMerge, TheRemovedInputsRecordsAndRecipesTakeTheKeptOne) {
    HVDInput* kept = m_world.food("Apples");
    HVDInput* removed = m_world.food("Apple");
    HVDInput* pie = m_world.food("Pie");
    // The recipe links to the input about to go, so the merge has to change this link as well as
    // the record's input id.
    pie->add_link(*removed);
    HVDRecord* record = m_world.record(m_world.meal("Lunch", HVDMeal::FoodMeal), removed->id());
    // Read before the merge, because the input is gone from the manager afterwards and its pointer
    // should not be used again.
    const int removedId = removed->id();
    ASSERT_EQ(m_merge.merge_inputs(kept, removed), 0);
    EXPECT_EQ(m_world.manager().find_input(removedId), nullptr);
    EXPECT_EQ(record->input_id(), kept->id());
    EXPECT_EQ(pie->link_at(0)->id(), kept->id());
    EXPECT_EQ(m_world.vezaz().undo_label(), "Merge inputs.");
}

TEST_F(CalPartMerge, AMissingInputIsAnAssertion) {
    HVDInput* apple = m_world.food("Apple");
    try {
        m_merge.merge_inputs(apple, nullptr);
        // Reached only when nothing was thrown, so a merge that quietly accepts null fails the
        // test.
        ADD_FAILURE() << "merged";
    } catch (const HVErrDetails& details) {
        EXPECT_EQ(details.code(), HVErrC_Assert);
        EXPECT_EQ(details.message(0), "Assertion Failed: kept and removed are inputs");
    }
    // The refusal comes before any change: the input that was passed is still in place.
    EXPECT_EQ(m_world.manager().find_input(apple->id()), apple);
}

TEST_F(CalPartMerge, ADeletedMealsRecordsMoveToTheNextMealOfItsKind) {
    // An exercise meal stands first in the list to show that kind counts: lunch's record goes to
    // Dinner, the other food meal, and not to Walk.
    m_world.meal("Walk", HVDMeal::ExerciseSession);
    HVDMeal* lunch = m_world.meal("Lunch", HVDMeal::FoodMeal);
    HVDMeal* dinner = m_world.meal("Dinner", HVDMeal::FoodMeal);
    HVDRecord* record = m_world.record(lunch, m_world.food("Soup")->id());
    ASSERT_EQ(m_merge.delete_meal(lunch->id()), 0);
    EXPECT_EQ(record->meal_id(), dinner->id());
    EXPECT_EQ(m_world.vezaz().undo_label(), "Delete Meal");
}

TEST_F(CalPartMerge, ADeletedInputLivesOnInItsRecords) {
    HVDInput* soup = m_world.food("Soup");
    HVDRecord* record = m_world.record(m_world.meal("Lunch", HVDMeal::FoodMeal), soup->id());
    ASSERT_EQ(m_merge.delete_input(soup->id()), 0);
    // The record does not lose its food with the input: it now carries a one-off input with the
    // same name.
    ASSERT_NE(record->one_off_input(), nullptr);
    EXPECT_EQ(record->one_off_input()->name(), "Soup");
}

TEST_F(CalPartMerge, NothingToTakeFromIsNoChange) {
    HVDInput* food = m_world.food("Muesli");
    // Null on either side returns 0, the status of success, and leaves the food's external id
    // empty.
    EXPECT_EQ(m_merge.merge_settings(nullptr), 0);
    EXPECT_EQ(m_merge.take_external_input(food, nullptr, &m_world.manager()), 0);
    EXPECT_EQ(m_merge.take_external_input(nullptr, food, &m_world.manager()), 0);
    EXPECT_EQ(food->ext_id(), "");
}

TEST_F(CalPartMerge, TheDumpNamesThePart) {
    std::ostringstream out;
    m_merge.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalMerge\n");
}

}  // namespace
