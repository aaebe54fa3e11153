// The calorie day page: the energy balance by tracker mode, each target's row
// with its coloured total and remaining cells, the meal groups with their
// record lines and totals, and the day's measurements.
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;

// Two routes lead to a page here. The row tests write period figures into a target and call
// add_target_row on a fresh page, so the limits are judged without any records. The other tests
// put meals, records and measurements into a world, call recalculate and then read the manager's
// own day page. A CalClock fixes the time before the world is made, because due meals and overdue
// plans depend on it. Row columns are parallel arrays, with one index per target.
const HVColour kWhite(100, 100, 100, 100);
const HVColour kPaleGreen(80, 100, 80, 100);
const HVColour kPaleBlue(80, 80, 100, 100);
const HVColour kPaleRed(100, 80, 80, 100);
// Stronger than kPaleRed: a remaining cell that says OVER takes this colour, while the total
// beside it stays pale.
const HVColour kRed(100, 60, 60, 100);

// Opacity is compared too, so a colour differing in that alone does not pass.
bool same_colour(const HVColour& a, const HVColour& b) {
    return a.m_red == b.m_red && a.m_green == b.m_green && a.m_blue == b.m_blue && a.m_opacity == b.m_opacity;
}

const HVDate kNoon = utc(2026, 12, 16, 12);

// The cached period figures a target's row reads, as the recalculation leaves them.
void set_period(HVDCalTarget* target, double total, double expected, double minimum, double maximum) {
    // A limit of -1 means there is none and leaves its cell empty. A maximum of -999 is an
    // allowance already used up, which shows as 0 and makes the remaining cell say OVER.
    target->m_periodTotal = total;
    target->m_periodExpected = expected;
    target->m_periodMinimum = minimum;
    target->m_periodMaximum = maximum;
}

TEST(CalPageRow, TotalAndRemainingCellsFollowTheLimits) {
    CalClock clock(kNoon);
    CalWorld world;
    // The total cell is coloured by the total and the remaining cell by the expected amount. With
    // total 500 and limits 200 to 800, 300 remains: the total is pale green, but an expected 900
    // turns "< 300" pale red and 700 leaves it pale green. Below a minimum of 200, a total of 100
    // gives "> 100". The minimum is judged first for the total, so 100 is pale blue even when the
    // allowance is used up.
    const struct Case {
        const char* what;
        double total, expected, minimum, maximum;
        HVColour totalColour;
        const char* minimumText;
        const char* maximumText;
        const char* remaining;
        HVColour remainingColour;
    } cases[] = {
        {"allowance used up", 500, 900, -1, -999, kPaleRed, "", "0", "OVER", kRed},
        {"used up, still below the minimum", 100, 900, 200, -999, kPaleBlue, "200", "0", "OVER", kRed},
        {"over the maximum", 900, 900, -1, 800, kPaleRed, "", "800", "OVER", kRed},
        {"no limits", 500, 900, -1, -1, kPaleGreen, "", "", "", kWhite},
        {"minimum only, expected below it", 100, 150, 200, -1, kPaleBlue, "200", "", "> 100", kPaleBlue},
        {"minimum only, expected above it", 100, 250, 200, -1, kPaleBlue, "200", "", "> 100", kPaleGreen},
        {"within, expected over the maximum", 500, 900, 200, 800, kPaleGreen, "200", "800", "< 300", kPaleRed},
        {"within, expected within", 500, 700, 200, 800, kPaleGreen, "200", "800", "< 300", kPaleGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HVDCalTarget* target = world.target(HVCalValue_Carbohydrate, -1, -1);
        set_period(target, c.total, c.expected, c.minimum, c.maximum);
        // The world gathers one target per case, but a new page holds just the row added here, so
        // index 0 belongs to this case.
        HVDCalPage page;
        ASSERT_EQ(page.add_target_row(&world.vezaz(), kNoon, target), 0);
        ASSERT_EQ(page.m_total.size(), 1u);
        // The expected text goes through the same formatter as the cell, so the test does not
        // depend on how numbers are written.
        EXPECT_EQ(page.m_total[0].m_text, HVUnits::format_unit_value(c.total, -1, 4, false, false));
        EXPECT_EQ(page.m_total[0].m_id, HVId(target->id()));
        EXPECT_TRUE(same_colour(page.m_total[0].m_colour, c.totalColour));
        EXPECT_EQ(page.m_minimum[0], c.minimumText);
        EXPECT_EQ(page.m_maximum[0], c.maximumText);
        EXPECT_EQ(page.m_remaining[0].m_text, c.remaining);
        EXPECT_TRUE(same_colour(page.m_remaining[0].m_colour, c.remainingColour));
        EXPECT_EQ(page.m_activeText[0], "") << "only the Energy row has energy texts";
    }
}

TEST(CalPageRow, AMeasuredValueIsJudgedAgainstItsRange) {
    CalClock clock(kNoon);
    CalWorld world;
    // The range is 50 to 70. A weight of 60 leaves 70 - 60 = 10 up to the maximum, 45 lacks 50 -
    // 45 = 5 to the minimum, and 75 is over.
    const struct Case {
        double weight;
        const char* remaining;
        HVColour colour;
    } cases[] = {
        {60, "< 10", kPaleGreen},
        {45, "> 5", kPaleBlue},
        {75, "OVER", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        HVDCalTarget* weight = world.measured(HVCalValue_Weight);
        world.measurement(weight, c.weight, utc(2026, 12, 16, 7));
        // The period total and expected amount are 0, so the weight shown can come from nowhere
        // but the measurement.
        set_period(weight, 0, 0, 50, 70);
        HVDCalPage page;
        ASSERT_EQ(page.add_target_row(&world.vezaz(), kNoon, weight), 0);
        EXPECT_EQ(page.m_total[0].m_text, HVUnits::format_unit_value(c.weight, -1, 4, false, false));
        EXPECT_EQ(page.m_remaining[0].m_text, c.remaining);
        EXPECT_TRUE(same_colour(page.m_remaining[0].m_colour, c.colour));
    }
}

TEST(CalPageRow, HeadingCarriesThePeriod) {
    CalClock clock(kNoon);
    CalWorld world;
    HVDCalTarget* daily = world.target(HVCalValue_Sugar, -1, -1);
    daily->set_name("Sugar");
    // The last argument gives this target a period of its own. Both targets have the same name, so
    // the second heading line is what tells them apart.
    HVDCalTarget* weekly = world.target(HVCalValue_Sugar, -1, -1, 100);
    weekly->set_name("Sugar");
    HVDCalPage page;
    page.add_target_row(&world.vezaz(), kNoon, daily);
    page.add_target_row(&world.vezaz(), kNoon, weekly);
    EXPECT_EQ(page.m_heading[0], "Sugar");
    EXPECT_EQ(page.m_heading[1], "Sugar\n" + weekly->period_unit_text());
    // Without this check an empty period text would let the heading comparison pass with nothing
    // after the line break.
    EXPECT_FALSE(weekly->period_unit_text().empty());
}

// A day with food, exercise and tracker records, built as the update pass does.
struct EnergyDay {
    // The constructor makes targets, meals and inputs but no records; each test adds the ones it
    // needs. At 20:00 the records used, at 12:00, 17:00 and 19:00, are all in the past.
    EnergyDay() : clock(utc(2026, 12, 16, 20)) {
        energy = world.target(HVCalValue_Energy, -1, -1, 0, true, true);
        active = world.target(HVCalValue_ActiveEnergy, -1, -1, 0, false, true);
        measured = world.target(HVCalValue_MeasuredEnergy, -1, -1, 0, false, true);
        lunch = world.meal("Lunch", 12);
        gym = world.meal("Gym", 17, HVDMeal::ExerciseSession);
        food = world.input(true, {{energy->id(), 800}});
        run = world.input(false, {{energy->id(), 200}});
        // The tracker's input has amounts for active and measured energy but none for the Energy
        // target, so it adds nothing to the exercise energy.
        tracked = world.input(false, {{active->id(), 300}, {measured->id(), 2500}});
    }
    // The mode has to be set before recalculate, which builds the page from it. The reference
    // returned is the manager's page, so another build changes what an earlier caller holds.
    HVDCalPage& build(int calcMode) {
        world.data().m_tracker.set_calc_mode(calcMode);
        EXPECT_EQ(world.manager().recalculate(0), 0);
        return world.manager().day_page();
    }
    // The resting energy for the page's day over 86400 seconds, a full day. It reads the manager's
    // totals and the page's date, so the tests call it after build.
    double resting() { return world.manager().totals()->resting_energy(world.manager().day_page().date(), 86400); }

    // Members are constructed in the order they are declared, so the clock must stay ahead of the
    // world for the world to start at the fixed time.
    CalClock clock;
    CalWorld world;
    HVDCalTarget* energy;
    HVDCalTarget* active;
    HVDCalTarget* measured;
    HVDMeal* lunch;
    HVDMeal* gym;
    HVDInput* food;
    HVDInput* run;
    HVDInput* tracked;
};

TEST(CalPageEnergy, NoRecordsLeaveOnlyTheRestingEnergy) {
    EnergyDay day;
    const HVDCalPage& page = day.build(1);
    EXPECT_EQ(page.m_exerciseEnergy, 0.0);
    EXPECT_EQ(page.m_activeEnergy, 0.0);
    EXPECT_GT(page.m_bmrEnergy, 0.0);
    // With nothing measured, the resting energy is the calculated one, and with no activity it is
    // the whole total as well.
    EXPECT_EQ(page.m_restingEnergy, page.m_bmrEnergy);
    EXPECT_EQ(page.m_totalEnergy, page.m_bmrEnergy);
}

TEST(CalPageEnergy, TheTrackerModeCombinesTheEnergies) {
    // Without a tracker record, modes 2 and 3 fall back on the 200 of the run and estimate the
    // measured energy as 200 plus resting; -1 marks those rows. With one, mode 2 takes 300 as
    // active energy and still totals 300 plus resting, not the measured 2500.
    const struct Case {
        int calc;
        bool tracker;
        double active, measured, totalOverResting;
    } cases[] = {
        {1, false, 200, 0, 200},
        {2, false, 200, -1, 200},
        {2, true, 300, 2500, 300},
        {3, false, 200, -1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calc);
        // A new day for each case keeps the tracker record of one row out of the next.
        EnergyDay day;
        day.world.record(utc(2026, 12, 16, 12), day.lunch, day.food);
        day.world.record(utc(2026, 12, 16, 17), day.gym, day.run);
        if (c.tracker) day.world.record(utc(2026, 12, 16, 19), day.gym, day.tracked);
        const HVDCalPage& page = day.build(c.calc);
        const double resting = day.resting();
        EXPECT_EQ(page.m_exerciseEnergy, 200);
        EXPECT_EQ(page.m_activeEnergy, c.active);
        EXPECT_DOUBLE_EQ(page.m_measuredEnergy, c.measured < 0 ? 200 + resting : c.measured);
        EXPECT_DOUBLE_EQ(page.m_totalEnergy, c.totalOverResting + resting);
    }
}

TEST(CalPageEnergy, ActiveEnergyFromTheTrackerCorrectsTheEnergyRow) {
    EnergyDay day;
    day.world.record(utc(2026, 12, 16, 12), day.lunch, day.food);
    day.world.record(utc(2026, 12, 16, 17), day.gym, day.run);
    day.world.record(utc(2026, 12, 16, 19), day.gym, day.tracked);
    const HVDCalPage& page = day.build(2);
    EXPECT_DOUBLE_EQ(page.m_totalEnergy, 300 + day.resting());
    // The run's 200 is added back to the period total and the tracker's 300 is taken off instead,
    // so the row ends 100 lower and the exercise is not counted twice.
    EXPECT_EQ(page.m_total[0].m_text,
              HVUnits::format_unit_value(200 + day.energy->m_periodTotal - 300, -1, 4, false, false));
    EXPECT_EQ(page.m_activeText[0], HVUnits::format_unit_value(300, -1, 4, true, false));
}

TEST(CalPageEnergy, MeasuredAndActiveEnergyGiveTheRestingEnergy) {
    EnergyDay day;
    day.world.record(utc(2026, 12, 16, 19), day.gym, day.tracked);
    const HVDCalPage& page = day.build(3);
    EXPECT_EQ(page.m_measuredEnergy, 2500);
    EXPECT_EQ(page.m_activeEnergy, 300);
    // In mode 3 resting energy is what remains of the measured energy: 2500 - 300 = 2200. The
    // total is then the measured 2500 itself.
    EXPECT_EQ(page.m_restingEnergy, 2200);
    EXPECT_EQ(page.m_totalEnergy, 2500);
    // The 0 is the exercise energy, as there is no run. Besides the active 300, the row loses the
    // amount by which the resting 2200 exceeds the calculated figure; if that were 1700, another
    // 500 would go.
    const double l = day.energy->m_periodTotal + 0 - 300 - (2200 - page.m_bmrEnergy);
    EXPECT_EQ(page.m_total[0].m_text, HVUnits::format_unit_value(l, -1, 4, false, false));
}

TEST(CalPageGroups, WithoutTargetsTheMealsStillMakeGroups) {
    CalClock clock(kNoon);
    CalWorld world;
    world.meal("Breakfast", 7);
    world.meal("Lunch", 12);
    world.meal("Gym", 17, HVDMeal::ExerciseSession);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    const HVDCalPage& page = world.manager().day_page();
    EXPECT_TRUE(page.m_heading.empty());
    EXPECT_TRUE(page.m_total.empty());
    // Groups come from the meals and their totals from the targets, so without targets the groups
    // are there but their total arrays are empty.
    ASSERT_EQ(page.m_food.size(), 2);
    EXPECT_EQ(page.m_exercise.size(), 1);
    EXPECT_TRUE(page.m_food.at(0)->m_total.empty());
    EXPECT_TRUE(page.m_foodTotal.empty());
    EXPECT_GT(page.m_totalEnergy, 0.0);
}

TEST(CalPageGroups, SpeedsAreMeansOfThePositiveAmountsAndOtherTotalsSums) {
    CalClock clock(utc(2026, 12, 16, 20));
    CalWorld world;
    HVDCalTarget* speed = world.target(HVCalValue_Speed, -1, -1, 0, false, true);
    HVDCalTarget* time = world.target(HVCalValue_Time, -1, -1, 0, false, true);
    HVDCalTarget* sugar = world.target(HVCalValue_Sugar, -1, -1);
    HVDMeal* morning = world.meal("Morning run", 7, HVDMeal::ExerciseSession);
    HVDMeal* evening = world.meal("Evening run", 18, HVDMeal::ExerciseSession);
    HVDInput* fast = world.input(false, {{speed->id(), 20}, {time->id(), 600}});
    HVDInput* slow = world.input(false, {{speed->id(), 10}, {time->id(), 900}});
    HVDInput* still = world.input(false, {{time->id(), 300}});
    world.record(utc(2026, 12, 16, 7), morning, fast);
    world.record(utc(2026, 12, 16, 7, 30), morning, slow);
    world.record(utc(2026, 12, 16, 7, 45), morning, still);
    world.record(utc(2026, 12, 16, 18), evening, slow);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    const HVDCalPage& page = world.manager().day_page();
    // Columns follow the manager's target order, not the order of creation, so each index is
    // looked up.
    const HVPtrArray<HVDCalTarget> order = world.manager().targets_in_order();
    const int s = order.find(speed, 0);
    const int t = order.find(time, 0);
    const int f = order.find(sugar, 0);
    ASSERT_EQ(page.m_exercise.size(), 2);
    const HVDCalPageGroup& first = *page.m_exercise.at(0);
    ASSERT_EQ(first.m_entry.size(), 3);
    // The morning speeds are 20, 10 and none, which gives 30 / 2 = 15; dividing by all three
    // records would give 10. Times are added: 600 + 900 + 300 = 1800.
    EXPECT_EQ(first.m_total[s], 15) << "the record without a speed is not counted";
    EXPECT_EQ(first.m_total[t], 1800);
    EXPECT_EQ(first.m_entry.at(2)->m_total[s], 0.0);
    // An exercise target without an amount is written as a formatted zero, unlike the food
    // target's column, which is an empty text on the same kind of line.
    EXPECT_EQ(first.m_entry.at(2)->m_value[s], HVUnits::format_unit_value(0, speed->units(), 4, true, false));
    EXPECT_EQ(first.m_entry.at(0)->m_value[f], "") << "a food target shows nothing on an exercise line";
    EXPECT_EQ(first.m_totalText[f], "");
    // The mean of the group means: (15 + 10) / 2 = 12.5. Averaging the three moving records
    // directly would give about 13.3.
    EXPECT_EQ(page.m_exerciseTotal[s], 12.5) << "averaged over the groups";
    EXPECT_EQ(page.m_exerciseTotal[t], 2700);
    EXPECT_EQ(page.m_exerciseTotalText[f], "");
}

TEST(CalPageGroups, LinesTellOverduePlans) {
    const HVDate now = utc(2026, 12, 16, 20);
    CalClock clock(now);
    CalWorld world;
    HVDMeal* dinner = world.meal("Dinner", 14);
    HVDInput* soup = world.input(true, {});
    // A plan is flagged soon once it is long enough overdue: five hours is enough, three is not,
    // and a record already eaten is not flagged at six. The cases are not in time order, so the
    // page has to sort them.
    const struct Case {
        int hoursAgo;
        bool planned;
        bool soon;
    } cases[] = {{5, true, true}, {3, true, false}, {6, false, false}};
    for (const Case& c : cases)
        world.record(now - HVDuration::from_seconds(c.hoursAgo * 3600LL), dinner, soup, 1, c.planned);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    const HVDCalPageGroup& group = *world.manager().day_page().m_food.at(0);
    ASSERT_EQ(group.m_entry.size(), 3);
    // The lines come in time order: six hours ago (eaten), five and three hours ago (planned).
    EXPECT_FALSE(group.m_entry.at(0)->m_planned);
    EXPECT_FALSE(group.m_entry.at(0)->m_soon);
    EXPECT_TRUE(group.m_entry.at(1)->m_soon);
    EXPECT_TRUE(group.m_entry.at(2)->m_planned);
    EXPECT_FALSE(group.m_entry.at(2)->m_soon);
}

TEST(CalPageGroups, ADueMealIsPaleRedExceptTheDayRecordsMeal) {
    CalClock clock(utc(2026, 12, 16, 20));
    CalWorld world;
    HVDMeal* lunch = world.meal("Lunch", 12);
    lunch->set_check(true);
    HVDMeal* eaten = world.meal("Breakfast", 7);
    eaten->set_check(true);
    world.record(utc(2026, 12, 16, 7), eaten, world.input(true, {}));
    HVDMeal* dayMeal = world.meal("Day so far", 0, HVDMeal::ExerciseSession);
    // The day meal must be named before recalculate, since the page leaves it uncoloured by
    // comparing against this id.
    world.data().m_dayMeal = dayMeal->id();
    HVDCalTarget* steps = world.target(HVCalValue_Steps, -1, -1, 0, false, true);
    // The category is the day meal's name; that is how the steps target counts its record, without
    // which the meal would not be due.
    steps->set_categories({"Day so far"});
    const HVDateSlot today = HVDateSlot::day_of(HVDate::now());
    // This gives the white expected below its meaning: the meal is due, so its lack of colour
    // comes from being the day meal.
    ASSERT_TRUE(world.manager().due()->meal_record_due(today, dayMeal, false, false)) << "the day meal would be due";
    ASSERT_EQ(world.manager().recalculate(0), 0);
    const HVDCalPage& page = world.manager().day_page();
    // Finds a group by meal id in both lists, so the test does not rely on their order. It returns
    // null when there is none, hence the checks before each use.
    const auto group_of = [&page](const HVDMeal* meal) -> const HVDCalPageGroup* {
        for (const HVPtrArray<HVDCalPageGroup>* list : {&page.m_food, &page.m_exercise})
            for (int i = 0; i < list->size(); ++i)
                if (list->at(i)->m_id == meal->id()) return list->at(i);
        return nullptr;
    };
    ASSERT_NE(group_of(lunch), nullptr);
    EXPECT_TRUE(same_colour(group_of(lunch)->m_name.m_colour, kPaleRed));
    EXPECT_EQ(group_of(lunch)->m_name.m_text, "Lunch");
    EXPECT_TRUE(same_colour(group_of(eaten)->m_name.m_colour, kWhite));
    ASSERT_NE(group_of(dayMeal), nullptr);
    EXPECT_TRUE(same_colour(group_of(dayMeal)->m_name.m_colour, kWhite));
}

TEST(CalPageMeasurements, TheDaysLiveMeasurementsAreListedInTimeOrder) {
    CalClock clock(kNoon);
    CalWorld world;
    HVDCalTarget* weight = world.measured(HVCalValue_Weight);
    // The evening weight is added first, so the order on the page comes from the times. It also
    // lies after the noon clock, which shows that the whole day is listed and not just the part
    // gone by.
    HVDMeasurement* evening = world.measurement(weight, 71, utc(2026, 12, 16, 19));
    HVDMeasurement* morning = world.measurement(weight, 70, utc(2026, 12, 16, 7));
    world.measurement(weight, 69, utc(2026, 12, 15, 7));
    HVDMeasurement* gone = world.measurement(weight, 90, utc(2026, 12, 16, 9));
    ASSERT_EQ(world.vezaz().delete_object(gone->id(), "Delete"), 0);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    const HVDCalPage& page = world.manager().day_page();
    ASSERT_EQ(page.m_measurement.size(), 2);
    // The pointers are the vezaz's own measurements, not copies, so the page must not delete them.
    EXPECT_EQ(page.m_measurement.at(0), morning);
    EXPECT_EQ(page.m_measurement.at(1), evening);
    EXPECT_FALSE(page.m_measurement.manages_deletion());
}

}  // namespace
