// A table under random growth, shrinking, handlers set and reset, sorting,
// column removal, clearing and copying answers and dumps exactly what a plain
// grid does whose every row and column holds a handler object of its own.
#include <gtest/gtest.h>

#include "LibCore/debug/hvdump.h"
#include "LibCore/tests/localetestsupport.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Handler = std::shared_ptr<HVDataHandler>;

// What a new slot holds until something is set: no text, white, and -1 for the id and the unit.
HVTableEntry blank_entry() {
    return HVTableEntry(std::string(), HVId(-1, -1, -1), HVColour(100, 100, 100, 100), -1);
}

// The grid as the table is described: a plain handler object made for every
// new row and column, cells in a vector per row.
struct PlainGrid {
    // The header vectors give the grid its size: columns() and rows() read their lengths. The
    // handlers and cells must therefore change length together with them.
    std::vector<HVTableEntry> columnHeader;
    std::vector<Handler> columnHandler;
    bool useColumnHeaders = true;
    std::vector<HVTableEntry> rowHeader;
    std::vector<Handler> rowHandler;
    bool useRowHeaders = true;
    // Indexed by row first, then column, while the methods take the column first.
    std::vector<std::vector<HVTableEntry>> cells;

    PlainGrid() { clear(); }

    // Drops or adds at the end, so the headers and handlers of the slots that stay are kept. Each
    // added slot gets a handler object of its own.
    static void resize_line(std::vector<HVTableEntry>& headers, std::vector<Handler>& handlers, int count) {
        while (static_cast<int>(headers.size()) > count) {
            headers.pop_back();
            if (!handlers.empty()) handlers.pop_back();
        }
        while (static_cast<int>(headers.size()) < count) {
            headers.push_back(blank_entry());
            handlers.push_back(std::make_shared<HVDataHandler>());
        }
    }
    int columns() const { return static_cast<int>(columnHeader.size()); }
    int rows() const { return static_cast<int>(rowHeader.size()); }
    void resize(int c, int r) {
        // A size below 1 counts as 1, so resize(-1, 0) gives one column and one row.
        c = std::max(c, 1);
        r = std::max(r, 1);
        resize_line(columnHeader, columnHandler, c);
        resize_line(rowHeader, rowHandler, r);
        cells.resize(static_cast<size_t>(r));
        // Runs over old and new lines alike: a line just added is empty and gets all its blank
        // cells here, an old one is cut or extended.
        for (std::vector<HVTableEntry>& line : cells) line.resize(static_cast<size_t>(c), blank_entry());
    }
    // Everything is emptied before resize, which would otherwise keep the first header, handler
    // and cell. The two header flags stay as they are; clear() resets them.
    void clear_contents() {
        columnHeader.clear();
        columnHandler.clear();
        rowHeader.clear();
        rowHandler.clear();
        cells.clear();
        resize(1, 1);
    }
    void clear() {
        useColumnHeaders = useRowHeaders = true;
        clear_contents();
    }
    // Grows to reach the cell, columns first and then rows: on a new grid, cell (4, 2) leads to
    // resize(5, 1) and then resize(5, 3). Negative indexes are ignored.
    void set_cell(const HVTableEntry& entry, int c, int r) {
        if (c < 0 || r < 0) return;
        if (c >= columns()) resize(c + 1, rows());
        if (r >= rows()) resize(columns(), r + 1);
        // Taken after both resizes, since growing the vectors would leave an earlier reference
        // dangling.
        HVTableEntry& stored = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        stored = entry;
        // The handlers work on the stored copy, not on the caller's entry. The row's handler comes
        // second, so its colour stands where both set one.
        columnHandler[static_cast<size_t>(c)]->handle_entry(stored);
        rowHandler[static_cast<size_t>(r)]->handle_entry(stored);
    }
    void set_column_header(const HVTableEntry& entry, int c) {
        if (c < 0) return;
        if (c >= columns()) resize(c + 1, rows());
        columnHeader[static_cast<size_t>(c)] = entry;
    }
    void set_row_header(const HVTableEntry& entry, int r) {
        if (r < 0) return;
        if (r >= rows()) resize(columns(), r + 1);
        rowHeader[static_cast<size_t>(r)] = entry;
    }
    // A null handler puts a new plain one in place, so no slot is without a handler. Cells already
    // there are not run through the new handler; that happens in set_cell.
    void set_row_handler(const Handler& handler, int r) {
        if (r < 0) return;
        if (r >= rows()) resize(columns(), r + 1);
        rowHandler[static_cast<size_t>(r)] = handler ? handler : std::make_shared<HVDataHandler>();
    }
    // Can take the last column away and leave none, though resize never goes below one. The rows
    // stay, with empty lines, and the next resize brings a column back.
    void remove_column(int c) {
        if (c < 0 || c >= columns()) return;
        columnHeader.erase(columnHeader.begin() + c);
        columnHandler.erase(columnHandler.begin() + c);
        for (std::vector<HVTableEntry>& line : cells) line.erase(line.begin() + c);
    }
    // Cells and header trade places, but the handlers stay with their row positions. Sorting
    // relies on this as well.
    void swap_rows(int a, int b) {
        if (a == b || a < 0 || b < 0 || a >= rows() || b >= rows()) return;
        std::swap(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]);
        std::swap(rowHeader[static_cast<size_t>(a)], rowHeader[static_cast<size_t>(b)]);
    }
    // Passes of neighbour swaps until none is needed.
    void sort_rows(int c) {
        if (c < -1 || c >= columns()) return;
        // Column -1 stands for the row headers. Keys are compared as text, so "10" comes before
        // "9".
        auto key = [&](int r) { return c < 0 ? rowHeader[static_cast<size_t>(r)].m_text : cells[static_cast<size_t>(r)][static_cast<size_t>(c)].m_text; };
        // Starts as false with fewer than two rows, which skips the loop. Neighbours are swapped
        // on strictly less, so rows with equal keys keep their order and the passes come to an
        // end.
        for (bool swapped = rows() >= 2; swapped;) {
            swapped = false;
            for (int r = 1; r < rows(); ++r)
                if (key(r) < key(r - 1)) {
                    swap_rows(r - 1, r);
                    swapped = true;
                }
        }
    }
    // Headers, cells and flags; a new plain handler for every slot.
    void copy(const PlainGrid& other) {
        *this = other;
        // The assignment above copied shared pointers. Without new objects, an extreme recorded
        // through one grid would show up in the other.
        for (Handler& handler : columnHandler) handler = std::make_shared<HVDataHandler>();
        for (Handler& handler : rowHandler) handler = std::make_shared<HVDataHandler>();
    }
    // The writing is in a function of its own so that the HVDump object is destroyed, and has
    // written its rows, before str() reads the stream.
    std::string dump() const {
        std::ostringstream out;
        write_dump(out);
        return out.str();
    }
    // The dump writes its rows, aligned, when it goes.
    void write_dump(std::ostream& out) const {
        // Uses the table's type and member names instead of the grid's own, since the text is
        // compared line by line with the dump of an HVTable.
        HVDump dump("HVTable", &out, 0);
        for (size_t i = 0; i < columnHeader.size(); ++i)
            dump.add("m_columnHeader", dump_of(columnHeader[i]), static_cast<int>(i));
        for (size_t i = 0; i < columnHandler.size(); ++i)
            dump.add("m_columnHandler", dump_of(*columnHandler[i]), static_cast<int>(i));
        dump.add("m_useColumnHeaders", dump_text(useColumnHeaders));
        for (size_t i = 0; i < rowHeader.size(); ++i) dump.add("m_rowHeader", dump_of(rowHeader[i]), static_cast<int>(i));
        for (size_t i = 0; i < rowHandler.size(); ++i)
            dump.add("m_rowHandler", dump_of(*rowHandler[i]), static_cast<int>(i));
        dump.add("m_useRowHeaders", dump_text(useRowHeaders));
        for (const std::vector<HVTableEntry>& line : cells)
            for (size_t column = 0; column < line.size(); ++column)
                dump.add("row", dump_of(line[column]), static_cast<int>(column));
    }
};

std::string dump_of_table(const HVTable& table) {
    std::ostringstream out;
    table.dump(out, 0);
    return out.str();
}

// Empty when the dumps agree, else the first line where they part.
std::string first_difference(const std::string& ours, const std::string& plain) {
    if (ours == plain) return std::string();
    std::istringstream a(ours), b(plain);
    std::string lineA, lineB;
    // Ends even if the texts differ just in a final newline: both sides then run out at the same
    // line and show "(end)".
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ": \"" + (moreA ? lineA : "(end)") + "\" against \"" +
                   (moreB ? lineB : "(end)") + "\"";
    }
}

// With limits of 10 and 20, "5", "15" and "25" fall below, within and above, while "a", "b" and ""
// are passed over by a range handler. "10" and "9" sort differently as text and as numbers.
const char* const kTexts[] = {"", "5", "15", "25", "-", "b", "a", "10", "9", "x\"y"};

// The language does not fix the order in which these arguments draw their numbers, so a seed can
// give other entries with another compiler. Callers therefore draw one entry and hand the same one
// to table and grid.
HVTableEntry random_entry(std::mt19937& random) {
    const double shade = static_cast<double>(random() % 3) * 10;
    return HVTableEntry(kTexts[random() % (sizeof kTexts / sizeof kTexts[0])],
                        HVId(static_cast<int>(random() % 5), -1, -1), HVColour(shade, 20, 30, 100),
                        static_cast<int>(random() % 3) - 1);
}

// One random operation on both, with indexes a little past either end.
void random_step(std::mt19937& random, HVTable& table, PlainGrid& grid) {
    // Columns run from -1 to 6 and rows from -1 to 8, so steps meet ignored negative indexes as
    // well as slots that have yet to be made.
    const int c = static_cast<int>(random() % 8) - 1;
    const int r = static_cast<int>(random() % 10) - 1;
    switch (random() % 14) {
    case 0:
    case 1:
    case 2: {
        const HVTableEntry entry = random_entry(random);
        table.set_cell(entry, c, r);
        grid.set_cell(entry, c, r);
        break;
    }
    case 3: {
        const HVTableEntry entry = random_entry(random);
        table.set_column_header(entry, c);
        grid.set_column_header(entry, c);
        break;
    }
    case 4: {
        const HVTableEntry entry = random_entry(random);
        table.set_row_header(entry, r);
        grid.set_row_header(entry, r);
        break;
    }
    case 5:
        if (random() % 2 == 0) {
            // Two separate handlers with the same limits: each records extremes of its own, and
            // sharing one would hide a value that just one side had handled.
            table.set_row_handler(new HVDataHandlerRange(10, 20), r);
            grid.set_row_handler(std::make_shared<HVDataHandlerRange>(10, 20), r);
        } else {
            table.set_row_handler(nullptr, r);
            grid.set_row_handler(nullptr, r);
        }
        break;
    case 6:
        table.resize(c, r);
        grid.resize(c, r);
        break;
    case 7:
        table.remove_column(c);
        grid.remove_column(c);
        break;
    case 8: {
        // From 0 to 5, so it may equal r or lie past the last row; both sides must then leave the
        // rows alone.
        const int other = static_cast<int>(random() % 6);
        table.swap_rows(r, other);
        grid.swap_rows(r, other);
        break;
    }
    case 9:
        table.sort_rows(c);
        grid.sort_rows(c);
        break;
    case 10: {
        const bool use = random() % 2 == 0;
        table.set_use_row_headers(use);
        grid.useRowHeaders = use;
        break;
    }
    case 11:
        // A quarter of these steps clear everything, a quarter (3/4 * 1/3) just the contents, and
        // the rest do nothing, which lets tables grow in between.
        if (random() % 4 == 0) {
            table.clear();
            grid.clear();
        } else if (random() % 3 == 0) {
            table.clear_contents();
            grid.clear_contents();
        }
        break;
    case 12: {
        // Copies out and back by assignment. Range handlers set earlier are replaced by plain ones
        // on the way, as PlainGrid::copy does.
        HVTable copy;
        copy = table;
        table = copy;
        PlainGrid copied;
        copied.copy(grid);
        grid.copy(copied);
        break;
    }
    default: {
        const HVTableEntry entry = random_entry(random);
        // Puts one entry into column 0 of rows 0 to r, growing row by row where rows are missing.
        // With r at -1 nothing happens.
        for (int row = 0; row <= r; ++row) {
            table.set_cell(entry, 0, row);
            grid.set_cell(entry, 0, row);
        }
        break;
    }
    }
}

class TableGrowth : public PinnedLocale {};

TEST_F(TableGrowth, RandomChangesLeaveWhatAPlainGridHolds) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        HVTable table;
        PlainGrid grid;
        for (int step = 0; step < 40; ++step) {
            random_step(random, table, grid);
            // The sizes are asserted first, because the loop below asks the table for as many row
            // handlers as the grid has.
            ASSERT_EQ(table.column_count(), grid.columns()) << step;
            ASSERT_EQ(table.row_count(), grid.rows()) << step;
            // Checked after every step: a dump of a range handler includes the extremes it
            // recorded, so a cell that went to the wrong handler shows at once.
            for (int row = 0; row < grid.rows(); ++row)
                ASSERT_EQ(dump_of(*table.row_handler(row)), dump_of(*grid.rowHandler[static_cast<size_t>(row)])) << step;
            // The whole dump at every other step keeps the test quick.
            if (step % 2 == 1) {
                // Steps count from 0 to 39, so the last one is odd and the final state is always
                // compared in full.
                ASSERT_EQ(first_difference(dump_of_table(table), grid.dump()), "") << step;
            }
        }
    }
}

// Rows added one at a time, as a query result grows, and the copy of such a
// table, against the grid.
TEST_F(TableGrowth, RowsAddedOneAtATimeAreThoseOfAPlainGrid) {
    for (int columns : {1, 3}) {
        HVTable table;
        PlainGrid grid;
        for (int row = 0; row < 300; ++row)
            for (int column = 0; column < columns; ++column) {
                // Numbers the cells in order, up to 899 with three columns, so no two texts are
                // alike and a cell in the wrong place shows in the dump.
                const HVTableEntry entry(std::to_string(row * columns + column), HVId(), HVColour(100, 100, 100, 100), -1);
                table.set_cell(entry, column, row);
                grid.set_cell(entry, column, row);
            }
        EXPECT_EQ(first_difference(dump_of_table(table), grid.dump()), "");
        // Uses the copy constructor, where the random steps copy by assignment.
        const HVTable copy(table);
        PlainGrid copied;
        copied.copy(grid);
        EXPECT_EQ(first_difference(dump_of_table(copy), copied.dump()), "");
    }
}

}  // namespace
