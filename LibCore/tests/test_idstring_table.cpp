// The id-name table: look-ups both ways, out-of-range reads, sorting, copies and appends.
#include "LibCore/textstr/hvidstring.h"

#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks HVIdString, a list of id and name pairs that keeps the order of adding until it is sorted
// and is searched from the front in both directions. table_of builds a table from plain numbers,
// with -1 for the other two id parts, and names_of reads the names back by position so that a
// whole order can be compared at once. A failed look-up gives a neutral value, the empty name or
// an id equal to kUnset.
const HVId kUnset(-1, -1, -1);

HVIdString table_of(const std::vector<std::pair<int, std::string>>& pairs) {
    HVIdString table;
    for (const auto& p : pairs) table.add(HVId(p.first, -1, -1), p.second);
    return table;
}

std::vector<std::string> names_of(const HVIdString& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.size(); ++i) names.push_back(table.name_at(i));
    return names;
}

TEST(IdString, EmptyTableGivesNeutralValues) {
    HVIdString table;
    EXPECT_EQ(0, table.size());
    EXPECT_EQ("", table.name_at(0));
    EXPECT_EQ(kUnset, table.id_at(0));
    EXPECT_EQ(kUnset, table.id_of(""));
    EXPECT_EQ("", table.name_of(kUnset));
}

TEST(IdString, OutOfRangeIndexesGiveSharedUnsetId) {
    HVIdString table = table_of({{1, "one"}, {2, "two"}});
    EXPECT_EQ(kUnset, table.id_at(-1));
    EXPECT_EQ(kUnset, table.id_at(2));
    // The addresses are compared, not the values: id_at returns a reference, so every index out of
    // range must refer to one lasting object.
    EXPECT_EQ(&table.id_at(-1), &table.id_at(7));
    EXPECT_EQ("", table.name_at(-1));
    EXPECT_EQ("", table.name_at(2));
    EXPECT_EQ(HVId(2, -1, -1), table.id_at(1));
    EXPECT_EQ("one", table.name_at(0));
}

TEST(IdString, LookupsReturnFirstMatch) {
    // Neither ids nor names need be unique. "Gram" stands under 5 and 6, and 5 has two names; the
    // pair added first answers.
    HVIdString table = table_of({{5, "Gram"}, {6, "Gram"}, {5, "Other"}});
    EXPECT_EQ(HVId(5, -1, -1), table.id_of("Gram"));
    EXPECT_EQ("Gram", table.name_of(HVId(5, -1, -1)));
}

TEST(IdString, NameLookupIsCaseSensitive) {
    HVIdString table = table_of({{5, "Gram"}});
    EXPECT_EQ(kUnset, table.id_of("gram"));
    EXPECT_EQ(kUnset, table.id_of("Gram "));
}

TEST(IdString, IdLookupUsesExactEquality) {
    HVIdString table;
    table.add(HVId(4, 2, 9), "exact");
    // A -1 in an id is no wildcard: 4, -1, -1 does not find 4, 2, 9.
    EXPECT_EQ("", table.name_of(HVId(4, -1, -1)));
    EXPECT_EQ("exact", table.name_of(HVId(4, 2, 9)));
}

TEST(IdString, SortOrdersByteWise) {
    HVIdString table = table_of({{1, "b"}, {2, "B"}, {3, "a"}});
    table.sort();
    // By byte value 'B' is 66, 'a' 97 and 'b' 98, so the capital comes first. Each id moves with
    // its name.
    EXPECT_EQ((std::vector<std::string>{"B", "a", "b"}), names_of(table));
    EXPECT_EQ(HVId(2, -1, -1), table.id_at(0));
    EXPECT_EQ(HVId(3, -1, -1), table.id_of("a"));
}

TEST(IdString, AppendOfCopyDoublesList) {
    HVIdString table = table_of({{1, "x"}, {2, "y"}});
    const HVIdString copy = table;
    table.append(copy);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "x", "y"}), names_of(table));
    EXPECT_EQ(HVId(2, -1, -1), table.id_at(3));
}

TEST(IdString, AppendOfItselfDoublesList) {
    HVIdString table = table_of({{1, "x"}, {2, "y"}});
    // The list grows while it is also the source, so append must stop after the two pairs it
    // started with; a loop up to the current size would never end.
    table.append(table);
    EXPECT_EQ((std::vector<std::string>{"x", "y", "x", "y"}), names_of(table));
}

TEST(IdString, AssignmentReplacesPairs) {
    HVIdString table = table_of({{1, "x"}});
    const HVIdString other = table_of({{7, "p"}, {8, "q"}});
    table = other;
    EXPECT_EQ((std::vector<std::string>{"p", "q"}), names_of(table));
}

TEST(IdString, DumpShowsEachPairAsBlock) {
    HVIdString table;
    table.add(HVId(12, 0, -1), "Grams");
    table.add(HVId(-1, -1, -1), "---");
    std::ostringstream out;
    table.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("idstring/dump.txt")), out.str());
}

}  // namespace
