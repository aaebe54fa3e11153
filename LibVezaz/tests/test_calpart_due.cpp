// The due-days part of the calorie manager, driven on its own. Thursday 12
// March 2026 is "today".
#include "LibVezaz/tests/caldaystestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using caltest::same_instant;
using caltest::utc;

namespace {

// Runs HVCalDue on its own over a few meals, records and measurements, with the clock held at noon
// UTC on 12 March 2026. A test adds its data through m_days and then asks m_due for missed days,
// earliest dates, the records or measurements of a slot, and whether a meal is checked. Because
// m_due is built on the manager of m_days, it sees what was added with no further call in between.
class CalPartDue : public ::testing::Test {
protected:
    CalPartDue() : m_due(m_days.manager()) {}

    // The hours of the records listed, in list order.
    static std::vector<int> hours(const HVPtrArray<HVDRecord>& records) {
        // stoi reads in base ten, so the two digits "07" become 7 and "09" become 9.
        std::vector<int> out;
        for (int i = 0; i < records.size(); ++i) out.push_back(std::stoi(records.at(i)->time().m_start.format("%H")));
        return out;
    }

    // The order of these members matters: the clock is set before the calorie data is built, and
    // m_days must exist before m_due takes its manager.
    caltest::CalClock m_clock{utc(2026, 3, 12, 12)};
    caltest::MealDays m_days;
    HVCalDue m_due;
};

TEST_F(CalPartDue, AMissedDayIsLookedForOnlyWhenTheVezazHoldsARecord) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    m_days.record(breakfast, utc(2026, 3, 9, 7));
    // Records on the 9th and the 11th leave the 10th as the first gap, still before today, the
    // 12th.
    m_days.record(breakfast, utc(2026, 3, 11, 7));
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), m_due.first_missed_day(breakfast, true)));
    EXPECT_TRUE(same_instant(HVDate::end_of_time(), m_due.first_missed_day(breakfast, false)));
    EXPECT_TRUE(same_instant(utc(2026, 3, 10), m_due.first_missed_day(breakfast)));
}

TEST_F(CalPartDue, WithoutRecordsThereIsNoEarliestDay) {
    EXPECT_TRUE(same_instant(HVDate::end_of_time(), m_due.earliest_record_date(-1)));
    EXPECT_FALSE(m_due.has_earliest_record_date());
    // Having no date shows in two ways: earliest_record_date gives end_of_time, while
    // first_indexed_start gives a date that is not valid.
    EXPECT_FALSE(m_due.first_indexed_start().is_valid());
    EXPECT_FALSE(m_due.meal_has_check(12345)) << "no such meal";
}

TEST_F(CalPartDue, RecordsOfASlotComeEarliestFirstAndOfTheirMeal) {
    HVDMeal* breakfast = m_days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* lunch = m_days.meal(HVDMeal::FoodMeal, 12, true);
    m_days.record(breakfast, utc(2026, 3, 10, 7));
    m_days.record(lunch, utc(2026, 3, 10, 12));
    // Added after lunch although it is earlier in the day, so the expected 7, 9, 12 shows sorting
    // by time and not the order of adding.
    m_days.record(breakfast, utc(2026, 3, 10, 9));
    m_days.record(breakfast, utc(2026, 3, 11, 8));
    const HVDateSlot tenth = HVDateSlot::day_of(utc(2026, 3, 10));
    EXPECT_EQ(hours(m_due.records_in(tenth, -1)), (std::vector<int>{7, 9, 12}));
    EXPECT_EQ(hours(m_due.records_in(tenth, breakfast->id())), (std::vector<int>{7, 9}));
    // A default slot sets no limits in time, so breakfast's records of both days come back; 8
    // stands last because it belongs to the 11th.
    EXPECT_EQ(hours(m_due.records_in(HVDateSlot(), breakfast->id())), (std::vector<int>{7, 9, 8}));
    EXPECT_TRUE(same_instant(utc(2026, 3, 10, 7), m_due.earliest_record_date(-1)));
    EXPECT_TRUE(same_instant(utc(2026, 3, 10, 12), m_due.earliest_record_date(lunch->id())));
    EXPECT_TRUE(m_due.has_record_in(tenth, lunch->id()));
    EXPECT_FALSE(m_due.has_record_in(HVDateSlot::day_of(utc(2026, 3, 11)), lunch->id()));
}

TEST_F(CalPartDue, MeasurementsAreFoundByTargetAndSlot) {
    HVDCalTarget* weight = nullptr;
    ASSERT_EQ(m_days.manager().new_target(weight), 0);
    weight->set_value_id(100);
    // Added out of day order with the values 63, 65 and 64. The slot from 4 March leaves out 63,
    // and the rest come back by time as 64, 65.
    for (int day : {3, 5, 4}) {
        HVDMeasurement* measurement = new HVDMeasurement;
        measurement->set_target_id(weight->id());
        measurement->set_value(60 + day);
        measurement->set_time(HVDateSlot::from_date(utc(2026, 3, day, 8)));
        m_days.world().add(measurement, "v");
    }
    const HVPtrArray<HVDMeasurement> found =
        m_due.measurements_in(HVDateSlot::from_range(utc(2026, 3, 4), utc(2026, 3, 6), true), weight->id());
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0)->value(), 64);
    EXPECT_EQ(found.at(1)->value(), 65);
    EXPECT_EQ(m_due.measurements_in(HVDateSlot(), -1).size(), 3);
}

TEST_F(CalPartDue, ADayMealIsCheckedOnlyWhenATargetCountsItsExercise) {
    // Made with its own check off, so the later true from meal_has_check comes from the target
    // that counts its exercise.
    HVDMeal* day = m_days.meal(HVDMeal::ExerciseSession, 0, false);
    m_days.manager().cal_data()->m_dayMeal = day->id();
    EXPECT_FALSE(m_due.counts_day_record());
    EXPECT_FALSE(m_due.meal_has_check(day->id()));
    m_days.count_exercise_of("Day so far");
    EXPECT_TRUE(m_due.counts_day_record());
    EXPECT_TRUE(m_due.meal_has_check(day->id()));
    EXPECT_FALSE(m_due.counts_daily_record());
}

TEST_F(CalPartDue, TheDumpNamesThePart) {
    std::ostringstream out;
    m_due.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalDue\n");
}

}  // namespace
