// The condition base: names, field and qualifiers from the query language's
// texts, its text form (with the string-keyed map array), copy, dump and create.
#include "LibDatabase/db/query/hvquerycond.h"
#include "LibDatabase/db/query/hvqueryprompt.h"
#include "LibDatabase/tests/dbtexttestsupport.h"
#include "LibDatabase/tests/querycondtestsupport.h"
#include "LibObject/object/hvsrlstringmaparray.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Goes by index up to object_count(), so empty names in the middle are kept and the order is that
// of the condition.
std::vector<std::string> names_of(const HVQueryCond& condition) {
    std::vector<std::string> names;
    for (int i = 0; i < condition.object_count(); ++i) names.push_back(condition.object_at(i));
    return names;
}

// An empty piece before or between plus signs counts as a name, but one after the last plus does
// not: "a++b" gives three names, "a+" just one. The text joined again from "a+" therefore loses
// its plus.
TEST(QueryCondBase, ObjectTextSplitsAtPlusAndLowerCases) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        const char* joined;
    } cases[] = {
        {"Prayer+Person", {"prayer", "person"}, "prayer+person"},
        {"a++b", {"a", "", "b"}, "a++b"},
        {"+a", {"", "a"}, "+a"},
        {"a+", {"a"}, "a"},
        {"", {}, ""},
        {"DB", {"db"}, "db"},
    };
    for (const Case& c : cases) {
        const HVQueryCond condition(c.text, "Field", "");
        EXPECT_EQ(names_of(condition), c.names) << c.text;
        EXPECT_EQ(condition.object_text(), c.joined) << c.text;
        // Only the object names are lower-cased; the field keeps its capitals.
        EXPECT_EQ(condition.field(), "Field");
    }
}

// Reading outside the list gives an empty text instead of an error, so a caller that must tell an
// empty name from a missing one has to check the count. The same goes for a qualifier that was
// never set.
TEST(QueryCondBase, ObjectAtOutsideTheListIsEmpty) {
    const HVQueryCond condition("a+b", "", "");
    EXPECT_EQ(condition.object_at(-1), "");
    EXPECT_EQ(condition.object_at(condition.object_count()), "");
    EXPECT_EQ(condition.qualifier_value("Absent"), "");
}

// A repeated key keeps its last value and is written once.
TEST(QueryCondBase, QualifierPieces) {
    // A piece counts only with a key before its first equals sign: "x" and "=v" are both dropped,
    // while "k=" is kept with an empty value. Later equals signs belong to the value, so "k=a=b"
    // gives "a=b".
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        // The number of different keys kept, not of pieces in the text: "a=5,b=1,b=2" has three
        // pieces and counts 2.
        int count;
        // A repeated key changes the value in place, so the pairs are written in the order in
        // which the keys first appeared.
        const char* written;
    } cases[] = {
        {"Exact=1,Note=abc", "Exact", "1", 2, "Exact=1,Note=abc"},
        {"Exact=1,Note=abc", "Note", "abc", 2, "Exact=1,Note=abc"},
        {"x,=v", "x", "", 0, ""},
        {"k=", "k", "", 1, "k="},
        {"k=a=b", "k", "a=b", 1, "k=a=b"},
        {"a=1,a=2", "a", "2", 1, "a=2"},
        {"a=5,b=1,b=2", "a", "5", 2, "a=5,b=2"},
    };
    for (const Case& c : cases) {
        const HVQueryCond condition("p", "F", c.text);
        EXPECT_EQ(condition.qualifier_value(c.key), c.value) << c.text;
        EXPECT_EQ(condition.qualifier_count(), c.count) << c.text;
        EXPECT_EQ(condition.qualifier_text(), c.written) << c.text;
    }
}

// Each name and each qualifier gets a line of its own under a repeated tag. The names are already
// lower-cased and the repeated key already merged when they are written.
TEST(QueryCondBase, TextFormIsExact) {
    const HVQueryCond condition("Prayer+Person", "Name", "Exact=1,a=1,a=2");
    EXPECT_EQ(dbtest::written(condition),
              "{HVQueryCond\n"
              "!object!prayer\n"
              "!object!person\n"
              "!field!Name\n"
              "!qualifier!Exact=1\n"
              "!qualifier!a=2\n"
              "}\n");
}

TEST(QueryCondBase, WrittenAndReadBackKeepsNamesFieldAndQualifiersInOrder) {
    // The keys are deliberately out of alphabetical order, so a map that sorted them on the way
    // would be noticed.
    HVQueryCond condition("Prayer+Person", "Name", "Zeta=1,Alpha=x=y,Mid=");
    // The text form goes line by line, so a value with a line break is the one that would be cut
    // short if it were written as it stands.
    condition.add_qualifier("Note=two\nlines");
    const std::unique_ptr<HVQueryCond> back = querytest::read_back(condition);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(names_of(*back), names_of(condition));
    EXPECT_EQ(back->field(), "Name");
    EXPECT_EQ(back->qualifier_text(), "Zeta=1,Alpha=x=y,Mid=,Note=two\nlines");
}

// Lower-casing belongs to the constructor that splits the query text, not to reading: "DB" comes
// back as "DB". The repeated key is merged on this path too.
TEST(QueryCondBase, ATextFormKeepsNamesAsWritten) {
    HVObject* read = nullptr;
    ASSERT_EQ(HVObject::read_new_from_text("{HVQueryCond\n!object!DB\n!field!ID\n"
                                           "!qualifier!a=1\n!qualifier!a=2\n}\n",
                                           &read, 0),
              HVErrC_ok);
    // The reader hands over a new object, which the caller has to delete.
    std::unique_ptr<HVObject> owner(read);
    const HVQueryCond& condition = dynamic_cast<const HVQueryCond&>(*read);
    EXPECT_EQ(condition.object_at(0), "DB");
    EXPECT_EQ(condition.qualifier_text(), "a=2");
}

// The base stands for no test of its own and rejects even the empty value; the derived kinds bring
// the real matching.
TEST(QueryCondBase, ThePlainBaseAcceptsNothing) {
    const HVQueryCond condition("p", "F", "");
    EXPECT_FALSE(condition.match("", nullptr));
    EXPECT_FALSE(condition.match("anything", nullptr));
}

TEST(QueryCondBase, CopyIsIndependent) {
    HVQueryCond source("a+b", "F", "k=1");
    HVQueryCond copy(source);
    // Changes an existing value and then adds a key. If the copy shared the map with its source,
    // either change would show in it.
    source.add_qualifier("k=2");
    source.add_qualifier("n=3");
    EXPECT_EQ(copy.qualifier_text(), "k=1");
    copy = source;
    EXPECT_EQ(copy.qualifier_text(), "k=2,n=3");
    EXPECT_EQ(copy.object_text(), "a+b");
    // Assigning to itself must not empty the map before it is copied from.
    copy = copy;
    EXPECT_EQ(copy.qualifier_text(), "k=2,n=3");
}

// The base class part is nested below the condition's own members, and the names and qualifiers
// carry their index.
TEST(QueryCondBase, DumpIsExact) {
    const HVQueryCond condition("p+q", "F", "k=v");
    EXPECT_EQ(dbtest::dumped(condition),
              "HVQueryCond\n"
              " object[0]:    p\n"
              " object[1]:    q\n"
              " field:        F\n"
              " qualifier[0]: k=v\n"
              " Base Class\n"
              "    HVObject\n"
              "     Read Entries\n"
              "     Connections\n");
}

TEST(QueryCondBase, CreateCopiesItsOwnClassOnly) {
    // Another kind of object, used only to make the cast inside create() fail.
    const HVQueryPrompt prompt("t", "v");
    HVObject* made = nullptr;
    EXPECT_EQ(hvtest::thrown_message([&] { HVQueryCond::create(&made, &prompt); }),
              "Dynamic cast to HVQueryCond failed.");
    // The cast fails before anything is assigned, so the caller has nothing to delete.
    EXPECT_EQ(made, nullptr);
    const HVQueryCond source("p", "F", "k=v");
    ASSERT_EQ(HVQueryCond::create(&made, &source), HVErrC_ok);
    std::unique_ptr<HVObject> copy(made);
    EXPECT_EQ(dynamic_cast<HVQueryCond&>(*copy).qualifier_text(), "k=v");
    // A null source asks for a default object. The pointer can be used again, because the first
    // result already has its owner.
    ASSERT_EQ(HVQueryCond::create(&made, nullptr), HVErrC_ok);
    std::unique_ptr<HVObject> fresh(made);
    EXPECT_EQ(dynamic_cast<HVQueryCond&>(*fresh).object_count(), 0);
}

TEST(QueryCondMapArray, WritesOutsideTheListAreRefused) {
    hvtest::QuietErrors quiet;
    HVPtrArrayIndex<std::string, std::string> map(true);
    map.add(new std::string("v"), "k");
    // The map holds one entry, so 0 is the only index that can be written and 1, equal to the
    // count, is the first one refused.
    HVSrlStringMapArray adapter(&map, true);
    std::ostringstream out;
    EXPECT_EQ(adapter.write_one(out, 0), HVErrC_ok);
    EXPECT_EQ(out.str(), "k=v");
    EXPECT_EQ(hvtest::thrown_message([&] { adapter.write_one(out, 1); }), "Array index 1 out of bounds 1.");
}

}  // namespace
