// The first missed and next due day of a meal, and whether a meal still expects
// its record in a slot. Thursday 12 March 2026 is "today".
#include "LibVezaz/tests/caldaystestsupport.h"

#include "LibVezaz/vezaz/cal/hvcaldue.h"

#include <gtest/gtest.h>

using caltest::same_instant;
using caltest::utc;

namespace {

// The answer that means no day is missed or due. Days that are missed come back as midnight,
// except for planned records, which give their own time.
const HVDate kEnd = HVDate::end_of_time();

// Members are built in the order they are declared, so the clock already stands at noon on 12
// March when the meals' vezaz is created. Keep m_clock first. Tests that need another "now" move
// it with set().
class CalDueDays : public ::testing::Test {
protected:
    caltest::CalClock m_clock{utc(2026, 3, 12, 12)};
    caltest::MealDays m_days;
};

// The second argument of meal() is the usual hour, the third whether the meal is watched. The
// unwatched meal gets no missed day here because there is no record at all; once any meal has a
// record, an unwatched meal that was never updated misses today, as a later test shows. A null
// meal is allowed and gives the same answer as no missed day.
TEST_F(CalDueDays, WithoutAnyRecordNoMealMissesADay) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* unwatched = m_days.meal(HVDMeal::FoodMeal, 18, false);
    EXPECT_TRUE(same_instant(kEnd, m_days.manager().due()->first_missed_day(breakfast)));
    EXPECT_TRUE(same_instant(kEnd, m_days.manager().due()->first_missed_day(unwatched)));
    EXPECT_TRUE(same_instant(kEnd, m_days.manager().due()->first_missed_day(nullptr)));
}

TEST_F(CalDueDays, AWatchedBreakfastMissesTheFirstDayWithoutARecord) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    // With records on the 9th and the 11th, the walk starts on the 9th and stops at the gap on the
    // 10th.
    m_days.record(breakfast, utc(2026, 3, 9, 7));
    m_days.record(breakfast, utc(2026, 3, 11, 7, 10));
    HVCalMgr& manager = m_days.manager();
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), manager.due()->first_missed_day(breakfast))) << "Tuesday";

    // Closes the gap, so today is the one day left open. A record at 8:00 covers the day although
    // the usual hour is 7:00.
    m_days.record(breakfast, utc(2026, 3, 10, 8));
    struct Case {
        HVDate now;
        HVDate expected;
    };
    // Late once the usual time less two hours has passed: then today counts too.
    const Case cases[] = {
        {utc(2026, 3, 12, 4), kEnd},
        {utc(2026, 3, 12, 5), kEnd},
        {utc(2026, 3, 12, 5, 0, 1), utc(2026, 3, 12)},
        {utc(2026, 3, 12, 12), utc(2026, 3, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.format("%H:%M:%S"));
        // The limit itself is not late: for 7:00 it is 5:00:00, and today counts from 5:00:01 on.
        m_clock.set(c.now);
        EXPECT_TRUE(same_instant(c.expected, manager.due()->first_missed_day(breakfast)));
    }
}

// Each meal is walked from its own first record. Lunch starts on 1 March and misses the 2nd.
// Breakfast starts on the 10th and has all three days up to today, so the days from the 1st to the
// 9th, on which lunch already had a record, are not held against it.
TEST_F(CalDueDays, DaysBeforeTheFirstRecordAndOtherMealsRecordsDoNotCount) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* lunch = m_days.meal(HVDMeal::FoodMeal, 12, true);
    m_days.record(lunch, utc(2026, 3, 1, 12));
    m_days.record(breakfast, utc(2026, 3, 10, 7));
    m_days.record(breakfast, utc(2026, 3, 11, 7));
    m_days.record(breakfast, utc(2026, 3, 12, 7));
    EXPECT_TRUE(same_instant(kEnd, m_days.manager().due()->first_missed_day(breakfast)));
    EXPECT_TRUE(same_instant(utc(2026, 3, 2), m_days.manager().due()->first_missed_day(lunch)));
}

// The last argument of record() marks it as planned. Every day from the 10th to the 12th has a
// record, but the one on the 11th is planned and its time has passed, so its exact time 7:15 is
// returned and not midnight. The plan for the 13th still lies ahead and is passed over.
TEST_F(CalDueDays, APlannedRecordThatIsDueIsTheAnswer) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    m_days.record(breakfast, utc(2026, 3, 10, 7));
    m_days.record(breakfast, utc(2026, 3, 11, 7, 15), true);
    m_days.record(breakfast, utc(2026, 3, 12, 7));
    m_days.record(breakfast, utc(2026, 3, 13, 7), true);
    EXPECT_TRUE(same_instant(utc(2026, 3, 11, 7, 15), m_days.manager().due()->first_missed_day(breakfast)));
}

TEST_F(CalDueDays, AMealFirstRecordedInYearOneIsWalkedInBoundedSteps) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    m_days.record(breakfast, utc(1, 1, 1, 7));
    m_days.record(breakfast, utc(1, 1, 2, 7));
    const HVDate missed = m_days.manager().due()->first_missed_day(breakfast);
    // An ASSERT, as the fields of an invalid date would tell nothing.
    ASSERT_TRUE(missed.is_valid());
    EXPECT_EQ(missed.year(), 1);
    // The 1st and 2nd of January are recorded; counted from 0, day 2 is the 3rd, the first day
    // without a record.
    EXPECT_EQ(missed.day_of_year(), 2);
}

TEST_F(CalDueDays, AnUnwatchedMealIsDueTheDayAfterItsLastUpdate) {
    HVDMeal* dinner = m_days.meal(HVDMeal::FoodMeal, 18, false);
    HVDMeal* lunch = m_days.meal(HVDMeal::FoodMeal, 12, false);
    // Some record must exist before an unwatched meal can miss a day, even one of another meal.
    m_days.record(lunch, utc(2026, 3, 1, 12));
    HVCalMgr& manager = m_days.manager();
    EXPECT_TRUE(same_instant(utc(2026, 3, 12), manager.due()->first_missed_day(dinner))) << "never updated";
    EXPECT_TRUE(same_instant(utc(2026, 3, 12), manager.next_due_day(dinner)));

    struct Case {
        HVDate lastUpdate;
        HVDate now;
        HVDate missed;
        HVDate due;
    };
    // Updated the day before yesterday, or yesterday; asked after the usual
    // time less two hours (20:00) or before it (10:00).
    const Case cases[] = {
        {utc(2026, 3, 10, 21), utc(2026, 3, 12, 20), utc(2026, 3, 11), utc(2026, 3, 11)},
        {utc(2026, 3, 10, 21), utc(2026, 3, 12, 10), utc(2026, 3, 11), utc(2026, 3, 11)},
        {utc(2026, 3, 11, 21), utc(2026, 3, 12, 20), utc(2026, 3, 12), utc(2026, 3, 12)},
        {utc(2026, 3, 11, 21), utc(2026, 3, 12, 10), kEnd, kEnd},
    };
    // An update on the 10th leaves the 11th open at either hour, as that whole day is past. An
    // update on the 11th leaves the 12th, which counts after 18:00 less two hours, so at 20:00 but
    // not at 10:00. Both methods must agree in all four cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastUpdate.format("%d %H:%M") + " at " + c.now.format("%H:%M"));
        dinner->set_last_update(c.lastUpdate);
        m_clock.set(c.now);
        EXPECT_TRUE(same_instant(c.missed, manager.due()->first_missed_day(dinner)));
        EXPECT_TRUE(same_instant(c.due, manager.next_due_day(dinner)));
    }
}

TEST_F(CalDueDays, TheNextDueDayTurnsToTodayTwoHoursBeforeTheUsualTime) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, false);
    m_days.record(breakfast, utc(2026, 3, 11, 7));
    // Puts the last update on the 11th, so that the day in question is today and just the hour
    // decides.
    breakfast->set_last_update(utc(2026, 3, 11, 12));
    struct Case {
        HVDate now;
        HVDate expected;
    };
    const Case cases[] = {
        {utc(2026, 3, 12, 5), kEnd},
        {utc(2026, 3, 12, 5, 0, 1), utc(2026, 3, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.format("%H:%M:%S"));
        m_clock.set(c.now);
        EXPECT_TRUE(same_instant(c.expected, m_days.manager().next_due_day(breakfast)));
    }
    // The reminder is a time of day, here 4:00. One second after it the meal is due, although the
    // limit of 5:00 taken from the usual hour has not been reached.
    breakfast->set_reminder(HVDuration::from_seconds(4 * 3600));
    m_clock.set(utc(2026, 3, 12, 4, 0, 1));
    EXPECT_TRUE(same_instant(utc(2026, 3, 12), m_days.manager().next_due_day(breakfast))) << "the reminder passed";
}

// Here the two hours are added to the usual time, while the missed and next due days subtract
// them. For 7:00 the limit is 9:00, still not due at 9:00:00 and due at 9:00:01. Force skips the
// wait, so the meal is due at 6:00 too.
TEST_F(CalDueDays, AMealRecordIsDueOnlyTwoHoursAfterItsTime) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    const HVDateSlot thursday = HVDateSlot::day_of(utc(2026, 3, 12));
    HVCalMgr& manager = m_days.manager();
    struct Case {
        HVDate now;
        bool force;
        bool expected;
    };
    const Case cases[] = {
        {utc(2026, 3, 12, 9), false, false},
        {utc(2026, 3, 12, 9, 0, 1), false, true},
        {utc(2026, 3, 12, 6), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.format("%H:%M:%S"));
        m_clock.set(c.now);
        EXPECT_EQ(manager.due()->meal_record_due(thursday, breakfast, c.force, false), c.expected);
    }
    // Force skips the wait but not the look for a record: the slot's last second still belongs to
    // it, so the meal is done.
    m_days.record(breakfast, utc(2026, 3, 12, 23, 59, 59));
    EXPECT_FALSE(manager.due()->meal_record_due(thursday, breakfast, true, false))
        << "a record at the slot's end counts";
}

// The last argument of meal_record_due asks about meals that are not watched; without it they are
// never due here. No records are involved: the last update is compared with the slot's start. One
// second before Tuesday leaves the meal due, midnight on Tuesday itself does not.
TEST_F(CalDueDays, AnUnwatchedMealIsDueOnlyWhenAskedAndNotUpdatedSinceTheSlot) {
    HVDMeal* lunch = m_days.meal(HVDMeal::FoodMeal, 12, false);
    const HVDateSlot tuesday = HVDateSlot::day_of(utc(2026, 3, 10));
    HVCalMgr& manager = m_days.manager();
    EXPECT_FALSE(manager.due()->meal_record_due(tuesday, lunch, false, false));
    EXPECT_TRUE(manager.due()->meal_record_due(tuesday, lunch, false, true)) << "never updated";
    lunch->set_last_update(utc(2026, 3, 9, 23, 59, 59));
    EXPECT_TRUE(manager.due()->meal_record_due(tuesday, lunch, false, true));
    lunch->set_last_update(utc(2026, 3, 10));
    EXPECT_FALSE(manager.due()->meal_record_due(tuesday, lunch, false, true));
}

TEST_F(CalDueDays, TheDayMealIsDueOnceItsPeriodHasPassed) {
    HVCalMgr& manager = m_days.manager();
    HVCalData& data = *manager.cal_data();
    HVDMeal* day = m_days.meal(HVDMeal::ExerciseSession, 0, true);
    // The manager knows the day meal and the daily meal by these ids in the settings, not by the
    // meals' type, which is the same for both.
    data.m_dayMeal = day->id();
    HVDMeal* daily = m_days.meal(HVDMeal::ExerciseSession, 0, false);
    data.m_dailyMeal = daily->id();
    const HVDateSlot today = HVDateSlot::day_of(utc(2026, 3, 12));
    EXPECT_FALSE(manager.due()->meal_has_check(day->id()));
    EXPECT_FALSE(manager.due()->meal_record_due(today, day, false, false)) << "no target counts the day record";
    EXPECT_TRUE(same_instant(kEnd, manager.next_due_day(day)));

    // From here on a target counts the day meal's exercise. That is what makes meal_has_check true
    // for it, and without it the day meal was not due above.
    m_days.count_exercise_of("Day so far");
    EXPECT_TRUE(manager.due()->meal_has_check(day->id()));
    EXPECT_FALSE(manager.due()->meal_has_check(daily->id()));
    EXPECT_FALSE(manager.due()->meal_has_check(9999));
    struct Case {
        HVDate lastUpdate;
        bool due;
    };
    const Case cases[] = {{utc(2026, 3, 12, 11, 30), false}, {utc(2026, 3, 12, 10, 30), true}, {HVDate(), true}};
    // It is noon and the default period is one hour. An update at 11:30 is 30 minutes old and not
    // due; one at 10:30 is 90 minutes old and due; an empty date means never updated and is due at
    // once.
    for (const Case& c : cases) {
        day->set_last_update(c.lastUpdate);
        EXPECT_EQ(manager.due()->meal_record_due(today, day, false, false), c.due);
        EXPECT_TRUE(same_instant(c.due ? utc(2026, 3, 12) : kEnd, manager.next_due_day(day)));
    }
    // The loop's last case left the day meal without an update. With the daily meal's record in
    // the last second of yesterday, the first missed day is today.
    m_days.record(daily, utc(2026, 3, 11, 23, 59, 59));
    EXPECT_TRUE(same_instant(utc(2026, 3, 12), manager.due()->first_missed_day(day)));
}

}  // namespace
