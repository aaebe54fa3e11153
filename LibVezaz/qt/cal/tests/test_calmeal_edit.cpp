// The meal editor: a new meal, the usual time and the reminder, the kind a
// slot records, and Ok and Cancel on the meal.
#include "LibCore/error/hverrdetails.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvtimeselectqt.h"
#include "LibVezaz/qt/cal/hvdmealeditqt.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"

#include <QCheckBox>

#include <sstream>

using namespace calgoal;

namespace {

const int kHour = 3600;

// Runs the meal editor against a real database with scripted answers. The clock format lives in a
// shared locale object, so the constructor notes it and forces 24 hours, which lets typed hours
// such as "10" mean one thing, and the destructor puts it back even after a failed assertion.
class MealEdit : public GoalDialogTest {
protected:
    MealEdit() : m_former24(HVLocale::instance()->is_24_hour_clock()) {
        HVLocale::instance()->set_24_hour_clock(true);
    }
    ~MealEdit() override { HVLocale::instance()->set_24_hour_clock(m_former24); }

    // The steps act on the editor itself and come first; the answers in more follow in order, for
    // message boxes raised while it is open. A mealId of -1 makes a new meal. The result is the
    // editor's own return code.
    int edit(int mealId, const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        std::vector<ModalAnswerer::Answer> answers{once_open(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&] { return HVDMealEditQt::open(vezaz(), mealId, &caller); }, answers);
    }
    HVDMeal* meal(const std::string& name) {
        // An index below meal_count() can hold null, so each entry is tested before its name is
        // read. If no name matches, the test is marked failed and null is returned.
        for (int i = 0; i < manager().meal_count(); ++i)
            if (HVDMeal* m = manager().meal_at(i); m && m->name() == name) return m;
        ADD_FAILURE() << "no meal " << name;
        return nullptr;
    }
    int live_meals() {
        int count = 0;
        // Adds 1 for each non-null entry; meal_count() alone would also count the empty places.
        for (int i = 0; i < manager().meal_count(); ++i) count += manager().meal_at(i) != nullptr;
        return count;
    }
    static HVTimeSelectQt* time_field(QWidget* editor, const char* name) {
        return editor->findChild<HVTimeSelectQt*>(name);
    }
    // Types the time as hours and minutes ("" leaves it blank).
    static void type_time(QWidget* editor, const char* name, const char* hours, const char* minutes) {
        HVTimeSelectQt* field = time_field(editor, name);
        type_into(field->hours_field(), hours);
        // With empty hours the minutes box is not typed into, so a blank time rests on the hours
        // box alone. "06" and "45" fill both, hours first.
        if (*hours != '\0') type_into(field->minutes_field(), minutes);
    }
    static QComboBox* kinds(QWidget* editor) { return editor->findChild<QComboBox*>("measureCombo"); }

    bool m_former24;
};

TEST_F(MealEdit, CancelOnANewMealLeavesNone) {
    const int before = live_meals();
    int made = -1;
    ASSERT_EQ(edit(-1, [&](QWidget* editor) {
                  // The new meal already exists while the editor is open, so Cancel has to remove
                  // it again. The id is noted rather than the pointer, which would not outlive the
                  // meal.
                  made = static_cast<HVDMealEditQt*>(editor)->meal()->id();
                  EXPECT_EQ(editor->windowTitle(), "Meal");
                  EXPECT_EQ(kinds(editor)->currentText(), "Meal");
                  EXPECT_EQ(time_field(editor, "reminderField")->hours_field()->text(), "");
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(manager().find_meal(made), nullptr);
    EXPECT_EQ(live_meals(), before);
    // Opening the editor locks the meal, so leaving by Cancel must also release every lock.
    EXPECT_FALSE(vezaz()->any_object_locked());
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok what the user typed and ticked stays.
TEST_F(MealEdit, ANewMealStoresItsFieldsAndABlankReminderIsNone) {
    for (const bool redraw : {false, true}) {
        SCOPED_TRACE(redraw);
        HVDMeal* made = nullptr;
        ASSERT_EQ(edit(-1, [&](QWidget* editor) {
                      made = static_cast<HVDMealEditQt*>(editor)->meal();
                      type_into(editor->findChild<HVLineEditQt*>("nameField"), "Brunch");
                      type_time(editor, "timeField", "10", "30");
                      type_time(editor, "reminderField", "", "");
                      type_into(editor->findChild<HVLineEditQt*>("categoryField"), "Fruit");
                      click(editor->findChild<QCheckBox*>("checkCheckbox"));
                      // Forces the redraw between typing and Ok; if it filled the fields from the
                      // stored meal again, the typed values would be lost and the checks below
                      // would fail.
                      if (redraw) EXPECT_EQ(static_cast<HVDialogQt*>(editor)->update_display_all(true), HVErrC_ok);
                      click(box_button(editor, "Ok"));
                  }),
                  HVErrC_ok);
        // Looked up by id, because the first pass does not delete its meal and the second makes
        // another one called Brunch.
        ASSERT_NE(manager().find_meal(made->id()), nullptr);
        EXPECT_EQ(made->name(), "Brunch");
        EXPECT_EQ(made->measurement(), HVDMeal::FoodMeal);
        // Times are stored as seconds from midnight: 10 * 3600 + 30 * 60 = 37800.
        EXPECT_EQ(made->time().whole_seconds(), 10 * kHour + 30 * 60);
        // No reminder is stored as 90000 seconds, which is 25 hours and so beyond any time of day.
        // Midnight, 0, thus remains usable as a real reminder.
        EXPECT_EQ(made->reminder().whole_seconds(), 90000);
        EXPECT_EQ(made->category(), "Fruit");
        EXPECT_TRUE(made->check());
        EXPECT_FALSE(made->is_time_now());
        // Opens the stored meal again to check the way back: the 90000 must appear as an empty
        // hours box, not as hour 25.
        ASSERT_EQ(edit(made->id(), [&](QWidget* editor) {
                      EXPECT_EQ(time_field(editor, "reminderField")->hours_field()->text(), "");
                      EXPECT_EQ(time_field(editor, "timeField")->hours_field()->text(), "10");
                      EXPECT_EQ(time_field(editor, "timeField")->minutes_field()->text(), "30");
                      click(box_button(editor, "Cancel"));
                  }),
                  HVErrC_ok);
    }
}

TEST_F(MealEdit, ABlankTimeIsRefusedAndTheEditorStaysOpen) {
    HVDMeal* breakfast = meal("Breakfast");
    QString text;
    bool stayed = false;
    ASSERT_EQ(edit(breakfast->id(),
                   [&](QWidget* editor) {
                       type_time(editor, "timeField", "", "");
                       click(box_button(editor, "Ok"));
                       // Lets the message box raised by Ok be answered before the editor is
                       // examined; without it the checks would run too early.
                       hvguitest::deliver_answers();
                       // Refusal must leave the editor usable: still visible, and still holding
                       // its lock on the meal so that the corrected time can be stored.
                       stayed = editor->isVisible() && breakfast->is_locked();
                       EXPECT_EQ(breakfast->time().whole_seconds(), 7 * kHour);
                       type_time(editor, "timeField", "06", "45");
                       click(box_button(editor, "Ok"));
                   },
                   {message_answer(&text)}),
              HVErrC_ok);
    EXPECT_TRUE(stayed);
    // Two windows were seen, the editor and the message box, and both carry the title "Meal".
    EXPECT_EQ(titles, (std::vector<QString>{"Meal", "Meal"}));
    EXPECT_EQ(text, "Please enter the usual time of this meal.");
    EXPECT_EQ(breakfast->time().whole_seconds(), 6 * kHour + 45 * 60);
}

TEST_F(MealEdit, RecordOffersOnlyTargetsThatCountNeitherFoodNorExercise) {
    HVDCalTarget* waist = add_measured_target("Waist", 108);
    // The two built-in kinds come first, then the targets in the order the manager gives them, so
    // the comparison also checks the order of the list.
    std::vector<std::string> expected{"Meal", "Exercise"};
    for (int id : manager().applying_target_ids(false, false, std::string()))
        expected.push_back(manager().find_target(id)->name());
    HVDMeal* snack = meal("Snack");
    ASSERT_EQ(edit(snack->id(), [&](QWidget* editor) {
                  const std::vector<std::string> offered = combo_texts(kinds(editor));
                  EXPECT_EQ(offered, expected);
                  // The expected list comes from the same manager call the editor may rely on.
                  // Naming one target that must be there and one that must not catches an error
                  // shared by both.
                  EXPECT_NE(std::find(offered.begin(), offered.end(), "Waist"), offered.end());
                  EXPECT_EQ(std::find(offered.begin(), offered.end(), "Protein"), offered.end());
                  choose(kinds(editor), "Waist");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(snack->measurement(), waist->id());
}

TEST_F(MealEdit, ASlotWhoseTargetCountsFoodOrIsGoneShowsMealAndKeepsItsKindUnlessChanged) {
    HVDCalTarget* waist = add_measured_target("Waist", 108);
    const int waistId = waist->id();
    HVDMeal* slot = meal("Snack");
    slot->set_measurement(waistId);
    // The slot is tied to the target first and the scope changed afterwards, which leaves a slot
    // whose kind the list no longer offers. The editor then shows "Meal" in its place.
    waist->set_scope(1);
    const auto ok_on_meal = [&] {
        return edit(slot->id(), [&](QWidget* editor) {
            EXPECT_EQ(kinds(editor)->currentText(), "Meal");
            click(box_button(editor, "Ok"));
        });
    };
    ASSERT_EQ(ok_on_meal(), HVErrC_ok);
    EXPECT_EQ(slot->measurement(), waistId);
    // Deleting the target leaves the slot without a kind, which Ok keeps too.
    ASSERT_EQ(vezaz()->delete_object(waistId, "Delete Target"), HVErrC_ok);
    // Read after the deletion instead of being written as a literal: the test asks only that Ok
    // leaves this value alone, whatever deleting the target made of it.
    const int kindLeft = slot->measurement();
    ASSERT_EQ(ok_on_meal(), HVErrC_ok);
    EXPECT_EQ(slot->measurement(), kindLeft);
    // Choosing a different entry counts as a change, so now the kind is stored, in contrast to the
    // two untouched passes above.
    ASSERT_EQ(edit(slot->id(), [&](QWidget* editor) {
                  choose(kinds(editor), "Exercise");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(slot->measurement(), HVDMeal::ExerciseSession);
}

TEST_F(MealEdit, TheLastExerciseSessionOrFoodMealKeepsItsKind) {
    HVDMeal* workout = meal("Workout");
    QString text;
    ASSERT_EQ(edit(workout->id(),
                   [&](QWidget* editor) {
                       // Workout is the one exercise slot at this point, so turning it into a meal
                       // would leave none, and Ok must refuse.
                       choose(kinds(editor), "Meal");
                       click(box_button(editor, "Ok"));
                       hvguitest::deliver_answers();
                       EXPECT_TRUE(editor->isVisible());
                       click(box_button(editor, "Cancel"));
                   },
                   {message_answer(&text)}),
              HVErrC_ok);
    EXPECT_EQ(text, "You need at least 1 exercise");
    EXPECT_EQ(workout->measurement(), HVDMeal::ExerciseSession);
    // Turns the other food slots into sessions, which makes Breakfast the last meal and sets up
    // the opposite refusal. It also leaves sessions besides Workout for the final step.
    for (const char* name : {"Lunch", "Dinner", "Snack"}) meal(name)->set_measurement(HVDMeal::ExerciseSession);
    HVDMeal* breakfast = meal("Breakfast");
    ASSERT_EQ(edit(breakfast->id(),
                   [&](QWidget* editor) {
                       choose(kinds(editor), "Exercise");
                       click(box_button(editor, "Ok"));
                       hvguitest::deliver_answers();
                       click(box_button(editor, "Cancel"));
                   },
                   {message_answer(&text)}),
              HVErrC_ok);
    EXPECT_EQ(text, "You need at least 1 meal");
    EXPECT_EQ(breakfast->measurement(), HVDMeal::FoodMeal);
    // With another session left, the change is made.
    ASSERT_EQ(edit(workout->id(), [&](QWidget* editor) {
                  choose(kinds(editor), "Meal");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    // Lunch, Dinner and Snack are sessions by now, so the same change that was refused at the
    // start goes through.
    EXPECT_EQ(workout->measurement(), HVDMeal::FoodMeal);
}

TEST_F(MealEdit, AnUnknownMealOpensNothing) {
    EXPECT_TRUE(fails([&] { return HVDMealEditQt::open(vezaz(), 987654, &caller); }));
    // Stops the test here if no detail was recorded, before the next line reads a message through
    // the current one.
    ASSERT_TRUE(HVError::instance()->has_detail());
    // The message quotes the failed condition word for word, so renaming the variable in that
    // assertion changes this text.
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: meal != nullptr");
}

TEST_F(MealEdit, TheDumpShowsTheMealAndTheBase) {
    std::string dump, page;
    ASSERT_EQ(edit(meal("Lunch")->id(), [&](QWidget* editor) {
                  std::ostringstream out;
                  // The dump and the help page are taken while the editor is open, as the steps
                  // are the one place where it can be reached, and are checked after it has
                  // closed.
                  static_cast<HVDMealEditQt*>(editor)->dump(out, 0);
                  dump = out.str();
                  page = help_page(editor);
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(page, "cal_meals.html");
    // rfind with position 0 can match only at the very start, so this asks that the dump begins
    // with the class heading.
    EXPECT_EQ(dump.rfind("MealEditQt", 0), 0u) << dump;
    EXPECT_NE(dump.find("\n meal\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Lunch"), std::string::npos);
    EXPECT_NE(dump.find("Base Class"), std::string::npos);
}

}  // namespace
