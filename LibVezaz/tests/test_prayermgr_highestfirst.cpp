// The selection's orders are sorted on compact copies of the scores: they must
// be the orders the array's own sort gives, on random numbers with many ties or
// spread wide, signed zeros, infinities and numbers that are none.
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

// A few hundred steps of the last bit above the number.
double nudged(double number, std::mt19937& random) {
    for (unsigned steps = static_cast<unsigned>(random() % 600); steps > 0; --steps)
        number = std::nextafter(number, std::numeric_limits<double>::infinity());
    return number;
}

// spread: one number in four anywhere in -100 to 100, every bit of it drawn,
// and one in four a few last bits off a tied number.
double drawn(std::mt19937& random, unsigned kinds, bool spread = false) {
    const double special[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    const unsigned pick = static_cast<unsigned>(random() % 20);
    if (pick < kinds) return special[pick];
    if (spread && pick % 4 == 0) return (std::generate_canonical<double, 64>(random) - 0.5) * 200.0;
    // Few values: most numbers tie with others.
    const double tied = static_cast<double>(random() % 7) * 0.5 - (spread ? 1.5 : 0.0);
    return spread && pick % 4 == 1 ? nudged(tied, random) : tied;
}

std::vector<int> order_of(const HVPtrArray<Scored>& items) {
    std::vector<int> order;
    for (int i = 0; i < items.size(); ++i) order.push_back(items.at(i)->made);
    return order;
}

TEST(PrayerHighestFirst, GivesTheOrderOfTheArraysOwnSort) {
    std::mt19937 random(20261220u);
    for (int round = 0; round < 600; ++round) {
        // Rounds with no special numbers, then with all but none-numbers, then
        // all; then spread numbers among them, some rounds long.
        const unsigned kinds = round < 150 ? 0u : round < 300 ? 4u : round < 400 ? 5u : (round % 3) * 2u;
        const bool spread = round >= 400;
        const int count = static_cast<int>(random() % (round % 10 == 9 ? 2000 : 60));
        std::vector<Scored> scored;
        for (int i = 0; i < count; ++i) scored.push_back({drawn(random, kinds, spread), i});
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
