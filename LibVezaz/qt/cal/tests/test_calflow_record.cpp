// The record adding flow: which dialogs it opens for what it already knows,
// what the record gets, the values of a food typed each time, the measurement
// series, and that every flow ends with new_record.
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibGui/qt/tests/openingtestsupport.h"
#include "LibVezaz/qt/cal/hvdmeasurementeditqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/cal/tests/calflowtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

using namespace calflow;

namespace {

// The window titles by which the tests tell which dialogs a flow opened, and in what order.
const char* const kMealTitle = "Select a Meal";
const char* const kFoodTitle = "Food Select";
const char* const kValuesTitle = "Enter Values...";

// A test fills a Start with what is already known and passes it to add with one Answer for each
// dialog it expects, in order. The flow runs to its end, titles collects the dialogs that opened,
// and signalled() holds the numbers sent by new_record: a record's id, 0 after measurements or -1
// when nothing was made. Tests that run several flows clear spy before each one, so that the
// numbers belong to that flow alone.
class RecordFlow : public FlowTest {
protected:
    int protein() { return target(calworld::CalWorld::kProtein); }
    // Reads the food as stored in the diary, as opposed to the one-off copy a record may carry.
    double stored_protein(const std::string& food) { return world.input(food)->target_amount(protein()); }
    // The meal chooser's answer: notes its rows, then the steps.
    static Answer in_meal_chooser(std::vector<std::string>* rows, const std::function<void(QWidget*)>& steps) {
        // Captures by value because the answer runs long after this function has returned. The
        // vector behind rows is the caller's and must live until the flow is over.
        return [=](QWidget* chooser) {
            ASSERT_NE(qobject_cast<HVDMealSelectQt*>(chooser), nullptr);
            if (rows) *rows = row_names(tree_of(chooser, "mealList"));
            steps(chooser);
        };
    }
    static Answer pick_meal(const char* name, const char* radio = nullptr) {
        return in_meal_chooser(nullptr, [=](QWidget* chooser) {
            // The radio has to come first, as the click on the row makes the choice and closes the
            // chooser.
            if (radio) click_radio(chooser, radio);
            click_row(tree_of(chooser, "mealList"), name);
        });
    }
    // The food chooser's answer, once the chooser has finished opening: notes
    // whether Planned was checked, then picks.
    static Answer pick_food(const char* name, const char* radio = nullptr, bool* plannedShown = nullptr) {
        return [=](QWidget* modal) {
            auto* chooser = qobject_cast<HVDInputSelectQt*>(modal);
            ASSERT_NE(chooser, nullptr);
            // The picking is put off until the opening is done, so the inner lambda needs its own
            // copies of the names and pointers.
            hvguitest::after_opening(chooser, [=] {
                // Read before the radio is clicked, so it shows what the meal chooser passed on.
                if (plannedShown) *plannedShown = radio_checked(chooser, "planRadio");
                if (radio) click_radio(chooser, radio);
                click_row(tree_of(chooser, "inputList"), name);
            });
        };
    }
    // The values form's answer: types the protein, then presses the button.
    Answer type_protein(const char* typed, const char* button) {
        // The target is looked up when the answer is made, not when the form opens.
        const int row = protein();
        return [=](QWidget* modal) {
            auto* form = qobject_cast<HVDValueEditQt*>(modal);
            ASSERT_NE(form, nullptr);
            // A null typed leaves the form's proposed values as they are.
            if (typed) calrecord::type_into(calrecord::row_edit(form->form(), row), typed);
            calrecord::press(form, button);
        };
    }
    // The measurement editor's answer: notes what it measures and presses the button.
    static Answer in_measurement(std::vector<std::string>* measured, const char* button,
                                 const std::function<void()>& before = {}) {
        return [=](QWidget* modal) {
            auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            // The modal dialog is the general entry editor; the measurement's own page is a child
            // inside it.
            auto* page = editor->findChild<HVDMeasurementEditQt*>();
            ASSERT_NE(page, nullptr);
            measured->push_back(page->findChild<QLabel*>("valueLabel")->text().toStdString());
            // Runs after the label is noted and before the button is pressed, so a test can change
            // the diary while the series is still under way.
            if (before) before();
            calrecord::press(editor, button);
        };
    }
    // Deletes those of the four food meals that are not in keep. Meals of other kinds are left
    // alone.
    void keep_only_food_meals(const std::vector<std::string>& keep) {
        for (const char* name : {"Breakfast", "Lunch", "Dinner", "Snack"})
            if (std::find(keep.begin(), keep.end(), name) == keep.end()) delete_meal(name);
    }
    // A Height target related to the Weight target, and a slot measuring the weight.
    int add_weigh_in() {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(manager().add_default_target("Height", false, 101, HVUnits::unit_from_name("cm"), std::string(),
                                               true),
                  HVErrC_ok);
        // The link that makes one series of the two: measuring the weight goes on to the height.
        manager().target_for_value(101)->set_related(target(calworld::CalWorld::kWeight));
        return add_meal("Weigh-in", target(calworld::CalWorld::kWeight), 6);
    }
    // Used only as a difference, before and after a flow.
    int measurement_count() { return manager().measurements_in(HVDateSlot(), -1).size(); }
};

TEST_F(RecordFlow, AKnownFoodWithOneFoodMealIsRecordedThereWithoutAsking) {
    // With a single food meal left there is nothing to choose, so no meal chooser should open.
    keep_only_food_meals({"Lunch"});
    Start how;
    how.input = world.id_of("Apple");
    // The empty list says that no dialog is expected.
    ASSERT_EQ(add(how, {}), HVErrC_ok);
    EXPECT_TRUE(titles.empty());
    ASSERT_EQ(signalled().size(), 1u);
    HVDRecord* made = signalled_record();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->meal_id(), meal_named("Lunch"));
    EXPECT_EQ(made->input_id(), world.id_of("Apple"));
    EXPECT_FALSE(made->is_planned());
    // The record takes the meal's own time on the day shown: 12 * 3600 seconds after the start of
    // the day, that is 12:00 for Lunch.
    EXPECT_EQ(made->time().m_start, manager().day_page().date().start_of_day() + HVDuration::from_seconds(12 * 3600));
}

TEST_F(RecordFlow, WithTwoFoodMealsTheMealChooserListsBothAndNoSessionAndItsChoiceIsTaken) {
    keep_only_food_meals({"Breakfast", "Lunch"});
    std::vector<std::string> rows;
    Start how;
    how.input = world.id_of("Apple");
    ASSERT_EQ(add(how, {in_meal_chooser(&rows, [](QWidget* chooser) {
                      click_row(tree_of(chooser, "mealList"), "Breakfast");
                  })}),
              HVErrC_ok);
    // Workout is still in the diary, but it is not offered for a food.
    EXPECT_EQ(rows, (std::vector<std::string>{"Breakfast", "Lunch"}));
    HVDRecord* made = signalled_record();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->meal_id(), meal_named("Breakfast"));
}

TEST_F(RecordFlow, PlannedInTheMealChooserOpensTheFoodChooserOnPlannedWhoseAnswerDecides) {
    // Planned is clicked in the meal chooser in both cases. The first leaves the food chooser as
    // it opened and gets a planned record; the second clicks Actual there, and this later choice
    // wins.
    const struct {
        const char* meal;
        const char* foodRadio;
        bool planned;
    } cases[] = {{"Breakfast", nullptr, true}, {"Lunch", "actualRadio", false}};
    for (const auto& c : cases) {
        spy.clear();
        bool plannedShown = false;
        ASSERT_EQ(add(Start(), {pick_meal(c.meal, "planRadio"), pick_food("Apple", c.foodRadio, &plannedShown)}),
                  HVErrC_ok);
        // The meal is asked for before the food, as the Start knows neither.
        EXPECT_EQ(titles, (std::vector<QString>{kMealTitle, kFoodTitle}));
        EXPECT_TRUE(plannedShown);
        HVDRecord* made = signalled_record();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->is_planned(), c.planned);
        EXPECT_EQ(made->meal_id(), meal_named(c.meal));
        EXPECT_EQ(made->input_id(), world.id_of("Apple"));
    }
}

TEST_F(RecordFlow, AFoodWhoseValuesAreTypedEachTimeAsksForThemAndUpdatesTheStoredFoodOnlyInMode2) {
    // The typed protein is 5 and the stored one 0.4. Mode 1 must leave the stored food at 0.4,
    // while mode 2 copies the 5 into it. Mode 1 has to run first, because after mode 2 the stored
    // value is no longer 0.4.
    const struct {
        int mode;
        double stored;
    } cases[] = {{1, 0.4}, {2, 5}};
    for (const auto& c : cases) {
        spy.clear();
        world.input("Apple")->set_edit_values(c.mode);
        Start how;
        how.input = world.id_of("Apple");
        how.meal = meal(1);
        ASSERT_EQ(add(how, {type_protein("5", "Ok")}), HVErrC_ok);
        EXPECT_EQ(titles, std::vector<QString>{kValuesTitle});
        HVDRecord* made = signalled_record();
        ASSERT_NE(made, nullptr);
        // The typed values live in an input of the record's own, in both modes.
        ASSERT_NE(made->one_off_input(), nullptr);
        EXPECT_DOUBLE_EQ(made->one_off_input()->target_amount(protein()), 5);
        EXPECT_DOUBLE_EQ(stored_protein("Apple"), c.stored) << "mode " << c.mode;
        EXPECT_EQ(signalled(), std::vector<int>{made->id()});
    }
}

TEST_F(RecordFlow, Mode2WithTheStoredFoodGoneCopiesNothingAndFinishes) {
    world.input("Apple")->set_edit_values(2);
    Start how;
    how.input = world.id_of("Apple");
    how.meal = meal(1);
    // Kept in a variable because the food is deleted during the flow and its id is still needed
    // afterwards.
    const int apple = world.id_of("Apple");
    ASSERT_EQ(add(how, {[&](QWidget* form) {
                  // Deleted while the values form is open, so the flow has already started with
                  // the food and must find it gone when it comes to copy the values back.
                  ASSERT_EQ(world.vezaz().delete_object(apple, "x"), HVErrC_ok);
                  // Makes the usual answer and runs it on the spot, on the same form.
                  type_protein("5", "Ok")(form);
              }}),
              HVErrC_ok);
    EXPECT_EQ(manager().find_input(apple), nullptr);
    HVDRecord* made = signalled_record();
    ASSERT_NE(made, nullptr);
    // The record still gets its typed values, as they do not depend on the stored food.
    EXPECT_DOUBLE_EQ(made->one_off_input()->target_amount(protein()), 5);
}

TEST_F(RecordFlow, APlannedRecordOfAFoodTypedEachTimeIsMadeWithoutAsking) {
    world.input("Apple")->set_edit_values(1);
    Start how;
    how.input = world.id_of("Apple");
    how.meal = meal(1);
    // This flag alone keeps the values form away; the same food and meal without it do open the
    // form.
    how.planned = true;
    ASSERT_EQ(add(how, {}), HVErrC_ok);
    EXPECT_TRUE(titles.empty());
    HVDRecord* made = signalled_record();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->is_planned());
}

TEST_F(RecordFlow, TheDailyAndDayMealsTakeTheirOwnInputsWithoutTheFoodChooser) {
    // Each of the two meals is tied to one fixed input, so naming the meal is enough and the next
    // dialog is already the values form.
    const struct {
        int meal;
        int input;
    } cases[] = {{manager().daily_meal_id(), manager().daily_input_id()},
                 {manager().day_meal_id(), manager().day_input_id()}};
    for (const auto& c : cases) {
        spy.clear();
        Start how;
        how.meal = c.meal;
        // Nothing is typed; Ok accepts the form as it opened.
        ASSERT_EQ(add(how, {type_protein(nullptr, "Ok")}), HVErrC_ok);
        EXPECT_EQ(titles, std::vector<QString>{kValuesTitle});
        HVDRecord* made = signalled_record();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->meal_id(), c.meal);
        EXPECT_EQ(made->used_input_id(), c.input);
    }
}

TEST_F(RecordFlow, AQuantityReplacesTheProposedServesOfANewRecordAndAddsToAReusedOne) {
    // An existing serve of 1 in the first meal, which the flow below must find and reuse.
    HVDRecord* apple = add_record(manager().day_page().date().start_of_day() + HVDuration::from_seconds(7 * 3600),
                                  meal(0), "Apple", 1);
    Start how;
    how.input = world.id_of("Apple");
    how.meal = meal(0);
    how.quantity = 3;
    ASSERT_EQ(add(how, {}), HVErrC_ok);
    EXPECT_EQ(signalled(), std::vector<int>{apple->id()});
    // The 3 is added to the record already there: 1 + 3 = 4.
    EXPECT_DOUBLE_EQ(apple->quantity(), 4);
    const int count = record_count();
    // The same food in another meal has no record to reuse, so a new one is made and its quantity
    // is the 3 itself, not 3 on top of a proposed serve.
    how.meal = meal(1);
    ASSERT_EQ(add(how, {}), HVErrC_ok);
    HVDRecord* made = signalled_record();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, apple);
    EXPECT_EQ(record_count(), count + 1);
    EXPECT_DOUBLE_EQ(made->quantity(), 3);
}

TEST_F(RecordFlow, AFlowEndedWithoutARecordSignalsMinusOneAndLeavesTheDiaryAsItWas) {
    // Needed for the last case, as the values form opens only for a food whose values are typed
    // each time.
    world.input("Apple")->set_edit_values(1);
    Start known;
    known.input = world.id_of("Apple");
    known.meal = meal(1);
    Start mealOnly;
    mealOnly.meal = meal(1);
    // One case for each dialog that can be left, with a Start that leads straight to it. Esc on
    // the meal chooser counts the same as Close.
    const struct {
        const char* what;
        Start how;
        std::vector<Answer> answers;
    } cases[] = {
        {"meal chooser closed", Start(), {[](QWidget* chooser) { calrecord::press(chooser, "Close"); }}},
        {"meal chooser escaped", Start(), {[](QWidget* chooser) { QTest::keyClick(chooser, Qt::Key_Escape); }}},
        {"food chooser cancelled", mealOnly, {[](QWidget* chooser) { calrecord::press(chooser, "Cancel"); }}},
        {"values form cancelled", known, {type_protein("5", "Cancel")}},
    };
    for (const auto& c : cases) {
        spy.clear();
        const int count = record_count();
        ASSERT_EQ(add(c.how, c.answers), HVErrC_ok) << c.what;
        // Exactly one signal, so a caller waiting for new_record hears about an abandoned flow as
        // well.
        EXPECT_EQ(signalled(), std::vector<int>{-1}) << c.what;
        EXPECT_EQ(record_count(), count) << c.what;
        // In the last case 5 was typed before Cancel, and it must not reach the stored food.
        EXPECT_DOUBLE_EQ(stored_protein("Apple"), 0.4) << c.what;
    }
}

TEST_F(RecordFlow, AFailingStepReturnsItsFailureAndSignalsMinusOne) {
    calrecord::ShownErrors shown;
    Start how;
    how.input = world.id_of("Apple");
    // An id that the flow can't resolve to a meal, which makes it fail before any dialog opens.
    how.meal = 999999;
    EXPECT_TRUE(is_error(add(how, {})));
    // The error object is shared through instance(), so its details are cleared to keep them out
    // of later tests.
    HVError::instance()->clear_details();
    // The failure is returned to the caller and signalled too, so both must be expected from a
    // failing flow.
    EXPECT_EQ(signalled(), std::vector<int>{-1});
}

TEST_F(RecordFlow, AMeasurementSlotOpensOneEditorPerRelatedTargetThenSignalsZero) {
    const int weighIn = add_weigh_in();
    // The second editor is cancelled in both cases, so only the first decides the count: Ok adds
    // one measurement, Cancel none. Cancelling the first does not end the series, as Height is
    // still asked for.
    const struct {
        const char* first;
        int added;
    } cases[] = {{"Ok", 1}, {"Cancel", 0}};
    for (const auto& c : cases) {
        spy.clear();
        const int count = measurement_count();
        std::vector<std::string> measured;
        Start how;
        how.meal = weighIn;
        ASSERT_EQ(add(how, {in_measurement(&measured, c.first), in_measurement(&measured, "Cancel")}), HVErrC_ok);
        EXPECT_EQ(measured, (std::vector<std::string>{"Weight", "Height"})) << c.first;
        // One 0 for the whole series, whatever number of measurements it stored, and no record id.
        EXPECT_EQ(signalled(), std::vector<int>{0}) << c.first;
        EXPECT_EQ(measurement_count(), count + c.added) << c.first;
    }
}

TEST_F(RecordFlow, ATargetGivenAsTheInputGoesStraightToItsOnlySlot) {
    add_weigh_in();
    std::vector<std::string> measured;
    Start how;
    // No meal is given: the flow finds the one slot that measures this target and then goes
    // through the same series as when started from the slot.
    how.input = target(calworld::CalWorld::kWeight);
    ASSERT_EQ(add(how, {in_measurement(&measured, "Cancel"), in_measurement(&measured, "Cancel")}), HVErrC_ok);
    EXPECT_EQ(measured, (std::vector<std::string>{"Weight", "Height"}));
    EXPECT_EQ(signalled(), std::vector<int>{0});
}

TEST_F(RecordFlow, ATargetDeletedWhileItsSeriesRunsIsSkipped) {
    add_weigh_in();
    // Taken while the target still exists, for use in the deletion below.
    const int height = target(101);
    std::vector<std::string> measured;
    // Starts the series directly instead of through add. Only one answer is given, because with
    // Height deleted during the Weight editor no second dialog may open.
    ASSERT_EQ(run_flow([&] { return flow.measure(target(calworld::CalWorld::kWeight), &caller); },
                       {in_measurement(&measured, "Cancel",
                                       [&] { ASSERT_EQ(world.vezaz().delete_object(height, "x"), HVErrC_ok); })}),
              HVErrC_ok);
    EXPECT_EQ(measured, std::vector<std::string>{"Weight"});
    // A skipped target is no failure: the series ends with the usual 0.
    EXPECT_EQ(signalled(), std::vector<int>{0});
}

TEST_F(RecordFlow, NewRecordCreatedSignalsZero) {
    // Called by itself, with no flow running and no dialog open, it still sends its one signal.
    flow.new_record_created();
    EXPECT_EQ(signalled(), std::vector<int>{0});
}

}  // namespace
