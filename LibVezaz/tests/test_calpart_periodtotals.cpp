// The period-totals part of the calorie manager, driven on its own.
#include "LibVezaz/tests/caltotalstestsupport.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarynumbers.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using caltest::utc;

// Three day columns, 2 to 4 March 2026, in wall-clock form.
HVDateTable day_table(const std::vector<int>& keys) {
    // The end is the last second of 4 March so that this day is covered in full; period kind 0
    // splits by day, which gives three slots.
    std::vector<HVDateSlot> days = HVDateSlot::split_into_periods(utc(2026, 3, 2), utc(2026, 3, 4, 23, 59, 59), 0);
    for (HVDateSlot& day : days) day.to_wall_clock_as_utc();
    HVDateTable table;
    table.set_layout(days, keys);
    return table;
}

// Reads one key across the days, so a test can compare the row with a plain list in day order.
std::vector<double> row_of(const HVDateTable& table, int row) {
    std::vector<double> cells;
    for (int column = 0; column < table.column_count(); ++column) cells.push_back(table.cell(column, row));
    return cells;
}

class CalPartPeriodTotals : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so m_sugar has its id by the time m_jam
    // uses it. One serve of jam holds 9 of sugar, the unit behind the expected totals below.
    CalPartPeriodTotals()
        : m_clock(utc(2026, 3, 10, 18)), m_totals(m_world.manager()), m_part(m_world.manager(), m_totals),
          m_sugar(m_world.target(HVCalValue_Sugar, -1, -1)), m_lunch(m_world.meal("Lunch", 12)),
          m_jam(m_world.input(true, {{m_sugar->id(), 9}})) {}

    HVDRecord* eat(int day, double serves) { return m_world.record(utc(2026, 3, day, 12), m_lunch, m_jam, serves); }
    // A failed ASSERT here leaves only this helper; the test that called it carries on, already
    // marked as failed.
    void recalculate() { ASSERT_EQ(m_world.manager().recalculate(0), 0); }

    caltest::CalClock m_clock;
    caltest::CalWorld m_world;
    HVCalTotals m_totals;
    HVCalPeriodTotals m_part;
    HVDCalTarget* m_sugar;
    HVDMeal* m_lunch;
    HVDInput* m_jam;
};

TEST_F(CalPartPeriodTotals, EachDayHoldsItsRecordsAndADeletedRecordNothing) {
    eat(2, 1);
    eat(4, 2);
    eat(4, 1);
    // Five serves would put 45 on 3 March; after the deletion that day must read 0. On 4 March two
    // serves and one give 18 + 9 = 27.
    const HVDRecord* gone = eat(3, 5);
    ASSERT_EQ(m_world.vezaz().delete_object(gone->id(), "Delete"), 0);
    recalculate();
    HVDateTable table = day_table({m_sugar->id()});
    ASSERT_EQ(m_part.fill_summary_totals(table, 0), 0);
    EXPECT_EQ(row_of(table, 0), (std::vector<double>{9, 0, 27}));
}

TEST_F(CalPartPeriodTotals, TheCountsAreTheDaysWithARecord) {
    eat(2, 1);
    // A second record on the same day does not raise the count: days are counted, not records.
    eat(2, 1);
    eat(4, 1);
    recalculate();
    // The second key belongs to no target. Its row is filled with noughts and the call still
    // succeeds.
    HVDateTable table = day_table({m_sugar->id(), 424242});
    ASSERT_EQ(m_part.fill_summary_day_counts(table), 0);
    EXPECT_EQ(row_of(table, 0), (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(row_of(table, 1), (std::vector<double>{0, 0, 0})) << "a key without a target";
}

TEST_F(CalPartPeriodTotals, ATableWithoutColumnsStaysEmpty) {
    HVDateTable table;
    EXPECT_EQ(m_part.fill_summary_totals(table, 0), 0);
    EXPECT_EQ(m_part.fill_summary_day_counts(table), 0);
    EXPECT_EQ(table.column_count(), 0);
}

TEST_F(CalPartPeriodTotals, AColumnFilledAgainReadsTheRecordsAsTheyAreNow) {
    HVDRecord* jam = eat(3, 1);
    recalculate();
    HVCalSummaryNumbers numbers;
    numbers.m_totals = day_table({m_sugar->id()});
    // The counts start from the same layout, so a column number means the same day in both tables.
    numbers.m_counts = numbers.m_totals;
    ASSERT_EQ(m_part.fill_summary_numbers(numbers, 0), 0);
    EXPECT_EQ(row_of(numbers.m_totals, 0), (std::vector<double>{0, 9, 0}));
    EXPECT_TRUE(m_part.summary_inputs_unchanged(numbers));
    EXPECT_TRUE(m_part.records_indexed_as_they_are({jam->id()}));

    // No pass is run after this change, so the refill has to read the record itself: 3 serves of 9
    // make 27, while the day count stays 1.
    jam->set_quantity(3);
    // The table has columns 0 to 2, so 7 and -1 lie outside it; they are passed over without an
    // error.
    ASSERT_EQ(m_part.refill_summary_columns(numbers, {1, 7, -1}), 0);
    EXPECT_EQ(row_of(numbers.m_totals, 0), (std::vector<double>{0, 27, 0}));
    EXPECT_EQ(row_of(numbers.m_counts, 0), (std::vector<double>{0, 1, 0}));
}

TEST_F(CalPartPeriodTotals, ANewAmountOfAnInputReadIsAChange) {
    eat(2, 1);
    recalculate();
    HVCalSummaryNumbers numbers;
    numbers.m_totals = day_table({m_sugar->id()});
    numbers.m_counts = numbers.m_totals;
    ASSERT_EQ(m_part.fill_summary_numbers(numbers, 0), 0);
    // The record stays as it was and only the jam's amount goes from 9 to 11, which is enough to
    // make the numbers out of date.
    m_jam->set_target_amount(m_sugar->id(), 11, &m_world.manager(), false);
    recalculate();
    EXPECT_FALSE(m_part.summary_inputs_unchanged(numbers));
}

TEST_F(CalPartPeriodTotals, TheDumpNamesThePart) {
    std::ostringstream out;
    m_part.dump(out, 0);
    EXPECT_EQ(out.str(), "HVCalPeriodTotals\n");
}

}  // namespace
