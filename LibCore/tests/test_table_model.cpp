// The least table model that query results are built on: growth, headers,
// column removal, clearing, copying and the comma-separated file.
#include <gtest/gtest.h>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibGui/base/data/hvtable.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <string>
#include <sys/stat.h>

namespace {

// Text aside, the fields here differ from those of a blank entry (id parts 7, 2, 3 against -1;
// colour 10 to 40 against 100; unit 5 against -1), so a stored cell cannot pass for an untouched
// one.
HVTableEntry entry(const std::string& text, int id = 7) {
    return HVTableEntry(text, HVId(id, 2, 3), HVColour(10, 20, 30, 40), 5);
}

// Blank does not mean zero: the id parts and the unit are -1 and the four colour parts are 100.
// The checks are EXPECTs, so a mismatch is reported at a line in this helper and the calling test
// runs on.
void expect_blank(const HVTableEntry& cell) {
    EXPECT_EQ(cell.m_text, "");
    EXPECT_EQ(cell.m_id, HVId(-1, -1, -1));
    EXPECT_EQ(cell.m_colour, HVColour(100, 100, 100, 100));
    EXPECT_EQ(cell.m_unit, -1);
}

TEST(TableModel, NewTableHasOneBlankCellAndBothHeaderFlags) {
    HVTable table;
    EXPECT_EQ(table.column_count(), 1);
    EXPECT_EQ(table.row_count(), 1);
    EXPECT_TRUE(table.use_row_headers());
    expect_blank(table.cell(0, 0));
    expect_blank(table.row_header(0));
    expect_blank(table.column_header(0));
}

TEST(TableModel, SetCellGrowsTheTableAndLeavesBlankEntries) {
    HVTable table;
    // The column comes first and the row second. Index 3, 5 therefore needs 4 columns and 6 rows,
    // and the cells and headers made on the way must be blank.
    table.set_cell(entry("x"), 3, 5);
    EXPECT_EQ(table.column_count(), 4);
    EXPECT_EQ(table.row_count(), 6);
    EXPECT_EQ(table.cell(3, 5).m_text, "x");
    EXPECT_EQ(table.cell(3, 5).m_id, HVId(7, 2, 3));
    EXPECT_EQ(table.cell(3, 5).m_colour, HVColour(10, 20, 30, 40));
    EXPECT_EQ(table.cell(3, 5).unit(), 5);
    expect_blank(table.cell(2, 5));
    expect_blank(table.cell(3, 4));
    expect_blank(table.row_header(5));
    expect_blank(table.column_header(3));
}

TEST(TableModel, NegativeIndexesChangeNothing) {
    HVTable table;
    // Either index being negative is enough to drop the call, and it must be dropped before any
    // growth: the counts stay at 1 and the entry does not land in cell 0, 0 instead.
    table.set_cell(entry("a"), -1, 0);
    table.set_cell(entry("b"), 0, -1);
    table.set_column_header(entry("c"), -1);
    table.set_row_header(entry("d"), -2);
    EXPECT_EQ(table.column_count(), 1);
    EXPECT_EQ(table.row_count(), 1);
    expect_blank(table.cell(0, 0));
    expect_blank(table.row_header(0));
    expect_blank(table.column_header(0));
}

TEST(TableModel, IndexesOutsideTheTableAnswerTheFirstCellOrHeader) {
    HVTable table;
    table.set_cell(entry("first"), 0, 0);
    table.set_cell(entry("last"), 1, 1);
    table.set_row_header(entry("r0"), 0);
    // The table is 2 by 2, so column 2 is one past the end. The answer is cell 0, 0 and not a
    // blank, which means a caller cannot tell from the answer that its index was outside.
    EXPECT_EQ(table.cell(2, 0).m_text, "first");
    EXPECT_EQ(table.cell(0, -1).m_text, "first");
    EXPECT_EQ(table.row_header(9).m_text, "r0");
}

TEST(TableModel, HeaderSettersGrowOnlyTheirOwnDirection) {
    HVTable table;
    // Header index 2 gives 3 columns and leaves the single row alone; row header index 3 below
    // gives 4 rows and leaves the 3 columns alone.
    table.set_column_header(entry("c2"), 2);
    EXPECT_EQ(table.column_count(), 3);
    EXPECT_EQ(table.row_count(), 1);
    table.set_row_header(entry("r3"), 3);
    EXPECT_EQ(table.column_count(), 3);
    EXPECT_EQ(table.row_count(), 4);
    EXPECT_EQ(table.column_header(2).m_text, "c2");
    EXPECT_EQ(table.row_header(3).m_text, "r3");
}

// Columns added one at a time after the rows, as a history's days are.
TEST(TableModel, ColumnsAddedOneAtATimeReachEveryRowAndKeepTheirCells) {
    HVTable table;
    // The three rows exist before the columns are added, so each later column has to gain a cell
    // in rows that are already there.
    table.set_row_header(entry("r2"), 2);
    for (int column = 0; column < 4; ++column) {
        table.set_column_header(entry("c"), column);
        // Columns 0, 1 and 2 fill rows 0, 1 and 2, and column 3 returns to row 0. Each column thus
        // has one filled cell and two that must be blank, which shows up a cell put in the wrong
        // row.
        table.set_cell(entry(std::to_string(column)), column, column % 3);
    }
    ASSERT_EQ(table.column_count(), 4);
    ASSERT_EQ(table.row_count(), 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(std::to_string(column) + ", " + std::to_string(row));
            if (row == column % 3)
                EXPECT_EQ(table.cell(column, row).m_text, std::to_string(column));
            else
                expect_blank(table.cell(column, row));
        }
    }
}

TEST(TableModel, RemoveColumnTakesHeaderAndCellsOfEveryRow) {
    HVTable table;
    // Each text names the cell's own column and row, so after a removal it still tells where the
    // cell came from.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            table.set_cell(entry(std::to_string(column) + "," + std::to_string(row)), column, row);
    table.set_column_header(entry("h1"), 1);
    // Column 2 slides to index 1, which is why cell 1, 1 then reads "2,1". The calls with 7 and -1
    // name no column and must leave the count at 2.
    table.remove_column(1);
    table.remove_column(7);
    table.remove_column(-1);
    ASSERT_EQ(table.column_count(), 2);
    EXPECT_EQ(table.cell(1, 1).m_text, "2,1");
    EXPECT_NE(table.column_header(1).m_text, "h1");
    // Index 0 is removed twice because the remaining column slides down to it. A table may end
    // with no columns while its rows stay; cell 0, 0 then has no first cell to fall back on and
    // answers a blank.
    table.remove_column(0);
    table.remove_column(0);
    EXPECT_EQ(table.column_count(), 0);
    EXPECT_EQ(table.row_count(), 2);
    expect_blank(table.cell(0, 0));
}

TEST(TableModel, ClearContentsKeepsTheFlagsAndClearTurnsThemOn) {
    HVTable table;
    table.set_cell(entry("x"), 2, 2);
    // A new table has this flag on, so it is turned off here to tell the two calls apart:
    // clear_contents must leave it off, clear must turn it on again.
    table.set_use_row_headers(false);
    table.clear_contents();
    EXPECT_EQ(table.column_count(), 1);
    EXPECT_EQ(table.row_count(), 1);
    expect_blank(table.cell(0, 0));
    EXPECT_FALSE(table.use_row_headers());
    table.set_cell(entry("y"), 1, 1);
    table.clear();
    EXPECT_EQ(table.column_count(), 1);
    EXPECT_EQ(table.row_count(), 1);
    expect_blank(table.cell(0, 0));
    EXPECT_TRUE(table.use_row_headers());
}

TEST(TableModel, CopyTakesHeadersCellsAndFlags) {
    HVTable table;
    table.set_cell(entry("x"), 1, 2);
    table.set_row_header(entry("r"), 2);
    table.set_column_header(entry("c"), 1);
    table.set_use_row_headers(false);
    HVTable copy;
    // The target already exists, so this runs the assignment operator and not the copy
    // constructor.
    copy = table;
    EXPECT_EQ(copy.column_count(), 2);
    EXPECT_EQ(copy.row_count(), 3);
    EXPECT_EQ(copy.cell(1, 2).m_text, "x");
    EXPECT_EQ(copy.row_header(2).m_text, "r");
    EXPECT_EQ(copy.column_header(1).m_text, "c");
    EXPECT_FALSE(copy.use_row_headers());
    // An assignment that emptied its target before reading the source would lose "x" here, as both
    // are the same table.
    copy = copy;
    EXPECT_EQ(copy.cell(1, 2).m_text, "x");
}

class TableFile : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object and calls SetUp for each test; path() gives a usable
    // name only once m_dir is set here.
    void SetUp() override { m_dir = hvtest::fresh_dir("tablefile"); }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    std::string m_dir;
};

// Two column headers, one row header, two cells, the second with a quote.
HVTable two_by_one() {
    HVTable table;
    table.set_column_header(entry("Name"), 0);
    table.set_column_header(entry("Note"), 1);
    table.set_row_header(entry("R1"), 0);
    table.set_cell(entry("Ann"), 0, 0);
    table.set_cell(entry("say \"hi\""), 1, 0);
    return table;
}

TEST_F(TableFile, WritesHeadersAndQuotedFieldsEachFollowedByAComma) {
    const HVTable table = two_by_one();
    ASSERT_EQ(table.write_csv(path("t.csv")), HVErrC_ok);
    // The header line opens with a bare comma, the unquoted empty corner above the row headers.
    // The last field of a line has its comma too, and a quote inside a field is doubled.
    EXPECT_EQ(hvtest::read_file(path("t.csv")), ",\"Name\",\"Note\",\n\"R1\",\"Ann\",\"say \"\"hi\"\"\",\n");
    struct stat info{};
    ASSERT_EQ(stat(path("t.csv").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 is reading and writing for
    // the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(TableFile, HeaderFlagsLeaveOutTheHeaderLineOrTheRowHeaders) {
    HVTable table = two_by_one();
    // Without row headers the corner comma goes as well as "R1"; otherwise the column names would
    // stand one field to the right of their cells.
    table.set_use_row_headers(false);
    ASSERT_EQ(table.write_csv(path("t.csv")), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path("t.csv")), "\"Name\",\"Note\",\n\"Ann\",\"say \"\"hi\"\"\",\n");
    // With both columns gone, the header line is down to the corner comma and the row to its
    // header. The same path is written again, so the comparison also shows that nothing of the
    // longer first file is left.
    table.remove_column(1);
    table.remove_column(0);
    table.set_use_row_headers(true);
    ASSERT_EQ(table.write_csv(path("t.csv")), HVErrC_ok);
    EXPECT_EQ(hvtest::read_file(path("t.csv")), ",\n\"R1\",\n");
}

TEST_F(TableFile, AFileThatCannotBeMadeIsAUserErrorAndReplacesNothing) {
    hvtest::QuietErrors quiet;
    const std::string target = path("no/such/folder");
    // A plain file stands where the path needs a folder, so the open fails whatever permissions
    // the test runs with.
    ASSERT_TRUE(hvtest::write_file(path("no"), "a plain file"));
    const int status = two_by_one().write_csv(target + "/t.csv");
    EXPECT_EQ(status_severity(status), 1);
    // The status is checked for its severity alone; the message comes from the shared HVError
    // instance. The ASSERT stops the test before a null detail is read.
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->message(0), "Could not create the file " + target + "/t.csv");
    EXPECT_EQ(hvtest::read_file(path("no")), "a plain file");
}

}  // namespace
