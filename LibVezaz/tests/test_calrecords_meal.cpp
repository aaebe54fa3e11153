// Meals: setters, the forward-only settled time, future slots, kind texts and the
// stored form of every format.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using caltest::is_marked;
using caltest::utc;

// Exercises meals through their setters, stored texts and the manager's look-ups. Tests of change
// marks run in a cycle: set a value, check the mark, clear it through modify_location, then set
// again. Tests of stored forms write a meal at a format version and read it back through
// meal_from, with times given as seconds after midnight. A kind is a negative code such as -2 for
// food or -3 for exercise, or else the id of a target to be measured. Where the result depends on
// the present time, a test clock is set first.
HVDuration seconds(int count) { return HVDuration::from_seconds(count); }

std::unique_ptr<HVDMeal> meal_from(const std::string& text, int version) {
    std::unique_ptr<HVObject> object = hvtest::object_from_text(text, version);
    // The cast comes before the release, so an object of another class stays with its first owner
    // and is freed there, and the caller gets null. A null object takes the same path.
    HVDMeal* meal = dynamic_cast<HVDMeal*>(object.get());
    if (meal != nullptr) object.release();
    return std::unique_ptr<HVDMeal>(meal);
}

TEST(CalMeal, Defaults) {
    const HVDMeal meal;
    EXPECT_EQ(meal.name(), "");
    EXPECT_TRUE(meal.time().equals_seconds(0));
    // 100000 seconds is more than the 86400 of a day, so the default reminder is not a time within
    // the day.
    EXPECT_TRUE(meal.reminder().equals_seconds(100000));
    EXPECT_TRUE(meal.is_meal_flag());
    EXPECT_EQ(meal.measurement(), -1);
    EXPECT_FALSE(meal.check());
    EXPECT_FALSE(meal.is_time_now());
    EXPECT_EQ(meal.category(), "");
    // End of time stands for a meal that has never been settled; advance_last_update relies on
    // this.
    EXPECT_TRUE(meal.last_update().is_end_of_time());
    EXPECT_FALSE(meal.uses_specs());
    EXPECT_EQ(meal.display_name(), "");
}

TEST(CalMeal, EachSetterMarksOnlyAChange) {
    // Each value must differ from the default of a new meal, or the first call would be no change
    // and leave no mark.
    const struct {
        const char* name;
        std::function<void(HVDMeal&)> set;
    } cases[] = {
        {"name", [](HVDMeal& m) { m.set_name("Lunch"); }},
        {"time", [](HVDMeal& m) { m.set_time(seconds(45000)); }},
        {"reminder", [](HVDMeal& m) { m.set_reminder(seconds(44000)); }},
        {"kind", [](HVDMeal& m) { m.set_measurement(-3); }},
        {"check", [](HVDMeal& m) { m.set_check(true); }},
        {"time now", [](HVDMeal& m) { m.set_time_now(true); }},
        {"category", [](HVDMeal& m) { m.set_category("Cereal"); }},
        {"last update", [](HVDMeal& m) { m.set_last_update(utc(2026, 12, 1)); }},
    };
    for (const auto& c : cases) {
        HVDMeal meal;
        c.set(meal);
        EXPECT_TRUE(is_marked(meal)) << c.name;
        // The mark has to be cleared here, or the one left by the first call would hide what the
        // second call does.
        meal.modify_location().clear();
        c.set(meal);
        EXPECT_FALSE(is_marked(meal)) << c.name;
    }
    HVDMeal meal;
    meal.set_measurement(-3);
    EXPECT_TRUE(meal.is_meal_flag()) << "the older flag is not kept in step";
    meal.set_skip_next_mark(true);
    // The category is already empty, so nothing changes, yet the call still uses up the pending
    // skip.
    meal.set_category("");
    EXPECT_FALSE(meal.skips_next_mark());
}

TEST(CalMeal, TheSameInstantInAnotherZoneIsANewLastUpdate) {
    HVDMeal meal;
    const HVDate utcNoon = utc(2026, 12, 13, 12);
    meal.set_last_update(utcNoon);
    meal.modify_location().clear();
    // 22:00 ten hours east is the same instant.
    const HVDate east = HVDate::from_fields(2026, 11, 12, 22, 0, 0, 0, 2 * 36000);
    ASSERT_TRUE(east.duration_since(utcNoon).equals_seconds(0));
    // The setter must compare the zone as well as the instant; comparing instants alone would keep
    // the old zone.
    meal.set_last_update(east);
    EXPECT_TRUE(is_marked(meal));
    EXPECT_EQ(meal.last_update().zone(), 2 * 36000);
}

TEST(CalMeal, TheSettledTimeOnlyMovesForward) {
    const HVDate settled = utc(2026, 12, 10);
    const struct {
        // A start at end of time counts as never settled, so even a date in 2020 is taken,
        // although it lies earlier. Once a real date is held, only a later one replaces it, and an
        // unset date or end of time is passed over without a mark.
        const char* name;
        HVDate start;
        HVDate given;
        HVDate result;
        bool marked;
    } cases[] = {
        {"never settled takes a past date", HVDate::end_of_time(), utc(2020, 1, 1), utc(2020, 1, 1), true},
        {"a later date", settled, utc(2026, 12, 11), utc(2026, 12, 11), true},
        {"an equal date", settled, settled, settled, false},
        {"an earlier date", settled, utc(2026, 12, 9), settled, false},
        {"end of time is ignored", settled, HVDate::end_of_time(), settled, false},
        {"an unset date is ignored", settled, HVDate(), settled, false},
        {"unset stays unset on an invalid date", HVDate(), HVDate::end_of_time(), HVDate(), false},
        {"an unset settled time takes a date", HVDate(), utc(2026, 12, 9), utc(2026, 12, 9), true},
    };
    for (const auto& c : cases) {
        HVDMeal meal;
        // The plain setter has no forward-only rule, so it can put the meal into any start state.
        // It may leave a mark, which is cleared before the call under test.
        meal.set_last_update(c.start);
        meal.modify_location().clear();
        meal.advance_last_update(c.given);
        EXPECT_EQ(meal.last_update(), c.result) << c.name;
        // Being unset is compared on its own, so the check does not rest on how two unset dates
        // compare.
        EXPECT_EQ(meal.last_update().is_not_set(), c.result.is_not_set()) << c.name;
        EXPECT_EQ(is_marked(meal), c.marked) << c.name;
    }
}

TEST(CalMeal, ASlotIsInTheFutureFromFourHoursAhead) {
    caltest::CalClock clock(utc(2026, 12, 15, 16));
    HVDMeal dinner;
    dinner.set_time(seconds(20 * 3600));
    // At 16:00 a slot at 20:00 is exactly four hours ahead and still counts. One second later it
    // is 3:59:59 ahead and does not, while the same slot on the next day does.
    EXPECT_TRUE(dinner.is_future_on(utc(2026, 12, 15, 9)));
    clock.set(utc(2026, 12, 15, 16, 0, 1));
    EXPECT_FALSE(dinner.is_future_on(utc(2026, 12, 15)));
    EXPECT_TRUE(dinner.is_future_on(utc(2026, 12, 16)));
}

TEST(CalMeal, KindTexts) {
    caltest::CalVezaz world;
    HVDCalTarget* weight = world.add(new HVDCalTarget, "q");
    weight->set_name("Weight");
    HVDCalTarget* gone = world.add(new HVDCalTarget, "q");
    gone->set_name("Waist");
    gone->set_state('D');
    HVVezaz* vezaz = &world.vezaz();
    EXPECT_EQ(HVDMeal::kind_text(vezaz, -2), "Meal");
    EXPECT_EQ(HVDMeal::kind_text(vezaz, -3), "Exercise");
    EXPECT_EQ(HVDMeal::kind_text(vezaz, weight->id()), "Weight");
    // A deleted target, the undecided kind -1 and an id that was never given out all yield an
    // empty text, so callers need no separate check.
    EXPECT_EQ(HVDMeal::kind_text(vezaz, gone->id()), "");
    EXPECT_EQ(HVDMeal::kind_text(vezaz, -1), "");
    EXPECT_EQ(HVDMeal::kind_text(vezaz, 9999), "");
}

TEST(CalMeal, OrderAndIds) {
    HVDMeal breakfast;
    breakfast.set_time(seconds(27000));
    HVDMeal lunch;
    lunch.set_time(seconds(45000));
    EXPECT_EQ(HVDMeal::time_after(&lunch, &breakfast), 1);
    EXPECT_EQ(HVDMeal::time_after(&breakfast, &lunch), 0);
    HVDMeal second;
    second.set_time(seconds(27000));
    // Equal times answer 0 both ways round. A sort needs this; answering 1 for a tie would put
    // each meal after the other.
    EXPECT_EQ(HVDMeal::time_after(&breakfast, &second), 0);
    EXPECT_EQ(HVDMeal::time_after(&second, &breakfast), 0);

    HVDMeal measuring;
    measuring.set_measurement(7);
    EXPECT_EQ(measuring.replace_id(7, 9), 0);
    EXPECT_EQ(measuring.measurement(), 9);
    HVDMeal food;
    food.set_measurement(-2);
    // The call returns 0 even when it replaces nothing, so the result does not tell whether the id
    // was found.
    EXPECT_EQ(food.replace_id(-2, 5), 0);
    EXPECT_EQ(food.measurement(), -2) << "kinds are not ids";
}

TEST(CalMealStored, BreakfastAtHalfPastSeven) {
    // The whole text is compared with a stored fixture, so the clock is fixed before the meal is
    // made and written.
    caltest::CalClock clock(utc(2026, 12, 15, 10));
    HVDMeal meal;
    meal.set_name("Breakfast");
    // 27000 seconds is 7.5 hours, which is 07:30.
    meal.set_time(seconds(27000));
    meal.set_measurement(-2);
    meal.set_check(true);
    meal.set_category("Cereal");
    const std::string text = hvtest::written_text(meal, 15);
    EXPECT_EQ(text, hvtest::fixture_text("cal/meal_breakfast_v15.txt"));
    const auto read = meal_from(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name(), "Breakfast");
    EXPECT_TRUE(read->time().equals_seconds(27000));
    // The default reminder has to be written out, because a missing one is read as midnight.
    EXPECT_TRUE(read->reminder().equals_seconds(100000));
    EXPECT_TRUE(read->is_food_meal());
    EXPECT_EQ(read->category(), "Cereal");
    EXPECT_EQ(hvtest::written_text(*read, 15), text);
}

TEST(CalMealStored, ADefaultMealTakesItsKindWhenWritten) {
    HVDMeal meal;
    // Writing changes the meal: the text still carries -1 as the kind, but the object ends up with
    // -2. Reading that text settles on -2 as well.
    const std::string text = hvtest::written_text(meal, 15);
    EXPECT_NE(text.find("!e!-1\n"), std::string::npos);
    EXPECT_EQ(text.find("!t!"), std::string::npos);
    EXPECT_EQ(text.find("!a!"), std::string::npos);
    EXPECT_EQ(text.find("!l!"), std::string::npos);
    EXPECT_EQ(meal.measurement(), -2);
    const auto read = meal_from(text, 15);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->measurement(), -2);
}

TEST(CalMealStored, MissingKeysTakeTheirDefaults) {
    HVDMeal meal;
    // These fields are given other values first, so the read has to reset them and not just leave
    // them alone.
    meal.set_time(seconds(3600));
    meal.set_category("Old");
    meal.set_last_update(utc(2026, 12, 1));
    ASSERT_EQ(meal.read_from_text("{HVDMeal\n!n!Snack\n}\n", 15), 0);
    EXPECT_TRUE(meal.time().equals_seconds(0));
    EXPECT_TRUE(meal.reminder().equals_seconds(0)) << "a missing reminder is midnight, not the constructor's";
    EXPECT_EQ(meal.category(), "");
    EXPECT_TRUE(meal.last_update().is_end_of_time());
    HVDMeal midnight;
    midnight.set_reminder(seconds(0));
    // A midnight reminder can be left out because a missing key is read as 0, so the round trip
    // holds.
    EXPECT_EQ(hvtest::written_text(midnight, 15).find("!r!"), std::string::npos);
}

TEST(CalMealStored, OlderFormats) {
    // Format 0 has no kind code here, so the kind comes from the older flag: 0 gives exercise and
    // 1 gives food. 64800 seconds is 18:00.
    const auto exercise = meal_from("{Meal\n!Name!Walk\n!Time!0000000000064800@\n!Meal!0\n!Check!1\n}\n", 0);
    ASSERT_NE(exercise, nullptr);
    EXPECT_EQ(exercise->name(), "Walk");
    EXPECT_TRUE(exercise->time().equals_seconds(64800));
    EXPECT_TRUE(exercise->is_exercise());
    EXPECT_TRUE(exercise->check());
    const auto food = meal_from("{Meal\n!Name!Tea\n!Meal!1\n}\n", 0);
    ASSERT_NE(food, nullptr);
    EXPECT_TRUE(food->is_food_meal());

    // The same text is read at two versions. Format 9 turns the container tag M into m, while
    // format 10 keeps it as written.
    const std::string filed = "{Meal\n!n!Lunch\n!m!1\n!e!-2\n!D+I!12\n!D+C!M\n}\n";
    const auto nine = meal_from(filed, 9);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->container_tag(), "m");
    EXPECT_EQ(nine->id(), 12);
    const auto ten = meal_from(filed, 10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->container_tag(), "M");
}

TEST(CalMeal, CopiesAndTheCreateFunction) {
    HVDMeal source;
    source.set_name("Breakfast");
    source.set_time(seconds(27000));
    source.set_last_update(utc(2026, 12, 1));
    const HVDMeal copy(source);
    // Comparing written texts covers every stored field at once, where a list of getters could
    // miss a new one.
    EXPECT_EQ(hvtest::written_text(copy, 15), hvtest::written_text(source, 15));
    HVObject* made = nullptr;
    ASSERT_EQ(HVDMeal::create(&made, &source), 0);
    std::unique_ptr<HVObject> owned(made);
    EXPECT_EQ(hvtest::written_text(*made, 15), hvtest::written_text(source, 15));
    const HVDCalFast other;
    const hvtest::QuietErrors quiet;
    HVObject* refused = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVDMeal::create(&refused, &other); }), "Dynamic cast to HVDMeal failed.");
    std::ostringstream out;
    source.dump(out, 0);
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "Meal");
    EXPECT_NE(out.str().find("lastUpdate:"), std::string::npos);
}

TEST(CalMgrMeals, IndexAccessAndLookUps) {
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    HVDMeal* first = world.add(new HVDMeal, "m");
    HVDMeal* last = world.add(new HVDMeal, "m");
    HVDCalTarget* target = world.add(new HVDCalTarget, "q");
    ASSERT_EQ(manager.meal_count(), 2);
    EXPECT_EQ(manager.meal_at(-1), nullptr);
    EXPECT_EQ(manager.meal_at(2), nullptr);
    EXPECT_EQ(manager.meal_at(1), last);
    EXPECT_EQ(manager.find_meal(first->id()), first);
    // A target's id finds no meal, so the look-up must check the class of what it finds and not
    // the id alone.
    EXPECT_EQ(manager.find_meal(target->id()), nullptr);
    first->set_state('D');
    EXPECT_EQ(manager.find_meal(first->id()), nullptr);
    // The deleted meal keeps its place and is answered as null; the second meal does not move down
    // to index 0. A loop over the indexes must allow for null.
    EXPECT_EQ(manager.meal_at(0), nullptr);
}

}  // namespace
