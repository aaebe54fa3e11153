// Query results: columns, layout, totals rows, the two summary passes and the
// record ids behind each row.
#include <gtest/gtest.h>

#include "LibDatabase/db/query/hvqueryfield.h"
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibDatabase/tests/querytestsupport.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvfixedclock.h"
#include "tests/support/errorcapturetestsupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Fills HVQueryResult objects by hand, with no query run behind them, and checks what each
// operation does to cells, headers and row ids. The usual path is fill(), then finish_layout(),
// which takes the first column out of the cells and makes it the row headers, then a summary, sort
// or totals call. Column numbers passed after finish_layout() are therefore one lower than in the
// filled table. Tests that turn the row headers off skip that step and keep the labels in column
// 0.
class QueryResults : public querytest::QueryTest {};

// Sums are written back into the cells as text through this format, so 1.5 + 2.5 shows as "4".
const char* const kWhole = "%.0f";

// A result with one plain column per title and one row per list of cells,
// each row standing for the record of its index.
void fill(HVQueryResult& result, const std::vector<std::string>& titles,
          const std::vector<std::vector<std::string>>& rows) {
    // The type and variable are fillers: no field is evaluated here, the cell texts come straight
    // from the rows.
    for (const std::string& title : titles) result.add_column(HVQueryField(title, "p", "x", ""));
    for (size_t r = 0; r < rows.size(); ++r) {
        // The result keeps this pointer, and nothing here deletes it after add_row_ids().
        HVQueryId* ids = new HVQueryId();
        // Ids start at 1, so row 0 carries id 1 and row 4 carries id 5. After a sort the id still
        // tells where a row began.
        ids->add(HVId(static_cast<int>(r) + 1, -1, -1));
        result.add_row_ids(ids);
        for (size_t c = 0; c < rows[r].size(); ++c)
            result.set_cell(HVTableEntry(rows[r][c], HVId(), HVColour(100, 100, 100, 100), -1), static_cast<int>(c),
                            static_cast<int>(r));
    }
}

// Reads the cells only. Once finish_layout() has run, the label is in the row header and missing
// from this list, so three filled columns give two texts.
std::vector<std::string> row_texts(HVQueryResult& result, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < result.column_count(); ++c) texts.push_back(result.cell(c, row).m_text);
    return texts;
}

TEST_F(QueryResults, CumulativeSummaryRunsTotalsFromTheLeft) {
    HVQueryResult result;
    result.set_use_row_headers(false);
    fill(result, {"a", "b", "c"}, {{"1", "2", "3"}, {"x", "4", "5"}});
    // Each cell becomes the sum of itself and the cells to its left: 1, then 1+2=3, then 3+3=6.
    EXPECT_EQ(result.summarise(0, 0, kWhole), HVErrC_ok);
    EXPECT_EQ(row_texts(result, 0), (std::vector<std::string>{"1", "3", "6"}));
    // A text that is no number keeps its cell and adds nothing, so the sums of this row start at 4
    // and go on to 4+5=9.
    EXPECT_EQ(row_texts(result, 1), (std::vector<std::string>{"x", "4", "9"}));
    HVQueryResult later;
    later.set_use_row_headers(false);
    fill(later, {"a", "b", "c"}, {{"1", "2", "3"}});
    // The second argument is the column where the sum begins. Column 0 stays out of it: 2 remains
    // 2 and the last cell is 2+3=5, not 6.
    later.summarise(0, 1, kWhole);
    EXPECT_EQ(row_texts(later, 0), (std::vector<std::string>{"1", "2", "5"}));
}

// Labels (Food: Groceries), (Food: Dining), (Rent) give the one group (Food:).
TEST_F(QueryResults, GroupSummaryAddsARowPerSharedPrefix) {
    HVQueryResult result;
    fill(result, {"Label", "Amount"}, {{"Food: Groceries", "10"}, {"Food: Dining", "5"}, {"Rent", "100"}});
    result.finish_layout();
    // Amount is column 0 by now, because the labels have moved to the row headers. Rent shares its
    // prefix with no other label and gets no group row, which leaves 3+1 rows.
    ASSERT_EQ(result.summarise(1, 0, kWhole), HVErrC_ok);
    ASSERT_EQ(result.row_id_count(), 4);
    // Group rows carry negative ids in steps of ten, -10 for the first and -20 for the second,
    // which keeps them apart from the record ids 1 to 3.
    EXPECT_EQ(result.row_ids(3)->id_at(0), HVId(-10, -1, -1));
    // The group text stops after the first character that follows the word, so the colon belongs
    // to it and the blank after the colon does not.
    EXPECT_EQ(result.row_header(3).m_text, "Food:");
    EXPECT_EQ(result.row_header(3).m_id, HVId(-1, -1, -1));
    EXPECT_EQ(result.cell(0, 3).m_text, "15");
    // The id of a cell holds its row number, here 3, while the header of a group row has -1 in
    // that place.
    EXPECT_EQ(result.cell(0, 3).m_id, HVId(3, -1, -1));
}

TEST_F(QueryResults, GroupRowsFollowTheSortedPrefixesWithoutRowHeaders) {
    HVQueryResult result;
    result.set_use_row_headers(false);
    fill(result, {"Label", "Amount"},
         {{"Rent-Flat", "1"}, {"Food-Out", "2"}, {"Rent-Garage", "4"}, {"Food-In", "8"}, {"Tax", "16"}});
    // With the labels still in column 0, the amounts start at column 1. Food- gives 2+8=10 and
    // Rent- gives 1+4=5. Food- comes first although a Rent label was filled first, and Tax stands
    // alone without a group.
    result.summarise(1, 1, kWhole);
    ASSERT_EQ(result.row_id_count(), 7);
    EXPECT_EQ(result.row_ids(5)->id_at(0), HVId(-10, -1, -1));
    EXPECT_EQ(result.row_ids(6)->id_at(0), HVId(-20, -1, -1));
    EXPECT_EQ(row_texts(result, 5), (std::vector<std::string>{"Food-", "10"}));
    EXPECT_EQ(row_texts(result, 6), (std::vector<std::string>{"Rent-", "5"}));
    HVQueryResult apart;
    fill(apart, {"Label", "Amount"}, {{"Rent", "1"}, {"Food", "2"}});
    apart.finish_layout();
    apart.summarise(1, 0, kWhole);
    // A summary kind other than the two in use adds no row, just as labels without a common prefix
    // add none in the call before.
    apart.summarise(7, 0, kWhole);
    EXPECT_EQ(apart.row_id_count(), 2);
}

// A byte of 128 or more belongs to its word: no group ends inside the "é".
TEST_F(QueryResults, GroupPrefixesNeverCutAMultiByteLetter) {
    struct Case {
        std::vector<std::string> labels;
        std::vector<std::string> groups;
    } const cases[] = {
        {{"Caf\xc3\xa9 A", "Caf\xc3\xa9 B"}, {"Caf\xc3\xa9 "}},
        {{"\xc3\x89pargne", "\xc3\x89tude"}, {}},
        {{"Bank Main", "Bank Spare", "Food"}, {"Bank "}},
    };
    // In the second case the labels share the two bytes of their first letter and then differ
    // inside the word, so no group may come of it. In the others the shared part ends with the
    // blank after the word.
    for (const Case& c : cases) {
        HVQueryResult result;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& label : c.labels) rows.push_back({label, "1"});
        fill(result, {"Label", "Amount"}, rows);
        result.finish_layout();
        result.summarise(1, 0, kWhole);
        std::vector<std::string> groups;
        // Group rows are appended, so they begin right after the last label row.
        for (int row = static_cast<int>(c.labels.size()); row < result.row_id_count(); ++row)
            groups.push_back(result.row_header(row).m_text);
        EXPECT_EQ(groups, c.groups) << c.labels.front();
    }
}

TEST_F(QueryResults, SortingKeepsEachRowsIdsAndPutsTheGivenRowLast) {
    HVQueryResult result;
    fill(result, {"Label", "Amount"},
         {{"Rent", "1"}, {"TOTAL", "9"}, {"\xc3\x89pargne", "2"}, {"Car", "3"}, {"Car", "4"}});
    result.finish_layout();
    // Column -1 sorts by the row headers. The 2 is a record id and not a row number: it names
    // TOTAL, filled as row 1.
    result.sort_rows_keeping_last(-1, 2);
    std::vector<std::string> labels;
    std::vector<int> ids;
    for (int row = 0; row < result.row_id_count(); ++row) {
        labels.push_back(result.row_header(row).m_text + "=" + result.cell(0, row).m_text);
        ids.push_back(result.first_row_id(row));
    }
    // The two Car rows keep their order, 3 before 4. The accented letter starts with byte 0xC3,
    // which sorts after the ASCII letters, so that row follows Rent.
    EXPECT_EQ(labels, (std::vector<std::string>{"Car=3", "Car=4", "Rent=1", "\xc3\x89pargne=2", "TOTAL=9"}));
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 1, 3, 2}));
    // Only column 0 is left after the layout, so 1 is already out of range.
    result.sort_rows_keeping_last(1, 2);
    EXPECT_EQ(result.first_row_id(0), 4) << "a column beyond the last changes nothing";
    EXPECT_EQ(result.first_row_id(9), -1);
}

TEST_F(QueryResults, TotalRowSumsEveryColumnUnderItsLabel) {
    HVQueryResult result;
    fill(result, {"Name", "Amount", "Count"}, {{"a", "1.5", "2"}, {"b", "2.5", "x"}});
    result.finish_layout();
    // With false as the fourth argument the call succeeds but adds no row, so the status alone
    // does not show that there is a total.
    EXPECT_EQ(result.add_total_row({"TOTAL"}, kWhole, 0, false, 0), HVErrC_ok);
    EXPECT_EQ(result.row_id_count(), 2);
    EXPECT_EQ(result.add_total_row({"TOTAL"}, kWhole, 0, true, 0), HVErrC_ok);
    ASSERT_EQ(result.row_id_count(), 3);
    EXPECT_EQ(result.row_header(2).m_text, "TOTAL");
    // Amount gives 1.5+2.5=4. In Count the "x" is no number and is passed over, which leaves 2.
    EXPECT_EQ(row_texts(result, 2), (std::vector<std::string>{"4", "2"}));
    EXPECT_EQ(result.cell(1, 2).m_id, HVId(2, -1, -1));
    EXPECT_EQ(result.row_ids(2)->id_at(0), HVId(0, -1, -1));
    result.add_total_row({"Sub", "none"}, kWhole, 1, true, 9);
    // A second label takes the first cell after the header, and the column left over stays blank
    // here instead of showing a sum.
    EXPECT_EQ(row_texts(result, 3), (std::vector<std::string>{"none", ""}));
}

TEST_F(QueryResults, FinishLayoutMovesTheFirstColumnIntoTheRowHeaders) {
    HVQueryResult result;
    fill(result, {"Name", "Age"}, {{"Ann", "30"}, {"Bob", "41"}});
    result.finish_layout();
    ASSERT_EQ(result.column_count(), 1);
    // The field of the moved column goes too, so that field i still describes column i.
    ASSERT_EQ(result.column_field_count(), 1);
    EXPECT_EQ(result.column_header(0).m_text, "Age");
    EXPECT_EQ(result.row_header(1).m_text, "Bob");
    EXPECT_EQ(result.row_header(1).m_id, HVId(1, -1, -1));
    EXPECT_EQ(result.cell(0, 1).m_text, "41");
    EXPECT_EQ(result.cell(0, 1).m_id, HVId(1, -1, -1));
    HVQueryResult only;
    fill(only, {"Name"}, {{"Ann"}, {"Bob"}});
    // With a single column everything moves to the headers and no cells are left, yet the rows
    // remain readable.
    only.finish_layout();
    EXPECT_EQ(only.column_count(), 0);
    EXPECT_EQ(only.row_header(0).m_text, "Ann");
}

// Each period column carries its period, so that it is evaluated over it.
TEST_F(QueryResults, ADateRangeFieldAddsAColumnPerPeriodTitledByItsEnd) {
    // Dates without a time take now's: midnight, so each period ends on 31 December.
    HVFixedClock clock(HVDate::from_fields(2024, 5, 0, 0, 0, 0, 0, 0));
    HVQueryResult result;
    // From 1/1/2021 to 1/1/2024 in steps of a year makes three periods. Each ends on 31 December,
    // so "%Y" gives 2021, 2022 and 2023.
    result.add_column(HVQueryField("%Y", "Prayer", "x", "Format=%.1f", 2, "1/1/2021", "1/1/2024", "1Years"));
    ASSERT_EQ(result.column_field_count(), 3);
    for (int i = 0; i < 3; ++i) {
        const HVQueryField& column = *result.column_field(i);
        EXPECT_EQ(column.title(), std::to_string(2021 + i));
        // The type name is stored in lower case, whatever case it was given in.
        EXPECT_EQ(column.object_at(0), "prayer");
        EXPECT_EQ(column.field(), "x");
        EXPECT_EQ(column.qualifier_value("Format"), "%.1f");
        EXPECT_FALSE(column.qualifier_value("Start").empty());
        EXPECT_FALSE(column.qualifier_value("End").empty());
    }
}

TEST_F(QueryResults, AFieldWithADivisionButNoRangeTypeAddsNoColumn) {
    HVQueryResult result;
    // The range type is 0 here, where the field of the test before has 2. There is no fallback to
    // one plain column.
    result.add_column(HVQueryField("t", "p", "x", "", 0, "Now", "Now +1Year", "1Month"));
    EXPECT_EQ(result.column_field_count(), 0);
}

TEST_F(QueryResults, ClearKeepsTheHeaderFlagsAndResetTurnsThemOn) {
    HVQueryResult result;
    result.set_use_row_headers(false);
    fill(result, {"a"}, {{"1"}});
    result.clear();
    EXPECT_EQ(result.column_field_count(), 0);
    EXPECT_EQ(result.row_id_count(), 0);
    // An empty result still counts one row, so row_id_count() is the one that tells whether there
    // are record rows.
    EXPECT_EQ(result.row_count(), 1);
    EXPECT_FALSE(result.use_row_headers());
    fill(result, {"a"}, {{"1"}});
    result.reset(true);
    EXPECT_EQ(result.row_id_count(), 0);
    EXPECT_TRUE(result.use_row_headers());
}

TEST_F(QueryResults, CopyTakesCellsFieldsAndIds) {
    HVQueryResult result;
    fill(result, {"a", "b"}, {{"1", "2"}});
    result.finish_layout();
    HVQueryResult copy;
    copy.copy_from(result);
    EXPECT_EQ(copy.column_field_count(), 1);
    // The copy has field objects of its own, so changing or destroying one result leaves the other
    // intact.
    EXPECT_NE(copy.column_field(0), result.column_field(0));
    EXPECT_EQ(copy.row_ids(0)->id_at(0), HVId(1, -1, -1));
    EXPECT_EQ(copy.cell(0, 0).m_text, "2");
    // An index outside the list gives null for fields and row ids alike. Row 1 is one past the
    // only row.
    EXPECT_EQ(copy.column_field(-1), nullptr);
    EXPECT_EQ(copy.row_ids(1), nullptr);
}

TEST_F(QueryResults, NullRowIdsAreRefused) {
    HVQueryResult result;
    EXPECT_EQ(hvtest::thrown_message([&] { result.add_row_ids(nullptr); }), "Assertion Failed: nentry != nullptr");
    // The assertion throws before anything is stored, so the count stays at 0.
    EXPECT_EQ(result.row_id_count(), 0);
}

TEST_F(QueryResults, QueryIdListOutsideItAndItsStoredForm) {
    HVQueryId ids;
    ids.add(HVId(12, -1, -1));
    ids.add(HVId(3, -1, -1));
    EXPECT_EQ(ids.count(), 2);
    // A position outside the list yields an id of three -1 parts instead of a failure, both below
    // 0 and at count().
    EXPECT_EQ(ids.id_at(-1), HVId(-1, -1, -1));
    EXPECT_EQ(ids.id_at(2), HVId(-1, -1, -1));
    std::string text;
    ASSERT_EQ(ids.write_to_text(text, 0), HVErrC_ok);
    EXPECT_NE(text.find("!i!12/-1/-1/"), std::string::npos) << text;
    HVObject* read = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text(text, &read, 0), HVErrC_ok);
    // Takes over the new object before the cast is checked, so that it is freed even when an
    // ASSERT below leaves the test.
    std::unique_ptr<HVObject> owned(read);
    auto* back = dynamic_cast<HVQueryId*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count(), 2);
    EXPECT_EQ(back->id_at(1), HVId(3, -1, -1));
    std::ostringstream out;
    ids.dump(out, 0);
    EXPECT_NE(out.str().find("12/-1/-1/"), std::string::npos) << out.str();
    HVQueryField field("t", "p", "x", "");
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVQueryId::create(&made, &field); }),
              "Dynamic cast to HVQueryId failed.");
}

}  // namespace
