// The record page of the entry editor: its fields, what Ok stores and
// refuses, a food chosen for the record and the values of a one-off record.
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibVezaz/qt/cal/hvdrecordeditqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/cal/tests/choosertestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QCheckBox>

using namespace calrecord;

namespace {

// Drives the record page inside its modal editor. Each test stores a record, opens the editor on
// it and plays the user from a list of scripted answers: the first gets the editor, the later ones
// get the dialogs that open out of it, in order. Two outcomes are checked apart: what the opener
// returns, and in `result` how the editing ended. The record itself is then read to see what was
// kept, since some edits reach it before Ok and others only through Ok.
typedef std::function<void(HVDEntryEditQt*, HVDRecordEditQt*)> RecordSteps;

class RecordPage : public RecordTest {
protected:
    // Opens the record with the opener and runs the steps on its page.
    int open_page(HVDRecord* record, const RecordSteps& steps, std::vector<Answer> more = {}, bool anyEntry = false) {
        // A failed ASSERT leaves only this lambda, so with a wrong modal the steps are skipped and
        // the test body still goes on to its own checks.
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            auto* page = editor->findChild<HVDRecordEditQt*>();
            ASSERT_NE(page, nullptr);
            steps(editor, page);
        }};
        // The editor's answer has to stay in front, as the dialogs answered by `more` open only
        // once the steps press something.
        answers.insert(answers.end(), more.begin(), more.end());
        const int id = record->id();
        return run(
            [&](const HVSlotQt& callback) {
                // edit_record sends a one-off record to the values form instead of this page, so
                // tests that need the page for such a record pass anyEntry and go through
                // edit_entry.
                return anyEntry ? HVDEntryEditQt::edit_entry(&world.vezaz(), id, false, callback, &caller)
                                : HVDEntryEditQt::edit_record(&world.vezaz(), id, false, callback, &caller);
            },
            answers);
    }
    static std::vector<std::string> meal_names(QWidget* page) {
        std::vector<std::string> names;
        auto* combo = page->findChild<HVComboBoxQt*>("mealCombo");
        // The names keep the order of the combo box, so comparing the whole vector checks the
        // order of the meals as well as which are offered.
        for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
        return names;
    }
};

// Meals count from 0 in the order listed here, so meal(1) is Lunch and the combo has to open on
// it. The expected time is made from the record with the same "%C" format the field uses.
TEST_F(RecordPage, AFoodRecordOffersTheFoodMealsInOrderAndShowsItsFields) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 2);
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            EXPECT_EQ(editor->windowTitle(), "Record");
                            EXPECT_EQ(meal_names(page),
                                      (std::vector<std::string>{"Breakfast", "Lunch", "Dinner", "Snack"}));
                            EXPECT_EQ(page->findChild<HVComboBoxQt*>("mealCombo")->current_text(), "Lunch");
                            EXPECT_EQ(field(page, "timeField")->get_text(), record->time().to_text("%C"));
                            EXPECT_EQ(field(page, "quantityField")->get_text(), "2");
                            EXPECT_EQ(field(page, "foodField")->get_text(), "Banana");
                            EXPECT_TRUE(field(page, "foodField")->isReadOnly());
                            EXPECT_FALSE(page->findChild<QCheckBox*>("plannedCheckBox")->isChecked());
                            // Only a one-off record has values of its own to edit, so the button
                            // must be missing for this plain Banana record.
                            for (QPushButton* each : editor->findChildren<QPushButton*>())
                                EXPECT_NE(each->text(), "Edit Values");
                            // Escape has to end the editing just as Cancel does: the result is
                            // HVErrC_okCancel and no lock is left behind.
                            QTest::keyClick(editor, Qt::Key_Escape);
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(RecordPage, AnExerciseRecordOffersNoFoodMeal) {
    HVDRecord* record = add_record(at(2, 15, 17), meal_named("Workout"), "Yoga", 1);
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            // The list is searched rather than compared whole, so further exercise
                            // meals may be added without breaking the test.
                            const std::vector<std::string> names = meal_names(page);
                            EXPECT_NE(std::find(names.begin(), names.end(), "Workout"), names.end());
                            EXPECT_EQ(std::find(names.begin(), names.end(), "Lunch"), names.end());
                            press(editor, "Cancel");
                        }),
              HVErrC_ok);
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok what the user typed and chose stays.
TEST_F(RecordPage, OkStoresTheTypedServesMealTimeAndPlannedAndCommits) {
    // An emptied quantity is accepted and stored as 0, not refused. Each record starts with 1
    // serve, so every case is a real change and a stored value cannot be a leftover.
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"", 0}, {"2", 2.0}, {"0.5", 0.5}};
    // The three cases run once without and once with a redraw, each on a fresh record, so no run
    // sees what an earlier one stored.
    for (const bool redraw : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (redraw ? ", redrawn" : ""));
            HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1);
            ASSERT_EQ(open_page(record,
                                [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                                    type_into(field(page, "quantityField"), c.typed);
                                    type_into(field(page, "timeField"), "14 Mar 2026 7:15pm");
                                    auto* meals = page->findChild<HVComboBoxQt*>("mealCombo");
                                    // Index 2 is Dinner, one past the Lunch the record starts
                                    // with, and has to be stored as meal(2).
                                    meals->setCurrentIndex(2);
                                    page->findChild<QCheckBox*>("plannedCheckBox")->setChecked(true);
                                    // At this moment the new values are only in the widgets. A
                                    // redraw that filled them from the record again would bring
                                    // back 1 serve, Lunch and the old time, and Ok would store
                                    // those.
                                    if (redraw) EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                                    press(editor, "Ok");
                                }),
                      HVErrC_ok);
            EXPECT_EQ(result, HVErrC_ok);
            EXPECT_EQ(record->quantity(), c.stored);
            EXPECT_EQ(record->time().m_start, at(3, 14, 19, 15));
            EXPECT_EQ(record->meal_id(), meal(2));
            EXPECT_TRUE(record->is_planned());
            EXPECT_FALSE(record->is_locked());
        }
    }
}

TEST_F(RecordPage, OkRefusesATimeOrServesItCannotTakeAndStaysOpen) {
    // "-1" is a readable number and "lots" is none, yet both have to end in the same message. A
    // negative count of serves is therefore refused and not clipped to 0.
    const Refusal cases[] = {
        {"timeField", "no such day", "Invalid Date", "Please enter a valid date/time for this record."},
        {"quantityField", "lots", "Invalid Quantity", "Please enter the number of serves."},
        {"quantityField", "-1", "Invalid Quantity", "Please enter the number of serves."},
    };
    for (const auto& c : cases) {
        HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1);
        QString title, text;
        // The refusal opens a message box as the second modal, which note_message answers while
        // keeping its title and text. The editor stays open after it and has to be cancelled, or
        // the run would not end.
        ASSERT_EQ(open_page(record,
                            [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) { refuse_then_cancel(editor, page, c); },
                            {note_message(&title, &text)}),
                  HVErrC_ok);
        EXPECT_EQ(title.toStdString(), c.title) << c.typed;
        EXPECT_EQ(text.toStdString(), c.text) << c.typed;
        EXPECT_EQ(record->quantity(), 1);
        EXPECT_EQ(record->time().m_start, at(2, 15, 12, 30));
    }
}

TEST_F(RecordPage, OkWithNothingChangedUnderACommaLocaleKeepsTimeAndServes) {
    // The comma locale must be in force before the editor opens and until Ok is done, because the
    // quantity goes out as text and comes back: 2.5 is shown as "2,5" and must be read as 2.5
    // again, not as 2 or 25.
    CommaDecimals comma;
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 2.5);
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            EXPECT_EQ(field(page, "quantityField")->get_text(), "2,5");
                            press(editor, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(record->quantity(), 2.5);
    EXPECT_EQ(record->time().m_start, at(2, 15, 12, 30));
    // The end is checked too: a record made for a single moment must not gain a length by passing
    // through the time field.
    EXPECT_EQ(record->time().m_end, at(2, 15, 12, 30));
}

// The choice is fed straight into input_selected, with no chooser on screen. The sign of the id is
// dropped, so minus Mango's id selects Mango, and 0 stands for a cancelled choice, which keeps the
// food chosen before. The record takes each food at once, before Ok.
TEST_F(RecordPage, AChosenFoodIsTakenAsItsAbsoluteIdAndACancelledChoiceChangesNothing) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1, false, true);
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            page->input_selected(-world.id_of("Mango"));
                            EXPECT_EQ(record->input_id(), world.id_of("Mango"));
                            EXPECT_EQ(field(page, "foodField")->get_text(), "Mango");
                            page->input_selected(0);
                            EXPECT_EQ(record->input_id(), world.id_of("Mango"));
                            page->input_selected(world.id_of("Pear"));
                            EXPECT_EQ(record->input_id(), world.id_of("Pear"));
                            EXPECT_TRUE(page->findChild<QCheckBox*>("plannedCheckBox")->isChecked());
                            press(editor, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(record->input_id(), world.id_of("Pear"));
    EXPECT_TRUE(record->is_planned());
}

TEST_F(RecordPage, AOneOffRecordKeepsItsTypedAmountsAcrossAFoodChange) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1, true);
    const int protein = target(calworld::CalWorld::kProtein);
    // Sets an amount that differs from the food's own, so that a later 42 can only have come from
    // here.
    record->one_off_input()->set_target_amount(protein, 42, &manager(), false);
    ASSERT_EQ(open_page(
                  record,
                  [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                      // Changing the food renames the one-off input but must not load Mango's
                      // amounts over those already entered.
                      page->input_selected(world.id_of("Mango"));
                      EXPECT_EQ(record->one_off_input()->name(), "Mango");
                      EXPECT_EQ(record->one_off_input()->target_amount(protein), 42);
                      EXPECT_NE(button(editor, "Edit Values"), nullptr);
                      press(editor, "Cancel");
                  },
                  {}, true),
              HVErrC_ok);
    // Cancel restored the record from before the edit.
    EXPECT_EQ(record->one_off_input()->name(), "Banana");
}

TEST_F(RecordPage, EditRecordHandsAOneOffRecordToTheValuesFormWithoutALock) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1, true);
    // Starts as true so that the check below fails if the form never opens. The lock is read while
    // the form is still up, since afterwards it would tell nothing.
    bool locked = true;
    ASSERT_EQ(run(
                  [&](const HVSlotQt& callback) {
                      return HVDEntryEditQt::edit_record(&world.vezaz(), record->id(), false, callback, &caller);
                  },
                  {[&](QWidget* form) {
                      EXPECT_NE(qobject_cast<HVDValueEditQt*>(form), nullptr);
                      locked = record->is_locked();
                      press(form, "Ok");
                  }}),
              HVErrC_ok);
    EXPECT_FALSE(locked);
    // The values form reports the id of the record where the record page reports HVErrC_ok, so a
    // caller has to tell the two kinds of result apart.
    EXPECT_EQ(result, record->id());
    EXPECT_EQ(HVDEntryEditQt::last_edited_id(), record->id());
    // An id that finds no record is a caller's error and throws; it is not reported as a return
    // code.
    EXPECT_EQ(hvtest::thrown_message([&] { HVDEntryEditQt::edit_record(&world.vezaz(), -1, false, HVSlotQt(), &caller); }),
              "Assertion Failed: record != nullptr");
}

// Each press of Edit Values uses up the next answer: the first form types 3 and cancels, the
// second types 4 and accepts. Ok in the second form also ends the editor, which is why the steps
// never press the editor's own Ok. The stored 4 shows that the second form's value is the one
// kept.
TEST_F(RecordPage, EditValuesThenCancelLeavesThePageOpenAndOkThereCloses) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1, true);
    bool stillOpen = false;
    ASSERT_EQ(open_page(
                  record,
                  [&](HVDEntryEditQt* editor, HVDRecordEditQt*) {
                      press(editor, "Edit Values");
                      // Read between the two presses, as the second one closes the editor and the
                      // difference would be lost.
                      stillOpen = !editor->is_closing();
                      press(editor, "Edit Values");
                  },
                  {[](QWidget* form) {
                       type_into(row_edit(qobject_cast<HVDValueEditQt*>(form)->form(), HVDValueEditQt::kQuantityRow),
                                 "3");
                       press(form, "Cancel");
                   },
                   [](QWidget* form) {
                       type_into(row_edit(qobject_cast<HVDValueEditQt*>(form)->form(), HVDValueEditQt::kQuantityRow),
                                 "4");
                       press(form, "Ok");
                   }},
                  true),
              HVErrC_ok);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(record->quantity(), 4);
    EXPECT_FALSE(record->is_locked());
}

TEST_F(RecordPage, ThePickerPutsItsDateIntoTheFieldOnly) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1);
    std::string shown;
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            QTest::mouseClick(field(page, "timeField")->findChild<QPushButton*>(), Qt::LeftButton);
                            // The picker's answer has to run before the field is read, otherwise
                            // `shown` would hold the old time.
                            hvguitest::deliver_answers();
                            shown = field(page, "timeField")->get_text();
                            EXPECT_EQ(record->time().m_start, at(2, 15, 12, 30));
                            press(editor, "Cancel");
                        },
                        {[](QWidget* picker) {
                            auto* dialog = qobject_cast<HVDateTimeSelectQt*>(picker);
                            ASSERT_NE(dialog, nullptr);
                            // The signal is sent directly instead of clicking a day. The field
                            // takes the text as it comes, while the record keeps its time until
                            // Ok, and here Cancel follows.
                            emit dialog->datestr_selected("3 Mar 2026 9:00");
                            picker->close();
                        }}),
              HVErrC_ok);
    EXPECT_EQ(shown, "3 Mar 2026 9:00");
    EXPECT_EQ(record->time().m_start, at(2, 15, 12, 30));
}

TEST_F(RecordPage, ARecordWhoseMealIsGoneShowsTheErrorRefusesOkAndCanBeCancelled) {
    // Has to exist before the editor opens, because errors are already expected while the page is
    // being shown.
    ShownErrors errors;
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1);
    // An id that belongs to no meal, which makes every lookup of the record's meal fail.
    record->set_meal_id(987654);
    ASSERT_EQ(open_page(record, [&](HVDEntryEditQt* editor, HVDRecordEditQt*) {
                  press(editor, "Ok");
                  EXPECT_FALSE(editor->is_closing());
                  press(editor, "Cancel");
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    // The list must match exactly: the same assertion twice, with no further error from Cancel,
    // which has to work even when the meal cannot be found.
    EXPECT_EQ(ShownErrors::texts(), (std::vector<std::string>(2, "Assertion Failed: meal != nullptr")));
    EXPECT_FALSE(record->is_locked());
}

TEST_F(RecordPage, TheFoodButtonChoosesAmongTheFoodsAndACancelledChooserKeepsTheFood) {
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Banana", 1, false, true);
    ASSERT_EQ(open_page(record,
                        [&](HVDEntryEditQt* editor, HVDRecordEditQt* page) {
                            // The two clicks use the two chooser answers in order, first Mango and
                            // then Cancel. The record is checked right after each click, so a
                            // choice that only took effect at Ok would fail here.
                            QTest::mouseClick(field(page, "foodField")->findChild<QPushButton*>(), Qt::LeftButton);
                            EXPECT_EQ(record->input_id(), world.id_of("Mango"));
                            QTest::mouseClick(field(page, "foodField")->findChild<QPushButton*>(), Qt::LeftButton);
                            EXPECT_EQ(record->input_id(), world.id_of("Mango"));
                            EXPECT_EQ(field(page, "foodField")->get_text(), "Mango");
                            press(editor, "Ok");
                        },
                        {chooser::choose("Mango"), [](QWidget* dialog) { press(dialog, "Cancel"); }}),
              HVErrC_ok);
    EXPECT_EQ(record->input_id(), world.id_of("Mango"));
    // The record was made as planned, and choosing another food must not turn it into an eaten
    // one.
    EXPECT_TRUE(record->is_planned());
}

}  // namespace
