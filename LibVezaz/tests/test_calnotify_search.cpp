// The searches behind the calorie reminders: the first missing record, the
// inputs and records with missing values, and settling those values.
// Thursday 12 March 2026, 12:00 UTC, is "now".
#include "LibVezaz/tests/calnotifytestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using caltest::same_instant;
using caltest::utc;

namespace {

// Records are laid on days around a fixed now, and the manager is asked for the first gap or for
// missing amounts. The meal id passed to first_missing_record works both ways: -1 searches the
// meals and receives the id of the one found, while a real id restricts the search to that meal.
// This constant is the answer when nothing is missing. The last test lists missing amounts,
// settles them to 0 and lists them again.
const HVDate kEnd = HVDate::end_of_time();

// A record with a non-empty modify location is waiting for the next save.
bool is_marked(const HVDBObject& record) { return !record.modify_location().empty(); }

class CalMissing : public ::testing::Test {
protected:
    caltest::NotifyDays m_world;

    HVCalMgr& manager() { return m_world.manager(); }
    HVDMeal* meal(int hour, bool check) { return m_world.days().meal(HVDMeal::FoodMeal, hour, check); }
    // Days are subtracted within March, so 11 is the largest usable argument; 9 gives 3 March,
    // 08:00.
    HVDate days_before_today(int days) { return utc(2026, 3, 12 - days, 8); }
};

TEST_F(CalMissing, TheFirstUnrecordedDayAfterARecordedOne) {
    struct Case {
        std::vector<int> daysBefore;
        int missing;  // days before today, 0 for none
    };
    // A gap counts from the day after the oldest record up to yesterday. {1, 2, 4} has 11, 10 and
    // 8 March, so 9 March is missing; {1} has none, as neither today nor the days before the first
    // record count.
    const Case cases[] = {
        {{1, 2, 4}, 3}, {{1, 3}, 2}, {{1}, 0}, {{4, 3, 2, 1}, 0}, {{5}, 4}, {{0}, 0}, {{9, 1}, 8},
    };
    for (const Case& c : cases) {
        // Each case needs its own world, or the records of earlier cases would fill the gaps.
        caltest::NotifyDays world;
        HVDMeal* breakfast = world.days().meal(HVDMeal::FoodMeal, 8, true);
        std::string trace;
        for (int day : c.daysBefore) {
            world.days().record(breakfast, utc(2026, 3, 12 - day, 8));
            trace += std::to_string(day) + " ";
        }
        SCOPED_TRACE(trace);
        int mealId = -1;
        const HVDate found = world.manager().first_missing_record(mealId);
        EXPECT_TRUE(same_instant(c.missing > 0 ? utc(2026, 3, 12 - c.missing) : kEnd, found));
        EXPECT_EQ(mealId, c.missing > 0 ? breakfast->id() : -1);
    }
}

TEST_F(CalMissing, TheFirstMealWithAGapWinsAndASelectorRestrictsTheSearch) {
    HVDMeal* unwatched = meal(6, false);
    HVDMeal* lunch = meal(12, true);
    HVDMeal* breakfast = meal(8, true);
    m_world.days().record(unwatched, days_before_today(9));
    m_world.days().record(lunch, days_before_today(3));
    m_world.days().record(breakfast, days_before_today(8));
    int mealId = -1;
    // Lunch was recorded on 9 March, breakfast on 4 March. Breakfast has the earlier gap and hour,
    // yet lunch, created before it, is the answer.
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), manager().first_missing_record(mealId))) << "lunch's gap is later";
    EXPECT_EQ(mealId, lunch->id());
    mealId = breakfast->id();
    EXPECT_TRUE(same_instant(utc(2026, 3, 5), manager().first_missing_record(mealId)));
    EXPECT_EQ(mealId, breakfast->id());
    // Naming a meal does not override its check flag: with check false no gap is reported, and the
    // id passed in is left alone.
    mealId = unwatched->id();
    EXPECT_TRUE(same_instant(kEnd, manager().first_missing_record(mealId)));
    EXPECT_EQ(mealId, unwatched->id());
}

TEST_F(CalMissing, DeletedMealsAndRecordsArePassedOver) {
    HVVezaz& vezaz = m_world.days().world().vezaz();
    HVDMeal* breakfast = meal(8, true);
    HVDRecord* first = m_world.days().record(breakfast, days_before_today(3));
    m_world.days().record(breakfast, days_before_today(1));
    int mealId = -1;
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), manager().first_missing_record(mealId)));
    ASSERT_EQ(0, vezaz.delete_object(first->id(), "Delete"));
    // The previous call stored breakfast's id here; without the reset the next search would be
    // restricted to it.
    mealId = -1;
    EXPECT_TRUE(same_instant(kEnd, manager().first_missing_record(mealId))) << "only yesterday's record is live";
    m_world.days().record(breakfast, days_before_today(3));
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), manager().first_missing_record(mealId)));
    ASSERT_EQ(0, vezaz.delete_object(breakfast->id(), "Delete"));
    mealId = -1;
    EXPECT_TRUE(same_instant(kEnd, manager().first_missing_record(mealId)));
}

TEST_F(CalMissing, TheDayMealIsMissingOnceItsPeriodHasPassed) {
    HVCalData& data = m_world.data();
    HVDMeal* day = m_world.days().meal(HVDMeal::ExerciseSession, 0, false);
    data.m_dayMeal = day->id();
    m_world.days().record(day, days_before_today(1));
    int mealId = -1;
    EXPECT_TRUE(same_instant(kEnd, manager().first_missing_record(mealId))) << "no target counts the day record";
    m_world.days().count_exercise_of("Day so far");
    struct Case {
        HVDate lastUpdate;
        bool missing;
    };
    // Now is 12:00. An update at 10:59 is too old and one at exactly 11:00 still counts; an unset
    // or end-of-time update counts as missing. Unlike ordinary meals, the day meal is reported for
    // today.
    const Case cases[] = {{HVDate(), true}, {kEnd, true}, {utc(2026, 3, 12, 10, 59), true}, {utc(2026, 3, 12, 11), false}};
    for (const Case& c : cases) {
        day->set_last_update(c.lastUpdate);
        mealId = -1;
        EXPECT_TRUE(same_instant(c.missing ? utc(2026, 3, 12) : kEnd, manager().first_missing_record(mealId)));
        EXPECT_EQ(mealId, c.missing ? day->id() : -1);
    }
}

TEST_F(CalMissing, ListsOfInputsAndRecordsWithMissingValues) {
    HVDCalTarget* fat = m_world.target("Fat", false, 1, 100, -1);
    HVDCalTarget* energy = m_world.target("Energy", false, 0, -1, -1);
    HVDInput* soup = nullptr;
    HVDInput* bread = nullptr;
    ASSERT_EQ(0, manager().new_input(soup, true));
    ASSERT_EQ(0, manager().new_input(bread, true));
    soup->set_target_amount(fat->id(), -1, nullptr, false);
    bread->set_target_amount(energy->id(), -1, nullptr, false);
    HVDMeal* breakfast = meal(8, false);
    HVDRecord* plain = m_world.days().record(breakfast, days_before_today(1));
    HVDRecord* oneOff = m_world.days().record(breakfast, days_before_today(1));
    oneOff->set_one_off_input(*soup);

    // The stale 99 shows that both lists are emptied before they are filled.
    std::vector<int> inputIds = {99};
    std::vector<int> recordIds = {99};
    EXPECT_EQ(0, manager().missing_value_lists(inputIds, recordIds));
    // The vezaz's first food was made before the targets; energy is never missing.
    HVDInput* first = m_world.data().m_inputs.at(0);
    EXPECT_EQ(inputIds, std::vector<int>({first->id(), soup->id()}));
    EXPECT_EQ(recordIds, std::vector<int>({oneOff->id()}));
    ASSERT_NE(plain, nullptr);

    // Marks left by the setup are cleared, so those found later come from clear_missing_values
    // alone.
    for (HVDBObject* record : std::vector<HVDBObject*>{first, soup, bread, plain, oneOff})
        record->modify_location().clear();
    EXPECT_EQ(0, manager().clear_missing_values());
    EXPECT_EQ(soup->target_amount(fat->id()), 0.0);
    EXPECT_EQ(oneOff->one_off_input()->target_amount(fat->id()), 0.0);
    EXPECT_EQ(bread->target_amount(energy->id()), -1.0);
    // What was set to 0 reaches the next save; nothing else is touched.
    EXPECT_TRUE(is_marked(*first));
    EXPECT_TRUE(is_marked(*soup));
    EXPECT_TRUE(is_marked(*oneOff));
    EXPECT_FALSE(is_marked(*bread));
    EXPECT_FALSE(is_marked(*plain));
    // A second listing finds nothing, since an amount of 0 is a value and -1 is a missing one.
    EXPECT_EQ(0, manager().missing_value_lists(inputIds, recordIds));
    EXPECT_TRUE(inputIds.empty());
    EXPECT_TRUE(recordIds.empty());
}

}  // namespace
