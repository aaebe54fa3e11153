// Suggesting the value the user has been repeating lately.
#include "LibCore/maths/hvrecentset.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"

#include "tests/support/hometestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records dated uses of a value in an HVSequenceSet and checks which value suggest() returns.
// Consecutive uses of the same value form a run; a long enough run wins, failing that a ranking by
// use and age decides, and an unused set gives back the fallback. Uses are dated backwards from
// this fixed moment through days_ago, so a larger argument means an older use.
const HVDate kSequenceNow = HVDate::from_fields(2026, 5, 14, 12, 0, 0, 0, 0);

HVDate days_ago(int days) { return kSequenceNow - HVDuration::from_parts(days, 0, 0); }

struct Use {
    double value;
    int daysAgo;
};

TEST(SequenceSet, SuggestsTheValueRepeatedLately) {
    // The next double above 0.1. Merging nearly equal values would make one run of three uses
    // here, while exact comparison leaves one use of next and two of 0.1.
    const double next = std::nextafter(0.1, 1.0);
    const struct {
        const char* name;
        std::vector<Use> latestFirst;
        double expected;
    } cases[] = {
        {"never used: the fallback", {}, 7.0},
        {"one use", {{2, 1}}, 2.0},
        {"the latest run repeated twice", {{1.5, 1}, {1.5, 2}, {2, 3}}, 1.5},
        {"the run before it three times", {{2, 1}, {1, 2}, {1, 3}, {1, 4}}, 1.0},
        {"no run qualifies: one recent use outranks two older", {{2, 1}, {1, 2}, {1, 3}}, 2.0},
        {"no run qualifies: two old uses outrank one", {{2, 10}, {1, 11}, {1, 12}}, 1.0},
        {"a run repeated at one time", {{3, 5}, {3, 5}, {4, 6}}, 3.0},
        {"values a bit apart are different runs", {{next, 10}, {0.1, 11}, {0.1, 12}}, 0.1},
    };
    // The clock is not handed to the set. It stands at the moment days_ago counts from, so the
    // ages in the table hold on whatever day the test runs.
    HVFixedClock clock(kSequenceNow);
    for (const auto& c : cases) {
        HVSequenceSet<double> set(true);
        // Recorded oldest first: the set orders the uses itself.
        for (auto use = c.latestFirst.rbegin(); use != c.latestFirst.rend(); ++use)
            set.record(use->value, days_ago(use->daysAgo));
        EXPECT_EQ(set.suggest(7.0), c.expected) << c.name;
    }
}

TEST(SequenceSet, OnlyTheLatestTenRunsCanQualify) {
    HVFixedClock clock(kSequenceNow);
    HVSequenceSet<double> set(true);
    // Counts on across both loops, so run k starts where run k - 1 ended: days 0, then 1 to 2, up
    // to 45 to 54. The uses arrive latest first here, the reverse of the test above.
    int day = 0;
    // Run k holds k + 1 uses, one short of qualifying; values alternate so that
    // the runs stay apart.
    for (int k = 0; k < 10; ++k)
        for (int use = 0; use <= k; ++use) set.record(k % 2 == 0 ? 1 : 2, days_ago(day++));
    // The eleventh run repeats a third value many times, long ago.
    for (int use = 0; use < 20; ++use) set.record(3, days_ago(1000 + use));
    // Value 1 has 1+3+5+7+9 = 25 uses and value 2 has 30, yet 1 ranks first: the use on day 0 is
    // its own.
    EXPECT_EQ(set.suggest(7.0), 1.0) << "the best-ranked value, not the eleventh run";
}

TEST(SequenceSet, WorksWithTextAndNumbers) {
    HVFixedClock clock(kSequenceNow);
    HVSequenceSet<std::string> names(false);
    names.record("Tea", days_ago(1));
    names.record("Tea", days_ago(2));
    names.record("Milk", days_ago(3));
    EXPECT_EQ(names.suggest("none"), "Tea");

    // With nothing recorded the caller's fallback comes back, even one such as -1.
    HVSequenceSet<int> ids(false);
    EXPECT_EQ(ids.suggest(-1), -1);
}

TEST(SequenceSet, DumpShowsTheMergedRunsAndTheRanking) {
    HVSequenceSet<double> set(false);
    set.record(1, HVDate::from_fields(2026, 2, 0, 8, 0, 0, 0, 0));
    set.record(1, HVDate::from_fields(2026, 2, 1, 8, 0, 0, 0, 0));
    set.record(2.5, HVDate::from_fields(2026, 2, 2, 8, 0, 0, 0, 0));
    EXPECT_EQ(set.suggest(0), 2.5);
    std::ostringstream out;
    set.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("recent/sequence_set.txt")), out.str());
}

}  // namespace
