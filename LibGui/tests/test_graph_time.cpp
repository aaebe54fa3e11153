// The time graph source: dated values turned into points, merged or summed.
#include <gtest/gtest.h>

#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvzonecode.h"
#include "LibGui/base/hvgraph.h"
#include "LibGui/base/hvtimegraphsource.h"
#include "LibGui/tests/graphtestsupport.h"

#include <string>
#include <vector>

namespace {

// Seconds in a day, the unit of x in a time graph.
const double kDay = 86400;

// Noon by default with a zero zone, so successive days lie exactly kDay apart.
HVDate day_at(int day, int hour = 12) {
    return HVDate::from_fields(2026, 2, day, hour, 0, 0, 0, 0);
}

// Reads the built points in their stored order, so a comparison checks the sorting along with the
// values.
std::vector<double> ys_of(const HVGraphSource& source) {
    std::vector<double> ys;
    for (int i = 0; i < source.m_point.size(); ++i) ys.push_back(source.m_point.at(i)->y());
    return ys;
}

std::vector<double> xs_of(const HVGraphSource& source) {
    std::vector<double> xs;
    for (int i = 0; i < source.m_point.size(); ++i) xs.push_back(source.m_point.at(i)->x());
    return xs;
}

// The second argument of build_points asks for the running total: 1, 1 + 2, 3 + 3. The y range
// follows the totals and not the single values, hence 1 to 6.
TEST(GraphTime, CumulativeValuesRunUpOnSuccessiveDays) {
    HVTimeGraphSource source;
    source.add_point(day_at(1), 1, "", "", "");
    source.add_point(day_at(2), 2, "", "", "");
    source.add_point(day_at(3), 3, "", "", "");
    EXPECT_EQ(source.build_points(false, true), 0);
    EXPECT_EQ(ys_of(source), (std::vector<double>{1, 3, 6}));
    EXPECT_EQ(xs_of(source), (std::vector<double>{0, kDay, 2 * kDay}));
    EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{0, 2 * kDay, 1, 6}));
}

TEST(GraphTime, ValuesAreSortedByDateAndKeepTheirOwnValueWithoutRunningTotal) {
    HVTimeGraphSource source;
    source.add_point(day_at(3), 30, "c", "", "Wed");
    source.add_point(day_at(1), 10, "a", "", "Mon");
    source.add_point(day_at(2), 20, "b", "", "Tue");
    // The earliest and latest dates are kept up to date by add_point, before anything is built.
    EXPECT_EQ(source.m_minDate, day_at(1));
    EXPECT_EQ(source.m_maxDate, day_at(3));
    source.build_points(false, false);
    EXPECT_EQ(ys_of(source), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(xs_of(source), (std::vector<double>{0, kDay, 2 * kDay}));
    // The labels travel with their values through the sort.
    EXPECT_EQ(source.m_point.at(0)->m_xLabel, "Mon");
    EXPECT_EQ(source.m_point.at(2)->m_label, "c");
}

// The first argument of build_points merges: three entries of one date become one point with 1 + 2
// + 4 = 7. Labels and tool tips are joined line by line in the order added, with b's label
// standing in for the tip it lacks, while the axis text is the first entry's alone.
TEST(GraphTime, ValuesOfOneDateMergeIntoTheirSumWithEveryLabel) {
    HVTimeGraphSource source;
    source.add_point(day_at(1), 100, "early", "", "");
    source.add_point(day_at(2), 1, "a", "tip a", "first");
    source.add_point(day_at(2), 2, "b", "", "second");
    source.add_point(day_at(2), 4, "c", "tip c", "third");
    source.build_points(true, false);
    ASSERT_EQ(source.m_point.size(), 2);
    const HVGraphPoint& merged = *source.m_point.at(1);
    EXPECT_EQ(merged.x(), kDay);
    EXPECT_EQ(merged.y(), 7);
    EXPECT_EQ(merged.m_label, "a\nb\nc");
    EXPECT_EQ(merged.m_toolTip, "tip a\nb\ntip c");
    EXPECT_EQ(merged.m_xLabel, "first");
    // Merged entries stay in m_data: one of the three carries the sum, and the other two are
    // marked so that they give no point of their own.
    int ignored = 0;
    for (int i = 0; i < source.m_data.size(); ++i) ignored += source.m_data.at(i)->m_ignore ? 1 : 0;
    EXPECT_EQ(ignored, 2);
}

TEST(GraphTime, WithoutMergingValuesOfOneDateStandAtOneX) {
    HVTimeGraphSource source;
    source.add_point(day_at(1), 100, "early", "", "");
    source.add_point(day_at(2), 1, "a", "", "");
    source.add_point(day_at(2), 2, "b", "", "");
    source.add_point(day_at(2), 4, "c", "", "");
    source.build_points(false, true);
    EXPECT_EQ(xs_of(source), (std::vector<double>{0, kDay, kDay, kDay}));
    // Equal dates end in the reverse of the order added.
    EXPECT_EQ(ys_of(source), (std::vector<double>{100, 104, 106, 107}));
    EXPECT_EQ(source.m_point.at(1)->m_label, "c");
}

// Merging compares the zone as well as the moment, so entries that mean the same instant stay two
// points.
TEST(GraphTime, EqualDatesInOtherZonesDoNotMerge) {
    HVTimeGraphSource source;
    const HVDate utc = HVDate::from_fields(2026, 2, 1, 12, 0, 0, 0, 0);
    HVDate shown = utc;
    shown.set_zone(make_zone_code(3600, false, false));
    // If both codes were equal, the test would no longer be about different zones, so it stops
    // here.
    ASSERT_NE(shown.zone(), utc.zone());
    source.add_point(utc, 1, "utc", "", "");
    source.add_point(shown, 2, "shown", "", "");
    source.build_points(true, false);
    EXPECT_EQ(source.m_point.size(), 2);
}

TEST(GraphTime, ASingleValueSpansASecondEachWayFromZero) {
    HVTimeGraphSource source;
    source.add_point(day_at(5), 5, "only", "", "");
    source.build_points(true, true);
    ASSERT_EQ(source.m_point.size(), 1);
    // The only date is x 0, widened by one second to either side, and y runs from 0 up to the
    // value. As the source then has a real range, the graph takes it unchanged and adds no half
    // units of its own.
    EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{-1, 1, 0, 5}));
    HVGraph graph;
    graph.set_extents(source);
    EXPECT_EQ(limits_of(graph.m_viewport), (GraphLimits{-1, 1, 0, 5}));
}

// One value held on both days and the y range it must give.
struct FlatCase {
    double value;
    double yMin;
    double yMax;
};

// A flat line gets zero as one end of its range. For values from zero upwards the top is at least
// 1, so 0.5 still gives 0 to 1; the negative case reaches a tenth beyond the value, from -2 to
// -2.2.
TEST(GraphTime, EqualValuesGetARangeFromZero) {
    const FlatCase cases[] = {{5, 0, 5}, {1, 0, 1}, {0.5, 0, 1}, {0, 0, 1}, {-2, -2.2, 0}};
    for (const FlatCase& c : cases) {
        HVTimeGraphSource source;
        source.add_point(day_at(1), c.value, "", "", "");
        source.add_point(day_at(2), c.value, "", "", "");
        source.build_points(false, false);
        EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{0, kDay, c.yMin, c.yMax})) << c.value;
    }
}

// An empty source is no error: the range stays at its default, and the earliest date stays
// invalid, so it must not be used before a value was added.
TEST(GraphTime, BuildingWithoutValuesAddsNothing) {
    HVTimeGraphSource source;
    EXPECT_EQ(source.build_points(true, true), 0);
    EXPECT_EQ(source.m_point.size(), 0);
    EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{0, 1, 0, 1}));
    EXPECT_FALSE(source.m_minDate.is_valid());
}

// Building appends to the points that are there and does not clear them, so a source is meant to
// be built once for its values.
TEST(GraphTime, ASecondBuildAddsThePointsAgain) {
    HVTimeGraphSource source;
    source.add_point(day_at(1), 1, "", "", "");
    source.add_point(day_at(2), 2, "", "", "");
    source.build_points(false, false);
    source.build_points(false, false);
    EXPECT_EQ(ys_of(source), (std::vector<double>{1, 2, 1, 2}));
}

// Only the earliest added date is needed, not a build. A date before it gives a negative x.
TEST(GraphTime, XIsTheSecondsFromTheEarliestDate) {
    HVTimeGraphSource source;
    source.add_point(day_at(2, 8), 1, "", "", "");
    EXPECT_EQ(source.date_to_x(day_at(2, 8)), 0);
    EXPECT_EQ(source.date_to_x(day_at(3, 9)), kDay + 3600);
    EXPECT_EQ(source.date_to_x(day_at(1, 8)), -kDay);
}

TEST(GraphTime, DumpMatchesTheGoldenFile) {
    HVTimeGraphSource source;
    // Added in reverse order with a running total, so the dump depends on both sorting and
    // summing.
    source.add_point(day_at(2), 2, "b", "", "Tue");
    source.add_point(day_at(1), 1, "a", "tip", "Mon");
    source.build_points(false, true);
    EXPECT_EQ(dump_string(source), graph_golden("time_dump.txt"));
}

}  // namespace
