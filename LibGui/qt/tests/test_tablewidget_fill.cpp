// The table filled from a presentation table and refilled.
#include "LibGui/qt/widget/hvfitdelegateqt.h"
#include "LibGui/qt/tests/accessibletestsupport.h"
#include "LibGui/qt/tests/tablewidgettestsupport.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <cstdio>
#include <functional>
#include <sstream>

using hvguitest::make_table;
using hvguitest::table_entry;

namespace {

// Fills the table from a presentation table and checks what a refill keeps: current cell,
// selection, scroll position and sort. A fill runs between begin_fill, which notes the selection
// as ids, and end_fill; load_table does the whole and can set just the changed cells of a table
// still showing its last load. keep_last_fill tells whether the table can stay as it is. Tests
// reach m_selectedIds, m_currentCell and m_colSpec directly, and the last ones compare fitted
// sizes with those of Qt's delegate.
struct TableFill : hvguitest::TableWindow {
    // Rows with the ids 10, 11, ...; column 0 counts up, column 1 down.
    HVTable numbered(int rows) {
        std::vector<std::string> headers;
        std::vector<std::vector<std::string>> cells;
        std::vector<int> ids;
        for (int r = 0; r < rows; ++r) {
            headers.push_back(std::to_string(r + 1));
            char up[8];
            char down[8];
            // Leading zeros make the order of the texts that of the numbers, which the sort tests
            // need. With 4 rows, row 1 holds "001" and "003".
            std::snprintf(up, sizeof up, "%03d", r);
            std::snprintf(down, sizeof down, "%03d", rows - r);
            cells.push_back({up, down});
            ids.push_back(10 + r);
        }
        return make_table({"Up", "Down"}, headers, cells, ids);
    }
    // Goes row by row and left to right, the order of the expected lists. Each cell must hold an
    // item, as the pointer is used unchecked.
    std::vector<std::pair<int, int>> selected_cells() const {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (table->item(r, c)->isSelected()) cells.emplace_back(r, c);
        return cells;
    }
};

// The cells of a row share its id: 7 in row 0, 8 in row 1. A place outside the table gives a
// default id and an empty text.
TEST_F(TableFill, CellsHeadersAndIdsComeFromTheTable) {
    table->load_table(make_table({"A", "B"}, {"1", "2"}, {{"x", "y"}, {"z", "w"}}, {7, 8}), HVIdList(), true, true);
    ASSERT_EQ(table->columnCount(), 2);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "B");
    EXPECT_EQ(table->verticalHeaderItem(1)->text(), "2");
    EXPECT_EQ(table->cell_text(1, 0), "z");
    EXPECT_EQ(table->cell_id(1, 0), HVId(8));
    EXPECT_EQ(table->item_id(table->item(0, 1)), HVId(7));
    EXPECT_EQ(table->cell_id(5, 5), HVId());
    EXPECT_EQ(table->cell_text(5, 5), "");
}

// The picture-less button in the headers' corner says what it does.
TEST_F(TableFill, TheCornerButtonIsNamedForSelectingEveryCell) {
    table->load_table(make_table({"A", "B"}, {"1", "2"}, {{"x", "y"}, {"z", "w"}}, {7, 8}), HVIdList(), true, true);
    // The button is found by its type among the table's direct children; widgets in cells lie
    // under the viewport and are passed over.
    auto* corner = table->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(hvguitest::accessible_name(corner).toStdString(), "Select all");
    QTest::mouseClick(corner, Qt::LeftButton);
    EXPECT_EQ(table->selectedItems().size(), 4);
}

TEST_F(TableFill, FlagsFollowReadOnlyAndSelectable) {
    struct Case {
        bool readOnly;
        bool selectable;
        Qt::ItemFlags flags;
    };
    // Selectable brings enabled with it. A cell that is neither selectable nor editable has no
    // flags at all, and one that is only editable has that flag alone.
    const Case cases[] = {
        {true, true, Qt::ItemIsEnabled | Qt::ItemIsSelectable},
        {false, true, Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable},
        {true, false, Qt::NoItemFlags},
        {false, false, Qt::ItemIsEditable},
    };
    for (const Case& c : cases) {
        table->load_table(make_table({"A"}, {"1"}, {{"x"}}, {1}), HVIdList(), c.readOnly, c.selectable);
        // Compared whole, because a new QTableWidgetItem comes with further flags, such as those
        // for dragging and dropping, which must be gone.
        EXPECT_EQ(table->item(0, 0)->flags(), c.flags) << c.readOnly << c.selectable;
        // Headers are read-only.
        EXPECT_FALSE(table->horizontalHeaderItem(0)->flags() & Qt::ItemIsEditable);
    }
}

// A colour part is scaled by 255/100: 50 gives 127.5, cut to 127, and 100 gives 255. The fourth
// part, 20, has no effect on the background, which stays opaque.
TEST_F(TableFill, ColoursAreScaledAndAlwaysOpaque) {
    HVTable source;
    source.set_column_header(table_entry("A"), 0);
    source.set_row_header(table_entry("1"), 0);
    source.set_cell(table_entry("x", HVId(1), HVColour(50, 100, 0, 20)), 0, 0);
    table->load_table(source, HVIdList(), true, true);
    const QColor colour = table->item(0, 0)->background().color();
    EXPECT_EQ(colour, QColor(127, 255, 0, 255));
}

// The id's second number is the column: HVId(10, 1) selects column 1 of row 0, while the -1 of
// HVId(12, -1) selects row 2 in both columns.
TEST_F(TableFill, SelectedIdsSelectTheirCellsAndNegativeSequencesEveryColumn) {
    HVIdList selected;
    selected.append(HVId(10, 1));
    selected.append(HVId(12, -1));
    table->load_table(numbered(4), selected, true, true);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {2, 0}, {2, 1}};
    EXPECT_EQ(selected_cells(), expected);
    // The list holds the ids as given, two here, and not one for each of the three selected cells.
    EXPECT_EQ(table->m_selectedIds.size(), 2);
}

// The current cell is found again by id and column, as its row depends on the sort. The source
// delivers its rows unsorted, so the refill has to sort them again by the same column and
// direction.
TEST_F(TableFill, ARefillKeepsCurrentCellScrollAndSort) {
    table->setSortingEnabled(true);
    table->load_table(numbered(60), HVIdList(), true, true);
    // Down runs from 060 to 001, so ascending order moves source row r to row 59 - r: 30 goes to
    // 29.
    table->sortItems(1, Qt::AscendingOrder);
    // Row id 40 (Down "030") is now at row 29.
    table->setCurrentCell(29, 1);
    ASSERT_EQ(table->cell_id(29, 1), HVId(40));
    // Set after the current cell, because making a cell current can scroll it into view.
    table->verticalScrollBar()->setValue(20);

    table->load_table(numbered(60), HVIdList(), true, true);
    ASSERT_NE(table->currentItem(), nullptr);
    EXPECT_EQ(table->item_id(table->currentItem()), HVId(40));
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_EQ(table->verticalScrollBar()->value(), 20);
    EXPECT_TRUE(table->isSortingEnabled());
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(table->cell_text(0, 1), "001");
}

// The indicator set on the empty table is not followed: the fill sorts by column 0 and "000" comes
// first.
TEST_F(TableFill, SortingOnAnEmptyTableSortsByTheFirstColumnAfterTheFill) {
    table->setSortingEnabled(true);
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    table->load_table(numbered(3), HVIdList(), true, true);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(table->cell_text(0, 0), "000");
}

// Goes through a fill by hand: begin_fill notes the one selected cell as HVId(11), the id of row
// 1, then the cells are set and end_fill closes the bracket.
TEST_F(TableFill, ARefillKeepsTheUsersSelection) {
    table->load_table(numbered(4), HVIdList(), true, true);
    table->item(1, 0)->setSelected(true);
    table->begin_fill();
    EXPECT_EQ(table->m_selectedIds.size(), 1);
    EXPECT_EQ(table->m_selectedIds.at(0), HVId(11));
    table->setRowCount(4);
    table->setColumnCount(2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) table->set_cell(r, c, table_entry("t", HVId(10 + r)), true, true);
    table->end_fill();
    // The kept id has no sequence, so the row is selected in every column.
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}};
    EXPECT_EQ(selected_cells(), expected);
}

// Only column 0 gets a rule. Its width is that of the header text plus 15 pixels.
TEST_F(TableFill, ResizingColumnsFitTheirHeadersWithRoomToSpare) {
    const std::string header = "A rather long column header";
    table->m_colSpec.add_column(true, false, 0, 1000);
    table->setColumnCount(2);
    // An unusual width, so that a kept one can be told from a default one.
    table->setColumnWidth(1, 77);
    table->load_table(make_table({header, "B"}, {"1"}, {{"x", "y"}}, {1}), HVIdList(), true, true);
    const QTableWidgetItem* head = table->horizontalHeaderItem(0);
    // Measured with the header's own font, so the expected width follows the fonts of the machine.
    const int expected = QFontMetrics(head->font()).boundingRect(head->text()).width() + 15;
    // The cells are narrower than the header.
    EXPECT_EQ(table->columnWidth(0), expected);
    // A column without a rule keeps its width.
    EXPECT_EQ(table->columnWidth(1), 77);
    // The table must not outgrow its window, and the row headers may take at most a third of the
    // width.
    EXPECT_LE(table->maximumWidth(), window.width());
    EXPECT_LE(table->maximumHeight(), window.height());
    EXPECT_EQ(table->verticalHeader()->maximumWidth(), window.width() / 3);
}

// Three rows and the header make four row heights plus 5 pixels. Once the header item is gone,
// three are counted.
TEST_F(TableFill, ContentHeightCountsTheHeaderAsOneMoreRow) {
    table->load_table(numbered(3), HVIdList(), true, true);
    const int row = table->rowHeight(0);
    EXPECT_EQ(table->content_height(), 5 + 4 * row);
    // Taking the header item out passes it to the caller, hence the delete.
    delete table->takeHorizontalHeaderItem(0);
    EXPECT_EQ(table->content_height(), 5 + 3 * row);
}

// With no columns there is nothing to fit or sort, and end_fill must not take that for a failure.
TEST_F(TableFill, AFillWithoutColumnsRecordsNoError) {
    table->begin_fill();
    table->setColumnCount(0);
    EXPECT_EQ(table->end_fill(), HVErrC_ok);
    EXPECT_EQ(current_error_status(), HVErrC_ok);
}

// The load does select row 0, so there is a change to keep quiet. The signals must be let through
// again afterwards, or the user's own selecting would go unnoticed.
TEST_F(TableFill, TheFillBracketSendsNoSelectionSignals) {
    int changes = 0;
    QObject::connect(table, &QTableWidget::itemSelectionChanged, [&] { ++changes; });
    HVIdList selected;
    selected.append(HVId(10, -1));
    table->load_table(numbered(3), selected, true, true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(table->signalsBlocked());
}

TEST_F(TableFill, TheDumpNestsTheColumnSpec) {
    std::ostringstream out;
    table->dump(out, 0);
    EXPECT_EQ(out.str().rfind("HVTableWidgetQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("colSpec: HVColumnSpec"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("HVColumnSpec"), std::string::npos);
}

// set_cell looks the entry's id up in m_selectedIds without a fill around it. HVId(4, 1) means
// column 1, so "a" in column 0 stays unselected and "b" is selected.
TEST_F(TableFill, ACellSetOutsideAFillFollowsTheSelectedIdsAsTheyAre) {
    table->setRowCount(1);
    table->setColumnCount(2);
    table->m_selectedIds.append(HVId(4, 1));
    EXPECT_FALSE(table->set_cell(0, 0, table_entry("a", HVId(4)), true, true)->isSelected());
    EXPECT_TRUE(table->set_cell(0, 1, table_entry("b", HVId(4)), true, true)->isSelected());
    // Not selectable: never selected.
    table->m_selectedIds.append(HVId(5, -1));
    EXPECT_FALSE(table->set_cell(0, 0, table_entry("c", HVId(5)), true, false)->isSelected());
}

// HVId(12, 1) stands for row 2, column 1. Making a cell current in Qt normally selects it as well;
// here the selection must stay on row 0, where HVId(10, -1) put it.
TEST_F(TableFill, TheKeptCurrentCellBecomesCurrentWithoutTakingTheSelection) {
    HVIdList selected;
    selected.append(HVId(10, -1));
    // Set by hand, as the empty table has no current cell that could be noted.
    table->m_currentCell = HVId(12, 1);
    table->load_table(numbered(4), selected, true, true);
    ASSERT_NE(table->currentItem(), nullptr);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 1);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}};
    EXPECT_EQ(selected_cells(), expected);
}

// Fills of the same content until the fit changes nothing, then one change.
TEST_F(TableFill, AnUntouchedTableKeepsItsFillAndAnyChangeAsksForARefill) {
    // Each change gets the whole fixture, because one of them resizes the window and not the
    // table.
    const struct Change {
        const char* what;
        std::function<void(TableFill&)> make;
    } changes[] = {
        {"a cell's text", [](TableFill& t) { t.table->set_cell_text(2, 1, "new"); }},
        {"a column's width", [](TableFill& t) { t.table->setColumnWidth(0, t.table->columnWidth(0) + 9); }},
        {"the window's size", [](TableFill& t) { t.window.resize(500, 300); }},
        {"the scroll position", [](TableFill& t) { t.table->verticalScrollBar()->setValue(5); }},
        {"a row added", [](TableFill& t) { t.table->setRowCount(61); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The cases share one table and window, so the size that an earlier case changed is set
        // back.
        window.resize(600, 400);
        int fills = 0;
        // keep_last_fill stays false until a fit leaves everything as it was; the limit of 5 ends
        // the loop if that never comes.
        do {
            table->load_table(numbered(60), HVIdList(), true, true);
            ++fills;
        } while (!table->keep_last_fill() && fills < 5);
        // A first fit may move what the next one reads (the bars, the limits).
        EXPECT_LE(fills, 3);
        // Row 59 holds 60 - 59, so the table is filled to its end.
        EXPECT_EQ(table->cell_text(59, 1), "001");
        change.make(*this);
        EXPECT_FALSE(table->keep_last_fill());
    }
}

// Skipping the fill must not skip what goes with it: the one selected cell turns into the id 11,
// which selects row 1 in both columns, and the current cell stays at (2, 1).
TEST_F(TableFill, AKeptFillSelectsAndMakesCurrentAsARefillWould) {
    table->load_table(numbered(4), HVIdList(), true, true);
    // The second load lets the fit settle, without which keep_last_fill would be false below.
    table->load_table(numbered(4), HVIdList(), true, true);
    table->setCurrentCell(2, 1);
    // setCurrentCell selected its cell too; clearing that puts selection and current cell in
    // different rows.
    table->clearSelection();
    table->item(1, 0)->setSelected(true);
    int changes = 0;
    // Connected after the test's own selecting, so only changes made by keep_last_fill are
    // counted.
    QObject::connect(table, &QTableWidget::itemSelectionChanged, [&] { ++changes; });
    ASSERT_TRUE(table->keep_last_fill());
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}};
    EXPECT_EQ(selected_cells(), expected);
    ASSERT_EQ(table->m_selectedIds.size(), 1);
    EXPECT_EQ(table->m_selectedIds.at(0), HVId(11));
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(table->signalsBlocked());
}

// The dots keep the parts apart: without them 1 and 12 would read like 11 and 2.
std::string id_text(const HVId& id) {
    return std::to_string(id.m_id) + "." + std::to_string(id.m_seq) + "." + std::to_string(id.m_group);
}

// What a table shows of each entry, its widths, selection and current cell.
std::vector<std::string> shown(const HVTableWidgetQt& table) {
    // One flat list in a fixed order: column headers with their widths, the rows, the current
    // cell, then the selected ids. Two tables showing the same give equal lists.
    std::vector<std::string> out;
    const auto add = [&out](const QTableWidgetItem* item) {
        // A place without an item still gets an entry, so that the ones after it stay in step.
        if (item == nullptr) {
            out.push_back("-");
            return;
        }
        // The id lies in the item's user data as a QLine, from which an HVId is made again.
        out.push_back(item->text().toStdString() + "|" + id_text(HVId(item->data(Qt::UserRole).toLine())) + "|" +
                      item->background().color().name().toStdString() + "|" + std::to_string(item->flags()) +
                      (item->isSelected() ? "|selected" : ""));
    };
    for (int column = 0; column < table.columnCount(); ++column) {
        add(table.horizontalHeaderItem(column));
        out.push_back(std::to_string(table.columnWidth(column)));
    }
    for (int row = 0; row < table.rowCount(); ++row) {
        add(table.verticalHeaderItem(row));
        for (int column = 0; column < table.columnCount(); ++column) add(table.item(row, column));
    }
    out.push_back(std::to_string(table.currentRow()) + "," + std::to_string(table.currentColumn()));
    for (int i = 0; i < table.m_selectedIds.size(); ++i) out.push_back(id_text(table.m_selectedIds.at(i)));
    return out;
}

// A load that changes some cells of a table still showing its last load sets
// those alone; the table then shows what a full load of the same shows.
TEST_F(TableFill, ALoadOfSomeChangedCellsShowsWhatAFullLoadShows) {
    // itemsKept tells whether the items of the last load survive. A changed row header makes the
    // table set its items anew; the other changes leave them in place. selecting adds an id to
    // select, so that the selection changes along with the content.
    const struct Change {
        const char* what;
        std::function<void(HVTable&)> make;
        bool selecting;
        bool itemsKept;
    } changes[] = {
        {"nothing", [](HVTable&) {}, false, true},
        {"a longer text in one cell", [](HVTable& t) { t.cell(1, 3).set_text("a much longer text than before"); },
         false, true},
        {"a cell's id and colour",
         [](HVTable& t) {
             t.cell(0, 2).set_id(HVId(99));
             t.cell(0, 2).set_colour(HVColour(80, 100, 80, 100));
         },
         true, true},
        {"a column header", [](HVTable& t) { t.column_header(0).set_text("A wider heading"); }, true, true},
        {"a row header", [](HVTable& t) { t.row_header(4).set_text("Renamed"); }, true, false},
    };
    // With a rule for both columns a longer text or heading has to change the width as well, also
    // when one cell alone is set.
    for (int column = 0; column < 2; ++column) table->m_colSpec.add_column(true, false, 0, 1000);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // numbered gives the same content each time, so this differs from the table loaded below
        // just by what make does.
        HVTable changed = numbered(30);
        change.make(changed);
        HVIdList selected;
        // Id 12 is row 2, so this selects the cell (2, 1).
        if (change.selecting) selected.append(HVId(12, 1));
        int fills = 0;
        // Brings the table back to the unchanged content with a settled fit, the state from which
        // a load can set the changed cells alone.
        do {
            table->load_table(numbered(30), HVIdList(), true, true);
            ++fills;
        } while (!table->keep_last_fill() && fills < 5);
        table->setCurrentCell(5, 0);
        // The item kept is told by a mark of its own, not by its address: a
        // new item may be made where a deleted one lay. The mark is set
        // unseen, or the table would count it as a change of its fill.
        const int markRole = Qt::UserRole + 1000;
        // No case touches row 9, so a mark missing after the load means that the item was made
        // anew.
        ASSERT_NE(table->item(9, 0), nullptr);
        {
            const QSignalBlocker unseen(table->model());
            table->item(9, 0)->setData(markRole, QString("the item before the load"));
        }
        table->load_table(changed, selected, true, true);
        ASSERT_NE(table->item(9, 0), nullptr);
        EXPECT_EQ(table->item(9, 0)->data(markRole).toString() == "the item before the load", change.itemsKept);
        const std::vector<std::string> loaded = shown(*table);

        // The table to compare with gets the same size, rules, first load and current cell, so a
        // difference in the lists comes from the last load.
        auto* full = new HVTableWidgetQt(&window);
        full->setGeometry(table->geometry());
        for (int column = 0; column < 2; ++column) full->m_colSpec.add_column(true, false, 0, 1000);
        // Both tables lie in the same window, so one is hidden while the other is shown and
        // loaded.
        table->hide();
        full->show();
        full->load_table(numbered(30), HVIdList(), true, true);
        full->setCurrentCell(5, 0);
        full->load_table(changed, selected, true, true);
        EXPECT_EQ(loaded, shown(*full));
        delete full;
        table->show();
    }
}

}  // namespace

// A fit measures a text once and gives that size to the same text again; a
// cell whose font, icon, check box or non-text value changes its size is
// measured on its own, as Qt's delegate measures it.
TEST(TableFitDelegate, SizesEqualThoseOfQtsDelegate) {
    // Cell 1 repeats cell 0 and so asks for a size already measured. The next five differ by font,
    // icon, check box, a number in place of the text, and a size hint of their own; the last has a
    // longer text.
    QTableWidget view(1, 8);
    const QString text = "12,345.6";
    // setItem gives the item to the view, which deletes it.
    const auto cell = [&view](int column, QTableWidgetItem* item) { view.setItem(0, column, item); };
    cell(0, new QTableWidgetItem(text));
    cell(1, new QTableWidgetItem(text));
    auto* bold = new QTableWidgetItem(text);
    QFont big = view.font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    bold->setFont(big);
    cell(2, bold);
    auto* icon = new QTableWidgetItem(text);
    QPixmap square(16, 16);
    square.fill(Qt::red);
    icon->setIcon(QIcon(square));
    cell(3, icon);
    auto* check = new QTableWidgetItem(text);
    check->setCheckState(Qt::Checked);
    cell(4, check);
    auto* number = new QTableWidgetItem;
    number->setData(Qt::DisplayRole, 12345678);
    cell(5, number);
    auto* sized = new QTableWidgetItem(text);
    sized->setSizeHint(QSize(300, 40));
    cell(6, sized);
    cell(7, new QTableWidgetItem("12,345.6 and more"));
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    HVFitDelegateQt fit(nullptr);
    const QStyledItemDelegate qt;
    // Sizes are remembered from here to end_fit. The columns are asked in order, so cell 0 is
    // measured before its twin.
    fit.begin_fit();
    for (int column = 0; column < view.columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QModelIndex index = view.model()->index(0, column);
        EXPECT_EQ(fit.sizeHint(option, index), qt.sizeHint(option, index));
    }
    fit.end_fit();
    // Outside a fit the delegate must still give Qt's size, here for the cell with the large bold
    // font.
    EXPECT_EQ(fit.sizeHint(option, view.model()->index(0, 2)), qt.sizeHint(option, view.model()->index(0, 2)));
}

// The fitted widths of a table of repeated texts are those Qt's own delegate gives.
TEST_F(TableFill, FittedWidthsEqualThoseOfQtsDelegate) {
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> rows;
    for (int r = 0; r < 12; ++r) {
        rows.push_back(std::to_string(r));
        // Twelve rows share few texts: 0, 1111 and 2222 in the first column, an empty second one,
        // two texts in the third and four in the fourth.
        cells.push_back(
            {std::to_string(r % 3 * 1111), "", std::to_string(r % 2) + " g", "A longer text " + std::to_string(r % 4)});
    }
    const HVTable source = make_table({"A", "B", "C", "D"}, rows, cells, std::vector<int>(12, 1));
    for (int column = 0; column < 4; ++column) table->m_colSpec.add_column(true, false, 0, 1000);
    table->load_table(source, HVIdList(), true, true);
    std::vector<int> fitted;
    for (int column = 0; column < 4; ++column) fitted.push_back(table->columnWidth(column));

    auto* plain = new HVTableWidgetQt(&window);
    plain->setGeometry(table->geometry());
    // Set before the load, so that the fit measures with it. setItemDelegate takes no ownership,
    // so the delegate has the table as its parent.
    plain->setItemDelegate(new QStyledItemDelegate(plain));
    for (int column = 0; column < 4; ++column) plain->m_colSpec.add_column(true, false, 0, 1000);
    table->hide();
    plain->show();
    plain->load_table(source, HVIdList(), true, true);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(plain->columnWidth(column), fitted[static_cast<size_t>(column)]) << column;
}
