// The calorie manager's totals: one record's amount, slot totals, the day's share
// of a balanced goal, the progress of the eating day and the profile figures.
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvzonecode.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcalmeasuredindex.h"
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"
#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;


// Fills small calorie worlds under a set clock and compares the manager's figures with sums worked
// out by hand or by a plain walk. For slot totals the targets come first, then inputs holding
// amounts of those targets, then records that multiply an input at a time and meal. The inputs'
// totals are computed before a slot is summed, while records may still be added afterwards. The
// balanced goal tests share a fixture in which one unit of bread is one unit of the goal. The
// index tests keep the walk as the reference and require the same answers from the index.
HVDateSlot slot(const HVDate& start, const HVDate& end) { return HVDateSlot::from_range(start, end, true); }

// Has to run after the inputs got their amounts and before totals are read. A failing ASSERT in a
// void helper returns from the helper alone, so the calling test still goes on to its own
// expectations.
void refresh_totals(CalWorld& world) {
    HVCalMgr& manager = world.manager();
    for (int i = 0; i < world.data().m_inputs.size(); ++i)
        ASSERT_EQ(world.data().m_inputs.at(i)->compute_totals(&manager, 50), 0);
}

TEST(CalTotalsRecord, MissingEnergyTakesTheFoodEnergyAndExerciseIsSigned) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, -1, 0, true, true);
    const HVDCalTarget* foodEnergy = world.target(HVCalValue_FoodEnergy, -1, -1);
    const HVDCalTarget* time = world.target(HVCalValue_Time, -1, -1, 0, false, true);
    // The soup has no amount for the energy target itself, so asking for energy has to fall back
    // on its food energy: 2 portions of 300 give 600.
    HVDInput* soup = world.input(true, {{foodEnergy->id(), 300}});
    HVDInput* run = world.input(false, {{energy->id(), 800}, {time->id(), 3600}});
    // Marks the 800 as including the resting need, which is what makes the deduction below apply.
    // The time amount of 3600 seconds tells how much resting need to take off.
    run->set_include_bmr(true);
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDRecord* eaten = world.record(utc(2026, 12, 16, 12), lunch, soup, 2);
    const HVDRecord* done = world.record(utc(2026, 12, 16, 9), lunch, run);
    refresh_totals(world);

    EXPECT_NEAR(manager.record_amount(eaten, energy->id(), false, true), 600, 0.01);
    const double resting = energy_need(true, 1.6, 50000, 0, 0, 0, 0, 3600, 0);
    // With the last argument false the amount stays as entered; with true the resting need is
    // taken off.
    EXPECT_NEAR(manager.record_amount(done, energy->id(), false, false), 800, 0.01);
    EXPECT_NEAR(manager.record_amount(done, energy->id(), false, true), 800 - resting, 0.01);
    // The third argument asks for the sign: exercise then counts against what was eaten, so the
    // same net amount comes back negative.
    EXPECT_NEAR(manager.record_amount(done, energy->id(), true, true), -(800 - resting), 0.01);
    EXPECT_EQ(manager.record_amount(done, 9999, true, true), 0) << "no such target";

    const HVDateSlot day = HVDateSlot::day_of(utc(2026, 12, 16));
    // Over all meals (-1) the signed amounts are added, so the run lowers the 600 eaten by its net
    // energy.
    EXPECT_NEAR(manager.slot_total(day, true, true, -1, energy->id(), true), 600 - (800 - resting), 0.01);
    // Switching off the third argument drops the negative amounts, which leaves the soup alone.
    EXPECT_NEAR(manager.slot_total(day, true, false, -1, energy->id(), true), 600, 0.01);
    EXPECT_NEAR(manager.slot_total(day, true, true, lunch->id(), energy->id(), true), 600 + 800 - resting, 0.01)
        << "one meal's records add up unsigned";
}

// The record amounts are powers of two, each times 10 of carbohydrate, so a total tells exactly
// which records were counted. For example 70 is 10 * (1 + 2 + 4) and can't come from another
// choice of records.
TEST(CalTotalsSlot, MealsPlannedAndDeletedRecordsAndBothEnds) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* carbs = world.target(HVCalValue_Carbohydrate, -1, -1);
    HVDInput* bread = world.input(true, {{carbs->id(), 10}});
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDMeal* daily = world.meal("Daily", 0);
    const HVDMeal* soFar = world.meal("Day so far", 0);
    // These two ids set their meals apart from the ordinary ones: the meal choice -99 leaves their
    // records out, while -1 counts them.
    world.data().m_dailyMeal = daily->id();
    world.data().m_dayMeal = soFar->id();
    world.record(utc(2026, 12, 16, 0), lunch, bread);
    // The last second of the day still belongs to it, as does the record at midnight above; losing
    // either end would change the 70 by 20 or 10.
    world.record(utc(2026, 12, 16, 23, 59, 59), daily, bread, 2);
    world.record(utc(2026, 12, 16, 12), soFar, bread, 4);
    world.record(utc(2026, 12, 16, 13), lunch, bread, 8, true);
    HVDRecord* gone = world.record(utc(2026, 12, 16, 14), lunch, bread, 16);
    // Midnight of the next day lies just outside the slot and would show up as 320 too much.
    world.record(utc(2026, 12, 17, 0), lunch, bread, 32);
    // A deleted record stays in the container, so the sum itself has to pass it over; otherwise
    // 160 would be added.
    gone->set_state('D');
    refresh_totals(world);

    const HVDateSlot day = HVDateSlot::day_of(utc(2026, 12, 16));
    struct Case {
        int meal;
        bool planned;
        double total;
    };
    // Planned records add 80 wherever the flag is set: 70 becomes 150 for all meals. For -99 the
    // daily and day-so-far records (20 and 40) drop out, leaving 10, or 90 with the planned one.
    const Case cases[] = {{-1, false, 70}, {-1, true, 150}, {-99, false, 10}, {-99, true, 90},
                          {lunch->id(), true, 90}, {daily->id(), false, 20}};
    for (const Case& c : cases)
        EXPECT_NEAR(manager.slot_total(day, true, true, c.meal, carbs->id(), c.planned), c.total, 1e-9)
            << c.meal << " " << c.planned;
    EXPECT_EQ(manager.slot_total(day, false, true, -1, carbs->id(), true), 0) << "no negative amounts";

    // A record added after the totals were read counts at once.
    world.record(utc(2026, 12, 16, 15), lunch, bread, 64);
    // No refresh is needed here because the bread's own totals did not change; the new record only
    // multiplies them, 64 * 10 = 640.
    EXPECT_NEAR(manager.slot_total(day, true, true, -1, carbs->id(), false), 70 + 640, 1e-9);
}

// Adding speeds would be meaningless, so the total is a mean, and a record with speed 0 is left
// out of the divisor as well: (10 + 20) / 2 = 15, not 30 / 3 = 10.
TEST(CalTotalsSlot, ASpeedTargetAveragesTheCountedRecords) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    const HVDCalTarget* speed = world.target(HVCalValue_Speed, -1, -1, 0, false, true);
    const HVDMeal* session = world.meal("Run", 7, HVDMeal::ExerciseSession);
    for (double value : {10.0, 0.0, 20.0})
        world.record(utc(2026, 12, 16, 7), session, world.input(false, {{speed->id(), value}}));
    refresh_totals(world);
    const HVDateSlot day = HVDateSlot::day_of(utc(2026, 12, 16));
    EXPECT_NEAR(world.manager().slot_total(day, true, true, session->id(), speed->id(), true), 15, 1e-9);
    // A day without records has nothing to divide by and must give 0.
    EXPECT_EQ(world.manager().slot_total(HVDateSlot::day_of(utc(2026, 12, 17)), true, true, -1, speed->id(), true),
              0);
}

// The positions a plain walk finds: every record whose wall-clock start lies
// in the slot's wall-clock range, both ends included, in container order.
std::vector<int> walked_positions(const HVDBContainer<HVDRecord>& records, const HVDateSlot& slot) {
    std::vector<int> positions;
    // Both sides are reduced to their clock reading before comparing. A start at 23:30 in the west
    // zone therefore stays on its written day, whichever day that instant falls on in UTC.
    const HVDate start = slot.m_start.wall_clock_as_utc();
    const HVDate end = slot.m_end.wall_clock_as_utc();
    for (int i = 0; i < records.size(); ++i) {
        const HVDate wall = records.at(i)->time().m_start.wall_clock_as_utc();
        if (start <= wall && wall <= end) positions.push_back(i);
    }
    return positions;
}

// An index built again after the records changed answers as a walk and as an
// index built afresh: after records were only added (the last order holds) and
// after records moved in time (it no longer does). Starts in other zones,
// microseconds and equal starts are among them.
TEST(CalTotalsSlot, AnIndexBuiltAgainAnswersAsTheWalk) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    const HVDMeal* lunch = world.meal("Lunch", 12);
    const HVDInput* bread = world.input(true, {});
    const int east = make_zone_code(36000, false, false);
    const int west = make_zone_code(-18000, true, false);
    auto at = [](int day, int hour, int minute, int micro, int zone) {
        // Month and day count from zero here: the 2 is March, and the lambda's day counts from 1.
        return HVDate::from_fields(2026, 2, day - 1, hour, minute, 0, micro, zone);
    };
    // Positions matter below, as the moves name records by index. Positions 0 and 4 share one
    // start, and position 3 lies 5 microseconds after noon to catch an index that keeps whole
    // seconds.
    const std::vector<HVDate> first = {at(3, 12, 0, 0, 0),  at(2, 23, 30, 0, west), at(3, 9, 0, 0, east),
                                       at(2, 12, 0, 5, 0),  at(3, 12, 0, 0, 0),     at(1, 0, 0, 0, 0)};
    for (const HVDate& time : first) world.record(time, lunch, bread);
    const HVDBContainer<HVDRecord>& records = world.data().m_records;
    HVCalRecordIndex index;
    // This first build leaves an order behind, which the builds in the loop start from. The index
    // must therefore live across the steps.
    index.build(records);

    struct Step {
        const char* name;
        std::vector<HVDate> added;
        std::vector<std::pair<int, HVDate>> moved;
    };
    // The steps build on each other. The first appends positions 6 to 8, where 6 repeats the start
    // of 3 and 8 that of 5; the second appends 9 and moves 0 and 5; the third moves 2 onto the
    // start shared by 3 and 6.
    const std::vector<Step> steps = {
        {"only added", {at(2, 12, 0, 5, 0), at(4, 0, 0, 0, east), at(1, 0, 0, 0, 0)}, {}},
        {"moved and added", {at(2, 6, 0, 0, west)}, {{0, at(1, 6, 0, 0, 0)}, {5, at(4, 23, 59, 0, east)}}},
        {"moved only", {}, {{2, at(2, 12, 0, 5, 0)}}},
    };
    // Besides whole days, one range begins and ends exactly on recorded starts and the next begins
    // one microsecond later and ends a minute earlier, so a wrong comparison at either end shows.
    const std::vector<HVDateSlot> ranges = {
        HVDateSlot::day_of(at(1, 12, 0, 0, 0)), HVDateSlot::day_of(at(2, 12, 0, 0, 0)),
        HVDateSlot::day_of(at(3, 12, 0, 0, 0)), HVDateSlot::day_of(at(4, 12, 0, 0, 0)),
        slot(at(2, 12, 0, 5, 0), at(3, 12, 0, 0, 0)), slot(at(2, 12, 0, 6, 0), at(3, 11, 59, 0, 0)),
        slot(at(1, 0, 0, 0, 0), at(5, 0, 0, 0, 0))};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const HVDate& time : step.added) world.record(time, lunch, bread);
        for (const auto& move : step.moved) records.at(move.first)->set_time(HVDateSlot::from_date(move.second));
        index.build(records);
        // Has no earlier order to reuse, so a difference between the two indexes points at the
        // rebuilding.
        HVCalRecordIndex fresh;
        fresh.build(records);
        for (size_t k = 0; k < ranges.size(); ++k) {
            SCOPED_TRACE(k);
            const std::vector<int> walked = walked_positions(records, ranges[k]);
            EXPECT_EQ(index.positions_in(ranges[k]), walked);
            EXPECT_EQ(fresh.positions_in(ranges[k]), walked);
        }
        std::vector<const HVDRecord*> rebuilt;
        std::vector<const HVDRecord*> afresh;
        // The positions above come back in container order and can't reveal a wrong order by
        // start. This visit does.
        index.each_wall_start([&](const HVDRecord* record, long long) { rebuilt.push_back(record); });
        fresh.each_wall_start([&](const HVDRecord* record, long long) { afresh.push_back(record); });
        EXPECT_EQ(rebuilt, afresh) << "the same start order, equal starts in container order";
    }
}

// Wednesday 16 December 2026, weeks from Sunday 13 December.
class CalTotalsRange : public ::testing::Test {
protected:
    CalTotalsRange() : m_clock(utc(2026, 12, 16, 10)) {
        // The bread starts without amounts; balanced() gives it one for the target it creates.
        m_bread = m_world.input(true, {});
        m_lunch = m_world.meal("Lunch", 12);
    }
    HVDCalTarget* balanced(double minimum, double maximum) {
        HVDCalTarget* target = m_world.target(HVCalValue_Carbohydrate, minimum, maximum, 10);
        // One unit of bread holds 1 of the target, so the amount passed to eat() is directly the
        // amount counted against the goal.
        m_bread->set_target_amount(target->id(), 1, nullptr, false);
        return target;
    }
    void eat(const HVDate& time, double amount, bool planned = false) {
        m_world.record(time, m_lunch, m_bread, amount, planned);
        // Repeated after every record, so a test may mix eat() calls and range checks freely.
        refresh_totals(m_world);
    }
    std::pair<double, double> range(const HVDCalTarget* target, const HVDate& date) {
        // The last argument applies the fasting plan, which changes nothing as long as a test sets
        // no fasting days.
        return m_world.manager().day_range(date, target, true);
    }

    // Declared before m_world because members are built in this order and destroyed in reverse:
    // the clock is set before the world is made and outlasts it.
    CalClock m_clock;
    CalWorld m_world;
    // Made by m_world; the fixture only points to them and never deletes them.
    HVDInput* m_bread;
    HVDMeal* m_lunch;
};

TEST_F(CalTotalsRange, AWeeklyBalancedMaximumSharesWhatIsLeft) {
    HVDCalTarget* target = balanced(-1, 100);
    // The limit of 100 is per day, so the balanced week allows 7 * 100.
    EXPECT_NEAR(target->period_maximum(), 700, 1e-9);
    eat(utc(2026, 12, 13, 12), 200);
    eat(utc(2026, 12, 14, 12), 200);
    eat(utc(2026, 12, 15, 12), 250);
    eat(utc(2026, 12, 16, 8), 30);
    // The days left run from the start of Wednesday to the last second of Saturday, which is one
    // second short of 4 days.
    const double remaining = 4 - 1.0 / 86400;
    std::pair<double, double> today = range(target, utc(2026, 12, 16, 9));
    // Sunday to Tuesday used 200 + 200 + 250 = 650 of 700. The 50 left are spread over almost 4
    // days, about 12.5 a day; the 30 eaten this morning are left out.
    EXPECT_NEAR(today.second, 50 / remaining, 1e-9) << "today's own records do not count against today";
    EXPECT_EQ(today.first, -1);
    eat(utc(2026, 12, 15, 13), 100);
    // Now 750 of 700 are used. The result is the marker -999, not a negative allowance, and is
    // distinct from -1, which means no limit.
    EXPECT_EQ(range(target, utc(2026, 12, 16, 9)).second, -999) << "the allowance is used up";

    const std::pair<double, double> later = range(target, utc(2026, 12, 23, 12));
    EXPECT_EQ(later.first, -1);
    EXPECT_EQ(later.second, 100) << "a later week without plans is unadjusted";
    eat(utc(2026, 12, 21, 12), 700 + 140, true);
    // The 840 planned for that week are about 120 for each of its days, 20 above the limit. That
    // excess comes off the daily 100 and leaves about 80.
    EXPECT_NEAR(range(target, utc(2026, 12, 23, 12)).second,
                2 * 100 - 840 / (7 - 1.0 / 86400), 1e-9)
        << "planned records of a later week use up its days";
}

TEST_F(CalTotalsRange, AWeeklyBalancedMinimumSpreadsTheShortfall) {
    HVDCalTarget* target = balanced(300, -1);
    eat(utc(2026, 12, 14, 12), 650);
    const double remaining = 4 - 1.0 / 86400;
    const std::pair<double, double> today = range(target, utc(2026, 12, 16, 9));
    // The week needs 7 * 300 = 2100, of which 650 are eaten, so about 362.5 a day remain to be
    // reached.
    EXPECT_NEAR(today.first, (2100 - 650) / remaining, 1e-9);
    EXPECT_EQ(today.second, -1);
    // A future day of this week: the whole period's total is taken off.
    eat(utc(2026, 12, 18, 12), 100, true);
    // Unlike today, a later day counts its own planned 100 as used, giving 750. The divisor is
    // still the days left from today, not from the 18th: 1350 over almost 4 days is about 337.5.
    EXPECT_NEAR(range(target, utc(2026, 12, 18, 9)).first, (2100 - 750) / remaining, 1e-9);
    const HVDCalTarget* daily = m_world.target(HVCalValue_Carbohydrate, 5, 6);
    EXPECT_EQ(range(daily, utc(2026, 12, 16)), std::make_pair(5.0, 6.0)) << "other periods are not balanced";
}

TEST_F(CalTotalsRange, TheFastingPlanAdjustsBalancedRangesButKeepsTheUsedUpMarker) {
    HVDCalTarget* target = balanced(-1, 100);
    // Days count from Sunday as 0, so 3 is Wednesday, the 16th.
    m_world.data().m_fast.set_days({3});
    m_world.data().m_fast.set_ratios(0.5, 2);
    // Nothing is eaten yet: 700 over almost 4 days is about 175, halved on the fasting day to
    // about 87.5.
    EXPECT_NEAR(range(target, utc(2026, 12, 16, 9)).second, 700 / (4 - 1.0 / 86400) * 0.5, 1e-9);
    EXPECT_NEAR(m_world.manager().day_range(utc(2026, 12, 16, 9), target, false).second, 700 / (4 - 1.0 / 86400),
                1e-9);
    eat(utc(2026, 12, 14, 12), 800);
    // Scaling the marker by either ratio would give -499.5 or -1998, which callers could no longer
    // recognise as used up.
    EXPECT_EQ(range(target, utc(2026, 12, 17, 9)).second, -999);
}

TEST(CalTotalsProgress, ThePartOfTheEatingDayThatHasPassed) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* daily = world.target(HVCalValue_Carbohydrate, -1, -1);
    const HVDCalTarget* weekly = world.target(HVCalValue_Carbohydrate, -1, -1, 100);
    EXPECT_EQ(manager.day_progress(utc(2026, 12, 16), daily), 0) << "no food meal";
    HVDInput* bread = world.input(true, {});
    // The meals are added out of time order, so the progress can't rely on their order in the
    // container.
    const HVDMeal* dinner = world.meal("Dinner", 18);
    const HVDMeal* breakfast = world.meal("Breakfast", 7);
    const HVDMeal* lunch = world.meal("Lunch", 12);
    // Neither this session nor the daily meal below may count as a food meal; otherwise the steps
    // would be fourths or fifths instead of thirds.
    world.meal("Run", 6, HVDMeal::ExerciseSession);
    world.data().m_dailyMeal = world.meal("Daily", 0)->id();
    EXPECT_EQ(manager.day_progress(utc(2026, 12, 16), daily), 0) << "nothing recorded";
    world.record(utc(2026, 12, 16, 7), breakfast, bread);
    EXPECT_NEAR(manager.day_progress(utc(2026, 12, 16), daily), 1.0 / 3, 1e-12);
    world.record(utc(2026, 12, 16, 12), lunch, bread);
    EXPECT_NEAR(manager.day_progress(utc(2026, 12, 16), daily), 2.0 / 3, 1e-12);
    world.record(utc(2026, 12, 17, 18), dinner, bread);
    EXPECT_NEAR(manager.day_progress(utc(2026, 12, 16), daily), 2.0 / 3, 1e-12) << "another day";
    const double week = 7 - 1.0 / 86400;
    // The first day of the week has no days before it, yet gives one meal's share of the nearly 21
    // meals, about 0.048.
    EXPECT_NEAR(manager.day_progress(utc(2026, 12, 13, 9), weekly), 1 / (week * 3), 1e-12);
    // Three whole days, Sunday to Tuesday, at 3 meals each make 9 of nearly 21, about 0.43. The
    // meals recorded on Wednesday add nothing to the weekly figure.
    EXPECT_NEAR(manager.day_progress(utc(2026, 12, 16, 9), weekly), 3 * 3 / (week * 3), 1e-12);
}

TEST(CalTotalsProfile, AgeFromTheBirthDate) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.totals()->age_at(utc(2025, 3, 5)), 0) << "no birth date";
    world.data().m_birthDate = utc(2015, 3, 5);
    // On the tenth birthday itself the age is still a 366th of a year short of 10; it reaches 10
    // on the day after.
    EXPECT_NEAR(manager.totals()->age_at(utc(2025, 3, 5)), 10 - 1.0 / 366, 1e-12);
    EXPECT_DOUBLE_EQ(manager.totals()->age_at(utc(2025, 3, 6)), 10);
    EXPECT_EQ(manager.totals()->age_at(utc(2010, 1, 1)), 0) << "never below 0";
}

TEST(CalTotalsProfile, PregnancyStageFromTheDueDate) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    EXPECT_EQ(manager.totals()->pregnancy_stage(), 0);
    const HVDate now = HVDate::now();
    struct Case {
        int days;
        int stage;
    };
    // Days count down to the due date, so a negative number lies after it. Stage 4 follows shortly
    // after that date, while a date too far ahead (300) or too long past (-200) gives 0, the same
    // as no due date.
    for (const Case& c : {Case{200, 1}, Case{100, 2}, Case{50, 3}, Case{-10, 4}, Case{-200, 0}, Case{300, 0}}) {
        world.data().m_pregnantDue = now + HVDuration::from_seconds(c.days * 86400LL);
        EXPECT_EQ(manager.totals()->pregnancy_stage(), c.stage) << c.days;
    }
}

TEST(CalTotalsProfile, RestingEnergyWeightEnergyAndFormulaNames) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    EXPECT_NEAR(manager.totals()->resting_energy(utc(2026, 12, 16), 86400),
                energy_need(true, 1.6, 50000, 0, 0, 0, 0, 86400, 0), 1e-9)
        << "160 cm and 50 kg stand in for what was never measured";
    const HVDCalTarget* height = world.measured(101);
    const HVDCalTarget* weight = world.measured(100);
    // Heights are in metres and weights in grams, matching the arguments of energy_need.
    world.measurement(height, 1.8, utc(2026, 1, 1));
    world.measurement(weight, 80000, utc(2026, 1, 1));
    world.data().m_birthDate = utc(1990, 6, 1);
    world.data().m_bmrMethod = 3;
    world.data().m_male = false;
    // The age is taken on the day asked about, not on the day the clock shows, so a query for a
    // past day must use that day's age.
    const double age = manager.totals()->age_at(utc(2026, 12, 16));
    EXPECT_NEAR(manager.totals()->resting_energy(utc(2026, 12, 16), 3600),
                energy_need(false, 1.8, 80000, age, 0, 0, 0, 3600, 3), 1e-9);
    EXPECT_NEAR(manager.totals()->weight_energy(1000), 7000 * 4.1858, 1e-9);
    const HVIdString names = manager.bmr_method_names();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.name_at(0), "Harris Benedict");
    EXPECT_EQ(names.name_at(3), "Katch McArdle");
    // Ids run one ahead of positions here, so a position can't be used in place of an id.
    EXPECT_EQ(names.id_at(1).m_id, 2);
}

TEST(CalTotalsProfile, AverageMeasuredValueFillsTheGapsBetweenMeasuredDays) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDateSlot days = slot(utc(2026, 3, 1), utc(2026, 3, 3, 23, 59, 59));
    EXPECT_EQ(manager.average_measured_value(days, 100), 0) << "nothing measured";
    const HVDCalTarget* weight = world.measured(100);
    world.measurement(weight, 81000, utc(2026, 3, 1, 7));
    world.measurement(weight, 80000, utc(2026, 3, 1, 20));
    world.measurement(weight, 78000, utc(2026, 3, 3, 7));
    // Of two values on 1 March the later one, 80000, stands for the day. 2 March has none and
    // takes the middle between its neighbours, 79000, before the three days are averaged.
    EXPECT_NEAR(manager.average_measured_value(days, 100), (80000 + 79000 + 78000) / 3.0, 1e-9);
    // No interpolation happens for a slot without length: the latest earlier value, 80000, is
    // returned instead of 79000.
    EXPECT_EQ(manager.average_measured_value(slot(utc(2026, 3, 2), utc(2026, 3, 2)), 100), 80000)
        << "an instant takes the measured value";
}

// While an index of the measurements is in use, every look-up answers as the
// walk over the measurements does: ties to the first in container order, the
// later end of equal starts, the earliest after the date when none is before.
TEST(CalTotalsMeasured, AnIndexAnswersAsTheWalk) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* weight = world.measured(HVCalValue_Weight);
    const HVDCalTarget* fat = world.measured(HVCalValue_BodyFat);
    world.measurement(weight, 80000, utc(2026, 3, 10, 7));
    world.measurement(weight, 79000, utc(2026, 3, 5, 7));
    world.measurement(weight, 79500, utc(2026, 3, 5, 7));
    // Without the deleted state this would be the latest value before 21 March and hide the 77000.
    world.measurement(weight, 78000, utc(2026, 3, 20, 7))->set_state('D');
    HVDMeasurement* longer = world.measurement(weight, 77000, utc(2026, 3, 15, 7));
    // Added before the shorter measurement of the same start, so a look-up that simply takes the
    // last one added would return 76000.
    longer->set_time(HVDateSlot::from_range(utc(2026, 3, 15, 7), utc(2026, 3, 15, 9), false));
    world.measurement(weight, 76000, utc(2026, 3, 15, 7));
    world.measurement(fat, 20, utc(2026, 3, 1));
    const HVDate dates[] = {utc(2026, 1, 1),     utc(2026, 3, 5, 7),  utc(2026, 3, 7),  utc(2026, 3, 10, 7),
                            utc(2026, 3, 15, 8), utc(2026, 3, 21),    utc(2027, 1, 1)};
    // The last id belongs to no target, so the index must also agree with the walk when there is
    // nothing to find.
    const int targets[] = {weight->id(), fat->id(), 12345};
    std::vector<double> walked;
    // Collected before any index is in use. The dates run innermost, so the first seven entries
    // belong to the weight.
    for (int target : targets)
        for (const HVDate& date : dates) walked.push_back(manager.measured_value(date, target));
    EXPECT_EQ(walked[0], 79000) << "the earliest after the date, the first of two at once";
    EXPECT_EQ(walked[4], 77000) << "of equal starts the later end";
    EXPECT_EQ(walked[5], 77000) << "a deleted measurement is passed over";
    {
        // The index stays in use as long as this object lives, so it needs a name and the
        // enclosing block to end its use.
        const HVCalMeasuredIndexUse use = manager.index_measurements();
        size_t k = 0;
        for (int target : targets)
            for (const HVDate& date : dates) {
                SCOPED_TRACE(k);
                EXPECT_EQ(manager.measured_value(date, target), walked[k++]);
            }
    }
    HVCalMeasuredIndex index(world.data().m_measurements);
    double value = 0;
    // The result tells whether the index can answer at all; on false the value must not be used
    // and the walk decides.
    EXPECT_TRUE(index.find_value(utc(2026, 3, 7), weight->id(), value));
    EXPECT_FALSE(index.find_value(HVDate::end_of_time(), weight->id(), value)) << "an unset date is the walk's";
}

// Two starts at one instant in different zones are not the same start to the
// walk, which then never compares their ends: such a target is left to the walk.
TEST(CalTotalsMeasured, TimesInTwoZonesAreLeftToTheWalk) {
    CalClock clock(utc(2026, 12, 16, 10));
    CalWorld world;
    HVCalMgr& manager = world.manager();
    const HVDCalTarget* weight = world.measured(HVCalValue_Weight);
    world.measurement(weight, 80000, utc(2026, 3, 10, 7));
    HVDate shifted = utc(2026, 3, 10, 7);
    shifted.set_zone(make_zone_code(3600, false, false));
    world.measurement(weight, 81000, shifted);
    // Read before the index is put to use, so that it really is the walk's answer.
    const double walked = manager.measured_value(utc(2026, 3, 11), weight->id());
    HVCalMeasuredIndex index(world.data().m_measurements);
    double value = 0;
    // The refusal covers the whole target, even for a date later than both starts.
    EXPECT_FALSE(index.find_value(utc(2026, 3, 11), weight->id(), value));
    // Held to the end of the test, so the look-up below goes through the manager with the index in
    // use and has to fall back to the walk.
    const HVCalMeasuredIndexUse use = manager.index_measurements();
    EXPECT_EQ(manager.measured_value(utc(2026, 3, 11), weight->id()), walked);
}

}  // namespace
