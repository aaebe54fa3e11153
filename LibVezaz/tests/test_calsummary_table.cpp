// The calorie summary table: one row per target, one column per day, week or
// month of the history, each cell the daily average, the whole period's total
// or the measured value; and the day counts the averages divide by.
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdatetable.h"
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarycache.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using caltest::CalClock;
using caltest::CalWorld;
using caltest::utc;

// Checks the calorie summary from the finished table down to the sums beneath it, and the cache
// that keeps the table between calls. History supplies a fixed clock, a world with a counted and a
// measured target, and a build that runs the update pass before it fills the table. The later
// tests fill date tables directly through the period totals and compare them with worked figures
// or with sums made record by record. Period kinds are 0 for days, 1 for weeks and 2 for months,
// and a history of 0 days reaches back to the first record.
const HVDate kNow = utc(2026, 12, 16, 10);  // a Wednesday; weeks start on Sunday

// Finds the row by the target's id in the row header, so the tests do not depend on the order of
// the rows. Without a match it gives -1, which the callers pass on as a row unchecked, so the
// target must be in the table.
int row_of(HVTable& table, const HVDCalTarget* target) {
    for (int row = 0; row < table.row_count(); ++row)
        if (table.row_header(row).m_id == HVId(target->id())) return row;
    return -1;
}

std::vector<std::string> headers(HVTable& table) {
    std::vector<std::string> out;
    for (int column = 0; column < table.column_count(); ++column) out.push_back(table.column_header(column).m_text);
    return out;
}

// Gives null when the row's handler is of another type. The tests that use it read the result
// straight away, so they rely on each target row having a range handler.
HVDataHandlerRange* range_of(HVTable& table, const HVDCalTarget* target) {
    return dynamic_cast<HVDataHandlerRange*>(table.row_handler(row_of(table, target)));
}

// Sugar eaten at lunch on chosen days, and a weight that is measured.
struct History {
    // The clock is a member declared before the world, so the time is already fixed when the world
    // and its records are made. One serve of the cake holds 100 of sugar, which makes the totals
    // below easy to follow: two serves give 200.
    History() : clock(kNow) {
        sugar = world.target(HVCalValue_Sugar, -1, -1);
        sugar->set_name("Sugar");
        weight = world.measured(HVCalValue_Weight);
        lunch = world.meal("Lunch", 12);
        cake = world.input(true, {{sugar->id(), 100}});
    }
    void eat(const HVDate& day, double serves) { world.record(day, lunch, cake, serves); }
    // The pass comes first because the table is built from totals that the pass works out. The
    // result is that of the build, 0 on success, and the same table may be filled again by a later
    // call.
    int build(int kind, int days) {
        EXPECT_EQ(world.manager().recalculate(0), 0);
        return build_cal_summary_page(&world.vezaz(), table, kind, days);
    }
    std::string cell(int column, const HVDCalTarget* target) {
        return table.cell(column, row_of(table, target)).m_text;
    }

    CalClock clock;
    CalWorld world;
    HVDCalTarget* sugar;
    HVDCalTarget* weight;
    HVDMeal* lunch;
    HVDInput* cake;
    HVTable table;
};

// The one column is headed by the start of the period that holds now: the day itself, Sunday the
// 13th for the week of Wednesday the 16th, or the month.
TEST(CalSummaryTable, WithoutRecordsOneColumnHoldsNow) {
    const struct Case {
        int kind;
        const char* header;
    } cases[] = {{0, "16-Dec-26"}, {1, "13-Dec-26"}, {2, "Dec-26"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        History history;
        ASSERT_EQ(history.build(c.kind, 7), 0);
        EXPECT_EQ(headers(history.table), std::vector<std::string>{c.header});
        ASSERT_EQ(history.table.row_count(), 2);
        EXPECT_EQ(history.cell(0, history.sugar), "") << "nothing counted";
        EXPECT_EQ(history.cell(0, history.weight), "0") << "a measured target always shows its value";
        const HVTableEntry& header = history.table.row_header(row_of(history.table, history.sugar));
        EXPECT_EQ(header.m_text, "Sugar");
        EXPECT_EQ(header.m_colour.m_red, 100);
        EXPECT_EQ(header.unit(), -1);
        EXPECT_EQ(history.table.cell(0, row_of(history.table, history.sugar)).unit(), history.sugar->units());
    }
}

// Seven days back from 16 December is the 9th, and both ends have a column, hence eight. Without a
// limit the columns run from 20 December 2025 to 16 December 2026, which is 361 days apart and so
// 362 columns.
TEST(CalSummaryTable, DaysLimitTheHistoryElseItReachesTheFirstRecord) {
    History history;
    history.eat(utc(2025, 12, 20, 12), 1);
    history.eat(utc(2026, 12, 6, 12), 1);
    ASSERT_EQ(history.build(0, 7), 0);
    const std::vector<std::string> week = headers(history.table);
    ASSERT_EQ(week.size(), 8u);
    EXPECT_EQ(week.front(), "09-Dec-26");
    EXPECT_EQ(week.back(), "16-Dec-26");

    ASSERT_EQ(history.build(0, 0), 0);
    EXPECT_EQ(history.table.column_count(), 362);
    EXPECT_EQ(history.table.column_header(0).m_text, "20-Dec-25");
}

// A history cut at a number of days starts at the first live record when that
// is later than the cut: a deleted record before the cut does not count.
TEST(CalSummaryTable, DaysStartAtTheFirstLiveRecordWhenItIsLater) {
    // With the record of 1 December alive, the cut at the 9th decides and gives eight columns up
    // to the 16th. Once it is deleted, the first live record is that of the 13th, later than the
    // cut, which leaves four.
    const struct Case {
        bool earlyDeleted;
        const char* first;
        size_t columns;
    } cases[] = {{false, "09-Dec-26", 8}, {true, "13-Dec-26", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        History history;
        history.eat(utc(2026, 12, 13, 12), 1);
        HVDRecord* early = history.world.record(utc(2026, 12, 1, 12), history.lunch, history.cake);
        // The record is added in both cases and then deleted in one, so the cases differ in
        // nothing but its deletion.
        if (c.earlyDeleted) {
            ASSERT_EQ(history.world.vezaz().delete_object(early->id(), "Delete"), 0);
        }
        ASSERT_EQ(history.build(0, 7), 0);
        const std::vector<std::string> days = headers(history.table);
        ASSERT_EQ(days.size(), c.columns);
        EXPECT_EQ(days.front(), c.first);
    }
}

// A graph of some targets asks for their rows only: those rows are the full
// table's, every row keeps its header and range, the others stay blank.
TEST(CalSummaryTable, RowsAskedForMatchTheFullTableAndTheOthersStayBlank) {
    History history;
    history.world.measurement(history.weight, 80, utc(2026, 12, 6, 8));
    history.eat(utc(2026, 12, 1, 12), 2);
    history.eat(utc(2026, 12, 9, 12), 1);
    ASSERT_EQ(history.build(0, 0), 0);
    const int sugarRow = row_of(history.table, history.sugar);
    const int weightRow = row_of(history.table, history.weight);
    // One row is asked for at a time, once a counted target and once a measured one, because their
    // cells are worked out in different ways.
    for (int asked : {sugarRow, weightRow}) {
        SCOPED_TRACE(asked);
        HVTable some;
        ASSERT_EQ(build_cal_summary_rows(&history.world.vezaz(), some, 0, 0, {asked}), 0);
        HVTable& all = history.table;
        ASSERT_EQ(headers(some), headers(all));
        ASSERT_EQ(some.row_count(), all.row_count());
        for (int row = 0; row < all.row_count(); ++row) {
            EXPECT_EQ(some.row_header(row).m_text, all.row_header(row).m_text);
            auto* range = dynamic_cast<HVDataHandlerRange*>(some.row_handler(row));
            ASSERT_NE(range, nullptr);
            for (int column = 0; column < all.column_count(); ++column) {
                // A row that was not asked for must have empty text in each column, even where the
                // full table shows a figure.
                const std::string expected = row == asked ? all.cell(column, row).m_text : std::string();
                EXPECT_EQ(some.cell(column, row).m_text, expected) << row << ", " << column;
            }
        }
        // Guards the comparison above: if both tables were blank in this row, the cells would
        // match and prove nothing.
        EXPECT_NE(some.cell(0, asked).m_text, std::string()) << "the asked row has figures";
        auto* seen = dynamic_cast<HVDataHandlerRange*>(some.row_handler(asked));
        auto* full = dynamic_cast<HVDataHandlerRange*>(all.row_handler(asked));
        ASSERT_NE(full, nullptr);
        // The handler also keeps the lowest and highest values seen while the cells were filled,
        // so a partial build has to record the same ones for the row it fills.
        EXPECT_EQ(seen->m_recordedMin, full->m_recordedMin);
        EXPECT_EQ(seen->m_recordedMax, full->m_recordedMax);
    }
}

// A single record on the last day of October is enough to start the columns there, and November
// gets its column although nothing was recorded in it.
TEST(CalSummaryTable, MonthColumnsAreHeadedByMonthAndYear) {
    History history;
    history.eat(utc(2026, 10, 31, 12), 1);
    ASSERT_EQ(history.build(2, 0), 0);
    EXPECT_EQ(headers(history.table), (std::vector<std::string>{"Oct-26", "Nov-26", "Dec-26"}));
}

TEST(CalSummaryTable, CellsAverageOverRecordedDaysUnlessTheTargetTotalsItsPeriod) {
    History history;
    // Measures the same value as the sugar target, but the fourth argument makes it total its
    // period. The two rows can then be compared over the same records.
    HVDCalTarget* weekly = history.world.target(HVCalValue_Sugar, -1, -1, 100);
    // The cake was made with an amount for the first target alone, so this one needs its own 100
    // per serve to count the same food.
    history.cake->set_target_amount(weekly->id(), 100, nullptr, false);
    // The week before this one: three days, six serves; then an empty week.
    history.eat(utc(2026, 11, 29, 12), 1);
    history.eat(utc(2026, 12, 1, 12), 2);
    history.eat(utc(2026, 12, 1, 13), 1);
    history.eat(utc(2026, 12, 3, 12), 2);
    // The 20th is a Sunday, so moving the clock there starts a fourth week.
    history.clock.set(utc(2026, 12, 20, 10));
    ASSERT_EQ(history.build(1, 0), 0);
    ASSERT_EQ(headers(history.table), (std::vector<std::string>{"29-Nov-26", "06-Dec-26", "13-Dec-26", "20-Dec-26"}));
    // Six serves of 100 make 600. They fall on three different days, as two of the records share 1
    // December, so the average is 200. The expected text comes from the units' own formatter,
    // which leaves the number as the thing under test.
    const std::string average = HVUnits::format_unit_value(200, history.sugar->units(), 4, false, false);
    EXPECT_EQ(history.cell(0, history.sugar), average) << "600 over 3 days";
    EXPECT_EQ(history.cell(0, weekly), HVUnits::format_unit_value(600, weekly->units(), 4, false, false));
    // A week without records shows blank cells for the average and the total alike, not a zero.
    EXPECT_EQ(history.cell(1, history.sugar), "");
    EXPECT_EQ(history.cell(1, weekly), "");
}

TEST(CalSummaryTable, AMeasuredRowHoldsThePeriodMeanOfItsDailyValues) {
    History history;
    history.world.measurement(history.weight, 80, utc(2026, 12, 6, 8));
    history.world.measurement(history.weight, 77, utc(2026, 12, 9, 8));
    // Gives the history a record in the week of 6 December, so that this week has a column.
    history.eat(utc(2026, 12, 6, 12), 1);
    history.clock.set(utc(2026, 12, 13, 10));
    ASSERT_EQ(history.build(1, 0), 0);
    ASSERT_EQ(headers(history.table), (std::vector<std::string>{"06-Dec-26", "13-Dec-26"}));
    // The week runs from Sunday the 6th to Saturday the 12th. The line falls from 80 to 77 by
    // Wednesday the 9th and stays there, so the days add up to 545 and the mean is about 77.86,
    // not the 78.5 of the two measurements.
    const double mean = (80 + 79 + 78 + 77 * 4) / 7.0;
    EXPECT_EQ(history.cell(0, history.weight),
              HVUnits::format_unit_value(mean, history.weight->units(), 4, false, false));
}

TEST(CalSummaryTable, RowHandlersHoldTheRangeInDisplayUnits) {
    History history;
    // The limits are stored as 7200 and 36000. In the unit set below they are divided by 3600, so
    // the handler must hold 2 and 10. The sugar target has -1 for both limits, which must turn
    // into the handler's own mark for no limit and not into a range that starts at -1.
    HVDCalTarget* sleep = history.world.target(HVCalValue_Sleep, 7200, 36000, 0, false, true);
    sleep->set_units(404);
    ASSERT_EQ(history.build(0, 7), 0);
    EXPECT_EQ(range_of(history.table, history.sugar)->m_minimum, HVDataHandlerRange::kNoLimit);
    EXPECT_EQ(range_of(history.table, history.sugar)->m_maximum, HVDataHandlerRange::kNoLimit);
    EXPECT_EQ(range_of(history.table, sleep)->m_minimum, 2);
    EXPECT_EQ(range_of(history.table, sleep)->m_maximum, 10);
}

// Monthly columns over October to December, in wall-clock form.
HVDateTable month_table(const std::vector<int>& keys) {
    // The days given lie inside October and December, yet the columns are the three whole months,
    // as the 31 days counted for each of the two show.
    std::vector<HVDateSlot> months = HVDateSlot::split_into_periods(utc(2026, 10, 5), utc(2026, 12, 16), 2);
    // Changed in place, hence the reference. Records are put into columns by their wall-clock
    // time, so the columns' bounds must be in the same form or a record near midnight could land
    // in the wrong month.
    for (HVDateSlot& month : months) month.to_wall_clock_as_utc();
    HVDateTable table;
    table.set_layout(months, keys);
    return table;
}

// The divisor depends on the kind of target. The two jogs share 3 November and the walk is on the
// 4th, so energy counts two days in November, while speed counts the two jogs themselves and no
// walk.
TEST(CalSummaryCounts, MonthsCountDaysRecordedDaysOrRecordsWithASpeed) {
    CalClock clock(kNow);
    CalWorld world;
    HVDCalTarget* distance = world.target(HVCalValue_Distance, -1, -1, 0, false, true);
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, -1, 0, true, true);
    HVDCalTarget* speed = world.target(HVCalValue_Speed, -1, -1, 0, false, true);
    HVDMeal* run = world.meal("Run", 7, HVDMeal::ExerciseSession);
    HVDInput* jog = world.input(false, {{speed->id(), 10}, {energy->id(), 300}});
    HVDInput* walk = world.input(false, {{energy->id(), 100}});
    world.record(utc(2026, 11, 3, 7), run, jog);
    world.record(utc(2026, 11, 3, 8), run, jog);
    world.record(utc(2026, 11, 4, 7), run, walk);
    world.record(utc(2026, 12, 1, 7), run, walk);
    // Must run before the counts are filled, since they look at the inputs' totals to tell which
    // records have a speed.
    ASSERT_EQ(world.manager().recalculate(0), 0) << "the pass works out the inputs' totals";
    HVDateTable counts = month_table({distance->id(), energy->id(), speed->id(), 999999});
    ASSERT_EQ(world.manager().period_totals()->fill_summary_day_counts(counts), 0);
    const struct Row {
        const char* what;
        int row;
        std::vector<double> expected;
    } rows[] = {
        {"Distance: the days of each month", 0, {31, 30, 31}},
        {"Energy: the days with a record", 1, {0, 2, 1}},
        {"Speed: the records with a speed", 2, {0, 2, 0}},
        {"a key without a target stays as it was", 3, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Adding a half before the cut to int rounds to the nearest whole number, so a count held
        // as 1.9999999 still reads as 2.
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(static_cast<int>(counts.cell(column, r.row) + 0.5), r.expected[static_cast<size_t>(column)])
                << column;
    }
}

// November holds two serves of bread at 500 less a run of 200, which gives 800. The record of 30
// September is a day too early for the first column and must not be put into October. The deleted
// one leaves December at 0.
TEST(CalSummaryTotals, SignedNetAmountsGoIntoTheirPeriodAndTombstonesNot) {
    CalClock clock(kNow);
    CalWorld world;
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, -1, 0, true, true);
    HVDMeal* lunch = world.meal("Lunch", 12);
    HVDMeal* run = world.meal("Run", 7, HVDMeal::ExerciseSession);
    HVDInput* bread = world.input(true, {{energy->id(), 500}});
    HVDInput* jog = world.input(false, {{energy->id(), 200}});
    world.record(utc(2026, 11, 3, 12), lunch, bread, 2);
    world.record(utc(2026, 11, 3, 7), run, jog);
    world.record(utc(2026, 9, 30, 12), lunch, bread);
    HVDRecord* gone = world.record(utc(2026, 12, 2, 12), lunch, bread);
    ASSERT_EQ(world.vezaz().delete_object(gone->id(), "Delete"), 0);
    ASSERT_EQ(world.manager().recalculate(0), 0);
    HVDateTable totals = month_table({energy->id()});
    ASSERT_EQ(world.manager().period_totals()->fill_summary_totals(totals, 2), 0);
    EXPECT_EQ(totals.cell(0, 0), 0) << "September lies outside the table";
    EXPECT_EQ(totals.cell(1, 0), 800);
    EXPECT_EQ(totals.cell(2, 0), 0);
}

// The summary's totals and speed counts, which find each record's input and
// every row's target once, equal the amounts of record_amount record by record:
// with one-off copies of a deleted input, an input deleted outright, a deleted
// target's row, an exercise whose resting energy comes off, the energy taken
// from the food energy target, and a row id without a target.
TEST(CalSummaryTotals, RowLookUpsMatchTheAmountOfEachRecord) {
    CalClock clock(kNow);
    CalWorld world;
    HVCalMgr& manager = world.manager();
    HVDCalTarget* energy = world.target(HVCalValue_Energy, -1, -1, 0, true, true);
    HVDCalTarget* foodEnergy = world.target(HVCalValue_FoodEnergy, -1, -1);
    HVDCalTarget* time = world.target(HVCalValue_Time, -1, -1, 0, false, true);
    HVDCalTarget* speed = world.target(HVCalValue_Speed, -1, -1, 0, false, true);
    HVDCalTarget* sugar = world.target(HVCalValue_Sugar, -1, -1);
    HVDCalTarget* fat = world.target(HVCalValue_SaturatedFat, -1, -1);
    HVDMeal* lunch = world.meal("Lunch", 12);
    HVDMeal* run = world.meal("Run", 7, HVDMeal::ExerciseSession);
    HVDInput* bread = world.input(true, {{energy->id(), 500}, {sugar->id(), 4}, {fat->id(), 2}});
    // Has an amount for food energy but none for the energy target, so its share of the energy row
    // has to be taken from the food energy target.
    HVDInput* juice = world.input(true, {{foodEnergy->id(), 120}, {sugar->id(), 20}});
    HVDInput* cake = world.input(true, {{energy->id(), 300}, {sugar->id(), 30}});
    HVDInput* lost = world.input(true, {{energy->id(), 50}});
    HVDInput* jog = world.input(false, {{energy->id(), 400}, {time->id(), 3600}, {speed->id(), 10}});
    jog->set_include_bmr(true);
    // Every third day from 8 October to 16 December, 24 days in all, so that each of the three
    // months gets records. Juice falls on the even day numbers and bread on the odd ones.
    for (int day = 0; day < 70; day += 3) {
        const HVDate date = utc(2026, 10, 8) + HVDuration::from_seconds(86400LL * day);
        world.record(date + HVDuration::from_seconds(12 * 3600), lunch, day % 2 ? bread : juice, 1 + day % 3);
        world.record(date + HVDuration::from_seconds(13 * 3600), lunch, cake, 0.5);
        world.record(date + HVDuration::from_seconds(14 * 3600), lunch, lost);
        world.record(date + HVDuration::from_seconds(7 * 3600), run, jog, day % 4 ? 1 : 0.5);
    }
    world.measurement(world.measured(HVCalValue_Weight), 70000, utc(2026, 10, 1));
    // The deletions come after the records were made, so those records have to find their amounts
    // without a live input. The two ways of deleting differ: delete_input leaves copies in the
    // records, while delete_object leaves them pointing at an input that is gone.
    ASSERT_EQ(manager.delete_input(cake->id()), 0) << "its records keep one-off copies";
    ASSERT_EQ(world.vezaz().delete_object(lost->id(), "Delete"), 0);
    // Read before the target is deleted, because the key list below still needs the id for a row
    // whose target is gone.
    const int fatId = fat->id();
    ASSERT_EQ(world.vezaz().delete_object(fatId, "Delete"), 0);
    // Runs after the last change and before the first fill, so both ways of summing read the same
    // worked-out totals.
    ASSERT_EQ(manager.recalculate(0), 0);
    const std::vector<int> keys = {energy->id(), foodEnergy->id(), time->id(), speed->id(), sugar->id(), fatId, 999999};

    HVDateTable totals = month_table(keys);
    ASSERT_EQ(manager.period_totals()->fill_summary_totals(totals, 2), 0);
    HVDateTable counts = month_table(keys);
    ASSERT_EQ(manager.period_totals()->fill_summary_day_counts(counts), 0);
    HVDateTable expectedTotals = month_table(keys);
    HVDateTable expectedSpeeds = month_table(keys);
    const HVPtrArray<HVDRecord> records = manager.records_in(HVDateSlot(), -1);
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        // Matches the form of the month table's columns, so that the expected amounts go into the
        // same periods as the filled ones.
        const HVDate wall = record->time().m_start.wall_clock_as_utc();
        for (size_t row = 0; row < keys.size(); ++row)
            expectedTotals.add(wall, static_cast<int>(row), manager.record_amount(record, keys[row], true, true));
        // Row 3 is the speed target's place in keys, so this number has to follow if the keys are
        // reordered. A record adds 1 however high its speed is, because the table counts records
        // here.
        if (manager.record_amount(record, speed->id(), false, false) > 0) expectedSpeeds.add(wall, 3, 1);
    }
    double energySum = 0;
    for (int column = 0; column < totals.column_count(); ++column) {
        SCOPED_TRACE(column);
        for (size_t row = 0; row < keys.size(); ++row)
            EXPECT_DOUBLE_EQ(totals.cell(column, static_cast<int>(row)),
                             expectedTotals.cell(column, static_cast<int>(row)))
                << row;
        EXPECT_EQ(counts.cell(column, 3), expectedSpeeds.cell(column, 3));
        energySum += totals.cell(column, 0);
    }
    // Guards the comparisons above, which would also hold between tables that were empty
    // throughout.
    EXPECT_NE(energySum, 0) << "the fixture counts energy";
}

// Joins the parts with separators so that two different entries do not run together into the same
// text, such as an id of 1 with red 23 and an id of 12 with red 3.
std::string entry_text(const HVTableEntry& entry) {
    const HVColour& c = entry.m_colour;
    return entry.m_text + "|" + std::to_string(entry.m_id.m_id) + "|" + std::to_string(c.m_red) + "," +
           std::to_string(c.m_green) + "," + std::to_string(c.m_blue) + "|" + std::to_string(entry.unit());
}

// Every heading and cell with its id, colour and unit, and every row's range
// with the values it saw, to compare a kept build with a fresh one.
std::vector<std::string> page(HVTable& table) {
    std::vector<std::string> out = headers(table);
    for (int row = 0; row < table.row_count(); ++row) {
        out.push_back(entry_text(table.row_header(row)));
        // A row with another handler adds no range text. If just one of two tables has the range,
        // their lists differ in length and the comparison fails.
        if (auto* range = dynamic_cast<HVDataHandlerRange*>(table.row_handler(row)))
            out.push_back(std::to_string(range->m_minimum) + " " + std::to_string(range->m_maximum) + " " +
                          std::to_string(range->m_recordedMin) + " " + std::to_string(range->m_recordedMax));
        for (int column = 0; column < table.column_count(); ++column) out.push_back(entry_text(table.cell(column, row)));
    }
    return out;
}

// The kept page is built again, or the columns changed records touch are filled
// again, after each change it reads, and then equals a fresh build; without a
// change it is kept.
TEST(CalSummaryCache, KeepsThePageUntilWhatItReadsChangesAndThenEqualsAFreshBuild) {
    // The records are spread over different weeks, so an edit to one of them touches some columns
    // and leaves others as they were. That tests the refilling of single columns as well as a full
    // build.
    History history;
    HVDRecord* cake = history.world.record(utc(2026, 12, 14, 12), history.lunch, history.cake, 1);
    HVDRecord* early = history.world.record(utc(2026, 11, 20, 12), history.lunch, history.cake, 3);
    HVDRecord* gone = history.world.record(utc(2026, 12, 1, 12), history.lunch, history.cake, 2);
    HVDRecord* late = history.world.record(utc(2026, 12, 8, 12), history.lunch, history.cake, 2);
    history.world.measurement(history.weight, 80, utc(2026, 11, 22, 8));
    ASSERT_EQ(history.world.manager().recalculate(0), 0);
    HVCalSummaryCache cache;
    HVTable kept;
    // The last steps switch this to days. The lambdas hold it by reference, so the change reaches
    // both the cache and the fresh build in the loop.
    int kind = 1;
    // Kept apart from the edits because the cache must notice both: an edit before any pass, and
    // then the pass itself, which changes the totals.
    const auto pass = [&] { EXPECT_EQ(history.world.manager().recalculate(0), 0); };
    const auto move = [](HVDRecord* record, const HVDate& time) {
        record->set_time(HVDateSlot::from_range(time, time, true));
    };
    // The steps run in order on one history and one cache, so each starts from what the earlier
    // ones left. Moving one or adding one in between changes what the following steps test. The
    // flag says whether the cache has to do work: a pass counts as a change, while a later hour of
    // the same day does not.
    const struct Step {
        const char* change;
        std::function<void()> make;
        bool built;
    } steps[] = {
        {"first build", [] {}, true},
        {"nothing changed", [] {}, false},
        {"a quantity edited without a pass", [&] { cake->set_quantity(4); }, true},
        {"nothing changed again", [] {}, false},
        {"an update pass", pass, true},
        {"a quantity edited with a pass", [&] { early->set_quantity(5), pass(); }, true},
        {"the next pass", pass, true},
        {"a record added", [&] { history.eat(utc(2026, 12, 15, 12), 1); }, true},
        {"a record deleted", [&] { EXPECT_EQ(history.world.vezaz().delete_object(gone->id(), "Delete"), 0); }, true},
        {"a record moved to another week", [&] { move(late, utc(2026, 11, 24, 12)); }, true},
        {"the pass after the move", pass, true},
        {"a record moved out of the history", [&] { move(late, utc(2027, 1, 24, 12)); }, true},
        {"a record given a one-off input", [&] { early->set_one_off_input(*history.cake); }, true},
        {"the pass after the one-off", pass, true},
        {"an input's amount changed", [&] { history.cake->set_target_amount(history.sugar->id(), 70, nullptr, false); },
         true},
        {"the pass after the input", pass, true},
        {"a measurement added", [&] { history.world.measurement(history.weight, 75, utc(2026, 12, 9, 8)); }, true},
        {"the profile changed", [&] { history.world.manager().set_male(!history.world.manager().is_male()); }, true},
        {"a target renamed", [&] { history.sugar->set_name("Sugars"); }, true},
        {"a target's range changed by the pass", [&] { history.sugar->set_maximum(150), pass(); }, true},
        {"another kind of period", [&] { kind = 0; }, true},
        {"a quantity edited by days", [&] { cake->set_quantity(2), pass(); }, true},
        {"the clock in the next day", [&] { history.clock.set(utc(2026, 12, 17, 10)); }, true},
        {"the clock later that day", [&] { history.clock.set(utc(2026, 12, 17, 18)); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        // Starts as the opposite of what is expected, so the check fails if the update does not
        // set it.
        bool built = !step.built;
        ASSERT_EQ(cache.update(&history.world.vezaz(), kept, kind, 0, built), 0);
        EXPECT_EQ(built, step.built);
        HVTable fresh;
        // Built into a new table with the same kind and history, so the kept page is compared with
        // one that owes nothing to the cache. This is done after the steps without a change too,
        // where it shows that the kept page was still right.
        ASSERT_EQ(build_cal_summary_page(&history.world.vezaz(), fresh, kind, 0), 0);
        EXPECT_EQ(page(kept), page(fresh));
    }
}

}  // namespace
