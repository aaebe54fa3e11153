// The serving-size dialog: its table of common serves, typed serves and the results it leaves.
#include "LibCore/maths/hvunits.h"
#include "LibGui/qt/widget/hvcomboboxqt.h"
#include "LibVezaz/qt/cal/tests/choosertestsupport.h"

#include <fstream>

using chooser::click_row;
using chooser::row_named;
using chooser::tree_of;
using chooser::type_text;
using hvtypeedittest::box_button;
using hvtypeedittest::click;

namespace {

// Unit ids as HVDServeSizeQt::units() reports them. The tests also hand them to run_serve as the
// unit the dialog opens with. Kilograms are looked up by name instead.
const int kGram = 100;
const int kMillilitre = 202;

// Each test goes through run_serve with a size, a serve name, a unit id, a specific gravity (0 for
// none) and the steps to do in the open dialog. The steps must end by closing it, with a row click
// or a button. Afterwards result tells how it closed, while the chosen serve is read from the
// static getters of HVDServeSizeQt. These belong to no single dialog, so they have to be checked
// before the next run_serve.
class ServeSize : public chooser::ChooserTest {
protected:
    static HVTreeWidgetQt* serves(QWidget* dialog) { return tree_of(dialog, "serveList"); }
    // The lookup goes by Qt object name, and findChild gives null when no child of that type has
    // the name, so these strings must follow the dialog's own.
    static HVLineEditQt* field(QWidget* dialog, const char* name) { return dialog->findChild<HVLineEditQt*>(name); }
    static HVComboBoxQt* units(QWidget* dialog) { return dialog->findChild<HVComboBoxQt*>("unitsCombo"); }
    // Keeps the combo's order, so a comparison with the result checks the order of the units as
    // well as their presence.
    static std::vector<std::string> unit_names(QWidget* dialog) {
        std::vector<std::string> names;
        for (int i = 0; i < units(dialog)->count(); ++i) names.push_back(units(dialog)->itemText(i).toStdString());
        return names;
    }
};

TEST_F(ServeSize, ListsTheTwentyCommonServesAsTheyAreWritten) {
    std::ifstream golden(std::string(HV_TEST_DATA_DIR) + "/calchooser/serves.txt");
    std::vector<std::string> expected;
    // Each line of the golden file is one row, so a blank line in it would count as a row too.
    for (std::string line; std::getline(golden, line);) expected.push_back(line);
    // Stops here if the file can't be opened, because the loop above then reads nothing and leaves
    // expected empty.
    ASSERT_EQ(expected.size(), 20u);
    std::vector<std::string> shown;
    QStringList headers;
    ASSERT_EQ(run_serve(100, "Bowl", kGram, 1, [&](HVDServeSizeQt* dialog) {
                  HVTreeWidgetQt* list = serves(dialog);
                  for (int c = 0; c < list->columnCount(); ++c) headers << list->headerItem()->text(c);
                  for (int r = 0; r < list->topLevelItemCount(); ++r) {
                      const QTreeWidgetItem* row = list->topLevelItem(r);
                      // The four columns are joined as Serve|Comment|Size|Units, which is the form
                      // a line of the golden file must have.
                      shown.push_back(
                          QStringList({row->text(0), row->text(1), row->text(2), row->text(3)}).join('|').toStdString());
                  }
                  EXPECT_EQ(dialog->windowTitle(), "Serving Size");
                  // Cancelling does not make run_serve fail: it still returns HVErrC_ok, and the
                  // cancel itself shows only in result.
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(headers, QStringList({"Serve", "Comment", "Size", "Units"}));
    EXPECT_EQ(shown, expected);
}

TEST_F(ServeSize, AClickOnBiscuitTakesFifteenGramsAndCloses) {
    ASSERT_EQ(run_serve(100, "Bowl", kGram, 0, [&](HVDServeSizeQt* dialog) {
                  // The click alone takes the serve and closes the dialog; no step presses Ok.
                  click_row(serves(dialog), row_named(serves(dialog), "Biscuit"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    // A serve in grams needs no gravity, so with gravity 0 the weight equals the serving: 15 and
    // 15.
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::weight(), 15);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::serving(), 15);
    // The name of the clicked row replaces the "Bowl" the dialog was opened with.
    EXPECT_EQ(HVDServeSizeQt::serving_name(), "Biscuit");
    EXPECT_EQ(HVDServeSizeQt::units(), kGram);
}

TEST_F(ServeSize, AGlassOfAFoodWithSpecificGravityWeighsItsVolumeTimesTheGravity) {
    ASSERT_EQ(run_serve(100, "", kGram, 1.03, [&](HVDServeSizeQt* dialog) {
                  QTreeWidgetItem* glass = nullptr;
                  // The search goes by the Comment column, not by the serve's name. The loop does
                  // not stop at a match, so the last matching row would win.
                  for (QTreeWidgetItemIterator it(serves(dialog)); *it; ++it)
                      if ((*it)->text(1) == "Glass (average)") glass = *it;
                  click_row(serves(dialog), glass);
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::serving(), 200);
    // The unit follows the clicked row: the dialog opened in grams and ends in millilitres.
    EXPECT_EQ(HVDServeSizeQt::units(), kMillilitre);
    // 200 ml times 1.03 gives 206 g. The tolerance allows for rounding, as 1.03 has no exact
    // binary form.
    EXPECT_NEAR(HVDServeSizeQt::weight(), 206, 1e-9);
}

TEST_F(ServeSize, VolumesAreOfferedOnlyWithASpecificGravity) {
    std::vector<std::string> without, with;
    // Starts as true so that the check at the end passes only if the steps really found the row
    // disabled.
    bool mlRowEnabled = true;
    ASSERT_EQ(run_serve(100, "Bowl", kGram, 0, [&](HVDServeSizeQt* dialog) {
                  without = unit_names(dialog);
                  QTreeWidgetItem* cup = row_named(serves(dialog), "Cup");
                  mlRowEnabled = !cup->isDisabled();
                  // A serve in a unit the food cannot take does nothing.
                  click_row(serves(dialog), cup);
                  // Checked before Cancel is pressed, since after that the dialog would be closing
                  // anyway.
                  EXPECT_FALSE(dialog->is_closing());
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    // The same opening with gravity 1.2 instead of 0, so any difference in the units comes from
    // the gravity.
    ASSERT_EQ(run_serve(100, "Bowl", kGram, 1.2, [&](HVDServeSizeQt* dialog) {
                  with = unit_names(dialog);
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(without, (std::vector<std::string>{"g", "mg", "ug", "kg", "lb", "oz"}));
    EXPECT_FALSE(mlRowEnabled);
    // The volume units follow the six weight units, which keep their places.
    EXPECT_EQ(with, (std::vector<std::string>{"g", "mg", "ug", "kg", "lb", "oz", "l", "cl", "ml", "qt", "gl", "pt"}));
}

TEST_F(ServeSize, TypedSizesAreReadAsPlainNumbersWithAPoint) {
    struct Case {
        const char* typed;
        double serving;
    };
    // Only "2.5" counts as a number. A decimal comma gives 0 rather than 1 or 1.5, and "nan" must
    // also give 0, although common number parsers accept it as a value.
    const Case cases[] = {{"2.5", 2.5}, {"1,5", 0}, {"a lot", 0}, {"", 0}, {"nan", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(run_serve(1, "Cup", kGram, 0, [&](HVDServeSizeQt* dialog) {
                      type_text(field(dialog, "sizeField"), c.typed);
                      // findText gives -1 for an absent name, which would leave the combo with no
                      // choice; the unit check at the end of the loop guards against that.
                      units(dialog)->setCurrentIndex(units(dialog)->findText("kg"));
                      click(box_button(dialog, "Ok"));
                  }),
                  HVErrC_ok);
        // Text that can't be read does not block Ok: the dialog still closes with HVErrC_ok and a
        // serving of 0.
        EXPECT_EQ(result, HVErrC_ok);
        EXPECT_DOUBLE_EQ(HVDServeSizeQt::serving(), c.serving);
        // The weight is in grams whatever the unit: 2.5 kg gives 2500, and an unreadable size
        // gives 0.
        EXPECT_DOUBLE_EQ(HVDServeSizeQt::weight(), c.serving * 1000);
        EXPECT_EQ(HVDServeSizeQt::units(), HVUnits::unit_from_name("kg"));
    }
}

// The dialog draws itself again a moment after it opens and when it is
// refreshed: the typed serve and the chosen unit stay, and Ok takes them.
TEST_F(ServeSize, ARedrawKeepsTheTypedServeForOk) {
    // Opens with values that differ from everything typed below, so a redraw that went back to
    // them would be noticed.
    ASSERT_EQ(run_serve(1, "Cup", kGram, 0, [&](HVDServeSizeQt* dialog) {
                  type_text(field(dialog, "sizeField"), "2.5");
                  type_text(field(dialog, "serveNameField"), "Mug");
                  units(dialog)->setCurrentIndex(units(dialog)->findText("kg"));
                  // Asks for the redraw directly, so it surely comes after the typing and before
                  // Ok.
                  EXPECT_EQ(dialog->update_display_all(true), HVErrC_ok);
                  EXPECT_EQ(field(dialog, "sizeField")->text(), "2.5");
                  EXPECT_EQ(field(dialog, "serveNameField")->text(), "Mug");
                  EXPECT_EQ(units(dialog)->currentText(), "kg");
                  click(box_button(dialog, "Ok"));
              }),
              HVErrC_ok);
    EXPECT_EQ(result, HVErrC_ok);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::serving(), 2.5);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::weight(), 2500);
    EXPECT_EQ(HVDServeSizeQt::serving_name(), "Mug");
    EXPECT_EQ(HVDServeSizeQt::units(), HVUnits::unit_from_name("kg"));
}

TEST_F(ServeSize, AnEmptyNameShowsServeAndCancelKeepsWhatOpenGave) {
    QString name, size, unit;
    ASSERT_EQ(run_serve(123.456789, "", kMillilitre, 1, [&](HVDServeSizeQt* dialog) {
                  name = field(dialog, "serveNameField")->text();
                  size = field(dialog, "sizeField")->text();
                  unit = units(dialog)->currentText();
                  // This size must be dropped by Cancel; the serving below is still the one given
                  // at opening.
                  type_text(field(dialog, "sizeField"), "9");
                  click(box_button(dialog, "Cancel"));
              }),
              HVErrC_ok);
    EXPECT_EQ(name, "Serve");
    // The field shows six significant digits, while serving() below still returns the full
    // 123.456789.
    EXPECT_EQ(size, "123.457");
    EXPECT_EQ(unit, "ml");
    EXPECT_EQ(result, HVErrC_okCancel);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::weight(), 1);
    EXPECT_DOUBLE_EQ(HVDServeSizeQt::serving(), 123.456789);
    EXPECT_EQ(HVDServeSizeQt::serving_name(), "Serve");
    EXPECT_EQ(HVDServeSizeQt::units(), kMillilitre);
}

}  // namespace
