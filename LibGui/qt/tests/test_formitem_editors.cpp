// The editors of form items by kind: their values, signals, read-only form, tool tips and
// browse buttons.
#include "LibCore/maths/hvgeopoint.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibGui/qt/form/hvformitemqt.h"
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/formitemtestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

using hvguitest::FormItemTest;

// Checks how one form item turns its kind and value into an editor, and how edits come back as a
// value and signals. An item is given its kind by a constructor or a setter, build creates or
// replaces its widgets, and the tests read those widgets or act on them as a user would. listen
// starts the counting in m_values and m_ids, so its place before or after build decides whether
// signals from building would be seen.
TEST_F(FormItemTest, AnUnderscoredLabelShowsSpacesButSignalsTheLabelAsGiven) {
    HVFormItemQt item("Start_Date", "x", false);
    item.set_id(7);
    ASSERT_EQ(build(item), HVErrC_ok);
    // The underscore becomes a space on screen alone; the signal below still carries Start_Date.
    EXPECT_EQ(item.label_widget()->text(), QString("Start Date"));
    EXPECT_EQ(item.label_widget()->textFormat(), Qt::PlainText);
    listen(item);
    item.line_edit()->setText("y");
    ASSERT_EQ(m_values->count(), 1);
    EXPECT_EQ(m_values->at(0).at(0).toString(), QString("Start_Date"));
    EXPECT_EQ(m_values->at(0).at(1).toString(), QString("y"));
    ASSERT_EQ(m_ids->count(), 1);
    EXPECT_EQ(m_ids->at(0).at(0).toInt(), 7);
    EXPECT_EQ(item.value(), "y");
}

TEST_F(FormItemTest, BuildingShowsTheValueWithoutSignalling) {
    HVFormItemQt item("Name", "Anna", false);
    // Listening starts before the first build, so a signal sent while the field is being filled
    // would be counted.
    listen(item);
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_EQ(item.line_edit()->text(), QString("Anna"));
    item.set_value("Bea");
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_EQ(item.line_edit()->text(), QString("Bea"));
    EXPECT_EQ(m_values->count(), 0);
    EXPECT_EQ(m_ids->count(), 0);
}

TEST_F(FormItemTest, ACheckValueOfTwoShowsTickedAndBecomesOneSilently) {
    HVFormItemQt item("Done", false);
    item.set_value("2");
    listen(item);
    ASSERT_EQ(build(item), HVErrC_ok);
    ASSERT_NE(item.check_box(), nullptr);
    EXPECT_TRUE(item.check_box()->isChecked());
    // Building rewrites the value to match the box: "2" shows as ticked and is then held as "1",
    // without a signal, although the value has changed.
    EXPECT_EQ(item.value(), "1");
    EXPECT_EQ(m_values->count(), 0);
    // A user's click does signal, and from ticked it gives "0".
    item.check_box()->click();
    ASSERT_EQ(m_values->count(), 1);
    EXPECT_EQ(m_values->at(0).at(1).toString(), QString("0"));
    EXPECT_EQ(item.value(), "0");
}

TEST_F(FormItemTest, AnEmptyCheckValueShowsUnticked) {
    HVFormItemQt item;
    item.set_check("Done", true);
    // Replaces the true given just above, so the box has an empty text to interpret; building
    // turns it into "0".
    item.set_value("");
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_FALSE(item.check_box()->isChecked());
    EXPECT_EQ(item.value(), "0");
}

TEST_F(FormItemTest, AChoiceNotAmongTheChoicesKeepsTheBoxEntryAndTheValue) {
    HVFormItemQt item(HVFormItemQt::TypeChoice, "Colour", "mauve", {"red", "green", "blue"});
    listen(item);
    ASSERT_EQ(build(item), HVErrC_ok);
    QComboBox* box = item.combo_box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_FALSE(box->isEditable());
    // A combo box shows its first entry by itself, so the screen says red while the item still
    // holds mauve. The two agree again once a choice is made.
    EXPECT_EQ(box->currentText(), QString("red"));
    EXPECT_EQ(item.value(), "mauve");
    EXPECT_EQ(m_values->count(), 0);
    box->setCurrentIndex(2);
    ASSERT_EQ(m_values->count(), 1);
    EXPECT_EQ(m_values->at(0).at(1).toString(), QString("blue"));
    EXPECT_EQ(item.value(), "blue");
}

TEST_F(FormItemTest, AChoiceAmongTheChoicesIsMadeCurrent) {
    HVFormItemQt item(HVFormItemQt::TypeChoice, "Colour", "green", {"red", "green", "blue"});
    listen(item);
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_EQ(item.combo_box()->currentText(), QString("green"));
    // Making green current moves the box off its first entry, which must not look like a user's
    // choice.
    EXPECT_EQ(m_values->count(), 0);
    EXPECT_EQ(item.choices(), (std::vector<std::string>{"red", "green", "blue"}));
}

TEST_F(FormItemTest, TheTextWithCompletionsConstructorGivesTheFieldItsChoices) {
    HVFormItemQt item(HVFormItemQt::TypeText, "Name", "A", {"Anna", "Bea"});
    EXPECT_EQ(item.data_type(), HVFormItemQt::TypeText);
    ASSERT_EQ(build(item), HVErrC_ok);
    // The completer's entries are checked through its dump, where both names must turn up.
    std::ostringstream fieldCompleter;
    item.line_edit()->m_completer.dump(fieldCompleter, 0);
    EXPECT_NE(fieldCompleter.str().find("Anna"), std::string::npos) << fieldCompleter.str();
    EXPECT_NE(fieldCompleter.str().find("Bea"), std::string::npos);
}

TEST_F(FormItemTest, ANumberFieldAcceptsLetters) {
    HVFormItemQt item("Count", 1500, "%d");
    // The expected text comes from the same locale formatting, so the test does not depend on a
    // thousands separator.
    EXPECT_EQ(item.value(), HVLocale::instance()->format_integer(1500, "%d"));
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    // With the old text selected the typing replaces it; otherwise the number's digits would
    // remain in the value.
    item.line_edit()->selectAll();
    QTest::keyClicks(item.line_edit(), "abc");
    EXPECT_EQ(item.value(), "abc");
    // Typing three letters may signal more than once, so only the last signal is held to the full
    // text.
    ASSERT_GE(m_values->count(), 1);
    EXPECT_EQ(m_values->back().at(1).toString(), QString("abc"));
}

TEST_F(FormItemTest, EditingFinishedSignalsTheFieldTextAgain) {
    HVFormItemQt item("Name", "Anna", false);
    ASSERT_EQ(build(item), HVErrC_ok);
    listen(item);
    // Finishing an edit signals even when the text has not changed, so the field still says Anna.
    item.on_field_finished();
    ASSERT_EQ(m_values->count(), 1);
    EXPECT_EQ(m_values->at(0).at(1).toString(), QString("Anna"));
}

TEST_F(FormItemTest, AReadOnlyItemHasNoEditorAndShowsItsValueAsPlainText) {
    HVFormItemQt item("Note", "<b>bold</b>", true);
    ASSERT_EQ(build(item), HVErrC_ok);
    // With no editor there is nothing to focus, and take_focus reports that with false.
    EXPECT_EQ(item.editor(), nullptr);
    EXPECT_FALSE(item.take_focus());
    ASSERT_NE(item.value_label(), nullptr);
    // The tags must show as typed, which is why the label has to be in plain text format.
    EXPECT_EQ(item.value_label()->text(), QString("<b>bold</b>"));
    EXPECT_EQ(item.value_label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(item.value_label()->styleSheet(), QString("background: white;"));
    item.set_tooltip("tip");
    EXPECT_EQ(item.value_label()->toolTip(), QString("tip"));
    EXPECT_EQ(item.preferred_width(),
              item.label_widget()->sizeHint().width() + item.value_label()->sizeHint().width());
}

TEST_F(FormItemTest, TheToolTipGoesToTheEditor) {
    HVFormItemQt item("Name", "Anna", false);
    // Set before build there is no editor to receive it, and building does not make up for it, so
    // a tool tip has to be set after build.
    item.set_tooltip("lost");
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_TRUE(item.line_edit()->toolTip().isEmpty());
    item.set_tooltip("tip");
    EXPECT_EQ(item.line_edit()->toolTip(), QString("tip"));
}

TEST_F(FormItemTest, ADateTurnedReadOnlyLosesItsFieldAndGetsNewOnesBack) {
    HVFormItemQt item;
    item.set_date("When", "1 Jan 2026");
    ASSERT_EQ(build(item), HVErrC_ok);
    // The guards tell deleted widgets from hidden ones: they turn null if the switch to read-only
    // really removes the field and its button.
    QPointer<HVLineEditQt> field = item.line_edit();
    QPointer<QPushButton> browse = item.browse_button();
    ASSERT_FALSE(field.isNull());
    ASSERT_FALSE(browse.isNull());
    EXPECT_EQ(field->inline_widget(), browse.data());
    EXPECT_EQ(browse->icon().isNull(), false);

    item.set_read_only("When", "1 Jan 2026");
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_TRUE(field.isNull());
    EXPECT_TRUE(browse.isNull());
    EXPECT_EQ(item.line_edit(), nullptr);
    EXPECT_EQ(item.browse_button(), nullptr);
    ASSERT_NE(item.value_label(), nullptr);

    item.set_date("When", "2 Jan 2026");
    ASSERT_EQ(build(item), HVErrC_ok);
    // The way back removes the value label too, so an item does not keep the widgets of its former
    // kind.
    EXPECT_EQ(item.value_label(), nullptr);
    ASSERT_NE(item.line_edit(), nullptr);
    ASSERT_NE(item.browse_button(), nullptr);
    EXPECT_EQ(item.line_edit()->text(), QString("2 Jan 2026"));
    // The new button must sit inside the new field, as the first one did in the old field.
    EXPECT_EQ(item.line_edit()->inline_widget(), item.browse_button());
}

TEST_F(FormItemTest, OnlyDatesLocationsAndFilesGetABrowseButton) {
    struct Case {
        const char* name;
        std::function<void(HVFormItemQt&)> setUp;
        bool browse;
    } cases[] = {
        {"text", [](HVFormItemQt& i) { i.set_text("F", ""); }, false},
        {"integer", [](HVFormItemQt& i) { i.set_integer("F", 0, "%d"); }, false},
        {"real", [](HVFormItemQt& i) { i.set_real("F", 1.5, "%g"); }, false},
        {"date", [](HVFormItemQt& i) { i.set_date("F", ""); }, true},
        {"duration", [](HVFormItemQt& i) { i.set_duration("F", HVDuration()); }, false},
        {"location", [](HVFormItemQt& i) { i.set_location("F", HVGeoPoint()); }, true},
        {"file", [](HVFormItemQt& i) { i.set_file("F", "", true, "", ""); }, true},
    };
    for (const Case& c : cases) {
        // A new item for each row of the table, so that no widgets are left over from the kind
        // before.
        HVFormItemQt item;
        c.setUp(item);
        ASSERT_EQ(build(item), HVErrC_ok) << c.name;
        EXPECT_NE(item.line_edit(), nullptr) << c.name;
        // Compares presence with the expected flag, so a surplus button fails just as a lacking
        // one does.
        EXPECT_EQ(item.browse_button() != nullptr, c.browse) << c.name;
    }
}

TEST_F(FormItemTest, NinetyMinutesShowAsHoursAndMinutes) {
    HVFormItemQt item("Length", HVDuration::from_seconds(90 * 60));
    EXPECT_EQ(item.data_type(), HVFormItemQt::TypeDuration);
    // 90 * 60 = 5400 seconds, which is one hour and 30 minutes; the hour is padded to two digits
    // and no seconds are shown.
    EXPECT_EQ(item.value(), "01:30");
}

TEST_F(FormItemTest, ALocationAtAltitudeZeroShowsLatitudeAndLongitudeOnly) {
    HVGeoPoint point;
    point.set_latitude(51.5);
    point.set_longitude(-0.25);
    point.set_altitude(0);
    HVFormItemQt item("Place", point);
    // The flag picks the axis: true for the latitude, false for the longitude.
    EXPECT_EQ(item.value(),
              HVGeoPoint::format_coordinate(51.5, true) + ", " + HVGeoPoint::format_coordinate(-0.25, false));
    point.set_altitude(100);
    item.set_location("Place", point);
    // Checks the start of the text alone. The comma after the longitude shows that a third part
    // follows at altitude 100, while its format is left open.
    EXPECT_EQ(item.value().rfind(HVGeoPoint::format_coordinate(51.5, true) + ", " +
                                     HVGeoPoint::format_coordinate(-0.25, false) + ", ",
                                 0),
              0u)
        << item.value();
}

TEST_F(FormItemTest, LabelsGoBesideOrAboveTheirFields) {
    HVFormItemQt beside("A", "1", false);
    HVFormItemQt above("B", "2", false);
    ASSERT_EQ(build(beside, 3, 2), HVErrC_ok);
    ASSERT_EQ(build(above, 3, 1), HVErrC_ok);
    EXPECT_EQ(cell(beside.label_widget()), "3,0");
    EXPECT_EQ(cell(beside.line_edit()), "3,1");
    // With labels above, an item takes two grid rows, so row 3 becomes 2 * 3 = 6 for the label and
    // 7 for the field.
    EXPECT_EQ(cell(above.label_widget()), "6,0");
    EXPECT_EQ(cell(above.line_edit()), "7,0");
}

TEST_F(FormItemTest, RowHeightsFollowTheArrangement) {
    HVFormItemQt item("Name", "Anna", false);
    ASSERT_EQ(build(item), HVErrC_ok);
    const int label = item.label_widget()->sizeHint().height();
    const int field = item.line_edit()->sizeHint().height();
    // Two rows, each with the spacing of 3. A label of 16 and a field of 22 give 16 + 22 + 6 = 44.
    EXPECT_EQ(item.row_height(1, 3), label + field + 6);
    // One shared row is as high as the taller widget plus one spacing: with the same sizes, 3 + 22
    // = 25.
    EXPECT_EQ(item.row_height(2, 3), 3 + std::max(label, field));
    EXPECT_EQ(item.preferred_width(), item.label_widget()->sizeHint().width() + item.line_edit()->sizeHint().width());
}

TEST_F(FormItemTest, TheFieldTakesTheFormsWidth) {
    HVFormItemQt item("Name", "Anna", false);
    // Set before build, which applies the width to the field it creates.
    item.set_field_width(150);
    ASSERT_EQ(build(item), HVErrC_ok);
    EXPECT_EQ(item.line_edit()->minimumWidth(), 150);
}

TEST_F(FormItemTest, TheDumpListsTheFieldsInOrder) {
    HVFormItemQt item(HVFormItemQt::TypeChoice, "Colour", "red", {"red", "blue"});
    std::ostringstream out;
    item.dump(out, 0);
    const std::string text = out.str();
    size_t at = 0;
    for (const char* row : {"HVFormItemQt", "dataType", "label", "value", "completer", "isFile", "pathFilter",
                            "pathStartDir", "choice[0]", "choice[1]", "fieldWidth", "fieldHeight",
                            "signalFinalEdit"}) {
        // The search starts where the previous name was found, so a name that is present but out
        // of order counts as lacking.
        const size_t found = text.find(row, at);
        ASSERT_NE(found, std::string::npos) << row << "\n" << text;
        at = found;
    }
}
