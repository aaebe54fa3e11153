// The multi-column widget: stacked below its threshold, side by side at it.
#include "LibGui/qt/widget/hvmulticolumnqt.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <sstream>

namespace {

// Three labelled children side by side, shown so that resizes reach it.
struct ThreeColumns {
    ThreeColumns() : widget(nullptr), spy(&widget, &HVMultiColumnQt::layout_changed) {
        auto* row = new QHBoxLayout(&widget);
        for (const char* name : {"first", "second", "third"}) {
            auto* label = new QLabel(name, &widget);
            label->setObjectName(name);
            row->addWidget(label);
        }
        widget.resize(800, 300);
        widget.show();
        // Resizes count only once the window is really on the screen, so the constructor waits for
        // that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // Showing the window may already have emitted the signal; the tests count from here.
        spy.clear();
    }
    void resize_to(int width) {
        widget.resize(width, 300);
        // Handles any events the resize has posted, so the new layout is in place when the caller
        // looks.
        QCoreApplication::processEvents();
    }
    // The kind of layout object is the evidence: crossing the threshold replaces the horizontal
    // layout with a vertical one.
    bool stacked() const { return qobject_cast<QVBoxLayout*>(widget.layout()) != nullptr; }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (int i = 0; i < widget.layout()->count(); ++i)
            names.push_back(widget.layout()->itemAt(i)->widget()->objectName().toStdString());
        return names;
    }

    // Must stay in front of the spy, which is built from its address.
    HVMultiColumnQt widget;
    QSignalSpy spy;
};

const std::vector<std::string> kOrder = {"first", "second", "third"};

}  // namespace

TEST(MultiColumn, StacksBelowTheThresholdAndSitsSideBySideAtIt) {
    ThreeColumns columns;
    // Three children of 200 each put the threshold at 600: 599 stacks them, and 600 is already
    // wide enough for a row.
    columns.widget.set_column_width(200);

    columns.resize_to(599);
    EXPECT_TRUE(columns.stacked());
    EXPECT_EQ(columns.spy.count(), 1);
    EXPECT_EQ(columns.order(), kOrder);

    columns.resize_to(600);
    EXPECT_FALSE(columns.stacked());
    EXPECT_EQ(columns.spy.count(), 2);
    EXPECT_EQ(columns.order(), kOrder);
    // Swapping the layout must not leave a child with another parent or with none.
    for (const std::string& name : kOrder)
        EXPECT_EQ(columns.widget.findChild<QLabel*>(name.c_str())->parentWidget(), &columns.widget);
}

// Starting from 800, the widths 700 and 650 stay above 600 and emit nothing. Going to 500 crosses
// once, and 450 adds no second signal.
TEST(MultiColumn, ResizingOnOneSideOfTheThresholdEmitsNothing) {
    ThreeColumns columns;
    columns.widget.set_column_width(200);
    columns.resize_to(700);
    columns.resize_to(650);
    EXPECT_EQ(columns.spy.count(), 0);
    columns.resize_to(500);
    columns.resize_to(450);
    EXPECT_EQ(columns.spy.count(), 1);
    EXPECT_TRUE(columns.stacked());
}

// No column width is set here, so even 100 pixels for three children does not stack them.
TEST(MultiColumn, ColumnWidthZeroKeepsTheLayout) {
    ThreeColumns columns;
    columns.resize_to(100);
    EXPECT_FALSE(columns.stacked());
    EXPECT_EQ(columns.spy.count(), 0);
}

TEST(MultiColumn, DumpNamesTheWidget) {
    HVMultiColumnQt widget(nullptr);
    widget.setObjectName("columns");
    std::ostringstream out;
    widget.dump(out, 0);
    // Looks for fragments instead of comparing the whole dump, so its layout may change without
    // breaking the test.
    EXPECT_NE(out.str().find("HVMultiColumnQt"), std::string::npos);
    EXPECT_NE(out.str().find("\"ObjectName\""), std::string::npos);
    EXPECT_NE(out.str().find("columns"), std::string::npos);
}
