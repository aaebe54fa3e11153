// The selection's orders are sorted on compact copies of the scores: they must
// be the orders the array's own sort gives, on random numbers with many ties,
// signed zeros, infinities and numbers that are none.
#include "LibVezaz/vezaz/prayer/hvhighestfirst.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

struct Scored {
    double score;
    int made;
};

int below(const Scored* a, const Scored* b) { return a->score < b->score; }

double drawn(std::mt19937& random, unsigned kinds) {
    const double special[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    const unsigned pick = static_cast<unsigned>(random() % 20);
    if (pick < kinds) return special[pick];
    // Few values: most numbers tie with others.
    return static_cast<double>(random() % 7) * 0.5;
}

std::vector<int> order_of(const HVPtrArray<Scored>& items) {
    std::vector<int> order;
    for (int i = 0; i < items.size(); ++i) order.push_back(items.at(i)->made);
    return order;
}

TEST(PrayerHighestFirst, GivesTheOrderOfTheArraysOwnSort) {
    std::mt19937 random(20261220u);
    for (int round = 0; round < 400; ++round) {
        // Rounds with no special numbers, then with all but none-numbers, then all.
        const unsigned kinds = round < 150 ? 0u : round < 300 ? 4u : 5u;
        const int count = static_cast<int>(random() % 60);
        std::vector<Scored> scored;
        for (int i = 0; i < count; ++i) scored.push_back({drawn(random, kinds), i});
        HVPtrArray<Scored> plain(false), compact(false);
        for (Scored& item : scored) {
            plain.add(&item);
            compact.add(&item);
        }
        ASSERT_EQ(plain.sort(&below, 0, -1), HVErrC_ok);
        ASSERT_EQ(sort_highest_first(compact, &Scored::score, &below), HVErrC_ok);
        ASSERT_EQ(order_of(compact), order_of(plain)) << "round " << round;
    }
}

TEST(PrayerHighestFirst, AnOwningArrayKeepsEveryElement) {
    HVPtrArray<Scored> owning(true);
    for (int i = 0; i < 5; ++i) owning.add(new Scored{static_cast<double>(i % 2), i});
    ASSERT_EQ(sort_highest_first(owning, &Scored::score, &below), HVErrC_ok);
    EXPECT_EQ(order_of(owning), (std::vector<int>{3, 1, 4, 2, 0}));
}

}  // namespace
