// What a prayer type's selection is followed by: the review order kept is the
// one its keys give, whatever order the selection hands in, and a change is
// followed on a mirror built from the selection.
#include "LibCore/debug/hvdump.h"
#include "LibVezaz/tests/prayertestsupport.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermirror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using prayertest::kDay;
using prayertest::kHour;
using prayertest::kNow;

// A prayer reviewed some days before now at an urgency: a review key is the
// urgency and the days since, so (2, 3) ties with (3, 2) and with (2, 3).
struct Reviewed {
    double urgency;
    long long daysAgo;
};

// A type that chooses prayers and reviews, and its prayers: the first two
// never reviewed (their review scores reach the threshold), the others
// reviewed days apart at urgencies apart.
struct MirroredType {
    MirroredType() {
        type.set_prayer_count(2);
        type.set_review_count(2);
        type.set_max_score(20);
        for (int p = 0; p < 8; ++p) {
            owned.push_back(prayertest::prayer_with(clock, 1.0 + p, true, -(p + 1) * kDay - p * kHour));
            if (p >= 2) {
                clock.at(-(p * 2) * kDay - p * 7 * kHour);
                owned.back()->mark_reviewed();
                clock.reset();
            }
            group.push_back(owned.back().get());
        }
    }
    // A type that chooses one prayer and one review, of prayers prayed a month ago.
    explicit MirroredType(const std::vector<Reviewed>& prayers) {
        type.set_prayer_count(1);
        type.set_review_count(1);
        type.set_max_score(20);
        for (const Reviewed& made : prayers) {
            owned.push_back(prayertest::prayer_with(clock, made.urgency, true, -30 * kDay));
            clock.at(-made.daysAgo * kDay);
            owned.back()->mark_reviewed();
            owned.back()->edit_schedule().set_urgency(made.urgency);
            clock.reset();
            group.push_back(owned.back().get());
        }
    }

    // What the selection reads of each prayer, placed in no order.
    std::vector<HVPrayerMirror::Seen> seen() const {
        std::vector<HVPrayerMirror::Seen> read;
        for (const HVDPrayer* prayer : group) read.push_back(HVPrayerMirror::seen_in(*prayer, &type));
        return read;
    }

    // The selection's review order: highest review score first.
    std::vector<int> review_order() const {
        const std::vector<HVPrayerMirror::Seen> read = seen();
        std::vector<int> order(read.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&read](int a, int b) { return read[a].reviewScore > read[b].reviewScore; });
        return order;
    }

    std::string built(const std::vector<HVPrayerMirror::Seen>& read) const {
        HVPrayerMirror mirror;
        if (!mirror.build(type, group, kNow, read)) return "not built";
        return dump_of(mirror);
    }

    prayertest::Clock clock;
    HVDPrayerType type;
    std::vector<std::unique_ptr<HVDPrayer>> owned;
    std::vector<HVDPrayer*> group;
};

// The ranks, by place in the order, put on what was read.
std::vector<HVPrayerMirror::Seen> ranked(std::vector<HVPrayerMirror::Seen> read, const std::vector<int>& order) {
    for (size_t rank = 0; rank < order.size(); ++rank) read[static_cast<size_t>(order[rank])].reviewRank = static_cast<int>(rank);
    return read;
}

TEST(PrayerMirror, KeepsTheReviewOrderOfItsKeysWhateverOrderIsHandedIn) {
    MirroredType made;
    const std::string sorted = made.built(made.seen());
    ASSERT_NE(sorted, "not built");
    const std::vector<int> order = made.review_order();
    std::vector<int> reversed(order.rbegin(), order.rend());
    std::vector<int> swapped = order;
    std::swap(swapped[4], swapped[5]);
    std::vector<int> highsLast = order;
    std::rotate(highsLast.begin(), highsLast.begin() + 2, highsLast.end());
    const struct {
        const char* name;
        std::vector<HVPrayerMirror::Seen> read;
    } cases[] = {
        {"the selection's", ranked(made.seen(), order)},
        {"reversed", ranked(made.seen(), reversed)},
        {"two reviewed swapped", ranked(made.seen(), swapped)},
        {"the unreviewed last", ranked(made.seen(), highsLast)},
        {"one left out", [&] {
             std::vector<HVPrayerMirror::Seen> read = ranked(made.seen(), order);
             read[5].reviewRank = -1;
             return read;
         }()},
        {"one twice", [&] {
             std::vector<HVPrayerMirror::Seen> read = ranked(made.seen(), order);
             read[5].reviewRank = read[6].reviewRank;
             return read;
         }()},
        {"one beyond", [&] {
             std::vector<HVPrayerMirror::Seen> read = ranked(made.seen(), swapped);
             read[swapped[4]].reviewRank = 8;
             return read;
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(made.built(c.read), sorted) << c.name;
}

TEST(PrayerMirror, FollowsAChangedPrayerAfterItWasBuilt) {
    MirroredType made;
    HVPrayerMirror mirror;
    ASSERT_TRUE(mirror.build(made.type, made.group, kNow, ranked(made.seen(), made.review_order())));
    made.group[4]->edit_schedule().set_urgency(3.5);
    std::vector<HVPrayerMirror::Change> changes;
    EXPECT_TRUE(mirror.follow(made.type, made.group, {made.group[4]}, kNow, changes));
}

// Review neighbours whose keys tie are ordered by their review scores where
// a walk meets them, alike or not: the mirror is built whatever ties it holds.
TEST(PrayerMirror, IsBuiltWhateverTiesItsReviewNeighboursShow) {
    const struct {
        const char* name;
        std::vector<Reviewed> prayers;
    } cases[] = {
        {"keys apart", {{2, 3}, {2, 6}, {9, 1}}},
        {"tied and alike", {{2, 3}, {2, 3}, {9, 1}}},
        {"tied at other urgencies and days", {{2, 3}, {3, 2}, {9, 1}}},
        {"tied at urgencies a millionth apart", {{2, 3}, {2.000001, 3}, {9, 1}}},
        {"tied beyond a neighbour apart", {{3, 2}, {9, 1}, {2, 3}}},
    };
    for (const auto& c : cases) {
        MirroredType made(c.prayers);
        HVPrayerMirror mirror;
        EXPECT_TRUE(mirror.build(made.type, made.group, kNow, made.seen())) << c.name;
    }
}

// A followed prayer that comes to tie with a neighbour is followed all the same.
TEST(PrayerMirror, FollowsAPrayerThatComesToTieWithANeighbour) {
    const struct {
        const char* name;
        int moved;
        double urgency;
    } cases[] = {
        {"tied with one reviewed at the same instant", 1, 2},
        {"tied with one reviewed a day apart", 2, 3},
        {"still apart", 2, 8},
    };
    for (const auto& c : cases) {
        // Keys 5, 7 and 6: the second reviewed when the first was, the third a day later.
        MirroredType made({{2, 3}, {4, 3}, {4, 2}});
        HVPrayerMirror mirror;
        ASSERT_TRUE(mirror.build(made.type, made.group, kNow, made.seen())) << c.name;
        HVDPrayer& moved = *made.group[static_cast<size_t>(c.moved)];
        moved.edit_schedule().set_urgency(c.urgency);
        std::vector<HVPrayerMirror::Change> changes;
        EXPECT_TRUE(mirror.follow(made.type, made.group, {&moved}, kNow, changes)) << c.name;
    }
}

}  // namespace
