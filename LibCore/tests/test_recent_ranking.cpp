// Ranking of recently used values by a recency-weighted score.
#include "LibCore/maths/hvrecentset.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"

#include "tests/support/hometestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how HVRecentSet turns recorded uses into a ranking. Most tests record values with dates,
// call ranked with a weight and a power, and compare the returned list, highest score first, or
// the scores read out of the dump's text, lowest first. The expected numbers fit one formula: a
// use adds 1 + (weight - 1) * (1/(age + 1)^power - 1/(range + 1)^power), with age and range in
// days, and a value's score is the sum over its uses.
HVDate utc(int year, int month, int day, int hour = 0) {
    // from_fields counts months and days from 0, so 15 June goes in as 5 and 14.
    return HVDate::from_fields(year, month - 1, day - 1, hour, 0, 0, 0, 0);
}

HVDate days_before(const HVDate& date, int days) { return date - HVDuration::from_parts(days, 0, 0); }

template <class T>
std::string dump_of(const T& object) {
    std::ostringstream out;
    object.dump(out, 0);
    return out.str();
}

// The scores the dump shows, in the entries' order (ascending once ranked).
template <class T>
std::vector<double> scores_of(const HVRecentSet<T>& set) {
    std::vector<double> scores;
    std::istringstream lines(dump_of(set));
    const std::string label = "score: ";
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(label);
        if (at != std::string::npos) scores.push_back(std::stod(line.substr(at + label.size())));
    }
    return scores;
}

const HVDate kNow = utc(2026, 6, 15, 12);

TEST(RecentSet, WeightTenPowerTwoOverSeveralYears) {
    HVFixedClock clock(kNow);
    HVRecentSet<std::string> set(true);
    set.record("today", kNow);
    set.record("two days ago", days_before(kNow, 2));
    set.record("a week ago", days_before(kNow, 7));
    // Each of these uses adds hardly more than 1, yet together they pass 5 and beat the single use
    // two days ago, which scores 1 + 9/9 = 2.
    for (int year = 2019; year < 2024; ++year) set.record("five old uses", utc(year, 1, 1));

    EXPECT_EQ(set.ranked(10, 2),
              (std::vector<std::string>{"today", "five old uses", "two days ago", "a week ago"}));
    const std::vector<double> scores = scores_of(set);
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_NEAR(scores[0], 1 + 9 / 64.0, 1e-5) << "a week ago";
    EXPECT_NEAR(scores[1], 2, 1e-5) << "two days ago";
    EXPECT_GT(scores[2], 5) << "every old use scores a little above 1";
    EXPECT_LT(scores[2], 5.01);
    EXPECT_NEAR(scores[3], 10, 1e-5) << "today";
}

TEST(RecentSet, AgesAreMeasuredFromNowOrFromTheLatestUse) {
    HVFixedClock clock(kNow);
    const struct {
        bool anchorNow;
        // From the latest use the ages are 0 and 10 and the range is 10, so 9/121 comes off; from
        // now they are 10 and 20 and the range is 20, so 9/441 does.
        double latestScore;
    } cases[] = {
        {false, 10 - 9 / 121.0},  // the latest use ends the range of 10 days
        {true, 1 + 9 * (1 / 121.0 - 1 / 441.0)},  // now is 10 days later still
    };
    for (const auto& c : cases) {
        HVRecentSet<int> set(c.anchorNow);
        set.record(1, days_before(kNow, 10));
        set.record(2, days_before(kNow, 20));
        EXPECT_EQ(set.ranked(10, 2), (std::vector<int>{1, 2})) << c.anchorNow;
        const std::vector<double> scores = scores_of(set);
        ASSERT_EQ(scores.size(), 2u);
        EXPECT_NEAR(scores[1], c.latestScore, 1e-5) << c.anchorNow;
        EXPECT_NEAR(scores[0], 1, 1e-12) << "the first day of the range scores exactly 1";
    }
}

TEST(RecentSet, EmptySetRanksToAnEmptyList) {
    HVRecentSet<double> set(false);
    EXPECT_TRUE(set.ranked(100, 4).empty());
}

TEST(RecentSet, EqualScoresKeepTheirFirstRecordedOrder) {
    HVRecentSet<std::string> set(false);
    for (const char* value : {"pear", "apple", "fig", "kiwi"}) set.record(value, utc(2026, 3, 1));
    // All uses fall on one day, so each scores 1; the second use lifts apple to 2 while the other
    // three stay tied.
    set.record("apple", utc(2026, 3, 1));
    EXPECT_EQ(set.ranked(10, 2), (std::vector<std::string>{"apple", "pear", "fig", "kiwi"}));
}

TEST(RecentSet, AddCountsOnlyValuesWithAnEntry) {
    HVRecentSet<int> set(false);
    set.record(1, utc(2026, 3, 1));
    set.record(2, utc(2026, 3, 1));
    // A use of a value without an entry is dropped, yet the result is still HVErrC_ok.
    EXPECT_EQ(set.add(3, utc(2026, 4, 1)), HVErrC_ok);
    EXPECT_EQ(set.add(2, utc(2026, 3, 2)), HVErrC_ok);
    EXPECT_EQ(set.ranked(10, 2), (std::vector<int>{2, 1}));
    const std::vector<double> scores = scores_of(set);
    ASSERT_EQ(scores.size(), 2u);
    // The ignored use of 3 did not widen the range: 2's later use ends it.
    EXPECT_NEAR(scores[0], 1, 1e-12);
    // The range is one day: the use on 1 March scores 1, the one on 2 March 1 + 9 * (1 - 1/4) =
    // 7.75.
    EXPECT_NEAR(scores[1], 1 + 10 - 9 / 4.0, 1e-12);
}

TEST(RecentSet, AnEntryWithoutUsesRanksLastWithScoreZero) {
    HVRecentSet<int> set(false);
    set.add_entry(7);
    set.record(1, utc(2026, 3, 1));
    // 1 already has an entry: adding it again neither clears its use nor makes a second entry.
    set.add_entry(1);
    set.add_entry(8);
    set.add(7, utc(2026, 3, 5));
    set.add_entry(9);
    EXPECT_EQ(set.ranked(10, 2), (std::vector<int>{7, 1, 8, 9}));
    const std::vector<double> scores = scores_of(set);
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[0], 0);
    EXPECT_EQ(scores[1], 0);
    EXPECT_NEAR(scores[2], 1, 1e-12);
    EXPECT_NEAR(scores[3], 10 - 9 / 25.0, 1e-5);
}

TEST(RecentSet, AnEntryWithoutUsesLeavesTheRangeAlone) {
    HVRecentSet<int> set(false);
    set.add_entry(1);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("recent/entry_only.txt")), dump_of(set));
}

TEST(RecentSet, UsesWithoutAValidDateScoreAsTheRangesStart) {
    const struct {
        const char* name;
        std::vector<HVDate> others;
    } cases[] = {
        {"only such uses", {}},
        {"beside valid uses", {utc(2026, 3, 1), utc(2026, 3, 31)}},
    };
    for (const auto& c : cases) {
        HVRecentSet<int> set(false);
        set.record(1, HVDate());
        for (const HVDate& date : c.others) set.record(2, date);
        set.record(1, HVDate::end_of_time());
        set.ranked(10, 2.5);
        const std::vector<double> scores = scores_of(set);
        ASSERT_FALSE(scores.empty()) << c.name;
        // Two such uses at 1 each make exactly 2. Beside valid uses, value 2 scores about 11, so
        // the lowest score is still value 1's.
        EXPECT_EQ(scores.front(), 2) << c.name;
    }
}

TEST(RecentSet, ValuesThatDifferInTheLastBitStayApart) {
    HVRecentSet<double> set(false);
    // The nearest double above 0.1: matching with a tolerance would merge the two into one entry.
    const double next = std::nextafter(0.1, 1.0);
    set.record(0.1, utc(2026, 3, 1));
    set.record(next, utc(2026, 3, 2));
    set.record(0.1, utc(2026, 3, 3));
    EXPECT_EQ(set.ranked(10, 2), (std::vector<double>{0.1, next}));
}

TEST(RecentSet, DumpShowsEveryEntryAndTheRange) {
    HVRecentSet<std::string> set(false);
    set.record("Shop", utc(2026, 3, 1, 9));
    set.record("Bank", utc(2026, 3, 3, 9));
    set.record("Shop", utc(2026, 3, 5, 9));
    // Ranking reorders the entries before the dump: Bank at 1.64 comes ahead of Shop at 10.64.
    set.ranked(10, 2);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("recent/recent_set.txt")), dump_of(set));
}

}  // namespace
