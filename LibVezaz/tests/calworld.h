/*
 * Builds a ready-made calorie vezaz through its manager, so that users of the world share the same
 * predictable data. The constructor installs the fixed clock, loads the vezaz, then adds profile,
 * targets, meals, inputs and records in that order, because later steps look up what earlier ones
 * made. Names map to ids in one table, and the id lists fix which food or exercise a day's records
 * get. A failing step throws instead of leaving a half-filled world.
 */
#ifndef CALWORLD_H
#define CALWORLD_H

// The calorie world of the calorie windows' tests, benchmarks and screenshots: a
// vezaz in memory with the default calorie data, a profile, four food meals and
// an exercise session, thirty foods in four categories (three of them recipes,
// one two levels deep), ten exercises with METs and a day's records on each of
// the given number of days before now, with "now" held fixed while the world lives.

#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateclock.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace calworld {

// Monday 16 March 2026, 18:00 UTC: the fixed "now" of the calorie windows.
inline HVDate default_now() { return HVDate::from_fields(2026, 2, 15, 18, 0, 0, 0, 0); }

// Keep one world alive at a time: the clock is installed globally, and the destructor installs
// null rather than the clock that was there before.
class CalWorld {
public:
    // These four are value ids, not target ids; target_id() translates them through the manager.
    // add_targets() makes targets for protein, fat and weight only, so the one for energy must
    // already be with the manager when the foods are added.
    static constexpr int kFoodEnergy = 145;
    static constexpr int kProtein = 8;
    static constexpr int kFat = 1;
    static constexpr int kWeight = 100;

    explicit CalWorld(int days, const HVDate& now = default_now()) : m_clock(now), m_vezaz(HVVezaz_AppType) {
        // The clock goes in before the load, so that code reading HVDate::now() from here on gets
        // the fixed time.
        HVDateClock::install(&m_clock);
        check(m_vezaz.load(std::string(), false, true, std::string(), false, false, false, false), "load");
        add_profile();
        // Targets must come before foods: set_amount() silently skips a value that has no target
        // yet, so foods added first would lose their protein and fat.
        add_targets();
        add_meals();
        add_foods();
        add_exercises();
        // Needs the meals, foods and exercises to be there, since it picks from their id lists by
        // index.
        add_records(days);
        // These two passes run last, when the inputs and records they work on are complete.
        check(manager().update_input_targets(), "targets");
        check(manager().recalculate(0), "recalculate");
    }
    ~CalWorld() { HVDateClock::install(nullptr); }
    // Not copyable, because the installed clock is a pointer to this object's own member.
    CalWorld(const CalWorld&) = delete;
    CalWorld& operator=(const CalWorld&) = delete;

    HVVezaz& vezaz() { return m_vezaz; }
    HVCalMgr& manager() { return *m_vezaz.cal_mgr(); }
    // The food or exercise of the world by name; null for another name.
    HVDInput* input(const std::string& name) const {
        // Only ids are kept, so the pointer is looked up in the manager on each call. If a name is
        // added twice, the later input is the one found.
        const auto found = m_inputs.find(name);
        return found == m_inputs.end() ? nullptr : manager_of().find_input(found->second);
    }
    // Gives -1 for a name that was never added, where input() gives null.
    int id_of(const std::string& name) const {
        const auto found = m_inputs.find(name);
        return found == m_inputs.end() ? -1 : found->second;
    }
    int target_id(int valueId) const { return manager_of().target_id_for_value(valueId); }
    const std::vector<int>& meal_ids() const { return m_meals; }
    const std::vector<int>& food_ids() const { return m_foods; }
    const std::vector<int>& exercise_ids() const { return m_exercises; }

    // A food of one serve of size units with the energy (kJ) and protein (g) given.
    HVDInput* add_food(const std::string& name, const std::string& category, double size, const std::string& units,
                       double energy, double protein) {
        HVDInput* food = new_input(true, name, category);
        food->set_serving_size(size, false);
        food->assign_serving_units(units);
        set_amount(food, kFoodEnergy, energy);
        set_amount(food, kProtein, protein);
        // Fat is not in the table but derived as half the protein: Milk with 8.5 g of protein gets
        // 4.25 g of fat.
        set_amount(food, kFat, protein / 2);
        // The order of adding matters, as add_records() picks foods by their position in this
        // list.
        m_foods.push_back(food->id());
        return food;
    }
    // A recipe whose ingredients are one serve each of the named inputs.
    HVDInput* add_recipe(const std::string& name, const std::vector<std::string>& ingredients) {
        // The recipe itself starts with zero energy and protein. It goes through add_food(), so it
        // also joins the food list and can turn up in the daily records.
        HVDInput* recipe = add_food(name, "Meals", 1, "serve", 0, 0);
        // Each ingredient must have been added before, because the result of input() is
        // dereferenced without a null test.
        for (const std::string& ingredient : ingredients) recipe->add_link(*input(ingredient));
        return recipe;
    }

    // One serve of the input in the meal.
    void add_record(const HVDate& time, int mealId, int inputId) {
        // A record added after construction is not followed by a recalculation here; the
        // constructor's own one has already run by then.
        HVDRecord* record = new HVDRecord(time, mealId, inputId, 1, nullptr, false);
        check(m_vezaz.add_object(record, &m_vezaz, "x", "x", -1, std::string(), -1), "record");
    }

private:
    static void check(int status, const char* step) {
        // Zero means success. The exception names the step, for example "calorie world: load".
        if (status != 0) throw std::runtime_error(std::string("calorie world: ") + step);
    }
    // The const lookups need the manager too, and cal_mgr() is called on a non-const vezaz, hence
    // the cast.
    const HVCalMgr& manager_of() const { return *const_cast<HVVezaz&>(m_vezaz).cal_mgr(); }

    HVDInput* new_input(bool food, const std::string& name, const std::string& category) {
        HVDInput* input = nullptr;
        check(manager().new_input(input, food), "input");
        input->set_name(name);
        input->assign_category(category);
        // Foods and exercises share this one table of names, so a name should be unique across
        // both.
        m_inputs[name] = input->id();
        return input;
    }
    void set_amount(HVDInput* input, int valueId, double amount) {
        const int target = target_id(valueId);
        // A negative id means that the manager has no target for the value; the amount is then
        // dropped without an error.
        if (target >= 0) input->set_target_amount(target, amount, &manager(), false);
    }

    void add_profile() {
        manager().set_name("Sam");
        manager().set_male(false);
        // Month and day count from 0 here, as in default_now(): 4 and 19 give 20 May 1990.
        manager().set_birth_date(HVDate::from_fields(1990, 4, 19, 0, 0, 0, 0, 0));
        manager().set_activity(2);
    }
    void add_targets() {
        check(manager().add_default_target("Protein", true, kProtein, 100, std::string(), false), "protein");
        check(manager().add_default_target("Total Fat", true, kFat, 100, std::string(), false), "fat");
        // The weight of the profile: measured, it counts no food or exercise.
        const int kilograms = HVUnits::unit_from_name("kg");
        check(manager().add_default_target("Weight", false, kWeight, kilograms, std::string(), true), "weight");
        HVDMeasurement* weight = nullptr;
        // Dated one day before now, so it lies in the past. It needs the weight target added just
        // above, whose id it looks up.
        check(manager().add_measurement(HVDate::now() - HVDuration::from_seconds(86400), weight,
                                        target_id(kWeight), 70000),
              "weight measurement");
    }
    void add_meals() {
        const struct {
            const char* name;
            int hour;
        } meals[] = {{"Breakfast", 7}, {"Lunch", 12}, {"Dinner", 18}, {"Snack", 15}};
        // The list keeps the table's order, not the order of the day: Snack at 15:00 comes after
        // Dinner at 18:00.
        for (const auto& m : meals) m_meals.push_back(new_meal(m.name, HVDMeal::FoodMeal, m.hour));
        // The session is kept out of m_meals, so meal_ids() lists food meals only and
        // add_records() puts no food in the session.
        m_session = new_meal("Workout", HVDMeal::ExerciseSession, 17);
    }
    int new_meal(const char* name, int kind, int hour) {
        HVDMeal* meal = nullptr;
        check(manager().new_meal(meal), "meal");
        meal->set_name(name);
        meal->set_measurement(kind);
        // The time is an offset from the start of the day: hour 7 becomes 25200 seconds.
        meal->set_time(HVDuration::from_seconds(hour * 3600));
        return meal->id();
    }
    void add_foods() {
        const struct {
            const char* name;
            const char* category;
            double size;
            const char* units;
            double energy;
            double protein;
        } foods[] = {
            {"Apple", "Fruit", 150, "g", 320, 0.4},         {"Banana", "Fruit", 120, "g", 450, 1.3},
            {"Orange", "Fruit", 130, "g", 250, 1.2},        {"Pear", "Fruit", 160, "g", 380, 0.6},
            {"Grapes", "Fruit", 100, "g", 290, 0.7},        {"Strawberries", "Fruit", 100, "g", 135, 0.7},
            {"Mango", "Fruit", 200, "g", 500, 1.6},         {"Kiwi Fruit", "Fruit", 75, "g", 190, 0.8},
            {"Carrot", "Vegetables", 60, "g", 100, 0.5},    {"Broccoli", "Vegetables", 90, "g", 120, 2.5},
            {"Potato", "Vegetables", 170, "g", 520, 3.4},   {"Peas", "Vegetables", 80, "g", 270, 4.3},
            {"Spinach", "Vegetables", 30, "g", 30, 0.9},    {"Tomato", "Vegetables", 120, "g", 90, 1.1},
            {"Pumpkin", "Vegetables", 100, "g", 150, 1.0},  {"Corn", "Vegetables", 100, "g", 360, 3.3},
            {"Milk", "Dairy", 250, "ml", 670, 8.5},         {"Yoghurt", "Dairy", 200, "g", 540, 9.0},
            {"Cheese", "Dairy", 20, "g", 340, 5.0},         {"Butter", "Dairy", 10, "g", 300, 0.1},
            {"Cream", "Dairy", 30, "ml", 420, 0.7},         {"Ice Cream", "Dairy", 100, "g", 840, 3.5},
            {"Bread", "Meals", 40, "g", 420, 3.6},          {"Rice", "Meals", 180, "g", 980, 4.5},
            {"Pasta", "Meals", 180, "g", 1100, 9.0},        {"Chicken Breast", "Meals", 150, "g", 1000, 46},
            {"Eggs", "Meals", 2, "serve", 620, 12.6},
        };
        for (const auto& f : foods) add_food(f.name, f.category, f.size, f.units, f.energy, f.protein);
        add_recipe("Fruit Salad", {"Apple", "Banana", "Orange"});
        // Must follow Fruit Salad, which it links to; this is the recipe that is two levels deep.
        add_recipe("Breakfast Bowl", {"Fruit Salad", "Yoghurt"});
        add_recipe("Cheese Sandwich", {"Bread", "Cheese", "Butter"});
    }
    void add_exercises() {
        const struct {
            const char* name;
            const char* category;
            double mets;
        } exercises[] = {
            {"Brisk Walk", "Walking", 4},   {"Stroll", "Walking", 2.5},   {"Bike Commute", "Cycling", 6},
            {"Hill Ride", "Cycling", 10},   {"Easy Jog", "Running", 7},   {"Interval Run", "Running", 12},
            {"Yoga", "Fitness", 2.5},       {"Circuit", "Fitness", 8},    {"Lap Swim", "Swimming", 7},
            {"Pool Walk", "Swimming", 4.5},
        };
        for (const auto& e : exercises) {
            HVDInput* exercise = new_input(false, e.name, e.category);
            exercise->set_mets(e.mets);
            m_exercises.push_back(exercise->id());
        }
    }
    // Each day: one food in each meal and one exercise, all before now.
    void add_records(int days) {
        const HVDate today = HVDate::now().start_of_day();
        // Starts at 1, so today stays empty and even a dinner at 18:00 lies before now. With zero
        // days no record is made.
        for (int day = 1; day <= days; ++day) {
            const HVDate date = today - HVDuration::from_seconds(86400LL * day);
            for (size_t m = 0; m < m_meals.size(); ++m) {
                HVDMeal* meal = manager().find_meal(m_meals[m]);
                // Takes four consecutive foods a day and wraps at the end of the list of 30. Day 1
                // uses indexes 4 to 7, Grapes to Kiwi Fruit; day 7 uses 28, 29, 0 and 1, so two
                // recipes, then Apple and Banana. The 4 matches the number of food meals, and the
                // pattern repeats after 15 days.
                add_record(date + meal->time(), meal->id(), m_foods[(day * 4 + m) % m_foods.size()]);
            }
            // One exercise a day in turn: day 1 gets Stroll at index 1, day 10 wraps to Brisk Walk
            // at index 0.
            add_record(date + manager().find_meal(m_session)->time(), m_session,
                       m_exercises[day % m_exercises.size()]);
        }
    }

    // Declared before the vezaz, so the clock object is built first and destroyed last.
    HVFixedClock m_clock;
    HVVezaz m_vezaz;
    std::map<std::string, int> m_inputs;
    std::vector<int> m_meals;
    int m_session = -1;
    std::vector<int> m_foods;
    std::vector<int> m_exercises;
};

}  // namespace calworld

#endif
