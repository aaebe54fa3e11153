// The calorie reminders: missing records and meal reminders, missing values,
// targets that need more today and the fasting review, with their exact texts,
// ids, priorities and schedules. Thursday 12 March 2026 is "today".
#include "LibVezaz/tests/calnotifytestsupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using caltest::containing;
using caltest::utc;

namespace {

// Compares the calorie reminders, written out as one line of text per item, with the exact lines
// expected. Each test sets up meals, records and targets in m_world, moves the clock or a setting
// where needed, and then asks for the lines again, so they always reflect the current state. Where
// other items could appear as well, containing narrows the list to the wording under test. Only
// the combined case reads its expected lines from a fixture, through fixture_lines, which splits
// the text at line ends and drops them.
std::vector<std::string> fixture_lines(const std::string& name) {
    std::istringstream in(hvtest::fixture_text(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CalNotify : public ::testing::Test {
protected:
    caltest::NotifyDays m_world;

    // The hour is the meal's usual time and check says whether a missing record of it is watched
    // for.
    HVDMeal* meal(const std::string& name, int hour, bool check) {
        HVDMeal* meal = m_world.days().meal(HVDMeal::FoodMeal, hour, check);
        meal->set_name(name);
        return meal;
    }
    std::vector<std::string> lines() { return m_world.lines(); }
};

// Every kind of item at once, in the order they are added.
TEST_F(CalNotify, EveryKindOfItemInItsOrder) {
    HVDMeal* breakfast = meal("Breakfast", 7, true);
    // Records on 2 and 4 March leave 3 March as a gap between them.
    m_world.days().record(breakfast, utc(2026, 3, 2, 7));
    m_world.days().record(breakfast, utc(2026, 3, 4, 7));
    HVDMeal* dinner = meal("Dinner", 18, false);
    // 17 * 3600 + 1800 seconds after midnight is 17:30.
    dinner->set_reminder(HVDuration::from_seconds(17 * 3600 + 1800));
    HVDCalTarget* fat = m_world.target("Fat", false, 1, 100, -1);
    m_world.target("Exercise", true, 130, 401, 1800);
    HVDInput* soup = nullptr;
    ASSERT_EQ(0, m_world.manager().new_input(soup, true));
    ASSERT_EQ(0, soup->set_target_ids({fat->id()}));
    // An amount of -1 stands for a value not known. The assertion below confirms that the food
    // counts as incomplete before the items are compared.
    soup->set_target_amount(fat->id(), -1, nullptr, false);
    ASSERT_TRUE(soup->has_missing_values(&m_world.manager()));
    // The copy is taken while the value is still missing, so both the stored food and the one-off
    // food give an item.
    m_world.days().record(dinner, utc(2026, 3, 11, 18))->set_one_off_input(*soup);
    m_world.data().m_fast.set_do_review(true);

    EXPECT_EQ(lines(), fixture_lines("cal/notify_items.txt"));
}

TEST_F(CalNotify, WithoutAProfileThereAreNoItems) {
    HVDMeal* breakfast = meal("Breakfast", 7, true);
    m_world.days().record(breakfast, utc(2026, 3, 9, 7));
    m_world.data().m_fast.set_do_review(true);
    // Shows that there are items to lose, so the empty list below is due to the set-up flag alone.
    ASSERT_FALSE(lines().empty());
    m_world.data().m_setUp = false;
    EXPECT_TRUE(lines().empty());
}

// Without a first record there is no day from which gaps could be counted. Today's watched meal
// does not depend on earlier records and is still told.
TEST_F(CalNotify, WithoutRecordsNoDayIsMissing) {
    meal("Breakfast", 7, true);
    EXPECT_TRUE(containing(lines(), "Missing record").empty());
    EXPECT_EQ(containing(lines(), "Missing Breakfast record today.").size(), 1u) << "today's meal still counts";
}

// Records on 9, 11 and 12 March leave only the 10th, a Tuesday. Today's record keeps the item for
// today's meal out of the list, and the expected text ends in a space after the weekday.
TEST_F(CalNotify, AMissedDayNamesTheMealAndTheDay) {
    HVDMeal* breakfast = meal("Breakfast", 7, true);
    m_world.days().record(breakfast, utc(2026, 3, 9, 7));
    m_world.days().record(breakfast, utc(2026, 3, 11, 7));
    m_world.days().record(breakfast, utc(2026, 3, 12, 7));
    // The day as the date format "%F" shows it: in this week, the weekday alone
    // (the golden list shows a day of an earlier week).
    EXPECT_EQ(lines(), std::vector<std::string>({"800 (800,Breakfast,-1) 60 end Missing record for Breakfast on Tue "}));
}

// The look-up of missing records and the check of today's meals can both point at the same meal
// today. Only the item of today's meal, with priority 55, may be listed, or the user would be told
// twice.
TEST_F(CalNotify, TheDayMealMissingTodayIsToldOnlyAsTodaysMeal) {
    HVDMeal* day = m_world.days().meal(HVDMeal::ExerciseSession, 0, false);
    day->set_name("Day so far");
    m_world.data().m_dayMeal = day->id();
    m_world.days().count_exercise_of("Day so far");
    m_world.days().record(day, utc(2026, 3, 10, 9));
    int mealId = -1;
    // Confirms that the look-up really does return today and this meal. Without that the test
    // could pass with nothing to suppress.
    ASSERT_TRUE(caltest::same_instant(utc(2026, 3, 12), m_world.manager().first_missing_record(mealId)));
    ASSERT_EQ(mealId, day->id());
    EXPECT_EQ(containing(lines(), "800 ("),
              std::vector<std::string>({"800 (800,Day so far,-1) 55 end Missing Day so far record today."}));
}

// The 08:00 meal: two hours after its usual time its record counts as missing
// today; before that only a reminder still ahead is told.
TEST_F(CalNotify, TodaysMealIsLateTwoHoursAfterItsTime) {
    HVDMeal* breakfast = meal("Breakfast", 8, true);
    // Half an hour before the usual time, at 07:30.
    breakfast->set_reminder(HVDuration::from_seconds(7 * 3600 + 1800));
    struct Case {
        HVDate now;
        bool check;
        std::vector<std::string> expected;
    };
    // At 07:00 the reminder is still ahead. At 09:59 it has passed but the limit of 08:00 plus two
    // hours is not reached, so nothing is told. At 10:01 the record is missing, unless the meal is
    // not watched.
    const Case cases[] = {
        {utc(2026, 3, 12, 7), true, {"800 (800,Breakfast,-1) 55 2026-03-12 07:30:00 Reminder: Record Breakfast."}},
        {utc(2026, 3, 12, 9, 59), true, {}},
        {utc(2026, 3, 12, 10, 1), true, {"800 (800,Breakfast,-1) 55 end Missing Breakfast record today."}},
        {utc(2026, 3, 12, 10, 1), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.format("%H:%M") + (c.check ? " watched" : " unwatched"));
        m_world.clock().set(c.now);
        breakfast->set_check(c.check);
        EXPECT_EQ(lines(), c.expected);
    }
    // The clock still stands at 10:01 from the last case, where a watched meal without a record is
    // late. The last case also turned the check off, so it is turned on again, or the empty list
    // would prove nothing about the record.
    m_world.days().record(breakfast, utc(2026, 3, 12, 8));
    breakfast->set_check(true);
    EXPECT_TRUE(lines().empty()) << "recorded today";
}

TEST_F(CalNotify, OnlyAReminderTimeWithinTheDayReminds) {
    // Six in the morning is 21600 seconds into the day, the value the last two cases lie around.
    m_world.clock().set(utc(2026, 3, 12, 6));
    HVDMeal* breakfast = meal("Breakfast", 8, true);
    struct Case {
        long long reminder;
        size_t items;
    };
    // A reminder must lie after the current time and before the end of the day. So 21601 and 86399
    // remind, while 21600 is exactly now and 86400 is already the next day. Negative values give
    // no reminder.
    const Case cases[] = {{86400, 0}, {-1, 0}, {-3600, 0}, {100000, 0}, {86399, 1}, {6 * 3600 + 1, 1}, {6 * 3600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reminder);
        breakfast->set_reminder(HVDuration::from_seconds(c.reminder));
        EXPECT_EQ(containing(lines(), "Reminder: Record Breakfast.").size(), c.items);
    }
}

// Stored foods and one-off foods are searched separately and give one item each, with the same id
// and different texts.
TEST_F(CalNotify, MissingValuesOfStoredAndOneOffInputs) {
    HVDMeal* breakfast = meal("Breakfast", 7, false);
    HVDCalTarget* fat = m_world.target("Fat", false, 1, 100, -1);
    HVDInput* soup = nullptr;
    ASSERT_EQ(0, m_world.manager().new_input(soup, true));
    HVDRecord* record = m_world.days().record(breakfast, utc(2026, 3, 12, 7));
    m_world.manager().clear_missing_values();
    EXPECT_TRUE(containing(lines(), "Missing values").empty());

    soup->set_target_amount(fat->id(), -1, nullptr, false);
    // Copies the food while its amount is -1, so the gap now exists in two places.
    record->set_one_off_input(*soup);
    EXPECT_EQ(containing(lines(), "Missing values"),
              std::vector<std::string>({"810 (810,-1,-1) 40 end Missing values for some foods/exercise.",
                                        "810 (810,-1,-1) 40 end Missing values for one off foods/exercise."}));
    // Completing the stored food does not reach the copy inside the record, so only the one-off
    // item remains.
    soup->set_target_amount(fat->id(), 2, nullptr, false);
    EXPECT_EQ(containing(lines(), "Missing values"),
              std::vector<std::string>({"810 (810,-1,-1) 40 end Missing values for one off foods/exercise."}));
}

// The items share the id 820 and differ only in their text, so the id cannot tell which target is
// meant. Exercise's 1800 seconds are shown as 30 min, and Fibre, with -1, gives no item.
TEST_F(CalNotify, EveryTargetThatNeedsMoreIsOneItemOfTheSameId) {
    m_world.target("Exercise", true, 130, 401, 1800);
    m_world.target("Protein", false, 9, 100, 50);
    m_world.target("Fibre", false, 10, 100, -1);
    // Food is judged by what the day's recorded meals lead one to expect.
    m_world.days().record(meal("Breakfast", 7, false), utc(2026, 3, 12, 7));
    EXPECT_EQ(containing(lines(), "You need"),
              std::vector<std::string>({"820 (820,-1,-1) 20 end You need 30 min more Exercise today.",
                                        "820 (820,-1,-1) 20 end You need 50 g more Protein today."}));
}

TEST_F(CalNotify, ADismissedTargetWaitsUntilItsDateHasPassed) {
    HVDCalTarget* exercise = m_world.target("Exercise", true, 130, 401, 1800);
    struct Case {
        HVDate dismissed;
        size_t items;
    };
    // A target is held back up to and including its date: dismissed until 12:00, it is still
    // silent at 12:00. The end of time has to be treated as never dismissed, because a plain
    // comparison with now would silence the target for good.
    const Case cases[] = {
        {HVDate::end_of_time(), 1},        // never dismissed
        {HVDate(), 1},                     // not set
        {utc(2026, 3, 13, 12), 0},         // until tomorrow
        {utc(2026, 3, 12, 12), 0},         // until now
        {utc(2026, 3, 11, 23, 59, 59), 1}  // until yesterday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dismissed.is_valid() ? c.dismissed.format("%Y-%m-%d %H:%M:%S") : "open");
        exercise->set_dismiss_date(c.dismissed);
        EXPECT_EQ(containing(lines(), "You need").size(), c.items);
    }
}

// The needs come from the day page, so a page showing a past day says nothing about what is still
// needed today.
TEST_F(CalNotify, TargetsRemindOnlyWhileTheDayPageShowsTodayOrLater) {
    m_world.target("Exercise", true, 130, 401, 1800);
    struct Case {
        HVDate page;
        bool goals;
        size_t items;
    };
    // The page counts by its day and not its time, so midnight of 12 March is today while 23:00 on
    // the 11th is past. An unset page gives no items, and neither does a current page when target
    // goals are turned off.
    const Case cases[] = {
        {utc(2026, 3, 12), true, 1},           {utc(2026, 3, 13, 12), true, 1}, {utc(2026, 3, 11, 23), true, 0},
        {HVDate(), true, 0},                   {utc(2026, 3, 12, 12), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.is_valid() ? c.page.format("%Y-%m-%d %H:%M") : "not set");
        m_world.data().m_day.set_date(c.page);
        m_world.data().m_targetGoals = c.goals;
        EXPECT_EQ(containing(lines(), "You need").size(), c.items);
    }
}

// Having "Daily" among the categories is not what excludes the target, since it reminds again as
// soon as "Day so far" stands beside it.
TEST_F(CalNotify, ATargetCountingTheDailyRecordButNotTheDaySoFarIsPassedOver) {
    HVDCalTarget* exercise = m_world.target("Exercise", true, 130, 401, 1800);
    exercise->set_categories({"Daily"});
    EXPECT_TRUE(containing(lines(), "You need").empty());
    exercise->set_categories({"Daily", "Day so far"});
    EXPECT_EQ(containing(lines(), "You need").size(), 1u);
}

// With the review flag set and no review date the item appears. A review dated 09:00 today settles
// it while the flag stays on.
TEST_F(CalNotify, AFastingPlanDueForReview) {
    HVDCalFast& fast = m_world.data().m_fast;
    fast.set_do_review(true);
    EXPECT_EQ(lines(), std::vector<std::string>({"830 (830,-1,-1) 50 end You need to review your fasting days."}));
    fast.set_review(utc(2026, 3, 12, 9));
    EXPECT_TRUE(lines().empty());
}

}  // namespace
