// The set of serving keys an import finds its duplicate rows with.
#include "LibVezaz/vezaz/cal/food/hvservingkeyset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Key = HVServingKeySet::Key;

Key apple() { return {"Apple", "Fruit", "Medium", "g", 150}; }

struct SecondKeyCase {
    const char* what;
    Key second;
    bool added;
};

TEST(ServingKeySet, SecondKeyIsAddedUnlessEqualInEveryField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SecondKeyCase> cases = {
        {"the same key", apple(), false},
        {"another name", {"apple", "Fruit", "Medium", "g", 150}, true},
        {"another category", {"Apple", "Fruits", "Medium", "g", 150}, true},
        {"another serving name", {"Apple", "Fruit", "Large", "g", 150}, true},
        {"other serving units", {"Apple", "Fruit", "Medium", "G", 150}, true},
        {"another serving size", {"Apple", "Fruit", "Medium", "g", 150.5}, true},
        {"texts moved between fields", {"Fruit", "Apple", "Medium", "g", 150}, true},
        {"a name with a trailing blank", {"Apple ", "Fruit", "Medium", "g", 150}, true},
    };
    for (const SecondKeyCase& c : cases) {
        HVServingKeySet set;
        EXPECT_TRUE(set.insert(apple()).second) << c.what;
        const auto placed = set.insert(Key(c.second));
        EXPECT_EQ(placed.second, c.added) << c.what;
        EXPECT_TRUE(*placed.first == c.second) << c.what;
    }
    HVServingKeySet zeros;
    EXPECT_TRUE(zeros.insert({"Water", "Drink", "Glass", "ml", 0.0}).second);
    EXPECT_FALSE(zeros.insert({"Water", "Drink", "Glass", "ml", -0.0}).second) << "-0 equals 0";
    HVServingKeySet nans;
    EXPECT_TRUE(nans.insert({"Odd", "", "", "", nan}).second);
    EXPECT_TRUE(nans.insert({"Odd", "", "", "", nan}).second) << "a size that is not a number equals none";
}

// Far past the first table and the first chunk of keys: every key stays found,
// with its own texts and at its address, after the table grew many times; keys
// alike but for one field stay apart.
TEST(ServingKeySet, KeysStayFoundAsTheTableGrows) {
    HVServingKeySet set;
    const int count = 5000;
    const auto key = [](int i) {
        return Key{"Food " + std::to_string(i), "Cat " + std::to_string(i % 7), "Serve", i % 2 ? "g" : "ml",
                   static_cast<double>(i % 13)};
    };
    std::vector<const Key*> held;
    for (int i = 0; i < count; ++i) {
        const auto placed = set.insert(key(i));
        EXPECT_TRUE(placed.second) << i;
        held.push_back(placed.first);
        EXPECT_FALSE(set.insert(key(i / 2)).second) << i;
    }
    // A key stays where it was put while more come.
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(held[i]->name, "Food " + std::to_string(i));
        EXPECT_EQ(set.insert(key(i)).first, held[i]) << i;
    }
    for (int i = 0; i < count; ++i) {
        const auto placed = set.insert(key(i));
        ASSERT_FALSE(placed.second) << i;
        EXPECT_EQ(placed.first->name, "Food " + std::to_string(i));
        Key other = key(i);
        other.servingSize += 0.5;
        EXPECT_TRUE(set.insert(std::move(other)).second) << i;
    }
}

}  // namespace
