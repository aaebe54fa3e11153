// The finance graph panel: the rows a host names drawn as money, and the
// collapsed state every panel shares through the user setting.
#include "LibDatabase/db/query/hvqueryid.h"
#include "LibDatabase/db/query/hvqueryresult.h"
#include "LibVezaz/qt/finance/hvdfingraphqt.h"
#include "LibVezaz/qt/finance/tests/fintranstestsupport.h"

#include <QGraphicsView>
#include <QIcon>
#include <QImage>
#include <QPushButton>

#include <sstream>

using namespace fintrans;

namespace {

// A report of the rows (name, cells) over the columns "Jan" and "Feb".
void fill_report(HVQueryResult& result, const std::vector<std::pair<std::string, std::vector<std::string>>>& rows) {
    // A row's position in the list becomes its row number and the id in its header and cells, so
    // "Bank" is 0 and "Card" is 1 in the fixture's report.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r);
        result.set_row_header(HVTableEntry(rows[r].first, HVId(row, -1, -1), HVColour(100, 100, 100, 100), -1), row);
        for (size_t c = 0; c < rows[r].second.size(); ++c) {
            const int column = static_cast<int>(c);
            // The column headers are written again for each row with the same values. Any cell
            // after the first falls under "Feb", so a row is meant to have two cells at most.
            result.set_column_header(HVTableEntry(c == 0 ? "Jan" : "Feb", HVId(), HVColour(100, 100, 100, 100), -1),
                                     column);
            // set_cell takes the column before the row.
            result.set_cell(HVTableEntry(rows[r].second[c], HVId(row, -1, -1), HVColour(100, 100, 100, 100), -1),
                            column, row);
        }
        auto* ids = new HVQueryId();
        // The row's query id starts at 1, unlike the row number: "Bank" is row 0 with query id 1.
        // The graph is asked for rows by number, as in rows_of().
        ids->add(HVId(row + 1, -1, -1));
        result.add_row_ids(ids);
    }
}

// Keeps the order given, which is also the order in which the lines are expected: {1, 0} means
// Card before Bank.
HVIdList rows_of(std::initializer_list<int> rows) {
    HVIdList ids;
    for (int row : rows) ids.append(HVId(row, -1, -1));
    return ids;
}

// QIcon has no comparison of its own, so both icons are rendered at the same size and their pixels
// compared.
bool shows_icon(QPushButton* button, const char* path) {
    return button->icon().pixmap(16).toImage() == QIcon(path).pixmap(16).toImage();
}

// The button shows what a press will do: the graph picture while collapsed, the closing one while
// expanded.
const char kGraphIcon[] = ":/LibGui/images/16/Graph.png";
const char kCloseIcon[] = ":/LibGui/images/16/Close.png";

// Each test draws rows of one small report in a panel inside a host window and reads the outcome
// from the panel's child widgets and its scene. The collapsed state travels through the
// "GraphParam" setting, which a press writes and an update reads.
class FinGraph : public ::testing::Test {
protected:
    FinGraph() {
        // Over both rows the values run from -5 (Card, Jan) to 30 (Bank, Feb). Bank alone runs
        // from 10 to 30 and so does not touch zero.
        fill_report(report, {{"Bank", {"10", "30"}}, {"Card", {"-5", "20"}}});
        host.resize(500, 300);
        // The host is the parent and deletes the panel. It is shown after the panel is made, so
        // the panel becomes visible with it.
        panel = new HVDFinGraphQt(&host);
        panel->resize(500, 300);
        host.show();
    }
    QGraphicsView* view() { return panel->findChild<QGraphicsView*>("graph"); }
    QPushButton* toggle() { return panel->findChild<QPushButton*>("graphButton"); }
    // Three signs must hold together: a hidden view, the graph icon and a height limit of 25.
    // False means just that one of them is missing, so the tests check the expanded state sign by
    // sign.
    bool collapsed() {
        return view()->isHidden() && shows_icon(toggle(), kGraphIcon) && panel->maximumHeight() == 25;
    }
    std::vector<std::string> scene_texts() {
        std::vector<std::string> texts;
        // The scene lists its items by stacking order, not by position on the axis, so the tests
        // search these texts instead of comparing the whole list.
        for (QGraphicsItem* item : view()->scene()->items())
            if (auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
                texts.push_back(text->text().toStdString());
        return texts;
    }
    int draw(std::initializer_list<int> rows) { return panel->update_graph(report, rows_of(rows)); }

    // Members are destroyed in reverse order, so the host goes first and takes the panel with it,
    // while the report and the settings still exist.
    hvguitest::WindowSettings settings{"fingraph"};
    DollarLocale dollars;
    HVQueryResult report;
    QWidget host;
    HVDFinGraphQt* panel;
};

TEST_F(FinGraph, TheFormStartsExpandedWithTheCloseIcon) {
    EXPECT_EQ(panel->objectName(), "HVDFinGraphQt");
    EXPECT_EQ(panel->windowTitle(), "Form");
    EXPECT_EQ(panel->findChild<QFrame*>("mainFrame")->styleSheet(), "background: white;");
    EXPECT_EQ(view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(toggle()->isFlat());
    EXPECT_EQ(toggle()->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(toggle()->text().isEmpty());
    EXPECT_TRUE(shows_icon(toggle(), kCloseIcon));
    EXPECT_FALSE(view()->isHidden());
    std::ostringstream out;
    panel->dump(out, 0);
    // rfind with position 0 can match only at the very start, so this checks that the dump begins
    // with the heading.
    EXPECT_EQ(out.str().rfind("GraphQt", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("Base Class"), std::string::npos);
    EXPECT_EQ(panel->update_display(), HVErrC_ok);
}

TEST_F(FinGraph, TheListedRowsAreDrawnAsMoneyOnAScaleFromZero) {
    // Lists Card before Bank, against the order of the report, to show that the lines follow the
    // list.
    ASSERT_EQ(draw({1, 0}), HVErrC_ok);
    EXPECT_EQ(graph_lines(panel), (std::vector<std::string>{"Card", "Bank"}));
    // The largest value, 30, is Bank's and the smallest, -5, is Card's. Both labels can appear
    // only if the scale covers the two rows together.
    const std::vector<std::string> texts = scene_texts();
    // One scale for both lines: the range of the first runs over the second's too.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$30.00"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$-5.00"), texts.end());
    // A new draw replaces the lines of the last one and does not add to them.
    ASSERT_EQ(draw({0}), HVErrC_ok);
    EXPECT_EQ(graph_lines(panel), std::vector<std::string>{"Bank"});
}

TEST_F(FinGraph, ZeroIsAlwaysInTheRange) {
    // Bank's own values are 10 and 30, so a "$0.00" label shows that the range was stretched down
    // to zero.
    ASSERT_EQ(draw({0}), HVErrC_ok);
    const std::vector<std::string> texts = scene_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$0.00"), texts.end());
}

TEST_F(FinGraph, AnEmptyRowListDrawsAnEmptyGraph) {
    // A line is drawn first, so that the empty list has something to remove.
    ASSERT_EQ(draw({0}), HVErrC_ok);
    ASSERT_EQ(draw({}), HVErrC_ok);
    EXPECT_TRUE(graph_lines(panel).empty());
}

struct StoredState {
    const char* value;  // null: no setting at all
    bool collapses;
};

class FinGraphSetting : public FinGraph, public ::testing::WithParamInterface<StoredState> {};

TEST_P(FinGraphSetting, TheFirstUpdateAppliesTheStoredState) {
    // The fixture has already built the panel by now, so the setting cannot take effect at
    // construction. It has to be in place before the first draw, which applies it.
    if (GetParam().value != nullptr) settings.set("GraphParam", GetParam().value);
    ASSERT_EQ(draw({0}), HVErrC_ok);
    EXPECT_EQ(collapsed(), GetParam().collapses);
    if (!GetParam().collapses) {
        EXPECT_FALSE(view()->isHidden());
        EXPECT_TRUE(shows_icon(toggle(), kCloseIcon));
        // This is Qt's default limit, so an update that finds the panel expanded leaves the height
        // free. Expanding by a press sets 10000 instead.
        EXPECT_EQ(panel->maximumHeight(), QWIDGETSIZE_MAX);
    }
}

// Text that is no number collapses the panel just as "0" does, and any other number, such as "7",
// counts as expanded. With no setting at all the panel stays expanded.
INSTANTIATE_TEST_SUITE_P(Values, FinGraphSetting,
                         ::testing::Values(StoredState{"0", true}, StoredState{"abc", true}, StoredState{"1", false},
                                           StoredState{"7", false}, StoredState{"", false},
                                           StoredState{nullptr, false}));

TEST_F(FinGraph, ThePressesCollapseAndExpandAndStoreTheState) {
    QTest::mouseClick(toggle(), Qt::LeftButton);
    EXPECT_TRUE(collapsed());
    // The press stores the state at once, without waiting for an update.
    EXPECT_EQ(settings.value("GraphParam"), "0");
    QTest::mouseClick(toggle(), Qt::LeftButton);
    EXPECT_FALSE(view()->isHidden());
    EXPECT_TRUE(shows_icon(toggle(), kCloseIcon));
    EXPECT_EQ(panel->maximumHeight(), 10000);
    EXPECT_EQ(settings.value("GraphParam"), "1");
}

// Every panel reads the one setting: collapsing one collapses another at its next update.
TEST_F(FinGraph, AnUpdateRedrawsACollapsedPanelAndKeepsItCollapsed) {
    auto* other = new HVDFinGraphQt(&host);
    // This press stores "0" but does not touch the first panel, which collapses when draw() below
    // reads the setting.
    QTest::mouseClick(other->findChild<QPushButton*>("graphButton"), Qt::LeftButton);
    ASSERT_EQ(draw({0, 1}), HVErrC_ok);
    EXPECT_TRUE(collapsed());
    // The lines are drawn even though the view is hidden, so the content is current when the panel
    // is expanded.
    EXPECT_EQ(graph_lines(panel), (std::vector<std::string>{"Bank", "Card"}));
    ASSERT_EQ(draw({1}), HVErrC_ok);
    EXPECT_TRUE(collapsed());
    // Expanding needs no further draw: Card, from the last update made while collapsed, is already
    // there.
    QTest::mouseClick(toggle(), Qt::LeftButton);
    EXPECT_FALSE(view()->isHidden());
    EXPECT_EQ(graph_lines(panel), std::vector<std::string>{"Card"});
}

}  // namespace
