// Progress values, date tables and time series.
#include "LibDate/date/hvdatetable.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvprogress.h"
#include "LibDate/date/hvtimeseries.h"
#include "LibDate/tests/dateexptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <sstream>

using datetest::at;

namespace {

HVDuration seconds(long long n) { return HVDuration::from_seconds(n); }

// Sets the duration before the percentage, so that set_completion already has a length to round
// the part done against.
HVProgress progress_of(const HVDuration& duration, double percent) {
    HVProgress progress;
    progress.set_duration(duration);
    progress.set_completion(percent);
    return progress;
}

std::string compact(const HVProgress& progress) {
    std::ostringstream out;
    out << progress;
    return out.str();
}

class ProgressTest : public datetest::DateTest {};

// Once there is a duration, the percentage is worked out again from the rounded part done. A
// quarter of 86400 seconds is exactly 21600, so 25 comes back; half of 3 seconds is 1.5, rounded
// to 2, and 2 / 3 reads as 66.67 %.
TEST_F(ProgressTest, CompletionFollowsTheRoundedPartDone) {
    HVProgress day = progress_of(HVDuration::from_parts(1, 0, 0), 25);
    EXPECT_EQ(seconds(6 * 3600), day.completed());
    EXPECT_DOUBLE_EQ(25.0, day.completion());
    EXPECT_EQ(seconds(18 * 3600), day.remaining());

    HVProgress three = progress_of(seconds(3), 50);
    EXPECT_EQ(seconds(2), three.completed());
    EXPECT_NEAR(66.6666666667, three.completion(), 1e-9);
}

// Without a duration no part done can carry the percentage, so the 40 itself is kept. Setting a
// zero duration returns 0 yet leaves the 40 in place, and a later duration of 100 seconds turns it
// into 40 seconds done.
TEST_F(ProgressTest, ZeroDurationKeepsThePercentage) {
    HVProgress progress;
    progress.set_completion(40);
    EXPECT_DOUBLE_EQ(40.0, progress.completion());
    EXPECT_EQ(HVDuration(), progress.completed());
    EXPECT_DOUBLE_EQ(0.0, progress.set_duration(HVDuration()));
    EXPECT_DOUBLE_EQ(40.0, progress.completion());
    EXPECT_DOUBLE_EQ(40.0, progress.set_duration(seconds(100)));
    EXPECT_EQ(seconds(40), progress.completed());
}

TEST_F(ProgressTest, CompactTextForm) {
    EXPECT_EQ("0000000000000000@0.000000000000@", compact(HVProgress()));
    EXPECT_EQ("0000000000003600@50.000000000000@", compact(progress_of(seconds(3600), 50)));
    EXPECT_EQ(HVProgress(), HVProgress::s_zero);
}

TEST_F(ProgressTest, ReadingBackAndStopCharacters) {
    const HVProgress hour = progress_of(seconds(3600), 50);
    HVProgress back;
    // The x after the closing @ shows where reading stops: the operator takes the text of one
    // progress and leaves the next character in the stream.
    std::istringstream in(compact(hour) + "x");
    in >> back;
    EXPECT_EQ(hour, back);
    EXPECT_EQ('x', in.get());

    // Here the x ends the number in place of the closing @. 25.5 % of 3600 seconds is 918, a whole
    // number, so rounding leaves the percentage as it was.
    std::istringstream stops("0000000000003600@25.5x");
    stops >> back;
    EXPECT_DOUBLE_EQ(25.5, back.completion());
    EXPECT_EQ('x', stops.get());

    // With no number after the first @ the percentage becomes 0, and the letter that stopped the
    // reading is not consumed.
    std::istringstream words("0000000000003600@abc");
    words >> back;
    EXPECT_DOUBLE_EQ(0.0, back.completion());
    EXPECT_EQ('a', words.get());

    // The text ends right after the percentage, so the stream may reach its end while reading; the
    // check accepts that state as well as a good one.
    std::istringstream ends("0000000000000003@50");
    EXPECT_TRUE(static_cast<bool>(ends >> back) || ends.eof());
    EXPECT_EQ(seconds(2), back.completed());
    EXPECT_NEAR(66.6666666667, back.completion(), 1e-9);
}

// Stored text is outside data: an absurd percentage must not break the part done.
TEST_F(ProgressTest, HugePercentagesStayBounded) {
    HVProgress back;
    // 400 nines exceed the range of a double. The percentage is held at 2000000, which is 20000
    // times the duration, here one day. Two days at -1e300 give -40000 days in the same way.
    std::istringstream in("0000000100000000@" + std::string(400, '9') + "@");
    in >> back;
    EXPECT_DOUBLE_EQ(20000.0, back.completed().to_days());
    HVProgress negative = progress_of(HVDuration::from_parts(2, 0, 0), -1e300);
    EXPECT_DOUBLE_EQ(-40000.0, negative.completed().to_days());
    // The duration is just under two days, hence the tolerance around 40000. The local name hides
    // the helper function seconds for the rest of this test.
    HVProgress seconds = progress_of(HVDuration::from_parts(1, 86399, 999999), 1e300);
    EXPECT_NEAR(40000.0, seconds.completed().to_days(), 1.0);
}

// Without a duration nothing else bounds the percentage: an absurd one must
// still write a short text that reads back to the same progress.
TEST_F(ProgressTest, PercentagesWithoutADurationWriteBackAsTheyRead) {
    struct Case {
        double percent;
        const char* text;
    } cases[] = {
        {1e300, "0000000000000000@2000000.000000000000@"},
        {-HUGE_VAL, "0000000000000000@-2000000.000000000000@"},
        {std::nan(""), "0000000000000000@0.000000000000@"},
        {40, "0000000000000000@40.000000000000@"},
    };
    for (const Case& c : cases) {
        // The duration stays zero, so the limit must act on the percentage alone: values too large
        // stop at 2000000 with their sign, and a value that is not a number becomes 0.
        HVProgress progress;
        progress.set_completion(c.percent);
        EXPECT_EQ(c.text, compact(progress)) << c.percent;
        HVProgress back;
        std::istringstream in(compact(progress));
        in >> back;
        EXPECT_EQ(progress, back) << c.percent;
    }
    HVProgress stored;
    std::istringstream in("0000000000000000@" + std::string(400, '9') + "@");
    in >> stored;
    EXPECT_EQ("0000000000000000@2000000.000000000000@", compact(stored));
}

TEST_F(ProgressTest, EqualityIgnoresNothingButThePartDone) {
    EXPECT_EQ(progress_of(seconds(3600), 50), progress_of(seconds(3600), 50));
    EXPECT_NE(progress_of(seconds(3600), 50), progress_of(seconds(3601), 50));
    EXPECT_NE(progress_of(seconds(3600), 50), progress_of(seconds(3600), 60));
}

TEST_F(ProgressTest, DumpMatchesGolden) {
    std::ostringstream out;
    progress_of(seconds(3600), 50).dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("progress/progress_dump.txt")), out.str());
}

std::vector<HVDateSlot> days(const HVDate& first, int count) {
    std::vector<HVDateSlot> columns;
    for (int i = 0; i < count; ++i)
        columns.push_back(HVDateSlot::day_of(first + HVDuration::from_parts(i, 0, 0)));
    return columns;
}

class DateTableTest : public datetest::DateTest {
protected:
    // The row ids 7 and 9 are keys, not positions: id 9 is row 1. The columns are 1 to 3 January
    // 2024.
    void SetUp() override {
        datetest::DateTest::SetUp();
        m_table.set_layout(days(at(2024, 1, 1), 3), {7, 9});
    }
    HVDateTable m_table;
};

TEST_F(DateTableTest, FindsTheColumnOfATime) {
    EXPECT_EQ(0, m_table.column_of(at(2024, 1, 1)));
    EXPECT_EQ(1, m_table.column_of(at(2024, 1, 2, 12)));
    EXPECT_EQ(2, m_table.column_of(at(2024, 1, 3, 23, 59, 59)));
    EXPECT_EQ(-1, m_table.column_of(at(2023, 12, 31, 12)));
    EXPECT_EQ(-1, m_table.column_of(at(2024, 1, 4)));
    // A day slot ends at 23:59:59, so half a second later the time is past column 0 and still
    // before column 1, and no column holds it.
    HVDate between = at(2024, 1, 1, 23, 59, 59);
    between.set_micro(500000);
    EXPECT_EQ(-1, m_table.column_of(between));
    EXPECT_EQ(-1, m_table.column_of(HVDate()));
    EXPECT_EQ(-1, HVDateTable().column_of(at(2024, 1, 1)));
}

TEST_F(DateTableTest, InterpolationFindsEveryColumnOfUnevenRanges) {
    std::vector<HVDateSlot> months = HVDateSlot::split_into_periods(at(2023, 1, 1), at(2024, 12, 31), 2);
    std::vector<HVDateSlot> columns = days(at(2024, 1, 1), 366);
    for (const auto& table : {months, columns}) {
        HVDateTable grid;
        grid.set_layout(table, {1});
        // Both ends of each column are looked up, because a position estimated from the date is
        // most easily off by one at the edges, above all where columns differ in length.
        for (int c = 0; c < static_cast<int>(table.size()); ++c) {
            EXPECT_EQ(c, grid.column_of(table[c].m_start));
            EXPECT_EQ(c, grid.column_of(table[c].m_end));
        }
    }
}

// With columns 0 to 2 and rows 0 to 1, the indexes 3 and 2 are the first ones past the end.
// Reading there gives 0, -1 or an unset slot, so callers need no range check of their own.
TEST_F(DateTableTest, OutOfRangeGivesNeutralResults) {
    EXPECT_EQ(3, m_table.column_count());
    EXPECT_EQ(2, m_table.row_count());
    EXPECT_EQ(0.0, m_table.cell(-1, 0));
    EXPECT_EQ(0.0, m_table.cell(0, -1));
    EXPECT_EQ(0.0, m_table.cell(3, 0));
    EXPECT_EQ(-1, m_table.row_id(2));
    EXPECT_EQ(9, m_table.row_id(1));
    EXPECT_TRUE(m_table.column_slot(3).m_start.is_not_set());
    EXPECT_TRUE(m_table.column_slot(-1).m_end.is_not_set());
    EXPECT_EQ(at(2024, 1, 2), m_table.column_slot(1).m_start);
}

TEST_F(DateTableTest, SetsAndAddsByTime) {
    m_table.set(at(2024, 1, 2, 8), 0, 5);
    m_table.add(at(2024, 1, 2, 9), 0, 2.5);
    // This call and the next two name no column or no row and must change nothing; the 100 would
    // show up in the sums checked below.
    m_table.add(HVDate::end_of_time(), 0, 100);
    m_table.add(at(2024, 1, 2), 2, 100);
    m_table.set(HVDate(), 0, 100);
    m_table.add_to_column(at(2024, 1, 3), {1, 2});
    // A list shorter than the rows adds to the leading rows and leaves the others: row 0 becomes 1
    // + 1 = 2, row 1 keeps its 2.
    m_table.add_to_column(at(2024, 1, 3), {1});
    m_table.set_cell(0, 1, 4);
    m_table.set_cell(5, 1, 4);
    EXPECT_EQ(7.5, m_table.cell(1, 0));
    EXPECT_EQ(2.0, m_table.cell(2, 0));
    EXPECT_EQ(2.0, m_table.cell(2, 1));
    EXPECT_EQ(4.0, m_table.cell(0, 1));
    EXPECT_EQ(0.0, m_table.cell(0, 0));
}

TEST_F(DateTableTest, SetByIdFindsTheRowOfTheKey) {
    m_table.set_by_id(at(2024, 1, 1), 9, 3);
    EXPECT_EQ(3.0, m_table.cell(0, 1));
    m_table.set_by_id(at(2024, 1, 2), 9, 4);
    EXPECT_EQ(4.0, m_table.cell(1, 1));
    m_table.set_by_id(at(2024, 1, 2), 5, 4);
    // The new layout swaps the ids and clears the cells: the 3 stored at column 0, row 1 reads 0
    // afterwards. A row position remembered from the old layout would put the 6 into row 1 instead
    // of row 0.
    m_table.set_layout(days(at(2024, 1, 1), 3), {9, 7});
    m_table.set_by_id(at(2024, 1, 1), 9, 6);
    EXPECT_EQ(6.0, m_table.cell(0, 0));
    EXPECT_EQ(0.0, m_table.cell(0, 1));
}

TEST_F(DateTableTest, DumpMatchesGolden) {
    m_table.set(at(2024, 1, 2), 1, 2.5);
    std::ostringstream out;
    m_table.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("progress/table_dump.txt")), out.str());
}

TEST_F(ProgressTest, TimeSeriesPoints) {
    HVTimeSeriesPoint point;
    EXPECT_TRUE(point.m_date.is_end_of_time());
    EXPECT_EQ(0.0, point.m_value);
    EXPECT_EQ(HVId(), point.m_id);
    EXPECT_FALSE(point.m_valid);

    HVTimeSeries series;
    point.m_date = at(2024, 3, 5);
    point.m_value = 12.5;
    point.m_id = HVId(1, 2, 3);
    point.m_valid = true;
    series.m_point.push_back(point);
    // The copy must own its points, since the source is cleared before the copy is checked.
    HVTimeSeries copy;
    copy = series;
    series.clear();
    EXPECT_TRUE(series.m_point.empty());
    ASSERT_EQ(1u, copy.m_point.size());
    EXPECT_EQ(12.5, copy.m_point[0].m_value);

    std::ostringstream out;
    copy.dump(out, 0);
    EXPECT_EQ(hvtest::read_file(HV_TEST_DATA("progress/series_dump.txt")), out.str());
}

}  // namespace
