// The target editor: a new target's defaults, the value and its units, the
// amounts and their period totals, categories, the related target, and Ok and
// Cancel on the live target.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/widget/hvselectlistqt.h"
#include "LibVezaz/qt/cal/hvdcaltargeteditqt.h"
#include "LibVezaz/qt/cal/tests/calgoaltestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcalvalue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>

#include <sstream>

using namespace calgoal;

namespace {

// Looks the editor's child widgets up by object name at each call, so no widget pointer is kept
// between steps. The editor is borrowed, not owned: a Form is usable only inside the steps lambda,
// while the editor is open.
struct Form {
    explicit Form(QWidget* editor) : editor(editor) {}
    template <class W>
    W* get(const char* name) const {
        // findChild matches the class as well as the name, so a widget with the right name but
        // another class counts as missing. The check is EXPECT because an ASSERT macro can't be
        // used in a function that returns a value.
        W* w = editor->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* combo(const char* name) const { return get<QComboBox>(name); }
    HVLineEditQt* field(const char* name) const { return get<HVLineEditQt>(name); }
    QCheckBox* check(const char* name) const { return get<QCheckBox>(name); }
    QLabel* label(const char* name) const { return get<QLabel>(name); }
    // isVisibleTo asks whether the widget would show if the editor did, so the answer follows the
    // hide and show calls below the editor and not the state of the window on the screen.
    bool shown(const char* name) const { return get<QWidget>(name)->isVisibleTo(editor); }
    QWidget* editor;
};

// Every field of the target that the editor changes, one text.
std::string fields_of(const HVDCalTarget* target) {
    // The bars keep neighbouring numbers apart: units 10 followed by a set flag read "10|1", not
    // "101". Categories are written in their stored order, so a changed order counts as a change
    // too.
    std::ostringstream out;
    out << target->name() << "|" << target->value_id() << "|" << target->units() << "|" << target->is_calculated()
        << "|" << target->minimum() << "|" << target->maximum() << "|" << target->scope() << "|"
        << target->related() << "|" << target->exclude_mode() << "|" << target->period() << "|";
    for (const std::string& category : target->categories()) out << category << ",";
    return out.str();
}

// Runs the editor on the fixture's calendar data. The editor writes to the live target while it is
// open, so the tests hold a plain pointer to the target and check it after each step, then again
// once Ok or Cancel has closed the editor.
class TargetEdit : public GoalDialogTest {
protected:
    TargetEdit() = default;
    // Passes a fixed date to the base fixture, for tests whose totals depend on the length of the
    // current month.
    explicit TargetEdit(const HVDate& now) : GoalDialogTest(now) {}

    // Opens the editor modally and returns the status of open. An id of -1 makes a new target. The
    // steps answer the editor itself, and the answers in more serve the boxes that those steps
    // open, in the order of opening.
    int edit(int targetId, const Steps& steps, const std::vector<ModalAnswerer::Answer>& more = {}) {
        std::vector<ModalAnswerer::Answer> answers{once_open(steps)};
        answers.insert(answers.end(), more.begin(), more.end());
        return run([&] { return HVDCalTargetEditQt::open(vezaz(), targetId, &caller); }, answers);
    }
    HVDCalTarget* protein() { return manager().find_target(world.target_id(calworld::CalWorld::kProtein)); }
    // A slot of the manager can be null, so target_count alone is not the number of targets. Each
    // comparison adds 1 for a filled slot and 0 for an empty one.
    int live_targets() {
        int count = 0;
        for (int i = 0; i < manager().target_count(); ++i) count += manager().target_at(i) != nullptr;
        return count;
    }
    // Unticks "Calculate daily amount", which opens the amounts to typing.
    void untick_calculated(const Form& form) {
        // The click toggles, so call this once, on a target that is still calculated, and before
        // typing any amount. The ASSERT leaves only this helper, not the test that called it.
        click(form.check("rdiCheckbox"));
        ASSERT_TRUE(form.field("minimumDailyField")->isEnabled());
    }
};

TEST_F(TargetEdit, ANewTargetOpensWithTheDefaultsAndCancelRemovesIt) {
    const int before = live_targets();
    int newId = -1;
    ASSERT_EQ(edit(-1, [&](QWidget* editor) {
                  Form form(editor);
                  // The target exists as soon as the editor opens. Its id is noted here because
                  // Cancel removes the target, and afterwards only the id can be used to look for
                  // it.
                  newId = static_cast<HVDCalTargetEditQt*>(editor)->target()->id();
                  EXPECT_EQ(editor->windowTitle(), "Target");
                  EXPECT_EQ(form.combo("valueCombo")->currentText(), "---");
                  EXPECT_EQ(form.combo("unitsCombo")->currentText(), "---");
                  EXPECT_TRUE(form.check("rdiCheckbox")->isChecked());
                  // The amounts are locked because the target is calculated. That is separate from
                  // being shown: the two total fields are checked here for the lock and below for
                  // being hidden.
                  for (const char* name :
                       {"minimumDailyField", "maximumDailyField", "minimumTotalField", "maximumTotalField"})
                      EXPECT_FALSE(form.field(name)->isEnabled()) << name;
                  EXPECT_EQ(form.combo("typeCombo")->currentText(), "Food only.");
                  // The row number is not the stored scope. "Food only." is row 2, yet a new
                  // target has scope 1, and the measurement in row 0 is stored as 0.
                  EXPECT_EQ(combo_texts(form.combo("typeCombo")),
                            (std::vector<std::string>{"Measurement (such as Weight and Height)", "Exercise only.",
                                                      "Food only.", "Both food and exercise."}));
                  EXPECT_EQ(form.combo("periodCombo")->currentText(), "Daily");
                  EXPECT_EQ(combo_texts(form.combo("periodCombo")),
                            (std::vector<std::string>{"Daily", "Daily balanced Weekly", "Daily balanced Monthly",
                                                      "Weekly", "Monthly"}));
                  // A daily period has no separate total to show, so the second pair of fields and
                  // their labels stay hidden until another period is chosen.
                  for (const char* name :
                       {"minimumTotalLabel", "maximumTotalLabel", "minimumTotalField", "maximumTotalField"})
                      EXPECT_FALSE(form.shown(name)) << name;
                  // With no category yet, the label stands in for the tree and the exclude tick.
                  // The related row is missing because the new target counts food and is not a
                  // measurement.
                  EXPECT_TRUE(form.shown("categoryLabel"));
                  EXPECT_FALSE(form.shown("categoryTree"));
                  EXPECT_FALSE(form.shown("excludeCheckbox"));
                  EXPECT_FALSE(form.shown("relatedCombo"));
                  EXPECT_FALSE(form.shown("relatedLabel"));
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    // newId started at -1, so this also proves that the steps ran and that the target had a real
    // id before it was removed.
    EXPECT_GE(newId, 0);
    EXPECT_EQ(manager().find_target(newId), nullptr);
    EXPECT_EQ(live_targets(), before);
    EXPECT_FALSE(vezaz()->any_object_locked());
}

TEST_F(TargetEdit, AChosenValueNamesTheTargetAndDashesKeepTheUnits) {
    // Read again after the editor has closed, which works because Ok keeps the new target in the
    // manager.
    HVDCalTarget* made = nullptr;
    const int weightUnits = manager().find_value(calworld::CalWorld::kWeight)->default_unit();
    ASSERT_EQ(edit(-1, [&](QWidget* editor) {
                  Form form(editor);
                  made = static_cast<HVDCalTargetEditQt*>(editor)->target();
                  // The typed label reaches the target at once. Choosing a value then replaces it,
                  // so a label of one's own has to be typed after the value is chosen.
                  type_into(form.field("labelField"), "My own label");
                  EXPECT_EQ(made->name(), "My own label");
                  choose(form.combo("valueCombo"), "Weight");
                  EXPECT_EQ(made->value_id(), calworld::CalWorld::kWeight);
                  EXPECT_EQ(made->units(), weightUnits);
                  EXPECT_EQ(made->name(), "Weight");
                  EXPECT_EQ(form.field("labelField")->text(), "Weight");
                  EXPECT_EQ(form.combo("unitsCombo")->currentText().toStdString(), HVUnits::unit_name(weightUnits));
                  // Going back to the dashes sets the value id to -1 and takes the row's text as
                  // the name, but leaves the units alone. The weight unit therefore has to stay
                  // selected in the refilled units box.
                  choose(form.combo("valueCombo"), "---");
                  EXPECT_EQ(made->value_id(), -1);
                  EXPECT_EQ(made->units(), weightUnits);
                  EXPECT_EQ(made->name(), "---");
                  // Without a value every unit is offered, after "---".
                  EXPECT_EQ(form.combo("unitsCombo")->itemText(0), "---");
                  EXPECT_EQ(form.combo("unitsCombo")->currentText().toStdString(), HVUnits::unit_name(weightUnits));
                  // The refills chose nothing: the target still counts food.
                  EXPECT_EQ(made->scope(), 1);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    ASSERT_NE(manager().find_target(made->id()), nullptr);
    EXPECT_FALSE(vezaz()->any_object_locked());
}

TEST_F(TargetEdit, TypingADailyAmountShowsTheWeeksTotalAndATotalStoresItsDailyShare) {
    HVDCalTarget* target = protein();
    ASSERT_EQ(edit(target->id(), [&](QWidget* editor) {
                  Form form(editor);
                  untick_calculated(form);
                  choose(form.combo("periodCombo"), "Weekly");
                  // The target's minimum and maximum are daily amounts whatever the period. The
                  // period decides which total is shown beside them and by how many days it is
                  // multiplied.
                  EXPECT_EQ(target->period(), 100);
                  EXPECT_TRUE(form.shown("minimumTotalField"));
                  // In spite of their names, these labels don't tell minimum from maximum. They
                  // name the two kinds of amount, one for the day and one for the whole period.
                  EXPECT_EQ(form.label("minimumTotalLabel")->text(), "Daily");
                  EXPECT_EQ(form.label("maximumTotalLabel")->text(), "Weekly");
                  type_into(form.field("minimumDailyField"), "2000");
                  EXPECT_DOUBLE_EQ(target->minimum(), 2000);
                  // 2000 a day times 7 days gives 14,000. The total is only shown; the target goes
                  // on holding 2000.
                  EXPECT_EQ(form.field("minimumTotalField")->text(), "14,000");
                  // The focus moves on to the total, and typing there rewrites the daily field.
                  QTest::keyClick(form.field("minimumDailyField"), Qt::Key_Tab);
                  ASSERT_TRUE(form.field("minimumTotalField")->hasFocus());
                  type_into(form.field("minimumTotalField"), "7000");
                  // The way back divides: 7000 for the week over 7 days is stored as 1000 a day.
                  EXPECT_DOUBLE_EQ(target->minimum(), 1000);
                  EXPECT_EQ(form.field("minimumDailyField")->text(), "1,000");
                  // The field being typed in keeps its text as typed, without a thousands
                  // separator. Only its partner is rewritten and formatted, as "1,000".
                  EXPECT_EQ(form.field("minimumTotalField")->text(), "7000");
                  // A minimum above the maximum is kept as typed.
                  type_into(form.field("maximumDailyField"), "500");
                  EXPECT_DOUBLE_EQ(target->maximum(), 500);
                  // 500 times 7. The minimum is 1000 a day at this point, so the pair is the wrong
                  // way round and is still accepted without a correction.
                  EXPECT_EQ(form.field("maximumTotalField")->text(), "3,500");
                  EXPECT_EQ(target->scope(), 1);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_FALSE(target->is_calculated());
    // After Ok the target holds the daily share, not the 7000 that was typed as the week's total.
    EXPECT_DOUBLE_EQ(target->minimum(), 1000);
}

TEST_F(TargetEdit, AnEmptiedFieldIsNoBound) {
    HVDCalTarget* target = protein();
    ASSERT_EQ(edit(target->id(), [&](QWidget* editor) {
                  Form form(editor);
                  untick_calculated(form);
                  choose(form.combo("periodCombo"), "Weekly");
                  // An amount is typed first so that emptying the field is a real change, from 60
                  // to no bound.
                  type_into(form.field("maximumDailyField"), "60");
                  type_into(form.field("maximumDailyField"), "");
                  EXPECT_EQ(target->maximum(), -1);
                  // The same from the side of the total: 70 is stored as 10 a day, and emptying
                  // the field must give -1 and not 0, which would be a bound.
                  type_into(form.field("minimumTotalField"), "70");
                  type_into(form.field("minimumTotalField"), "");
                  EXPECT_EQ(target->minimum(), -1);
                  EXPECT_EQ(form.field("minimumDailyField")->text(), "");
                  // -1 is a marker and takes no part in the arithmetic. Multiplied by the 7 days
                  // it would show as -7, but the field has to be blank.
                  EXPECT_EQ(form.field("maximumTotalField")->text(), "");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(target->minimum(), -1);
    EXPECT_EQ(target->maximum(), -1);
}

// Sets the clock to 10 February 2026. The month is counted from 0, so 1 is February, which has 28
// days in that year.
class TargetEditFebruary : public TargetEdit {
protected:
    TargetEditFebruary() : TargetEdit(HVDate::from_fields(2026, 1, 10, 12, 0, 0, 0, 0)) {}
};

TEST_F(TargetEdit, AMonthlyTotalCountsTheDaysOfTheMonth) {
    HVDCalTarget* target = protein();
    ASSERT_EQ(edit(target->id(), [&](QWidget* editor) {
                  Form form(editor);
                  untick_calculated(form);
                  choose(form.combo("periodCombo"), "Monthly");
                  EXPECT_EQ(form.label("maximumTotalLabel")->text(), "Monthly");
                  type_into(form.field("minimumDailyField"), "10");
                  // 10 a day times 31 days. The test relies on the base fixture's own date lying
                  // in a month of 31 days.
                  EXPECT_EQ(form.field("minimumTotalField")->text(), "310");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
}

TEST_F(TargetEditFebruary, AMonthlyTotalCountsTheDaysOfFebruary) {
    HVDCalTarget* target = protein();
    ASSERT_EQ(edit(target->id(), [&](QWidget* editor) {
                  Form form(editor);
                  untick_calculated(form);
                  choose(form.combo("periodCombo"), "Daily balanced Monthly");
                  EXPECT_EQ(form.label("maximumTotalLabel")->text(), "Monthly");
                  type_into(form.field("minimumDailyField"), "10");
                  // 10 times 28 days. The balanced monthly period counts the days in the same way
                  // as the plain monthly one.
                  EXPECT_EQ(form.field("minimumTotalField")->text(), "280");
                  type_into(form.field("minimumTotalField"), "56");
                  // 56 for the month over 28 days is 2 a day, so the month's length is used for
                  // dividing as well as for multiplying.
                  EXPECT_DOUBLE_EQ(target->minimum(), 2);
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
}

// Picks the category's row in the category box, or presses Close for none.
ModalAnswerer::Answer pick_category(const char* category, QString* title = nullptr) {
    // The lambda runs after this function has returned, so it captures by copy. The title pointer
    // is copied too, and the string it points to must outlive the run.
    return inner([=](QWidget* box) {
        if (title) *title = box->windowTitle() + "|" + box->findChild<QLabel*>("titleLabel")->text();
        if (category == nullptr) {
            click(box_button(box, "Close"));
            return;
        }
        auto* list = box->findChild<QTreeWidget*>("selectList");
        // The click on the row is the whole choice: no button is pressed afterwards.
        click_row(list, row_named(list, category));
    });
}

TEST_F(TargetEdit, CategoriesAreAddedOnceInOrderAndUntickedOnesDrop) {
    HVDCalTarget* target = protein();
    QString title;
    ASSERT_EQ(edit(target->id(),
                   [&](QWidget* editor) {
                       Form form(editor);
                       auto* add = form.get<QPushButton>("categoryButton");
                       // Each click on the button opens the category box, which takes the next of
                       // the answers listed at the end: Fruit, Dairy, Fruit again, then Close.
                       click(add);
                       EXPECT_EQ(target->categories(), (std::vector<std::string>{"Fruit"}));
                       EXPECT_FALSE(form.shown("categoryLabel"));
                       EXPECT_TRUE(form.shown("categoryTree"));
                       EXPECT_TRUE(form.shown("excludeCheckbox"));
                       click(add);
                       // Dairy was picked after Fruit but comes first, so the order of picking is
                       // not the order kept.
                       EXPECT_EQ(target->categories(), (std::vector<std::string>{"Dairy", "Fruit"}));
                       // The first of these two clicks picks Fruit a second time and the second
                       // one closes the box without a choice. Neither may change the list.
                       click(add);
                       click(add);
                       EXPECT_EQ(target->categories(), (std::vector<std::string>{"Dairy", "Fruit"}));
                       auto* tree = form.get<HVSelectListQt>("categoryTree");
                       // The names are in column 1, since column 0 holds the tick whose heading is
                       // "Include" or "Exclude".
                       EXPECT_EQ(column_texts(tree, 1), (std::vector<std::string>{"Dairy", "Fruit"}));
                       EXPECT_EQ(tree->headerItem()->text(0), "Include");
                       // Unticking a row drops its category; the row stays until the next refresh.
                       QTreeWidgetItem* dairy = tree->topLevelItem(0);
                       // The offset from the row's corner lands on its tick box. visualItemRect
                       // gives viewport coordinates, so the click has to be sent to the viewport
                       // and not to the tree.
                       QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                         tree->visualItemRect(dairy).topLeft() + QPoint(8, 4));
                       EXPECT_EQ(target->categories(), (std::vector<std::string>{"Fruit"}));
                       EXPECT_EQ(tree->topLevelItemCount(), 2);
                       // Ticking the box refreshes the tree: the heading changes, and the row of
                       // Dairy, dropped above but still listed, goes away.
                       click(form.check("excludeCheckbox"));
                       EXPECT_TRUE(target->exclude_mode());
                       EXPECT_EQ(tree->headerItem()->text(0), "Exclude");
                       EXPECT_EQ(column_texts(tree, 1), (std::vector<std::string>{"Fruit"}));
                       click(box_button(editor, "Ok"));
                   },
                   {pick_category("Fruit", &title), pick_category("Dairy"), pick_category("Fruit"),
                    pick_category(nullptr)}),
              HVErrC_ok);
    EXPECT_EQ(title, "Category|Select a category");
    EXPECT_EQ(target->categories(), (std::vector<std::string>{"Fruit"}));
    EXPECT_TRUE(target->exclude_mode());
}

TEST_F(TargetEdit, OnlyOtherMeasurementsAreRelatedAndTheRowFollowsTheKindAtTheNextRefresh) {
    // Three measurements, so that the one being edited has two others to offer.
    HVDCalTarget* systolic = add_measured_target("Systolic", 103);
    HVDCalTarget* diastolic = add_measured_target("Diastolic", 104);
    HVDCalTarget* pulse = add_measured_target("Pulse", 170);
    ASSERT_EQ(edit(diastolic->id(), [&](QWidget* editor) {
                  Form form(editor);
                  EXPECT_TRUE(form.shown("relatedCombo"));
                  // Diastolic is missing from its own list, as a target is not offered as related
                  // to itself.
                  EXPECT_EQ(combo_texts(form.combo("relatedCombo")),
                            (std::vector<std::string>{"<None>", "Systolic", "Pulse"}));
                  choose(form.combo("relatedCombo"), "Systolic");
                  EXPECT_EQ(diastolic->related(), systolic->id());
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    // A related target that now counts food is no longer offered, and the link stays.
    pulse->set_scope(1);
    // The link is set directly on the target because the editor would no longer offer Pulse.
    diastolic->set_related(pulse->id());
    ASSERT_EQ(edit(diastolic->id(), [&](QWidget* editor) {
                  Form form(editor);
                  EXPECT_EQ(combo_texts(form.combo("relatedCombo")),
                            (std::vector<std::string>{"<None>", "Systolic"}));
                  // With Pulse not on offer, the box can only show "<None>". That is a display
                  // state and must not be written to the target by Ok, which the check after the
                  // run confirms.
                  EXPECT_EQ(form.combo("relatedCombo")->currentText(), "<None>");
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(diastolic->related(), pulse->id());
    ASSERT_EQ(edit(pulse->id(), [&](QWidget* editor) {
                  Form form(editor);
                  EXPECT_FALSE(form.shown("relatedCombo"));
                  // The new scope is stored at once, but the related row stays hidden until
                  // something refreshes the form. Here that is the click on the calculated tick.
                  choose(form.combo("typeCombo"), "Measurement (such as Weight and Height)");
                  EXPECT_EQ(pulse->scope(), 0);
                  EXPECT_FALSE(form.shown("relatedCombo"));
                  click(form.check("rdiCheckbox"));
                  EXPECT_TRUE(form.shown("relatedCombo"));
                  EXPECT_TRUE(form.shown("relatedLabel"));
                  click(box_button(editor, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(pulse->scope(), 0);
}

TEST_F(TargetEdit, CancelRestoresEveryFieldChanged) {
    HVDCalTarget* target = protein();
    // Taken before the editor opens, because its changes go straight to the live target and Cancel
    // has to put the old values back.
    const std::string before = fields_of(target);
    ASSERT_EQ(edit(target->id(),
                   [&](QWidget* editor) {
                       Form form(editor);
                       type_into(form.field("labelField"), "Renamed");
                       untick_calculated(form);
                       choose(form.combo("periodCombo"), "Weekly");
                       type_into(form.field("maximumDailyField"), "90");
                       choose(form.combo("typeCombo"), "Both food and exercise.");
                       // This has to come before the next step: the exclude tick is shown only
                       // once the target has a category.
                       click(form.get<QPushButton>("categoryButton"));
                       click(form.check("excludeCheckbox"));
                       choose(form.combo("unitsCombo"), QString::fromStdString(HVUnits::unit_name(101)));
                       // Proves that the changes had reached the target. Without it, the
                       // comparison after Cancel would also pass if no step had done anything.
                       EXPECT_NE(fields_of(target), before);
                       click(box_button(editor, "Cancel"));
                   },
                   {pick_category("Fruit")}),
              HVErrC_ok);
    EXPECT_EQ(fields_of(target), before);
    EXPECT_FALSE(vezaz()->any_object_locked());
}

TEST_F(TargetEdit, AnUnknownTargetOpensNothing) {
    // Calls open directly instead of edit, since no editor appears and there are no steps to run.
    EXPECT_TRUE(fails([&] { return HVDCalTargetEditQt::open(vezaz(), 987654, &caller); }));
    // ASSERT, because the next line goes through the pointer to the current detail.
    ASSERT_TRUE(HVError::instance()->has_detail());
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Assertion Failed: target != nullptr");
}

TEST_F(TargetEdit, TheDumpNamesTheEditorAndItsBase) {
    std::string dump, page;
    ASSERT_EQ(edit(protein()->id(), [&](QWidget* editor) {
                  // The dump and the help page are read while the editor is open and are compared
                  // after the run.
                  std::ostringstream out;
                  static_cast<HVDCalTargetEditQt*>(editor)->dump(out, 0);
                  dump = out.str();
                  page = help_page(editor);
                  click(box_button(editor, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(page, "cal_targetedit.html");
    // rfind with position 0 can match only at the start, so this means "begins with". The dump is
    // printed if it doesn't.
    EXPECT_EQ(dump.rfind("TargetEditQt", 0), 0u) << dump;
    EXPECT_NE(dump.find("Base Class"), std::string::npos);
    EXPECT_NE(dump.find("HVDialogQt"), std::string::npos);
}

}  // namespace
