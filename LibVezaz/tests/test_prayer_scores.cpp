// A prayer's score and review score over time, and the orders by them.
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/tests/prayertestsupport.h"

#include <gtest/gtest.h>

using namespace prayertest;

namespace {

// One prayer and the score it should have at kNow; a negative lastPrayer lies in the past.
struct ScoreCase {
    const char* name;
    double urgency;
    bool prayed;
    long long lastPrayer;  // seconds from kNow
    double expected;
};

// The expected score is the urgency plus the days from the last prayer to the start of today, and
// 100 without a prayer whatever the urgency. With kNow at noon, 18 hours back is yesterday 18:00,
// 6 hours before midnight: 7 + 0.25 = 7.25. Three days and 6 hours back gives 2.75 days up to
// midnight, so 7.75; a prayer of today adds nothing.
TEST(PrayerScore, FollowsTheLastPrayer) {
    const ScoreCase cases[] = {
        {"never prayed", 5, false, 0, 100},
        {"never prayed, high urgency", 50, false, 0, 100},
        {"prayed this morning", 5, true, -5 * kHour, 5},
        {"prayed yesterday 18:00", 7, true, -18 * kHour, 7.25},
        {"prayed three days ago 06:00", 5, true, -3 * kDay - 6 * kHour, 7.75},
    };
    Clock clock;
    for (const ScoreCase& c : cases) {
        auto prayer = prayer_with(clock, c.urgency, c.prayed, c.lastPrayer);
        EXPECT_DOUBLE_EQ(c.expected, prayer->score()) << c.name;
    }
}

TEST(PrayerScore, HoldsThroughTheDay) {
    Clock clock;
    auto prayer = prayer_with(clock, 5, true, -30 * kHour);
    // The two readings are at 01:00 and 23:00 of the same day. The prayer was yesterday at 06:00,
    // 18 hours before midnight, so both give 5 + 0.75.
    clock.at(-11 * kHour);
    const double morning = prayer->score();
    clock.at(11 * kHour);
    const double evening = prayer->score();
    EXPECT_DOUBLE_EQ(morning, evening);
    EXPECT_DOUBLE_EQ(5.75, evening);
}

// The clock standing still, a change of the default zone moves the day's start.
TEST(PrayerScore, TheDayFollowsTheDefaultZone) {
    HVLocale* locale = HVLocale::instance();
    // The locale is shared by the whole process, so the zone is put back at the end. The checks in
    // between are EXPECT, which let the test run on to that line after a failure.
    const int savedZone = locale->default_zone();
    locale->set_default_zone(0);
    Clock clock;
    auto prayer = prayer_with(clock, 5, true, -13 * kHour);
    // In zone 0 the prayer was at 23:00 and it is now 00:30, so midnight lies between them. In the
    // zone set below both times fall before midnight, on one day, and the score drops to the bare
    // urgency.
    clock.at(-11 * kHour - 1800);
    EXPECT_FALSE(prayer->prayed_today());
    locale->set_default_zone(-14400);  // two hours west: still the day before
    EXPECT_TRUE(prayer->prayed_today());
    EXPECT_DOUBLE_EQ(5, prayer->score());
    locale->set_default_zone(savedZone);
}

// Unlike the score, the review score counts up to the present moment: 36 hours are 1.5 days, so 5
// + 1.5 = 6.5, where counting to the start of today would give 6. A prayer never reviewed gets
// 100.
TEST(PrayerScore, ReviewGrowsWithTime) {
    Clock clock;
    HVDPrayer never;
    never.edit_schedule().set_urgency(5);
    EXPECT_DOUBLE_EQ(100, never.review_score());

    HVDPrayer reviewed;
    reviewed.edit_schedule().set_urgency(5);
    // mark_reviewed takes the time from the clock, so the clock goes back first and returns before
    // the score is read.
    clock.at(-36 * kHour);
    reviewed.mark_reviewed();
    clock.reset();
    EXPECT_DOUBLE_EQ(6.5, reviewed.review_score());
    EXPECT_FALSE(reviewed.reviewed_today());
}

// The order HVPtrArray<T>::sort makes of the prayers with the predicate.
std::vector<const HVDPrayer*> sorted(std::vector<HVDPrayer*> prayers, HVPtrArray<HVDPrayer>::Compare by) {
    // The callers hold the prayers in unique_ptrs, so the list must not delete them when it goes
    // out of scope.
    HVPtrArray<HVDPrayer> list(false);
    for (HVDPrayer* prayer : prayers) list.add(prayer);
    list.sort(by, 0, -1);
    std::vector<const HVDPrayer*> order;
    for (int i = 0; i < list.size(); ++i) order.push_back(list.at(i));
    return order;
}

// At noon the scores are 100 for the one never prayed, 5 + 2.5 = 7.5 for the one of three days ago
// and 5 for the one of today.
TEST(PrayerOrder, ByScoreHighestFirst) {
    Clock clock;
    auto low = prayer_with(clock, 5, true, -1 * kHour);
    auto high = prayer_with(clock, 5, true, -3 * kDay);
    auto never = prayer_with(clock, 5);
    const auto order = sorted({low.get(), never.get(), high.get()}, &HVDPrayer::by_score);
    EXPECT_EQ((std::vector<const HVDPrayer*>{never.get(), high.get(), low.get()}), order);
}

TEST(PrayerOrder, ByLastPrayerLatestFirstAndNeverPrayedLast) {
    Clock clock;
    auto older = prayer_with(clock, 5, true, -2 * kDay);
    auto latest = prayer_with(clock, 5, true, -1 * kHour);
    auto neverLow = prayer_with(clock, 5);
    auto neverHigh = prayer_with(clock, 5);
    // Both never-prayed score 100: they keep no place among the prayed ones,
    // whatever order they come in.
    const std::vector<std::vector<HVDPrayer*>> inputs = {
        {neverLow.get(), older.get(), neverHigh.get(), latest.get()},
        {latest.get(), neverHigh.get(), older.get(), neverLow.get()},
        {neverHigh.get(), neverLow.get(), latest.get(), older.get()},
    };
    // The two without a prayer may come in either order, so the last two places are checked just
    // for having no prayer date.
    for (const auto& input : inputs) {
        const auto order = sorted(input, &HVDPrayer::by_last_prayer);
        ASSERT_EQ(4u, order.size());
        EXPECT_EQ(latest.get(), order[0]);
        EXPECT_EQ(older.get(), order[1]);
        EXPECT_FALSE(order[2]->last_prayer().is_valid());
        EXPECT_FALSE(order[3]->last_prayer().is_valid());
    }
}

TEST(PrayerOrder, ByLastPrayerSameTimeByScore) {
    Clock clock;
    // Equal times leave the decision to the scores, 3 + 1.5 = 4.5 against 9 + 1.5 = 10.5, and the
    // higher goes first.
    auto low = prayer_with(clock, 3, true, -2 * kDay);
    auto high = prayer_with(clock, 9, true, -2 * kDay);
    const auto order = sorted({low.get(), high.get()}, &HVDPrayer::by_last_prayer);
    EXPECT_EQ((std::vector<const HVDPrayer*>{high.get(), low.get()}), order);
}

TEST(PrayerOrder, ByReviewDateEarliestFirstFallingBackToScore) {
    Clock clock;
    auto reviewedLate = prayer_with(clock, 5);
    auto reviewedEarly = prayer_with(clock, 5);
    clock.at(-1 * kDay);
    reviewedLate->mark_reviewed();
    clock.at(-3 * kDay);
    reviewedEarly->mark_reviewed();
    clock.reset();
    EXPECT_EQ((std::vector<const HVDPrayer*>{reviewedEarly.get(), reviewedLate.get()}),
              sorted({reviewedLate.get(), reviewedEarly.get()}, &HVDPrayer::by_review_date));

    // Never reviewed on one side: the scores decide (never prayed scores 100).
    auto neverReviewed = prayer_with(clock, 5, true, -1 * kHour);
    EXPECT_EQ(HVDPrayer::by_score(neverReviewed.get(), reviewedLate.get()),
              HVDPrayer::by_review_date(neverReviewed.get(), reviewedLate.get()));
    // The result 1 means that the first argument goes after the second: prayed an hour ago it
    // scores 5, against 100 for the other.
    EXPECT_EQ(1, HVDPrayer::by_review_date(neverReviewed.get(), reviewedLate.get()));
}

// The review an hour ago gives little more than 5, the missing one 100.
TEST(PrayerOrder, ByReviewScoreHighestFirst) {
    Clock clock;
    auto recent = prayer_with(clock, 5);
    auto never = prayer_with(clock, 5);
    clock.at(-1 * kHour);
    recent->mark_reviewed();
    clock.reset();
    EXPECT_EQ((std::vector<const HVDPrayer*>{never.get(), recent.get()}),
              sorted({recent.get(), never.get()}, &HVDPrayer::by_review_score));
}

}  // namespace
