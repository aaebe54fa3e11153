// The budget dialog: the interval's count and unit, the start typed or
// picked, the limit, closing, deleting and the differences from the account
// dialog's texts.
#include "LibVezaz/qt/finance/hvdbudgeteditqt.h"
#include "LibVezaz/qt/finance/tests/fineditsupport.h"

#include "LibDatabase/db/hvdatabase.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"

#include <QSpinBox>

#include <sstream>

using namespace finedit;

namespace {

const char kBudgetCloseTip[] = "Close this budget.";
const char kBudgetDeleteTip[] = "Delete this budget";

// Food is the budget being edited. Bank is the other side for transactions and also serves as an
// id that exists but belongs to no budget.
class BudgetEdit : public EditTest {
protected:
    BudgetEdit() : bank(add_account("Bank")), food(add_budget("Food")) {}

    HVDBudget* budget() { return finance().find_budget(food); }
    // As in the account tests, the value returned tells whether the dialog could be opened and
    // run, and result tells how it ended.
    int edit_food(const DialogSteps& steps, std::vector<Answer> more = {}) {
        return edit(&HVDBudgetEditQt::edit_budget, food, steps, std::move(more));
    }
    static QSpinBox* count_box(QWidget* dialog) { return dialog->findChild<QSpinBox*>("countBox"); }
    static HVComboBoxQt* units(QWidget* dialog) { return dialog->findChild<HVComboBoxQt*>("intervalCombo"); }

    int bank, food;
};

TEST_F(BudgetEdit, TheIntervalShowsAsCountAndUnitAndOkStoresItUnchanged) {
    // The last decimal digit of the code is the unit and the digits before it are the count. So 33
    // is 3 months, 32 is 3 weeks and 1201 is 120 days. In 50 the unit digit is 0, which shows as
    // None with a count of 5. The negative code shows as None with 0.
    const struct {
        int code;
        const char* unit;
        int count;
    } cases[] = {{33, "Months", 3}, {32, "Weeks", 3}, {1201, "Days", 120}, {14, "Years", 1}, {0, "None", 0},
                 {50, "None", 5}, {-15, "None", 0}};
    for (const auto& c : cases) {
        budget()->set_interval(c.code);
        std::string unit;
        // No case expects -1, so a count that was never read can not pass for a real 0.
        int count = -1;
        ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                      unit = units(dialog)->current_text();
                      count = count_box(dialog)->value();
                      click(dialog, "Ok");
                  }),
                  HVErrC_ok);
        EXPECT_EQ(unit, c.unit) << c.code;
        EXPECT_EQ(count, c.count) << c.code;
        // A code with a count is stored as it was, even 50 with no unit. Without a count Ok stores
        // 0, so -15 does not survive.
        EXPECT_EQ(budget()->interval(), c.count > 0 ? c.code : 0) << c.code;
    }
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok the chosen unit and count and the typed
// name and limit stay.
TEST_F(BudgetEdit, ChosenUnitAndCountAreJoinedAndACountOfZeroClearsTheInterval) {
    // The stored code is ten times the count plus the number of the unit: 2 weeks give 22 and 365
    // days give 3651. A count of 0 gives plain 0, and not the 1 that the unit Days would leave on
    // its own.
    const struct {
        const char* unit;
        int count;
        int stored;
    } cases[] = {{"None", 5, 50}, {"Days", 0, 0}, {"Weeks", 2, 22}, {"Days", 365, 3651}};
    for (const bool redraw : {false, true}) {
        for (const auto& c : cases) {
            // The starting values differ from every expected one, so a value that Ok left alone
            // would fail, and nothing carries over from the case before.
            budget()->set_interval(33);
            budget()->set_name("Food");
            budget()->set_limit(10);
            ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                          units(dialog)->setCurrentText(c.unit);
                          count_box(dialog)->setValue(c.count);
                          type_into(field(dialog, "nameField"), "Groceries");
                          type_into(field(dialog, "limitField"), "25");
                          if (redraw) EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                          click(dialog, "Ok");
                      }),
                      HVErrC_ok);
            EXPECT_EQ(budget()->interval(), c.stored) << c.unit << c.count << redraw;
            EXPECT_EQ(budget()->name(), "Groceries") << redraw;
            EXPECT_EQ(budget()->limit(), 25) << redraw;
        }
    }
}

TEST_F(BudgetEdit, TheFormShowsTheBudgetAndItsOwnTexts) {
    budget()->set_limit(-40);
    budget()->set_start(HVDate::parse_expression("1-Mar-2026"));
    std::string start, limit, title, manual;
    // Gathers each entry of the unit list with its number. Those numbers are the last digit of the
    // stored interval, so changing them would change the meaning of budgets already stored.
    fintrans::Items choices;
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  start = text_of(dialog, "startField");
                  limit = text_of(dialog, "limitField");
                  title = dialog->windowTitle().toStdString();
                  manual = dialog->findChild<HVButtonBoxQt*>("buttonBox")->manual();
                  choices = fintrans::items_of(units(dialog));
                  EXPECT_NE(bar_button(dialog, kBudgetCloseTip), nullptr);
                  EXPECT_NE(bar_button(dialog, kBudgetDeleteTip), nullptr);
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
    // The expected text is made with the same format, so the test does not depend on how %D writes
    // a date.
    EXPECT_EQ(start, HVDate::parse_expression("1-Mar-2026").format("%D"));
    EXPECT_EQ(limit, "$-40.00");
    EXPECT_EQ(title, "Edit Budget");
    EXPECT_EQ(manual, "fin_budgets.html");
    EXPECT_EQ(choices, (fintrans::Items{{"None", 0}, {"Days", 1}, {"Weeks", 2}, {"Months", 3}, {"Years", 4}}));
}

TEST_F(BudgetEdit, ATypedStartIsStoredAnEmptyOneClearsItAndAnUnreadableOneIsRefused) {
    budget()->set_start(HVDate::parse_expression("1-Mar-2026"));
    QString title, text;
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  type_into(field(dialog, "startField"), "someday soon");
                  // Ok is refused here: a message comes up, is taken by the answer below, and the
                  // dialog stays open. The rest of the steps go on in that same dialog with a date
                  // that can be read.
                  click(dialog, "Ok");
                  EXPECT_FALSE(dialog->is_closing());
                  type_into(field(dialog, "startField"), "5-Apr-2026");
                  // A redraw, as the dialog's own refresh makes, keeps the start typed in a field left.
                  field(dialog, "limitField")->setFocus();
                  EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                  click(dialog, "Ok");
              },
                        {calrecord::note_message(&title, &text)}),
              HVErrC_ok);
    EXPECT_EQ(title, "Edit Budget");
    EXPECT_EQ(text, "Please enter a valid start date.");
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(budget()->start(), HVDate::parse_expression("5-Apr-2026"));
    // A second run on the same budget, which by now has the April date, so there is a start to
    // clear.
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  type_into(field(dialog, "startField"), "");
                  click(dialog, "Ok");
              }),
              HVErrC_ok);
    // Fails just for a real date. A start counts as unset when it is not valid and also when it is
    // the end of time.
    EXPECT_FALSE(budget()->start().is_valid() && !budget()->start().is_end_of_time());
}

TEST_F(BudgetEdit, ANewBudgetShowsNoStartAndOkLeavesItUnset) {
    std::string start;
    // Creating takes no id, so the call is given to run directly and the one answer works the new
    // dialog.
    ASSERT_EQ(run([&](const HVSlotQt& callback) {
        return HVDBudgetEditQt::create_budget(&world.vezaz(), callback, &caller);
    }, {[&](QWidget* modal) {
        start = text_of(modal, "startField");
        type_into(field(modal, "nameField"), "Fuel");
        click(modal, "Ok");
    }}),
              HVErrC_ok);
    EXPECT_EQ(start, "");
    // The test is not told the id of the new budget and finds it by the name typed in the dialog.
    // It must be there before the lines below read through the pointer.
    HVDBudget* fuel = finance().budget_by_name("Fuel");
    ASSERT_NE(fuel, nullptr);
    EXPECT_FALSE(fuel->start().is_valid() && !fuel->start().is_end_of_time());
    EXPECT_FALSE(fuel->is_locked());
}

TEST_F(BudgetEdit, APickedDateGoesIntoTheBudgetAtOnceAndCancelStillRestoresIt) {
    // A copy taken before the dialog opens, to compare with after Cancel.
    const HVDate before = budget()->start();
    std::string shown;
    HVDate written;
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  type_into(field(dialog, "nameField"), "Groceries");
                  // The first text the field takes after the pick: the dialog's own
                  // refresh timer may redraw it from the budget before it is read.
                  HVLineEditQt* start = field(dialog, "startField");
                  // The field is also the context of the connection, so Qt drops the connection
                  // when the field is destroyed and the reference to shown is not used after that.
                  QObject::connect(start, &QLineEdit::textChanged, start, [&shown](const QString& text) {
                      if (shown.empty()) shown = text.toStdString();
                  });
                  // The button that opens the picker is a child of the start field. The pick must
                  // be delivered before the budget is read on the lines below.
                  QTest::mouseClick(start->findChild<QPushButton*>(), Qt::LeftButton);
                  hvguitest::deliver_answers();
                  written = budget()->start();
                  // The pick writes the rest of the form too: the typed name is in the budget
                  // although Ok was not clicked. The budget stays locked because the edit is still
                  // open, and Cancel must later restore both name and start.
                  EXPECT_EQ(budget()->name(), "Groceries");
                  EXPECT_TRUE(budget()->is_locked());
                  click(dialog, "Cancel");
              },
                        {[](QWidget* picker) {
                            auto* dialog = qobject_cast<HVDateTimeSelectQt*>(picker);
                            ASSERT_NE(dialog, nullptr);
                            // Sends the picker's own signal with a fixed date instead of working
                            // its controls, so the test does not depend on the current day.
                            emit dialog->datestr_selected("3-Mar-2026");
                            picker->close();
                        }}),
              HVErrC_ok);
    EXPECT_EQ(shown, "3-Mar-2026");
    EXPECT_EQ(written, HVDate::parse_expression("3-Mar-2026"));
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_EQ(budget()->start(), before);
    EXPECT_EQ(budget()->name(), "Food");
}

TEST_F(BudgetEdit, ABudgetWhoseSidesAreAllLockedClosesWhateverItsBalance) {
    HVDTransaction* t = add_transaction('E', bank, food, 80);
    // Cleared is not enough to allow closing; the side has to be Locked. The amount of 80 stays
    // the same in both runs, so the state alone makes the difference. An account with such a
    // balance could not be closed.
    t->set_state(food, HVDTransaction::Cleared, true);
    // Starts as true so that the check for false fails if the steps never ran.
    bool enabled = true;
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  enabled = bar_button(dialog, kBudgetCloseTip)->isEnabled();
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
    EXPECT_FALSE(enabled);
    t->set_state(food, HVDTransaction::Locked, true);
    keep_in_file();
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  EXPECT_TRUE(bar_button(dialog, kBudgetCloseTip)->isEnabled());
                  // The budget may be closed but not deleted, because a transaction still uses it.
                  EXPECT_FALSE(bar_button(dialog, kBudgetDeleteTip)->isEnabled());
                  // Closing stores the typed limit as well, without a click on Ok.
                  type_into(field(dialog, "limitField"), "300");
                  click(dialog, kBudgetCloseTip);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_TRUE(budget()->is_closed());
    EXPECT_EQ(budget()->limit(), 300);
    EXPECT_EQ(world.vezaz().undo_label(), "Edit Budget");
}

TEST_F(BudgetEdit, DeleteAsksByNameAndCtrlReturnRunsOk) {
    keep_in_file();
    QString title, text;
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) { click(dialog, kBudgetDeleteTip); },
                        {calrecord::note_message(&title, &text)}),
              HVErrC_ok);
    EXPECT_EQ(title, "Delete Budget");
    EXPECT_EQ(text, "Are you sure you want to delete Food?");
    EXPECT_EQ(result, HVErrC_okDelete);
    EXPECT_EQ(finance().find_budget(food), nullptr);
    EXPECT_EQ(world.vezaz().undo_label(), "Delete a budget.");

    // Food is gone after the first half, so the key is tried on a new budget.
    const int fuel = add_budget("Fuel");
    ASSERT_EQ(edit(&HVDBudgetEditQt::edit_budget, fuel, [&](HVDFinRecordEditQt* dialog) {
                  type_into(field(dialog, "nameField"), "Petrol");
                  QApplication::setActiveWindow(dialog);
                  QTest::keyClick(dialog, Qt::Key_Return, Qt::ControlModifier);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(finance().budget_name(fuel), "Petrol");
}

TEST_F(BudgetEdit, AnIdOfNoBudgetOpensNothingAndTheDumpHasItsHeading) {
    // The id is that of an account, so it exists but is refused by the budget dialog, and the
    // message names that id.
    EXPECT_TRUE(fails([&] { return HVDBudgetEditQt::edit_budget(&world.vezaz(), bank, false, HVSlotQt(), &caller); }));
    EXPECT_EQ(HVError::instance()->current_detail()->message(0), "Could not find entry " + std::to_string(bank));
    ASSERT_EQ(edit_food([&](HVDFinRecordEditQt* dialog) {
                  std::ostringstream out;
                  dialog->dump(out, 0);
                  EXPECT_EQ(out.str().rfind("BudgetEditQt", 0), 0u) << out.str();
                  click(dialog, "Cancel");
              }),
              HVErrC_ok);
}

}  // namespace
