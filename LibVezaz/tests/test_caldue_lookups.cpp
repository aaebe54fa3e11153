// The calorie manager's look-ups of records and measurements by time and input.
#include "LibDate/date/hvzonecode.h"
#include "LibVezaz/tests/caldaystestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using caltest::utc;

namespace {

// Reduces a list to its ids in list order, so that a failed comparison prints plain numbers and
// the order is checked along with the content. The list must hold no null entries.
template <class T>
std::vector<int> ids(const HVPtrArray<T>& list) {
    std::vector<int> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list.at(i)->id());
    return out;
}

// A meal id of -1 means all meals. The end of time stands for no record found, for an empty store
// as well as for an unknown id. Breakfast's record of the 10th is added after that of the 11th, so
// taking the first one met would give the wrong date.
TEST(CalLookups, TheEarliestRecordOfAMealOrOfAllMeals) {
    caltest::MealDays days;
    HVDMeal* breakfast = days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* lunch = days.meal(HVDMeal::FoodMeal, 12, true);
    HVCalMgr& manager = days.manager();
    EXPECT_TRUE(manager.earliest_record_date(-1).is_end_of_time());
    days.record(lunch, utc(2026, 3, 9, 12));
    days.record(breakfast, utc(2026, 3, 11, 7));
    days.record(breakfast, utc(2026, 3, 10, 7));
    EXPECT_EQ(manager.earliest_record_date(breakfast->id()), utc(2026, 3, 10, 7));
    EXPECT_EQ(manager.earliest_record_date(-1), utc(2026, 3, 9, 12));
    EXPECT_TRUE(manager.earliest_record_date(9999).is_end_of_time());
}

// Compares the yes-or-no answer with the date found by earliest_record_date and states no expected
// value of its own. The steps pile up on one set of records, so their order matters: deleted,
// endless and untimed records come in turn before and after the one dated record, to catch an
// answer that rests on the first or the last record alone.
TEST(CalLookups, WhetherThereIsAnEarliestRecordDateAsTheFullWalkFindsIt) {
    struct Step {
        const char* label;
        std::function<void(caltest::MealDays&, HVDMeal*)> change;
    };
    const HVDateSlot endless = HVDateSlot::from_range(HVDate::end_of_time(), HVDate::end_of_time(), false);
    const Step steps[] = {
        {"no record", [](caltest::MealDays&, HVDMeal*) {}},
        {"a deleted record", [](caltest::MealDays& days, HVDMeal* meal) {
             // record() returns the stored record, so its state or time can be changed after it
             // was added.
             days.record(meal, utc(2026, 3, 10, 7))->set_state('D');
         }},
        {"a record starting at the end of time", [&](caltest::MealDays& days, HVDMeal* meal) {
             days.record(meal, utc(2026, 3, 10, 7))->set_time(endless);
         }},
        {"then one without a time", [](caltest::MealDays& days, HVDMeal* meal) {
             days.record(meal, utc(2026, 3, 10, 7))->set_time(HVDateSlot());
         }},
        {"then one at the end of time again", [&](caltest::MealDays& days, HVDMeal* meal) {
             days.record(meal, utc(2026, 3, 10, 7))->set_time(endless);
         }},
        {"then a dated one", [](caltest::MealDays& days, HVDMeal* meal) { days.record(meal, utc(2026, 3, 10, 7)); }},
        {"then one at the end of time last", [&](caltest::MealDays& days, HVDMeal* meal) {
             days.record(meal, utc(2026, 3, 10, 7))->set_time(endless);
         }},
    };
    caltest::MealDays days;
    HVDMeal* breakfast = days.meal(HVDMeal::FoodMeal, 7, true);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(days, breakfast);
        EXPECT_EQ(days.manager().due()->has_earliest_record_date(),
                  !days.manager().earliest_record_date(-1).is_end_of_time());
    }
}

// The records are added out of time order, and the expected lists name them by time. Deleted and
// untimed records must be missing from every list, even the one without a time limit.
TEST(CalLookups, RecordsInASlotAreSortedByTime) {
    caltest::MealDays days;
    HVDMeal* breakfast = days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* lunch = days.meal(HVDMeal::FoodMeal, 12, true);
    const HVDRecord* late = days.record(breakfast, utc(2026, 3, 10, 9));
    const HVDRecord* lunchTime = days.record(lunch, utc(2026, 3, 10, 12));
    const HVDRecord* early = days.record(breakfast, utc(2026, 3, 10, 7));
    const HVDRecord* other = days.record(breakfast, utc(2026, 3, 11, 7));
    HVDRecord* untimed = days.record(breakfast, utc(2026, 3, 10, 8));
    untimed->set_time(HVDateSlot());
    HVDRecord* deleted = days.record(breakfast, utc(2026, 3, 10, 8));
    deleted->set_state('D');
    // At 23:30 on the 9th in a zone 10 hours ahead of UTC: on the 10th by its own clock.
    HVDRecord* abroad = days.record(breakfast, utc(2026, 3, 9, 23, 30));
    // from_fields counts months and days from 0, so 2 and 9 mean 10 March, and its zone value
    // 72000 stands for ten hours. The clock there reads 9:30. The record belongs to Tuesday by
    // that clock but sorts by its instant, 23:30 UTC on the 9th, and so comes before the one at
    // 7:00 UTC.
    abroad->set_time(HVDateSlot::from_date(HVDate::from_fields(2026, 2, 9, 9, 30, 0, 0, 72000)));

    const HVDateSlot tuesday = HVDateSlot::day_of(utc(2026, 3, 10));
    HVCalMgr& manager = days.manager();
    struct Case {
        const char* label;
        HVDateSlot slot;
        int mealId;
        std::vector<int> expected;
    };
    // An empty slot sets no time limit, which brings in the record of the 11th, but a record
    // without a time of its own still stays out.
    const Case cases[] = {
        {"one meal on Tuesday", tuesday, breakfast->id(), {abroad->id(), early->id(), late->id()}},
        {"every meal on Tuesday", tuesday, -1, {abroad->id(), early->id(), late->id(), lunchTime->id()}},
        {"every timed record", HVDateSlot(), -1,
         {abroad->id(), early->id(), late->id(), lunchTime->id(), other->id()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ids(manager.records_in(c.slot, c.mealId)), c.expected);
    }
}

// Every record of the meal (every meal for -1) gathered in container order and
// merge-sorted by time: the order records_in must give, ties included.
std::vector<int> gathered_and_sorted(HVCalMgr& manager, int mealId) {
    // The list borrows the records; the container goes on holding them after the list is gone.
    HVPtrArray<HVDRecord> list(false);
    const HVDBContainer<HVDRecord>& records = manager.cal_data()->m_records;
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        // The same records that records_in leaves out: empty places, deleted ones and those
        // without a valid time.
        if (record == nullptr || record->state() == 'D' || !record->time().is_valid()) continue;
        if (mealId < 0 || record->meal_id() == mealId) list.add(record);
    }
    // The comparison answers 1 only if the first record is later, so equal times are not swapped
    // and keep their container order. Answering 1 for ties as well could reverse them. The range 0
    // to -1 covers the whole list.
    list.sort([](const HVDRecord* a, const HVDRecord* b) { return a->time() > b->time() ? 1 : 0; }, 0, -1);
    return ids(list);
}

// Takes the month and day as written in a calendar and lowers both by one for from_fields. With
// the zone ten hours ahead, 15 March 19:00 is 9:00 UTC.
HVDate in_zone(int year, int month, int day, int hour, int zone) {
    return HVDate::from_fields(year, month - 1, day - 1, hour, 0, 0, 0, zone);
}

// Ten hours ahead of UTC.
const int kEastZone = 72000;

// Checks records_in against a plain gather and sort after each change. The steps build on the same
// records, and every round reads them, so from the second step on a change meets an order that has
// already been read once and must be brought up to date.
TEST(CalLookups, EveryRecordInTimeOrderAsTheFullSortGivesIt) {
    struct Step {
        const char* label;
        std::function<void(caltest::MealDays&, HVDMeal*, HVDMeal*)> change;
    };
    const Step steps[] = {
        {"records added newest first, three of one time",
         [](caltest::MealDays& days, HVDMeal* breakfast, HVDMeal* lunch) {
             // Added from the 20th back to the 10th, with lunch before breakfast, so container
             // order runs against time order.
             for (int day = 20; day >= 10; --day) {
                 days.record(lunch, utc(2026, 3, day, 12));
                 days.record(breakfast, utc(2026, 3, day, 7));
             }
             // Three breakfasts and a lunch share 9:00 on the 15th; their order in the result can
             // come from the container alone.
             for (int copy = 0; copy < 3; ++copy) days.record(breakfast, utc(2026, 3, 15, 9));
             days.record(lunch, utc(2026, 3, 15, 9));
         }},
        {"deleted and untimed records",
         [](caltest::MealDays& days, HVDMeal* breakfast, HVDMeal*) {
             days.record(breakfast, utc(2026, 3, 15, 9))->set_state('D');
             days.record(breakfast, utc(2026, 3, 16, 9))->set_time(HVDateSlot());
         }},
        {"records added after the index was read, ties among them",
         [](caltest::MealDays& days, HVDMeal* breakfast, HVDMeal* lunch) {
             days.record(lunch, utc(2026, 3, 15, 9));
             days.record(breakfast, utc(2026, 3, 21, 7));
             days.record(breakfast, utc(2026, 3, 1, 7));
         }},
        {"a start moved after the index was read",
         [](caltest::MealDays& days, HVDMeal*, HVDMeal*) {
             // Moves a stored record in place. The number of records stays the same, so a check of
             // the size would not notice that the order is out of date.
             days.manager().cal_data()->m_records.at(0)->set_time(HVDateSlot::from_date(utc(2026, 3, 2, 8)));
         }},
        {"equal starts with other ends",
         [](caltest::MealDays& days, HVDMeal* breakfast, HVDMeal*) {
             // All three start at 9:00 and end at 11:00, 10:00 and 12:00, added in that order, so
             // records with equal starts are not already lined up by their end.
             for (int hours : {2, 1, 3})
                 days.record(breakfast, utc(2026, 3, 15, 9))
                     ->set_time(HVDateSlot::from_range(utc(2026, 3, 15, 9), utc(2026, 3, 15, 9 + hours), true));
         }},
        {"the same instant in another zone, and a later wall clock of an earlier instant",
         [](caltest::MealDays& days, HVDMeal* breakfast, HVDMeal* lunch) {
             // 19:00 there is 9:00 UTC, a tie with the records already at that time.
             days.record(breakfast, in_zone(2026, 3, 15, 19, kEastZone));
             // The clock there shows 1:00 on the 16th, but the instant is 15:00 UTC on the 15th.
             // Sorting by the fields of the date would place it a day too late.
             days.record(lunch, in_zone(2026, 3, 16, 1, kEastZone));
             // Added at 2:00 UTC and then moved to a range from 9:00 to 13:00 UTC, which joins the
             // ties with yet another end.
             days.record(lunch, in_zone(2026, 3, 15, 12, kEastZone))
                 ->set_time(HVDateSlot::from_range(in_zone(2026, 3, 15, 19, kEastZone),
                                                   in_zone(2026, 3, 15, 23, kEastZone), true));
         }},
    };
    caltest::MealDays days;
    HVDMeal* breakfast = days.meal(HVDMeal::FoodMeal, 7, true);
    HVDMeal* lunch = days.meal(HVDMeal::FoodMeal, 12, true);
    HVCalMgr& manager = days.manager();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(days, breakfast, lunch);
        // All meals, then each meal alone, since the choice of one meal must keep the same order.
        for (int mealId : {-1, breakfast->id(), lunch->id()})
            EXPECT_EQ(ids(manager.records_in(HVDateSlot(), mealId)), gathered_and_sorted(manager, mealId))
                << "meal " << mealId;
    }
}

// The second argument of measurements_in may be a value id such as 100, a target's own id, or -1
// for all.
TEST(CalLookups, MeasurementsAreFoundByTargetOrByValue) {
    caltest::CalClock clock(utc(2026, 3, 12, 12));
    caltest::CalVezaz world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* weight = nullptr;
    HVDCalTarget* waist = nullptr;
    ASSERT_EQ(0, manager.new_target(weight));
    ASSERT_EQ(0, manager.new_target(waist));
    weight->set_value_id(100);
    waist->set_value_id(102);
    // Adds a measurement of 1 for the target and returns its id. The variables are named by date,
    // not by the order they are added: second goes in before first, so the results must be sorted.
    const auto measure = [&](const HVDate& date, HVDCalTarget* target) {
        HVDMeasurement* measurement = nullptr;
        EXPECT_EQ(0, manager.add_measurement(date, measurement, target->id(), 1));
        return measurement->id();
    };
    const int second = measure(utc(2026, 3, 5, 8), weight);
    const int first = measure(utc(2026, 3, 1, 8), weight);
    const int belly = measure(utc(2026, 3, 3, 8), waist);
    const int later = measure(utc(2026, 3, 9, 8), weight);
    // Runs to the last second of the 7th, which leaves out the measurement of the 9th.
    const HVDateSlot firstWeek = HVDateSlot::from_range(utc(2026, 3, 1), utc(2026, 3, 7, 23, 59, 59), true);
    EXPECT_EQ(ids(manager.measurements_in(firstWeek, 100)), (std::vector<int>{first, second}));
    EXPECT_EQ(ids(manager.measurements_in(firstWeek, weight->id())), (std::vector<int>{first, second}));
    EXPECT_EQ(ids(manager.measurements_in(firstWeek, -1)), (std::vector<int>{first, belly, second}));
    EXPECT_EQ(ids(manager.measurements_in(HVDateSlot(), 100)), (std::vector<int>{first, second, later}));
    // No target here has the value 160, so the list is empty.
    EXPECT_TRUE(manager.measurements_in(firstWeek, 160).size() == 0);
}

// A record can refer to an input by id or carry a one-off copy of its own. A copy counts for the
// input if it has the input's id, whatever its name, or if it has no id but the same name.
TEST(CalLookups, RecordsOfAnInputIncludeOneOffCopiesOfIt) {
    caltest::MealDays days;
    HVCalMgr& manager = days.manager();
    HVDMeal* lunch = days.meal(HVDMeal::FoodMeal, 12, true);
    HVDInput* soup = nullptr;
    ASSERT_EQ(0, manager.new_input(soup, true));
    soup->set_name("Soup");
    // The record's own input id is -1, so a match can come from the copy alone.
    const auto with_one_off = [&](int id, const char* name) {
        HVDInput* copy = new HVDInput(true);
        copy->set_id(id, HVDate::now(), false);
        copy->set_name(name);
        return days.world().add(new HVDRecord(utc(2026, 3, 10, 12), lunch->id(), -1, 1, copy, false), "x");
    };
    HVDRecord* stored = days.world().add(new HVDRecord(utc(2026, 3, 9, 12), lunch->id(), soup->id(), 1, nullptr, false),
                                         "x");
    const HVDRecord* copied = with_one_off(soup->id(), "Tomato soup");
    const HVDRecord* named = with_one_off(-1, "Soup");
    // Neither the id nor the name fits, so this record must not be found.
    with_one_off(-1, "Stew");
    HVDRecord* untimed = days.world().add(
        new HVDRecord(utc(2026, 3, 11, 12), lunch->id(), soup->id(), 1, nullptr, false), "x");
    // The input id matches, but a record without a time is left out here too.
    untimed->set_time(HVDateSlot());
    // The stored record of the 9th comes first; the two copies share noon on the 10th and follow
    // in the order they were added.
    EXPECT_EQ(ids(manager.records_of_input(soup->id())), (std::vector<int>{stored->id(), copied->id(), named->id()}));
    EXPECT_EQ(manager.records_of_input(lunch->id()).size(), 0) << "a meal's id";
}

}  // namespace
