// The weight goal step editor on a working copy of a plan: the two steps' fields
// kept in step, the refresh buttons, Ok, Cancel and "Apply Steps".
#include "LibCore/error/hverrorcodes.h"
#include "LibVezaz/qt/cal/hvdweightgoalstepqt.h"
#include "LibVezaz/qt/cal/tests/goaltestsupport.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <sstream>

using namespace goaltest;
using hvtypeedittest::click;

namespace {

// Runs the step editor directly on a goal owned by the fixture, without the page around it. Each
// test passes run() a callback that types into the open editor and must also close it, since open
// returns only then. The editor gets a pointer to the goal, so Ok and Apply Steps show up in it
// afterwards, while Cancel must leave it unchanged. Fields show kilograms and the goal holds
// grams; a difference is the earlier weight less the later one, so a loss is positive.
class GoalStep : public GoalWorld {
protected:
    // 70 kg measured: the plan starts at 71 kg and loses 0.5 kg a week.
    GoalStep() {
        // The final weight has to be set before the rebuild, because the steps are laid out
        // towards it.
        goal.set_final_weight(60000);
        goal.rebuild_steps(&world.vezaz(), true, -1);
        caller.show();
    }
    // Opens the editor on the step and runs the steps in it; the status of open.
    int run(int step, const std::function<void(QWidget*)>& steps, std::vector<ModalAnswerer::Answer> more = {}) {
        // Stays -1 if open never returns a status, so that a test comparing the result would
        // notice.
        int status = -1;
        // The callback is queued before open is called, because open blocks while the editor is
        // up. The answers in more follow it and serve windows opened from inside the editor, in
        // that order.
        std::vector<ModalAnswerer::Answer> answers{hvtypeedittest::deferred(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        // The count must equal the number of answers, so a test also fails when an expected
        // window, such as a date picker, did not open.
        EXPECT_EQ(answered([&] { status = HVDWeightGoalStepQt::open(&world.vezaz(), &goal, step, &caller); },
                           answers),
                  static_cast<int>(answers.size()));
        return status;
    }
    // The name must belong to a field of the editor, since text() uses the result without checking
    // for null.
    static HVLineEditQt* field(QWidget* editor, const char* name) { return editor->findChild<HVLineEditQt*>(name); }
    static std::string text(QWidget* editor, const char* name) { return field(editor, name)->text().toStdString(); }
    static void press(QWidget* editor, const char* button) { click(editor->findChild<QPushButton*>(button)); }
    // Finds the button by its visible text in the button box, while press() goes by object name.
    static void press_box(QWidget* editor, const char* text) { click(hvtypeedittest::box_button(editor, text)); }
    static std::string plan(const HVDWeightGoal& g) {
        std::ostringstream out;
        // The rate comes first in the text, so a comparison also catches a rate that was changed
        // and not put back.
        out << g.target_rate() << ":";
        for (int i = 0; i < g.step_count(); ++i)
            out << " " << g.step_date(i).to_unix_seconds() << "=" << g.step_weight(i);
        return out.str();
    }

    // The editor works on this object through a pointer, so tests take a copy or a plan() text
    // first when they need the earlier state.
    HVDWeightGoal goal;
    QWidget caller;
};

TEST_F(GoalStep, TheFormShowsTheStepAndTheNextOne) {
    ASSERT_DOUBLE_EQ(goal.step_weight(0), 71000);
    ASSERT_DOUBLE_EQ(goal.step_weight(2), 70000);
    EXPECT_EQ(run(1, [&](QWidget* editor) {
                  EXPECT_EQ(editor->windowTitle(), "Weight Goal Step");
                  EXPECT_EQ(editor->objectName(), "HVDWeightGoalStepQt");
                  EXPECT_EQ(editor->findChild<QGroupBox*>("thisGroup")->title(), "This Step");
                  EXPECT_EQ(editor->findChild<QGroupBox*>("nextGroup")->title(), "Next Step");
                  EXPECT_TRUE(field(editor, "diffField")->isVisible());
                  EXPECT_EQ(text(editor, "dateField"), goal.step_date(1).format("%D"));
                  EXPECT_EQ(text(editor, "weightField"), "70.5");
                  // 71 kg less 70.5 kg. The next step's difference below is 70.5 kg less 70 kg.
                  EXPECT_EQ(text(editor, "diffField"), "0.5");
                  EXPECT_EQ(text(editor, "nDateField"), goal.step_date(2).format("%D"));
                  EXPECT_EQ(text(editor, "nWeightField"), "70");
                  EXPECT_EQ(text(editor, "nDifField"), "0.5");
                  QPushButton* apply = hvtypeedittest::box_button(editor, "Apply Steps");
                  // ASSERT_NE returns from the callback alone, which it can do because the
                  // callback returns nothing.
                  ASSERT_NE(apply, nullptr);
                  EXPECT_EQ(apply->toolTip().split('\n').first(), "Apply this to all steps from here.");
                  std::ostringstream out;
                  static_cast<HVDWeightGoalStepQt*>(editor)->dump(out, 0);
                  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "WeightGoalStepQt");
                  // The dump gives the difference in grams, where the field shows 0.5.
                  EXPECT_NE(out.str().find(" nDifference: 500\n"), std::string::npos) << out.str();
                  press_box(editor, "Cancel");
              }),
              HVErrC_ok);
}

TEST_F(GoalStep, StepZeroHidesItsDifferenceButTheNextWeightFollowsItsOwn) {
    EXPECT_EQ(run(0, [&](QWidget* editor) {
                  // Step 0 has no step before it to differ from, so the field and its label are
                  // hidden.
                  EXPECT_FALSE(field(editor, "diffField")->isVisibleTo(editor));
                  EXPECT_FALSE(editor->findChild<QLabel*>("diffLabel")->isVisibleTo(editor));
                  type_into(field(editor, "weightField"), "70");
                  // 1 kg below step 0's stored weight, and the next step's 0.5 kg on top.
                  EXPECT_EQ(text(editor, "nWeightField"), "69.5");
                  press_box(editor, "Ok");
              }),
              HVErrC_ok);
    // Ok writes both steps: the typed 70 kg and the 69.5 kg that followed from it.
    EXPECT_DOUBLE_EQ(goal.step_weight(0), 70000);
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 69500);
}

TEST_F(GoalStep, TheLastStepHasNoNextGroupAndOkWritesOnlyIt) {
    const int last = goal.step_count() - 1;
    const HVDWeightGoal before(goal);
    run(last, [&](QWidget* editor) {
        EXPECT_FALSE(editor->findChild<QGroupBox*>("nextGroup")->isVisibleTo(editor));
        // 59 kg is below the goal's final weight of 60 kg and is still taken as typed.
        type_into(field(editor, "weightField"), "59");
        press_box(editor, "Ok");
    });
    EXPECT_DOUBLE_EQ(goal.step_weight(last), 59000);
    // The last step has no next one, so the steps before it must all keep their weights.
    for (int i = 0; i < last; ++i) EXPECT_DOUBLE_EQ(goal.step_weight(i), before.step_weight(i)) << i;
    EXPECT_EQ(goal.step_count(), before.step_count());
}

TEST_F(GoalStep, TypedDifferencesAreFollowedUntilTheNextOneIsTyped) {
    run(1, [&](QWidget* editor) {
        // Step 0 weighs 71 kg, so a difference of 2 gives 69. The next difference has not been
        // typed yet and follows to 2, which gives 67.
        type_into(field(editor, "diffField"), "2");
        EXPECT_EQ(text(editor, "weightField"), "69");
        EXPECT_EQ(text(editor, "nDifField"), "2");
        EXPECT_EQ(text(editor, "nWeightField"), "67");
        // Typing the next difference uncouples it: 69 less 1 is 68.
        type_into(field(editor, "nDifField"), "1");
        EXPECT_EQ(text(editor, "nWeightField"), "68");
        // This weight becomes 71 less 3, that is 68. The next difference stays at the typed 1, so
        // the next weight is 67.
        type_into(field(editor, "diffField"), "3");
        EXPECT_EQ(text(editor, "nDifField"), "1");
        EXPECT_EQ(text(editor, "nWeightField"), "67");
        // The button couples them again: the next weight is this one less this difference.
        press(editor, "nDifButton");
        EXPECT_EQ(text(editor, "nDifField"), "3");
        EXPECT_EQ(text(editor, "nWeightField"), "65");
        // Coupled again, both differences become 4: 71 less 4 is 67, and 67 less 4 is 63.
        type_into(field(editor, "diffField"), "4");
        EXPECT_EQ(text(editor, "nDifField"), "4");
        EXPECT_EQ(text(editor, "nWeightField"), "63");
        // Typing the next weight gives its difference from this step.
        type_into(field(editor, "nWeightField"), "66.5");
        // 67 less 66.5. The next weight works backwards to its difference and leaves this step
        // alone.
        EXPECT_EQ(text(editor, "nDifField"), "0.5");
        press_box(editor, "Ok");
    });
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 67000);
    EXPECT_DOUBLE_EQ(goal.step_weight(2), 66500);
}

TEST_F(GoalStep, RefreshButtonsThenCancelLeaveTheGoalAsItWas) {
    const std::string before = plan(goal);
    run(0, [&](QWidget* editor) {
        type_into(field(editor, "weightField"), "90");
        press(editor, "weightButton");
        // Step 0's weight is the one measured now.
        EXPECT_EQ(text(editor, "weightField"), "70");
        type_into(field(editor, "dateField"), "1/1/2020");
        press(editor, "dateButton");
        // The date button puts in today, at the start of the day, in place of the typed date.
        EXPECT_EQ(text(editor, "dateField"), HVDate::now().start_of_day().format("%D"));
        press(editor, "nDateButton");
        press(editor, "nWeightButton");
        // A week's 500 g less than step 0.
        EXPECT_EQ(text(editor, "nWeightField"), "69.5");
        // Checked while the editor is still open: typing and refreshing must not reach the goal
        // before Ok.
        EXPECT_EQ(plan(goal), before);
        press_box(editor, "Cancel");
    });
    EXPECT_EQ(plan(goal), before);
}

TEST_F(GoalStep, ApplyStepsOnStepZeroWithEqualDifferencesRegeneratesAtTheGoalsRate) {
    const double rate = goal.target_rate();
    run(0, [&](QWidget* editor) {
        type_into(field(editor, "weightField"), "80");
        // Step 0's hidden difference is its stored 71 kg less the typed 80 kg, that is -9. Typing
        // -9 for the next step makes the two equal, and the plan then goes on at the goal's own
        // rate: 79.5 kg, then 79 kg.
        type_into(field(editor, "nDifField"), "-9");
        press_box(editor, "Apply Steps");
    });
    EXPECT_DOUBLE_EQ(goal.step_weight(0), 80000);
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 79500);
    EXPECT_DOUBLE_EQ(goal.step_weight(2), 79000);
    EXPECT_DOUBLE_EQ(goal.target_rate(), rate);
}

TEST_F(GoalStep, ApplyStepsRegeneratesTheLaterStepsAtTheTypedChangeAndRestoresTheRate) {
    const double rate = goal.target_rate();
    const HVDWeightGoal before(goal);
    run(1, [&](QWidget* editor) {
        // Step 1 stays at 70.5 kg and the steps after it are laid out anew, 1 kg apart: 69.5, 68.5
        // and so on.
        type_into(field(editor, "nDifField"), "1");
        press_box(editor, "Apply Steps");
    });
    EXPECT_DOUBLE_EQ(goal.step_weight(1), 70500);
    EXPECT_DOUBLE_EQ(goal.step_weight(2), 69500);
    EXPECT_DOUBLE_EQ(goal.step_weight(3), 68500);
    // 1 kg a week reaches 60 kg in about half the steps.
    EXPECT_LT(goal.step_count(), before.step_count());
    // The typed 1 kg a week shapes these steps but must not remain as the goal's target rate.
    EXPECT_DOUBLE_EQ(goal.target_rate(), rate);
}

TEST_F(GoalStep, ApplyStepsWithNoChangeWritesTheTwoStepsOnly) {
    const HVDWeightGoal before(goal);
    run(1, [&](QWidget* editor) {
        // This is 0.00005 g, small enough to count as no change. The next weight is then 70500 g
        // within the tolerance, and the steps from 3 on must stay as they were.
        type_into(field(editor, "nDifField"), "0.00000005");
        press_box(editor, "Apply Steps");
    });
    EXPECT_EQ(goal.step_count(), before.step_count());
    EXPECT_NEAR(goal.step_weight(2), 70500, 0.001);
    for (int i = 3; i < goal.step_count(); ++i) EXPECT_DOUBLE_EQ(goal.step_weight(i), before.step_weight(i)) << i;
    EXPECT_DOUBLE_EQ(goal.target_rate(), before.target_rate());
}

TEST_F(GoalStep, TheDatePickersSetTheStepDates) {
    // Month and day both count from zero here: 2 and 29 mean 30 March, the date picked below with
    // QDate(2026, 3, 30). In the same way 3 and 6 mean 7 April.
    const HVDate day = HVDate::from_fields(2026, 2, 29, 0, 0, 0, 0, 0);
    const HVDate nextDay = HVDate::from_fields(2026, 3, 6, 0, 0, 0, 0, 0);
    const auto pick = [](QDate date) {
        // The date is captured by value because the callback runs after pick has returned.
        return [date](QWidget* picker) {
            picker->findChild<QCalendarWidget*>("calendarWidget")->setSelectedDate(date);
            click(hvtypeedittest::box_button(picker, "Ok"));
        };
    };
    run(1,
        [&](QWidget* editor) {
            // The field's inline widget is the button that opens the picker. The click returns
            // once the picker has closed, so the new text can be read on the next line.
            click(qobject_cast<QPushButton*>(field(editor, "dateField")->inline_widget()));
            EXPECT_EQ(text(editor, "dateField"), day.format("%D"));
            click(qobject_cast<QPushButton*>(field(editor, "nDateField")->inline_widget()));
            EXPECT_EQ(text(editor, "nDateField"), nextDay.format("%D"));
            press_box(editor, "Ok");
        },
        {pick(QDate(2026, 3, 30)), pick(QDate(2026, 4, 7))});
    EXPECT_EQ(goal.step_date(1).format("%D"), day.format("%D"));
    // The stored date has no time of day left in it.
    EXPECT_EQ(goal.step_date(1), goal.step_date(1).start_of_day());
    EXPECT_EQ(goal.step_date(2).format("%D"), nextDay.format("%D"));
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: the typed dates stay, and Ok writes them.
TEST_F(GoalStep, ARedrawKeepsTheTypedDatesForOk) {
    run(1, [&](QWidget* editor) {
        type_into(field(editor, "dateField"), "30-Mar-2026");
        type_into(field(editor, "nDateField"), "7-Apr-2026");
        // The callback receives a plain QWidget, so it is cast to the dialog type that offers the
        // redraw. Reading the dates from the goal again at this point would lose the typed ones.
        EXPECT_EQ(qobject_cast<HVDialogQt*>(editor)->update_display_all(true), HVErrC_ok);
        press_box(editor, "Ok");
    });
    EXPECT_EQ(goal.step_date(1).format("%D"), HVDate::parse_expression("30-Mar-2026").format("%D"));
    EXPECT_EQ(goal.step_date(2).format("%D"), HVDate::parse_expression("7-Apr-2026").format("%D"));
}

TEST_F(GoalStep, ClosingTheWindowCancels) {
    const std::string before = plan(goal);
    EXPECT_EQ(run(2, [&](QWidget* editor) {
                  type_into(field(editor, "weightField"), "50");
                  // Closing the window drops the typed 50 kg, and open still reports success, as
                  // it does for Cancel.
                  editor->close();
              }),
              HVErrC_ok);
    EXPECT_EQ(plan(goal), before);
}

}  // namespace
