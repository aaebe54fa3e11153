// Foods and exercises: defaults, stored forms, serving scaling, amounts, derived
// exercise energy, recipe totals (cycles included), missing values and recency.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using caltest::is_marked;
using caltest::utc;

// The tests build foods and exercises, change them through their setters or by reading stored
// text, and check amounts, links, totals and whether the change left a mark. This helper reads an
// object and hands it over only if it is an HVDInput, else it returns null, so callers assert
// before use. Tests that need targets or linked inputs put them in a Diary, whose manager finds
// them by id. Totals are separate from amounts and are refreshed by compute_totals(), so they lag
// behind an edit until it runs.
std::unique_ptr<HVDInput> input_from(const std::string& text, int version) {
    std::unique_ptr<HVObject> object = hvtest::object_from_text(text, version);
    HVDInput* input = dynamic_cast<HVDInput*>(object.get());
    if (input != nullptr) object.release();
    return std::unique_ptr<HVDInput>(input);
}

// A vezaz with targets of the given values, in that order.
struct Diary {
    caltest::CalVezaz world;
    // The two flags say whether the target counts for foods or for exercises; with both false the
    // tests use it as a measured target. Tests take the id from the returned object instead of
    // assuming one.
    HVDCalTarget* target(int value, bool food, bool exercise) {
        HVDCalTarget* made = new HVDCalTarget;
        made->set_value_id(value);
        made->set_food(food);
        made->set_exercise(exercise);
        return world.add(made, "q");
    }
    HVDInput* input(bool food) { return world.add(new HVDInput(food), "i"); }
    HVCalMgr* manager() { return &world.manager(); }
};

TEST(CalInput, NewFoodsAndExercises) {
    const HVDInput food(true);
    EXPECT_TRUE(food.is_food());
    EXPECT_EQ(food.serving_units(), "serve");
    EXPECT_EQ(food.serving_size(), 1.0);
    EXPECT_EQ(food.specific_weight(), 1.0);
    EXPECT_TRUE(food.include_bmr());
    const HVDInput exercise(false);
    EXPECT_FALSE(exercise.is_food());
    EXPECT_EQ(exercise.serving_units(), "session");
    HVObject* made = nullptr;
    // With no source object, create() makes a food, not an exercise.
    ASSERT_EQ(HVDInput::create(&made, nullptr), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_TRUE(dynamic_cast<HVDInput&>(*made).is_food());
    EXPECT_EQ(dynamic_cast<HVDInput&>(*made).serving_units(), "serve");
}

TEST(CalInputStored, ADefaultFoodWritesNameCategoryAndUnits) {
    const HVDInput food(true);
    const std::string text = hvtest::written_text(food, 15);
    // Only name, category and units are written. A serving size of 1, a specific weight of 1 and
    // the other defaults are left out, so reading has to restore them itself.
    EXPECT_EQ(text, "{HVDInput\n!n!\n!c!\n!u!serve\n}\n");
    const auto read = input_from(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->is_food());
    EXPECT_EQ(read->serving_size(), 1.0);
    EXPECT_EQ(read->specific_weight(), 1.0);
    EXPECT_EQ(read->mets(), 0.0);
    EXPECT_TRUE(read->include_bmr());
    EXPECT_EQ(read->edit_values(), 0);
    EXPECT_FALSE(read->is_favourite());
}

TEST(CalInputStored, EveryFieldAndTheNestedBlocks) {
    HVDInput exercise(false);
    exercise.set_name("Run");
    exercise.set_ext_id("X1");
    exercise.assign_category("Cardio");
    exercise.set_serving_name("Lap");
    exercise.set_serving_size(2, false);
    exercise.assign_serving_units("km");
    exercise.set_specific_weight(1.5);
    exercise.set_mets(8);
    exercise.set_include_bmr(false);
    exercise.set_target_amount(4, 1800, nullptr, false);
    exercise.set_edit_values(2);
    exercise.set_favourite(true);
    // The ingredient belongs to no vezaz, so its link is stored with the id -1. The link starts
    // with the amount 1 and takes its units, "session", from the ingredient.
    HVDInput ingredient(false);
    exercise.add_link(ingredient);
    const std::string text = hvtest::written_text(exercise, 15);
    // What follows !D+MT! is copied from the written text itself, so everything before it is
    // compared exactly and that last value is not.
    EXPECT_EQ(text, "{HVDInput\n!n!Run\n!e!X1\n!c!Cardio\n!f!0\n!s!Lap\n!z!2\n!u!km\n!w!1.5\n!m!8\n!b!0\n"
                    "@t\n{HVDInputTarget\n!t!4\n!a!1800\n}\n@l\n{HVDInputLink\n!i!-1\n!a!1\n!u!session\n}\n"
                    "!v!2\n!a!1\n!D+MT!" +
                        text.substr(text.find("!D+MT!") + 6));
    const auto read = input_from(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(hvtest::written_text(*read, 15), text);
    EXPECT_TRUE(read->same_values(exercise));
    EXPECT_TRUE(read->is_favourite());
    EXPECT_EQ(read->target_entry_count(), 1);
    EXPECT_EQ(read->link_count(), 1);
    // Reads into an object that already holds an entry and a link, which would double if reading
    // appended to them.
    ASSERT_EQ(read->read_from_text(text, 15), 0);
    EXPECT_EQ(read->target_entry_count(), 1) << "reading again replaces the lists";
}

TEST(CalInputStored, OlderFormats) {
    const auto longForm = input_from(
        "{Input\n!Name!Toast\n!Category!Bread\n!servingUnits!slice\n!servingSize!2\n@Target\n{InputTarget\n"
        "!Target!3\n!Amount!400\n}\n!a!1\n!HVDBObject+I!8\n!HVDBObject+C!I\n}\n",
        9);
    ASSERT_NE(longForm, nullptr);
    EXPECT_EQ(longForm->name(), "Toast");
    EXPECT_EQ(longForm->category(), "Bread");
    EXPECT_EQ(longForm->serving_units(), "slice");
    EXPECT_DOUBLE_EQ(longForm->serving_size(), 2);
    EXPECT_DOUBLE_EQ(longForm->target_amount(3), 400);
    EXPECT_FALSE(longForm->is_favourite()) << "the long form has no favourite";
    EXPECT_EQ(longForm->container_tag(), "i");
    EXPECT_EQ(longForm->id(), 8);
    // The class name is already the newer one but the field name is still long, and !a! is still
    // not the favourite.
    const auto twelve = input_from("{HVDInput\n!Name!Tea\n!a!1\n}\n", 12);
    ASSERT_NE(twelve, nullptr);
    EXPECT_FALSE(twelve->is_favourite());
}

// Going from 100 to 200 with scaling doubles everything: the energy from 300 to 600 and the link
// from 50 to 100. Without scaling only the size changes. A size of 0 is ignored, and the present
// size changes nothing.
TEST(CalInput, ServingSizeScaling) {
    const struct {
        double size;
        bool scale;
        double energy;
        double link;
        double servingSize;
    } cases[] = {{200, true, 600, 100, 200}, {200, false, 300, 50, 200}, {0, true, 300, 50, 100},
                 {100, true, 300, 50, 100}};
    for (const auto& c : cases) {
        HVDInput food(true);
        food.set_serving_size(100, false);
        food.set_target_amount(1, 300, nullptr, false);
        food.add_link(HVDInput(true));
        food.link_at(0)->set_amount(50);
        // The setup calls may have marked the food; clearing here leaves is_marked() to show the
        // effect of the next call alone.
        food.modify_location().clear();
        food.set_serving_size(c.size, c.scale);
        EXPECT_DOUBLE_EQ(food.target_amount(1), c.energy) << c.size << c.scale;
        EXPECT_DOUBLE_EQ(food.link_at(0)->amount(), c.link) << c.size << c.scale;
        EXPECT_DOUBLE_EQ(food.serving_size(), c.servingSize);
        EXPECT_EQ(is_marked(food), c.size != 0 && c.size != 100);
    }
    // set_serving_size() ignores 0, so the test brings a size of 0 in through stored text. Scaling
    // from it must not divide by 0.
    const auto zero = input_from("{HVDInput\n!z!0\n}\n", 15);
    ASSERT_NE(zero, nullptr);
    zero->set_serving_size(2, true);
    EXPECT_DOUBLE_EQ(zero->serving_size(), 2) << "a stored 0 counts as 1";
}

TEST(CalInput, TargetEntries) {
    HVDInput food(true);
    // -1 stands for unknown, for the amount and the total alike, and is also the answer when there
    // is no entry.
    EXPECT_EQ(food.target_amount(1), -1.0);
    EXPECT_EQ(food.target_total(1), -1.0);
    EXPECT_EQ(food.target_entry_at(0), nullptr);
    food.set_target_amount(1, -1, nullptr, false);
    EXPECT_EQ(food.target_entry_count(), 0) << "an unknown amount adds no entry";
    food.set_target_amount(1, 50, nullptr, false);
    food.set_target_amount(2, 10, nullptr, false);
    ASSERT_EQ(food.target_entry_count(), 2);
    EXPECT_EQ(food.target_total(2), 0.0) << "until the next total computation";
    // The totals are brought up to the amounts before rating, as the fixture of the suggestions
    // tests also does.
    food.target_entry_at(0)->reset_total();
    food.target_entry_at(1)->reset_total();
    food.rate_target(1, 100, 5, -1, 0, 20);
    food.rate_target(2, 0, 0, 5, 1, 0);
    EXPECT_EQ(food.target_rating(1), 1);
    EXPECT_EQ(food.target_rating(2), 4);
    // An id of -1 gives 4, the higher of the two ratings 1 and 4; an id without an entry rates 0.
    EXPECT_EQ(food.target_rating(-1), 4);
    EXPECT_EQ(food.target_rating(9), 0);

    food.modify_location().clear();
    // The entry for 1 is dropped, 2 is kept in place and 3 is added after it, so the food is
    // marked. The same list again finds nothing to do and leaves no mark.
    ASSERT_EQ(food.set_target_ids({2, 3}), 0);
    ASSERT_EQ(food.target_entry_count(), 2);
    EXPECT_EQ(food.target_entry_at(0)->target(), 2);
    EXPECT_EQ(food.target_entry_at(1)->target(), 3);
    EXPECT_TRUE(is_marked(food));
    food.modify_location().clear();
    ASSERT_EQ(food.set_target_ids({2, 3}), 0);
    EXPECT_FALSE(is_marked(food));
    // Replacing an id renames the entry in place without marking the food, unlike adding or
    // dropping one.
    food.replace_target_id(3, 7);
    EXPECT_NE(food.find_target_entry(7), nullptr);
    EXPECT_FALSE(is_marked(food));
    EXPECT_EQ(food.replace_id(7, 8), 0);
    EXPECT_NE(food.find_target_entry(8), nullptr);
}

// Several amounts at once give the entries that setting them one by one gives
// (a target twice, an unknown amount, a change and an unchanged amount), and
// mark the input only when something changed.
TEST(CalInput, AmountsSetTogetherGiveTheEntriesOfSettingEachInTurn) {
    const std::vector<std::pair<int, double>> amounts = {{1, 50}, {2, -1}, {3, 10}, {1, 60}, {4, 0}, {3, 10}};
    HVDInput each(true);
    each.set_target_amount(3, 5, nullptr, false);
    // Copied before the loop, so both inputs start with the entry for 3 at the amount 5.
    HVDInput together(each);
    for (const auto& amount : amounts) each.set_target_amount(amount.first, amount.second, nullptr, false);
    together.modify_location().clear();
    together.set_target_amounts(amounts);
    EXPECT_TRUE(is_marked(together));
    EXPECT_TRUE(together.same_values(each));
    // The entries are those for 3, 1 and 4. An amount of 0 is a known amount and so gets an entry,
    // while -1 for target 2 does not.
    ASSERT_EQ(together.target_entry_count(), 3);
    EXPECT_EQ(together.target_amount(1), 60);
    EXPECT_EQ(together.target_amount(2), -1.0) << "an unknown amount adds no entry";
    EXPECT_EQ(together.target_amount(3), 10);

    together.modify_location().clear();
    // Target 1 already has 60, and an unknown amount for a target without an entry changes
    // nothing.
    together.set_target_amounts({{1, 60}, {2, -1}});
    EXPECT_FALSE(is_marked(together)) << "nothing changed";
}

// A new input's amounts filled at once give the entries, in the same order with
// the same amounts and totals, that setting each in turn gives: targets in
// rising order (the import's columns), out of order, twice, unknown amounts.
TEST(CalInput, AmountsOfANewInputGiveTheEntriesOfSettingEachInTurn) {
    // NaN is unequal even to itself, so the amount comparison below would fail if it were given an
    // entry; it has to be treated as unknown.
    const double nan = std::nan("");
    const std::vector<std::vector<std::pair<int, double>>> lists = {
        {},
        {{4, 12.5}},
        {{1, 50}, {2, 0}, {5, 7.25}, {9, 1e6}},
        {{1, 50}, {2, -1}, {3, nan}, {4, 8}},
        {{2, -1}, {3, -0.5}},
        {{3, 10}, {1, 20}, {2, 30}},
        {{1, 10}, {1, 20}, {2, 30}},
        {{1, 10}, {2, 20}, {2, 20}},
        {{1, -1}, {1, 5}},
        {{-1, 3}, {0, 4}, {6, 5}},
    };
    // The input filled one amount at a time is the reference, and the list is printed with each
    // failure to tell the cases apart.
    for (const auto& amounts : lists) {
        const std::string what = ::testing::PrintToString(amounts);
        HVDInput each(true);
        bool anyAdded = false;
        for (const auto& amount : amounts) {
            // On an input that starts empty, something changes just when an entry is added. A
            // growing count therefore gives the result that assign_target_amounts() must return:
            // false for the empty list and for the list of negative amounts.
            const int before = each.target_entry_count();
            each.set_target_amount(amount.first, amount.second, nullptr, false);
            anyAdded = anyAdded || each.target_entry_count() > before;
        }
        HVDInput together(true);
        EXPECT_EQ(together.assign_target_amounts(amounts), anyAdded) << what;
        // The loop below indexes both inputs by the same position, so a different count must stop
        // the test here.
        ASSERT_EQ(together.target_entry_count(), each.target_entry_count()) << what;
        for (int i = 0; i < each.target_entry_count(); ++i) {
            const HVDInputTarget* expected = each.target_entry_at(i);
            const HVDInputTarget* entry = together.target_entry_at(i);
            EXPECT_EQ(entry->target(), expected->target()) << what << " entry " << i;
            EXPECT_EQ(entry->amount(), expected->amount()) << what << " entry " << i;
            EXPECT_EQ(entry->total(), expected->total()) << what << " entry " << i;
        }
        EXPECT_TRUE(together.same_values(each)) << what;
    }
}

// Aligning the entries with a list of target ids keeps the entries of listed
// ids with their amounts and order, adds the missing ones after them, drops the
// others, and marks the input only when it added or dropped one.
TEST(CalInput, EntriesAlignWithTheTargetIds) {
    struct Case {
        std::vector<int> ids;
        std::vector<int> entries;
        bool marked;
    };
    // Every case starts from entries 1, 2 and 3. The ids {3, 2, 1} name the same set, so order and
    // mark stay as they were; {4, 2, 1} drops 3 and puts 4 last, giving 1, 2, 4. An empty list
    // drops all the entries.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, false},
        {{3, 2, 1}, {1, 2, 3}, false},
        {{1, 2, 4}, {1, 2, 4}, true},
        {{4, 2, 1}, {1, 2, 4}, true},
        {{1, 2}, {1, 2}, true},
        {{1, 2, 3, 5}, {1, 2, 3, 5}, true},
        {{}, {}, true},
    };
    for (const Case& c : cases) {
        HVDInput food(true);
        for (int id : {1, 2, 3}) food.set_target_amount(id, id * 10, nullptr, false);
        // Setting the amounts above marks the food, which would hide whether set_target_ids()
        // does.
        food.modify_location().clear();
        ASSERT_EQ(food.set_target_ids(c.ids), 0);
        std::vector<int> entries;
        for (int i = 0; i < food.target_entry_count(); ++i) entries.push_back(food.target_entry_at(i)->target());
        EXPECT_EQ(entries, c.entries) << "ids " << ::testing::PrintToString(c.ids);
        EXPECT_EQ(is_marked(food), c.marked) << "ids " << ::testing::PrintToString(c.ids);
        for (int id : {1, 2, 3}) {
            // A dropped target has no entry and would answer -1, so only kept ones are compared
            // with their 10, 20 or 30.
            if (food.find_target_entry(id) == nullptr) continue;
            EXPECT_EQ(food.target_amount(id), id * 10) << "the kept entry keeps its amount";
        }
    }
}

// Filling amounts without a mark gives the entries the marking form gives.
TEST(CalInput, AmountsAssignedGiveTheEntriesOfSettingThemWithoutAMark) {
    const std::vector<std::pair<int, double>> amounts = {{1, 50}, {2, -1}, {3, 10}, {1, 60}};
    HVDInput set(true);
    HVDInput assigned(true);
    set.set_target_amounts(amounts);
    // Cleared so that a mark found below could only come from assign_target_amounts().
    assigned.modify_location().clear();
    EXPECT_TRUE(assigned.assign_target_amounts(amounts));
    EXPECT_FALSE(is_marked(assigned));
    EXPECT_TRUE(assigned.same_values(set));
    // The result tells whether anything changed: 1 and 3 already hold these amounts, and the
    // unknown one has no entry to change.
    EXPECT_FALSE(assigned.assign_target_amounts({{1, 60}, {2, -1}, {3, 10}})) << "nothing changed";
}

TEST(CalInput, TheTimeOfAMetsExerciseGivesItsEnergy) {
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    Diary diary;
    HVDCalTarget* time = diary.target(130, false, true);
    HVDCalTarget* energy = diary.target(150, false, true);
    HVDCalTarget* weight = diary.target(100, false, false);
    HVDMeasurement* measured = diary.world.add(new HVDMeasurement, "v");
    measured->set_target_id(weight->id());
    measured->set_value(70000);
    // Dated before the clock's 15 December, so this is the weight in force when the energy is
    // worked out.
    measured->set_time(HVDateSlot::from_date(utc(2026, 12, 1)));
    HVDInput* run = diary.input(false);
    run->set_mets(8);
    // This call creates the Time entry. Energy is derived only when an entry that is already there
    // is set, which is why the next call has a different effect.
    run->set_target_amount(time->id(), 0, diary.manager(), true);
    EXPECT_EQ(run->find_target_entry(energy->id()), nullptr) << "a new Time entry derives nothing";
    run->set_target_amount(time->id(), 1800, diary.manager(), true);
    EXPECT_NEAR(run->target_amount(energy->id()), 1230.6252, 0.01);
    EXPECT_TRUE(run->is_derived_energy_target(energy->id(), diary.manager()));
    EXPECT_FALSE(run->is_derived_energy_target(time->id(), diary.manager()));
    // Setting the same time again must leave the energy as it was, neither adding to it nor
    // clearing it.
    run->set_target_amount(time->id(), 1800, diary.manager(), true);
    EXPECT_NEAR(run->target_amount(energy->id()), 1230.6252, 0.01);

    // A vezaz without a weight has nothing to multiply the METs by.
    Diary noWeight;
    HVDCalTarget* time2 = noWeight.target(130, false, true);
    HVDCalTarget* energy2 = noWeight.target(150, false, true);
    HVDInput* walk = noWeight.input(false);
    walk->set_mets(3);
    // Creates the Time entry first, so that the next call changes an existing one and reaches the
    // derivation.
    walk->set_target_amount(time2->id(), 60, noWeight.manager(), false);
    walk->set_target_amount(time2->id(), 600, noWeight.manager(), true);
    // The result is a known 0, not the -1 of an unknown amount.
    EXPECT_EQ(walk->target_amount(energy2->id()), 0.0) << "no Weight target: no energy";

    // With no exercise energy target there is nowhere to put the result, so Time stays the only
    // entry.
    Diary noEnergy;
    HVDCalTarget* time3 = noEnergy.target(130, false, true);
    HVDInput* swim = noEnergy.input(false);
    swim->set_mets(6);
    swim->set_target_amount(time3->id(), 60, noEnergy.manager(), false);
    swim->set_target_amount(time3->id(), 600, noEnergy.manager(), true);
    EXPECT_EQ(swim->target_entry_count(), 1);
}

TEST(CalInput, RecipeTotals) {
    Diary diary;
    HVDCalTarget* energy = diary.target(0, true, false);
    HVDInput* flour = diary.input(true);
    flour->set_serving_size(100, false);
    flour->set_target_amount(energy->id(), 500, nullptr, false);
    HVDInput* bread = diary.input(true);
    // Bread has no energy of its own; the 0 gives it an entry in which the total can be gathered.
    bread->set_target_amount(energy->id(), 0, nullptr, false);
    bread->add_link(*flour);
    // The link amount is in the ingredient's serving units: 200 of a flour whose serving is 100 is
    // two servings, 2 x 500 = 1000.
    bread->link_at(0)->set_amount(200);
    ASSERT_EQ(bread->compute_totals(diary.manager(), 50), 0);
    EXPECT_NEAR(bread->target_total(energy->id()), 1000, 0.01);
    flour->set_serving_size(0, false);
    // Stored text gives flour a serving size of 0 along with the same 500. The link's 200 cannot
    // be divided by it, so the flour counts once and the total is 500.
    ASSERT_EQ(flour->read_from_text("{HVDInput\n!z!0\n@t\n{HVDInputTarget\n!t!" + std::to_string(energy->id()) +
                                        "\n!a!500\n}\n}\n",
                                    15),
              0);
    ASSERT_EQ(bread->compute_totals(diary.manager(), 50), 0);
    EXPECT_NEAR(bread->target_total(energy->id()), 500, 0.01) << "a serving size of 0 counts the link once";

    flour->set_state('D');
    // compute_totals() changes the link list as well as the totals: the link to the deleted flour
    // is removed from bread, whose total falls back to its own 0.
    ASSERT_EQ(bread->compute_totals(diary.manager(), 50), 0);
    EXPECT_EQ(bread->link_count(), 0) << "a link to a deleted input is dropped";
    EXPECT_EQ(bread->target_total(energy->id()), 0.0);
}

TEST(CalInput, InputsThatIncludeEachOtherAddNothingOfEachOther) {
    Diary diary;
    HVDCalTarget* energy = diary.target(0, true, false);
    HVDInput* a = diary.input(true);
    HVDInput* b = diary.input(true);
    HVDInput* c = diary.input(true);
    a->set_target_amount(energy->id(), 100, nullptr, false);
    b->set_target_amount(energy->id(), 200, nullptr, false);
    c->set_target_amount(energy->id(), 50, nullptr, false);
    // Here a and b include each other, while c hangs on a alone and lies outside the cycle.
    a->add_link(*b);
    b->add_link(*a);
    a->add_link(*c);
    ASSERT_EQ(a->compute_totals(diary.manager(), 50), 0);
    // Its own 100 plus 50 from c; the 200 of b is left out because b leads back to a.
    EXPECT_NEAR(a->target_total(energy->id()), 150, 0.01) << "the link outside the cycle still counts";
    ASSERT_EQ(b->compute_totals(diary.manager(), 50), 0);
    // From b's side nothing comes through a, not even the 50 of c, so only its own 200 is left.
    EXPECT_NEAR(b->target_total(energy->id()), 200, 0.01);
    HVDInput* self = diary.input(true);
    self->set_target_amount(energy->id(), 10, nullptr, false);
    // The shortest cycle is an input that includes itself, and it must count its own amount just
    // once.
    self->add_link(*self);
    ASSERT_EQ(self->compute_totals(diary.manager(), 50), 0);
    EXPECT_NEAR(self->target_total(energy->id()), 10, 0.01);
}

TEST(CalInput, TargetsThatNoLongerCountMakeAmountsUnknown) {
    Diary diary;
    HVDCalTarget* energy = diary.target(0, true, false);
    HVDCalTarget* steps = diary.target(180, false, true);
    HVDInput* food = diary.input(true);
    food->set_target_amount(energy->id(), 100, nullptr, false);
    // With no manager to look the target up, the setter accepts an exercise amount on a food.
    // compute_totals() then finds that the target does not count for foods and makes the amount
    // unknown again.
    food->set_target_amount(steps->id(), 5, nullptr, false);
    ASSERT_EQ(food->compute_totals(diary.manager(), 50), 0);
    EXPECT_EQ(food->target_amount(steps->id()), -1.0);
    EXPECT_DOUBLE_EQ(food->target_total(energy->id()), 100);
}

TEST(CalInput, MissingValues) {
    Diary diary;
    HVDCalTarget* energy = diary.target(0, true, false);
    HVDCalTarget* fat = diary.target(1, true, false);
    HVDInput* food = diary.input(true);
    // Entries added by id start with an unknown amount, so both targets begin at -1.
    ASSERT_EQ(food->set_target_ids({energy->id(), fat->id()}), 0);
    EXPECT_TRUE(food->has_missing_values(diary.manager()));
    // Fills in just what counts as missing: fat becomes 0 and energy stays unknown.
    food->zero_unknown_amounts(diary.manager());
    EXPECT_EQ(food->target_amount(fat->id()), 0.0);
    EXPECT_EQ(food->target_amount(energy->id()), -1.0) << "energy is not a missing value";
    EXPECT_FALSE(food->has_missing_values(diary.manager()));
    HVDInput* milk = diary.input(true);
    milk->assign_serving_units("ml");
    food->add_link(*milk);
    EXPECT_FALSE(food->has_missing_values(diary.manager()));
    // The link took "ml" from milk. With "cup" against a serving in "ml", the link itself counts
    // as a missing value although the amounts are filled in.
    food->link_at(0)->set_units("cup");
    EXPECT_TRUE(food->has_missing_values(diary.manager()));
    // Goes further than zero_unknown_amounts(), since it sets the energy to 0 too.
    food->zero_applicable_amounts(diary.manager());
    EXPECT_EQ(food->target_amount(energy->id()), 0.0);
}

TEST(CalInput, RecencyWeighsEachUseByItsAge) {
    HVDInput food(true);
    const HVDate now = utc(2026, 12, 15, 12);
    // A use at the end of time adds nothing to the sum.
    food.add_recent(HVDate::end_of_time(), now, 1);
    EXPECT_EQ(food.recent(), 0.0);
    // The figures follow one over the square of the age in days: a use two days old adds 1 / 4 =
    // 0.25, and the one a day old below adds 1, giving 1.25.
    food.add_recent(utc(2026, 12, 13, 12), now, 1);
    EXPECT_DOUBLE_EQ(food.recent(), 0.25);
    EXPECT_FALSE(food.recent_repeat());
    food.add_recent(utc(2026, 12, 14, 12), now, 2);
    EXPECT_DOUBLE_EQ(food.recent(), 1.25);
    EXPECT_TRUE(food.recent_repeat());
    // An age of 0 makes the weight infinite, so callers must be ready for a value that is not
    // finite.
    food.add_recent(now, now, 1);
    EXPECT_TRUE(std::isinf(food.recent()));
    // A default date starts the count afresh. It clears the infinite sum, which no further
    // addition could bring down, and the repeat flag with it.
    food.add_recent(HVDate(), now, 1);
    EXPECT_EQ(food.recent(), 0.0);
    EXPECT_FALSE(food.recent_repeat());
}

TEST(CalInput, CopiesCompareAndRefuseOtherClasses) {
    HVDInput food(true);
    food.set_name("Toast");
    food.set_target_amount(1, 400, nullptr, false);
    food.add_link(HVDInput(true));
    const HVDInput copy(food);
    EXPECT_TRUE(copy == food);
    EXPECT_NE(copy.target_entry_at(0), food.target_entry_at(0)) << "entries are copied";
    HVDInput other(food);
    other.set_target_amount(1, 300, nullptr, false);
    EXPECT_FALSE(other == food);
    EXPECT_FALSE(other.same_values(food));
    HVDInput renamed(food);
    renamed.set_name("Bread");
    // The name is not among the values compared, so two inputs that differ only by name hold the
    // same values.
    EXPECT_TRUE(renamed.same_values(food));
    // Totals and ratings are each vezaz's own working: a copy rated elsewhere holds the same values.
    HVDInput rated(food);
    rated.target_entry_at(0)->add_to_total(50);
    rated.target_entry_at(0)->rate(100, 10, -1, 1000, 0);
    // Makes sure the ratings really differ; otherwise the next check would pass without showing
    // that they are ignored.
    ASSERT_NE(rated.target_entry_at(0)->rating(), food.target_entry_at(0)->rating());
    EXPECT_TRUE(rated.same_values(food));
    // The result is 1 when the first name sorts after the second and 0 the other way round, so it
    // is a yes-or-no answer and not a three-way comparison.
    EXPECT_EQ(HVDInput::compare_names(&food, &renamed), 1);
    EXPECT_EQ(HVDInput::compare_names(&renamed, &food), 0);
    EXPECT_EQ(food.remove_link(0), 0);
    EXPECT_EQ(food.link_count(), 0);
    const HVDCalFast fast;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    // An object of another class is refused by throwing, not by a returned error code.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDInput::create(&refused, &fast); }), "Dynamic cast to HVDInput failed.");
    HVIdString modes;
    HVDInput::edit_values_names(modes);
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes.name_at(1), "Edit Values Each Time but Retain Original");
    std::ostringstream out;
    copy.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Input");
    EXPECT_NE(out.str().find("target[0]:"), std::string::npos);
}

TEST(CalMgrInputs, LookUpsByIdAndExternalId) {
    Diary diary;
    HVDInput* first = diary.input(true);
    HVDInput* second = diary.input(true);
    second->set_ext_id("N1");
    HVCalMgr* manager = diary.manager();
    EXPECT_EQ(manager->find_input(second->id()), second);
    EXPECT_EQ(manager->find_input_by_ext_id("N1"), second);
    EXPECT_EQ(manager->find_input_by_ext_id(""), first);
    // The whole id has to match: "N" does not find "N1".
    EXPECT_EQ(manager->find_input_by_ext_id("N"), nullptr);
    // A deleted input is hidden from both look-ups, even though the object still exists and can be
    // asked for its id.
    first->set_state('D');
    EXPECT_EQ(manager->find_input_by_ext_id(""), nullptr);
    EXPECT_EQ(manager->find_input(first->id()), nullptr);
}

TEST(CalMgrMeasured, TheLatestMeasurementBeforeElseTheEarliestAfter) {
    Diary diary;
    HVDCalTarget* weight = diary.target(100, false, false);
    HVDCalTarget* other = diary.target(100, true, false);
    const struct {
        HVDate time;
        double value;
    } measured[] = {{utc(2026, 3, 10), 78}, {utc(2026, 3, 1), 80}};
    // The later measurement is added first, so the answers below must come from the times and not
    // from the order of adding.
    for (const auto& m : measured) {
        HVDMeasurement* measurement = diary.world.add(new HVDMeasurement, "v");
        measurement->set_target_id(weight->id());
        measurement->set_value(m.value);
        measurement->set_time(HVDateSlot::from_date(m.time));
    }
    HVCalMgr* manager = diary.manager();
    EXPECT_EQ(manager->measured_value(utc(2026, 3, 5), weight->id()), 80);
    // A measurement taken exactly at the time asked for counts as before it, so 10 March already
    // gives 78.
    EXPECT_EQ(manager->measured_value(utc(2026, 3, 10), weight->id()), 78);
    // Nothing precedes 1 February, so the earliest later one is used: 80 of 1 March, not 78 of 10
    // March.
    EXPECT_EQ(manager->measured_value(utc(2026, 2, 1), weight->id()), 80);
    EXPECT_EQ(manager->measured_value(utc(2026, 3, 5), other->id()), 0);
    // Two targets share the value 100, but the one for foods has no measurements and would give 0.
    EXPECT_EQ(manager->measured_value_for(utc(2026, 3, 5), 100), 80) << "the measurement target of the value";
    EXPECT_EQ(manager->measured_value_for(utc(2026, 3, 5), 101), 0);
}

}  // namespace
