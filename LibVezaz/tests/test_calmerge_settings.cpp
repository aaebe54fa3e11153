// Taking over the calorie profile and settings of a linked copy whose settings
// are newer: what is taken, what stays, and that nothing points into the other
// copy once it is gone.
#include "LibVezaz/tests/calmergetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using caltest::utc;

namespace {

// Lets one copy of the calorie data take over the settings of another through merge_settings and
// checks both what is taken and what stays. fill_theirs gives the other copy values that can be
// told from this copy's. The other copy is held by a unique_ptr so that a test can destroy it and
// then go on using this one, which must by then own everything it took.
class CalMergeSettings : public ::testing::Test {
protected:
    caltest::CalClock m_clock{utc(2026, 3, 12, 12)};
    caltest::CalVezaz m_mine;
    std::unique_ptr<caltest::CalVezaz> m_theirs{new caltest::CalVezaz};

    HVCalData& mine() { return *m_mine.manager().cal_data(); }
    // Dereferences m_theirs, so it must not be called once a test has reset that pointer.
    HVCalData& theirs() { return *m_theirs->manager().cal_data(); }

    // The other copy's user set up a profile and settings that differ from this one's.
    void fill_theirs() {
        // The ids from 41 to 45 are all different, so a value copied into the wrong member shows
        // up in the comparison.
        HVCalData& other = theirs();
        other.m_metric = false;
        other.m_name = "Ruth";
        other.m_male = false;
        other.m_birthDate = utc(1990, 5, 17);
        other.m_pregnantDue = utc(2026, 9, 1);
        other.m_activity = 3;
        other.m_bmrMethod = 2;
        other.m_fast.set_do_review(true);
        other.m_achievements.add(new HVDCalAchievement);
        other.m_achievements.add(new HVDCalAchievement);
        other.m_setUp = true;
        other.m_dailyMeal = 41;
        other.m_dailyInput = 42;
        other.m_dayMeal = 43;
        other.m_dayInput = 44;
        other.m_dayPeriod = HVDuration::from_seconds(7200);
        other.m_zeroFood = 45;
        other.m_homeDays = 14;
        other.m_mainHome = 2;
        other.m_targetGoals = false;
        other.m_suggestCount = 5;
        other.m_external = "table.csv";
        // An emptied catalogue makes a wrong takeover visible, as this copy's catalogue would then
        // shrink to size 0.
        other.m_value.clear();
        other.m_day.set_date(utc(2026, 1, 1, 12));
    }
};

// Settings the user chose are taken, while the members checked at the end keep the values this
// copy had before the call.
TEST_F(CalMergeSettings, TheProfileIsTakenButThisCopysCatalogueAndFormulaStay) {
    fill_theirs();
    HVCalData& data = mine();
    // Set to values other than the other copy's 2, 43 and "table.csv", so that keeping them cannot
    // be confused with taking them.
    data.m_bmrMethod = 1;
    data.m_dayMeal = 7;
    data.m_external = "mine.csv";
    const int catalogue = data.m_value.size();
    // With an empty catalogue here the later size check would hold even if the other copy's
    // cleared one had been taken.
    ASSERT_GT(catalogue, 0);
    const HVDate page = data.m_day.date();

    EXPECT_EQ(0, m_mine.manager().merge_settings(&m_theirs->vezaz()));
    EXPECT_FALSE(data.m_metric);
    EXPECT_EQ(data.m_name, "Ruth");
    EXPECT_FALSE(data.m_male);
    EXPECT_EQ(data.m_birthDate, utc(1990, 5, 17));
    EXPECT_EQ(data.m_pregnantDue, utc(2026, 9, 1));
    EXPECT_EQ(data.m_activity, 3);
    EXPECT_TRUE(data.m_fast.do_review());
    ASSERT_EQ(data.m_achievements.size(), 2);
    EXPECT_NE(data.m_achievements.at(0), nullptr);
    // Comparing addresses shows that the achievements were duplicated. Shared pointers would
    // dangle once the other copy is destroyed.
    EXPECT_NE(data.m_achievements.at(0), theirs().m_achievements.at(0)) << "a copy, owned here";
    EXPECT_TRUE(data.m_setUp);
    EXPECT_EQ(data.m_dailyMeal, 41);
    EXPECT_EQ(data.m_dailyInput, 42);
    EXPECT_EQ(data.m_homeDays, 14);
    EXPECT_EQ(data.m_mainHome, 2);
    EXPECT_FALSE(data.m_targetGoals);
    EXPECT_EQ(data.m_suggestCount, 5);
    // What stays this copy's own.
    EXPECT_EQ(data.m_value.size(), catalogue);
    EXPECT_EQ(data.m_bmrMethod, 1);
    EXPECT_EQ(data.m_dayMeal, 7);
    EXPECT_EQ(data.m_dayInput, -1);
    EXPECT_EQ(data.m_dayPeriod, HVDuration::from_seconds(3600));
    EXPECT_EQ(data.m_zeroFood, -1);
    EXPECT_EQ(data.m_external, "mine.csv");
    EXPECT_EQ(data.m_day.date(), page) << "the day page is rebuilt by the next pass";
}

// Both copies run a full pass first, so whatever it builds is in place when the settings are taken
// over.
TEST_F(CalMergeSettings, NothingPointsIntoTheOtherCopyOnceItIsGone) {
    fill_theirs();
    ASSERT_EQ(0, m_mine.manager().recalculate(0));
    ASSERT_EQ(0, m_theirs->manager().recalculate(0));
    EXPECT_EQ(0, m_mine.manager().merge_settings(&m_theirs->vezaz()));
    // From here on a pointer left into the other copy refers to freed memory. The dumps and the
    // second recalculation walk through this copy's data to bring such a pointer to light.
    m_theirs.reset();
    std::ostringstream out;
    mine().dump(out, 0);
    mine().m_day.dump(out, 0);
    EXPECT_NE(out.str().find("Ruth"), std::string::npos);
    EXPECT_EQ(0, m_mine.manager().recalculate(0));
}

// Neither a null pointer nor this copy's own vezaz is a source to take from. Both calls return 0
// and leave the name as it was.
TEST_F(CalMergeSettings, WithoutAnotherCopyNothingChanges) {
    mine().m_name = "Anna";
    EXPECT_EQ(0, m_mine.manager().merge_settings(nullptr));
    EXPECT_EQ(0, m_mine.manager().merge_settings(&m_mine.vezaz()));
    EXPECT_EQ(mine().m_name, "Anna");
}

}  // namespace
