// The weight goal page hosted as the calorie main window hosts it: its display,
// switching it on, the rates, the energy range, the coloured step list and the
// reset, insert, remove and edit commands with their questions.
#include "LibCore/error/hverrorcodes.h"
#include "LibGui/qt/widget/hvbuttonboxqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/window/hvwidgetcontainerqt.h"
#include "LibVezaz/qt/cal/hvdweightgoalqt.h"
#include "LibVezaz/qt/cal/tests/goaltestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "tests/support/eventwaittestsupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QSlider>

#include <map>

#include <sstream>

using namespace goaltest;

namespace {

// Drives the weight goal page with mouse clicks, shortcuts and typed text, then compares what the
// widgets show with two goals: the page's working copy from page->goal() and the saved one from
// stored_goal(). Commands that open a question run inside answered(), which is given the answers
// in order and returns how many windows it met. Weights are held in grams and rates in grams a
// day, so the tests multiply a rate by 7 and expect 0.5 in a kilogram field for 500 g. The last
// test uses a bare page with no data behind it.
const double kWeekGrams = 500;  // the default change a week, held per day

class GoalPage : public GoalWorld {
protected:
    // The page is put into the container and given its data before the first update_display, so a
    // test starts on a drawn page in a visible window that can take clicks and shortcuts.
    GoalPage() : container(nullptr), page(new HVDWeightGoalQt(nullptr)) {
        container.set_page("Weight Goal", page, false);
        page->set_vezaz(&world.vezaz());
        container.resize(500, 600);
        container.show();
        EXPECT_EQ(page->update_display(), HVErrC_ok);
    }
    // Searches the page's descendants by object name. A miss is recorded as a failure with the
    // name, but the null pointer is still returned, so a caller that dereferences it stops right
    // after that message.
    template <class T>
    T* child(const char* name) {
        T* found = page->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HVLineEditQt* field(const char* name) { return child<HVLineEditQt>(name); }
    std::string text(const char* name) { return field(name)->text().toStdString(); }
    HVTreeWidgetQt* list() { return child<HVTreeWidgetQt>("goalList"); }
    // topLevelItem gives null for a row that does not exist, so check the row count before reading
    // cells.
    std::string cell(int row, int column) { return list()->topLevelItem(row)->text(column).toStdString(); }
    // Reads the background of column 0 and takes it as the colour of the row.
    QColor colour(int row) { return list()->topLevelItem(row)->background(0).color(); }
    // This toggles the checkbox: a second call switches the goal off again.
    void switch_on() { tick(child<QCheckBox>("goalCheckbox")); }
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget itself.
    void select_row(int row) {
        HVTreeWidgetQt* steps = list();
        QTest::mouseClick(steps->viewport(), Qt::LeftButton, Qt::NoModifier,
                          steps->visualItemRect(steps->topLevelItem(row)).center());
    }
    // A shortcut clicks its button as an animated click, which ends a moment later.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // Maps each shortcut to the button it should click. at() throws for a key that is not
        // listed, so a new shortcut needs an entry here before key() can send it.
        const std::map<Qt::Key, const char*> buttons{{Qt::Key_R, "resetButton"},
                                                     {Qt::Key_I, "addButton"},
                                                     {Qt::Key_E, "editButton"},
                                                     {Qt::Key_Delete, "removeButton"}};
        // The spy must exist before the key is sent, or a click that comes at once would go
        // uncounted.
        QSignalSpy clicked(child<QPushButton>(buttons.at(key)), &QPushButton::clicked);
        // Qt delivers a shortcut only within the active window, so the container is activated
        // first.
        QApplication::setActiveWindow(&container);
        QTest::keyClick(&container, key, modifiers);
        // The count is looked at first because wait() waits for a further signal: if the click has
        // already arrived, waiting would time out and fail.
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(hvtest::kEventWaitMs)) << buttons.at(key);
    }
    // The plan's dates and weights, one text, to compare before and after.
    static std::string plan(const HVDWeightGoal& goal) {
        // The stream keeps its default six significant digits, so 70500 and 70500.04 grams give
        // the same text. An empty plan gives an empty string.
        std::ostringstream out;
        for (int i = 0; i < goal.step_count(); ++i)
            out << goal.step_date(i).to_unix_seconds() << "=" << goal.step_weight(i) << " ";
        return out.str();
    }
    double average(const HVDateSlot& slot) { return manager().average_measured_value(slot, HVCalValue_Weight); }
    // Rebuilds a copy, so the page's own goal stays untouched. The -1 stands for no selected step,
    // which renews the whole plan.
    HVDWeightGoal fresh_plan(bool resetRates) {
        HVDWeightGoal goal(page->goal());
        goal.rebuild_steps(&world.vezaz(), resetRates, -1);
        return goal;
    }

    HVWidgetContainerQt container;
    // Handed to the container by set_page; the fixture does not delete it itself.
    HVDWeightGoalQt* page;
};

TEST_F(GoalPage, TheFormHasItsNamesTextsAndHelp) {
    EXPECT_EQ(page->objectName(), "HVDWeightGoalQt");
    EXPECT_EQ(page->styleSheet(), "background: white;");
    EXPECT_EQ(child<QCheckBox>("goalCheckbox")->text(), "Set a weight goal");
    EXPECT_EQ(field("goalField")->toolTip(), "What your final weight goal is.");
    EXPECT_EQ(field("targetField")->toolTip(), "How much you want to lose/gain each week.");
    EXPECT_EQ(field("maxField")->toolTip(), "The maximum amount to lose/gain to catch up to your target.");
    QSlider* slider = child<QSlider>("reactionSlider");
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
    QTreeWidgetItem* header = list()->headerItem();
    // Comparing the whole list fixes the order as well as the texts, and cell() depends on that
    // order. Of the two columns named Change, column 2 is the planned one and column 4 the
    // measured one.
    std::vector<std::string> headers;
    for (int c = 0; c < header->columnCount(); ++c) headers.push_back(header->text(c).toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Date", "Weight", "Change", "Measured", "Change", "Energy"}));
    EXPECT_EQ(child<QPushButton>("resetButton")->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(child<QPushButton>("removeButton")->shortcut(), QKeySequence("Del"));
    EXPECT_EQ(page->manual(), "cal_weightgoal.html");
    EXPECT_EQ(page->help_text(), "Allows you to set up a weight goal to track.");
    EXPECT_EQ(list()->m_columnSpec.mode(), 1);
    std::ostringstream out;
    page->dump(out, 0);
    // Takes the first line of the dump; with no line break in it, find gives npos and the whole
    // text is compared.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "WeightGoalQt");
    EXPECT_NE(out.str().find(" Base Class\n"), std::string::npos);
}

TEST_F(GoalPage, AFreshGoalShowsGramsAndAnEmptyPlanUntilSwitchedOn) {
    EXPECT_FALSE(child<QCheckBox>("goalCheckbox")->isChecked());
    // The unit is still grams here. The same rates read 0.5 and 1 once switching on has changed
    // the unit to kilograms.
    EXPECT_EQ(text("targetField"), "500");
    EXPECT_EQ(text("maxField"), "1,000");
    EXPECT_EQ(child<QLabel>("energyLabel")->text(), "Max Energy");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(field("energyField")->isReadOnly());
    switch_on();
    EXPECT_TRUE(page->goal().is_enabled());
    EXPECT_EQ(page->goal().unit(), kKg);
    EXPECT_EQ(text("targetField"), "0.5");
    EXPECT_EQ(text("maxField"), "1");
    // The middle of the Weight target's range is the final weight.
    const HVDCalTarget* weight = target_of(HVCalValue_Weight);
    EXPECT_DOUBLE_EQ(page->goal().final_weight(), (weight->minimum() + weight->maximum()) / 2);
    EXPECT_GT(list()->topLevelItemCount(), 2);
    // One row stands for one step, so a row number can be used as a step index in the other tests.
    EXPECT_EQ(list()->topLevelItemCount(), page->goal().step_count());
    // Nothing is stored before the host applies.
    EXPECT_FALSE(stored_goal().is_enabled());
    EXPECT_EQ(stored_goal().step_count(), 0);
}

TEST_F(GoalPage, SwitchingOnResetsTheRatesAndSwitchingOffKeepsThePlan) {
    // The goal is still off and shown in grams, so these are 1000 g and 9000 g a week. Both must
    // be gone after the switch, replaced by 500 g and 1000 g.
    type_into(field("targetField"), "1000");
    type_into(field("maxField"), "9000");
    switch_on();
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, kWeekGrams);
    EXPECT_DOUBLE_EQ(page->goal().max_rate() * 7, 2 * kWeekGrams);
    const std::string before = plan(page->goal());
    // The second tick switches the goal off; the plan must come through unchanged.
    switch_on();
    EXPECT_FALSE(page->goal().is_enabled());
    EXPECT_EQ(plan(page->goal()), before);
    // The fields and the insert button stay usable while the goal is off.
    EXPECT_TRUE(field("targetField")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("addButton")->isEnabled());
}

TEST_F(GoalPage, KeystrokesRegenerateThePlanOnlyUntilAManualStepOperation) {
    switch_on();
    type_into(field("goalField"), "60");
    // The field takes kilograms and the goal holds grams: 60 becomes 60000, and the regenerated
    // plan ends on exactly that weight.
    EXPECT_DOUBLE_EQ(page->goal().step_weight(page->goal().step_count() - 1), 60000);
    type_into(field("targetField"), "1");
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, 1000);
    const int weeks = page->goal().step_count();
    // 70 kg to 60 kg at 1 kg a week: about ten weekly steps.
    EXPECT_GE(weeks, 10);
    select_row(1);
    // Opening the step editor is enough to count as a manual operation, even when it is cancelled.
    // A row has to be selected first, as the edit command does nothing without one.
    answered([&] { key(Qt::Key_E); }, {hvtypeedittest::press("Cancel")});
    const std::string before = plan(page->goal());
    type_into(field("goalField"), "55");
    type_into(field("targetField"), "2");
    // Had the typing still regenerated the plan, its last step would now be 55000 g.
    EXPECT_EQ(plan(page->goal()), before);
    // The fields still reach the working copy.
    EXPECT_DOUBLE_EQ(page->goal().final_weight(), 55000);
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, 2000);
}

TEST_F(GoalPage, TheMaximumChangeAltersOnlyTheEnergyText) {
    switch_on();
    const std::string steps = plan(page->goal());
    const std::string energy = text("energyField");
    // The maximum rate feeds the second figure of the energy range but not the step weights, so
    // the energy text must change while the plan stays the same.
    type_into(field("maxField"), "2");
    EXPECT_EQ(plan(page->goal()), steps);
    EXPECT_NE(text("energyField"), energy);
    EXPECT_DOUBLE_EQ(page->goal().max_rate() * 7, 2000);
}

TEST_F(GoalPage, TheEnergyRangeJoinsTheTargetAndMaximumFigures) {
    switch_on();
    type_into(field("goalField"), "60");
    // Held by reference, so the same name shows the new direction after 80 is typed further down.
    const HVDWeightGoal& goal = page->goal();
    ASSERT_FALSE(goal.is_gaining());
    EXPECT_EQ(child<QLabel>("energyLabel")->text(), "Max Energy");
    const int kj = manager().target_units(target(HVCalValue_Energy));
    // The flag picks the rate: false for the weekly target, true for the maximum change.
    const auto atTarget = goal.energy_for_rate(&world.vezaz(), false);
    const auto atMax = goal.energy_for_rate(&world.vezaz(), true);
    // Each result is a pair. When losing, the label says Max Energy and the second half of both
    // pairs is shown; when gaining, it says Min Energy and the first half is shown.
    EXPECT_EQ(text("energyField"), HVUnits::format_unit_value(atTarget.second, kj, 0, false, false) + " - " +
                                       HVUnits::format_unit_value(atMax.second, kj, 0, false, false));
    // 80 kg lies above the 70 kg measured, so the goal turns from losing to gaining.
    type_into(field("goalField"), "80");
    ASSERT_TRUE(goal.is_gaining());
    EXPECT_EQ(child<QLabel>("energyLabel")->text(), "Min Energy");
    const auto gainTarget = goal.energy_for_rate(&world.vezaz(), false);
    const auto gainMax = goal.energy_for_rate(&world.vezaz(), true);
    EXPECT_EQ(text("energyField"), HVUnits::format_unit_value(gainTarget.first, kj, 0, false, false) + " - " +
                                       HVUnits::format_unit_value(gainMax.first, kj, 0, false, false));
}

// Week starts Monday 16 March 00:00; "now" is that Monday at 18:00, so step 0's
// period and step 1's (cut at the end of today) have begun, the rest not.
TEST_F(GoalPage, RowsAreColouredByTheProgressMeasuredAgainstThePlan) {
    HVDMeasurement* today = nullptr;
    // Recorded one hour before now, so it falls in the part of step 1's period that has begun. The
    // returned pointer is kept because the loop changes this one record instead of adding others.
    ASSERT_EQ(manager().add_measurement(HVDate::now() - HVDuration::from_seconds(3600), today,
                                        target(HVCalValue_Weight), 70000),
              HVErrC_ok);
    switch_on();
    ASSERT_GT(list()->topLevelItemCount(), 2);
    // The plan starts a week's change above the 70 kg measured before it: 70.5 kg, rounded up.
    EXPECT_EQ(cell(0, 1), "71");
    EXPECT_EQ(cell(1, 2), "0.5");
    // The planned change is 0.5 kg from the 70 kg measured before the plan. So 71 kg is 1 kg the
    // wrong way, 69.8 kg is a loss of 0.2 kg and falls short of the plan, and 69 kg is a loss of 1
    // kg and beats it.
    const struct {
        double today;
        QColor row1;
    } cases[] = {
        {71000, QColor(255, 191, 191)},  // away from the goal: light red
        {70000, QColor(204, 255, 204)},  // no change: pale green
        {69800, QColor(204, 255, 204)},  // towards it, less than planned: pale green
        {69000, QColor(127, 255, 127)},  // more than planned: green
    };
    for (const auto& c : cases) {
        today->set_value(c.today);
        // The value was set directly on the record, so the change is announced before the page is
        // redrawn and the averages are compared.
        manager().maintenance()->records_changed();
        ASSERT_EQ(page->update_display(), HVErrC_ok);
        EXPECT_EQ(cell(0, 0), page->goal().step_date(0).format("%D"));
        // Step 0: the week before it, change 0, pale green. Step 1's period is cut at the end of today.
        const HVDate start = page->goal().step_date(0);
        // 604800 seconds are seven days: step 0 is measured over the week that ends where the plan
        // starts.
        const double before = average(HVDateSlot::from_range(start - HVDuration::from_seconds(604800), start, true));
        const double sofar = average(HVDateSlot::from_range(start, HVDate::now().end_of_day(), true));
        EXPECT_EQ(cell(0, 2), "0");
        EXPECT_EQ(cell(0, 3), HVUnits::format_unit_value(before, kKg, 4, false, false));
        EXPECT_EQ(cell(0, 4), "0");
        EXPECT_EQ(colour(0), QColor(204, 255, 204));
        EXPECT_EQ(colour(1), c.row1) << c.today;
        EXPECT_EQ(cell(1, 3), HVUnits::format_unit_value(sofar, kKg, 4, false, false));
        // Earlier average less the later one, so a loss is positive: 70 kg and then 69 kg gives 1,
        // while 71 kg gives -1.
        EXPECT_EQ(cell(1, 4), HVUnits::format_unit_value(before - sofar, kKg, 4, false, false));
        // Not begun: empty measured columns on white.
        EXPECT_EQ(colour(2), QColor(255, 255, 255));
        EXPECT_EQ(cell(2, 3), "");
        EXPECT_EQ(cell(2, 4), "");
        EXPECT_EQ(cell(2, 5), "");
    }
}

TEST_F(GoalPage, InsertWithNothingSelectedAppendsACopyAndOpensTheEditorOnIt) {
    switch_on();
    const int count = page->goal().step_count();
    std::vector<QString> titles;
    QString question;
    // Starts as true, so the later check for false also proves that the editor's callback ran.
    bool nextShown = true;
    // Two windows are expected, the question and then the editor. Answer 2 inserts a copy at the
    // end, where no later dates could move.
    EXPECT_EQ(answered([&] { key(Qt::Key_I); },
                       {box_answer(2, &question),
                        [&](QWidget* editor) {
                            // isVisibleTo tells whether the group itself was hidden, whatever the
                            // state of the editor window. The new step is the last one, so there
                            // is no next step to show.
                            nextShown = editor->findChild<QGroupBox*>("nextGroup")->isVisibleTo(editor);
                            hvtypeedittest::click(hvtypeedittest::box_button(editor, "Cancel"));
                        }},
                       &titles),
              2);
    EXPECT_EQ(titles, (std::vector<QString>{"Insert Step", "Weight Goal Step"}));
    EXPECT_EQ(question, "Do you want to move all following dates?");
    EXPECT_FALSE(nextShown);
    // Cancelling the editor does not take the insertion back: the step was added before the editor
    // opened.
    ASSERT_EQ(page->goal().step_count(), count + 1);
    EXPECT_EQ(page->goal().step_date(count), page->goal().step_date(count - 1));
    EXPECT_DOUBLE_EQ(page->goal().step_weight(count), page->goal().step_weight(count - 1));
    EXPECT_EQ(list()->topLevelItemCount(), count + 1);
}

TEST_F(GoalPage, InsertCancelledChangesNothing) {
    switch_on();
    const std::string before = plan(page->goal());
    // Answer 3 gives up the insertion. The count of 1 shows that the editor does not open after
    // it.
    EXPECT_EQ(answered([&] { hvtypeedittest::click(child<QPushButton>("addButton")); }, {box_answer(3)}), 1);
    EXPECT_EQ(plan(page->goal()), before);
}

TEST_F(GoalPage, InsertAfterASelectedStepMovingTheFollowingDates) {
    switch_on();
    // A copy, because page->goal() changes with the insertion.
    const HVDWeightGoal before(page->goal());
    select_row(1);
    EXPECT_EQ(answered([&] { key(Qt::Key_I); }, {box_answer(1), hvtypeedittest::press("Ok")}), 2);
    const HVDWeightGoal& after = page->goal();
    ASSERT_EQ(after.step_count(), before.step_count() + 1);
    // The new step goes in at index 2, with the old step 2's date and the weight of the selected
    // step 1. The old step 2 becomes step 3 and moves on by 7 * 86400 seconds, one week.
    EXPECT_EQ(after.step_date(2), before.step_date(2));
    EXPECT_DOUBLE_EQ(after.step_weight(2), before.step_weight(1));
    EXPECT_EQ(after.step_date(3), before.step_date(2) + HVDuration::from_seconds(7 * 86400));
}

TEST_F(GoalPage, RemoveAsksNothingWithTwoStepsAndTakesTheOneBeforeTheFinalWithNoneSelected) {
    switch_on();
    const HVDWeightGoal before(page->goal());
    const int count = before.step_count();
    QString question;
    std::vector<QString> titles;
    // Answer 2 removes the step but leaves the other dates alone.
    EXPECT_EQ(answered([&] { key(Qt::Key_Delete, Qt::NoModifier); }, {box_answer(2, &question)}, &titles), 1);
    EXPECT_EQ(titles, std::vector<QString>{"Remove Step"});
    EXPECT_EQ(question, "Do you want to move all following dates back?");
    ASSERT_EQ(page->goal().step_count(), count - 1);
    // With five steps, index 3 would go: the old step 4 becomes step 3 and keeps its date, and
    // step 2 stays where it was.
    EXPECT_EQ(page->goal().step_date(count - 2), before.step_date(count - 1));
    EXPECT_EQ(page->goal().step_date(count - 3), before.step_date(count - 3));
    // Each pass has to take out one step for the loop to end; it stops at two, the fewest the page
    // allows.
    while (page->goal().step_count() > 2)
        answered([&] { hvtypeedittest::click(child<QPushButton>("removeButton")); }, {box_answer(2)});
    const std::string two = plan(page->goal());
    // With two steps left the button opens no window, so the answer list is empty and the count is
    // 0.
    EXPECT_EQ(answered([&] { hvtypeedittest::click(child<QPushButton>("removeButton")); }, {}), 0);
    EXPECT_EQ(plan(page->goal()), two);
}

TEST_F(GoalPage, ResetAnswersKeepOrResetTheRatesAndSteps) {
    switch_on();
    type_into(field("targetField"), "1");
    select_row(2);
    // An inserted step marks the plan as edited by hand.
    answered([&] { key(Qt::Key_I); }, {box_answer(2), hvtypeedittest::press("Cancel")});
    const HVDWeightGoal edited(page->goal());
    QString question;
    std::vector<QString> titles;
    // Answer 4 cancels the reset. The question appears because the plan was edited by hand.
    answered([&] { key(Qt::Key_R); }, {box_answer(4, &question)}, &titles);
    EXPECT_EQ(titles, std::vector<QString>{"Reset Goal"});
    EXPECT_EQ(question,
              "Do you want to:\n- Reset everything, including weight/week\n- Just all steps\n- Steps below the "
              "selected step");
    EXPECT_EQ(plan(page->goal()), plan(edited));
    // "From\nSelected" with nothing selected: the whole plan anew, the rates kept.
    list()->clearSelection();
    // The list keeps selected ids of its own beside Qt's selection, so both are cleared to leave
    // no step selected.
    list()->m_selectedIds.clear();
    answered([&] { key(Qt::Key_R); }, {box_answer(3)});
    // The expected plan is built from the page's goal after the reset, so this holds when
    // rebuilding once more changes nothing. The check on the rate shows that the typed 1 kg a week
    // was kept.
    EXPECT_EQ(plan(page->goal()), plan(fresh_plan(false)));
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, 1000);
    // "All\nSteps" keeps step 0 and the rates.
    answered([&] { key(Qt::Key_R); }, {box_answer(2)});
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, 1000);
    // "Reset" puts the rates back.
    answered([&] { key(Qt::Key_R); }, {box_answer(1)});
    EXPECT_DOUBLE_EQ(page->goal().target_rate() * 7, kWeekGrams);
    EXPECT_EQ(text("targetField"), "0.5");
    // The step was inserted behind step 2, so step 0 still has the date it had in the edited plan.
    EXPECT_EQ(page->goal().step_date(0), edited.step_date(0));
}

TEST_F(GoalPage, EditOpensTheStepEditorOnlyOnASelectedStep) {
    switch_on();
    // With no row selected the shortcut still clicks the button, but no editor opens.
    EXPECT_EQ(answered([&] { key(Qt::Key_E); }, {}), 0);
    select_row(1);
    std::vector<QString> titles;
    answered([&] { key(Qt::Key_E); }, {hvtypeedittest::press("Cancel")}, &titles);
    EXPECT_EQ(titles, std::vector<QString>{"Weight Goal Step"});
    // Activating a row opens it too.
    answered([&] {
        // The position is worked out from row 2, not the row 1 selected before, so the double
        // click must open the editor without help from the earlier selection.
        const QPoint row = list()->visualItemRect(list()->topLevelItem(2)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, row);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    }, {hvtypeedittest::press("Cancel")}, &titles);
    // One title again, although the same vector was passed twice: answered() starts the list anew
    // on each call.
    EXPECT_EQ(titles, std::vector<QString>{"Weight Goal Step"});
}

TEST_F(GoalPage, ApplyStoresTheWorkingCopyOnlyWithOk) {
    switch_on();
    type_into(field("goalField"), "62");
    child<QSlider>("reactionSlider")->setValue(7);
    // After apply(false) the working copy holds the slider's 7, yet the stored goal is still off.
    EXPECT_EQ(page->apply(false), HVErrC_ok);
    EXPECT_FALSE(stored_goal().is_enabled());
    EXPECT_DOUBLE_EQ(page->goal().reaction(), 7);
    EXPECT_EQ(page->apply(true), HVErrC_ok);
    EXPECT_TRUE(stored_goal().is_enabled());
    EXPECT_DOUBLE_EQ(stored_goal().final_weight(), 62000);
    EXPECT_DOUBLE_EQ(stored_goal().reaction(), 7);
    // The steps are stored together with the switch, the final weight and the reaction, so the
    // saved plan must equal the one on the page.
    EXPECT_EQ(plan(stored_goal()), plan(page->goal()));
}

// The page draws itself again a moment after it opens and when it is
// refreshed: the slider stays where the user moved it, and Ok stores it.
TEST_F(GoalPage, ARedrawKeepsTheMovedSliderForOk) {
    switch_on();
    child<QSlider>("reactionSlider")->setValue(7);
    // Redraws through the container, as the host does, and not by calling the page directly.
    EXPECT_EQ(container.update_display_all(true), HVErrC_ok);
    EXPECT_EQ(child<QSlider>("reactionSlider")->value(), 7);
    // The widget and the stored value are both checked: the slider could look right while an older
    // value was saved.
    EXPECT_EQ(page->apply(true), HVErrC_ok);
    EXPECT_DOUBLE_EQ(stored_goal().reaction(), 7);
}

TEST(GoalPageAlone, WithoutAVezazItShowsNothingAndOnlyRecordsTheSwitch) {
    // No container and no set_vezaz call: the page must cope with having no data at all.
    HVDWeightGoalQt page(nullptr);
    EXPECT_EQ(page.update_display(), HVErrC_ok);
    page.findChild<QCheckBox*>("goalCheckbox")->setChecked(true);
    EXPECT_TRUE(page.goal().is_enabled());
    // The switch is recorded, but without data no plan is built and the list stays empty.
    EXPECT_EQ(page.goal().step_count(), 0);
    EXPECT_EQ(page.findChild<HVTreeWidgetQt*>("goalList")->topLevelItemCount(), 0);
    // These clicks run outside answered(), so they must return without asking; a question opened
    // here would have nobody to answer it.
    page.findChild<QPushButton*>("resetButton")->click();
    page.findChild<QPushButton*>("addButton")->click();
    // With nowhere to store the goal, applying still reports success.
    EXPECT_EQ(page.apply(true), HVErrC_ok);
}

}  // namespace
