// The meal chooser: its rows, the sign of its result by Planned, Actual and the
// meal's time on the day shown, the hidden plan frame, Close and Esc.
#include "LibVezaz/qt/cal/tests/calflowtestsupport.h"

#include <algorithm>
#include <sstream>

using namespace calflow;

namespace {

// The chooser reports its choice as one signed number in result: the meal's id for an actual
// record, the negated id for a planned one and 0 for no choice. The tests open it through
// open_chooser, act on it while it is modal and then check result. Anything needed from its
// widgets is copied out within the steps, before they close it.
class MealChooser : public FlowTest {
protected:
    // The defaults list all three kinds of meal, with Actual chosen and the plan frame shown; a
    // test changes just what it is about.
    struct Opening {
        bool food = true;
        bool exercise = true;
        bool measurement = true;
        bool planned = false;
        bool hidePlan = false;
    };
    // Opens the chooser and runs the steps in it; result holds what it closed with.
    int open_chooser(const Opening& how, const std::function<void(HVDMealSelectQt*)>& steps) {
        // run gets two things: the call that opens the chooser with the callback for its result,
        // and the list of answers for the modal dialogs, here a single one.
        return run(
            [&](const HVSlotQt& callback) {
                return HVDMealSelectQt::open(&world.vezaz(), how.food, how.exercise, how.measurement, how.planned,
                                             how.hidePlan, callback.receiver(), callback.slot(), &caller);
            },
            {[steps](QWidget* modal) {
                auto* chooser = qobject_cast<HVDMealSelectQt*>(modal);
                // A failed ASSERT leaves only this lambda, so the steps never see a null chooser.
                ASSERT_NE(chooser, nullptr);
                steps(chooser);
            }});
    }
    static HVTreeWidgetQt* meals(QWidget* chooser) { return tree_of(chooser, "mealList"); }
};

TEST_F(MealChooser, ListsEveryKindInMealOrderWithTheMealsIdsButNeverTheDailyAndDayRecords) {
    // The 6 is the meal's hour. It puts the slot ahead of Breakfast, which is why it is expected
    // as the first row below.
    const int weighIn = add_meal("Weigh-in", target(calworld::CalWorld::kWeight), 6);
    std::vector<std::string> names;
    std::vector<int> ids;
    ASSERT_EQ(open_chooser(Opening(),
                           [&](HVDMealSelectQt* chooser) {
                               EXPECT_EQ(chooser->windowTitle(), "Select a Meal");
                               EXPECT_EQ(meals(chooser)->headerItem()->text(0), "Meal");
                               // Names and ids are gathered in two separate walks over the tree,
                               // so both must come out in row order to be compared by index.
                               names = row_names(meals(chooser));
                               for (QTreeWidgetItemIterator it(meals(chooser)); *it; ++it)
                                   ids.push_back(meals(chooser)->item_id(*it).m_id);
                               press(chooser, "Close");
                           }),
              HVErrC_ok);
    // The expected rows come from the manager's own list, so this test also covers the order
    // without spelling out each meal.
    const HVPtrArray<HVDMeal> listed = manager().meals(true, true, false, true);
    // Must stop the test on a mismatch, because the loop below indexes ids by the manager's count.
    ASSERT_EQ(ids.size(), static_cast<size_t>(listed.size()));
    for (int i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(ids[i], listed.at(i)->id());
        EXPECT_EQ(names[i], listed.at(i)->name());
    }
    EXPECT_EQ(names.front(), "Weigh-in");
    EXPECT_NE(std::find(ids.begin(), ids.end(), meal_named("Workout")), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), weighIn), ids.end());
    // The daily and day records are meals with ids of their own, but the chooser must not offer
    // them.
    EXPECT_EQ(std::find(ids.begin(), ids.end(), manager().daily_meal_id()), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), manager().day_meal_id()), ids.end());
    EXPECT_EQ(result, 0);
}

TEST_F(MealChooser, ListsOnlyTheKindsAsked) {
    // Gives the measurement case a row to list.
    add_meal("Weigh-in", target(calworld::CalWorld::kWeight), 6);
    // Each case turns on one kind alone, so a row of another kind would show up as an extra name.
    const struct {
        bool food, exercise, measurement;
        std::vector<std::string> names;
    } cases[] = {
        {true, false, false, {"Breakfast", "Lunch", "Snack", "Dinner"}},
        {false, true, false, {"Workout"}},
        {false, false, true, {"Weigh-in"}},
    };
    for (const auto& c : cases) {
        Opening how;
        how.food = c.food;
        how.exercise = c.exercise;
        how.measurement = c.measurement;
        std::vector<std::string> names;
        open_chooser(how, [&](HVDMealSelectQt* chooser) {
            names = row_names(meals(chooser));
            press(chooser, "Close");
        });
        // The names are compared in order, so Snack has to come before Dinner.
        EXPECT_EQ(names, c.names);
    }
}

// Now is 18:00: a meal at 23:00 is five hours ahead, one at 21:00 three.
TEST_F(MealChooser, TheSignFollowsPlannedActualAndTheMealsTimeOnTheDayShown) {
    // The expected signs hold only if the day shown is today, because they depend on how far a
    // meal's time lies from now.
    ASSERT_EQ(manager().day_page().date().start_of_day(), HVDate::now().start_of_day());
    // Late Supper is far enough ahead to count as planned even with Actual chosen; Supper, also
    // ahead but nearer, is not. The limit lies somewhere between three and five hours, and these
    // cases do not fix it more closely.
    const int late = add_meal("Late Supper", HVDMeal::FoodMeal, 23);
    const int supper = add_meal("Supper", HVDMeal::FoodMeal, 21);
    // A null radio leaves the opening choice alone. Supper gives +supper under Actual but -supper
    // once Planned is clicked. Late Supper stays negative even after a click on Actual. With the
    // plan frame hidden, planned is ignored: Breakfast comes back positive although planned is
    // true.
    const struct {
        bool planned;
        bool hidePlan;
        const char* radio;
        const char* meal;
        int expected;
    } cases[] = {
        {false, false, nullptr, "Late Supper", -late},
        {false, false, nullptr, "Supper", supper},
        {false, false, "planRadio", "Supper", -supper},
        {true, false, nullptr, "Breakfast", -meal(0)},
        {true, false, "actualRadio", "Breakfast", meal(0)},
        {true, false, "actualRadio", "Late Supper", -late},
        {true, true, nullptr, "Breakfast", meal(0)},
        {true, true, nullptr, "Late Supper", -late},
        {false, true, nullptr, "Supper", supper},
    };
    // The chooser draws itself again a moment after it opens and when it is
    // refreshed: with a redraw after the radio's click the choice stays.
    for (const bool redraw : {false, true}) {
        for (const auto& c : cases) {
            Opening how;
            how.planned = c.planned;
            how.hidePlan = c.hidePlan;
            bool frameShown = true;
            bool actual = false;
            ASSERT_EQ(open_chooser(how,
                                   [&](HVDMealSelectQt* chooser) {
                                       // Both states are read before the radio is clicked, as they
                                       // describe how the chooser opened.
                                       frameShown = chooser->findChild<QFrame*>("planFrame")->isVisible();
                                       actual = radio_checked(chooser, "actualRadio");
                                       if (c.radio) click_radio(chooser, c.radio);
                                       // The redraw falls between the radio's click and the row's,
                                       // the one place where it could undo the choice.
                                       if (redraw) EXPECT_EQ(chooser->update_display_all(true), HVErrC_ok);
                                       // Clicking the row ends the chooser, so it has to be the
                                       // last step.
                                       click_row(meals(chooser), c.meal);
                                   }),
                      HVErrC_ok);
            EXPECT_EQ(result, c.expected) << c.meal << " planned " << c.planned << " hidden " << c.hidePlan << " "
                                          << redraw;
            EXPECT_EQ(frameShown, !c.hidePlan);
            // Hiding the frame forces Actual: planned with the frame hidden opens on Actual, and
            // planned with it shown does not.
            EXPECT_EQ(actual, c.hidePlan || !c.planned);
        }
    }
}

TEST_F(MealChooser, CloseAndEscChooseNothing) {
    // Both ways out must give 0, which can't be mistaken for a meal because it has no sign.
    const std::function<void(HVDMealSelectQt*)> ways[] = {
        [](HVDMealSelectQt* chooser) { press(chooser, "Close"); },
        [](HVDMealSelectQt* chooser) { QTest::keyClick(chooser, Qt::Key_Escape); },
    };
    for (const auto& way : ways) {
        ASSERT_EQ(open_chooser(Opening(), way), HVErrC_ok);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(MealChooser, DumpsUnderItsHeading) {
    std::string dumped;
    open_chooser(Opening(), [&](HVDMealSelectQt* chooser) {
        std::ostringstream out;
        // Dumped while the chooser is still open; only the text is kept for the checks.
        chooser->dump(out, 0);
        dumped = out.str();
        press(chooser, "Close");
    });
    // Prints the whole dump on failure, since a missing heading alone says little.
    EXPECT_NE(dumped.find("MealSelectQt"), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("Base Class"), std::string::npos);
}

}  // namespace
