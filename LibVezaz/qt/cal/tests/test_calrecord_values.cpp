// The values form: its rows, what typing stores, the day totals, the start of
// a new timed exercise, Ok, Cancel and the overall record.
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"

using namespace calrecord;

namespace {

// Opens the values form on one-off records and types into its rows. The form writes to the record
// while the user types, so the steps check the record between keystrokes and not only after Ok.
// Cancel then has to undo those writes, except on a new record. In `result` the form reports the
// record's id for Ok, -1 for Cancel and 0 when the user moves on to the overall record page.
const int kClock = 404;

// The form edits the record together with its one-off input, so each record opened here needs one:
// add_record is called with its one-off flag set, and day_record checks that the input exists.
class ValuesForm : public RecordTest {
protected:
    // Opens the form on the record and runs the steps in it.
    int open_form(HVDRecord* record, bool newRecord, const std::function<void(HVDValueEditQt*)>& steps,
                  std::vector<Answer> more = {}) {
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* form = qobject_cast<HVDValueEditQt*>(modal);
            ASSERT_NE(form, nullptr);
            steps(form);
        }};
        answers.insert(answers.end(), more.begin(), more.end());
        return run(
            [&](const HVSlotQt& callback) {
                return HVDValueEditQt::open(&world.vezaz(), record, record->one_off_input(), newRecord, callback,
                                            &caller);
            },
            answers);
    }
    // The row of a target carries the target's own id, so one number finds both the row on the
    // form and the amount in the record. The ids come in display order.
    static std::vector<int> row_ids(HVDValueEditQt* form) {
        std::vector<int> ids;
        for (int i = 0; i < form->form()->count(); ++i) ids.push_back(form->form()->item(i)->id());
        return ids;
    }
    static std::string row_text(HVDValueEditQt* form, int id) {
        HVLineEditQt* edit = row_edit(form->form(), id);
        // The marker keeps a missing row apart from a row that is there but empty.
        return edit ? edit->text().toStdString() : "<no row>";
    }
    // Gives the stored amount for one serve, while the row shows it for the whole record. The two
    // differ unless the quantity is 1.
    double amount(HVDRecord* record, int targetId) { return record->one_off_input()->target_amount(targetId); }
    // A Time target in clock form, which makes the METs exercises timed.
    int add_time_target() {
        // The order matters: the target is added first, then the inputs are brought up to date
        // with it, and only then is its id looked up. Tests call this before they make their
        // record.
        EXPECT_EQ(manager().add_default_target("Time", false, 130, kClock, std::string(), false), HVErrC_ok);
        EXPECT_EQ(manager().update_input_targets(), HVErrC_ok);
        return target(130);
    }
    HVDRecord* day_record() {
        HVDBObject* made = nullptr;
        // The day record sits on the day's own meal and input instead of a food. The manager makes
        // its one-off input itself, so none is set up here.
        EXPECT_EQ(manager().add_record(HVDate::now(), manager().day_meal_id(), manager().day_input_id(), false, nullptr,
                                       made),
                  HVErrC_ok);
        auto* record = dynamic_cast<HVDRecord*>(made);
        EXPECT_NE(record, nullptr);
        EXPECT_NE(record->one_off_input(), nullptr);
        return record;
    }
};

TEST_F(ValuesForm, AFoodShowsQuantityItsTargetRowsButEnergyThenStartTime) {
    ASSERT_EQ(manager().add_default_target("Energy", true, 0, 0, std::string(), false), HVErrC_ok);
    HVDRecord* record = add_record(at(2, 15, 12, 30), meal(1), "Apple", 2, true);
    ASSERT_EQ(open_form(record, false,
                        [&](HVDValueEditQt* form) {
                            EXPECT_EQ(form->windowTitle(), "Enter Values...");
                            EXPECT_EQ(form->findChild<QLabel*>("entryLabel")->text(), "Apple");
                            const std::vector<int> ids = row_ids(form);
                            ASSERT_GE(ids.size(), 3u);
                            EXPECT_EQ(ids.front(), HVDValueEditQt::kQuantityRow);
                            EXPECT_EQ(ids.back(), HVDValueEditQt::kStartTimeRow);
                            // The labels carry the unit's name, so it is taken from HVUnits and
                            // not written out. A lookup of plain "Energy" would find nothing even
                            // if the row were there, and the check for its absence would prove
                            // nothing.
                            const std::string units = " (" + HVUnits::unit_name(0) + ")";
                            EXPECT_EQ(form->form()->find_item("Energy" + units), nullptr);
                            EXPECT_NE(form->form()->find_item("Food Energy" + units), nullptr);
                            // An Apple holds 0.4 a serve and the record has 2 serves, so the row
                            // shows 0.8.
                            EXPECT_EQ(row_text(form, target(calworld::CalWorld::kProtein)), "0.8");
                            EXPECT_EQ(row_text(form, HVDValueEditQt::kQuantityRow), "2");
                            EXPECT_EQ(row_text(form, HVDValueEditQt::kStartTimeRow),
                                      record->time().to_text("%C"));
                            EXPECT_NE(button(form, "Edit the overall record"), nullptr);
                            press(form, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, record->id());
}

TEST_F(ValuesForm, TypedAmountsArePerServeShownForTheRecordAndAnEmptiedRowIsUnknown) {
    HVDRecord* record = add_record(at(2, 15, 12), meal(1), "Apple", 2, true);
    const int protein = target(calworld::CalWorld::kProtein);
    ASSERT_EQ(open_form(record, false,
                        [&](HVDValueEditQt* form) {
                            // The typed figure counts for the whole record: 100 over 2 serves is
                            // stored as 50. Raising the quantity to 4 leaves the 50 alone and
                            // changes what the row shows, 50 times 4 being 200.
                            type_into(row_edit(form->form(), protein), "100");
                            EXPECT_EQ(amount(record, protein), 50);
                            type_into(row_edit(form->form(), HVDValueEditQt::kQuantityRow), "4");
                            EXPECT_EQ(record->quantity(), 4);
                            // The row follows the new quantity once another row has the focus.
                            EXPECT_EQ(row_text(form, protein), "200");
                            type_into(row_edit(form->form(), protein), "");
                            // An emptied row is stored as -1, meaning unknown, which must stay
                            // apart from a real amount of 0.
                            EXPECT_EQ(amount(record, protein), -1);
                            type_into(row_edit(form->form(), HVDValueEditQt::kQuantityRow), "0");
                            type_into(row_edit(form->form(), protein), "7");
                            EXPECT_EQ(amount(record, protein), 7);  // no serves divides by 1
                            press(form, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, record->id());
}

TEST_F(ValuesForm, TheDayRecordShowsOnlyDayTotalsAndStoresWhatTheOtherRecordsLack) {
    // Steps counts every exercise; the day's walk took 300 of them.
    HVDCalTarget* steps = manager().find_target(target(180));
    ASSERT_NE(steps, nullptr);
    steps->set_exclude_mode(false);
    ASSERT_EQ(manager().update_input_targets(), HVErrC_ok);
    world.input("Brisk Walk")->set_target_amount(steps->id(), 300, &manager(), false);
    // Places the walk on the same day as the day record, so that its steps count towards that
    // day's total.
    add_record(HVDate::now().start_of_day() + HVDuration::from_seconds(8 * 3600), meal_named("Workout"),
               "Brisk Walk", 1);
    // The day's total has to include the walk before the form opens, since what the user types is
    // compared with it.
    ASSERT_EQ(manager().recalculate(0), HVErrC_ok);
    HVDRecord* record = day_record();
    ASSERT_EQ(open_form(record, false,
                        [&](HVDValueEditQt* form) {
                            // Together with the lookups by label this makes sure that the quantity
                            // and start rows are absent: a day record has neither serves nor a
                            // start for the user to set.
                            for (int id : row_ids(form)) EXPECT_GE(id, 0);
                            EXPECT_EQ(form->form()->find_item("Quantity"), nullptr);
                            EXPECT_EQ(form->form()->find_item("Start Time"), nullptr);
                            // This button is known by the first line of its tooltip, not by its
                            // text.
                            for (QPushButton* each : form->findChildren<QPushButton*>())
                                EXPECT_NE(each->toolTip().split('\n').first(), "Edit the overall record");
                            HVLineEditQt* row = row_edit(form->form(), steps->id());
                            ASSERT_NE(row, nullptr);
                            const struct {
                                const char* typed;
                                double stored;
                            } cases[] = {{"500", 200}, {"200", 0}, {"", 0}};
                            for (const auto& c : cases) {
                                type_into(row, c.typed);
                                EXPECT_EQ(amount(record, steps->id()), c.stored) << c.typed;
                            }
                            // Sets the meal's date far back, so that the date found after Ok must
                            // have been written by Ok. The exact comparison with now relies on a
                            // clock that does not move in between.
                            manager().find_meal(manager().day_meal_id())->set_last_update(at(1, 1, 0));
                            press(form, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, record->id());
    EXPECT_EQ(manager().find_meal(manager().day_meal_id())->last_update(), HVDate::now());
}

TEST_F(ValuesForm, TheTimeOfANewTimedExerciseMovesItsStartUntilAStartIsTyped) {
    // The Time target must exist before the record is made, as it is what makes the walk a timed
    // exercise. Its row then comes first and there is no quantity row.
    const int time = add_time_target();
    HVDRecord* record = add_record(at(2, 16, 9), meal_named("Workout"), "Brisk Walk", 1, true);
    ASSERT_EQ(open_form(record, true,
                        [&](HVDValueEditQt* form) {
                            const std::vector<int> ids = row_ids(form);
                            ASSERT_FALSE(ids.empty());
                            EXPECT_EQ(ids.front(), time);
                            EXPECT_EQ(form->form()->find_item("Quantity"), nullptr);
                            type_into(row_edit(form->form(), time), "0:30");
                            // A new exercise is taken to have ended just now: "0:30" is 1800
                            // seconds, so the start becomes now less 1800 seconds and the 9:00
                            // given to add_record is dropped.
                            EXPECT_EQ(record->time().m_start, HVDate::now() - HVDuration::from_seconds(1800));
                            EXPECT_EQ(amount(record, time), 1800);
                            // From here on the user's start wins. Typing "1:00" afterwards changes
                            // the length only, where it would otherwise move the start to an hour
                            // before now.
                            type_into(row_edit(form->form(), HVDValueEditQt::kStartTimeRow), "16 Mar 2026 7:00");
                            const HVDate typed = record->time().m_start;
                            type_into(row_edit(form->form(), time), "1:00");
                            EXPECT_EQ(record->time().m_start, typed);
                            press(form, "Ok");
                        }),
              HVErrC_ok);
}

TEST_F(ValuesForm, TheTimeOfAnExistingExerciseNeverMovesItsStart) {
    const int time = add_time_target();
    HVDRecord* record = add_record(at(2, 16, 9), meal_named("Workout"), "Brisk Walk", 1, true);
    // The false for newRecord is what matters: the same "0:30" that moves the start of a new
    // exercise must leave this one at 9:00.
    ASSERT_EQ(open_form(record, false,
                        [&](HVDValueEditQt* form) {
                            type_into(row_edit(form->form(), time), "0:30");
                            EXPECT_EQ(record->time().m_start, at(2, 16, 9));
                            press(form, "Ok");
                        }),
              HVErrC_ok);
}

TEST_F(ValuesForm, OkRefusesAStartThatIsNoDateAndStaysOpen) {
    HVDRecord* record = add_record(at(2, 15, 12), meal(1), "Apple", 1, true);
    QString title, text;
    ASSERT_EQ(open_form(
                  record, false,
                  [&](HVDValueEditQt* form) {
                      type_into(row_edit(form->form(), HVDValueEditQt::kStartTimeRow), "no such day");
                      // The bad date reaches the record at once and leaves its time invalid for as
                      // long as the form is open. Ok therefore has to refuse to close, and the
                      // steps leave through Cancel.
                      EXPECT_FALSE(record->time().is_valid());
                      press(form, "Ok");
                      EXPECT_FALSE(form->is_closing());
                      press(form, "Cancel");
                  },
                  {note_message(&title, &text)}),
              HVErrC_ok);
    EXPECT_EQ(title, "Invalid Date");
    EXPECT_EQ(text, "Please enter a valid date/time for this record.");
    EXPECT_EQ(result, -1);
}

TEST_F(ValuesForm, CancelPutsBackWhatTheFormFoundButNotOnANewRecord) {
    const int protein = target(calworld::CalWorld::kProtein);
    for (bool newRecord : {false, true}) {
        HVDRecord* record = add_record(at(2, 15, 12), meal(1), "Apple", 2, true);
        ASSERT_EQ(open_form(record, newRecord,
                            [&](HVDValueEditQt* form) {
                                // The quantity goes first because the amount is divided by it: 9
                                // over 3 serves is stored as 3, where over the old 2 serves it
                                // would be 4.5.
                                type_into(row_edit(form->form(), HVDValueEditQt::kQuantityRow), "3");
                                type_into(row_edit(form->form(), protein), "9");
                                type_into(row_edit(form->form(), HVDValueEditQt::kStartTimeRow), "14 Mar 2026 8:00");
                                QTest::keyClick(form, Qt::Key_Escape);
                            }),
                  HVErrC_ok);
        EXPECT_EQ(result, -1);
        // A new record keeps the typed 3 serves and 3 of protein even though the result is -1. An
        // existing one goes back to 2 serves, 0.4 and its start at 12:00.
        if (newRecord) {
            EXPECT_EQ(record->quantity(), 3);
            EXPECT_EQ(amount(record, protein), 3);
        } else {
            EXPECT_EQ(record->quantity(), 2);
            EXPECT_EQ(amount(record, protein), 0.4);
            EXPECT_EQ(record->time().m_start, at(2, 15, 12));
        }
    }
}

TEST_F(ValuesForm, ShowDetailsOpensTheHistoryFirstExceptForAPlannedRecord) {
    m_settings.set("ShowDetails", "1");
    HVDRecord* planned = add_record(at(2, 15, 12), meal(1), "Apple", 1, true, true);
    // No second answer is given, and the single title confirms that the form was the only window
    // shown for the planned record, although ShowDetails is on.
    ASSERT_EQ(open_form(planned, false, [](HVDValueEditQt* form) { press(form, "Ok"); }), HVErrC_ok);
    EXPECT_EQ(result, planned->id());
    EXPECT_EQ(titles.size(), 1u);
    HVDRecord* eaten = add_record(at(2, 15, 13), meal(1), "Apple", 1, true);
    // With ShowDetails on, a record that is not planned brings up a second window, the history, so
    // the script needs an answer to close it as well. The result is still the record's id.
    ASSERT_EQ(open_form(eaten, false, [](HVDValueEditQt* form) { press(form, "Ok"); },
                        {[](QWidget* history) {
                            EXPECT_EQ(history->objectName(), "HVDInputHistoryQt");
                            press(history, "Close this window.");
                        }}),
              HVErrC_ok);
    EXPECT_EQ(result, eaten->id());
}

TEST_F(ValuesForm, EditTheOverallRecordClosesWithZeroAndOpensTheRecordPage) {
    HVDRecord* record = add_record(at(2, 15, 12), meal(1), "Apple", 1, true);
    QString editor;
    // The form gives way to the entry editor, which takes the second answer. The record is a
    // one-off, yet the window title shows that this way leads to the record page and not back to
    // the values form.
    ASSERT_EQ(open_form(record, false, [](HVDValueEditQt* form) { press(form, "Edit the overall record"); },
                        {[&](QWidget* opened) {
                            editor = opened->windowTitle();
                            press(opened, "Cancel");
                        }}),
              HVErrC_ok);
    // The 0 comes from the form that was left. Cancelling the page that follows does not turn it
    // into -1, and the lock taken for that page must be gone.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(editor, "Record");
    EXPECT_FALSE(world.vezaz().any_object_locked());
}

TEST_F(ValuesForm, ARedrawKeepsTheRowBeingTypedInUnderACommaLocale) {
    CommaDecimals comma;
    HVDRecord* record = add_record(at(2, 15, 12), meal(1), "Apple", 1, true);
    ASSERT_EQ(open_form(record, false,
                        [&](HVDValueEditQt* form) {
                            HVLineEditQt* quantity = row_edit(form->form(), HVDValueEditQt::kQuantityRow);
                            type_into(quantity, "1,50");
                            EXPECT_EQ(record->quantity(), 1.5);
                            // The value 1.5 could also be written "1,5". A redraw that wrote the
                            // stored number back into the row in use would drop the last 0 and
                            // change the text under the user's cursor.
                            EXPECT_EQ(quantity->text(), "1,50");
                            press(form, "Ok");
                        }),
              HVErrC_ok);
}

}  // namespace
