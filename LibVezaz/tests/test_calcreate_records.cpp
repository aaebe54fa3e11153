// The calorie manager's creation, import and copying of calorie records.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using caltest::utc;

namespace {

// These are value ids, not target ids. Two vezazes can hold the same value under targets with
// different ids, and an import pairs the targets by the value.
const int kEnergy = 0;
const int kWeight = 100;

// A measured target such as weight passes false for both kinds, so it counts neither foods nor
// exercises.
HVDCalTarget* add_target_for_value(caltest::CalVezaz& world, int value, bool food, bool exercise) {
    HVDCalTarget* target = nullptr;
    EXPECT_EQ(0, world.manager().new_target(target));
    target->set_value_id(value);
    target->set_food(food);
    target->set_exercise(exercise);
    return target;
}

// The input is created after whatever targets the caller has added, and takes its first entries
// from those.
HVDInput* add_input(caltest::CalVezaz& world, bool food, const std::string& name) {
    HVDInput* input = nullptr;
    EXPECT_EQ(0, world.manager().new_input(input, food));
    input->set_name(name);
    return input;
}

// A new input gets entries just for the targets that count its kind, with an amount of 0. Asking
// for the amount of a target without an entry gives -1, so the apple answers 0 for food energy and
// -1 for exercise energy.
TEST(CalCreate, ANewFoodStartsWithKnownZeroAmountsOfTheTargetsThatCountIt) {
    caltest::CalVezaz world;
    HVDCalTarget* foodEnergy = add_target_for_value(world, 145, true, false);
    HVDCalTarget* exerciseEnergy = add_target_for_value(world, 150, false, true);
    HVDInput* apple = add_input(world, true, "Apple");
    HVDInput* run = add_input(world, false, "Run");
    ASSERT_EQ(world.manager().find_input(apple->id()), apple);
    EXPECT_EQ(apple->target_entry_count(), 1);
    EXPECT_EQ(apple->target_amount(foodEnergy->id()), 0);
    EXPECT_EQ(apple->target_amount(exerciseEnergy->id()), -1) << "no entry";
    EXPECT_EQ(run->target_amount(exerciseEnergy->id()), 0);

    // A target added later gives the existing inputs an entry with the missing amount.
    HVDCalTarget* protein = add_target_for_value(world, 1, true, false);
    EXPECT_EQ(apple->target_entry_count(), 2);
    // An amount of -1 means either no entry or an entry whose amount is unknown. Looking up the
    // entry itself is what tells the two apart.
    ASSERT_NE(apple->find_target_entry(protein->id()), nullptr);
    EXPECT_EQ(apple->target_amount(protein->id()), -1);
}

TEST(CalCreate, ANewMealAndTargetAreFiledWithTheirDefaults) {
    caltest::CalVezaz world;
    HVDMeal* meal = nullptr;
    ASSERT_EQ(0, world.manager().new_meal(meal));
    // The same pointer comes back from the manager: new_meal hands out the filed object, not a
    // copy of it.
    EXPECT_EQ(world.manager().find_meal(meal->id()), meal);
    EXPECT_EQ(meal->member_tag(), "m");
    EXPECT_EQ(meal->measurement(), HVDMeal::Unset);
    HVDCalTarget* target = nullptr;
    ASSERT_EQ(0, world.manager().new_target(target));
    EXPECT_EQ(world.manager().target_at(0), target);
    EXPECT_EQ(target->member_tag(), "q");
}

TEST(CalCreate, DefaultTargetsAreAddedOnlyForAValueWithoutOne) {
    struct Case {
        const char* category;
        bool exclude;
        std::vector<std::string> categories;
    };
    // An empty category has to give an empty list, not a list holding an empty name, because a
    // target without categories is not limited to any.
    const Case cases[] = {{"", false, {}}, {"Sport", true, {"Sport"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // A new world for each case, since the target of value 180 from the first would keep the
        // second from being added.
        caltest::CalVezaz world;
        HVCalMgr& manager = world.manager();
        ASSERT_EQ(0, manager.add_default_target("Steps", false, 180, 600, c.category, c.exclude));
        ASSERT_EQ(manager.target_count(), 1);
        const HVDCalTarget* steps = manager.target_at(0);
        EXPECT_EQ(steps->name(), "Steps");
        EXPECT_EQ(steps->value_id(), 180);
        EXPECT_EQ(steps->units(), 600);
        EXPECT_TRUE(steps->is_calculated());
        EXPECT_FALSE(steps->is_food());
        EXPECT_TRUE(steps->is_exercise());
        EXPECT_EQ(steps->categories(), c.categories);
        EXPECT_EQ(steps->exclude_mode(), c.exclude);

        // Name, kind and units all differ from the first call; the value id alone decides that
        // nothing is added, and the call still answers 0.
        EXPECT_EQ(0, manager.add_default_target("More steps", true, 180, 0, std::string(), false));
        EXPECT_EQ(manager.target_count(), 1) << "the value has its target";
    }
}

TEST(CalCreate, ADefaultExerciseIsACalculatedSessionEditedEachTime) {
    caltest::CalVezaz world;
    world.manager().add_default_exercise(3.5, "Golf");
    // The world starts without inputs, so the new exercise is the first one.
    const HVDInput* golf = world.manager().cal_data()->m_inputs.at(0);
    ASSERT_NE(golf, nullptr);
    EXPECT_EQ(golf->name(), "Golf");
    EXPECT_EQ(golf->mets(), 3.5);
    EXPECT_FALSE(golf->is_food());
    EXPECT_EQ(golf->category(), "Calculated");
    EXPECT_EQ(golf->serving_name(), "Session");
    EXPECT_EQ(golf->edit_values(), 1);
}

TEST(CalCreate, AMeasurementOfAPastDayTakesItsMealsTimeAndOneOfTodayTheCurrentMinute) {
    // Fixes what counts as today and the current minute, so that the expected times below hold on
    // whatever day this runs.
    caltest::CalClock clock(utc(2026, 3, 12, 12, 34, 56));
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* weight = add_target_for_value(world, kWeight, false, false);
    HVDMeal* weighing = nullptr;
    ASSERT_EQ(0, manager.new_meal(weighing));
    weighing->set_measurement(weight->id());
    weighing->set_time(HVDuration::from_seconds(7 * 3600));

    struct Case {
        const char* label;
        HVDate date;
        int targetId;
        HVDate stored;
        HVDate lastUpdate;
    };
    // The rows share one meal, so their order matters. Its last update goes to 7:00 yesterday,
    // then to 12:34 today, and stays there for the earlier dates that follow. Today's row drops
    // the date's 3:00 and the 56 seconds of the clock. No meal measures target 9999, so that date
    // keeps its 9:15.
    const Case cases[] = {
        {"yesterday, with the weighing meal", utc(2026, 3, 11, 18), weight->id(), utc(2026, 3, 11, 7),
         utc(2026, 3, 11, 7)},
        {"today, whatever time the date holds", utc(2026, 3, 12, 3), weight->id(), utc(2026, 3, 12, 12, 34),
         utc(2026, 3, 12, 12, 34)},
        {"an earlier day does not move the meal back", utc(2026, 3, 1, 9), weight->id(), utc(2026, 3, 1, 7),
         utc(2026, 3, 12, 12, 34)},
        {"a past day without a meal keeps its time", utc(2026, 3, 10, 9, 15), 9999, utc(2026, 3, 10, 9, 15),
         utc(2026, 3, 12, 12, 34)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HVDMeasurement* measurement = nullptr;
        ASSERT_EQ(0, manager.add_measurement(c.date, measurement, c.targetId, 72.5));
        ASSERT_EQ(manager.find_measurement(measurement->id()), measurement);
        // Start and end are the same moment: a measurement is stored as a point in time without
        // length.
        EXPECT_EQ(measurement->time(), HVDateSlot::from_range(c.stored, c.stored, true));
        EXPECT_EQ(measurement->target_id(), c.targetId);
        EXPECT_EQ(measurement->value(), 72.5);
        EXPECT_EQ(weighing->last_update(), c.lastUpdate);
    }
}

// Two vezazes whose energy targets have different ids and units.
class CalImport : public ::testing::Test {
protected:
    // The weight target is added to the source alone and before its energy target, so the energy
    // targets of the two sides get different ids. An import that copied ids instead of going by
    // value would then put the amount on the wrong target.
    void SetUp() override {
        add_target_for_value(m_source, kWeight, false, false);
        m_sourceEnergy = add_target_for_value(m_source, kEnergy, true, false);
        m_sourceEnergy->set_units(1);
        m_energy = add_target_for_value(m_here, kEnergy, true, false);
        // Both energy targets have the same units, so the 1500 set on the oats has to arrive as
        // 1500.
        m_energy->set_units(1);
        m_table = add_input(m_source, true, "Oats");
        m_table->set_ext_id("nut-17");
        m_table->set_target_amount(m_sourceEnergy->id(), 1500, &m_source.manager(), false);
    }
    // Answers the id of the input that now stands for the oats here, whether it was just added or
    // already stored. Repeated calls are compared by this id.
    int import() {
        int id = -1;
        EXPECT_EQ(0, m_here.manager().import_input(m_table, &m_source.manager(), id));
        return id;
    }

    caltest::CalVezaz m_source;
    caltest::CalVezaz m_here;
    // These three point to objects held by the two worlds above and are set again in SetUp, as
    // gtest builds a new fixture for each test.
    HVDCalTarget* m_sourceEnergy = nullptr;
    HVDCalTarget* m_energy = nullptr;
    HVDInput* m_table = nullptr;
};

TEST_F(CalImport, TheSameFoodIsAddedOnceWithItsAmountsOnTheTargetOfTheSameValue) {
    const int first = import();
    const HVDInput* oats = m_here.manager().find_input(first);
    ASSERT_NE(oats, nullptr);
    EXPECT_NE(oats, m_table);
    EXPECT_EQ(oats->name(), "Oats");
    EXPECT_EQ(oats->target_amount(m_energy->id()), 1500);
    // The second import finds the first copy by its external id, sees that it is equal and answers
    // its id instead of adding another.
    EXPECT_EQ(import(), first);
    EXPECT_EQ(m_here.manager().cal_data()->m_inputs.size(), 1);
}

TEST_F(CalImport, AChangedStoredCopyGetsASecondInput) {
    const int first = import();
    // Once the stored copy differs from the source it no longer stands for it. The import then
    // adds a new input and leaves the edited one as it is.
    m_here.manager().find_input(first)->set_serving_size(2, false);
    const int second = import();
    EXPECT_NE(second, first);
    EXPECT_EQ(m_here.manager().cal_data()->m_inputs.size(), 2);
}

TEST_F(CalImport, OnlyTheFirstInputOfTheSameExternalIdIsCompared) {
    // Added before the import, so it is the first with this external id and hides any later match.
    // Each import therefore adds another input: one here and two imported make three.
    HVDInput* differing = add_input(m_here, true, "Oats");
    differing->set_ext_id("nut-17");
    differing->set_serving_size(3, false);
    const int matching = import();
    EXPECT_NE(matching, differing->id());
    EXPECT_NE(import(), matching) << "the second input matches, but only the first is compared";
    EXPECT_EQ(m_here.manager().cal_data()->m_inputs.size(), 3);
}

TEST_F(CalImport, CopiesComeFromTheSourceOrFromHere) {
    HVCalMgr& manager = m_here.manager();
    int newId = 0;
    // With a source manager the copy is made from that vezaz, and the amount moves to the target
    // of the same value here, as with an import.
    ASSERT_EQ(0, manager.copy_object(m_table->id(), &m_source.manager(), newId));
    const HVDInput* copied = manager.find_input(newId);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->target_amount(m_energy->id()), 1500);

    // A null source copies within this vezaz. The variable goes in as the id to copy and comes
    // back as the id of the copy.
    ASSERT_EQ(0, manager.copy_object(newId, nullptr, newId));
    const HVDInput* again = manager.find_input(newId);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, copied);
    EXPECT_EQ(again->name(), "Oats");

    HVDMeal* lunch = nullptr;
    ASSERT_EQ(0, manager.new_meal(lunch));
    HVDRecord* eaten =
        m_here.add(new HVDRecord(utc(2026, 3, 5, 12), lunch->id(), again->id(), 2, nullptr, false), "x");
    ASSERT_EQ(0, manager.copy_object(eaten->id(), nullptr, newId));
    const HVDRecord* record = manager.find_record(newId);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, eaten);
    // The copied record still refers to the same input: copying a record does not copy the food it
    // names.
    EXPECT_EQ(record->input_id(), again->id());
    EXPECT_EQ(record->quantity(), 2);
    EXPECT_EQ(record->time(), eaten->time());

    struct Case {
        const char* label;
        int id;
        HVCalMgr* source;
    };
    // Inputs and records can be copied; meals, targets and unknown ids cannot. Such a call still
    // answers 0, so the caller has to look at newId to learn that nothing was made.
    const Case nothing[] = {{"a meal", lunch->id(), nullptr},
                            {"no object", 9999, nullptr},
                            {"a record of the source", m_sourceEnergy->id(), &m_source.manager()}};
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.label);
        // Reset for each case, so that the -1 must have been written by the call.
        newId = 0;
        EXPECT_EQ(0, manager.copy_object(c.id, c.source, newId));
        EXPECT_EQ(newId, -1);
    }
}

TEST(CalCreate, ChangingAServingRescalesTheRecipesThatUseTheInput) {
    caltest::CalVezaz world;
    HVDInput* flour = add_input(world, true, "Flour");
    HVDInput* bread = add_input(world, true, "Bread");
    HVDInput* cake = add_input(world, true, "Cake");
    bread->add_link(*flour);
    bread->link_at(0)->set_amount(300);
    // Cake uses Bread and not Flour, so its link must keep its units when the serving of Flour
    // changes.
    cake->add_link(*bread);
    bread->modify_location().clear();

    // The serving goes from 100 to 50, so amounts in links to the flour are scaled by 50 / 100:
    // 300 becomes 150. The links take the new units too.
    world.manager().change_serving(flour, "g", 100, 50);
    EXPECT_EQ(flour->serving_size(), 50);
    EXPECT_EQ(flour->serving_units(), "g");
    EXPECT_EQ(bread->link_at(0)->amount(), 150);
    EXPECT_EQ(bread->link_at(0)->units(), "g");
    EXPECT_FALSE(bread->modify_location().empty()) << "outside an edit cycle the change is marked";
    EXPECT_EQ(cake->link_at(0)->units(), bread->serving_units()) << "a link to another input stays";

    bread->modify_location().clear();
    // An old size of 0 gives no ratio to scale by. The flour itself changes, but Bread keeps its
    // 150 g and is not marked.
    world.manager().change_serving(flour, "oz", 0, 2);
    EXPECT_EQ(flour->serving_size(), 2);
    EXPECT_EQ(bread->link_at(0)->amount(), 150) << "an old size of 0 leaves the links";
    EXPECT_EQ(bread->link_at(0)->units(), "g");
    EXPECT_TRUE(bread->modify_location().empty());
}

}  // namespace
