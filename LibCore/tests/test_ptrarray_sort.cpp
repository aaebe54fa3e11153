// The pointer array's sort keeps the order of the earlier insertion sort, ties included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"

namespace {

// Pins down the order HVPtrArray::sort leaves, above all among equal keys, which a check for
// sortedness alone would miss. Each Keyed carries a key to compare and its starting position, so a
// sorted array of pointers can be read back as letters or matched against a model. Fixed expected
// orders come first, then a long generated list, then ranges with nothing to sort.
struct Keyed {
    int key;
    int seq;
};

// A non-zero result means that a belongs after b, so less puts the largest key first and greater
// the smallest.
int less(const Keyed* a, const Keyed* b) {
    return a->key < b->key;
}
int greater(const Keyed* a, const Keyed* b) {
    return a->key > b->key;
}
// Non-zero for equal keys too, which turns the tie order round: 26 equal keys come out z to a
// under less, but a to z here.
int less_or_equal(const Keyed* a, const Keyed* b) {
    return a->key <= b->key;
}
int greater_or_equal(const Keyed* a, const Keyed* b) {
    return a->key >= b->key;
}

// Elements named a, b, c, ... in order, keyed by the digits.
std::vector<Keyed> from_digits(const std::string& digits) {
    std::vector<Keyed> items;
    for (size_t i = 0; i < digits.size(); ++i) items.push_back({digits[i] - '0', static_cast<int>(i)});
    return items;
}

// The array stores addresses of the vector's elements, so the vector must outlive it and must not
// grow meanwhile.
HVPtrArray<Keyed> non_owning(std::vector<Keyed>& items) {
    HVPtrArray<Keyed> array(false);
    for (Keyed& item : items) array.add(&item);
    return array;
}

std::string names(const HVPtrArray<Keyed>& array) {
    std::string text;
    for (int i = 0; i < array.size(); ++i) text += static_cast<char>('a' + array.at(i)->seq);
    return text;
}

struct SortCase {
    const char* digits;
    HVPtrArray<Keyed>::Compare compare;
    int first;
    // Inclusive, with -1 for the last element: 3 and 20 sort d to u and leave a to c and v to z in
    // place.
    int last;
    const char* expected;
};

// The orders of the earlier binary insertion sort, ties included.
const SortCase kCases[] = {
    {"31415926535897932384626433", less, 0, -1, "omfslnwuhkiextczyrpjavqgdb"},
    {"31415926535897932384626433", greater, 0, -1, "dbvqgzyrpjaxtckiewuhnslomf"},
    {"31415926535897932384626433", greater, 3, 20, "abcdqgrpjtkieuhnslomfvwxyz"},
    {"31415926535897932384626433", less_or_equal, 0, -1, "fmolsnhuweikctxajpryzgqvbd"},
    {"31415926535897932384626433", greater_or_equal, 3, 20, "abcdgqjprteikhunlsfmovwxyz"},
    {"00000000000000000000000000", less, 0, -1, "zyxwvutsrqponmlkjihgfedcba"},
    {"00000000000000000000000000", greater, 3, 20, "abcutsrqponmlkjihgfedvwxyz"},
    {"00000000000000000000000000", less_or_equal, 0, -1, "abcdefghijklmnopqrstuvwxyz"},
    {"12121212121212121212121212", less, 0, -1, "zxvtrpnljhfdbywusqomkigeca"},
    {"12121212121212121212121212", greater, 3, 20, "abcusqomkigetrpnljhfdvwxyz"},
    {"12121212121212121212121212", greater_or_equal, 0, -1, "acegikmoqsuwybdfhjlnprtvxz"},
    {"98765432109876543210987654", greater, 0, -1, "tjsirhqgzpfyoexndwmcvlbuka"},
    {"98765432109876543210987654", less_or_equal, 3, 20, "abckulmdneofpgqhrisjtvwxyz"},
    {"55555111113333322222444440", less, 3, 20, "abceduonmlktsrqpjihgfvwxyz"},
    {"55555111113333322222444440", greater, 0, -1, "zjihgftsrqponmlkyxwvuedcba"},
    {"55555111113333322222444440", greater_or_equal, 0, -1, "zfghijpqrstklmnouvwxyabcde"},
};

TEST(PtrArraySort, KeepsTheOrderOfTheInsertionSortTiesIncluded) {
    for (const SortCase& c : kCases) {
        std::vector<Keyed> items = from_digits(c.digits);
        HVPtrArray<Keyed> array = non_owning(items);
        EXPECT_EQ(array.sort(c.compare, c.first, c.last), HVErrC_ok);
        EXPECT_EQ(names(array), c.expected) << c.digits << " " << c.first << ".." << c.last;
    }
}

// A long list with many equal keys: a strict compare gives the stable order of
// the reversed list, a compare that accepts equals the stable order itself.
TEST(PtrArraySort, LongListWithManyTiesFollowsTheTieRule) {
    std::vector<Keyed> items;
    unsigned state = 12345;
    for (int i = 0; i < 5000; ++i) {
        // Unsigned arithmetic wraps, so the fixed seed repeats the same list; with keys 0 to 6
        // over 5000 items, at least 715 share one key.
        state = state * 1103515245u + 12345u;
        items.push_back({static_cast<int>((state >> 16) % 7), i});
    }
    struct Rule {
        HVPtrArray<Keyed>::Compare compare;
        bool ascending;
        bool reversesTies;
    };
    const Rule rules[] = {{greater, true, true}, {less, false, true}, {greater_or_equal, true, false},
                          {less_or_equal, false, false}};
    for (const Rule& rule : rules) {
        std::vector<Keyed> model = items;
        // Reversing before a stable sort puts the later of two equal items first: seq 3 and 8 with
        // the same key end as 8, 3.
        if (rule.reversesTies) std::reverse(model.begin(), model.end());
        std::stable_sort(model.begin(), model.end(), [&rule](const Keyed& a, const Keyed& b) {
            return rule.ascending ? a.key < b.key : a.key > b.key;
        });
        HVPtrArray<Keyed> array = non_owning(items);
        ASSERT_EQ(array.sort(rule.compare, 0, -1), HVErrC_ok);
        for (int i = 0; i < array.size(); ++i) {
            ASSERT_EQ(array.at(i)->seq, model[static_cast<size_t>(i)].seq) << "position " << i;
        }
    }
}

// The keys 3, 2, 1 are in the wrong order for greater, so a move would show: sorting positions 1
// and 2 would give acb. Such a range is no error either.
TEST(PtrArraySort, ARangeOfOneOrALastBeforeTheFirstChangesNothing) {
    std::vector<Keyed> items = from_digits("321");
    HVPtrArray<Keyed> array = non_owning(items);
    EXPECT_EQ(array.sort(greater, 1, 1), HVErrC_ok);
    EXPECT_EQ(array.sort(greater, 2, 1), HVErrC_ok);
    EXPECT_EQ(names(array), "abc");
}

}  // namespace
