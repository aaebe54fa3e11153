// The default exercises, targets and built-in objects a new or older vezaz gets
// through the version handshake.
#include "LibDatabase/db/sync/hvdbrecordtransfer.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using caltest::utc;

namespace {

// Starts out counting foods and exercises alike; callers switch one off where it matters. The
// value id is what the version step later goes by when it looks for targets that are already
// present.
HVDCalTarget* add_target(caltest::CalVezaz& world, const std::string& name, int value,
                         const std::vector<std::string>& categories = {}) {
    HVDCalTarget* target = nullptr;
    EXPECT_EQ(0, world.manager().new_target(target));
    target->set_name(name);
    target->set_value_id(value);
    target->set_food(true);
    target->set_exercise(true);
    target->set_categories(categories);
    return target;
}

// The category must be equal as a whole, so the built-in inputs are not counted under
// "Calculated".
int count_inputs(HVCalMgr& manager, bool food, const std::string& category) {
    int count = 0;
    const HVDBContainer<HVDInput>& inputs = manager.cal_data()->m_inputs;
    for (int i = 0; i < inputs.size(); ++i)
        if (inputs.at(i)->is_food() == food && inputs.at(i)->category() == category) ++count;
    return count;
}

// Follows the display order. Asking for it also gives an order to targets that have none yet, so
// this is more than a read.
std::vector<std::string> target_names(HVCalMgr& manager) {
    std::vector<std::string> names;
    const HVPtrArray<HVDCalTarget> order = manager.targets_in_order();
    for (int i = 0; i < order.size(); ++i) names.push_back(order.at(i)->name());
    return names;
}

TEST(CalVersion, ANewVezazHoldsTheDefaultDataAndAnswersThree) {
    // The argument true asks for a vezaz filled with its default data; the worlds made without it
    // start with no targets and no inputs.
    caltest::CalVezaz world(true);
    HVCalMgr& manager = world.manager();
    const HVCalData& data = *manager.cal_data();
    EXPECT_EQ(count_inputs(manager, false, "Calculated"), 45);
    // The 45 calculated exercises and the three built-in inputs: Daily, Day so far and Nothing.
    EXPECT_EQ(data.m_inputs.size(), 48);
    EXPECT_EQ(target_names(manager),
              (std::vector<std::string>{"Food Energy", "Exercise Energy", "Total Energy", "Active Energy", "Steps",
                                        "Sleep", "Resting HR", "Floors", "Active Time", "VO2 Max",
                                        "Blood Oxygenation"}));
    EXPECT_EQ(data.m_meals.size(), 2);
    EXPECT_EQ(data.m_bmrMethod, 3);
    EXPECT_FALSE(data.m_setUp);
    EXPECT_FALSE(manager.has_content());

    const HVDMeal* daily = manager.find_meal(data.m_dailyMeal);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->name(), "Daily");
    EXPECT_TRUE(daily->is_exercise());
    // 86399 seconds is 23:59:59, the last second of the day. Together with the day meal at 0 this
    // puts the two built-in meals at the ends of a list sorted by time.
    EXPECT_EQ(daily->time(), HVDuration::from_seconds(86399));
    EXPECT_EQ(daily->reminder(), HVDuration::from_seconds(86399));
    EXPECT_TRUE(daily->check());
    EXPECT_TRUE(daily->is_time_now());
    const HVDMeal* day = manager.find_meal(data.m_dayMeal);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->name(), "Day so far");
    EXPECT_TRUE(day->is_exercise());
    EXPECT_EQ(day->time(), HVDuration::from_seconds(0));
    EXPECT_EQ(day->reminder(), HVDuration::from_seconds(0));
    EXPECT_TRUE(day->check());
    EXPECT_FALSE(day->is_time_now());

    struct Input {
        int id;
        const char* name;
        bool food;
        int editValues;
    };
    // The built-in inputs are found through the ids kept in the calorie data, not by name, so a
    // wrong or unset id fails here even if the input itself exists.
    const Input inputs[] = {{data.m_dailyInput, "Daily", false, 2},
                            {data.m_dayInput, "Day so far", false, 2},
                            {data.m_zeroFood, "Nothing", true, 0}};
    for (const Input& expected : inputs) {
        SCOPED_TRACE(expected.name);
        const HVDInput* input = manager.find_input(expected.id);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->name(), expected.name);
        EXPECT_EQ(input->is_food(), expected.food);
        EXPECT_EQ(input->edit_values(), expected.editValues);
        EXPECT_EQ(input->mets(), 0);
        EXPECT_FALSE(input->has_missing_values(&manager));
    }
    EXPECT_EQ(manager.find_input(data.m_zeroFood)->category(), "Blank Value");
    EXPECT_FALSE(manager.due()->counts_daily_record()) << "no target counts the daily record unless asked";
    EXPECT_FALSE(manager.due()->counts_day_record());

    const int exercises = data.m_inputs.size();
    EXPECT_EQ(manager.required_version(3), 3);
    // A version above 3 is answered as it came, so data from a later program is not taken back to
    // 3.
    EXPECT_EQ(manager.required_version(7), 7);
    EXPECT_EQ(data.m_inputs.size(), exercises) << "a current vezaz gets nothing more";
    EXPECT_EQ(manager.target_count(), 11);
}

TEST(CalVersion, AVersionOneVezazGetsTheMissingTargetsAndNoExercises) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    // Has a name of its own but the value id of the default Steps target. Ten targets are added to
    // it, making 11, and the count of value 180 must stay at one.
    add_target(world, "My steps", 180);
    EXPECT_EQ(manager.required_version(1), 3);
    EXPECT_EQ(manager.target_count(), 11);
    int steps = 0;
    for (int i = 0; i < manager.target_count(); ++i)
        if (manager.target_at(i)->value_id() == 180) ++steps;
    EXPECT_EQ(steps, 1);
    EXPECT_NE(manager.target_for_value(105), nullptr);
    EXPECT_NE(manager.target_for_value(107), nullptr);
    // The calculated exercises belong to the step from version 0, so a vezaz that says it is at
    // version 1 must not be given them.
    EXPECT_EQ(count_inputs(manager, false, "Calculated"), 0);
    EXPECT_EQ(manager.cal_data()->m_inputs.size(), 3) << "only the built-in inputs";
}

TEST(CalVersion, AVersionTwoVezazGetsTheVersionTwoTargetsAndKeepsItsSetUp) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    // A new vezaz has this flag cleared; bringing an older one up to date must not clear it again.
    manager.cal_data()->m_setUp = true;
    EXPECT_EQ(manager.required_version(2), 3);
    EXPECT_EQ(target_names(manager), (std::vector<std::string>{"VO2 Max", "Blood Oxygenation"}));
    EXPECT_TRUE(manager.cal_data()->m_setUp);
}

TEST(CalVersion, AVersionThreeVezazRecreatesOnlyAMissingBuiltInObject) {
    caltest::CalVezaz world(true);
    HVCalMgr& manager = world.manager();
    HVCalData& data = *manager.cal_data();
    const int oldDay = data.m_dayInput;
    // An id of -1 marks the built-in input as missing. The old input itself stays in the
    // container, so the replacement raises the count by one and has a different id.
    data.m_dayInput = -1;
    const int inputs = data.m_inputs.size();
    // Cleared so that a mark found afterwards must come from the version step, which has to save
    // the new id.
    world.vezaz().modify_location().clear();
    EXPECT_EQ(manager.required_version(3), 3);
    EXPECT_EQ(data.m_inputs.size(), inputs + 1);
    EXPECT_EQ(data.m_meals.size(), 2);
    EXPECT_EQ(manager.target_count(), 11);
    ASSERT_GE(data.m_dayInput, 0);
    EXPECT_NE(data.m_dayInput, oldDay);
    EXPECT_EQ(manager.find_input(data.m_dayInput)->name(), "Day so far");
    EXPECT_FALSE(world.vezaz().modify_location().empty()) << "the new id is saved";
}

TEST(CalVersion, AnOlderEnergyTargetWithCategoriesCountsCalculatedExercise) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    // Value 0 is energy, and its list names the categories it counts. The calculated exercises
    // have a category of their own, so without adding "Calculated" to the list this target would
    // miss them.
    HVDCalTarget* energy = add_target(world, "Energy", 0, {"Sport"});
    HVDCalTarget* time = add_target(world, "Time", 130);
    // Leaves Time counting foods alone, so the changes made for exercise targets must pass it by.
    // Having no categories, it is not limited to any, and its list has to stay empty.
    time->set_exercise(false);
    energy->modify_location().clear();
    time->modify_location().clear();
    manager.required_version(0);
    EXPECT_EQ(energy->categories(), (std::vector<std::string>{"Sport", "Calculated"}));
    EXPECT_FALSE(energy->modify_location().empty());
    EXPECT_TRUE(time->categories().empty());

    // Exercise targets stop counting the daily records, and are marked: the
    // change is made outside an edit cycle.
    energy->set_categories({});
    energy->modify_location().clear();
    manager.required_version(1);
    EXPECT_EQ(energy->categories(), (std::vector<std::string>{"Daily", "Day so far"}));
    // In this mode the two names are what the target leaves out; without it the same list would
    // make it count nothing but the daily records.
    EXPECT_TRUE(energy->exclude_mode());
    EXPECT_FALSE(energy->modify_location().empty());
}

TEST(CalVersion, TheEnergyTargetsOfAnOlderVezazAreMovedUnderEnergy) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    // Created with the two energy parts last, so the expected order can come about only if they
    // are moved up to follow Energy. Weight and Protein keep their order behind them.
    for (const auto& t : std::vector<std::pair<const char*, int>>{
             {"Energy", 0}, {"Weight", 100}, {"Protein", 1}, {"Food Energy", 145}, {"Exercise Energy", 150}})
        add_target(world, t.first, t.second);
    manager.required_version(0);
    std::vector<std::string> names = target_names(manager);
    // The version step also adds default targets that are missing, and these are listed after the
    // five made here.
    names.resize(5);
    EXPECT_EQ(names, (std::vector<std::string>{"Energy", "Food Energy", "Exercise Energy", "Weight", "Protein"}));
}

TEST(CalVersion, EnergyAmountsOfAnOlderVezazMoveToTheFoodAndExerciseEnergyTargets) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* energy = add_target(world, "Energy", 0);
    HVDCalTarget* food = add_target(world, "Food Energy", 145);
    // Each energy part counts one kind, so that a food's amount can go to one of them and an
    // exercise's amount to the other.
    food->set_exercise(false);
    HVDCalTarget* exercise = add_target(world, "Exercise Energy", 150);
    exercise->set_food(false);
    HVDInput* apple = nullptr;
    HVDInput* run = nullptr;
    ASSERT_EQ(0, manager.new_input(apple, true));
    ASSERT_EQ(0, manager.new_input(run, false));
    apple->set_target_amount(energy->id(), 300, &manager, false);
    run->set_target_amount(energy->id(), 900, &manager, false);
    // Not made by new_input: this input belongs to the record alone and is in no container of
    // inputs, so the version step has to reach it through the record.
    HVDInput* soup = new HVDInput(true);
    soup->set_target_amount(energy->id(), 500, &manager, false);
    HVDMeal* lunch = nullptr;
    ASSERT_EQ(0, manager.new_meal(lunch));
    HVDRecord* record = world.add(new HVDRecord(utc(2026, 3, 5, 12), lunch->id(), -1, 1, soup, false), "x");
    // Creating and filling the objects may have marked them. Starting from empty locations shows
    // that the move of the amounts marks them itself.
    for (HVDBObject* object : std::vector<HVDBObject*>{apple, run, record}) object->modify_location().clear();

    manager.required_version(0);
    EXPECT_EQ(apple->target_amount(food->id()), 300);
    EXPECT_EQ(run->target_amount(exercise->id()), 900);
    EXPECT_EQ(record->one_off_input()->target_amount(food->id()), 500);
    EXPECT_EQ(apple->target_amount(energy->id()), -1) << "Energy still counts foods: its amount is unknown again";
    for (HVDBObject* object : std::vector<HVDBObject*>{apple, run, record})
        EXPECT_FALSE(object->modify_location().empty()) << object->id() << " is saved with its new amounts";
    // A new vezaz gets method 3; the one record made above is enough for 1 to be set instead.
    EXPECT_EQ(manager.bmr_method(), 1) << "a vezaz with records gets Harris-Benedict";
}

TEST(CalVersion, WithStepCountsTheStepsTargetCountsTheDailyAndDayRecords) {
    for (bool steps : {true, false}) {
        SCOPED_TRACE(steps);
        caltest::CalVezaz world;
        HVCalMgr& manager = world.manager();
        // Set before the version step, because that step creates the Steps target and decides by
        // this flag whether the target leaves out the daily records.
        manager.cal_data()->m_tracker.set_record_steps(steps);
        manager.required_version(0);
        const HVDCalTarget* target = manager.target_for_value(180);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->applies_to(false, true, "Daily"), steps);
        EXPECT_EQ(target->applies_to(false, true, "Day so far"), steps);
        // The due calculation has to agree with the target: it counts a built-in record once some
        // target applies to it.
        EXPECT_EQ(manager.due()->counts_daily_record(), steps);
        EXPECT_EQ(manager.due()->counts_day_record(), steps);
    }
}

// The settings lines of the vezaz's own entry and every calorie record block.
std::string calorie_part(const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    std::string line;
    // Lines are collected until a line "@O:" ends the block, since the first line alone tells
    // whether the block is wanted. Settings lines are written at once, as the entry around them is
    // not a calorie block and would be dropped.
    std::string block;
    bool inSettings = false;
    const auto calorie_block = [](const std::string& b) {
        // Each name is compared at the very start of the block and with its line break, so neither
        // a longer type name nor a mention further down counts as a match.
        for (const char* name : {"{HVDCalTarget\n", "{HVDMeal\n", "{HVDInput\n"})
            if (b.compare(0, std::string(name).size(), name) == 0) return true;
        return false;
    };
    while (std::getline(in, line)) {
        if (line == "@O:") {
            if (calorie_block(block)) out << block;
            block.clear();
            continue;
        }
        block += line + "\n";
        if (line.compare(0, 8, "!metric!") == 0) inSettings = true;
        if (inSettings || line.compare(0, 4, "!FC!") == 0) out << line << "\n";
        // Cleared after the line has been written, so the settings include both their first line,
        // !metric!, and their last, !suggestCount!.
        if (line.compare(0, 14, "!suggestCount!") == 0) inSettings = false;
    }
    // The text need not end with a separator, so the last block is still waiting here and would be
    // lost without this check.
    if (calorie_block(block)) out << block;
    return out.str();
}

TEST(CalVersion, TheCaloriePartOfANewVezazsTextIsPinned) {
    // With the clock fixed, whatever in the exported text depends on the current time is the same
    // on each run and can be compared with a stored file.
    caltest::CalClock clock(utc(2026, 3, 12, 9, 30));
    caltest::CalVezaz world(true);
    std::string text;
    ASSERT_EQ(0, world.vezaz().transfer()->export_database(std::string(), &text, false, std::string()));
    // The line breaks on both sides make this match a whole line, so a version such as 30 would
    // not pass for 3.
    EXPECT_NE(text.find("\n!FC!3\n"), std::string::npos);
    // Any change to the default targets, meals, inputs or settings, or to how they are written,
    // shows up here as a difference from the stored text.
    EXPECT_EQ(calorie_part(text), hvtest::fixture_text("cal/new_vezaz_calorie_v15.txt"));
}

}  // namespace
