// Rows of a table: their handlers, sorting, swapping, and what copies and an
// emptied table answer.
#include <gtest/gtest.h>

#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibCore/tests/localetestsupport.h"
#include "tests/support/hometestsupport.h"

#include <sstream>

#include <string>
#include <vector>

namespace {

// The colour 1, 2, 3, 4 is a marker: it is neither the blank entry's 100s nor a colour that the
// range handler gives, so a cell a handler has touched can be told from one it has not.
HVTableEntry text_entry(const std::string& text) {
    return HVTableEntry(text, HVId(), HVColour(1, 2, 3, 4), -1);
}

// The texts of one column (-1: the row headers), top to bottom.
std::vector<std::string> column_texts(HVTable& table, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < table.row_count(); ++row)
        texts.push_back(column < 0 ? table.row_header(row).m_text : table.cell(column, row).m_text);
    return texts;
}

// Column 0 holds the keys, while column 1 and the row header carry the row's first position. After
// a sort or swap, "r2" in column 1 says that this row was row 2 at the start. The cells are set
// before the header, and each new row grows the table by one.
HVTable table_of(const std::vector<std::string>& keys) {
    HVTable table;
    for (size_t row = 0; row < keys.size(); ++row) {
        table.set_cell(text_entry(keys[row]), 0, static_cast<int>(row));
        table.set_cell(text_entry("r" + std::to_string(row)), 1, static_cast<int>(row));
        table.set_row_header(text_entry("h" + std::to_string(row)), static_cast<int>(row));
    }
    return table;
}

TEST(TableRows, ResizeTakesCountsBelowOneAsOne) {
    HVTable table;
    table.set_cell(text_entry("x"), 2, 2);
    // Both 0 and -3 count as 1, so resize cannot leave a table without rows or columns;
    // remove_column can.
    table.resize(0, -3);
    EXPECT_EQ(table.column_count(), 1);
    EXPECT_EQ(table.row_count(), 1);
    // Growing again must give blank entries, with the 100s colour, in the new places.
    table.resize(3, 2);
    EXPECT_EQ(table.cell(2, 1).m_text, "");
    EXPECT_EQ(table.cell(2, 1).m_colour, HVColour(100, 100, 100, 100));
}

// The keys go into column 0; sorted is that column after the sort, and others is column 1, the
// first positions of the rows in their new order.
struct SortCase {
    std::vector<std::string> keys;
    std::vector<std::string> sorted;
    std::vector<std::string> others;
};

TEST(TableRows, SortIsAscendingByBytesAndKeepsTheOrderOfEqualKeys) {
    // Keys compare as text, so "10" comes before "9". Of the two "a" keys, row 1 stays before row
    // 3. The empty text comes first and capital B (0x42) before a (0x61). In the last case the
    // byte 0xC3 must count as more than z (0x7A), which a comparison of signed characters would
    // get wrong.
    const SortCase cases[] = {
        {{"10", "9", "1"}, {"1", "10", "9"}, {"r2", "r0", "r1"}},
        {{"b", "a", "b", "a"}, {"a", "a", "b", "b"}, {"r1", "r3", "r0", "r2"}},
        {{"ab", "a", "", "B"}, {"", "B", "a", "ab"}, {"r2", "r3", "r1", "r0"}},
        {{"\xc3\xa9", "z"}, {"z", "\xc3\xa9"}, {"r1", "r0"}},
    };
    for (const SortCase& c : cases) {
        HVTable table = table_of(c.keys);
        table.sort_rows(0);
        EXPECT_EQ(column_texts(table, 0), c.sorted);
        EXPECT_EQ(column_texts(table, 1), c.others);
    }
}

TEST(TableRows, SortByMinusOneUsesTheRowHeadersAndOtherColumnsDoNothing) {
    HVTable table = table_of({"x", "y", "z"});
    // The headers are now c, h1, a. Sorting by them gives a, c, h1, and the cells must travel
    // along: z from row 2, x from row 0, y from row 1.
    table.set_row_header(text_entry("c"), 0);
    table.set_row_header(text_entry("a"), 2);
    table.sort_rows(-1);
    EXPECT_EQ(column_texts(table, -1), (std::vector<std::string>{"a", "c", "h1"}));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"z", "x", "y"}));
    // Only -1 stands for the row headers. Here -2 lies below it and 2 is one past the last column;
    // these must neither sort nor fall back to column 0.
    for (int column : {-2, 2, 9}) {
        table.sort_rows(column);
        EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"z", "x", "y"})) << column;
    }
}

TEST(TableRows, SortingManyRowsGivesTheStableOrder) {
    std::vector<std::string> keys;
    // 7919 leaves 19 on division by 100 and shares no factor with it, so the keys run through all
    // 100 values and each occurs 100 times. That gives long runs of equal keys in which a lost
    // order would show.
    for (int i = 0; i < 10000; ++i) keys.push_back(std::to_string((i * 7919) % 100));
    HVTable table = table_of(keys);
    table.sort_rows(0);
    for (int row = 1; row < table.row_count(); ++row) {
        const std::string& before = table.cell(0, row - 1).m_text;
        const std::string& here = table.cell(0, row).m_text;
        ASSERT_LE(before, here) << row;
        if (before == here) {
            // Dropping the "r" lets the first positions compare as numbers; as text, "r10" would
            // come before "r9".
            ASSERT_LT(std::stoi(table.cell(1, row - 1).m_text.substr(1)), std::stoi(table.cell(1, row).m_text.substr(1)));
        }
    }
}

TEST(TableRows, SwappingRowsMovesCellsAndHeadersButNotHandlers) {
    HVTable table = table_of({"a", "b", "c"});
    // The pointers are taken before the swap. A handler belongs to the row's position and not to
    // its contents, so rows 0 and 2 must answer the same handlers afterwards.
    HVDataHandler* first = table.row_handler(0);
    HVDataHandler* last = table.row_handler(2);
    table.swap_rows(0, 2);
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(column_texts(table, -1), (std::vector<std::string>{"h2", "h1", "h0"}));
    EXPECT_EQ(table.row_handler(0), first);
    EXPECT_EQ(table.row_handler(2), last);
    // Row 3 is one past the end and -1 is below the start; swapping row 1 with itself must also
    // leave the texts as they are.
    for (const auto& pair : {std::make_pair(0, 3), std::make_pair(-1, 0), std::make_pair(1, 1)}) {
        table.swap_rows(pair.first, pair.second);
        EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"c", "b", "a"}));
    }
}

class TableRowHandler : public PinnedLocale {};

TEST_F(TableRowHandler, ARangeHandlerColoursTheRowsCellsButNotItsHeader) {
    HVTable table;
    auto* range = new HVDataHandlerRange(10, 20);
    // Setting a handler for row 2 grows the table to three rows. The handler is in place before
    // the cells are set, so each set_cell on that row passes through it.
    table.set_row_handler(range, 2);
    EXPECT_EQ(table.row_count(), 3);
    EXPECT_EQ(table.row_handler(2), range);
    table.set_cell(text_entry("25"), 1, 2);
    table.set_cell(text_entry("5"), 0, 2);
    table.set_row_header(text_entry("15"), 2);
    table.set_cell(text_entry("25"), 1, 1);
    // 25 is above the range 10 to 20 and gets one colour, 5 is below it and gets another. The
    // header "15" keeps its own colour, and so does the "25" in row 1, which has a different
    // handler. The recorded limits, 5 and 25, come from the cells of row 2.
    EXPECT_EQ(table.cell(1, 2).m_colour, HVColour(100, 80, 80, 100));
    EXPECT_EQ(table.cell(0, 2).m_colour, HVColour(80, 80, 100, 100));
    EXPECT_EQ(table.row_header(2).m_colour, HVColour(1, 2, 3, 4));
    EXPECT_EQ(table.cell(1, 1).m_colour, HVColour(1, 2, 3, 4));
    EXPECT_EQ(range->m_recordedMin, 5);
    EXPECT_EQ(range->m_recordedMax, 25);
}

TEST_F(TableRowHandler, OutOfRangeGivesTheFirstRowsHandlerAndANullOneIsPlain) {
    HVTable table;
    table.set_row_handler(new HVDataHandlerRange(0, 1), 0);
    table.set_row_handler(nullptr, 1);
    // A negative row is ignored: the table keeps its two rows, and asking for row -1 answers the
    // handler of row 0.
    table.set_row_handler(new HVDataHandlerRange(0, 1), -1);
    EXPECT_EQ(table.row_count(), 2);
    EXPECT_EQ(table.row_handler(5), table.row_handler(0));
    EXPECT_EQ(table.row_handler(-1), table.row_handler(0));
    // A null handler is replaced by a plain one, so the slot still answers a usable pointer that
    // is no range handler.
    ASSERT_NE(table.row_handler(1), nullptr);
    EXPECT_EQ(dynamic_cast<HVDataHandlerRange*>(table.row_handler(1)), nullptr);
}

TEST_F(TableRowHandler, ACopyHoldsPlainHandlersInEverySlot) {
    HVTable table;
    table.set_row_handler(new HVDataHandlerRange(10, 20), 0);
    table.set_row_handler(new HVDataHandlerRange(10, 20), 1);
    // This is the copy constructor. The range handlers are not taken over, and the copy has
    // handler objects of its own, so the tables share none. The "25" set in the copy below would
    // be coloured by the range 10 to 20 but keeps its marker colour.
    HVTable copy(table);
    ASSERT_EQ(copy.row_count(), 2);
    for (int row = 0; row < 2; ++row) {
        ASSERT_NE(copy.row_handler(row), nullptr);
        EXPECT_EQ(dynamic_cast<HVDataHandlerRange*>(copy.row_handler(row)), nullptr) << row;
        EXPECT_NE(copy.row_handler(row), table.row_handler(row));
    }
    copy.set_cell(text_entry("25"), 0, 1);
    EXPECT_EQ(copy.cell(0, 1).m_colour, HVColour(1, 2, 3, 4));
}

TEST(TableRows, ATableWithoutColumnsAnswersAFixedBlankEntry) {
    HVTable table = table_of({"a", "b"});
    table.remove_column(1);
    table.remove_column(0);
    ASSERT_EQ(table.column_count(), 0);
    // With no columns there is no first cell to answer. Writing through the returned reference
    // must not show in later answers, or one caller's change would reach another's lookup.
    HVTableEntry& outside = table.cell(0, 0);
    EXPECT_EQ(outside.m_text, "");
    outside.set_text("changed");
    EXPECT_EQ(table.cell(3, 1).m_text, "");
    EXPECT_EQ(table.column_header(0).m_text, "");
    EXPECT_EQ(table.row_header(1).m_text, "h1");
    // Sorting by row headers must also cope with rows that have no cells.
    table.sort_rows(-1);
    EXPECT_EQ(column_texts(table, -1), (std::vector<std::string>{"h0", "h1"}));
}

TEST(TableRows, DumpShowsHeadersHandlersFlagsAndCells) {
    HVTable table;
    // The id, colour and unit are eight different numbers, so two fields exchanged in the dump
    // would change the compared text.
    table.set_cell(HVTableEntry("c", HVId(1, 2, 3), HVColour(10, 20, 30, 40), 5), 0, 0);
    table.set_row_header(text_entry("r"), 0);
    table.set_use_row_headers(false);
    std::ostringstream out;
    table.dump(out, 0);
    EXPECT_EQ(out.str(), hvtest::read_file(HV_TEST_DATA("table/one_cell.dump")));
}

}  // namespace
