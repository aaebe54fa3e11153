// The query result table: the user's selection as rows and records, the three
// signals, selection by record id, and the CSV export.
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/qt/hvqueryresultqt.h"
#include "LibGui/base/data/hvcolour.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/guitestsupport.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using hvguitest::ModalAnswerer;

namespace {

// A result of three columns whose rows carry the given first records (-1:
// a row without records), as a query run leaves it.
class ResultTable : public ::testing::Test {
protected:
    // Each cell of a row carries the row number as its row id, while the records come from the
    // argument and go into a separate list. With {40, -1}, row 0 has row id 0 and record 40, and
    // row 1 has row id 1 and no record. Keeping the two numbers apart lets a test tell a row
    // selection from a record selection.
    void fill(const std::vector<int>& records) {
        m_result.set_column_header(HVTableEntry("Name", HVId(), HVColour(0, 0, 0, 100), -1), 0);
        m_result.set_column_header(HVTableEntry("Place", HVId(), HVColour(0, 0, 0, 100), -1), 1);
        m_result.set_column_header(HVTableEntry("Rank", HVId(), HVColour(0, 0, 0, 100), -1), 2);
        for (int row = 0; row < static_cast<int>(records.size()); ++row) {
            const HVId rowId(row, -1, -1);
            const std::string name = "n" + std::to_string(row);
            m_result.set_cell(HVTableEntry(name, rowId, HVColour(100, 100, 100, 100), -1), 0, row);
            m_result.set_cell(HVTableEntry("p" + std::to_string(row), rowId, HVColour(100, 100, 100, 100), -1), 1,
                              row);
            // Rank falls as Name rises: row 0 gets "9" and row 1 gets "8".
            m_result.set_cell(HVTableEntry(std::to_string(9 - row), rowId, HVColour(100, 100, 100, 100), -1), 2, row);
            // The row gets its list even when it has no records, so the lists stay in step with
            // the rows: one add_row_ids call for each row, in row order. The list is handed over
            // by pointer and is not deleted here.
            auto* ids = new HVQueryId();
            if (records[row] >= 0) ids->add(HVId(records[row], -1, -1));
            m_result.add_row_ids(ids);
        }
        // The cells reach the table widget only through this call, so it comes after the last row.
        // A failed ASSERT leaves fill() alone; the test body goes on.
        ASSERT_EQ(m_result.fill_table(), HVErrC_ok);
    }
    HVTableWidgetQt* table() { return m_result.table(); }
    // The user's click on a cell, with Ctrl to add to the selection.
    void click(int row, int column, bool add) {
        // Row and column are places in the table as it is shown now, not row ids, which matters
        // after a sort. The rectangle is in viewport coordinates, so the click must go to the
        // viewport and not to the table. Call show() first, so that the cell has a real place on
        // screen.
        const QRect cell = table()->visualItemRect(table()->item(row, column));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier,
                          cell.center());
    }
    // Needed by the tests that click. The wait lets the window be exposed and laid out before a
    // cell's rectangle is read.
    void show() {
        m_result.QWidget::resize(600, 400);
        m_result.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_result));
    }

    // Must stay above m_result. Members are built in the order they are declared and destroyed in
    // reverse, and a Qt widget needs the application both when it is built and when it goes.
    hvguitest::TestAppQt m_app;
    HVQueryResultQt m_result{nullptr};
};

}  // namespace

TEST_F(ResultTable, TheFormIsBuiltAsTheDesignerBuildsIt) {
    EXPECT_EQ(m_result.objectName(), "HVQueryResultQt");
    EXPECT_EQ(m_result.windowTitle(), "Form");
    ASSERT_EQ(table()->objectName(), "table");
    EXPECT_TRUE(table()->isSortingEnabled());
    EXPECT_EQ(table()->m_colSpec.mode(), 1);
    EXPECT_FALSE(m_result.use_row_headers());
    EXPECT_EQ(m_result.row_selection()->size(), 0);
    EXPECT_EQ(m_result.id_selection()->size(), 0);
}

// The second click adds another cell of the row that is already selected. Both clicks emit all
// three signals, hence the counts of 2, but the lists still hold row 1 and record 41 a single
// time.
TEST_F(ResultTable, CellsOfOneRowSelectThatRowAndItsRecordOnce) {
    fill({40, 41, 42});
    show();
    // The spies start after fill() and show(), so they count just what the two clicks emit.
    QSignalSpy ids(&m_result, &HVQueryResultQt::idSelected);
    QSignalSpy rows(&m_result, &HVQueryResultQt::rowSelected);
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    click(1, 0, false);
    click(1, 2, true);
    ASSERT_EQ(m_result.row_selection()->size(), 1);
    EXPECT_EQ(m_result.row_selection()->first(), HVId(1, -1, -1));
    ASSERT_EQ(m_result.id_selection()->size(), 1);
    EXPECT_EQ(m_result.id_selection()->first(), HVId(41, -1, -1));
    ASSERT_EQ(rows.count(), 2);
    // rowSelected carries the plain row number, while row_selection() holds the same row as an
    // HVId.
    EXPECT_EQ(rows.last().at(0).toInt(), 1);
    ASSERT_EQ(ids.count(), 2);
    EXPECT_EQ(ids.last().at(0).value<HVId>(), HVId(41, -1, -1));
    ASSERT_EQ(lists.count(), 2);
    EXPECT_EQ(lists.last().at(0).value<HVIdList>().size(), 1);
}

// Rows 0 and 1 share record 40, so selecting both gives two rows but one record. The row list and
// the record list may therefore differ in length and must not be matched up by index.
TEST_F(ResultTable, RowsOfOneRecordListItOnce) {
    fill({40, 40, 42});
    show();
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    click(0, 0, false);
    click(1, 1, true);
    EXPECT_EQ(m_result.row_selection()->size(), 2);
    ASSERT_EQ(lists.count(), 2);
    const HVIdList last = lists.last().at(0).value<HVIdList>();
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last.first(), HVId(40, -1, -1));
}

// Without a record idSelected stays silent, but rowSelected still reports row 0 and idsSelected
// still comes, with an empty list. A receiver of idsSelected has to expect that empty list.
TEST_F(ResultTable, ARowWithoutRecordsIsSelectedWithoutARecord) {
    fill({-1, 41});
    show();
    QSignalSpy ids(&m_result, &HVQueryResultQt::idSelected);
    QSignalSpy rows(&m_result, &HVQueryResultQt::rowSelected);
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    click(0, 1, false);
    EXPECT_EQ(m_result.row_selection()->size(), 1);
    EXPECT_EQ(m_result.id_selection()->size(), 0);
    EXPECT_EQ(ids.count(), 0);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.first().at(0).toInt(), 0);
    ASSERT_EQ(lists.count(), 1);
    EXPECT_EQ(lists.first().at(0).value<HVIdList>().size(), 0);
}

TEST_F(ResultTable, ClearingTheSelectionEmptiesBothListsAndEmitsNothing) {
    fill({40, 41});
    show();
    click(0, 0, false);
    // Created after the click, so that only what clearSelection() emits would be counted.
    QSignalSpy ids(&m_result, &HVQueryResultQt::idSelected);
    QSignalSpy rows(&m_result, &HVQueryResultQt::rowSelected);
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    table()->clearSelection();
    EXPECT_EQ(m_result.row_selection()->size(), 0);
    EXPECT_EQ(m_result.id_selection()->size(), 0);
    // Counts cannot be negative, so a sum of 0 means that none of the three signals came.
    EXPECT_EQ(ids.count() + rows.count() + lists.count(), 0);
}

// The rows follow the cells' row ids, not their places, once the user sorted.
TEST_F(ResultTable, ASortedTableSelectsTheRowItShowsAndARefillKeepsTheSort) {
    fill({40, 41, 42});
    show();
    // Descending by name puts n2, n1, n0 at places 0, 1, 2. The click on place 0 must then give
    // row id 2 and record 42, not row id 0 and record 40.
    table()->sortItems(0, Qt::DescendingOrder);
    ASSERT_EQ(table()->item(0, 0)->text(), "n2");
    click(0, 0, false);
    EXPECT_EQ(m_result.row_selection()->first(), HVId(2, -1, -1));
    EXPECT_EQ(m_result.id_selection()->first(), HVId(42, -1, -1));
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    // Filling again must put back both the order and the selection without emitting idsSelected,
    // because the user has chosen nothing new.
    ASSERT_EQ(m_result.fill_table(), HVErrC_ok);
    EXPECT_EQ(lists.count(), 0);
    EXPECT_EQ(table()->item(0, 0)->text(), "n2");
    // The click went to column 0 and the check reads column 1, so after the refill the selection
    // covers more of the row than the clicked cell. Place 2 shows n0, which was not selected.
    EXPECT_TRUE(table()->item(0, 1)->isSelected());
    EXPECT_FALSE(table()->item(2, 1)->isSelected());
}

// Nothing is clicked here, so the window need not be shown. Record 40 belongs to rows 0 and 2, and
// both are listed in row order.
TEST_F(ResultTable, SelectingByRecordPicksTheRowsOfThatRecord) {
    fill({40, 41, 40});
    HVIdList wanted;
    wanted.append(HVId(40, -1, -1));
    m_result.select_ids(wanted);
    ASSERT_EQ(m_result.row_selection()->size(), 2);
    EXPECT_EQ(m_result.row_selection()->at(0), HVId(0, -1, -1));
    EXPECT_EQ(m_result.row_selection()->at(1), HVId(2, -1, -1));
    QSignalSpy lists(&m_result, &HVQueryResultQt::idsSelected);
    // The items are checked after this refill, which carries the selection made by select_ids()
    // onto the table without a signal.
    ASSERT_EQ(m_result.fill_table(), HVErrC_ok);
    EXPECT_EQ(lists.count(), 0);
    EXPECT_TRUE(table()->item(2, 2)->isSelected());
    EXPECT_FALSE(table()->item(1, 2)->isSelected());
}

// Record 99 is on no row, so the row list is empty while the record list keeps 99. An empty row
// selection thus does not mean an empty record selection.
TEST_F(ResultTable, SelectingAnUnknownRecordKeepsItButNoRow) {
    fill({40, 41});
    HVIdList wanted;
    wanted.append(HVId(99, -1, -1));
    m_result.select_ids(wanted);
    EXPECT_EQ(m_result.row_selection()->size(), 0);
    ASSERT_EQ(m_result.id_selection()->size(), 1);
    EXPECT_EQ(m_result.id_selection()->first(), HVId(99, -1, -1));
}

TEST_F(ResultTable, ANamedExportWritesAtOnce) {
    fill({40, 41});
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.csv").toStdString();
    ModalAnswerer none;
    int status = -1;
    // The answerer has no answers queued, and the 0 says that no dialog came up; the exports
    // without a name give 1.
    EXPECT_EQ(none.run([&] { status = m_result.export_csv(path); }), 0);
    EXPECT_EQ(status, HVErrC_ok);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every value is quoted and followed by a comma, the last one too, and the header line has the
    // same form as the rows. Rank is 9 - 0 = 9 and 9 - 1 = 8.
    EXPECT_EQ(file.readAll().toStdString(),
              "\"Name\",\"Place\",\"Rank\",\n\"n0\",\"p0\",\"9\",\n\"n1\",\"p1\",\"8\",\n");
}

TEST_F(ResultTable, AnExportThatCannotBeWrittenIsReturned) {
    fill({40});
    // A plain file where the folder should be: no one, root included, can write there.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string path = dir.filePath("blocker/out.csv").toStdString();
    const int status = m_result.export_csv(path);
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(current_user_message(), "Could not create the file " + path);
    // The error object is shared by the whole program, so its details are cleared here and do not
    // reach a later test.
    HVError::instance()->clear_details();
}

TEST_F(ResultTable, AnExportWithoutANameAsksForTheFile) {
    fill({40});
    QTemporaryDir dir;
    std::string title;
    ModalAnswerer answerer;
    answerer.then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle().toStdString();
        // The name typed below has no folder, so the dialog's directory decides where the file
        // goes.
        dialog->setDirectory(dir.path());
        // This is the object name of the name field inside Qt's own file dialog; a native dialog
        // has no such child.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText("picked.csv");
        QTest::keyClick(field, Qt::Key_Return);
        // Return normally closes the dialog. If it is still open it is rejected, so that the modal
        // loop ends and the checks fail instead of the test hanging.
        if (dialog->isVisible()) dialog->reject();
    });
    int status = -1;
    EXPECT_EQ(answerer.run([&] { status = m_result.export_csv(""); }), 1);
    EXPECT_EQ(status, HVErrC_ok);
    EXPECT_EQ(title, "Export Query as CSV File");
    EXPECT_TRUE(QFile::exists(dir.filePath("picked.csv")));
}

TEST_F(ResultTable, ACancelledExportWritesNothing) {
    fill({40});
    ModalAnswerer answerer;
    answerer.then(hvguitest::close_it());
    int status = -1;
    EXPECT_EQ(answerer.run([&] { status = m_result.export_csv(""); }), 1);
    // Cancelling counts as success, so a caller cannot tell from the status whether a file was
    // written.
    EXPECT_EQ(status, HVErrC_ok);
}

TEST_F(ResultTable, TheDumpListsBothSelectionsAboveTheResult) {
    fill({40});
    std::ostringstream out;
    m_result.dump(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the name.
    EXPECT_EQ(text.rfind("HVQueryResultQt", 0), 0u);
    EXPECT_NE(text.find("rowSelected"), std::string::npos);
    EXPECT_NE(text.find("idSelected"), std::string::npos);
    // The line end in the search text keeps it from matching "HVQueryResultQt" at the top of the
    // dump.
    EXPECT_LT(text.find("Base Class"), text.find("HVQueryResult\n"));
}
