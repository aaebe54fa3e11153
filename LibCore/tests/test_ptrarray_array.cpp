// The pointer array: sorting, index checks, owned and borrowed elements, copies and assignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"
#include "LibCore/ptrarray/hvsingleton.h"

namespace {

// An element that counts the living instances, so deletions can be seen.
struct Item {
    // Both constructors count up, so the copies an owning array makes on assignment show in alive
    // just like elements made with new.
    explicit Item(int key, char name = ' ') : key(key), name(name) { ++alive; }
    Item(const Item& other) : key(other.key), name(other.name) { ++alive; }
    ~Item() { --alive; }
    int key;
    char name;
    static int alive;
};
// SetUp sets this back to 0, so each test can state absolute counts that no earlier test can
// shift.
int Item::alive = 0;

// A non-zero result makes the sort put the larger key first: 3, 1, 2 becomes 321. The result is an
// int used as a truth value, not a three-way comparison.
int key_less(const Item* a, const Item* b) {
    return a->key < b->key;
}

int key_greater(const Item* a, const Item* b) {
    return a->key > b->key;
}

// Also true for equal keys, which makes the sort keep their order, where key_less turns them
// round.
int key_less_or_equal(const Item* a, const Item* b) {
    return a->key <= b->key;
}

// Fixture for tests that read the shared HVError instance. Its details and the Item counter
// outlive a single test, so SetUp must bring both to a known state before the body runs.
class PtrArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        HVError::instance()->set_stream(nullptr, 5);
        // Details left from before would make has_detail() true and current_code() speak of
        // another call.
        HVError::instance()->clear_details();
        Item::alive = 0;
    }
    void TearDown() override {
        HVError::instance()->clear_details();
        for (int severity = 1; severity <= 4; ++severity) HVError::instance()->set_stream(&std::cerr, severity);
    }

    // The technical text of the detail thrown by the action, "" when none is thrown.
    static std::string thrown_text(const std::function<void()>& action) {
        // Just HVErrDetails is caught; another exception type passes through and fails the test.
        // An empty result therefore stands for an action that ran to its end.
        try {
            action();
        } catch (const HVErrDetails& detail) {
            return detail.message(0);
        }
        return std::string();
    }

    // Keys are joined without a separator, so the expected strings are readable as long as each
    // key has one digit. A null element shows as "-".
    static std::string keys(const HVPtrArray<Item>& array) {
        std::string text;
        for (int i = 0; i < array.size(); ++i) text += array.at(i) == nullptr ? "-" : std::to_string(array.at(i)->key);
        return text;
    }

    // Reads each element without a null check, so the array must hold no null elements, unlike for
    // keys().
    static std::string names(const HVPtrArray<Item>& array) {
        std::string text;
        for (int i = 0; i < array.size(); ++i) text += array.at(i)->name;
        return text;
    }

    // The name comes from the size before the add, so elements are called a, b, c in the order
    // they were added. Nothing here keeps the pointers, so the array must be an owning one or the
    // items leak.
    static void fill(HVPtrArray<Item>& array, const std::vector<int>& values) {
        for (int value : values) array.add(new Item(value, static_cast<char>('a' + array.size())));
    }
};

TEST_F(PtrArrayTest, SortWithLessThanGivesDescendingOrder) {
    HVPtrArray<Item> array;
    fill(array, {3, 1, 2});
    // The last index -1 stands for the last element, here and in reverse().
    EXPECT_EQ(array.sort(key_less, 0, -1), HVErrC_ok);
    EXPECT_EQ(keys(array), "321");
    EXPECT_EQ(array.sort(key_greater, 0, -1), HVErrC_ok);
    EXPECT_EQ(keys(array), "123");
}

// The names tell equal keys apart. Elements a, b, c with key 5 come out as cba under key_less,
// which rejects equals, and stay abc under key_less_or_equal. Callers that need equal elements
// left in order depend on this.
TEST_F(PtrArrayTest, SortReversesEqualKeysUnlessTheCompareAcceptsEquals) {
    HVPtrArray<Item> array;
    fill(array, {5, 5, 5});
    array.sort(key_less, 0, -1);
    EXPECT_EQ(names(array), "cba");
    HVPtrArray<Item> kept;
    fill(kept, {5, 5, 5});
    kept.sort(key_less_or_equal, 0, -1);
    EXPECT_EQ(names(kept), "abc");
}

TEST_F(PtrArrayTest, SortOrdersALongerListLikeAStableSortOfTheReversedList) {
    const std::vector<int> values = {4, 9, 1, 7, 7, 3, 0, 8, 2, 9, 5, 6, 1};
    HVPtrArray<Item> array;
    fill(array, values);
    array.sort(key_greater, 0, -1);
    EXPECT_EQ(keys(array), "0112345677899");
}

// Both bounds are inclusive. From 1325, sorting positions 1 to 3 with key_less gives 1532; then
// positions 0 to 2 with key_greater turn 1, 5, 3 into 1, 3, 5 and leave the 2 at the end.
TEST_F(PtrArrayTest, SortLeavesElementsOutsideTheRange) {
    HVPtrArray<Item> array;
    fill(array, {1, 3, 2, 5});
    array.sort(key_less, 1, -1);
    EXPECT_EQ(keys(array), "1532");
    array.sort(key_greater, 0, 2);
    EXPECT_EQ(keys(array), "1352");
}

// The size is looked at before the arguments, so a null compare and the first indexes 7 and -4
// pass without a report when there is nothing to order.
TEST_F(PtrArrayTest, SortOfZeroOrOneElementChecksNothing) {
    HVPtrArray<Item> array;
    EXPECT_EQ(array.sort(nullptr, 7, -1), HVErrC_ok);
    fill(array, {1});
    EXPECT_EQ(array.sort(nullptr, -4, -1), HVErrC_ok);
    EXPECT_FALSE(HVError::instance()->has_detail());
}

// With two items, index 2 is refused both as first and as last index. Each refusal comes before
// any element moves, so the keys still read 12 at the end.
TEST_F(PtrArrayTest, SortReportsABadFirstIndexAndANullCompare) {
    HVPtrArray<Item> array;
    fill(array, {1, 2});
    EXPECT_EQ(thrown_text([&] { array.sort(key_less, 2, -1); }), "Element 2 out of bounds (2 items)");
    EXPECT_EQ(thrown_text([&] { array.sort(nullptr, 0, -1); }), "Null function pointer");
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_NullPointer);
    EXPECT_EQ(thrown_text([&] { array.sort(key_less, 0, 2); }), "Element 2 out of bounds (2 items)");
    EXPECT_EQ(keys(array), "12");
}

TEST_F(PtrArrayTest, Reverse) {
    HVPtrArray<Item> array;
    fill(array, {1, 2, 3, 4});
    // A last index past the end is cut to the last element, whereas sort() reports it. Positions 1
    // to 3 are turned round: 1234 becomes 1432.
    EXPECT_EQ(array.reverse(1, 99), HVErrC_ok);
    EXPECT_EQ(keys(array), "1432");
    EXPECT_EQ(array.reverse(0, -1), HVErrC_ok);
    EXPECT_EQ(keys(array), "2341");
    // A last index below the first is an empty range: it succeeds and changes nothing. The first
    // index is still checked, as the call with 4 shows.
    EXPECT_EQ(array.reverse(2, 1), HVErrC_ok);
    EXPECT_EQ(keys(array), "2341");
    EXPECT_EQ(thrown_text([&] { array.reverse(4, -1); }), "Element 4 out of bounds (4 items)");
    EXPECT_EQ(keys(array), "2341");
}

// A negative index quietly gives null, while an index equal to the size throws. Callers can pass
// on a -1 from find() without a report, but have to test the result for null.
TEST_F(PtrArrayTest, AtReportsOnlyPastTheEnd) {
    HVPtrArray<Item> array;
    fill(array, {1, 2, 3});
    EXPECT_EQ(array.at(-1), nullptr);
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_EQ(thrown_text([&] { array.at(3); }), "Element 3 out of bounds (3 items)");
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_ArrayBounds);
    EXPECT_EQ(HVError::instance()->current_severity(), 3);
}

// Position 3 equals the size once 0 has gone in front, so that insert appends. Anything beyond the
// size is refused, as is a null element, and both leave the array as it was.
TEST_F(PtrArrayTest, InsertAtAllowsTheEndPositionOnly) {
    HVPtrArray<Item> array;
    fill(array, {1, 2});
    EXPECT_EQ(array.insert_at(0, new Item(0)), HVErrC_ok);
    EXPECT_EQ(array.insert_at(3, new Item(3)), HVErrC_ok);
    EXPECT_EQ(keys(array), "0123");
    // A refused insert does not take ownership, so the test keeps the pointer and deletes it
    // itself.
    Item* outside = new Item(9);
    EXPECT_EQ(thrown_text([&] { array.insert_at(5, outside); }), "Element 5 out of bounds (4 items)");
    delete outside;
    EXPECT_EQ(keys(array), "0123");
    EXPECT_EQ(thrown_text([&] { array.insert_at(1, nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(array.size(), 4);
}

// Removing position 4 of a one-element array must throw a detail whose location holds two entries
// joined by a comma, one for the index check and one for the operation that called it.
TEST_F(PtrArrayTest, FailedIndexCheckTracesTheOperationIntoTheThrownDetail) {
    HVPtrArray<Item> array;
    fill(array, {1});
    try {
        array.remove_at(4);
        FAIL() << "not thrown";
    } catch (const HVErrDetails& detail) {
        // The report's location, then the operation's own step.
        EXPECT_NE(detail.location().find("hvptrarray.h:"), std::string::npos);
        EXPECT_NE(detail.location().find(", hvptrarray.h:"), std::string::npos);
        // The detail that is thrown and the one kept by HVError must carry the same trace, so a
        // handler may read either.
        EXPECT_EQ(detail.location(), HVError::instance()->current_detail()->location());
    }
    EXPECT_EQ(array.size(), 1);
}

TEST_F(PtrArrayTest, AddRefusesNull) {
    HVPtrArray<Item> array;
    fill(array, {1});
    EXPECT_EQ(thrown_text([&] { array.add(nullptr); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_Assert);
    EXPECT_EQ(array.size(), 1);
}

// Follows the number of living items: 3 made, 2 after remove_at, still 2 after replace_at since
// the new 7 comes in as the old 2 is deleted, leaving the keys 73.
TEST_F(PtrArrayTest, RemovingAndReplacingDeleteOwnedElements) {
    HVPtrArray<Item> array;
    fill(array, {1, 2, 3});
    EXPECT_EQ(array.remove_at(0), HVErrC_ok);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(array.replace_at(0, new Item(7)), HVErrC_ok);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(keys(array), "73");
    Item* same = array.at(1);
    // Replacing an element with itself must not delete it, or the array would hold a dangling
    // pointer.
    EXPECT_EQ(array.replace_at(1, same), HVErrC_ok);
    EXPECT_EQ(Item::alive, 2);
    // take_at hands ownership to the caller, which is why the test deletes the item, while
    // remove() below deletes its item itself.
    Item* taken = array.take_at(0);
    EXPECT_EQ(taken->key, 7);
    delete taken;
    EXPECT_EQ(array.remove(same), HVErrC_ok);
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(Item::alive, 0);
}

// The item lives on the stack, so remove() must look for the pointer in the array before deleting
// anything. Absence counts as success, in an empty array too.
TEST_F(PtrArrayTest, RemoveOfAnAbsentPointerIsNoError) {
    HVPtrArray<Item> array;
    Item outside(1);
    EXPECT_EQ(array.remove(&outside), HVErrC_ok);
    fill(array, {2});
    EXPECT_EQ(array.remove(&outside), HVErrC_ok);
    EXPECT_FALSE(HVError::instance()->has_detail());
}

// Both items live on the stack, so a delete from remove_at, replace_at or the array's destructor
// would be an error. The inner block ends the array's life before the count is taken.
TEST_F(PtrArrayTest, NonOwningArrayNeverDeletes) {
    Item a(1);
    Item b(2);
    {
        HVPtrArray<Item> array(false);
        array.add(&a).add(&b);
        array.remove_at(0);
        array.replace_at(0, &a);
    }
    EXPECT_EQ(Item::alive, 2);
}

// The second argument is the position where the search starts, itself included: the element at 1
// is found from 1, and the one at 0 is not. An empty array answers -1 before checking the start;
// otherwise a start outside the array throws.
TEST_F(PtrArrayTest, Find) {
    HVPtrArray<Item> array;
    EXPECT_EQ(array.find(nullptr, 0), -1);
    EXPECT_FALSE(HVError::instance()->has_detail());
    fill(array, {1, 2});
    Item* second = array.at(1);
    EXPECT_EQ(array.find(second, 0), 1);
    EXPECT_EQ(array.find(second, 1), 1);
    EXPECT_EQ(array.find(array.at(0), 1), -1);
    EXPECT_EQ(thrown_text([&] { array.find(second, 5); }), "Element 5 out of bounds (2 items)");
    EXPECT_EQ(thrown_text([&] { array.find(second, -1); }), "Element -1 out of bounds (2 items)");
}

// Changing ownership with elements inside would leave it unclear who deletes them, so it is
// refused until clear() has emptied the array. After the switch, the stack item survives clear().
TEST_F(PtrArrayTest, SetManageDeletionOnlyWhileEmpty) {
    HVPtrArray<Item> array;
    fill(array, {1, 2});
    EXPECT_EQ(thrown_text([&] { array.set_manage_deletion(false); }), "The array already contains values.");
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_ArrayFull);
    EXPECT_EQ(array.clear(), 2);
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(array.set_manage_deletion(false), HVErrC_ok);
    Item kept(5);
    array.add(&kept);
    array.clear();
    EXPECT_EQ(Item::alive, 1);
}

// replace_at accepts null, unlike add and insert_at, and deletes the element it replaces. clear()
// returns the number of places, so the null one counts: 2, with one item deleted.
TEST_F(PtrArrayTest, ClearSkipsNullElementsAndCountsThem) {
    HVPtrArray<Item> array;
    fill(array, {1, 2});
    array.replace_at(0, nullptr);
    EXPECT_EQ(Item::alive, 1);
    EXPECT_EQ(array.clear(), 2);
    EXPECT_EQ(Item::alive, 0);
}

// The target's own ownership decides. Into the owning array: 3 source items plus the 9 make 4, the
// 9 is deleted and 3 copies are made, giving 6. Into the non-owning one the pointers themselves
// go, and the count stays 6.
TEST_F(PtrArrayTest, AssignmentCopiesIntoOwningAndSharesIntoNonOwning) {
    HVPtrArray<Item> source;
    fill(source, {1, 2, 3});
    HVPtrArray<Item> owning;
    fill(owning, {9});
    owning = source;
    EXPECT_EQ(Item::alive, 6);
    EXPECT_EQ(keys(owning), "123");
    EXPECT_NE(owning.at(0), source.at(0));
    HVPtrArray<Item> sharing(false);
    sharing = source;
    EXPECT_EQ(sharing.at(2), source.at(2));
    EXPECT_EQ(Item::alive, 6);
    // Assignment to itself must not delete the elements before copying them.
    owning = owning;
    EXPECT_EQ(keys(owning), "123");
}

// A copy takes over the source's ownership mode. An owning source gives copies of its elements, 4
// items in all, of which the inner block deletes 2; a non-owning one gives the same pointers.
TEST_F(PtrArrayTest, CopyConstructionKeepsTheSourcesOwnershipWithoutDoubleDeletion) {
    HVPtrArray<Item> source;
    fill(source, {1, 2});
    {
        HVPtrArray<Item> copy(source);
        EXPECT_NE(copy.at(0), source.at(0));
        EXPECT_EQ(Item::alive, 4);
    }
    EXPECT_EQ(Item::alive, 2);
    HVPtrArray<Item> view(false);
    view = source;
    HVPtrArray<Item> viewCopy(view);
    EXPECT_EQ(viewCopy.at(1), source.at(1));
}

TEST_F(PtrArrayTest, IndexFindRemoveAndTake) {
    HVPtrArrayIndex<std::string, Item> index(true);
    EXPECT_EQ(index.add(new Item(1), "one"), HVErrC_ok);
    EXPECT_EQ(index.add(new Item(2), "two"), HVErrC_ok);
    EXPECT_EQ(index.find("two")->key, 2);
    // An unknown key gives null from find() but makes take() and remove() throw, so a caller
    // unsure of a key should look it up first.
    EXPECT_EQ(index.find("three"), nullptr);
    EXPECT_EQ(index.remove("one"), HVErrC_ok);
    EXPECT_EQ(Item::alive, 1);
    EXPECT_EQ(index.array().size(), 1);
    Item* taken = index.take("two");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(index.find("two"), nullptr);
    delete taken;
    EXPECT_EQ(thrown_text([&] { index.take("two"); }), "Value not found.");
    EXPECT_EQ(thrown_text([&] { index.remove("two"); }), "Value not found.");
    EXPECT_EQ(HVError::instance()->current_code(), HVErrC_ArrayBounds);
}

// Key 7 moves to the second element, while the first keeps its place in the array without a key.
// It is still owned there, hence the size of 2.
TEST_F(PtrArrayTest, IndexAddOfAnExistingKeyMapsTheNewElement) {
    HVPtrArrayIndex<int, Item> index(true);
    index.add(new Item(1), 7);
    index.add(new Item(2), 7);
    EXPECT_EQ(index.find(7)->key, 2);
    EXPECT_EQ(index.array().size(), 2);
    EXPECT_EQ(thrown_text([&] { index.add(nullptr, 8); }), "Assertion Failed: nentry != nullptr");
    EXPECT_EQ(index.find(8), nullptr);
}

// Removing by one key takes out every place of that element and its other key as well. Otherwise
// key 2 would point to a deleted item.
TEST_F(PtrArrayTest, IndexRemoveOfAnElementAddedTwiceDeletesItOnce) {
    HVPtrArrayIndex<int, Item> index(true);
    Item* shared = new Item(1);
    index.add(shared, 1);
    index.add(shared, 2);
    EXPECT_EQ(index.remove(1), HVErrC_ok);
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(index.array().size(), 0);
    EXPECT_EQ(index.find(2), nullptr);
}

// After the take the array holds 10 and 30, so inserting at 1 puts 20 back between them. The
// refused insert at 5 neither maps the key nor takes ownership, so the unique_ptr still has to
// delete that item.
TEST_F(PtrArrayTest, IndexInsertAtPutsAnElementBackInPlaceUnderItsKey) {
    HVPtrArrayIndex<int, Item> index(true);
    index.add(new Item(10), 1);
    index.add(new Item(20), 2);
    index.add(new Item(30), 3);
    Item* taken = index.take(2);
    ASSERT_EQ(index.insert_at(1, taken, 2), HVErrC_ok);
    EXPECT_EQ(index.find(2), taken);
    EXPECT_EQ(index.array().at(1), taken);
    EXPECT_EQ(index.array().size(), 3);
    std::unique_ptr<Item> outside(new Item(50));
    EXPECT_NE(thrown_text([&] { index.insert_at(5, outside.get(), 5); }), "");
    EXPECT_EQ(index.find(5), nullptr);
}

// replace_at lets key 2 lead to the new element and deletes the old one, so the count stays 2.
// take_at drops the key along with the place and leaves the deletion to the caller.
TEST_F(PtrArrayTest, IndexTakeAtAndReplaceAtKeepTheKeys) {
    HVPtrArrayIndex<int, Item> index(true);
    index.add(new Item(10), 1);
    index.add(new Item(20), 2);
    EXPECT_EQ(index.replace_at(1, new Item(21)), HVErrC_ok);
    EXPECT_EQ(index.find(2)->key, 21);
    EXPECT_EQ(Item::alive, 2);
    Item* taken = index.take_at(0);
    EXPECT_EQ(taken->key, 10);
    EXPECT_EQ(index.find(1), nullptr);
    delete taken;
    EXPECT_EQ(thrown_text([&] { index.take_at(3); }), "Index 3 out of bounds.");
}

// The array holds items 1, 2, 3, 3 and 4; the keys are b, k, m and z. Position 0 has lost its key,
// so it gets the smallest key of all, b. Positions 2 and 3 hold one element under k and z and give
// the smaller, k. An empty index gives a default-made key, 0 for int.
TEST_F(PtrArrayTest, IndexKeyAtGivesTheKeyOfThePositionOrTheSmallestKey) {
    HVPtrArrayIndex<std::string, Item> index(true);
    EXPECT_EQ(index.key_at(-1), "");
    index.add(new Item(1), "m");
    index.add(new Item(2), "b");
    Item* twice = new Item(3);
    index.add(twice, "z");
    index.add(twice, "k");
    index.add(new Item(4), "m");  // takes "m" over from the first element
    struct Case {
        int position;
        const char* key;
    };
    const Case cases[] = {{0, "b"}, {1, "b"}, {2, "k"}, {3, "k"}, {4, "m"}};
    for (const Case& c : cases) EXPECT_EQ(index.key_at(c.position), c.key) << c.position;
    HVPtrArrayIndex<int, Item> empty(true);
    EXPECT_EQ(empty.key_at(-1), 0);
}

// One pointer at two places must be deleted once, both by the destructor and when an assignment
// replaces the old contents. Three adds here make just two items.
TEST_F(PtrArrayTest, OwningIndexDeletesAnElementHeldUnderTwoKeysOnce) {
    {
        HVPtrArrayIndex<int, Item> index(true);
        Item* shared = new Item(1);
        index.add(shared, 1);
        index.add(new Item(2), 2);
        index.add(shared, 3);
        EXPECT_EQ(Item::alive, 2);
    }
    EXPECT_EQ(Item::alive, 0);
    HVPtrArrayIndex<int, Item> target(true);
    Item* shared = new Item(5);
    target.add(shared, 1);
    target.add(shared, 2);
    target = HVPtrArrayIndex<int, Item>(true);
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(target.array().size(), 0);
}

TEST_F(PtrArrayTest, IndexClearEmptiesArrayAndKeysDeletingOwnedElementsOnce) {
    HVPtrArrayIndex<int, Item> owning(true);
    Item* shared = new Item(1);
    owning.add(shared, 1);
    owning.add(shared, 2);
    owning.add(new Item(3), 3);
    // The result counts places, not elements: the shared item fills two of the three.
    EXPECT_EQ(owning.clear(), 3);
    EXPECT_EQ(Item::alive, 0);
    EXPECT_EQ(owning.array().size(), 0);
    EXPECT_EQ(owning.find(3), nullptr);

    Item kept(4);
    HVPtrArrayIndex<int, Item> sharing(false);
    sharing.add(&kept, 4);
    EXPECT_EQ(sharing.clear(), 1);
    EXPECT_EQ(Item::alive, 1);
    EXPECT_EQ(sharing.find(4), nullptr);
}

// An element that writes its key to a log when deleted, so the order of the
// deletions can be seen.
struct Logged {
    explicit Logged(int key) : key(key) {}
    ~Logged() { deleted.push_back(key); }
    int key;
    static std::vector<int> deleted;
};
std::vector<int> Logged::deleted;

// An owning index deletes each element once, in the order of the elements'
// first places, whether they lie at rising addresses or not and whether some
// stand at several places (added under more keys, at the end or inside).
TEST_F(PtrArrayTest, IndexClearDeletesEachElementOnceInTheOrderOfItsFirstPlace) {
    // The seed picks the size, the order, the repeats and the way of deletion through its
    // remainders, so a failing round can be run again from the seed in the message.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        // Now and then as many as a file's records.
        const int count = static_cast<int>(seed % 10 == 0 ? 1000 + random() % 3000 : random() % 50);
        std::vector<Logged*> made;
        for (int i = 0; i < count; ++i) made.push_back(new Logged(i));
        // Allocation order, reversed or shuffled.
        if (seed % 3 == 1) std::reverse(made.begin(), made.end());
        if (seed % 3 == 2) std::shuffle(made.begin(), made.end(), random);
        // Held by pointer so that reset() can run the destructor before the log is compared.
        auto index = std::make_unique<HVPtrArrayIndex<int, Logged>>(true);
        for (Logged* element : made) index->add(element, element->key);
        // An empty list must have no repeats, as the remainder by made.size() below would divide
        // by zero.
        const int repeats = count == 0 || seed % 4 == 0 ? 0 : static_cast<int>(random() % 4);
        for (int r = 0; r < repeats; ++r) {
            Logged* again = made[random() % made.size()];
            // In a large round this key may already belong to an element. The key then moves, but
            // that element keeps its place, so the expected order read from the array still holds.
            const int key = 1000 + r;
            if (r % 2 == 0)
                index->add(again, key);
            else
                index->insert_at(static_cast<int>(random() % static_cast<unsigned>(index->array().size())), again, key);
        }
        // Has to be built before the deletion, since it reads the elements. The set lets a pointer
        // through at its first place and drops it at later ones.
        std::vector<int> expected;
        std::set<const Logged*> seen;
        for (int i = 0; i < index->array().size(); ++i)
            if (seen.insert(index->array().at(i)).second) expected.push_back(index->array().at(i)->key);
        // Earlier rounds have written to the same log.
        Logged::deleted.clear();
        // Even seeds delete through clear(), odd ones through the destructor, and both must give
        // the same order.
        if (seed % 2 == 0)
            EXPECT_EQ(index->clear(), count + repeats) << "seed " << seed;
        else
            index.reset();
        EXPECT_EQ(Logged::deleted, expected) << "seed " << seed;
    }
}

// Unlike remove(), replace_at touches a single place. The shared item survives the first call, as
// position 1 still holds it, and is deleted by the second, when its last place goes. Both times 2
// items are left.
TEST_F(PtrArrayTest, IndexReplaceAtOfAnElementHeldTwiceKeepsItForTheOtherKey) {
    HVPtrArrayIndex<int, Item> index(true);
    Item* shared = new Item(1);
    index.add(shared, 1);
    index.add(shared, 2);
    EXPECT_EQ(index.replace_at(0, new Item(7)), HVErrC_ok);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(index.find(1)->key, 7);
    EXPECT_EQ(index.find(2), shared);
    EXPECT_EQ(index.array().at(1), shared);
    EXPECT_EQ(index.replace_at(1, new Item(8)), HVErrC_ok);
    EXPECT_EQ(Item::alive, 2);
    EXPECT_EQ(index.find(2)->key, 8);
}

// The copy's keys must lead to its own elements, not to the source's. The old 9 is deleted with
// its key, leaving 2 originals and 2 copies.
TEST_F(PtrArrayTest, IndexCopyMapsKeysToTheCopiedElements) {
    HVPtrArrayIndex<int, Item> source(true);
    source.add(new Item(1), 100);
    source.add(new Item(2), 200);
    HVPtrArrayIndex<int, Item> copy(true);
    copy.add(new Item(9), 900);
    copy = source;
    EXPECT_EQ(Item::alive, 4);
    EXPECT_EQ(copy.find(900), nullptr);
    ASSERT_NE(copy.find(200), nullptr);
    EXPECT_EQ(copy.find(200)->key, 2);
    EXPECT_NE(copy.find(200), source.find(200));
    EXPECT_EQ(copy.find(200), copy.array().at(1));
    HVPtrArrayIndex<int, Item> constructed(source);
    EXPECT_EQ(constructed.find(100), constructed.array().at(0));
}

// Integer keys are also found by position in a table of their own while they
// stay near the number of keys: small, large, negative and re-used keys, and
// every way of dropping or moving one, find what a plain map finds.
TEST_F(PtrArrayTest, IndexWithIntegerKeysFindsWhatAPlainMapFinds) {
    HVPtrArrayIndex<int, Item> index(true);
    // Holds borrowed pointers that the index owns, so each removal or replacement must be made
    // here too, or a comparison would use a stale pointer.
    std::map<int, Item*> model;
    const auto add = [&](int key) {
        Item* item = new Item(key);
        index.add(item, key);
        model[key] = item;
    };
    // Compares pointers, not key values, and probes absent keys as well. A failed assertion leaves
    // just this lambda, and the test goes on.
    const auto agree = [&](const char* step) {
        for (int key = -3; key < 5000; ++key) {
            const auto found = model.find(key);
            ASSERT_EQ(index.find(key), found == model.end() ? nullptr : found->second) << step << " key " << key;
        }
        for (int key : {100000, 2000000000, -2000000000}) {
            const auto found = model.find(key);
            ASSERT_EQ(index.find(key), found == model.end() ? nullptr : found->second) << step << " key " << key;
        }
    };
    for (int key : {5, 0, 1, 3000, -2, 100000, 2000000000, 4999}) add(key);
    agree("added");
    for (int key = 6; key < 1500; ++key) add(key);
    agree("grown");
    index.remove(3000);
    model.erase(3000);
    // remove() deletes the item itself, while take() hands it over to be deleted here.
    delete index.take(6);
    model.erase(6);
    agree("removed and taken");
    // The item's own key 77 plays no part: the index must find it under 7, the key of the place it
    // takes.
    Item* replacement = new Item(77);
    const int position = index.array().find(model[7], 0);
    index.replace_at(position, replacement);
    model[7] = replacement;
    Item* taken = index.take_at(index.array().find(model[8], 0));
    delete taken;
    model.erase(8);
    agree("replaced and taken by position");
    add(6);
    add(3000);
    agree("keys used again");
    HVPtrArrayIndex<int, Item> copy(index);
    // Compared by key value, because an owning copy holds items of its own at other addresses.
    for (int key : {0, 5, 6, 3000, 100000, 2000000000}) EXPECT_EQ(copy.find(key)->key, model[key]->key) << key;
    EXPECT_EQ(copy.find(8), nullptr);
    index.clear();
    model.clear();
    agree("cleared");
}

// Room made ahead for a number of elements (as a file's read makes it) leaves
// what is found and the array's order as they are: keys within the room,
// beyond it, far above it and below zero, added in rising order or not.
TEST_F(PtrArrayTest, IndexWithRoomMadeAheadFindsWhatAPlainMapFinds) {
    struct Case {
        int room;
        std::vector<int> keys;
    };
    std::vector<int> rising;
    for (int key = 1; key <= 3000; ++key) rising.push_back(key);
    // Starts with a key above the room of 2000, then goes back down, below zero and far up. Its
    // 836 keys fit in that room by number, but not by value.
    std::vector<int> mixed = {2999, 7, -4, 0, 100000};
    for (int key = 8; key < 2500; key += 3) mixed.push_back(key);
    const Case cases[] = {
        {3000, rising}, {1200, rising}, {1, rising}, {5000, rising}, {2000, mixed}, {10, mixed},
    };
    for (const Case& c : cases) {
        HVPtrArrayIndex<int, Item> index(true);
        std::map<int, Item*> model;
        index.make_room(c.room);
        for (int key : c.keys) {
            Item* item = new Item(key);
            index.add(item, key);
            model[key] = item;
        }
        ASSERT_EQ(index.array().size(), static_cast<int>(c.keys.size())) << c.room;
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            ASSERT_EQ(index.array().at(static_cast<int>(i))->key, c.keys[i]) << c.room << " position " << i;
        for (int key = -5; key < 6000; ++key) {
            const auto found = model.find(key);
            ASSERT_EQ(index.find(key), found == model.end() ? nullptr : found->second) << c.room << " key " << key;
        }
        // The count comes first, as model[100000] alone would add a null entry.
        EXPECT_EQ(index.find(100000), model.count(100000) != 0 ? model[100000] : nullptr) << c.room;
    }
}

// Sorting moves elements within the array, while each key goes on leading to its element: 1, 3, 2
// becomes 1, 2, 3, and key 3 finds the element now at position 2.
TEST_F(PtrArrayTest, IndexSortsItsArray) {
    HVPtrArrayIndex<int, Item> index(true);
    index.add(new Item(1), 1);
    index.add(new Item(3), 3);
    index.add(new Item(2), 2);
    EXPECT_EQ(index.sort(key_greater, 0, -1), HVErrC_ok);
    EXPECT_EQ(index.array().at(0)->key, 1);
    EXPECT_EQ(index.array().at(2)->key, 3);
    EXPECT_EQ(index.find(3), index.array().at(2));
}

class Service : public HVSingleton<Service> {
public:
    int value = 0;
};

// install_instance refuses while an instance exists and leaves the new object to the caller, so
// the test deletes it. existing_instance() gives null after the release instead of making an
// instance, and an install then succeeds. The last release leaves no instance behind for other
// tests.
TEST_F(PtrArrayTest, SingletonIsMadeOnceAndCanBeReplacedAndReleased) {
    Service* first = Service::instance();
    EXPECT_EQ(Service::instance(), first);
    EXPECT_TRUE(Service::instance_owned());
    Service* refused = new Service;
    EXPECT_FALSE(Service::install_instance(refused));
    delete refused;
    Service* replacement = new Service;
    replacement->value = 7;
    Service::replace_instance(replacement);
    EXPECT_EQ(Service::instance()->value, 7);
    Service::release_instance();
    EXPECT_EQ(Service::existing_instance(), nullptr);
    Service* installed = new Service;
    EXPECT_TRUE(Service::install_instance(installed));
    EXPECT_EQ(Service::instance(), installed);
    Service::release_instance();
}

}  // namespace
