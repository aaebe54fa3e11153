// The scroll area's modes: the content fitted to the area at each resize.
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/window/hvswipegesture.h"
#include "LibGui/qt/tests/guiapptestsupport.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks how the scroll area sizes its content in each mode, and how it reports swipes and its
// state. The fixture puts a 100 x 100 widget into the area and shows it; the tests then resize the
// area and read the content's size and limits. Mode 1 scrolls vertically, 2 horizontally, 3 holds
// the content to the area's size and 0 leaves it alone. The fit happens when the area is resized,
// not when the mode is set, so a mode must be in place before the resize that is measured.
const int kUnlimited = 1000000;

// An area with a content widget, shown at the given size; the filter needs
// the program's application object.
class ScrollArea : public ::testing::Test {
protected:
    void show_area(int mode, int minimumWidth, int minimumHeight, QSize size) {
        // Set before the area is shown, so that the first fit already uses this mode.
        area.set_scroll_mode(mode, minimumWidth, minimumHeight);
        content = new QWidget();
        content->resize(100, 100);
        // The area takes ownership of the content here, so the fixture does not delete it.
        area.setWidget(content);
        area.resize(size);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area)) << "the area was never shown";
    }
    // A second resize, so that the scroll bar the first fit brought is counted.
    void resize_again(QSize size) {
        // Resizing to the current size sends no resize event, so the area goes one pixel up and
        // back: 300 x 400, 301 x 401, 300 x 400.
        area.resize(size + QSize(1, 1));
        area.resize(size);
    }
    int visible_bar_width() const {
        return area.verticalScrollBar()->isVisible() ? area.verticalScrollBar()->width() : 0;
    }

    // Declared before the area because members are destroyed in reverse order: the application
    // object must outlive the widget.
    hvguitest::TestAppQt app;
    HVScrollAreaQt area{nullptr};
    QWidget* content = nullptr;
};

struct HorizontalSwipe : HVSwipeGesture {
    // Writes the inherited direction directly, so a test can hand over a finished swipe without
    // touch input.
    explicit HorizontalSwipe(int horizontal) { m_horizontal = horizontal; }
};

}  // namespace

TEST_F(ScrollArea, StartsInVerticalModeWithoutMinimums) {
    EXPECT_EQ(area.scroll_mode(), 1);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(ScrollArea, TheModeSetsTheScrollBarPolicies) {
    // In the order 2, 0, 1 each call changes at least one policy, so a call without effect would
    // be noticed.
    area.set_scroll_mode(2, 0, 0);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    area.set_scroll_mode(0, 0, 0);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    area.set_scroll_mode(1, 0, 0);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(ScrollArea, AMinimumHeightAboveTheAreaScrollsVertically) {
    show_area(1, 0, 600, QSize(300, 400));
    resize_again(QSize(300, 400));
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    // The 600-pixel minimum exceeds the 400-pixel area, so the bar appears and takes its width
    // from the content: a bar 15 wide would leave 285.
    EXPECT_EQ(content->width(), 300 - visible_bar_width());
    EXPECT_EQ(content->minimumHeight(), 600);
    EXPECT_GE(content->height(), 600);
    EXPECT_EQ(content->maximumHeight(), kUnlimited);
}

TEST_F(ScrollArea, AnAreaTallerThanTheMinimumHeightTakesTheContentWhole) {
    show_area(1, 0, 600, QSize(300, 800));
    EXPECT_EQ(content->width(), 300);
    EXPECT_EQ(content->height(), 800);
    // The area's 800 exceeds the minimum of 600, so the content's own minimum is raised to 800 and
    // it fills the area.
    EXPECT_EQ(content->minimumHeight(), 800);
    EXPECT_EQ(content->maximumHeight(), kUnlimited);
}

TEST_F(ScrollArea, AnAreaTallerThanTheMinimumShrinksATallerContent) {
    show_area(1, 0, 600, QSize(300, 800));
    // Makes the content taller than the area by hand; the next fit must bring it from 1200 down to
    // 850, not merely keep it above 600.
    content->resize(300, 1200);
    area.resize(310, 850);
    EXPECT_EQ(content->size(), QSize(310, 850));
}

TEST_F(ScrollArea, WithoutAMinimumHeightTheContentGrowsAsItNeeds) {
    show_area(1, 0, 0, QSize(300, 400));
    resize_again(QSize(300, 400));
    EXPECT_EQ(content->width(), 300 - visible_bar_width());
    EXPECT_EQ(content->minimumHeight(), 0);
    EXPECT_EQ(content->maximumHeight(), kUnlimited);
    // With no minimum height the content may outgrow the 400-pixel area, and nothing pulls it
    // back.
    content->resize(content->width(), 1000);
    EXPECT_EQ(content->height(), 1000);
}

TEST_F(ScrollArea, HorizontalModeIsTheMirrorImage) {
    show_area(2, 600, 0, QSize(800, 300));
    EXPECT_EQ(content->height(), 300);
    EXPECT_EQ(content->width(), 800);
    EXPECT_EQ(content->maximumWidth(), kUnlimited);
    // Going below the 600-pixel minimum brings the horizontal bar; the resizes after it fit the
    // content with the bar's height taken off.
    area.resize(400, 300);
    resize_again(QSize(400, 300));
    const int bar = area.horizontalScrollBar()->isVisible() ? area.horizontalScrollBar()->height() : 0;
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
    EXPECT_EQ(content->height(), 300 - bar);
    EXPECT_EQ(content->minimumWidth(), 600);
}

TEST_F(ScrollArea, FixedModeGivesTheContentTheAreasExactSize) {
    // The pages' areas have no frame: the content then fills the view exactly.
    area.setFrameShape(QFrame::NoFrame);
    show_area(3, 0, 0, QSize(300, 400));
    EXPECT_EQ(content->size(), QSize(300, 400));
    EXPECT_EQ(content->minimumSize(), QSize(300, 400));
    EXPECT_EQ(content->maximumSize(), QSize(300, 400));
    // Wider but lower than before, so both old limits must move: a minimum height left at 400 or a
    // maximum width left at 300 would show here.
    area.resize(500, 200);
    EXPECT_EQ(content->size(), QSize(500, 200));
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
}

TEST_F(ScrollArea, FreeModeLeavesTheContentAlone) {
    show_area(0, 0, 600, QSize(300, 400));
    area.resize(320, 420);
    EXPECT_EQ(content->size(), QSize(100, 100));
    EXPECT_EQ(content->minimumHeight(), 0);
    // Qt's own default maximum, not kUnlimited, shows that free mode set no limits; the minimum of
    // 600 passed in is ignored as well.
    EXPECT_EQ(content->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST_F(ScrollArea, ChangingTheModeWaitsForTheNextResize) {
    show_area(1, 0, 600, QSize(300, 800));
    // The content keeps its 800-pixel height from mode 1 until the resize below applies mode 3.
    area.set_scroll_mode(3, 0, 0);
    EXPECT_EQ(content->size(), QSize(300, 800));
    EXPECT_EQ(content->maximumHeight(), kUnlimited);
    area.resize(300, 500);
    EXPECT_EQ(content->size(), QSize(300, 500));
}

TEST_F(ScrollArea, AnotherWidgetsResizePassesUnchanged) {
    show_area(3, 0, 0, QSize(300, 400));
    QWidget other;
    other.show();
    other.resize(123, 45);
    EXPECT_EQ(other.size(), QSize(123, 45));
    EXPECT_EQ(content->size(), QSize(300, 400));
    // A fit in mode 3 would have set this minimum to a fixed size, so zero shows that the other
    // widget was not fitted.
    EXPECT_EQ(other.minimumSize(), QSize(0, 0));
}

TEST_F(ScrollArea, ASwipeIsSignalledAndLeftForTheNextHandler) {
    QSignalSpy left(&area, &HVScrollAreaQt::swipe_left);
    HorizontalSwipe swipe(HVSwipeGesture::Left);
    // Returns false although the signal went out, so the caller still offers the swipe to the next
    // handler.
    EXPECT_FALSE(area.swipe(&swipe));
    EXPECT_EQ(left.count(), 1);
    HorizontalSwipe none(HVSwipeGesture::None);
    EXPECT_FALSE(area.swipe(&none));
}

TEST_F(ScrollArea, TheDumpShowsTheMode) {
    area.set_scroll_mode(2, 640, 0);
    std::ostringstream out;
    area.dump(out, 0);
    // Searching backwards from position 0 can match only at the start, so this checks the first
    // line of the dump.
    EXPECT_EQ(out.str().rfind("HVScrollAreaQt\n", 0), 0u);
    EXPECT_NE(out.str().find("scrollMode:    2\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("minimumWidth:  640\n"), std::string::npos) << out.str();
}
