// Folding one food into another, deleting foods and meals without losing the
// records that use them, and taking a food of the food-table database.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibVezaz/tests/calmergetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using caltest::utc;

namespace {

// Runs the calorie manager's merge_inputs, delete_input, delete_meal and take_external_input
// against a small world of foods, meals and records, and checks what each leaves behind. The tests
// keep pointers to the records, make one manager call and then read the same objects again, so
// they see where each record ended up. An object's modify location serves as its change mark. A
// test clears it after the set-up and asks is_marked after the call, so that the set-up's own
// edits cannot be taken for the operation's. Refused operations are checked through the thrown
// HVErrDetails.
bool is_marked(const HVDBObject& record) { return !record.modify_location().empty(); }

class CalMerge : public ::testing::Test {
protected:
    // Declared before m_world, so the clock is in place before the world is built and is destroyed
    // after it.
    caltest::CalClock m_clock{utc(2026, 3, 12, 12)};
    caltest::FileCalVezaz m_world;

    HVCalMgr& manager() { return m_world.manager(); }
    // An internal error, which is thrown, with the assertion's text.
    template <class Call>
    void expect_assertion(Call call, const std::string& text) {
        // Only HVErrDetails is caught, so another exception type leaves the helper and fails the
        // test. ADD_FAILURE covers a call that returns normally, which would otherwise pass
        // unnoticed.
        try {
            call();
            ADD_FAILURE() << "no error: " << text;
        } catch (const HVErrDetails& details) {
            EXPECT_EQ(details.code(), HVErrC_Assert);
            // The whole message is compared, so callers pass the text with its "Assertion Failed:
            // " prefix.
            EXPECT_EQ(details.message(0), text);
        }
    }
};

// A food can be used by stored id, by a one-off copy inside a record, or as an ingredient of
// another food. The merge has to redirect all three and leave uses of a third food alone.
TEST_F(CalMerge, MergingAppleIntoApplesMovesRecordsOneOffsAndRecipes) {
    HVDCalTarget* fat = m_world.target(1, 100);
    HVDInput* apple = m_world.food("Apple");
    HVDInput* apples = m_world.food("Apples");
    HVDInput* pear = m_world.food("Pear");
    HVDInput* pie = m_world.food("Pie");
    // Apple has 5, Apples 7 and the typed-in food below 3, so the amount found after the merge
    // tells which food it came from.
    apple->set_target_amount(fat->id(), 5, nullptr, false);
    apples->set_target_amount(fat->id(), 7, nullptr, false);
    pie->add_link(*apple);
    pie->add_link(*pear);
    HVDMeal* lunch = m_world.meal("Lunch", HVDMeal::FoodMeal);
    HVDRecord* stored = m_world.record(lunch, apple->id());
    HVDRecord* other = m_world.record(lunch, pear->id());
    // Typed in once and never stored: no id, only the name.
    HVDInput unsaved(true);
    unsaved.set_name("Apple");
    unsaved.set_target_amount(fat->id(), 3, nullptr, false);
    HVDRecord* typed = m_world.record(lunch, -1);
    typed->set_one_off_input(unsaved);
    HVDRecord* copied = m_world.record(lunch, -1);
    // The copy keeps Apple's id, which ties it to Apple, whereas the typed-in food above can be
    // matched by name alone.
    copied->set_one_off_input(*apple);
    // A third food's copy that the user renamed Apple stays that food.
    HVDInput renamed(*pear);
    // The name now matches Apple but the id is still Pear's. Matching by name without looking at
    // the id first would wrongly turn this copy into Apples.
    renamed.set_name("Apple");
    HVDRecord* pearCopy = m_world.record(lunch, -1);
    pearCopy->set_one_off_input(renamed);
    // Read before the merge, because the food is gone from the manager afterwards and its pointer
    // must no longer be used.
    const int appleId = apple->id();
    // Cleared so that the mark checked at the end comes from the merge and not from add_link.
    pie->modify_location().clear();

    // The first argument survives and the second is folded into it and removed.
    ASSERT_EQ(0, manager().merge_inputs(apples, apple)) << hvtest::current_message();
    EXPECT_EQ(manager().find_input(appleId), nullptr);
    EXPECT_EQ(m_world.vezaz().undo_label(), "Merge inputs.");
    EXPECT_EQ(stored->input_id(), apples->id());
    EXPECT_EQ(stored->one_off_input(), nullptr);
    EXPECT_EQ(other->input_id(), pear->id());
    struct Case {
        const char* name;
        HVDRecord* record;
        std::string oneOffName;
        int oneOffId;
        double fat;
    };
    // A redirected one-off takes the surviving food's name and id but keeps its own amounts: the
    // typed one stays at 3 and the copy at 5, not the 7 of Apples. Pear never got a fat amount, so
    // its copy reads 0.
    const Case cases[] = {
        {"unsaved one-off keeps its amount", typed, "Apples", apples->id(), 3},
        {"copy of Apple keeps Apple's amount", copied, "Apples", apples->id(), 5},
        {"a third food's copy is left alone", pearCopy, "Apple", pear->id(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HVDInput* oneOff = c.record->one_off_input();
        ASSERT_NE(oneOff, nullptr);
        // The record itself still names no stored food. Only the copy inside it carries the id of
        // Apples.
        EXPECT_EQ(c.record->input_id(), -1);
        EXPECT_EQ(oneOff->name(), c.oneOffName);
        EXPECT_EQ(oneOff->id(), c.oneOffId);
        EXPECT_EQ(oneOff->target_amount(fat->id()), c.fat);
    }
    // Asserted first because both links are dereferenced below. Apples takes Apple's place at
    // index 0, so the order of the ingredients is kept.
    ASSERT_EQ(pie->link_count(), 2);
    EXPECT_EQ(pie->link_at(0)->id(), apples->id()) << "the recipe keeps its ingredient";
    EXPECT_EQ(pie->link_at(1)->id(), pear->id());
    EXPECT_TRUE(is_marked(*pie));
}

// A merge removes its second argument, so without a special case for equal arguments the food
// would be deleted while its records still use it. The call reports success and does not even mark
// the record.
TEST_F(CalMerge, MergingAnInputIntoItselfChangesNothing) {
    HVDInput* apple = m_world.food("Apple");
    HVDRecord* record = m_world.record(m_world.meal("Lunch", HVDMeal::FoodMeal), apple->id());
    record->modify_location().clear();
    EXPECT_EQ(0, manager().merge_inputs(apple, apple));
    EXPECT_EQ(manager().find_input(apple->id()), apple);
    EXPECT_EQ(record->input_id(), apple->id());
    EXPECT_FALSE(is_marked(*record));
}

// Deleting a food must not empty the diary. Each record that used it by id gets a one-off copy
// with the name and amounts, and its id becomes -1.
TEST_F(CalMerge, DeletingAFoodLeavesEachRecordItsOwnCopy) {
    HVDCalTarget* fat = m_world.target(1, 100);
    HVDInput* soup = m_world.food("Soup");
    HVDInput* bread = m_world.food("Bread");
    soup->set_target_amount(fat->id(), 4, nullptr, false);
    HVDMeal* lunch = m_world.meal("Lunch", HVDMeal::FoodMeal);
    std::vector<HVDRecord*> records;
    // Several records are needed to show that the copies are separate objects. With one record a
    // shared copy would go unseen.
    for (int i = 0; i < 3; ++i) records.push_back(m_world.record(lunch, soup->id()));
    HVDRecord* other = m_world.record(lunch, bread->id());
    const int soupId = soup->id();

    ASSERT_EQ(0, manager().delete_input(soupId)) << hvtest::current_message();
    EXPECT_EQ(manager().find_input(soupId), nullptr);
    EXPECT_EQ(m_world.vezaz().undo_label(), "Delete Food");
    for (const HVDRecord* record : records) {
        const HVDInput* oneOff = record->one_off_input();
        ASSERT_NE(oneOff, nullptr);
        EXPECT_EQ(record->input_id(), -1);
        EXPECT_EQ(oneOff->name(), "Soup");
        EXPECT_EQ(oneOff->target_amount(fat->id()), 4);
        // The text shown to the user has to be the same for each of the three records, now that it
        // is built from separate copies.
        EXPECT_EQ(manager().record_text(record, false), manager().record_text(records[0], false));
    }
    // A copy shared by two records would let an edit of one change the other.
    EXPECT_NE(records[0]->one_off_input(), records[1]->one_off_input()) << "each record owns its copy";
    EXPECT_EQ(other->input_id(), bread->id());
    EXPECT_EQ(other->one_off_input(), nullptr);
}

// The error of the underlying delete reaches the caller as an exception with the id in its text,
// rather than as a return code.
TEST_F(CalMerge, DeletingAnUnknownFoodFailsAsTheDeleteDoes) {
    try {
        manager().delete_input(9999);
        ADD_FAILURE() << "deleted";
    } catch (const HVErrDetails& details) {
        EXPECT_EQ(details.message(0), "Could not delete - Object ID 9999 not found.");
    }
}

// The replacement must be of the same type as the deleted meal and not the deleted meal itself.
// The candidates in order are Walk (wrong type), Breakfast (being deleted), Lunch and Dinner, so
// Lunch is taken.
TEST_F(CalMerge, DeletingAFoodMealMovesItsRecordsToTheFirstOtherFoodMeal) {
    HVDInput* soup = m_world.food("Soup");
    HVDMeal* session = m_world.meal("Walk", HVDMeal::ExerciseSession);
    HVDMeal* breakfast = m_world.meal("Breakfast", HVDMeal::FoodMeal);
    HVDMeal* lunch = m_world.meal("Lunch", HVDMeal::FoodMeal);
    HVDMeal* dinner = m_world.meal("Dinner", HVDMeal::FoodMeal);
    HVDRecord* first = m_world.record(breakfast, soup->id());
    HVDRecord* second = m_world.record(breakfast, soup->id());
    // Already in another meal, so this record must stay where it is.
    HVDRecord* atDinner = m_world.record(dinner, soup->id());
    const int breakfastId = breakfast->id();

    ASSERT_EQ(0, manager().delete_meal(breakfastId)) << hvtest::current_message();
    EXPECT_EQ(manager().find_meal(breakfastId), nullptr);
    EXPECT_EQ(m_world.vezaz().undo_label(), "Delete Meal");
    EXPECT_EQ(first->meal_id(), lunch->id());
    EXPECT_EQ(second->meal_id(), lunch->id());
    EXPECT_EQ(atDinner->meal_id(), dinner->id());
    EXPECT_NE(session->id(), lunch->id());
}

// The built-in meals are known by the ids in m_dailyMeal and m_dayMeal, not by name or type. Both
// are exercise sessions, so a search by type alone would accept them.
TEST_F(CalMerge, AnExerciseSessionsRecordsNeverMoveIntoTheBuiltInMeals) {
    HVCalData& data = m_world.data();
    HVDInput* walking = m_world.food("Walking");
    // Created ahead of the ordinary sessions, so a search that took the first session would stop
    // at one of these two.
    data.m_dailyMeal = m_world.meal("Daily", HVDMeal::ExerciseSession)->id();
    data.m_dayMeal = m_world.meal("Day so far", HVDMeal::ExerciseSession)->id();
    HVDMeal* walk = m_world.meal("Walk", HVDMeal::ExerciseSession);
    HVDMeal* gym = m_world.meal("Gym", HVDMeal::ExerciseSession);
    HVDRecord* walked = m_world.record(walk, walking->id());

    ASSERT_EQ(0, manager().delete_meal(walk->id())) << hvtest::current_message();
    EXPECT_EQ(walked->meal_id(), gym->id());

    // Gym is now the only ordinary session: deleting it fails and changes nothing.
    walked->modify_location().clear();
    // Apart from Gym only the two built-in sessions are left, so no replacement is found. The
    // check has to come before any record is moved, which the unmarked record below confirms.
    expect_assertion([&] { manager().delete_meal(gym->id()); }, "Assertion Failed: replacement >= 0");
    EXPECT_EQ(manager().find_meal(gym->id()), gym);
    EXPECT_EQ(walked->meal_id(), gym->id());
    EXPECT_FALSE(is_marked(*walked));
}

// Each refusal has its own assertion text, so the table shows which check stopped the deletion as
// well as that it was stopped.
TEST_F(CalMerge, TheBuiltInMealsAndUnknownMealsAreNotDeleted) {
    HVCalData& data = m_world.data();
    data.m_dailyMeal = m_world.meal("Daily", HVDMeal::ExerciseSession)->id();
    data.m_dayMeal = m_world.meal("Day so far", HVDMeal::ExerciseSession)->id();
    // An ordinary session that could take over records, so the built-in meals are refused for
    // being built in and not for lack of a replacement.
    m_world.meal("Walk", HVDMeal::ExerciseSession);
    const HVDMeal* lunch = m_world.meal("Lunch", HVDMeal::FoodMeal);
    struct Case {
        int mealId;
        const char* text;
    };
    // Lunch is the only food meal. The sessions do not count as replacements for it, so it fails
    // on the last check.
    const Case cases[] = {
        {data.m_dailyMeal, "Assertion Failed: meal is not built in"},
        {data.m_dayMeal, "Assertion Failed: meal is not built in"},
        {9999, "Assertion Failed: meal != nullptr"},
        {lunch->id(), "Assertion Failed: replacement >= 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_assertion([&] { manager().delete_meal(c.mealId); }, c.text);
        // The unknown id had no meal to begin with, so only the other three can be checked for
        // still being there.
        if (c.mealId != 9999) {
            EXPECT_NE(manager().find_meal(c.mealId), nullptr);
        }
    }
}

// Target ids belong to one vezaz, so amounts cannot be copied by id between the two. The targets
// are paired by value id instead: value 1 exists on both sides, while 13 exists only in the table
// and its amount is dropped.
TEST_F(CalMerge, AnExternalFoodBringsOnlyTheAmountsOfTargetsThisVezazHas) {
    caltest::CalVezaz table;
    HVCalMgr& tableMgr = table.manager();
    HVDCalTarget* tableFat = nullptr;
    HVDCalTarget* tableCaffeine = nullptr;
    ASSERT_EQ(0, tableMgr.new_target(tableFat));
    ASSERT_EQ(0, tableMgr.new_target(tableCaffeine));
    tableFat->set_value_id(1);
    tableCaffeine->set_value_id(13);
    HVDInput* external = nullptr;
    ASSERT_EQ(0, tableMgr.new_input(external, true));
    external->set_ext_id("NUT-042");
    external->set_target_amount(tableFat->id(), 5.4321, nullptr, false);
    external->set_target_amount(tableCaffeine->id(), 80, nullptr, false);

    HVDCalTarget* fat = m_world.target(1, 100);
    HVDInput* food = m_world.food("Muesli");
    // Cleared so that the mark checked below shows that taking the food over counts as a change to
    // be saved.
    food->modify_location().clear();
    // The table's manager is passed along because the external food's amounts name targets by that
    // manager's ids.
    ASSERT_EQ(0, manager().take_external_input(food, external, &tableMgr));
    EXPECT_EQ(food->ext_id(), "NUT-042");
    EXPECT_DOUBLE_EQ(food->target_amount(fat->id()), 5.4) << "rounded in grams to 3 places";
    // No caffeine: every amount names a target of this vezaz, and only fat has one.
    ASSERT_EQ(food->target_entry_count(), 1);
    EXPECT_EQ(food->target_entry_at(0)->target(), fat->id());
    EXPECT_TRUE(is_marked(*food));
    EXPECT_EQ(external->target_amount(tableCaffeine->id()), 80) << "the table's food is left as it was";
}

}  // namespace
