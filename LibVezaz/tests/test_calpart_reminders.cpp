// The reminders part of the calorie manager, driven on its own. "Now" is
// Thursday 12 March 2026, 12:00 UTC.
#include "LibVezaz/tests/calnotifytestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalreminders.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

using caltest::same_instant;
using caltest::utc;

namespace {

// Drives HVCalReminders over a world of meals, records, targets and inputs. Tests fill m_world and
// ask m_reminders for the first missing record, the notifications or the inputs that lack a value.
// Nothing is refreshed between a change to the data and the next question, so each answer must
// follow the data as it stands.
class CalPartReminders : public ::testing::Test {
protected:
    CalPartReminders() : m_reminders(m_world.manager()) {}

    HVDMeal* meal(int hour, bool check) { return m_world.days().meal(HVDMeal::FoodMeal, hour, check); }
    int item_count() {
        // The caller owns the returned array, and the array owns its items, so the unique_ptr
        // frees both.
        const std::unique_ptr<HVPtrArray<HVNotifyItem>> items(m_reminders.notifications());
        EXPECT_TRUE(items->manages_deletion());
        return items->size();
    }

    caltest::NotifyDays m_world;
    HVCalReminders m_reminders;
};

TEST_F(CalPartReminders, TheFirstMissingRecordNamesItsMealAndDay) {
    HVDMeal* breakfast = meal(7, true);
    HVDMeal* lunch = meal(12, true);
    m_world.days().record(breakfast, utc(2026, 3, 9, 7));
    m_world.days().record(breakfast, utc(2026, 3, 11, 7));
    m_world.days().record(lunch, utc(2026, 3, 8, 12));
    m_world.days().record(lunch, utc(2026, 3, 11, 12));
    // The id goes both ways: -1 asks about any meal and is replaced by the one found. The answer
    // is breakfast on the 10th although lunch already lacks the 9th, so it is not the earliest gap
    // over all meals.
    int mealId = -1;
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), m_reminders.first_missing_record(mealId)));
    EXPECT_EQ(mealId, breakfast->id());
    mealId = lunch->id();
    EXPECT_TRUE(same_instant(utc(2026, 3, 9), m_reminders.first_missing_record(mealId)));
    EXPECT_EQ(mealId, lunch->id());
}

TEST_F(CalPartReminders, WithoutAnyRecordNothingIsMissingAndTheMealStaysAsAsked) {
    meal(7, true);
    // With nothing missing the id is not written to, so a caller must look at the date before
    // trusting the id.
    int mealId = 77;
    EXPECT_TRUE(same_instant(HVDate::end_of_time(), m_reminders.first_missing_record(mealId)));
    EXPECT_EQ(mealId, 77);
}

TEST_F(CalPartReminders, AProfileNotSetUpIsRemindedOfNothing) {
    meal(7, true);
    m_world.data().m_fast.set_do_review(true);
    EXPECT_GT(item_count(), 0);
    m_world.data().m_setUp = false;
    EXPECT_EQ(item_count(), 0);
}

TEST_F(CalPartReminders, MissingValuesAreListedAfreshAndClearedToNought) {
    HVDCalTarget* fat = m_world.target("Fat", false, 1, 100, -1);
    HVDInput* soup = nullptr;
    ASSERT_EQ(0, m_world.manager().new_input(soup, true));
    // Clears what may be missing at the start, so that the lists below hold only what the next
    // line causes.
    ASSERT_EQ(m_reminders.clear_missing_values(), 0);
    // An amount of -1 marks the value as missing, unlike 0, which is a known amount.
    soup->set_target_amount(fat->id(), -1, nullptr, false);
    // The made-up ids must vanish: the lists are replaced, not added to.
    std::vector<int> inputs{-5};
    std::vector<int> records{-6};
    ASSERT_EQ(m_reminders.missing_value_lists(inputs, records), 0);
    EXPECT_EQ(inputs, std::vector<int>{soup->id()});
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(m_reminders.clear_missing_values(), 0);
    EXPECT_EQ(soup->target_amount(fat->id()), 0);
    ASSERT_EQ(m_reminders.missing_value_lists(inputs, records), 0);
    EXPECT_TRUE(inputs.empty());
}

TEST_F(CalPartReminders, TheDumpNamesThePart) {
    std::ostringstream out;
    m_reminders.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalReminders\n");
}

}  // namespace
