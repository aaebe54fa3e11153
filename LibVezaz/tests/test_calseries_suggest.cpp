// The foods and exercises proposed for a target, by rating, recency and amount.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using caltest::utc;

// Checks which foods the manager proposes for one energy target, and in what order. The fixture
// fixes the clock, makes a world with a single target and hands out inputs whose amount and need
// give the rating asked for. The tests then add recent uses, a favourite mark or a deletion and
// read the proposed names back. The length of the list is limited by m_suggestCount in the shared
// world, so a test sets it before it expects names.
const HVDate kSuggestNow = utc(2026, 3, 5, 12);
const int kCoversNeed = 3;
const int kContributes = 1;

class CalSeriesSuggest : public ::testing::Test {
protected:
    CalSeriesSuggest() : m_clock(kSuggestNow), m_energy(m_world.target(0, 100, 2000)) {}

    // A food holding the amount for the energy target, rated as asked (a rating
    // of 3 covers the need, 1 adds to it, 0 is not rated).
    HVDInput* rated(const std::string& name, int rating, double amount = 350, bool food = true) {
        HVDInput* input = m_world.input(food, {{m_energy->id(), amount}});
        input->set_name(name);
        input->find_target_entry(m_energy->id())->reset_total();
        // A need of half the amount, 175 for the usual 350, is met twice over and gives 3. A need
        // of ten times the amount, 3500, is met by a tenth and gives 1.
        const double need = rating == kCoversNeed ? amount / 2 : amount * 10;
        if (rating > 0) input->rate_target(m_energy->id(), need, amount / 2, -1, 0, 0);
        EXPECT_EQ(input->target_rating(m_energy->id()), rating) << name;
        return input;
    }
    // Two uses two days ago: 1/4 + 1/4.
    void used_twice(HVDInput* input, double quantity = 1) {
        for (int i = 0; i < 2; ++i) input->add_recent(kSuggestNow - HVDuration::from_parts(2, 0, 0), kSuggestNow, quantity);
    }
    std::vector<std::string> suggested() {
        std::vector<std::string> names;
        const HVPtrArray<HVDInput> list = m_world.manager().suggested_inputs(m_energy);
        EXPECT_FALSE(list.manages_deletion());
        for (int i = 0; i < list.size(); ++i) names.push_back(list.at(i)->name());
        return names;
    }

    // Built in this order: the clock is fixed before the world exists, and m_energy comes last
    // because its initialiser calls m_world.
    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVDCalTarget* m_energy;
};

TEST_F(CalSeriesSuggest, RecentFavouritesComeFirstThenRecentThenTheAmount) {
    EXPECT_TRUE(suggested().empty()) << "no candidate";
    HVDInput* amountOnly = rated("Amount", kContributes);
    HVDInput* recent = rated("Recent", kCoversNeed);
    HVDInput* favourite = rated("Favourite", kCoversNeed);
    // The huge amount must not lift this food: once it has recent uses it scores 1000000.05, below
    // Recent, while Amount is ranked by its plain 350.
    HVDInput* repeated = rated("Repeated", kContributes, 900000);
    used_twice(recent);
    used_twice(favourite);
    used_twice(repeated, 2);
    favourite->set_favourite(true);
    ASSERT_DOUBLE_EQ(recent->recent(), 0.5);
    ASSERT_TRUE(repeated->recent_repeat());
    (void)amountOnly;
    m_world.data().m_suggestCount = 10;
    // Scores 2000000.5, 1000000.5, 1000000.05 and 350.
    EXPECT_EQ(suggested(), (std::vector<std::string>{"Favourite", "Recent", "Repeated", "Amount"}));
    m_world.data().m_suggestCount = 1;
    EXPECT_EQ(suggested(), std::vector<std::string>{"Favourite"});
    m_world.data().m_suggestCount = 0;
    EXPECT_TRUE(suggested().empty());
}

TEST_F(CalSeriesSuggest, OnlyRatedInputsTheTargetCountsAreCandidates) {
    m_world.data().m_suggestCount = 10;
    rated("Kept", kContributes);
    rated("Unrated", 0);
    rated("Exercise", kContributes, 350, false);
    rated("Deleted", kContributes)->set_state('D');
    // Both of these are rated like Kept, so it is their ids in the world's data that keep them out
    // of the list.
    m_world.data().m_dailyInput = rated("Daily", kContributes)->id();
    m_world.data().m_dayInput = rated("Day", kContributes)->id();
    EXPECT_EQ(suggested(), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(m_world.manager().suggested_inputs(nullptr).size() == 0);
}

TEST_F(CalSeriesSuggest, EqualScoresKeepTheInputsOrder) {
    m_world.data().m_suggestCount = 10;
    rated("First", kContributes);
    rated("Second", kContributes);
    rated("Third", kContributes);
    EXPECT_EQ(suggested(), (std::vector<std::string>{"First", "Second", "Third"}));
}

}  // namespace
