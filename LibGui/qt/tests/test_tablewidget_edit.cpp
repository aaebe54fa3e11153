// Line-edit cells, cell texts and the Return key.
#include "LibGui/qt/widget/hvlineeditqt.h"
#include "LibGui/qt/tests/tablewidgettestsupport.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using hvguitest::make_table;
using hvguitest::table_entry;

namespace {

using TableEdit = hvguitest::TableWindow;

// Puts line edits into table cells and follows typing, focus and the Return key through the table.
// An edit carries its row, column and id, with which the table turns a plain text change into a
// signal that names the place. Texts are read and set alike for items and edits, except that the
// cell in use is left alone. Return reports the current cell and then, depending on a switch, goes
// on to the dialog or clears the current cell.
HVLineEditQt* edit_at(HVTableWidgetQt* table, int row, int column) {
    return qobject_cast<HVLineEditQt*>(table->cellWidget(row, column));
}

// The place is kept on the edit as the properties Row and Col. cell_id and cell_text answer for
// such a cell as for a plain one, and the last argument makes the edit read-only.
TEST_F(TableEdit, AnEditCellCarriesItsPlaceAndId) {
    table->setRowCount(2);
    table->setColumnCount(2);
    QWidget* widget = table->add_edit_cell(1, 0, HVId(5, 2, 1), "caf\xc3\xa9", false);
    HVLineEditQt* edit = edit_at(table, 1, 0);
    ASSERT_EQ(widget, edit);
    EXPECT_EQ(edit->get_text(), "caf\xc3\xa9");
    EXPECT_EQ(edit->property("Row").toInt(), 1);
    EXPECT_EQ(edit->property("Col").toInt(), 0);
    EXPECT_EQ(table->cell_id(1, 0), HVId(5, 2, 1));
    EXPECT_EQ(table->cell_text(1, 0), "caf\xc3\xa9");
    EXPECT_FALSE(edit->isReadOnly());
    table->add_edit_cell(0, 1, HVId(6), "shown", true);
    EXPECT_TRUE(edit_at(table, 0, 1)->isReadOnly());
}

// Each key sends a signal with the text so far, so "12" gives two, the last with the whole text.
TEST_F(TableEdit, TypingReportsRowColumnIdAndText) {
    table->setRowCount(1);
    table->setColumnCount(2);
    table->add_edit_cell(0, 1, HVId(9), "", false);
    QSignalSpy changed(table, &HVTableWidgetQt::text_changed);
    QSignalSpy entered(table, &HVTableWidgetQt::enterPressed);
    HVLineEditQt* edit = edit_at(table, 0, 1);
    edit->setFocus();
    QTest::keyClicks(edit, "12");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).toInt(), 0);
    EXPECT_EQ(changed.last().at(1).toInt(), 1);
    EXPECT_EQ(changed.last().at(2).value<HVId>(), HVId(9));
    EXPECT_EQ(changed.last().at(3).value<string>(), "12");
    QTest::keyClick(edit, Qt::Key_Return);
    // The edit reports first; the key then goes on to the table itself.
    ASSERT_GE(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 0);
    EXPECT_EQ(entered.at(0).at(1).toInt(), 1);
}

// Called directly, the slots have no sending edit to take a row and column from, so nothing may go
// out.
TEST_F(TableEdit, SignalsFromOtherSendersAreIgnored) {
    QSignalSpy changed(table, &HVTableWidgetQt::text_changed);
    QSignalSpy entered(table, &HVTableWidgetQt::enterPressed);
    table->field_changed("x");
    table->field_enter_pressed();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(entered.count(), 0);
}

// For a plain item the cell being edited is the current one, for a line edit the one with the
// keyboard focus. The neighbour takes the new text in both cases.
TEST_F(TableEdit, SetCellTextLeavesTheCellBeingEdited) {
    table->load_table(make_table({"A", "B"}, {"1"}, {{"x", "y"}}, {1}), HVIdList(), false, true);
    table->setCurrentCell(0, 0);
    table->set_cell_text(0, 0, "new");
    table->set_cell_text(0, 1, "new");
    EXPECT_EQ(table->cell_text(0, 0), "x");
    EXPECT_EQ(table->cell_text(0, 1), "new");

    table->setRowCount(2);
    table->add_edit_cell(1, 0, HVId(2), "mine", false);
    table->add_edit_cell(1, 1, HVId(3), "old", false);
    edit_at(table, 1, 0)->setFocus();
    // Focus depends on the window being active; without it the check for "mine" below would fail
    // for another reason.
    ASSERT_TRUE(edit_at(table, 1, 0)->hasFocus());
    table->set_cell_text(1, 0, "new");
    table->set_cell_text(1, 1, "new");
    EXPECT_EQ(table->cell_text(1, 0), "mine");
    EXPECT_EQ(table->cell_text(1, 1), "new");
}

// Both kinds of cell become current. A plain item gets Qt's editor, a child of the viewport that
// holds the cell's text; a line edit gets the focus.
TEST_F(TableEdit, EditCellOpensTheEditorOrFocusesTheEdit) {
    table->load_table(make_table({"A", "B"}, {"1", "2"}, {{"x", "y"}, {"", ""}}, {1, 2}), HVIdList(), false, true);
    table->edit_cell(0, 1);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 1);
    QLineEdit* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "y");
    // takeItem hands the item over to the caller, who has to delete it.
    delete table->takeItem(1, 0);
    table->add_edit_cell(1, 0, HVId(2), "e", false);
    table->edit_cell(1, 0);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_TRUE(edit_at(table, 1, 0)->hasFocus());
}

// A table in a dialog with a default button, as the query view has.
struct TableInDialog : ::testing::Test {
    QDialog dialog;
    HVTableWidgetQt* table;
    QPushButton* ok;
    // The dialog is declared first, as the table and the button need it as parent; it deletes
    // both.
    TableInDialog() : table(new HVTableWidgetQt(&dialog)), ok(new QPushButton("Ok", &dialog)) {
        QVBoxLayout* layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        layout->addWidget(ok);
        // A dialog clicks its default button for a Return that reaches it, so a click shows that
        // the table let the key through.
        ok->setDefault(true);
        dialog.resize(400, 300);
        table->load_table(make_table({"A"}, {"1", "2"}, {{"x"}, {"y"}}, {1, 2}), HVIdList(), true, true);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        table->setFocus();
        table->setCurrentCell(1, 0);
    }
};

// pass_enter is on from the start. One Return then gives both the report of cell (1, 0) and the
// click, and the current cell stays.
TEST_F(TableInDialog, PassEnterReportsTheCellAndLetsTheDialogHaveReturn) {
    QSignalSpy entered(table, &HVTableWidgetQt::enterPressed);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    EXPECT_TRUE(table->pass_enter());
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(entered.at(0).at(1).toInt(), 0);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_NE(table->currentItem(), nullptr);
}

// The key is still reported but stops at the table: Ok is not clicked, and the current cell and
// the selection are dropped.
TEST_F(TableInDialog, WithoutPassEnterReturnClearsTheCurrentCellOnly) {
    table->set_pass_enter(false);
    QSignalSpy entered(table, &HVTableWidgetQt::enterPressed);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(table->currentItem(), nullptr);
    EXPECT_TRUE(table->selectedItems().isEmpty());
}

// The keypad's Enter comes with a modifier and is not reported through enterPressed.
TEST_F(TableInDialog, ModifiedReturnIsTheBaseClasssKey) {
    QSignalSpy entered(table, &HVTableWidgetQt::enterPressed);
    QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(entered.count(), 0);
}

}  // namespace
