// The measurement page of the entry editor: its fields, a time of day on the
// measurement's own day, a value in another unit, the picker and what Ok refuses.
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibGui/qt/widget/hvdatetimeselectqt.h"
#include "LibVezaz/qt/cal/hvdmeasurementeditqt.h"
#include "LibVezaz/qt/cal/tests/calrecordtestsupport.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <QLabel>

using namespace calrecord;

namespace {

// Opens the entry editor on a weight measurement and checks what its page shows, what Ok stores
// and what it refuses. open_page finds the measurement page inside the editor and passes both to
// the steps, which must close the editor themselves with Ok, Cancel or Escape. Until Ok, edits
// stay in the fields, so tests compare the measurement before and after. Values are stored in
// grams and shown in the target's unit, and a dialog opened on top of the editor gets an answer of
// its own.
typedef std::function<void(HVDEntryEditQt*, HVDMeasurementEditQt*)> MeasureSteps;

class MeasurementPage : public RecordTest {
protected:
    int weight() { return target(calworld::CalWorld::kWeight); }
    // Null when the manager refuses. The EXPECT records that failure but does not stop the test.
    HVDMeasurement* add_weight(const HVDate& time, double grams) {
        HVDMeasurement* made = nullptr;
        EXPECT_EQ(manager().add_measurement(time, made, weight(), grams), HVErrC_ok);
        // Sets the time as a slot built from the same date that the tests later compare with
        // m_start.
        if (made != nullptr) made->set_time(HVDateSlot::from_date(time));
        return made;
    }
    // An id of -1 makes a new weight measurement. The answers in more follow the editor's own, in
    // the order in which further dialogs open over it, such as the picker or a message.
    int open_page(int id, const MeasureSteps& steps, std::vector<Answer> more = {}) {
        std::vector<Answer> answers{[steps](QWidget* modal) {
            auto* editor = qobject_cast<HVDEntryEditQt*>(modal);
            ASSERT_NE(editor, nullptr);
            auto* page = editor->findChild<HVDMeasurementEditQt*>();
            ASSERT_NE(page, nullptr);
            steps(editor, page);
        }};
        answers.insert(answers.end(), more.begin(), more.end());
        return run(
            [&](const HVSlotQt& callback) {
                return HVDEntryEditQt::edit_measurement(&world.vezaz(), id, weight(), false, callback, &caller);
            },
            answers);
    }
    static HVComboBoxQt* units(QWidget* page) { return page->findChild<HVComboBoxQt*>("unitsCombo"); }
};

TEST_F(MeasurementPage, ShowsTheTargetsValueInItsUnitAndATimeOfDayKeepsTheDay) {
    HVDMeasurement* measured = add_weight(at(6, 15, 8), 71500);
    ASSERT_EQ(open_page(measured->id(),
                        [&](HVDEntryEditQt* editor, HVDMeasurementEditQt* page) {
                            EXPECT_EQ(editor->windowTitle(), "Measurement");
                            EXPECT_EQ(page->findChild<QLabel*>("valueLabel")->text(), "Weight");
                            // 71500 g shown in the target's unit: 71500 / 1000 = 71.5 kg.
                            EXPECT_EQ(field(page, "valueField")->get_text(), "71.5");
                            EXPECT_EQ(units(page)->current_text(), "kg");
                            EXPECT_EQ(field(page, "timeField")->get_text(), measured->time().to_text("%C"));
                            // Only an hour and no date. The page fills in the measurement's own
                            // day, so the 15th at 8 becomes the 15th at 22, whatever today is.
                            type_into(field(page, "timeField"), "10PM");
                            press(editor, "Ok");
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_EQ(measured->time().m_start, at(6, 15, 22));
    EXPECT_EQ(measured->value(), 71500);
    // Ok must also end the edit, or the measurement would stay locked for the next one.
    EXPECT_FALSE(measured->is_locked());
}

// The editor draws itself again a moment after it opens and when it is
// refreshed: with a redraw before Ok the chosen unit stays for the typed value.
TEST_F(MeasurementPage, AValueTypedInAnotherUnitIsStoredInGramsAndShownInTheTargetsUnitAgain) {
    HVDMeasurement* measured = add_weight(at(3, 10, 8), 70000);
    for (const bool redraw : {false, true}) {
        // Puts the value back for each round. Without it the second round would start with the
        // value the first one stored and would pass even if Ok stored nothing.
        measured->set_value(70000);
        ASSERT_EQ(open_page(measured->id(),
                            [&](HVDEntryEditQt* editor, HVDMeasurementEditQt* page) {
                                // The unit is chosen before the number is typed, so 70 is meant as
                                // pounds from the start.
                                units(page)->select_id(HVId(HVUnits::unit_from_name("lb"), -1, -1));
                                type_into(field(page, "valueField"), "70");
                                // A redraw here could put the unit back to kg and leave the typed
                                // 70, and Ok would then store 70000.
                                if (redraw) EXPECT_EQ(editor->update_display_all(true), HVErrC_ok);
                                EXPECT_EQ(units(page)->current_text(), "lb");
                                press(editor, "Ok");
                            }),
                  HVErrC_ok)
            << redraw;
        // 70 lb is about 31751 g. Compared as floating point, since the factor is not a whole
        // number.
        EXPECT_DOUBLE_EQ(measured->value(), HVUnits::to_base_unit(70, HVUnits::unit_from_name("lb"))) << redraw;
    }
    // The chosen unit belongs to one edit only. Opened again, the same weight is shown in kg,
    // about 31.75.
    ASSERT_EQ(open_page(measured->id(),
                        [&](HVDEntryEditQt* editor, HVDMeasurementEditQt* page) {
                            EXPECT_EQ(units(page)->current_text(), "kg");
                            EXPECT_EQ(field(page, "valueField")->get_text(),
                                      HVUnits::format_unit_value(measured->value(), HVUnits::unit_from_name("kg"),
                                                                 -1, false, false));
                            press(editor, "Cancel");
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
}

TEST_F(MeasurementPage, ThePickerChangesOnlyTheField) {
    HVDMeasurement* measured = add_weight(at(3, 10, 8), 70000);
    std::string shown;
    ASSERT_EQ(open_page(measured->id(),
                        [&](HVDEntryEditQt* editor, HVDMeasurementEditQt* page) {
                            // The picker opens over the editor and gets the second answer. The
                            // field can be read right after this call because it returns only when
                            // the picker has closed.
                            page->date_browse();
                            shown = field(page, "timeField")->get_text();
                            // The picked time is so far only text in the field. The measurement
                            // would take it at Ok, which this test never presses.
                            EXPECT_EQ(measured->time().m_start, at(3, 10, 8));
                            press(editor, "Cancel");
                        },
                        {[](QWidget* picker) {
                            auto* dialog = qobject_cast<HVDateTimeSelectQt*>(picker);
                            ASSERT_NE(dialog, nullptr);
                            // Sends the picker's own signal instead of clicking through a
                            // calendar, so the test covers only how the page takes the date.
                            emit dialog->date_selected(HVDate::from_fields(2026, 2, 11, 9, 0, 0, 0, 0));
                            picker->close();
                        }}),
              HVErrC_ok);
    EXPECT_EQ(shown, HVDate::from_fields(2026, 2, 11, 9, 0, 0, 0, 0).format("%C"));
    EXPECT_EQ(measured->time().m_start, at(3, 10, 8));
}

TEST_F(MeasurementPage, OkRefusesAValueOrTimeItCannotTakeAndStoresNothing) {
    // An empty value, a word in place of a number, and a time that cannot be read. Each case
    // changes one field and leaves the other valid, so the message shows which check refused.
    const Refusal cases[] = {
        {"valueField", "", "Invalid Value", "Please enter a number for this measurement."},
        {"valueField", "heavy", "Invalid Value", "Please enter a number for this measurement."},
        {"timeField", "blah", "Invalid Date", "Please enter a valid date/time for this measurement."},
    };
    // Each case gets a measurement of its own and opens it by id, so a value stored by mistake
    // could not spill over into the next case.
    for (const auto& c : cases) {
        HVDMeasurement* measured = add_weight(at(3, 10, 8), 70000);
        QString title, text;
        ASSERT_EQ(open_page(measured->id(),
                            [&](HVDEntryEditQt* editor, HVDMeasurementEditQt* page) { refuse_then_cancel(editor, page, c); },
                            {note_message(&title, &text)}),
                  HVErrC_ok);
        EXPECT_EQ(title.toStdString(), c.title) << c.typed;
        EXPECT_EQ(text.toStdString(), c.text) << c.typed;
        EXPECT_EQ(measured->value(), 70000);
        EXPECT_EQ(measured->time().m_start, at(3, 10, 8));
    }
}

TEST_F(MeasurementPage, ANewMeasurementIsGoneAgainAfterCancel) {
    const int before = manager().measurements_in(HVDateSlot(), weight()).size();
    int shownCount = 0;
    // With -1 the editor adds the measurement when it opens and not at Ok. It is therefore counted
    // while the editor is open, and Cancel has to delete it again.
    ASSERT_EQ(open_page(-1,
                        [&](HVDEntryEditQt* editor, HVDMeasurementEditQt*) {
                            shownCount = manager().measurements_in(HVDateSlot(), weight()).size();
                            press(editor, "Cancel");
                        }),
              HVErrC_ok);
    EXPECT_EQ(shownCount, before + 1);
    EXPECT_EQ(manager().measurements_in(HVDateSlot(), weight()).size(), before);
}

TEST_F(MeasurementPage, AMeasurementWhoseTargetIsGoneShowsTheErrorAndCanBeCancelled) {
    // Has to exist before the editor opens, because the errors it collects arise while the editor
    // is in use.
    ShownErrors errors;
    HVDMeasurement* measured = add_weight(at(3, 10, 8), 70000);
    // An id that no target has, so the page finds neither a unit nor a name for the value.
    measured->set_target_id(987654);
    ASSERT_EQ(open_page(measured->id(),
                        [&](HVDEntryEditQt* editor, HVDMeasurementEditQt*) {
                            press(editor, "Ok");
                            // Ok fails and leaves the editor open, so Escape has to work as the
                            // way out. It counts as a cancel.
                            EXPECT_FALSE(editor->is_closing());
                            QTest::keyClick(editor, Qt::Key_Escape);
                        }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_okCancel);
    // Compares the whole list: exactly two identical errors, so a third one or a missing one fails
    // the test.
    EXPECT_EQ(ShownErrors::texts(), (std::vector<std::string>(2, "Assertion Failed: target != NULL")));
    EXPECT_EQ(measured->value(), 70000);
}

}  // namespace
