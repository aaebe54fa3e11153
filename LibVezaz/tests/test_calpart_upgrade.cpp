// The version-handshake part of the calorie manager, driven on its own.
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalupgrade.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using caltest::utc;

namespace {

// The tests hand required_version() the level a vezaz already has and check both the level it
// returns and what it adds to the calorie data on the way. Level 0 is raised to 3 and filled with
// exercises, targets and built-in objects, while a later level is returned unchanged. The effects
// land in the HVCalData of the manager the part was built with, so each test reads them through
// data().
class CalPartUpgrade : public ::testing::Test {
protected:
    CalPartUpgrade() : m_upgrade(m_world.manager()) {}

    HVCalData& data() { return *m_world.manager().cal_data(); }
    // Counts exercises only: a food in the same category is passed over.
    int exercises_of(const std::string& category) {
        int count = 0;
        for (int i = 0; i < data().m_inputs.size(); ++i)
            if (!data().m_inputs.at(i)->is_food() && data().m_inputs.at(i)->category() == category) ++count;
        return count;
    }

    // Must be declared before m_upgrade, whose constructor takes this world's manager.
    caltest::CalVezaz m_world;
    HVCalUpgrade m_upgrade;
};

TEST_F(CalPartUpgrade, ANewVezazGetsTheExercisesTargetsAndBuiltInObjectsOnce) {
    EXPECT_EQ(m_upgrade.required_version(0), 3);
    EXPECT_EQ(exercises_of("Calculated"), 45);
    EXPECT_EQ(m_world.manager().target_count(), 11);
    // The ids are checked first because the look-ups below dereference what they find.
    ASSERT_GE(data().m_dailyMeal, 0);
    ASSERT_GE(data().m_dayMeal, 0);
    EXPECT_EQ(m_world.manager().find_meal(data().m_dailyMeal)->name(), "Daily");
    EXPECT_EQ(m_world.manager().find_input(data().m_zeroFood)->name(), "Nothing");
    EXPECT_FALSE(data().m_setUp);
    const int inputs = data().m_inputs.size();
    // A second run at the level just reached must find its earlier work and add nothing.
    EXPECT_EQ(m_upgrade.required_version(3), 3);
    EXPECT_EQ(data().m_inputs.size(), inputs) << "nothing twice";
    EXPECT_EQ(m_world.manager().target_count(), 11);
}

// Level 7 is above the 3 that a new vezaz gets, so neither the 45 exercises nor the 11 targets
// appear.
TEST_F(CalPartUpgrade, ALaterLevelIsKeptAndOnlyTheBuiltInObjectsAreMade) {
    EXPECT_EQ(m_upgrade.required_version(7), 7);
    EXPECT_EQ(exercises_of("Calculated"), 0);
    EXPECT_EQ(m_world.manager().target_count(), 0);
    EXPECT_GE(data().m_dailyInput, 0);
    EXPECT_GE(data().m_dayInput, 0);
}

TEST_F(CalPartUpgrade, TheFormulaIsTheOlderOneOnlyWhenRecordsAreThere) {
    ASSERT_EQ(m_upgrade.required_version(3), 3);
    EXPECT_EQ(data().m_bmrMethod, 3);

    // A second world is needed because the choice depends on whether records exist when
    // required_version() runs. One record is enough to turn method 3 into 1.
    caltest::CalVezaz recorded;
    HVDMeal* meal = nullptr;
    ASSERT_EQ(recorded.manager().new_meal(meal), 0);
    recorded.add(new HVDRecord(utc(2026, 3, 1, 8), meal->id(), -1, 1, nullptr, false), "x");
    HVCalUpgrade upgrade(recorded.manager());
    ASSERT_EQ(upgrade.required_version(3), 3);
    EXPECT_EQ(recorded.manager().cal_data()->m_bmrMethod, 1);
}

TEST_F(CalPartUpgrade, TheDumpNamesThePart) {
    std::ostringstream out;
    m_upgrade.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalUpgrade\n");
}

}  // namespace
