// The calorie manager's lists of meals, targets, categories, foods and serving
// units, and the display text of a record.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/food/hvfoodsearch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using caltest::utc;

namespace {

// The `kind` goes straight to set_measurement, so it can be one of HVDMeal's kinds or the id of a
// target, which makes the meal one for measuring that target. The usual time is a duration from
// midnight: 7 and 30 give 27000 seconds. The result of new_meal is checked with EXPECT because
// gtest's ASSERT macros need a function that returns void.
HVDMeal* add_meal(caltest::CalVezaz& world, const std::string& name, int kind, int hour, int minute = 0) {
    HVDMeal* meal = nullptr;
    EXPECT_EQ(0, world.manager().new_meal(meal));
    meal->set_name(name);
    meal->set_measurement(kind);
    meal->set_time(HVDuration::from_seconds(hour * 3600 + minute * 60));
    return meal;
}

// The returned pointer is the object the manager has filed, so what a caller sets on it afterwards
// is what the lists read. Nothing but the name is set here; each caller chooses what its target
// counts.
HVDCalTarget* add_named_target(caltest::CalVezaz& world, const std::string& name) {
    HVDCalTarget* target = nullptr;
    EXPECT_EQ(0, world.manager().new_target(target));
    target->set_name(name);
    return target;
}

// Food or exercise is settled when new_input creates the input; the name and category follow
// afterwards. Passing false for `food` gives an exercise.
HVDInput* add_input_in_category(caltest::CalVezaz& world, bool food, const std::string& name,
                                const std::string& category) {
    HVDInput* input = nullptr;
    EXPECT_EQ(0, world.manager().new_input(input, food));
    input->set_name(name);
    input->assign_category(category);
    return input;
}

// Keeps the order of the list, so a comparison with an expected vector checks the sorting as well
// as the members.
template <class T>
std::vector<std::string> names(const HVPtrArray<T>& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i)->name());
    return out;
}

TEST(CalLists, MealsOfTheChosenKindsComeInUsualTimeOrder) {
    caltest::CalVezaz world;
    HVCalData& data = *world.manager().cal_data();
    add_meal(world, "Dinner", HVDMeal::FoodMeal, 18);
    add_meal(world, "Walk", HVDMeal::ExerciseSession, 17);
    const HVDCalTarget* weight = add_named_target(world, "Weight");
    // The kind is the id of a target here, which is what puts this meal under the measurement
    // flag.
    add_meal(world, "Weighing", weight->id(), 7);
    add_meal(world, "Breakfast", HVDMeal::FoodMeal, 7, 30);
    // The daily and day meals have the same kind as Walk. What makes them special is that their
    // ids are stored in the calorie data, so asking for exercise alone leaves them out.
    data.m_dailyMeal = add_meal(world, "Daily", HVDMeal::ExerciseSession, 23, 59)->id();
    data.m_dayMeal = add_meal(world, "Day so far", HVDMeal::ExerciseSession, 0)->id();
    // At 1:00 this meal would stand between "Day so far" and "Weighing", yet even the row with all
    // four flags set must not list it.
    add_meal(world, "Unset", HVDMeal::Unset, 1);

    struct Case {
        bool food, exercise, special, measurement;
        std::vector<std::string> expected;
    };
    // Every row expects the order of the clock, not that of creation. With all flags set the times
    // run 0:00, 7:00, 7:30, 17:00, 18:00, 23:59, although Dinner at 18:00 was added first.
    const Case cases[] = {
        {true, false, false, false, {"Breakfast", "Dinner"}},
        {false, false, false, true, {"Weighing"}},
        {false, true, false, false, {"Walk"}},
        {false, true, true, false, {"Day so far", "Walk", "Daily"}},
        {true, true, true, true, {"Day so far", "Weighing", "Breakfast", "Walk", "Dinner", "Daily"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.food << c.exercise << c.special << c.measurement);
        EXPECT_EQ(names(world.manager().meals(c.food, c.exercise, c.special, c.measurement)), c.expected);
    }
}

// Three meals share 12:00 and come out as Third, Second, First, while Early at 6:00 leads although
// it was added second. Time decides first, and only a tie is listed backwards, so replacing the
// sort by one that keeps ties in container order would change what is shown.
TEST(CalLists, MealsOfTheSameTimeComeInTheReverseOfTheirContainerOrder) {
    caltest::CalVezaz world;
    add_meal(world, "First", HVDMeal::FoodMeal, 12);
    add_meal(world, "Early", HVDMeal::FoodMeal, 6);
    add_meal(world, "Second", HVDMeal::FoodMeal, 12);
    add_meal(world, "Third", HVDMeal::FoodMeal, 12);
    EXPECT_EQ(names(world.manager().meals(true, false, false, false)),
              (std::vector<std::string>{"Early", "Third", "Second", "First"}));
}

// A target that has no order yet gets its own id as order when the list is first asked for. Ids
// rise with creation, so the untouched list reads A, B, C.
TEST(CalLists, TargetsWithoutAnOrderTakeTheirIdsOnceAndListInDisplayOrder) {
    caltest::CalVezaz world;
    HVDCalTarget* a = add_named_target(world, "A");
    HVDCalTarget* b = add_named_target(world, "B");
    HVDCalTarget* c = add_named_target(world, "C");
    // Emptied first, so that a location found after the listing must come from the listing itself.
    for (HVDCalTarget* target : {a, b, c}) target->modify_location().clear();
    EXPECT_EQ(names(world.manager().targets_in_order()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(b->order(), b->id());
    EXPECT_FALSE(b->modify_location().empty());
    // Now that B has an order, a second listing has nothing to assign and must leave the target
    // unmarked; otherwise just showing the list would keep producing changes to save.
    b->modify_location().clear();
    world.manager().targets_in_order();
    EXPECT_TRUE(b->modify_location().empty()) << "marked once";

    // One less than A's order puts C in front of both others, which shows that the stored order,
    // not the id, decides the place.
    c->set_order(a->order() - 1);
    EXPECT_EQ(names(world.manager().targets_in_order()), (std::vector<std::string>{"C", "A", "B"}));
}

TEST(CalLists, MovingATargetSwapsItsOrderWithItsNeighbour) {
    caltest::CalVezaz world;
    HVDCalTarget* a = add_named_target(world, "A");
    add_named_target(world, "B");
    HVDCalTarget* c = add_named_target(world, "C");
    HVCalMgr& manager = world.manager();
    struct Case {
        int id;
        bool up;
        std::vector<std::string> expected;
    };
    // The steps build on each other, so their sequence matters. A cannot go up from the top nor C
    // down from the bottom, and both calls still answer 0. Moving C up swaps it with B, giving A,
    // C, B; moving A down then swaps it with C, giving C, A, B. The unknown id 9999 also answers 0
    // and changes nothing.
    const Case cases[] = {
        {a->id(), true, {"A", "B", "C"}},  {c->id(), false, {"A", "B", "C"}}, {c->id(), true, {"A", "C", "B"}},
        {a->id(), false, {"C", "A", "B"}}, {9999, true, {"C", "A", "B"}},
    };
    for (const Case& step : cases) {
        EXPECT_EQ(0, manager.move_target(step.id, step.up));
        EXPECT_EQ(names(manager.targets_in_order()), step.expected);
    }
}

TEST(CalLists, ApplyingAndRelatedTargetsFollowTheContainer) {
    caltest::CalVezaz world;
    HVDCalTarget* food = add_named_target(world, "Food");
    food->set_food(true);
    HVDCalTarget* sport = add_named_target(world, "Sport");
    sport->set_exercise(true);
    // A target with categories applies to those alone, while one without any applies to its whole
    // kind. That is why "Golf" below finds Both but not Sport, and "Running" finds the two of
    // them.
    sport->set_categories({"Running"});
    HVDCalTarget* both = add_named_target(world, "Both");
    both->set_food(true);
    both->set_exercise(true);
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.applying_target_ids(true, false, "Fruit"), (std::vector<int>{food->id(), both->id()}));
    EXPECT_EQ(manager.applying_target_ids(false, true, "Running"), (std::vector<int>{sport->id(), both->id()}));
    EXPECT_EQ(manager.applying_target_ids(false, true, "Golf"), (std::vector<int>{both->id()}));

    // Ids 5, 7 and 9 stand for the target asked about, the one it relates to,
    // and one that relates to it.
    HVDCalTarget* nine = add_named_target(world, "Nine");
    // The three are created in the reverse of the expected result, so five, seven, nine cannot
    // come from the order of creation: the target asked about leads, then the one it relates to,
    // then the one that relates to it.
    HVDCalTarget* seven = add_named_target(world, "Seven");
    HVDCalTarget* five = add_named_target(world, "Five");
    five->set_related(seven->id());
    nine->set_related(five->id());
    EXPECT_EQ(manager.related_target_ids(five->id()), (std::vector<int>{five->id(), seven->id(), nine->id()}));
    // An id without a target is still answered with itself, so the list is not empty even then.
    EXPECT_EQ(manager.related_target_ids(9999), (std::vector<int>{9999}));
}

TEST(CalLists, CategoriesAndServingUnitsAreSortedAndListedOnce) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    // All five inputs get the unit "g", so it must be listed once, and the other seven names in
    // the first expected list come from none of these inputs.
    add_input_in_category(world, true, "Apple", "Fruit")->assign_serving_units("g");
    add_input_in_category(world, false, "Run", "Sport")->assign_serving_units("g");
    add_input_in_category(world, false, "Rest", "")->assign_serving_units("g");
    add_input_in_category(world, false, "Swim", "Sport")->assign_serving_units("g");
    add_input_in_category(world, true, "Pear", "Fruit")->assign_serving_units("g");
    // The empty category counts as a category of its own and sorts first. Sport has two inputs but
    // is listed once.
    EXPECT_EQ(manager.input_categories(false), (std::vector<std::string>{"", "Sport"}));
    EXPECT_EQ(manager.input_categories(true), (std::vector<std::string>{"Fruit"}));
    EXPECT_EQ(manager.serving_unit_names(),
              (std::vector<std::string>{"cups", "g", "kg", "l", "lb", "ml", "oz", "serve"}));
    // A unit used by a single input joins the others in its sorted place, here before "cups".
    add_input_in_category(world, true, "Rice", "Grain")->assign_serving_units("bowl");
    EXPECT_EQ(manager.serving_unit_names(),
              (std::vector<std::string>{"bowl", "cups", "g", "kg", "l", "lb", "ml", "oz", "serve"}));
}

TEST(CalLists, FoodSearchesMatchCategoryRatingAndAWildcardText) {
    caltest::CalVezaz world;
    HVDCalTarget* energy = add_named_target(world, "Energy");
    // Set before the foods are added, because a new food gets its entries from the targets that
    // count foods at that moment.
    energy->set_food(true);
    add_input_in_category(world, true, "Pear", "Fruit");
    HVDInput* apple = add_input_in_category(world, true, "Green Apple", "Fruit");
    add_input_in_category(world, true, "Apple pie", "Baking");
    add_input_in_category(world, false, "Apple picking", "Fruit");
    HVDInput* rated = add_input_in_category(world, true, "Banana", "Fruit");
    // Over its allowance: the period is already past it.
    rated->rate_target(energy->id(), 100, 10, 0, -1, 1);
    // The rating is used below as a bit number, so it is read back rather than assumed. It must be
    // above 0, as bit 0 selects the inputs without a rating, such as the apple.
    const int rating = rated->target_rating(-1);
    ASSERT_GT(rating, 0);
    ASSERT_EQ(apple->target_rating(-1), 0);

    struct Case {
        const char* text;
        int mask;
        std::vector<std::string> expected;
    };
    // Each bit of the mask admits one rating: 1 leaves out Banana and 1 << rating finds nothing
    // else. The text is matched without regard to case and anywhere in the name or category:
    // "fru?t" finds all three through "Fruit", while "p*r" finds Pear alone. "Apple pie" is
    // dropped for its category and "Apple picking" for being an exercise.
    const Case cases[] = {
        {"", 0xff, {"Banana", "Green Apple", "Pear"}},
        {"", 1, {"Green Apple", "Pear"}},
        {"", 1 << rating, {"Banana"}},
        {"", 0x100 | 0x80, {}},
        {"apple", 0xff, {"Green Apple"}},
        {"fru?t", 0xff, {"Banana", "Green Apple", "Pear"}},
        {"p*r", 0xff, {"Pear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " " << c.mask);
        EXPECT_EQ(names(world.manager().find_inputs("Fruit", true, c.text, c.mask)), c.expected);
    }
}

// Inputs of one kind and category share a list of targets: each input still
// gets the targets that apply to its own kind and category.
TEST(CalLists, EveryInputFollowsTheTargetsOfItsOwnKindAndCategory) {
    caltest::CalVezaz world;
    HVDCalTarget* food = add_named_target(world, "Food");
    food->set_food(true);
    // Counts both kinds but a single category. A food in Fruit therefore gets Food and Fruit only,
    // an exercise in Fruit gets Fruit only and Sport, and a food in Baking gets just Food.
    HVDCalTarget* fruit = add_named_target(world, "Fruit only");
    fruit->set_food(true);
    fruit->set_exercise(true);
    fruit->set_categories({"Fruit"});
    HVDCalTarget* sport = add_named_target(world, "Sport");
    sport->set_exercise(true);
    // The same kind and category come back after others have been in between, and Fruit occurs as
    // food and as exercise. A shared list chosen by category alone, or carried over from the input
    // before, would give some of these the wrong targets.
    const std::pair<bool, const char*> inputs[] = {{true, "Fruit"}, {true, "Baking"}, {false, "Fruit"},
                                                   {true, "Fruit"}, {false, "Running"}, {false, "Fruit"}};
    std::vector<HVDInput*> added;
    for (const auto& input : inputs) added.push_back(add_input_in_category(world, input.first, "x", input.second));
    // Runs once all inputs have their category, since which targets apply depends on it.
    ASSERT_EQ(world.manager().update_input_targets(), 0);
    for (const HVDInput* input : added) {
        std::vector<int> entries;
        for (int i = 0; i < input->target_entry_count(); ++i) entries.push_back(input->target_entry_at(i)->target());
        std::vector<int> applying =
            world.manager().applying_target_ids(input->is_food(), !input->is_food(), input->category());
        // Both sides are sorted because membership is what counts here, not the order in which an
        // input holds its entries.
        std::sort(entries.begin(), entries.end());
        std::sort(applying.begin(), applying.end());
        EXPECT_EQ(entries, applying) << input->is_food() << " " << input->category();
    }
}

TEST(CalLists, OneWalkOverEveryCategoryFindsWhatEachCategorysSearchFinds) {
    caltest::CalVezaz world;
    HVDCalTarget* energy = add_named_target(world, "Energy");
    energy->set_food(true);
    add_input_in_category(world, true, "Pear", "Fruit");
    // Differs from "Fruit" by a trailing space. Whichever way that is treated, the single walk and
    // the search by category have to treat it alike.
    add_input_in_category(world, true, "Apple", "Fruit ");
    add_input_in_category(world, true, "Apple pie", "Baking");
    add_input_in_category(world, true, "Bread", "Baking");
    add_input_in_category(world, false, "Apple picking", "Fruit");
    add_input_in_category(world, false, "Run", "");
    add_input_in_category(world, true, "Banana", "Fruit")->rate_target(energy->id(), 100, 10, 0, -1, 1);
    world.manager().update_input_targets();
    // Covers no text, unrated inputs, a name, a wildcard, a category, a bracket that must be taken
    // literally, and a mask that matches no rating.
    const std::pair<const char*, int> searches[] = {{"", 0xff}, {"", 1}, {"apple", 0xff}, {"fru?t", 0xff},
                                                    {"bak", 1}, {"(", 0xff}, {"", 0x100 | 0x80}};
    for (const bool food : {true, false}) {
        for (const auto& search : searches) {
            SCOPED_TRACE(::testing::Message() << food << " " << search.first << " " << search.second);
            const auto all = find_inputs_of_kind(world.manager(), food, search.first, search.second);
            std::vector<std::string> categories;
            for (const auto& category : all) {
                categories.push_back(category.first);
                EXPECT_EQ(names(category.second),
                          names(world.manager().find_inputs(category.first, food, search.first, search.second)));
            }
            // Categories in which the search found nothing must still be present, with an empty
            // list and in sorted order; the last search relies on this, as it finds no input at
            // all.
            EXPECT_EQ(categories, world.manager().input_categories(food));
        }
    }
}

TEST(CalLists, OnlyStarAndQuestionMarkAreWildcardsInASearch) {
    caltest::CalVezaz world;
    add_input_in_category(world, true, "Tea (black)", "Drinks");
    add_input_in_category(world, true, "Nuts [salted]", "Drinks");
    add_input_in_category(world, true, "C++ bar", "Drinks");
    add_input_in_category(world, true, "Tonic", "Drinks");
    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    // Characters with a meaning in regular expressions stand for themselves: "t.a" finds nothing
    // although "t?a" finds "Tea", and "^t" is no anchor, or it would find Tea and Tonic. A lone
    // bracket, plus or backslash must not fail as a bad pattern either. "DRINK" finds all four
    // through the category.
    const Case cases[] = {
        {"(", {"Tea (black)"}},      {"[", {"Nuts [salted]"}},  {"+", {"C++ bar"}},
        {"[a-z]", {}},               {"t.a", {}},               {"^t", {}},
        {"t?a", {"Tea (black)"}},    {"n*d]", {"Nuts [salted]"}}, {"DRINK", {"C++ bar", "Nuts [salted]", "Tea (black)", "Tonic"}},
        {"\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(names(world.manager().find_inputs("Drinks", true, c.text, 0xff)), c.expected);
    }
}

TEST(CalLists, ARecordShowsItsTimeOnlyAwayFromItsMealsUsualTime) {
    caltest::CalVezaz world;
    HVDMeal* lunch = add_meal(world, "Lunch", HVDMeal::FoodMeal, 12);
    HVDInput* soup = add_input_in_category(world, true, "Soup", "Meals");
    soup->set_serving_name("Bowl");
    const auto stew = [] {
        HVDInput* input = new HVDInput(true);
        input->set_name("Stew");
        return input;
    };
    // A record refers to a stored input by id or carries one of its own. Without `stored` the id
    // is -1 and a newly made stew goes in; otherwise the id is used and the own input is null.
    const auto record = [&](int hour, int minute, int mealId, HVDInput* stored) {
        return world.add(new HVDRecord(utc(2026, 3, 5, hour, minute), mealId, stored != nullptr ? stored->id() : -1,
                                       1, stored != nullptr ? nullptr : stew(), false),
                         "x");
    };
    const HVDRecord* usual = record(12, 0, lunch->id(), soup);
    const HVDRecord* late = record(12, 30, lunch->id(), soup);
    const HVDRecord* own = record(12, 0, lunch->id(), nullptr);
    const HVDRecord* orphan = record(12, 0, 9999, soup);
    const std::string lateTime = late->time().to_text(" %i");
    // Were this text empty, the expected "Soup" + lateTime would equal the plain name and the
    // check on the late record would prove nothing.
    ASSERT_FALSE(lateTime.empty());

    HVCalMgr& manager = world.manager();
    // The record's 12:00 is the usual time of Lunch, so no time is added; the flag adds the
    // serving name in brackets. The late record differs by 30 minutes and shows its time.
    EXPECT_EQ(manager.record_text(usual, false), "Soup");
    EXPECT_EQ(manager.record_text(usual, true), "Soup (Bowl)");
    EXPECT_EQ(manager.record_text(late, false), "Soup" + lateTime);
    EXPECT_EQ(manager.record_text(own, true), "Stew");
    EXPECT_EQ(manager.record_text(orphan, false), "Soup" + usual->time().to_text(" %i"))
        << "without its meal the time is shown";
}

TEST(CalLists, StoredRankingsAreAppliedOnceAndTheTargetsRankingAnswered) {
    caltest::CalVezaz world;
    HVDCalTarget* target = add_named_target(world, "Energy");
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.apply_rankings(target->id()), 0) << "nothing waiting";
    HVDCalAchievement* waiting = new HVDCalAchievement;
    // The block names the target on its T line and holds 4 on its Y line, which is the number
    // apply_rankings has to answer below.
    waiting->read_from_text("{HVDCalAchievement\n!T!" + std::to_string(target->id()) + "\n!I!0\n!Y!4\n}\n", 15);
    manager.cal_data()->m_achievements.add(waiting);
    EXPECT_EQ(manager.apply_rankings(target->id()), 4);
    // Applying also empties the list of waiting rankings, so the same one cannot be applied a
    // second time.
    EXPECT_EQ(manager.cal_data()->m_achievements.size(), 0);
    EXPECT_EQ(manager.apply_rankings(9999), 0);
}

}  // namespace
