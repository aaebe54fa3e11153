/*
 * Sets up calorie data in memory for tests that place meal records on chosen days, and compares
 * the dates that come out. The constructor makes one food and the records share it, so a test
 * supplies just a meal and a time. A meal has to be made before its records, because they are
 * built from its id.
 */
#ifndef CALDAYSTESTSUPPORT_H
#define CALDAYSTESTSUPPORT_H

#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <gtest/gtest.h>

#include <string>

namespace caltest {

// A vezaz with one food, for meals whose records fall on chosen days.
class MealDays {
public:
    MealDays() {
        HVDInput* food = nullptr;
        EXPECT_EQ(0, manager().new_input(food, true));
        // Records refer to their food by id, so the id is kept and the pointer dropped.
        m_foodId = food->id();
    }
    HVCalMgr& manager() { return m_world.manager(); }
    CalVezaz& world() { return m_world; }

    HVDMeal* meal(int kind, int hour, bool check) {
        HVDMeal* meal = nullptr;
        EXPECT_EQ(0, manager().new_meal(meal));
        meal->set_measurement(kind);
        // The hour is turned into seconds, so 8 gives 28800.
        meal->set_time(HVDuration::from_seconds(hour * 3600));
        meal->set_check(check);
        return meal;
    }
    HVDRecord* record(const HVDMeal* meal, const HVDate& time, bool planned = false) {
        return m_world.add(new HVDRecord(time, meal->id(), m_foodId, 1, nullptr, planned), "x");
    }
    // A target counting exercise of the category, as the daily and day records need.
    void count_exercise_of(const std::string& category) {
        HVDCalTarget* target = nullptr;
        EXPECT_EQ(0, manager().new_target(target));
        target->set_exercise(true);
        target->set_categories({category});
    }

private:
    CalVezaz m_world;
    int m_foodId = -1;
};

// The same instant, or both the end of time.
inline ::testing::AssertionResult same_instant(const HVDate& expected, const HVDate& actual) {
    if (expected.is_end_of_time() && actual.is_end_of_time()) return ::testing::AssertionSuccess();
    // Both dates must be valid before their seconds are compared, so an end of time on one side
    // alone never reaches the success above.
    if (expected.is_valid() && actual.is_valid() && expected.to_unix_seconds() == actual.to_unix_seconds())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.format("%Y-%m-%d %H:%M:%S") << ", got "
                                         << actual.format("%Y-%m-%d %H:%M:%S");
}

}  // namespace caltest

#endif
