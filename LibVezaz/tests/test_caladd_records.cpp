// Adding a food or exercise to a meal: the record reused or made, its time and
// serves, the meal's last update, and the daily record taking over the figures
// of the day-so-far record.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "tests/support/errorcapturetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using caltest::utc;

// Adds records through the calorie manager under a clock fixed at 15:30 on 5 March 2026 and checks
// which record comes back, with its serves, its time and its meal's last update. Going through
// add(), the tests tell reuse from creation by comparing pointers: a raised record is the same
// object as before. The clock is made before the world, so the world is built and used at that
// fixed time. The CalAddDaily tests then cover the figures that pass from the day-so-far record to
// the daily one.
const HVDate kNow = utc(2026, 3, 5, 15, 30);
// The same words name the meals, the inputs and the target categories, so a target's category list
// can refer to either record.
const char* const kDaily = "Daily";
const char* const kDaySoFar = "Day so far";

// A record deleted by its state can still sit in the container, so the container's size would
// count it too; the state decides here.
std::vector<HVDRecord*> live_records(caltest::CalWorld& world) {
    std::vector<HVDRecord*> list;
    const HVDBContainer<HVDRecord>& records = world.data().m_records;
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i)->state() != 'D') list.push_back(records.at(i));
    return list;
}

// A one-off food is passed as oneOff with inputId -1. The status is only an EXPECT, so a failed
// add carries on and may return null; callers that use the record assert on it first.
HVDRecord* add(caltest::CalWorld& world, const HVDate& date, const HVDMeal* meal, int inputId,
               const HVDInput* oneOff = nullptr, bool planned = false) {
    HVDBObject* record = nullptr;
    EXPECT_EQ(world.manager().add_record(date, meal->id(), inputId, planned, oneOff, record), HVErrC_ok);
    return dynamic_cast<HVDRecord*>(record);
}

TEST(CalAddRecord, TheSameFoodTwiceOnAPastDayIsOneRecordOfTwoServes) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDInput* apple = world.input(true, {});
    // The date comes in at midnight and the hour comes from the meal: 2 March 00:00 with a lunch
    // at 12 gives a record at 12:00.
    HVDRecord* first = add(world, utc(2026, 3, 2), lunch, apple->id());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->time(), HVDateSlot::from_date(utc(2026, 3, 2, 12))) << "at the day's lunch time";
    EXPECT_EQ(first->quantity(), 1);
    EXPECT_EQ(add(world, utc(2026, 3, 2, 18), lunch, apple->id()), first) << "any time of the same day";
    EXPECT_EQ(first->quantity(), 2) << "the raised serves are kept, not proposed again";
    EXPECT_EQ(live_records(world).size(), 1u);

    EXPECT_NE(add(world, utc(2026, 3, 3), lunch, apple->id()), first) << "another day";
    // Only the state changes, so the record still matches by day, meal and input. The next add has
    // to pass it over and make a new one, leaving its serves at 2.
    first->set_state('D');
    HVDRecord* after = add(world, utc(2026, 3, 2), lunch, apple->id());
    EXPECT_NE(after, first) << "a deleted record is never raised";
    EXPECT_EQ(first->quantity(), 2);
}

// The planned flag is part of the match, beside day, meal and input. The third add finds both a
// plan and an eaten record on 2 March and must raise the plan, which keeps the count at two.
TEST(CalAddRecord, APlanAndWhatWasEatenStayRecordsOfTheirOwn) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDInput* apple = world.input(true, {});
    HVDRecord* plan = add(world, utc(2026, 3, 2), lunch, apple->id(), nullptr, true);
    ASSERT_NE(plan, nullptr);
    HVDRecord* eaten = add(world, utc(2026, 3, 2), lunch, apple->id());
    ASSERT_NE(eaten, nullptr);
    EXPECT_NE(eaten, plan);
    EXPECT_FALSE(eaten->is_planned());
    EXPECT_TRUE(plan->is_planned());
    EXPECT_EQ(plan->quantity(), 1) << "the plan keeps its serves";
    EXPECT_EQ(add(world, utc(2026, 3, 2), lunch, apple->id(), nullptr, true), plan) << "a second plan raises the first";
    EXPECT_EQ(live_records(world).size(), 2u);
}

// Both adds pass input id -1, so a match on day, meal and input id alone would merge soup and
// bread into one record of two serves.
TEST(CalAddRecord, AOneOffFoodIsAlwaysARecordOfItsOwn) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    HVDInput soup(true);
    soup.set_name("Soup");
    HVDInput bread(true);
    bread.set_name("Bread");
    HVDRecord* first = add(world, utc(2026, 3, 2), lunch, -1, &soup);
    HVDRecord* second = add(world, utc(2026, 3, 2), lunch, -1, &bread);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->time(), second->time());
    EXPECT_EQ(first->quantity(), 1);
    EXPECT_EQ(second->quantity(), 1);
    ASSERT_NE(second->one_off_input(), nullptr);
    EXPECT_EQ(second->one_off_input()->name(), "Bread");
    // The two inputs are locals declared after the world and are destroyed before it, so a record
    // that kept the caller's pointer would outlive what it points to.
    EXPECT_NE(second->one_off_input(), &bread) << "the record holds its own copy";
    EXPECT_EQ(first->one_off_input()->name(), "Soup");
}

// The current time replaces the whole date, not just the hour: a record asked for on 6 March lands
// on 5 March at 15:30. A past day keeps its date and falls back to the meal's own hour, so 4 March
// 20:00 becomes 4 March 07:00.
TEST(CalAddRecord, AMealOfTheCurrentTimeTakesNowFromTodayOn) {
    const struct {
        const char* name;
        HVDate date;
        HVDate expected;
    } cases[] = {
        {"today", utc(2026, 3, 5, 1), kNow},
        {"tomorrow", utc(2026, 3, 6), kNow},
        {"yesterday", utc(2026, 3, 4, 20), utc(2026, 3, 4, 7)},
    };
    for (const auto& c : cases) {
        // Each case needs a world of its own: today and tomorrow resolve to the same moment, and a
        // shared world could hand back the earlier record.
        caltest::CalClock clock(kNow);
        caltest::CalWorld world;
        HVDMeal* snack = world.meal("Snack", 7);
        snack->set_time_now(true);
        const HVDRecord* record = add(world, c.date, snack, world.input(true, {})->id());
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->time(), HVDateSlot::from_date(c.expected)) << c.name;
    }
}

// An ordinary meal is set to the last second before the record's day, so an add on 5 March gives 4
// March 23:59:59. The daily and day-so-far meals take the time of the record itself.
TEST(CalAddRecord, TheMealsLastUpdateFollowsItsKind) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    HVDMeal* lunch = world.meal("Lunch", 12);
    HVDMeal* daily = world.meal(kDaily, 0, HVDMeal::ExerciseSession);
    // 86399 seconds is 23:59:59, the last second of the day.
    daily->set_time(HVDuration::from_seconds(86399));
    HVDMeal* day = world.meal(kDaySoFar, 9, HVDMeal::ExerciseSession);
    // Both meals are exercise sessions, so the kind cannot tell them apart; these ids say which is
    // which.
    world.data().m_dailyMeal = daily->id();
    world.data().m_dayMeal = day->id();
    // This lies after the dates added below, so an update that only ever moved forward would leave
    // it at 10 March and fail the first check.
    lunch->set_last_update(utc(2026, 3, 10));
    const int food = world.input(true, {})->id();
    const int exercise = world.input(false, {})->id();
    add(world, utc(2026, 3, 5), lunch, food);
    EXPECT_EQ(lunch->last_update(), utc(2026, 3, 4, 23, 59, 59)) << "set, also when it was later";
    add(world, utc(2026, 3, 5), daily, exercise);
    EXPECT_EQ(daily->last_update(), utc(2026, 3, 5, 23, 59, 59));
    add(world, utc(2026, 3, 4), day, exercise);
    EXPECT_EQ(day->last_update(), utc(2026, 3, 4, 9)) << "the day record's own time";
}

TEST(CalAddRecord, ANewRecordTakesTheProposedServes) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDInput* apple = world.input(true, {});
    // The earlier record of two serves is what the proposal draws on. The first add on 4 March
    // starts at 2 and the second makes it 3; proposing again would leave it at 2.
    world.record(utc(2026, 3, 1, 12), lunch, apple, 2);
    HVDRecord* record = add(world, utc(2026, 3, 4), lunch, apple->id());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->quantity(), 2) << "two serves, as last time";
    EXPECT_EQ(add(world, utc(2026, 3, 4), lunch, apple->id()), record);
    EXPECT_EQ(record->quantity(), 3) << "raised by one, not proposed";
}

// The record holds a copy and has input id -1, as a one-off food does, while used_input_id() still
// leads back to the input it was copied from. Such a record is not raised by a second add, because
// each one may be edited differently.
TEST(CalAddRecord, AnInputEditedEachTimeGivesTheRecordItsOwnCopy) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDMeal* gym = world.meal("Gym", 18, HVDMeal::ExerciseSession);
    HVDInput* weights = world.input(false, {});
    weights->set_name("Weights");
    weights->set_edit_values(1);
    HVDRecord* record = add(world, utc(2026, 3, 4), gym, weights->id());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->one_off_input(), nullptr);
    EXPECT_EQ(record->one_off_input()->name(), "Weights");
    EXPECT_EQ(record->input_id(), -1);
    EXPECT_EQ(record->used_input_id(), weights->id());
    EXPECT_NE(add(world, utc(2026, 3, 4), gym, weights->id()), record) << "edited anew: a record of its own";
}

TEST(CalAddRecord, AMissingMealIsAnInternalError) {
    caltest::CalClock clock(kNow);
    caltest::CalWorld world;
    const HVDInput* apple = world.input(true, {});
    hvtest::QuietErrors quiet;
    // The pointer starts out non-null so that the null check below proves add_record clears it
    // before it throws. The id passed as the meal belongs to an existing object, but to an input,
    // so the meal lookup finds nothing.
    HVDBObject* record = const_cast<HVDInput*>(apple);
    const HVErrDetails thrown = hvtest::thrown_detail(
        [&] { world.manager().add_record(utc(2026, 3, 4), apple->id(), apple->id(), false, nullptr, record); });
    EXPECT_EQ(thrown.message(0), "Assertion Failed: meal != nullptr");
    EXPECT_EQ(record, nullptr);
    EXPECT_TRUE(live_records(world).empty());
}

// A vezaz with the daily and the day-so-far meals and inputs, a Steps target
// counting both records and a Sleep target counting only the day so far.
class CalAddDaily : public ::testing::Test {
protected:
    // The daily meal has the current-time flag as well as a set time. The tests add on days before
    // the clock's date, where the flag has no effect, so the daily record falls at 23:59:59 and
    // not at 15:30.
    CalAddDaily() : m_clock(kNow) {
        HVCalData& data = m_world.data();
        HVDMeal* daily = m_world.meal(kDaily, 0, HVDMeal::ExerciseSession);
        daily->set_time(HVDuration::from_seconds(86399));
        daily->set_time_now(true);
        data.m_dailyMeal = daily->id();
        data.m_dayMeal = m_world.meal(kDaySoFar, 0, HVDMeal::ExerciseSession)->id();
        data.m_dailyInput = editable_input(kDaily)->id();
        data.m_dayInput = editable_input(kDaySoFar)->id();
        m_steps = counting_target({kDaily, kDaySoFar});
        m_sleep = counting_target({kDaySoFar});
    }
    // The edit values make each added record carry its own copy of the input. The amounts are kept
    // in that copy, so setting them on one day leaves the shared input and the other days alone.
    HVDInput* editable_input(const char* name) {
        HVDInput* input = m_world.input(false, {});
        input->set_name(name);
        input->set_edit_values(2);
        return input;
    }
    // The categories decide what may move: a target that names both records has its figure taken
    // over, one that names only the day so far keeps it there.
    HVDCalTarget* counting_target(const std::vector<std::string>& categories) {
        HVDCalTarget* target = m_world.target(140, -1, -1, 0, false, true);
        target->set_categories(categories);
        return target;
    }
    const HVDMeal* meal(int id) { return m_world.manager().find_meal(id); }

    // Declared before m_world, so the fixed clock is in place when the world is built and outlasts
    // it.
    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVDCalTarget* m_steps;
    HVDCalTarget* m_sleep;
};

TEST_F(CalAddDaily, TheDailyRecordTakesOverTheStepsOfTheDaySoFar) {
    HVCalData& data = m_world.data();
    HVDRecord* day = add(m_world, utc(2026, 3, 4), meal(data.m_dayMeal), data.m_dayInput);
    ASSERT_NE(day, nullptr);
    ASSERT_NE(day->one_off_input(), nullptr);
    EXPECT_EQ(day->one_off_input()->target_amount(m_steps->id()), 0) << "a new day record starts from nothing";
    EXPECT_EQ(day->one_off_input()->target_amount(m_sleep->id()), 0);
    day->one_off_input()->set_target_amount(m_steps->id(), 3000, &m_world.manager(), false);
    day->one_off_input()->set_target_amount(m_sleep->id(), 400, &m_world.manager(), false);
    // Emptied so that a location found after the daily add can only come from the take-over, not
    // from the amounts set just above.
    day->modify_location().clear();

    HVDRecord* daily = add(m_world, utc(2026, 3, 4), meal(data.m_dailyMeal), data.m_dailyInput);
    ASSERT_NE(daily, nullptr);
    ASSERT_NE(daily->one_off_input(), nullptr);
    EXPECT_EQ(daily->time(), HVDateSlot::from_date(utc(2026, 3, 4, 23, 59, 59)));
    EXPECT_EQ(daily->one_off_input()->target_amount(m_steps->id()), 3000);
    EXPECT_EQ(day->one_off_input()->target_amount(m_steps->id()), 0);
    EXPECT_EQ(day->one_off_input()->target_amount(m_sleep->id()), 400) << "counted by the day so far alone";
    // Nothing moved for Sleep, so the daily record shows -1, unlike the 0 that a moved figure
    // leaves behind in the day record.
    EXPECT_EQ(daily->one_off_input()->target_amount(m_sleep->id()), -1);
    EXPECT_FALSE(day->modify_location().empty()) << "the emptied day record goes to the file";
}

// The take-over looks only at the daily record's own day. The steps of 3 March stay at 3000 when
// the daily record of 4 March is added, and that record keeps -1 for them.
TEST_F(CalAddDaily, ADayWithoutADaySoFarRecordMovesNothing) {
    HVCalData& data = m_world.data();
    HVDRecord* day = add(m_world, utc(2026, 3, 3), meal(data.m_dayMeal), data.m_dayInput);
    day->one_off_input()->set_target_amount(m_steps->id(), 3000, &m_world.manager(), false);
    HVDRecord* daily = add(m_world, utc(2026, 3, 4), meal(data.m_dailyMeal), data.m_dailyInput);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->one_off_input()->target_amount(m_steps->id()), -1);
    EXPECT_EQ(day->one_off_input()->target_amount(m_steps->id()), 3000) << "another day's record";
}

}  // namespace
