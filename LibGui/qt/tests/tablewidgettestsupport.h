/*
 * Turns plain strings into an HVTable and gives table tests a shown window whose table widget
 * fills it; the fixture puts no table into the widget.
 */
#ifndef TABLEWIDGETTESTSUPPORT_H
#define TABLEWIDGETTESTSUPPORT_H

#include "LibGui/base/data/hvtable.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/widget/hvtablewidgetqt.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hvguitest {

inline HVTableEntry table_entry(const std::string& text, const HVId& id = HVId(),
                                const HVColour& colour = HVColour(100, 100, 100, 100)) {
    return HVTableEntry(text, id, colour, -1);
}

// A table of texts; the rows are given with their record ids, cell (c, r)
// carrying the id of its row.
inline HVTable make_table(const std::vector<std::string>& columnHeaders, const std::vector<std::string>& rowHeaders,
                          const std::vector<std::vector<std::string>>& cells, const std::vector<int>& rowIds) {
    HVTable table;
    for (size_t c = 0; c < columnHeaders.size(); ++c)
        table.set_column_header(table_entry(columnHeaders[c]), static_cast<int>(c));
    for (size_t r = 0; r < rowHeaders.size(); ++r) table.set_row_header(table_entry(rowHeaders[r]), static_cast<int>(r));
    // The texts come row first but set_cell takes the column first: with rowIds {7, 9},
    // cells[1][0] lands in column 0, row 1 with HVId(9). Rows may differ in length, but each row
    // that has cells needs its entry in rowIds.
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c)
            table.set_cell(table_entry(cells[r][c], HVId(rowIds[r])), static_cast<int>(c), static_cast<int>(r));
    return table;
}

// A shown window holding one table.
struct TableWindow : ::testing::Test {
    QWidget window;
    // Declared after window, whose address its constructor takes.
    HVTableWidgetQt* table;

    TableWindow() : table(new HVTableWidgetQt(&window)) {
        register_hv_meta_types();
        window.setGeometry(100, 100, 600, 400);
        table->setGeometry(0, 0, 600, 400);
        window.show();
        // ASSERT_TRUE cannot be used in a constructor, so a window not exposed in time fails the
        // test but its body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace hvguitest

#endif
