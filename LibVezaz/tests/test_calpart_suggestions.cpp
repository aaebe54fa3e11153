// The suggestions part of the calorie manager, driven on its own.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalsuggestions.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Ratings: 3 when the input covers the target's need, 1 when it adds to it.
class CalPartSuggestions : public ::testing::Test {
protected:
    CalPartSuggestions()
        : m_clock(caltest::utc(2026, 3, 5, 12)), m_energy(m_world.target(0, 100, 2000)), m_part(m_world.data()) {
        m_world.data().m_suggestCount = 10;
    }

    // An input of the amount of energy whose need is given: a need below half
    // the amount is covered by it.
    HVDInput* input(const std::string& name, double amount, double need, bool food = true) {
        HVDInput* added = m_world.input(food, {{m_energy->id(), amount}});
        added->set_name(name);
        added->find_target_entry(m_energy->id())->reset_total();
        added->rate_target(m_energy->id(), need, amount / 2, -1, 0, 0);
        return added;
    }
    // The names of the suggestions, best first, each after a space.
    std::string suggested(const HVDCalTarget* target) const {
        const HVPtrArray<HVDInput> list = m_part.suggested_inputs(target);
        EXPECT_FALSE(list.manages_deletion());
        std::string names;
        for (int i = 0; i < list.size(); ++i) names += " " + list.at(i)->name();
        return names;
    }

    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVDCalTarget* m_energy;
    HVCalSuggestions m_part;
};

TEST_F(CalPartSuggestions, ARecentInputCoveringTheNeedRanksAboveAnyAmount) {
    input("Big", 500000, 5000000);
    HVDInput* recent = input("Recent", 10, 5);
    ASSERT_EQ(recent->target_rating(m_energy->id()), 3);
    recent->add_recent(HVDate::now() - HVDuration::from_parts(1, 0, 0), HVDate::now(), 1);
    input("Small", 20, 200);
    EXPECT_EQ(suggested(m_energy), " Recent Big Small");
}

TEST_F(CalPartSuggestions, NoTargetOrANegativeCountSuggestsNothing) {
    input("Any", 50, 500);
    EXPECT_EQ(suggested(nullptr), "");
    m_world.data().m_suggestCount = -3;
    EXPECT_EQ(suggested(m_energy), "");
}

TEST_F(CalPartSuggestions, AnExerciseIsNoCandidateForAFoodTarget) {
    input("Walk", 50, 500, false);
    input("Bread", 40, 400);
    EXPECT_EQ(suggested(m_energy), " Bread");
}

TEST_F(CalPartSuggestions, TheDumpNamesThePart) {
    std::ostringstream out;
    m_part.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalSuggestions\n");
}

}  // namespace
