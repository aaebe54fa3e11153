// The calorie manager's upgrade of older data: default exercises and targets, built-in
// meals and inputs, energy amounts moved.
#include "LibVezaz/vezaz/cal/hvcalupgrade.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>

namespace {

// A level of this or more skips run_upgrade_stages altogether, and required_version never answers
// less than this.
const int kCurrentVersion = 3;
// These value ids repeat entries of HVCalValueId in hvcalvalueids.h, so a change there has to be
// made here as well.
const int kEnergyValue = 0;
const int kTimeValue = 130;
const int kFoodEnergyValue = 145;
const int kExerciseEnergyValue = 150;
const int kStepsValue = 180;
const int kHarrisBenedict = 1;
const int kMifflinStJeor = 3;
const int kEditAndStoreValues = 2;
const int kNeverEditValues = 0;
const char* const kCalculated = "Calculated";
const char* const kDaily = "Daily";
const char* const kDaySoFar = "Day so far";
// 24 * 3600 - 1, that is 23:59:59, the last second that still belongs to the day.
const long long kLastSecondOfDay = 86399;

struct DefaultExercise {
    const char* name;
    double mets;
};

const DefaultExercise kDefaultExercises[] = {
    {"Aerobics", 8},
    {"Bicycling (< 15 km/h)", 4},
    {"Bicycling (15-20 km/h)", 8},
    {"Bicycling (> 20 km/h)", 10},
    {"Dancing (Slow)", 4},
    {"Dancing (Fast)", 5},
    {"Dancing (Vigorous)", 7},
    {"Gardening (Light)", 2},
    {"Gardening (Moderate)", 4},
    {"Gardening (Heavy)", 5},
    {"Gardening (Digging)", 6},
    {"Golf", 3.5},
    {"Gym Workout", 8},
    {"Jogging (< 7 km/h)", 6},
    {"Jogging (7-8 km/h)", 8},
    {"Kayaking (Light)", 3.5},
    {"Kayaking (Vigorous)", 7},
    {"Hiking", 7},
    {"Housework (Light)", 2.5},
    {"Housework (Moderate)", 3},
    {"Office Work (Light)", 2},
    {"Physical Work (Light)", 3},
    {"Physical Work (Moderate)", 4},
    {"Physical Work (Heavy)", 5},
    {"Physical Work (Very Heavy)", 6},
    {"Resting", 1},
    {"Rowing", 7},
    {"Running (8-10 km/h)", 10},
    {"Running (10-13 km/h)", 13.5},
    {"Running (13-15 km/h)", 16},
    {"Skating", 6},
    {"Skiing", 8},
    {"Squash", 8},
    {"Stair Climbing", 4},
    {"Studying", 1.8},
    {"Swimming (slow)", 4.5},
    {"Swimming (Laps)", 8},
    {"Tennis (Doubles)", 5},
    {"Tennis (Singles)", 8},
    {"Walking (< 3 km/h)", 2},
    {"Walking (3-4 km/h)", 2.8},
    {"Walking (4-5 km/h)", 3.5},
    {"Walking (5-6 km/h)", 4},
    {"Weight Lifting", 3.5},
    {"Walking (fast >6 km/h)", 5},
};

struct DefaultTarget {
    const char* name;
    bool food;
    int valueId;
    int units;
    bool exclude;
};

// The food and exercise energy rows matter most to the upgrade: split_energy_amounts moves nothing
// unless targets for both of these values exist.
const DefaultTarget kVersionOneTargets[] = {
    {"Food Energy", true, kFoodEnergyValue, 0, false},
    {"Exercise Energy", false, kExerciseEnergyValue, 0, false},
    {"Total Energy", false, 152, 0, true},
    {"Active Energy", false, 151, 0, true},
    {"Steps", false, kStepsValue, 600, true},
    {"Sleep", false, 160, 404, true},
    {"Resting HR", false, 170, 600, true},
    {"Floors", false, 190, 600, true},
    {"Active Time", false, 200, 404, true},
};

// Added for any level below kCurrentVersion, since the early return of run_upgrade_stages is the
// only condition in front of them.
const DefaultTarget kVersionTwoTargets[] = {
    {"VO2 Max", false, 105, 202, true},
    {"Blood Oxygenation", false, 107, 700, true},
};

void stop_counting_exercise_of(HVDCalTarget& target, const std::string& category) {
    if (target.applies_to(false, true, category)) target.change_category(category, false);
}

// An empty category list stays empty instead of becoming a list of Calculated alone, and a list
// that already has the category does not get it twice.
void append_calculated(HVDCalTarget* target) {
    if (target == nullptr) return;
    std::vector<std::string> categories = target->categories();
    if (categories.empty() || std::find(categories.begin(), categories.end(), kCalculated) != categories.end())
        return;
    categories.push_back(kCalculated);
    target->set_categories(categories);
}

// The position of the target in the list, -1 when it is not there.
int position_of(const HVPtrArray<HVDCalTarget>& list, const HVDCalTarget* target) {
    // The null test sits in the loop condition, so a missing target gives -1 without a walk.
    for (int i = 0; target != nullptr && i < list.size(); ++i)
        if (list.at(i) == target) return i;
    return -1;
}

// Moves an amount entry to another target; a changed input is marked for the save.
void retarget(HVDInput& input, HVDBObject& owner, int fromId, int toId) {
    // An input without the old entry is left unmarked, so repeating the move changes nothing and
    // causes no needless save.
    if (input.find_target_entry(fromId) == nullptr) return;
    input.replace_target_id(fromId, toId);
    owner.mark_modified(HV_LOCATION, true);
}

}  // namespace

// The calorie data is dereferenced here, so the manager must already have it; both are kept as
// references and must outlive this object.
HVCalUpgrade::HVCalUpgrade(HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalUpgrade::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalUpgrade", &out, indent);
    return *d.stream();
}

void HVCalUpgrade::mark_vezaz_modified(const std::string& location) {
    m_manager.vezaz()->mark_modified(location, true);
}

// The stages come first because the built-in objects build on them: the Steps target, which data
// below level 2 gets from a stage, must exist before it can be given the Daily category. The
// built-in objects are looked at for any level, even one that needs no stage. Level 0 answers 3,
// level 5 answers 5.
int HVCalUpgrade::required_version(int level) {
    run_upgrade_stages(level);
    create_built_in_objects();
    return std::max(level, kCurrentVersion);
}

// The stages add up: level 0 runs them all, level 1 skips the exercises and the Calculated
// category, and level 2 gets only the targets of the last loop.
void HVCalUpgrade::run_upgrade_stages(int level) {
    if (level >= kCurrentVersion) return;
    HVDCalTarget* energy = m_manager.target_for_value(kEnergyValue);
    if (level < 1) {
        HVDCalTarget* time = m_manager.target_for_value(kTimeValue);
        // Both targets are needed; with one of them missing neither gets the Calculated category.
        if (energy != nullptr && time != nullptr) {
            append_calculated(energy);
            append_calculated(time);
        }
        for (const DefaultExercise& exercise : kDefaultExercises)
            m_manager.add_default_exercise(exercise.mets, exercise.name);
    }
    if (level < 2) {
        for (const DefaultTarget& t : kVersionOneTargets)
            m_manager.add_default_target(t.name, t.food, t.valueId, t.units, std::string(), t.exclude);
        each_live(m_data.m_targets, [](HVDCalTarget* target) {
            stop_counting_exercise_of(*target, kDaily);
            stop_counting_exercise_of(*target, kDaySoFar);
        });
        // Must follow the loop that adds the default targets, as the amounts move onto two of
        // them.
        split_energy_amounts();
        order_energy_targets();
        m_data.m_setUp = false;
    }
    for (const DefaultTarget& t : kVersionTwoTargets)
        m_manager.add_default_target(t.name, t.food, t.valueId, t.units, std::string(), t.exclude);
}

// Amounts filed under the single energy target go to the food energy target for a food and to the
// exercise energy target for anything else. With any of the three targets missing nothing moves,
// so no amount ends up under an id that has no target.
void HVCalUpgrade::split_energy_amounts() {
    const HVDCalTarget* energy = m_manager.target_for_value(kEnergyValue);
    const HVDCalTarget* food = m_manager.target_for_value(kFoodEnergyValue);
    const HVDCalTarget* exercise = m_manager.target_for_value(kExerciseEnergyValue);
    if (energy == nullptr || food == nullptr || exercise == nullptr) return;
    const auto target_of = [&](const HVDInput& input) { return input.is_food() ? food->id() : exercise->id(); };
    each_live(m_data.m_inputs,
              [&](HVDInput* input) { retarget(*input, *input, energy->id(), target_of(*input)); });
    // A one-off input is kept in its record, so the record is the owner to be marked for the save;
    // a stored input above is its own owner.
    each_live(m_data.m_records, [&](HVDRecord* record) {
        HVDInput* oneOff = record->one_off_input();
        if (oneOff != nullptr) retarget(*oneOff, *record, energy->id(), target_of(*oneOff));
    });
}

// Brings food energy directly below energy and exercise energy directly below that. With energy at
// 0, food at 3 and exercise at 4, food is lifted twice to 1, then exercise twice to 2, and the
// fifth pass returns. A target that already stands above its place is not moved down.
void HVCalUpgrade::order_energy_targets() {
    const HVDCalTarget* energy = m_manager.target_for_value(kEnergyValue);
    const HVDCalTarget* food = m_manager.target_for_value(kFoodEnergyValue);
    const HVDCalTarget* exercise = m_manager.target_for_value(kExerciseEnergyValue);
    if (energy == nullptr) return;
    // Each move lifts one target by one place, so two passes over the list end it.
    const int bound = 2 * m_manager.target_count() + 2;
    for (int step = 0; step < bound; ++step) {
        // Read anew in each pass, because a move shifts the positions of the other targets too.
        const HVPtrArray<HVDCalTarget> order = m_manager.targets_in_order();
        const int at = position_of(order, energy);
        const int foodAt = position_of(order, food);
        const int exerciseAt = position_of(order, exercise);
        // A null target has position -1 and fails both comparisons, so the pointers are used only
        // when they are set. Food is settled first, as its place decides where exercise belongs.
        if (foodAt > at + 1)
            m_manager.move_target(food->id(), true);
        else if (exerciseAt > at + 2)
            m_manager.move_target(exercise->id(), true);
        else
            return;
    }
}

// An object is created only while its id is negative, so a repeated call makes no duplicates, and
// one that could not be created keeps -1 and is tried again by the next call.
void HVCalUpgrade::create_built_in_objects() {
    HVCalData& data = m_data;
    const bool steps = data.m_tracker.record_steps();
    if (data.m_dailyMeal < 0) data.m_dailyMeal = create_special_meal(kDaily, kLastSecondOfDay, true);
    if (data.m_dailyInput < 0) {
        data.m_dailyInput = create_built_in_input(false, kDaily, kDaily, kEditAndStoreValues);
        // Done only when the daily input has just been created, so a later call does not put back
        // a category that was taken from the Steps target since.
        if (data.m_dailyInput >= 0 && steps)
            each_live(data.m_targets, [](HVDCalTarget* target) {
                if (target->value_id() == kStepsValue) target->change_category(kDaily, true);
            });
    }
    if (data.m_dayMeal < 0) data.m_dayMeal = create_special_meal(kDaySoFar, 0, false);
    if (data.m_dayInput < 0) {
        data.m_dayInput = create_built_in_input(false, kDaySoFar, kDaySoFar, kEditAndStoreValues);
        if (data.m_dayInput >= 0)
            each_live(data.m_targets, [steps](HVDCalTarget* target) {
                if (steps && target->value_id() == kStepsValue)
                    target->change_category(kDaySoFar, true);
                else
                    stop_counting_exercise_of(*target, kDaySoFar);
            });
    }
    if (data.m_zeroFood < 0) data.m_zeroFood = create_built_in_input(true, "Nothing", "Blank Value", kNeverEditValues);
    // 0 means that no method is chosen yet. Data with at least one live record gets
    // kHarrisBenedict, data without any gets kMifflinStJeor; a method already set is kept.
    if (data.m_bmrMethod == 0) {
        bool anyRecord = false;
        each_live(data.m_records, [&anyRecord](const HVDRecord*) { anyRecord = true; });
        m_manager.set_bmr_method(anyRecord ? kHarrisBenedict : kMifflinStJeor);
    }
}

int HVCalUpgrade::create_special_meal(const std::string& name, long long timeOfDay, bool timeNow) {
    HVDMeal* meal = nullptr;
    // The -1 goes straight into the caller's id field, which then still counts as not created.
    if (is_error(m_manager.new_meal(meal)) || meal == nullptr) return -1;
    const HVDuration time = HVDuration::from_seconds(timeOfDay);
    meal->set_name(name);
    meal->set_measurement(HVDMeal::ExerciseSession);
    meal->set_time(time);
    meal->set_reminder(time);
    meal->set_check(true);
    meal->set_time_now(timeNow);
    // The id is a field of the vezaz's own entry.
    mark_vezaz_modified(HV_LOCATION);
    return meal->id();
}

int HVCalUpgrade::create_built_in_input(bool food, const std::string& name, const std::string& category,
                                        int editValues) {
    HVDInput* input = nullptr;
    if (is_error(m_manager.new_input(input, food)) || input == nullptr) return -1;
    input->set_name(name);
    input->assign_category(category);
    input->set_edit_values(editValues);
    input->set_mets(0);
    input->zero_unknown_amounts(&m_manager);
    mark_vezaz_modified(HV_LOCATION);
    return input->id();
}
