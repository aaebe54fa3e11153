// The meal list: its rows by time, the rules that guard deleting, the question
// and where the records go, and editing from the list.
#include "LibVezaz/qt/cal/hvdmeallistqt.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/widget/hvlineeditqt.h"

#include <sstream>

using namespace calgoal;

namespace {

// The list dialog runs modally here, so a test hands over its work beforehand: steps for the list
// itself, then one answer for each further dialog in the order they open. The window titles
// gathered in titles, the list's own first, later show which dialogs really came up and in which
// order.
class MealList : public GoalDialogTest {
protected:
    // The steps become the first answer and run once the list is up; the answers in more follow
    // and are used up by the questions, refusals and editors that the steps bring on. The steps
    // have to close the dialog themselves, and the result is the code that open returns.
    int list(const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        std::vector<ModalAnswerer::Answer> answers{once_open(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&] { return HVDMealListQt::open(vezaz(), &caller); }, answers);
    }
    static QTreeWidget* rows(QWidget* dialog) { return dialog->findChild<QTreeWidget*>("mealList"); }
    HVDMeal* meal(const std::string& name) {
        // Slots may be null and are skipped. The first meal of that name wins, and a meal that was
        // renamed or deleted gives nullptr, which is how the tests see that a name is gone.
        for (int i = 0; i < manager().meal_count(); ++i)
            if (HVDMeal* m = manager().meal_at(i); m && m->name() == name) return m;
        return nullptr;
    }
    // The kind is either a constant such as HVDMeal::ExerciseSession or the id of a target that
    // the meal records. The hour becomes seconds since midnight, so 6 gives 21600 and is listed as
    // 06:00.
    HVDMeal* add_meal(const std::string& name, int kind, int hour) {
        HVDMeal* made = nullptr;
        EXPECT_EQ(manager().new_meal(made), HVErrC_ok);
        made->set_name(name);
        made->set_measurement(kind);
        made->set_time(HVDuration::from_seconds(hour * 3600));
        return made;
    }
    // Taken before and after a delete, the two counts show where the records of the deleted meal
    // went.
    int records_of(int mealId) { return manager().records_in(HVDateSlot(), mealId).size(); }
    // Selects the meal's row and presses Del; the answers given reach the question.
    void delete_row(QWidget* dialog, const std::string& name) {
        QTreeWidget* tree = rows(dialog);
        // Delete works on the selected row, so the click has to come before the shortcut.
        click_row(tree, row_named(tree, QString::fromStdString(name)));
        shortcut(dialog, tip_button(dialog, "Delete this meal"), Qt::Key_Delete);
        // The waiting answer has to be delivered before this returns, because callers check the
        // manager right after it.
        hvguitest::deliver_answers();
    }
    // The question's Yes, or the refusal's Ok: the first button.
    static ModalAnswerer::Answer first_button(QString* text = nullptr) { return message_answer(text, 1); }
    // Keeps the meal editor's name and presses Cancel.
    static ModalAnswerer::Answer cancel_editor(std::vector<QString>* names) {
        // The lambda keeps the pointer and runs only when an editor opens, so the vector must
        // outlive the call to list. Names are appended, which keeps them in the order the editors
        // opened.
        return inner([names](QWidget* editor) {
            names->push_back(editor->findChild<HVLineEditQt*>("nameField")->text());
            click(box_button(editor, "Cancel"));
        });
    }
};

TEST_F(MealList, RowsAreSortedByTimeWithTheKindAndTheAlertTick) {
    HVDCalTarget* waist = add_measured_target("Waist", 108);
    // The meal's kind is the id of the Waist target, which is why its Record column reads "Waist"
    // where Breakfast reads "Meal". At 06:00 it also has to be sorted in ahead of Breakfast at
    // 07:00, although it was added last.
    add_meal("Measure waist", waist->id(), 6);
    // Only Lunch is given the check here, so Breakfast can serve as the row without a tick.
    meal("Lunch")->set_check(true);
    ASSERT_EQ(list([&](QWidget* dialog) {
                  EXPECT_EQ(dialog->windowTitle(), "Meals");
                  QTreeWidget* tree = rows(dialog);
                  QTreeWidgetItem* header = tree->headerItem();
                  EXPECT_EQ(header->text(0) + "|" + header->text(1) + "|" + header->text(2) + "|" + header->text(3),
                            "Event|Time|Record|Check Missing");
                  const std::vector<std::string> times = column_texts(tree, 1);
                  // Comparing text is enough because the hours have two digits: "06:00" sorts
                  // before "07:00", and "09:00" would sort before "10:00".
                  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
                  QTreeWidgetItem* breakfast = row_named(tree, "Breakfast");
                  ASSERT_NE(breakfast, nullptr);
                  EXPECT_EQ(breakfast->text(1), "07:00");
                  EXPECT_EQ(breakfast->text(2), "Meal");
                  // The tick is drawn as an icon in the fourth column, so a null icon means that
                  // the missing-record check is off.
                  EXPECT_TRUE(breakfast->icon(3).isNull());
                  EXPECT_FALSE(row_named(tree, "Lunch")->icon(3).isNull());
                  EXPECT_EQ(row_named(tree, "Workout")->text(2), "Exercise");
                  EXPECT_EQ(row_named(tree, "Measure waist")->text(2), "Waist");
                  EXPECT_EQ(row_named(tree, "Measure waist")->text(1), "06:00");
                  // The built-in meals are listed too.
                  EXPECT_NE(row_named(tree, QString::fromStdString(
                                                manager().find_meal(manager().daily_meal_id())->name())),
                            nullptr);
                  dialog->close();
              }),
              HVErrC_ok);
}

TEST_F(MealList, TheLastFoodMealStaysAndTwoAskBeforeTheRecordsMove) {
    // With these two gone through the manager, which asks nothing, Breakfast and Lunch are the
    // only food meals left. The first delete in the list then still has a meal to fall back on and
    // the second has none.
    for (const char* name : {"Dinner", "Snack"}) ASSERT_EQ(manager().delete_meal(meal(name)->id()), HVErrC_ok);
    const int breakfast = meal("Breakfast")->id();
    const int lunch = meal("Lunch")->id();
    const int moving = records_of(breakfast);
    const int staying = records_of(lunch);
    // Without records to move, the sum checked at the end would hold even if the delete had
    // dropped them.
    ASSERT_GT(moving, 0);
    QString asked, refused;
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      delete_row(dialog, "Breakfast");
                      EXPECT_EQ(manager().find_meal(breakfast), nullptr);
                      EXPECT_EQ(row_named(rows(dialog), "Lunch") != nullptr, true);
                      // Lunch is now the last food meal. The exercise sessions and the built-in
                      // meals are still there but do not count for this rule.
                      delete_row(dialog, "Lunch");
                      EXPECT_NE(manager().find_meal(lunch), nullptr);
                      dialog->close();
                  },
                  {first_button(&asked), first_button(&refused)}),
              HVErrC_ok);
    // The question and the refusal share a title, so only their texts tell them apart.
    EXPECT_EQ(titles, (std::vector<QString>{"Meals", "Delete Meal", "Delete Meal"}));
    EXPECT_EQ(asked, "Are you sure you want to delete Breakfast?");
    EXPECT_EQ(refused, "You need at least 1 meal");
    // Lunch keeps its own records and gains those of Breakfast: with 3 staying and 2 moving it
    // would end with 5.
    EXPECT_EQ(records_of(lunch), staying + moving);
}

TEST_F(MealList, SessionsBesidesTheBuiltInMealsGuardTheLastOne) {
    // Swim is new and has no records yet, so whatever it holds at the end came from Workout.
    HVDMeal* swim = add_meal("Swim", HVDMeal::ExerciseSession, 6);
    HVDCalTarget* waist = add_measured_target("Waist", 108);
    add_meal("Measure waist", waist->id(), 5);
    const int workout = meal("Workout")->id();
    const int moving = records_of(workout);
    ASSERT_GT(moving, 0);
    QString sessionLeft, slotLeft;
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      // Workout may go because Swim is left as another exercise session, so this
                      // one is a question and not a refusal.
                      delete_row(dialog, "Workout");
                      EXPECT_EQ(manager().find_meal(workout), nullptr);
                      // Swim is refused although "Measure waist" and the built-in meals are still
                      // listed, and "Measure waist" is refused although Swim is. Neither of the
                      // two stands in for the other, and the built-in meals stand in for neither.
                      delete_row(dialog, "Swim");
                      delete_row(dialog, "Measure waist");
                      EXPECT_NE(meal("Swim"), nullptr);
                      EXPECT_NE(meal("Measure waist"), nullptr);
                      dialog->close();
                  },
                  {first_button(), first_button(&sessionLeft), first_button(&slotLeft)}),
              HVErrC_ok);
    // The question about Workout carries the title "Delete Meal", while both refusals carry
    // "Delete Exercise".
    EXPECT_EQ(titles, (std::vector<QString>{"Meals", "Delete Meal", "Delete Exercise", "Delete Exercise"}));
    EXPECT_EQ(sessionLeft, "You need at least 1 exercise");
    EXPECT_EQ(slotLeft, "You need at least 1 exercise");
    // The records go to the other exercise session, not to "Measure waist", even though that one
    // comes first in the list at 05:00.
    EXPECT_EQ(records_of(swim->id()), moving);
}

// The flag daily picks the daily meal or the day meal. A null category means that no target is
// added; otherwise a target counting that category is set up first. The text is the refusal
// expected.
struct BuiltInCase {
    bool daily;
    const char* category;
    const char* text;
};

class MealListBuiltIn : public MealList, public ::testing::WithParamInterface<BuiltInCase> {};

// Whether or not a target counts the built-in meal's records, it stays.
TEST_P(MealListBuiltIn, TheBuiltInMealsAreNeverDeleted) {
    const BuiltInCase& c = GetParam();
    // Two ordinary sessions are added so that the refusal can only come from the meal being built
    // in, not from the rule that keeps the last exercise.
    add_meal("Swim", HVDMeal::ExerciseSession, 6);
    add_meal("Row", HVDMeal::ExerciseSession, 8);
    if (c.category != nullptr) {
        HVDCalTarget* steps = add_measured_target("Steps", 180);
        steps->set_scope(2);
        steps->set_categories({c.category});
    }
    const int builtIn = c.daily ? manager().daily_meal_id() : manager().day_meal_id();
    ASSERT_GE(builtIn, 0);
    // The rows are found by name, so the name is looked up from the id rather than written into
    // the test.
    const std::string name = manager().find_meal(builtIn)->name();
    QString refused;
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      delete_row(dialog, name);
                      dialog->close();
                  },
                  {first_button(&refused)}),
              HVErrC_ok);
    // The refusal comes at once: no question is shown before it.
    EXPECT_EQ(titles, (std::vector<QString>{"Meals", "Delete Exercise"}));
    EXPECT_EQ(refused, c.text);
    EXPECT_NE(manager().find_meal(builtIn), nullptr);
}

// Both built-in meals are tried with and without a target that counts them. The text is the same
// within each pair, so the target makes no difference to the refusal.
INSTANTIATE_TEST_SUITE_P(
    Meals, MealListBuiltIn,
    ::testing::Values(BuiltInCase{true, nullptr, "You cannot delete the daily record"},
                      BuiltInCase{true, "Daily", "You cannot delete the daily record"},
                      BuiltInCase{false, nullptr, "You cannot delete the ongoing day record"},
                      BuiltInCase{false, "Day so far", "You cannot delete the ongoing day record"}));

TEST_F(MealList, NoKeepsTheMeal) {
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      delete_row(dialog, "Dinner");
                      EXPECT_NE(meal("Dinner"), nullptr);
                      EXPECT_NE(row_named(rows(dialog), "Dinner"), nullptr);
                      // The answer below is the Escape key rather than a button, so leaving the
                      // question that way has to count as No.
                      dialog->close();
                  },
                  {hvguitest::type_key(Qt::Key_Escape)}),
              HVErrC_ok);
    EXPECT_EQ(titles, (std::vector<QString>{"Meals", "Delete Meal"}));
}

TEST_F(MealList, EditWithoutASelectionRefreshesAndWithOneOpensTheEditor) {
    // Opening the editor for a new meal and cancelling it must not leave a meal behind, so the
    // count is compared at the end.
    const int before = manager().meals(true, true, true, true).size();
    std::vector<QString> edited;
    ASSERT_EQ(list(
                  [&](QWidget* dialog) {
                      // The meal is renamed behind the list's back, so its row can read "Tea" only
                      // after a redraw.
                      meal("Snack")->set_name("Tea");
                      // Nothing is selected yet, so this redraws the list and opens no editor. It
                      // uses up none of the answers, which leaves three for the three editors that
                      // follow.
                      shortcut(dialog, tip_button(dialog, "Edit this meal"), Qt::Key_E, Qt::ControlModifier);
                      QTreeWidget* tree = rows(dialog);
                      EXPECT_NE(row_named(tree, "Tea"), nullptr);
                      click_row(tree, row_named(tree, "Tea"));
                      shortcut(dialog, tip_button(dialog, "Edit this meal"), Qt::Key_E, Qt::ControlModifier);
                      double_click_row(tree, row_named(tree, "Dinner"));
                      shortcut(dialog, tip_button(dialog, "Add a new meal/exercise session."), Qt::Key_I, Qt::ControlModifier);
                      dialog->close();
                  },
                  {cancel_editor(&edited), cancel_editor(&edited), cancel_editor(&edited)}),
              HVErrC_ok);
    EXPECT_EQ(titles, (std::vector<QString>{"Meals", "Meal", "Meal", "Meal"}));
    // "Tea" comes from the shortcut, "Dinner" from the double click and the empty name from the
    // new meal, which has no name until the user types one.
    EXPECT_EQ(edited, (std::vector<QString>{"Tea", "Dinner", ""}));
    EXPECT_EQ(manager().meals(true, true, true, true).size(), before);
    // A lock taken while an editor was open has to be given back on Cancel, or the meal could not
    // be edited again.
    EXPECT_FALSE(vezaz()->any_object_locked());
}

TEST_F(MealList, TheDumpNamesTheListAndItsBase) {
    std::string dump, page;
    ASSERT_EQ(list([&](QWidget* dialog) {
                  std::ostringstream out;
                  // The cast holds because the steps get the very dialog that HVDMealListQt::open
                  // made.
                  static_cast<HVDMealListQt*>(dialog)->dump(out, 0);
                  dump = out.str();
                  page = help_page(dialog);
                  dialog->close();
              }),
              HVErrC_ok);
    EXPECT_EQ(page, "cal_meals.html");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // dump begins with the name.
    EXPECT_EQ(dump.rfind("MealListQt", 0), 0u) << dump;
    EXPECT_NE(dump.find("Base Class"), std::string::npos);
}

}  // namespace
