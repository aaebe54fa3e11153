// Ids and id lists: wildcard matches, text forms, unique adds, removal and out-of-range reads.
#include "LibCore/textstr/hvid.h"
#include "LibObject/object/hvidlist.h"

#include <QLine>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <sstream>
#include <vector>

namespace {

// The id starts as 99/99/99, a value no case expects, so a number that the stream read leaves
// untouched shows up as a mismatch.
HVId read_id(const std::string& text) {
    std::istringstream in(text);
    HVId id(99, 99, 99);
    in >> id;
    return id;
}

std::string write_id(const HVId& id) {
    std::ostringstream out;
    out << id;
    return out.str();
}

TEST(ObjectId, WildcardMatch) {
    // A -1 on either side matches whatever number stands opposite: the pattern's middle -1 accepts
    // 2, and its 9 accepts the other id's -1. Differing numbers still fail, as 9 against 8 does.
    const HVId pattern(4, -1, 9);
    EXPECT_TRUE(pattern.matches(HVId(4, 2, 9)));
    EXPECT_TRUE(pattern.matches(HVId(4, 2, -1)));
    EXPECT_FALSE(pattern.matches(HVId(4, 2, 8)));
    EXPECT_FALSE(pattern.matches(HVId(5, -1, -1)));
    // Equality compares the numbers as they are, so -1 is no wildcard here.
    EXPECT_FALSE(HVId(4, -1, 9) == HVId(4, 2, 9));
    EXPECT_TRUE(HVId(-101, 0, 0).has_id(-101));
}

TEST(ObjectId, TextForm) {
    EXPECT_EQ(write_id(HVId(12, 0, -1)), "12/0/-1/");
    EXPECT_EQ(write_id(HVId()), "-1/-1/-1/");
    // Once the text names some number, the ones left out read as 0: "5/" gives 5/0/0 and "/2"
    // gives 0/2/0. Text with no number at all, "" or "/", gives the unset id -1/-1/-1. A line feed
    // ends the id, so "7\n9/9/9/" takes only the 7.
    const struct {
        const char* text;
        HVId id;
    } cases[] = {
        {"12/0/-1/", HVId(12, 0, -1)}, {"", HVId()},           {"8/1/2", HVId(8, 1, 2)},
        {"5/", HVId(5, 0, 0)},         {"3/4/5/\n", HVId(3, 4, 5)}, {"7\n9/9/9/", HVId(7, 0, 0)},
        {"/", HVId()},        {"/2", HVId(0, 2, 0)},
        // A number beyond an int stops at its limit instead of naming another record.
        {"4294967297/1/-4294967297/", HVId(INT_MAX, 1, INT_MIN)},
    };
    for (const auto& c : cases) EXPECT_EQ(read_id(c.text), c.id) << c.text;
}

// Ids can stand back to back in a stream, so a read must leave the fourth number for the next one.
TEST(ObjectId, ReadingStopsAfterTheThirdSlash) {
    std::istringstream in("1/2/3/4/5/6/");
    HVId first, second;
    in >> first >> second;
    EXPECT_EQ(first, HVId(1, 2, 3));
    EXPECT_EQ(second, HVId(4, 5, 6));
}

// Unlike the stream read, the constructor leaves numbers missing at the end at -1: "7/2" gives
// 7/2/-1. An empty place between slashes is still 0.
TEST(ObjectId, FromTextAndQLine) {
    EXPECT_EQ(HVId(std::string("7")), HVId(7, -1, -1));
    EXPECT_EQ(HVId(std::string("7/2")), HVId(7, 2, -1));
    EXPECT_EQ(HVId(std::string("7//3/")), HVId(7, 0, 3));
    const HVId id(3, 4, 5);
    EXPECT_EQ(id.to_qline(), QLine(3, 4, 5, 0));
    EXPECT_EQ(HVId(id.to_qline()), id);
}

TEST(ObjectId, DumpRows) {
    std::ostringstream out;
    HVId(1, 2, 3).dump(out, 0);
    EXPECT_EQ(out.str(), "HVIdSeq\n id:    1\n seq:   2\n group: 3\n");
}

TEST(ObjectIdList, UniqueAddsUseWildcardsBothWays) {
    HVIdList list;
    list.add_unique(HVId(4, -1, -1));
    // Dropped, because the 4/-1/-1 already held matches it.
    list.add_unique(HVId(4, 2, 9));
    EXPECT_EQ(list.size(), 1);
    list.add_unique_front(HVId(1, -1, -1));
    EXPECT_EQ(list.first(), HVId(1, -1, -1));
    EXPECT_TRUE(list.contains_id(4, 7, 7));
    // The look-up by index is exact where contains_id honours wildcards: 4/-1/-1 doesn't count as
    // 4/2/9. It stands at 1 because the add at the front moved it.
    EXPECT_EQ(list.index_of(HVId(4, 2, 9)), -1);
    EXPECT_EQ(list.index_of(HVId(4, -1, -1)), 1);
}

TEST(ObjectIdList, AppendKeepsRepeats) {
    HVIdList list;
    list.append(HVId(4, -1, -1));
    list.append(HVId(4, 2, 9));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1), HVId(4, 2, 9));
}

TEST(ObjectIdList, RemoveUsesTheGivenIdsWildcardsOnly) {
    HVIdList list;
    list.add_unique(HVId(4, -1, -1));
    // The wildcards of the held 4/-1/-1 don't count, or removing one precise id would take away
    // the entry for all of them.
    list.remove(HVId(4, 2, 9));
    EXPECT_EQ(list.size(), 1);
    HVIdList many;
    many.add_unique(HVId(4, 2, 9));
    many.add_unique(HVId(4, 3, 9));
    many.add_unique(HVId(5, 2, 9));
    many.add_unique(HVId(4, 1, 1));
    many.remove(HVId(4, -1, -1));
    EXPECT_EQ(many.ids(), std::vector<int>{5});
}

TEST(ObjectIdList, OutOfRangeGivesTheUnsetId) {
    HVIdList list;
    EXPECT_EQ(list.at(-1), HVId());
    EXPECT_EQ(list.first(), HVId());
    EXPECT_EQ(list.first_id(), -1);
    EXPECT_EQ(list.take_first(), HVId());
    list.add_unique(HVId(2, 0, 0));
    EXPECT_EQ(list.at(1), HVId());
    EXPECT_EQ(list.take_first(), HVId(2, 0, 0));
    EXPECT_EQ(list.size(), 0);
}

// Random numbers with many repeats: each kept once, where it first comes, as
// a walk that looks back over what it kept gives them.
TEST(ObjectIdList, SetIdsKeepsTheFirstOfEachNumberInOrder) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::vector<int> numbers(random() % 200);
        const int range = 1 + static_cast<int>(random() % 60);
        // The remainder is cast before the subtraction so that numbers below zero come out: a
        // range of 60 gives -20 to 39. The -1 among them must be kept as a plain number, since as
        // a wildcard it would match every other entry.
        for (int& number : numbers) number = static_cast<int>(random() % static_cast<unsigned>(range)) - range / 3;
        std::vector<int> expected;
        for (int number : numbers)
            if (std::find(expected.begin(), expected.end(), number) == expected.end()) expected.push_back(number);
        HVIdList list;
        list.set_ids(numbers);
        EXPECT_EQ(list.ids(), expected) << "seed " << seed;
    }
}

TEST(ObjectIdList, SetIdsSkipsRepeats) {
    HVIdList list;
    list.set_ids({3, 5, 3});
    EXPECT_EQ(list.ids(), (std::vector<int>{3, 5}));
    HVIdList other;
    other.add_unique(HVId(5, 1, 1));
    other.add_unique(HVId(6, 1, 1));
    // 5/1/1 is skipped because 5/-1/-1 matches it, while 6/1/1 comes over with all three numbers,
    // as the dump below shows.
    list.add_unique_all(other);
    EXPECT_EQ(list.ids(), (std::vector<int>{3, 5, 6}));
    // Here the list is both source and target; each entry matches itself, so nothing is added.
    list.add_unique_all(list);
    EXPECT_EQ(list.size(), 3);
    std::ostringstream out;
    list.dump(out, 0);
    EXPECT_EQ(out.str(), "HVIdList\n id[0]: 3/-1/-1/\n id[1]: 5/-1/-1/\n id[2]: 6/1/1/\n");
}

}  // namespace
