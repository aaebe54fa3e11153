// The page base: swipes turned into signals or handed up, refreshes forwarded
// to the window the page sits in, and refresh requests to its owner.
#include "LibGui/qt/tests/pagetestsupport.h"

#include "LibGui/qt/window/hvswipegesture.h"
#include "tests/support/errorcapturetestsupport.h"

#include <QBoxLayout>
#include <QSignalSpy>
#include <QTest>

using hvguitest::Events;
using hvguitest::PageWindow;
using hvguitest::TestDialog;
using hvguitest::TestPage;

namespace {

// A swipe of the given directions, as the recogniser leaves it.
struct Swipe {
    Swipe(int horizontal, int vertical) {
        gesture.m_horizontal = horizontal;
        gesture.m_vertical = vertical;
    }
    HVSwipeGesture gesture;
};

TEST(PageSwipe, AConnectedDirectionIsEmittedFirstLeftThenRightUpDown) {
    const struct {
        int horizontal;
        int vertical;
        int expected;
    } cases[] = {{HVSwipeGesture::Left, HVSwipeGesture::Up, 0},
                 {HVSwipeGesture::Right, HVSwipeGesture::Down, 1},
                 {HVSwipeGesture::None, HVSwipeGesture::Up, 2},
                 {HVSwipeGesture::None, HVSwipeGesture::Down, 3}};
    for (const auto& c : cases) {
        HVWidgetQt page;
        QSignalSpy left(&page, &HVWidgetQt::swipe_left);
        QSignalSpy right(&page, &HVWidgetQt::swipe_right);
        QSignalSpy up(&page, &HVWidgetQt::swipe_up);
        QSignalSpy down(&page, &HVWidgetQt::swipe_down);
        Swipe s(c.horizontal, c.vertical);
        EXPECT_FALSE(page.swipe(&s.gesture));
        const std::vector<int> counts = {left.count(), right.count(), up.count(), down.count()};
        std::vector<int> expected(4, 0);
        expected[static_cast<size_t>(c.expected)] = 1;
        EXPECT_EQ(counts, expected) << c.expected;
    }
}

TEST(PageSwipe, AnUnheardSwipeGoesToTheNearestParentWithAGestureHandler) {
    Events events;
    TestDialog dialog("dialog", nullptr, &events);
    QWidget plain(&dialog);
    HVWidgetQt page(&plain);
    QSignalSpy dialogLeft(&dialog, &HVDialogQt::swipe_left);
    Swipe s(HVSwipeGesture::Left, HVSwipeGesture::None);
    // The dialog consumes the swipe, and the page answers as it did.
    EXPECT_TRUE(page.swipe(&s.gesture));
    EXPECT_EQ(dialogLeft.count(), 1);
}

TEST(PageSwipe, ASwipeWithoutDirectionIsNotHandled) {
    Events events;
    TestDialog dialog("dialog", nullptr, &events);
    HVWidgetQt page(&dialog);
    Swipe s(HVSwipeGesture::None, HVSwipeGesture::None);
    EXPECT_FALSE(page.swipe(&s.gesture));
}

TEST(PageRefresh, InAMainWindowTheWindowRedrawsAtTheSameLevel) {
    PageWindow window;
    auto* page = new HVWidgetQt;
    window.setCentralWidget(page);
    EXPECT_EQ(page->update_display(), HVErrC_ok);
    EXPECT_EQ(page->update_other(), HVErrC_ok);
    EXPECT_EQ(window.display, 1);
    EXPECT_EQ(window.other, 1);
    EXPECT_EQ(window.displayAll, 0);
}

TEST(PageRefresh, InADialogTheDialogRedraws) {
    Events events;
    TestDialog dialog("dialog", nullptr, &events);
    HVWidgetQt page(&dialog);
    EXPECT_EQ(page.update_display(), HVErrC_ok);
    EXPECT_EQ(events, Events({"dialog display"}));
}

TEST(PageRefresh, InAnotherWindowThatWindowRunsItsWholeLevelForced) {
    Events events;
    TestPage outer("outer", &events);
    HVWidgetQt inner(&outer);
    EXPECT_EQ(inner.update_display(), HVErrC_ok);
    // The outer page is its own window, so its whole level is its own redraw.
    EXPECT_EQ(events, Events({"outer display"}));
}

TEST(PageRefresh, ThePassesOfAllLevelsGoToTheWindowWithTheirForce) {
    PageWindow window;
    auto* page = new HVWidgetQt;
    window.setCentralWidget(page);
    EXPECT_EQ(page->update_display_all(true), HVErrC_ok);
    EXPECT_TRUE(window.lastForce);
    // The data level of a page is its window's display level, not forced.
    EXPECT_EQ(page->update_data(), HVErrC_ok);
    EXPECT_FALSE(window.lastForce);
    EXPECT_EQ(window.displayAll, 2);
}

TEST(PageRefresh, APageOnItsOwnRunsItsOwnLevels) {
    Events events;
    TestPage page("page", &events);
    EXPECT_EQ(page.update_display_all(false), HVErrC_ok);
    EXPECT_EQ(page.update_data_all(true), HVErrC_ok);
    EXPECT_EQ(events, Events({"page display", "page data"}));
    HVWidgetQt bare;
    EXPECT_EQ(bare.update_display(), HVErrC_ok);
    EXPECT_EQ(bare.update_other_all(true), HVErrC_ok);
}

// The window's pass runs its own level, then its embedded pages': a page
// that only forwards to the window adds no second run of the window's level,
// while a page with a level of its own still runs it.
TEST(PageRefresh, AWindowsPassRunsItsLevelOnceThoughAnEmbeddedPageForwardsToIt) {
    hvguitest::WindowSettings settings("pagepass");
    hvguitest::CountingWindow window;
    auto* mgr = new HVWidgetMgrQt;
    auto* box = new QHBoxLayout(mgr);
    auto* plain = new HVWidgetQt;
    Events events;
    box->addWidget(plain);
    box->addWidget(new TestPage("own", &events));
    window.setCentralWidget(mgr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.widget_mgr(), mgr);
    ASSERT_EQ(mgr->widget_count(), 2);
    window.display = 0;
    events.clear();
    EXPECT_EQ(window.update_display_all(true), HVErrC_ok);
    EXPECT_EQ(window.display, 1);
    EXPECT_EQ(events, Events({"own display"}));
    EXPECT_EQ(window.update_other_all(true), HVErrC_ok);
    EXPECT_EQ(window.other, 1);
    // Outside the window's pass the page still has its window redraw.
    EXPECT_EQ(plain->update_display(), HVErrC_ok);
    EXPECT_EQ(plain->update_other(), HVErrC_ok);
    EXPECT_EQ(window.display, 2);
    EXPECT_EQ(window.other, 2);
}

TEST(PageRefresh, TheWindowsFailureIsReturned) {
    hvtest::QuietErrors quiet;
    PageWindow window;
    auto* page = new HVWidgetQt;
    window.setCentralWidget(page);
    window.displayStatus = report_warning(HVErrC_Assert, HV_LOCATION, "Cannot draw");
    const int status = page->update_display();
    EXPECT_TRUE(is_error(status));
    EXPECT_EQ(status_severity(status), status_severity(window.displayStatus));
}

TEST(PageRequest, AContainedPageAsksItsContainerNotTheMainWindow) {
    PageWindow window;
    PageWindow container;
    auto* page = new HVWidgetQt;
    window.setCentralWidget(page);
    page->set_container(true, &container);
    EXPECT_TRUE(page->is_contained());
    EXPECT_EQ(page->owner_window(), &container);
    page->request_update();
    EXPECT_EQ(container.requests, 1);
    EXPECT_EQ(window.requests, 0);
}

TEST(PageRequest, APageAsksTheNearestMainWindowAboveAnyDialog) {
    PageWindow window;
    Events events;
    auto* dialog = new TestDialog("dialog", nullptr, &events);
    dialog->setParent(&window, Qt::Widget);
    HVWidgetQt page(dialog);
    EXPECT_EQ(page.owner_window(), &window);
    page.request_update();
    EXPECT_EQ(window.requests, 1);
}

// Counts the dialog's refresh requests instead of starting its timer.
class RequestDialog : public TestDialog {
public:
    RequestDialog(Events* events) : TestDialog("dialog", nullptr, events) {}
    void request_update() override { ++requests; }
    int requests = 0;
};

TEST(PageRequest, WithoutAMainWindowTheDialogIsAskedAndAlonePageNothing) {
    Events events;
    RequestDialog dialog(&events);
    QWidget plain(&dialog);
    HVWidgetQt page(&plain);
    page.request_update();
    EXPECT_EQ(dialog.requests, 1);
    HVWidgetQt alone;
    alone.request_update();
}

TEST(Page, DefaultsAndDump) {
    HVWidgetQt page;
    EXPECT_TRUE(page.can_apply());
    EXPECT_EQ(page.apply(true), HVErrC_ok);
    EXPECT_EQ(page.cancel_changes(), HVErrC_ok);
    EXPECT_EQ(page.widget(), &page);
    EXPECT_EQ(page.owner_window(), &page);
    EXPECT_FALSE(page.is_contained());
    std::ostringstream out;
    page.dump(out, 0);
    EXPECT_EQ(out.str(), "HVWidgetQt\n");
}

}  // namespace
