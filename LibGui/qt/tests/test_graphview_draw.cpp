// The graph view: table rows as line series, axes and points.
#include "LibGui/base/data/hvdatahandlerrange.h"
#include "LibGui/base/data/hvtable.h"
#include "LibGui/qt/widget/hvgraphqt.h"
#include "LibObject/object/hvidlist.h"

#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPen>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Draws small tables and hand-built point sources into a graph scene, then reads the scene's items
// back and checks their positions, pens and texts. Table tests go through value_table() and draw()
// to draw_graph(); source tests fill an HVGraphSource and call set_extents() before draw_axes() or
// draw_points(). The fixture attaches a shown view first, and the expected coordinates come from
// that view's size: x runs from 0 to w(), while y is 0 at the top of the value range and h() at
// its bottom. The helpers tell items apart by type, pen colour and size.
HVTableEntry entry(const std::string& text, int unit = -1) {
    return HVTableEntry(text, HVId(), HVColour(100, 100, 100, 100), unit);
}

// Columns named "c0", "c1", ...; rows "r0", "r1", ... of the given cells.
HVTable value_table(const std::vector<std::vector<std::string>>& rows, const std::vector<int>& units = {}) {
    HVTable table;
    for (size_t r = 0; r < rows.size(); ++r) {
        table.set_row_header(entry("r" + std::to_string(r)), static_cast<int>(r));
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // The column headers are set again for each row, with the same text, so a longer later
            // row still gets headers for its extra columns.
            table.set_column_header(entry("c" + std::to_string(c)), static_cast<int>(c));
            // An empty units list gives the cells unit -1. Otherwise it holds one unit per row and
            // must be as long as rows, since units[r] is read unchecked: {1, 2} puts all of r0 in
            // unit 1 and all of r1 in unit 2.
            table.set_cell(entry(rows[r][c], units.empty() ? -1 : units[r]), static_cast<int>(c),
                           static_cast<int>(r));
        }
    }
    return table;
}

// The ids are the row numbers 0 to count - 1, the same numbers value_table() fills, so a count of
// 2 selects r0 and r1.
HVIdList row_ids(int count) {
    HVIdList ids;
    for (int r = 0; r < count; ++r) ids.append(HVId(r));
    return ids;
}

// The graph is declared before the view, so the view is destroyed first and does not outlive the
// graph attached to it.
struct GraphView : ::testing::Test {
    HVGraphQt graph;
    QGraphicsView view;
    GraphView() {
        view.resize(400, 300);
        view.show();
        // The window must be on screen before it is attached, because the expected coordinates are
        // taken from its size. A constructor cannot use the ASSERT macros, which return from the
        // function, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        graph.attach_view(&view);
    }
    // Returned as double so that the expectations divide without truncation: a height of 300 gives
    // h() / 8 = 37.5, where int would give 37.
    double w() const { return view.width(); }
    double h() const { return view.height(); }
    template <class Item>
    std::vector<Item*> all() const {
        std::vector<Item*> found;
        // Ascending order lists the bottom item first, and siblings with equal z values in the
        // order they were inserted. Tests rely on this when they take the first line as the series
        // and the last as its legend entry. The cast goes by the item's type() and gives null for
        // other kinds.
        for (QGraphicsItem* item : graph.items(Qt::AscendingOrder))
            if (Item* one = qgraphicsitem_cast<Item*>(item)) found.push_back(one);
        return found;
    }
    std::vector<QGraphicsLineItem*> lines_in(const QColor& colour) const {
        std::vector<QGraphicsLineItem*> found;
        for (QGraphicsLineItem* line : all<QGraphicsLineItem>())
            if (line->pen().color() == colour) found.push_back(line);
        return found;
    }
    // The 1 x 1 markers of the series drawn in colour.
    std::vector<QGraphicsRectItem*> markers_in(const QColor& colour) const {
        std::vector<QGraphicsRectItem*> found;
        // The width test leaves out the frame, the target bands and the 3 wide markers of
        // draw_points(). rect() is the bare geometry, so the pen's width does not affect it.
        for (QGraphicsRectItem* rect : all<QGraphicsRectItem>())
            if (rect->rect().width() == 1 && rect->pen().color() == colour) found.push_back(rect);
        return found;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> found;
        for (QGraphicsSimpleTextItem* text : all<QGraphicsSimpleTextItem>())
            found.push_back(text->text().toStdString());
        return found;
    }
    bool has_text(const std::string& text) const {
        const std::vector<std::string> found = texts();
        return std::find(found.begin(), found.end(), text) != found.end();
    }
    // The horizontal zero line: the default black pen from 0 to W.
    int zero_lines() const {
        int count = 0;
        // Colour alone does not identify the zero line: it must also be level and span the full
        // width.
        for (QGraphicsLineItem* line : lines_in(QColor(Qt::black)))
            if (line->line().x1() == 0 && line->line().x2() == w() && line->line().y1() == line->line().y2()) ++count;
        return count;
    }
    // By reference: a copied table has plain handlers only.
    int draw(HVTable& table, int rows, bool includeZero = false, int scaleMode = 0) {
        HVIdList ids = row_ids(rows);
        return graph.draw_graph(table, ids, includeZero, scaleMode, 0);
    }
    int draw(HVTable&& table, int rows, bool includeZero = false, int scaleMode = 0) {
        // A named rvalue reference is an lvalue, so this calls the overload above and does not
        // recurse. The temporary table lives until the caller's full expression ends, which covers
        // the drawing.
        return draw(table, rows, includeZero, scaleMode);
    }
};

// QColor compares the colour model along with the channels, so this has to be built with
// fromHsv(): QColor(255, 0, 0) is the same red on screen but compares unequal.
const QColor kFirstSeries = QColor::fromHsv(0, 255, 255, 255);

TEST_F(GraphView, ATableWithoutColumnsLeavesTheSceneEmpty) {
    // A leftover item shows that the scene is cleared even when the table has nothing to draw.
    graph.addLine(0, 0, 1, 1);
    HVTable table;
    table.remove_column(0);
    ASSERT_EQ(table.column_count(), 0);
    HVIdList ids = row_ids(1);
    EXPECT_EQ(graph.draw_graph(table, ids, false, 0, 0), HVErrC_ok);
    EXPECT_TRUE(graph.items().isEmpty());
}

TEST_F(GraphView, OneColumnIsASegmentAcrossTheWholeWidth) {
    ASSERT_EQ(draw(value_table({{"4"}}), 1), HVErrC_ok);
    const std::vector<QGraphicsLineItem*> series = lines_in(kFirstSeries);
    ASSERT_EQ(series.size(), 2u);  // the segment and the legend entry
    // One value gives no second point to join to, so the series is a level line from edge to edge.
    // The series is drawn before its legend entry and therefore comes first.
    const QLineF segment = series[0]->line();
    EXPECT_EQ(segment.x1(), 0);
    EXPECT_EQ(segment.x2(), w());
    EXPECT_EQ(segment.y1(), segment.y2());
    EXPECT_EQ(series[0]->pen().width(), 2);
    EXPECT_EQ(series[0]->pen().capStyle(), Qt::SquareCap);
    EXPECT_EQ(series[0]->pen().joinStyle(), Qt::BevelJoin);
}

TEST_F(GraphView, EqualValuesAreWidenedByOneEachWay) {
    // Three equal values would leave a range of height zero to divide by. Widened, 5 to 5 becomes
    // 4 to 6, and the value 5 lies at h - (5 - 4) * h / 2, the middle.
    draw(value_table({{"5", "5", "5"}}), 1);
    EXPECT_TRUE(has_text("6"));
    EXPECT_TRUE(has_text("4"));
    for (QGraphicsRectItem* marker : markers_in(kFirstSeries)) EXPECT_DOUBLE_EQ(marker->rect().y(), h() / 2);
}

TEST_F(GraphView, IncludeZeroStartsAtZeroWithoutAZeroLine) {
    // With zero included the range is 0 to 8 instead of 2 to 8. At a height of 300 the value 2
    // lies at 300 - 2 * 300 / 8 = 225 and the value 8 at 0.
    draw(value_table({{"2", "8"}}), 1, true);
    EXPECT_TRUE(has_text("0"));
    EXPECT_TRUE(has_text("8"));
    // Zero is the lower end of the range here, so it coincides with the bottom edge and gets no
    // line of its own.
    EXPECT_EQ(zero_lines(), 0);
    const std::vector<QGraphicsRectItem*> markers = markers_in(kFirstSeries);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_DOUBLE_EQ(markers[0]->rect().y(), h() - 2 * h() / 8);
    EXPECT_DOUBLE_EQ(markers[1]->rect().y(), 0);
}

TEST_F(GraphView, ValuesOnBothSidesOfZeroDrawTheZeroLine) {
    // The range -2 to 3 spans 5, and zero is 2 above its bottom: h - 2 * h / 5 = 3 * h / 5, which
    // is 180 at a height of 300.
    draw(value_table({{"-2", "3"}}), 1);
    ASSERT_EQ(zero_lines(), 1);
    for (QGraphicsLineItem* line : lines_in(QColor(Qt::black)))
        if (line->line().x1() == 0 && line->line().x2() == w()) {
            EXPECT_DOUBLE_EQ(line->line().y1(), h() * 3 / 5);
        }
}

TEST_F(GraphView, MarkersCarryColumnValueAndRowInTheirToolTips) {
    draw(value_table({{"1", "2.5"}}), 1);
    const std::vector<QGraphicsRectItem*> markers = markers_in(kFirstSeries);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->toolTip(), "c0, 1 r0");
    EXPECT_EQ(markers[1]->toolTip(), "c1, 2.5 r0");
    // A marker's rectangle starts at its point and is not centred on it, so the last column's
    // marker has x equal to the full width.
    EXPECT_EQ(markers[1]->rect().x(), w());
    EXPECT_TRUE(has_text("r0"));
}

TEST_F(GraphView, CellTextsPlotAsNumbersOrHours) {
    struct Case {
        const char* text;
        double value;
    };
    // A colon means hours and minutes: "1:30" is 1 + 30 / 60 = 1.5, and hours may pass 24. Empty
    // and non-numeric texts count as 0.
    const Case cases[] = {{"1:30", 1.5}, {"26:00", 26}, {"", 0}, {"2.5", 2.5}, {"abc", 0}, {"-4", -4}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(HVGraphQt::cell_value(c.text), c.value) << c.text;
}

TEST_F(GraphView, ScaleModeOneKeepsSeparateRangesForDifferentUnits) {
    // In mode 1 the units 1 and 2 get ranges of their own, so r0 runs over 1 to 2 and fills the
    // whole height, from h() for 1 to 0 for 2.
    draw(value_table({{"1", "2"}, {"100", "200"}}, {1, 2}), 2, false, 1);
    std::vector<QGraphicsRectItem*> first = markers_in(kFirstSeries);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_DOUBLE_EQ(first[0]->rect().y(), h());
    EXPECT_DOUBLE_EQ(first[1]->rect().y(), 0);
    // One scale for all: the small series lies along the bottom.
    draw(value_table({{"1", "2"}, {"100", "200"}}, {1, 2}), 2, false, 0);
    // The earlier marker pointers are dead once the scene is redrawn, so they are fetched again.
    // Over the common range 1 to 200 the value 2 lies 1/199 of the height above the bottom, well
    // below the 0.9 mark.
    first = markers_in(kFirstSeries);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_GT(first[1]->rect().y(), h() * 0.9);
}

TEST_F(GraphView, SeriesOfOneUnitShareTheirRange) {
    // Mode 1 separates by unit and not by row: both rows have unit 3, so they share 1 to 200 and
    // r0 again lies along the bottom.
    draw(value_table({{"1", "2"}, {"100", "200"}}, {3, 3}), 2, false, 1);
    const std::vector<QGraphicsRectItem*> first = markers_in(kFirstSeries);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_GT(first[1]->rect().y(), h() * 0.9);
}

TEST_F(GraphView, ATargetRangeIsABandWithItsEdgeValues) {
    // The table is kept as a named variable and drawn by reference, since a copy would lose the
    // range handler set next.
    HVTable table = value_table({{"1", "9"}});
    table.set_row_handler(new HVDataHandlerRange(3, 6), 0);
    draw(table, 1);
    int bands = 0;
    for (QGraphicsRectItem* rect : all<QGraphicsRectItem>()) {
        if (rect->brush().color() != QColor(100, 255, 100, 30)) continue;
        ++bands;
        EXPECT_EQ(rect->rect().x(), 0);
        EXPECT_EQ(rect->rect().width(), w());
        // The data range 1 to 9 spans 8. The band's top edge is the value 6, at h - 5 * h / 8, and
        // its height is 6 - 3 = 3 units, or 3 * h / 8. At a height of 300 both come to 112.5.
        EXPECT_DOUBLE_EQ(rect->rect().y(), h() - (6 - 1) * h() / 8);
        EXPECT_DOUBLE_EQ(rect->rect().height(), 3 * h() / 8);
    }
    EXPECT_EQ(bands, 1);
    EXPECT_TRUE(has_text("3"));
    EXPECT_TRUE(has_text("6"));
}

TEST_F(GraphView, AViewUnderFifteenPixelsHasNoGrid) {
    const QColor light(200, 200, 200);
    const QColor medium(150, 150, 150);
    draw(value_table({{"0", "100"}}), 1);
    // The same table does get grid lines at full height, so their absence further down is due to
    // the small view.
    EXPECT_GT(lines_in(light).size() + lines_in(medium).size(), 0u);
    view.resize(400, 14);
    graph.attach_view(&view);
    // A window system may refuse so small a window; the check stops the test before it draws at a
    // height where a grid is expected.
    ASSERT_LT(view.height(), 15);
    draw(value_table({{"0", "100"}}), 1);
    EXPECT_EQ(lines_in(light).size() + lines_in(medium).size(), 0u);
}

TEST_F(GraphView, XLabelsStartPastFiftyPixelsAndKeepTwentyApart) {
    HVGraphSource source;
    // 17 points over 400 pixels: 25 pixels apart.
    for (int x = 0; x <= 16; ++x) source.add_point(x, 0, "", "", "xx");
    // The points all have y = 0. This stretches the y range to 0 to 1, so it is not empty, without
    // adding a point that could be labelled.
    source.include_point(0, 1);
    graph.set_extents(source);
    graph.draw_axes(source, false, true, false);
    std::vector<double> placed;
    double width = 0;
    for (QGraphicsSimpleTextItem* text : all<QGraphicsSimpleTextItem>()) {
        placed.push_back(text->pos().x());
        width = text->boundingRect().width();
        EXPECT_EQ(text->font().pixelSize(), 12);
        EXPECT_DOUBLE_EQ(text->pos().y(), h());
    }
    // The expected positions hold for label widths between these bounds. The label at 75 ends
    // between 80 and 105, so with a gap of 20 the next may start after 100 and by 125: the point
    // at 100 is passed over and the one at 125 taken. The point at 50 is not past 50, so 75 is the
    // first.
    ASSERT_GT(width, 5);
    ASSERT_LT(width, 30);
    const std::vector<double> expected = {75, 125, 175, 225, 275, 325, 375};
    EXPECT_EQ(placed, expected);
}

TEST_F(GraphView, PointLabelsSitAwayFromTheLine) {
    HVGraphSource source;
    source.add_point(0, 0, "", "", "");
    source.add_point(1, 2, "peak", "tip", "");
    source.add_point(2, 0, "end", "", "");
    graph.set_extents(source);
    graph.draw_points(source);
    const std::vector<QGraphicsLineItem*> red = lines_in(QColor(255, 0, 0));
    EXPECT_EQ(red.size(), 2u);
    QGraphicsSimpleTextItem* peak = nullptr;
    QGraphicsSimpleTextItem* end = nullptr;
    // The conditional yields one of the two pointers, which is then assigned. Points with an empty
    // label make no text item, so a text other than "peak" is taken to be "end".
    for (QGraphicsSimpleTextItem* text : all<QGraphicsSimpleTextItem>()) (text->text() == "peak" ? peak : end) = text;
    ASSERT_NE(peak, nullptr);
    ASSERT_NE(end, nullptr);
    // At a peak the line falls away on both sides, so the label's lower right corner touches the
    // point.
    EXPECT_DOUBLE_EQ(peak->pos().x(), graph.map_x(1) - peak->boundingRect().width());
    EXPECT_DOUBLE_EQ(peak->pos().y(), graph.map_y(2) - peak->boundingRect().height());
    // A fall with nothing after it counts as a trough: below right.
    EXPECT_DOUBLE_EQ(end->pos().x(), graph.map_x(2));
    EXPECT_DOUBLE_EQ(end->pos().y(), graph.map_y(0));
    QStringList tips;
    for (QGraphicsRectItem* marker : all<QGraphicsRectItem>()) {
        EXPECT_EQ(marker->rect().width(), 3);
        if (!marker->toolTip().isEmpty()) tips << marker->toolTip();
    }
    // The end point's tool tip is its label.
    EXPECT_EQ(tips, QStringList({"tip", "end"}));
}

TEST_F(GraphView, TheDrawingIsFittedIntoTheView) {
    draw(value_table({{"1", "3", "2"}}), 1);
    // The bounds include the legend to the right of the graph and the texts around it, so fitting
    // them takes more than showing 0 to w().
    const QRectF bounds = graph.itemsBoundingRect();
    const QRect shown = view.mapFromScene(bounds).boundingRect();
    // Mapping to the viewport rounds to whole pixels, hence the allowance of one pixel on each
    // side.
    EXPECT_TRUE(view.viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown));
    EXPECT_TRUE(view.renderHints() & QPainter::Antialiasing);
}

TEST_F(GraphView, ResetEmptiesSceneAndRange) {
    draw(value_table({{"1", "2"}}), 1);
    ASSERT_FALSE(graph.items().isEmpty());
    graph.reset();
    EXPECT_TRUE(graph.items().isEmpty());
    std::ostringstream out;
    graph.dump(out, 0);
    // rfind() from position 0 can match at the very start and nowhere else, which makes this a
    // "begins with" test.
    EXPECT_EQ(out.str().rfind("HVGraphQt\n", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_NE(out.str().find("HVGraph\n"), std::string::npos);
}

TEST_F(GraphView, PointLabelsFollowTheShapeOfTheLine) {
    struct Case {
        const char* name;
        double before, at, after;
        bool left, above;
    };
    // In these cases the label goes above when the next value is lower, and to the left just at a
    // peak. For "falling through", 2, 1, 0, the line leaves downwards, so above right is the free
    // side.
    const Case cases[] = {
        {"rising on", 0, 1, 2, false, false},
        {"peak", 0, 2, 1, true, true},
        {"trough", 2, 0, 1, false, false},
        {"falling through", 2, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        // Clears the previous case's items; otherwise the count of one label below would fail from
        // the second case on.
        graph.reset();
        HVGraphSource source;
        source.add_point(0, c.before, "", "", "");
        source.add_point(1, c.at, "L", "", "");
        source.add_point(2, c.after, "", "", "");
        graph.set_extents(source);
        graph.draw_points(source);
        const std::vector<QGraphicsSimpleTextItem*> labels = all<QGraphicsSimpleTextItem>();
        ASSERT_EQ(labels.size(), 1u) << c.name;
        const QRectF box = labels[0]->boundingRect();
        EXPECT_EQ(labels[0]->font().pixelSize(), 12);
        EXPECT_DOUBLE_EQ(labels[0]->pos().x(), graph.map_x(1) - (c.left ? box.width() : 0)) << c.name;
        EXPECT_DOUBLE_EQ(labels[0]->pos().y(), graph.map_y(c.at) - (c.above ? box.height() : 0)) << c.name;
    }
}

TEST_F(GraphView, TheFrameAndLabelledGridLinesUseTheirPens) {
    HVGraphSource source;
    source.add_point(0, 0, "", "", "");
    source.add_point(10, 100, "", "", "");
    graph.set_extents(source);
    graph.draw_axes(source, true, false, true);
    const std::vector<QGraphicsRectItem*> frames = all<QGraphicsRectItem>();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->pen().color(), QColor(50, 50, 50));
    EXPECT_EQ(frames[0]->rect(), QRectF(0, 0, w(), h()));
    const std::vector<QGraphicsLineItem*> bottom = lines_in(QColor(50, 50, 50));
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0]->line(), QLineF(0, h(), w(), h()));
    const std::vector<QGraphicsLineItem*> labelled = lines_in(QColor(150, 150, 150));
    const std::vector<QGraphicsSimpleTextItem*> labels = all<QGraphicsSimpleTextItem>();
    ASSERT_FALSE(labels.empty());
    // Each medium grey line carries one label; the light grey ones between them carry none.
    EXPECT_EQ(labelled.size(), labels.size());
    EXPECT_FALSE(lines_in(QColor(200, 200, 200)).empty());
    for (QGraphicsSimpleTextItem* label : labels) {
        const QRectF box = label->boundingRect();
        // Labels are right-aligned: whatever their width, they end 2 to the left of the graph's
        // edge.
        EXPECT_DOUBLE_EQ(label->pos().x(), -box.width() - 2);
        // The printed text is read back as a number and mapped again, so a label must stand at the
        // height of the very value it shows, centred on it.
        const double y = graph.map_y(label->text().toDouble());
        EXPECT_DOUBLE_EQ(label->pos().y(), y - box.height() / 2) << label->text().toStdString();
    }
}

TEST_F(GraphView, AMaximumAloneTakesTheRecordedMinimumForTheBand) {
    HVTable table = value_table({{"1", "9"}});
    HVDataHandlerRange* range = new HVDataHandlerRange(HVDataHandlerRange::kNoLimit, 5);
    table.set_row_handler(range, 0);
    // The handler is changed through the pointer kept from before, and this must come before the
    // drawing that reads it. The band then runs from 2 to 5, or 3 of 8 units; using the data's
    // minimum of 1 would make it 4 of 8.
    range->m_recordedMin = 2;
    draw(table, 1);
    int bands = 0;
    for (QGraphicsRectItem* rect : all<QGraphicsRectItem>()) {
        if (rect->brush().color() != QColor(100, 255, 100, 30)) continue;
        ++bands;
        EXPECT_DOUBLE_EQ(rect->rect().height(), 3 * h() / 8);
    }
    EXPECT_EQ(bands, 1);
}

TEST_F(GraphView, EachSeriesHasItsHueAndALegendEntry) {
    draw(value_table({{"1", "2"}, {"3", "1"}}), 2);
    // Two series split the hue circle of 360 degrees: r0 has hue 0 and r1 has 180.
    const QColor second = QColor::fromHsv(180, 255, 255, 255);
    const std::vector<QGraphicsLineItem*> lines = lines_in(second);
    ASSERT_EQ(lines.size(), 2u);  // the series' one segment, then its legend entry
    EXPECT_EQ(lines[1]->line(), QLineF(w() + 10, 30, w() + 30, 30));
    EXPECT_EQ(markers_in(second).size(), 2u);
    bool named = false;
    for (QGraphicsSimpleTextItem* text : all<QGraphicsSimpleTextItem>())
        if (text->text() == "r1") {
            named = true;
            EXPECT_EQ(text->pos(), QPointF(w() + 40, 20));
        }
    EXPECT_TRUE(named);
    // The value texts of the range belong to the first series only.
    const std::vector<std::string> shown = texts();
    // 3 is the top of the range 1 to 3 that both series share, so it would appear twice if the
    // second series wrote its range as well.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("3")), 1);
}

}  // namespace
