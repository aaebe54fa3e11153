// The graph model: data mapped to pixels, the ranges of its sources, y ticks and axis texts.
#include <gtest/gtest.h>

#include "LibDate/tests/datelocaletestsupport.h"
#include "LibGui/base/hvgraph.h"
#include "LibGui/base/hvgraphsource.h"
#include "LibGui/tests/graphtestsupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// One value on one axis and the pixel it must land on.
struct MapCase {
    bool yAxis;
    double value;
    double pixel;
};

// Pixels count downwards from the top, so y is turned over: in a viewport of 0 to 50 on 100
// pixels, 0 lands on 100 and 50 on 0. The x axis is not turned: 5 of 10 on 200 pixels is 100.
TEST(GraphModel, MapsDataToPixelsWithTheLargestValueAtTheTop) {
    HVGraph graph;
    graph.set_screen_size(200, 100);
    graph.m_viewport.set(0, 10, 0, 50);
    const MapCase cases[] = {{false, 5, 100}, {true, 0, 100}, {true, 50, 0}, {true, 25, 50}};
    for (const MapCase& c : cases) {
        const double pixel = c.yAxis ? graph.map_y(c.value) : graph.map_x(c.value);
        EXPECT_DOUBLE_EQ(pixel, c.pixel) << (c.yAxis ? "y " : "x ") << c.value;
    }
}

// The extents are first moved to 1..4 by 2..8, so the reset has something to undo. The screen size
// belongs to the window rather than to the data and therefore stays.
TEST(GraphModel, StartsWithDefaultRectanglesAndResetKeepsTheScreen) {
    HVGraph graph;
    EXPECT_EQ(limits_of(graph.m_screen), (GraphLimits{0, 1, 0, 1}));
    graph.set_screen_size(320, 240);
    HVGraphSource source;
    source.add_point(1, 2, "", "", "");
    source.add_point(4, 8, "", "", "");
    graph.set_extents(source);
    graph.reset();
    EXPECT_EQ(limits_of(graph.m_extents), (GraphLimits{0, 1, 0, 1}));
    EXPECT_EQ(limits_of(graph.m_viewport), (GraphLimits{0, 1, 0, 1}));
    EXPECT_EQ(limits_of(graph.m_screen), (GraphLimits{0, 320, 0, 240}));
}

// A range without width or height could not be scaled to pixels, so the graph makes it one unit
// wide around the position: 3 becomes 2.5 to 3.5. The widening is done on the graph's copy of the
// range alone.
TEST(GraphModel, ASinglePositionIsWidenedByHalfAUnitEachWay) {
    HVGraphSource source;
    source.add_point(3, 7, "a", "", "");
    source.add_point(3, 7, "b", "", "");
    HVGraph graph;
    EXPECT_EQ(graph.set_extents(source), 0);
    EXPECT_EQ(limits_of(graph.m_extents), (GraphLimits{2.5, 3.5, 6.5, 7.5}));
    EXPECT_EQ(limits_of(graph.m_viewport), (GraphLimits{2.5, 3.5, 6.5, 7.5}));
    // The source itself keeps its own range.
    EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{3, 3, 7, 7}));
}

// The first source after a reset replaces the default 0..1 rectangle; later ones only enlarge what
// is there. If the default counted as data, the last range would start at 0 instead of 2 and 3.
TEST(GraphModel, SourcesUniteAfterAResetAndNeverShrinkWithoutOne) {
    HVGraphSource wide;
    wide.add_point(0, 0, "", "", "");
    wide.add_point(10, 20, "", "", "");
    HVGraphSource flat;
    flat.include_point(12, 5);
    flat.include_point(14, 5);
    HVGraphSource small;
    small.add_point(2, 3, "", "", "");
    small.add_point(4, 6, "", "", "");

    HVGraph graph;
    graph.set_extents(wide);
    // The x range 12..14 extends 0..10 to 0..14, while y 5 already lies within 0..20.
    graph.set_extents(flat);
    EXPECT_EQ(limits_of(graph.m_extents), (GraphLimits{0, 14, 0, 20}));
    // A smaller source changes nothing, so a graph that is to show less has to be reset first.
    graph.set_extents(small);
    EXPECT_EQ(limits_of(graph.m_viewport), (GraphLimits{0, 14, 0, 20}));

    graph.reset();
    graph.set_extents(small);
    graph.set_extents(flat);
    EXPECT_EQ(limits_of(graph.m_extents), (GraphLimits{2, 14, 3, 6}));
    EXPECT_EQ(limits_of(graph.m_viewport), (GraphLimits{2, 14, 3, 6}));
}

// include_point stretches the range without storing a point. The point added afterwards joins that
// range instead of starting a new one: x runs from -2 to 1 and y from 1 to 9.
TEST(GraphModel, IncludingAPositionAddsNoPoint) {
    HVGraphSource source;
    source.include_point(-2, 9);
    source.add_point(1, 1, "label", "", "Mon");
    ASSERT_EQ(source.m_point.size(), 1);
    EXPECT_EQ(limits_of(source.m_extents), (GraphLimits{-2, 1, 1, 9}));
    EXPECT_EQ(source.m_point.at(0)->x(), 1);
    EXPECT_EQ(source.m_point.at(0)->m_xLabel, "Mon");
}

TEST(GraphModel, AnEmptyToolTipShowsTheLabel) {
    HVGraphPoint fromLabel(0, 0, "12 kcal", "", "");
    HVGraphPoint ownTip(0, 0, "12 kcal", "breakfast", "");
    EXPECT_EQ(fromLabel.m_toolTip, "12 kcal");
    EXPECT_EQ(ownTip.m_toolTip, "breakfast");
}

// The limits and counts given to y_ticks, with the expected ticks as pairs of position and text.
// An empty text marks a tick drawn without a label.
struct TickCase {
    double yMin;
    double yMax;
    int maxIntervals;
    int labelEvery;
    std::vector<HVAxisTick> ticks;
};

TEST(GraphModel, YTicksFollowTheOneTwoFiveSteps) {
    DateTestLocale locale;
    const TickCase cases[] = {
        {0, 10, 6, 2, {{2, ""}, {4, "4"}, {6, ""}, {8, "8"}}},
        // Ends that are multiples carry no tick.
        {2, 8, 3, 1, {{4, "4"}, {6, "6"}}},
        {-5, 5, 5, 2, {{-4, "-4"}, {-2, ""}, {0, "0"}, {2, ""}, {4, "4"}}},
        // Sums of 0.1 fall a little short of 0.6 and 0.9, and of the top.
        {0, 1, 10, 3, {{0.1, ""}, {0.2, ""}, {0.3, "0.3"}, {0.4, ""}, {0.5, ""},
                       {0.6, "0.6"}, {0.7, ""}, {0.8, ""}, {0.9, "0.9"}}},
        {0.3, 0.6, 3, 1, {{0.4, "0.4"}, {0.5, "0.5"}}},
        {0, 2000, 2, 1, {{1000, "1,000"}}},
        {0, 0.0004, 10, 2, {{0.0001, ""}, {0.0002, "0.0002"}, {0.0003, ""}}},
        {5, 5, 4, 1, {}},
    };
    for (const TickCase& c : cases) {
        HVGraphSource source;
        // Two included positions set the y range without adding points, which is all that y_ticks
        // needs.
        source.include_point(0, c.yMin);
        source.include_point(0, c.yMax);
        const std::vector<HVAxisTick> ticks = source.y_ticks(c.maxIntervals, c.labelEvery);
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.yMin << ".." << c.yMax;
        for (size_t i = 0; i < ticks.size(); ++i) {
            // Positions are sums or products of steps such as 0.1, which a double cannot hold
            // exactly, so they are compared with a tolerance.
            EXPECT_NEAR(ticks[i].first, c.ticks[i].first, 1e-12) << c.yMin << ".." << c.yMax << " tick " << i;
            EXPECT_EQ(ticks[i].second, c.ticks[i].second) << c.yMin << ".." << c.yMax << " tick " << i;
        }
    }
}

// Checks the rules of y_ticks over 280 combinations of low end, height and count, without listing
// the expected ticks.
TEST(GraphModel, TicksStayInsideTheRangeOnEvenMultiplesOfTheirStep) {
    const double lows[] = {-3.7, -1, 0, 0.05, 0.3, 1, 12.5, 1000};
    const double heights[] = {0.001, 0.3, 1, 7, 10, 250, 100000};
    const int counts[] = {1, 3, 6, 10, 25};
    for (double low : lows)
        for (double height : heights)
            for (int count : counts) {
                HVGraphSource source;
                source.include_point(0, low);
                source.include_point(0, low + height);
                const std::vector<HVAxisTick> ticks = source.y_ticks(count, 1);
                const std::string where = std::to_string(low) + " + " + std::to_string(height) + " / " +
                                          std::to_string(count);
                // The limit is count and not count - 1: a range whose ends lie between multiples,
                // such as 0.5 to 3.5 with step 1, spans three intervals and holds the three ticks
                // 1, 2 and 3.
                ASSERT_LE(static_cast<int>(ticks.size()), count) << where;
                // The step is read off the distance between the first two ticks, so fewer than two
                // leave nothing to check against.
                if (ticks.size() < 2) continue;
                const double step = ticks[1].first - ticks[0].first;
                for (size_t i = 0; i < ticks.size(); ++i) {
                    // A tick must lie clearly inside, by a millionth of a step, so one that
                    // coincides with an end through rounding is caught too.
                    EXPECT_GT(ticks[i].first - low, step * 1e-6) << where << " tick " << i;
                    EXPECT_GT(low + height - ticks[i].first, step * 1e-6) << where << " tick " << i;
                    const double multiple = std::round(ticks[i].first / step) * step;
                    // The tolerance is relative for values above 1 and absolute below, because
                    // rounding errors grow with the size of the value.
                    EXPECT_NEAR(ticks[i].first, multiple, 1e-9 * std::fmax(1, std::fabs(multiple))) << where;
                }
            }
}

// A zero label interval also gives an empty list, not ticks without text.
TEST(GraphModel, CountsBelowOneGiveNoTicks) {
    HVGraphSource source;
    source.include_point(0, 0);
    source.include_point(0, 10);
    EXPECT_TRUE(source.y_ticks(0, 1).empty());
    EXPECT_TRUE(source.y_ticks(-3, 1).empty());
    EXPECT_TRUE(source.y_ticks(5, 0).empty());
}

// Three intervals over 0 to 30 give a step of 10, and the ends carry no tick, which leaves 10 and
// 20. The value type changes the texts alone.
TEST(GraphModel, TicksOfAMoneySourceAreWrittenAsMoney) {
    DateTestLocale locale;
    HVGraphSource source;
    source.set_value_type(1);
    source.include_point(0, 0);
    source.include_point(0, 30);
    const std::vector<HVAxisTick> ticks = source.y_ticks(3, 1);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].second, "$10.00");
    EXPECT_EQ(ticks[1].second, "$20.00");
}

struct AxisTextCase {
    double value;
    int valueType;
    std::string text;
};

// Values very close to zero are written as a plain 0, without a minus sign, which hides what
// rounding leaves of a tick at zero; 0.00000002 is already large enough to be shown. A value type
// other than 0 and 1 gives an empty text, both in 2 and in -1.
TEST(GraphModel, AxisTextsByValueType) {
    // Separators and currency differ from the usual English ones, so a text built without asking
    // the locale would not match.
    HVFixedLocaleSource regional;
    regional.set_decimal_point(",");
    regional.set_group_separator(".");
    regional.set_currency_symbol("EUR ");
    DateTestLocale locale(regional);
    const AxisTextCase cases[] = {
        {0.000000001, 0, "0"}, {-0.000000001, 0, "0"}, {0.00000002, 0, "2e-08"},
        {1234.5, 0, "1.234,5"}, {0.25, 0, "0,25"},     {-7, 0, "-7"},
        {12.5, 1, "EUR 12,50"}, {0.000000001, 2, ""},  {99, -1, ""},
    };
    for (const AxisTextCase& c : cases)
        EXPECT_EQ(format_axis_value(c.value, c.valueType), c.text) << c.value << " type " << c.valueType;
}

TEST(GraphModel, DumpsMatchTheGoldenFile) {
    HVGraphSource source;
    source.add_point(1, 2, "first", "", "Mon");
    source.add_point(3, 4, "second", "tip", "");
    source.set_value_type(1);
    HVGraph graph;
    graph.set_screen_size(200, 100);
    graph.set_extents(source);
    // The golden file holds the source's dump followed directly by the graph's, so the order of
    // the two calls matters.
    EXPECT_EQ(dump_string(source) + dump_string(graph), graph_golden("model_dump.txt"));
}

}  // namespace
