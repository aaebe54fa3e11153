// The gesture mix-in on a real widget, driven with touch events.
#include "LibDate/date/hvfixedclock.h"
#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipegesture.h"
#include "LibGui/qt/widget/hvtextbrowserqt.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibGui/qt/widget/hvscrollareaqt.h"
#include "LibGui/qt/window/hvwidgetqt.h"
#include "LibGui/qt/tests/gesturetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QGestureEvent>
#include <QPointer>
#include <QTapAndHoldGesture>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using gesturetest::touch_device;

// Whether taps count. A base before the handler: the handler's constructor
// gives the widget its menu, and the event that sends reads the choice.
struct TapChoice {
    bool m_allowTap;
};

// A widget that mixes in the handler the way the program's widgets do and
// records what reached the three operations.
class GestureWidget : public QWidget, private TapChoice, public HVGestureHandlerQt {
public:
    explicit GestureWidget(bool allowTap, QWidget* parent = nullptr)
        : QWidget(parent), TapChoice{allowTap}, HVGestureHandlerQt(0, this) {
        // Qt sends a widget gesture events only for the types it has grabbed, so each kind the
        // tests use is grabbed here.
        grabGesture(swipe_gesture_type);
        grabGesture(Qt::TapGesture);
        grabGesture(Qt::TapAndHoldGesture);
    }
    bool swipe(HVSwipeGesture* gesture) override {
        // The horizontal tests come first, so a gesture with both axes set would be recorded by
        // its left or right part.
        std::string direction = gesture->is_left() ? "left" : gesture->is_right() ? "right"
                              : gesture->is_up()   ? "up"
                              : gesture->is_down() ? "down"
                                                   : "none";
        swipes.push_back(direction);
        // The result is what the caller sees as handled or not; tests set consumeSwipe to false to
        // play a widget that declines.
        return consumeSwipe;
    }
    // Counts the call and then runs the handler's own version, so the tests see the real menu
    // behaviour and can also wait for the hold.
    bool tap_and_hold(QPoint position, bool hasSelection) override {
        ++holds;
        return HVGestureHandlerQt::tap_and_hold(position, hasSelection);
    }
    // Replaces the handler's version altogether: a repeated tap is only counted and reported as
    // handled.
    bool double_tap(QPoint, bool) override {
        ++doubleTaps;
        return true;
    }

    std::vector<std::string> swipes;
    int holds = 0;
    int doubleTaps = 0;
    // Counts gesture events that carried a swipe in a state other than finished. It shows that the
    // widget saw the swipe under way while swipes stayed empty until the end.
    int swipeEventsInProgress = 0;
    bool consumeSwipe = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Gesture) {
            QGesture* g = static_cast<QGestureEvent*>(event)->gesture(swipe_gesture_type);
            // The event may carry only taps, in which case there is no swipe gesture and the
            // pointer is null.
            if (g != nullptr && g->state() != Qt::GestureFinished) ++swipeEventsInProgress;
        }
        // The handler gets every event first, and QWidget sees only those it did not consume. The
        // tap choice is read anew for each event.
        if (handle_gesture(event, pos(), m_allowTap, false)) return true;
        return QWidget::event(event);
    }
};

// Runs the event loop until the condition holds or the shared bound passes.
template <class Condition>
bool wait_for(Condition condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < hvtest::kEventWaitMs) QTest::qWait(5);
    // The condition is asked once more after the loop, so one that came true during the last 5 ms
    // wait still counts. One that holds from the start returns without waiting.
    return condition();
}

// Shows a widget that accepts taps and drives it with touch events under a fixed clock. Gaps
// between taps are set with advance_ms instead of sleeping, so the limits can be tested exactly.
// The clock is declared before the widget and so outlives it.
struct GestureHandler : ::testing::Test {
    HVFixedClock clock{1700000000};
    GestureWidget widget{true};
    GestureHandler() {
        widget.setGeometry(50, 50, 400, 400);
        widget.show();
        // A constructor cannot use ASSERT, which returns from the function, so a window that is
        // not exposed is recorded as a failure and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    void tap_at(QPoint at) {
        // The temporary touch sequence sends its event when it is destroyed at the end of the
        // statement, so press and release arrive as two events.
        QTest::touchEvent(&widget, touch_device()).press(0, at, &widget);
        QTest::touchEvent(&widget, touch_device()).release(0, at, &widget);
        QApplication::processEvents();
    }
    // Presses at the first point, moves through the rest and releases where the last move ended,
    // so the release adds no distance. The list must not be empty.
    void drag(const std::vector<QPoint>& points) {
        QTest::touchEvent(&widget, touch_device()).press(0, points.front(), &widget);
        for (size_t i = 1; i < points.size(); ++i)
            QTest::touchEvent(&widget, touch_device()).move(0, points[i], &widget);
        QTest::touchEvent(&widget, touch_device()).release(0, points.back(), &widget);
        QApplication::processEvents();
    }
    // The clock counts 10000 ticks to the millisecond, so 300 ms adds 3000000 ticks. The long long
    // factor keeps the product from overflowing int.
    void advance_ms(int ms) { clock.set_ticks(clock.ticks() + ms * 10000LL); }
};

TEST_F(GestureHandler, SwipesReachTheWidgetWhenFinished) {
    // The moves go 60, 70 and 70 to the right, each above the 50 a step must exceed, while y
    // drifts by 2 at most. Three steps still give a single recorded swipe.
    drag({{100, 200}, {160, 200}, {230, 202}, {300, 204}});
    EXPECT_EQ(widget.swipes, std::vector<std::string>{"right"});
    EXPECT_GT(widget.swipeEventsInProgress, 0);
    drag({{300, 100}, {300, 160}, {302, 230}});
    EXPECT_EQ(widget.swipes, (std::vector<std::string>{"right", "down"}));
}

TEST_F(GestureHandler, CancelledAndShortMovesAreNoSwipe) {
    // The first drag steps 60 right and then 60 back, which cancels it, and the last move to the
    // left does not start a new swipe. The second drag covers only 40, too little for a step.
    drag({{200, 200}, {260, 200}, {200, 200}, {140, 200}});
    drag({{200, 200}, {240, 200}});
    EXPECT_TRUE(widget.swipes.empty());
}

TEST_F(GestureHandler, RepeatedTapNeedsMoreThan500Ms) {
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 0);
    advance_ms(300);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 0);
    // This tap comes 500 ms after the one before but 800 ms after the first. It must not count, so
    // the gap runs from the latest tap, even one that was itself no repeat, and exactly 500 is not
    // enough.
    advance_ms(500);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 0);
    // 600 ms after the previous tap is over the limit, so this one is the repeat.
    advance_ms(600);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 1);
}

TEST_F(GestureHandler, OtherEventsLeaveTheTapTimeAlone) {
    QEvent other(QEvent::MouseMove);
    EXPECT_FALSE(widget.handle_gesture(&other, QPoint(), true, false));
    std::ostringstream out;
    widget.dump(out, 0);
    // A lastTap of -1 stands for no tap so far, and the mouse event before the dump must leave it
    // so.
    EXPECT_EQ(out.str(), "HVGestureHandlerQt\n lastTap:     -1\n menuEnabled: 1\n");
    tap_at({100, 100});
    advance_ms(600);
    // This event falls between two taps 600 ms apart. Had it changed or cleared the stored time,
    // the second tap would not count as a repeat.
    widget.handle_gesture(&other, QPoint(), true, false);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 1);
}

TEST_F(GestureHandler, TapsIgnoredWithoutAllowTapButSwipesHandled) {
    GestureWidget noTaps(false);
    // Placed to the right of the fixture's widget, which ends at x = 450, so the two windows do
    // not overlap.
    noTaps.setGeometry(500, 50, 400, 400);
    noTaps.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&noTaps));
    // With taps allowed, the second and third of these would be repeats, since each follows the
    // one before by 600 ms.
    for (int i = 0; i < 3; ++i) {
        QTest::touchEvent(&noTaps, touch_device()).press(0, {100, 100}, &noTaps);
        QTest::touchEvent(&noTaps, touch_device()).release(0, {100, 100}, &noTaps);
        QApplication::processEvents();
        advance_ms(600);
    }
    EXPECT_EQ(noTaps.doubleTaps, 0);
    QTest::touchEvent(&noTaps, touch_device()).press(0, {300, 100}, &noTaps);
    // One move of 60 to the left is enough for a step, so the swipe gets through although taps are
    // refused.
    QTest::touchEvent(&noTaps, touch_device()).move(0, {240, 100}, &noTaps);
    QTest::touchEvent(&noTaps, touch_device()).release(0, {240, 100}, &noTaps);
    QApplication::processEvents();
    EXPECT_EQ(noTaps.swipes, std::vector<std::string>{"left"});
}

struct TapAndHold : GestureHandler {
    // Initialised before the constructor body runs, so it holds the timeout from before the
    // change. The setting is shared by the whole process, and the destructor puts it back for
    // later tests.
    int savedTimeout = QTapAndHoldGesture::timeout();
    TapAndHold() { QTapAndHoldGesture::setTimeout(20); }
    ~TapAndHold() override { QTapAndHoldGesture::setTimeout(savedTimeout); }
    // Keeps the finger down until the widget has counted one more hold. Releasing earlier could
    // end the touch as a plain tap. The wait uses real time, as Qt's hold timer does not follow
    // the fixed clock.
    void hold_at(QPoint at) {
        const int before = widget.holds;
        QTest::touchEvent(&widget, touch_device()).press(0, at, &widget);
        EXPECT_TRUE(wait_for([&]() { return widget.holds > before; }));
        QTest::touchEvent(&widget, touch_device()).release(0, at, &widget);
        QApplication::processEvents();
    }
};

// The default tap-and-hold accepts the gesture even with the menu off.
TEST_F(TapAndHold, DefaultShowsTheMenuOnlyWhenEnabled) {
    // The disabled case runs first, while no menu is open that could take the second touch.
    widget.set_menu_enabled(false);
    hold_at({100, 100});
    EXPECT_FALSE(widget.menu()->isVisible());
    widget.set_menu_enabled(true);
    hold_at({100, 100});
    EXPECT_TRUE(widget.menu()->isVisible());
}

TEST_F(TapAndHold, TapSoonAfterAHoldIsNoRepeat) {
    // An open pop-up menu would take the next touches.
    widget.set_menu_enabled(false);
    hold_at({100, 100});
    // A tap 300 ms after the hold is within the limit and is no repeat; the next tap, 600 ms after
    // that one, is.
    advance_ms(300);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 0);
    advance_ms(600);
    tap_at({100, 100});
    EXPECT_EQ(widget.doubleTaps, 1);
}

TEST(GestureMenu, ShowMenuAtFollowsTheFlag) {
    QWidget window;
    window.setGeometry(0, 0, 600, 400);
    window.show();
    HVGestureHandlerQt handler(1, &window);
    ASSERT_NE(handler.menu(), nullptr);
    EXPECT_EQ(handler.menu()->parentWidget(), &window);
    EXPECT_FALSE(handler.menu()->isVisible());
    EXPECT_TRUE(handler.is_menu_enabled());
    handler.set_menu_enabled(false);
    // The call reports true with the menu off as well, so its result does not tell whether a menu
    // appeared; visibility is checked separately.
    EXPECT_TRUE(handler.show_menu_at(QPoint(10, 10), true));
    EXPECT_FALSE(handler.menu()->isVisible());
    handler.set_menu_enabled(true);
    EXPECT_TRUE(handler.show_menu_at(QPoint(10, 10), true));
    EXPECT_TRUE(handler.menu()->isVisible());
    EXPECT_TRUE(handler.menu()->paste_button()->isVisibleTo(handler.menu()));
}

TEST(GestureMenu, DiesWithTheHandler) {
    QWidget window;
    QPointer<HVPlatformMenuQt> menu;
    {
        HVGestureHandlerQt handler(0, &window);
        menu = handler.menu();
        ASSERT_FALSE(menu.isNull());
    }
    // The window is still alive here, so the menu went with the handler and not with its parent.
    // QPointer turns null by itself when its object is deleted.
    EXPECT_TRUE(menu.isNull());
}

// A dialog hands its parent as the owner; that parent may go first.
TEST(GestureMenu, OwnerDeletedBeforeTheHandler) {
    auto* owner = new QWidget();
    auto* handler = new HVGestureHandlerQt(0, owner);
    // Deleting the owner also deletes the menu, its child. The handler must notice this: menu()
    // gives null, showing does nothing harmful, and its destructor must not delete the menu a
    // second time.
    delete owner;
    EXPECT_EQ(handler->menu(), nullptr);
    EXPECT_TRUE(handler->show_menu_at(QPoint(1, 1), false));
    delete handler;
}

// Most lists never show their menu: made on demand, it joins its owner only
// when first asked for, as it would have been made with the handler.
TEST(GestureMenu, OnDemandJoinsItsOwnerWhenFirstAskedFor) {
    for (const int mode : {0, 1}) {
        QWidget owner;
        HVGestureHandlerQt handler(mode, &owner, true);
        EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty()) << mode;
        HVPlatformMenuQt* menu = handler.menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parentWidget(), &owner);
        EXPECT_TRUE(menu->isHidden());
        // A second request must return the same menu, or each one would add another child to the
        // owner.
        EXPECT_EQ(handler.menu(), menu) << "made once";
    }
}

// The menu is made with the handler unless asked for on demand.
TEST(GestureMenu, ByDefaultTheMenuComesWithTheHandler) {
    QWidget owner;
    HVGestureHandlerQt handler(0, &owner);
    EXPECT_EQ(owner.findChildren<HVPlatformMenuQt*>().size(), 1);
}

// What a menu offers, in words: its place and its buttons as shown.
std::vector<std::string> menu_face(const HVPlatformMenuQt* menu) {
    std::vector<std::string> out;
    out.push_back(menu->parentWidget() != nullptr ? menu->parentWidget()->objectName().toStdString() : "no owner");
    out.push_back(menu->isHidden() ? "hidden" : "shown");
    for (const QPushButton* button : menu->findChildren<QPushButton*>())
        out.push_back(button->objectName().toStdString() + " " + button->text().toStdString() +
                      (button->isHidden() ? " hidden" : ""));
    return out;
}

// Pages, scroll areas and text views make their menu when first asked for:
// no menu child until then, and then the menu a handler of their kind made at
// once has.
TEST(GestureMenu, WindowPartsMakeTheirMenuOnDemandAsMadeAtOnce) {
    QWidget owner;
    owner.setObjectName("owner");
    auto* page = new HVWidgetQt(&owner);
    auto* area = new HVScrollAreaQt(&owner);
    auto* text = new HVTextBrowserQt(&owner);
    text->setObjectName("text");
    EXPECT_TRUE(owner.findChildren<HVPlatformMenuQt*>().isEmpty());
    // The third column is the widget expected to own the menu: the page and the area leave it to
    // their parent, while the text view owns its own.
    const struct {
        HVGestureHandlerQt* handler;
        int mode;
        QWidget* menuOwner;
    } cases[] = {{page, 0, &owner}, {area, 0, &owner}, {text, 0, text}};
    for (const auto& c : cases) {
        HVPlatformMenuQt* made = c.handler->menu();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->parentWidget(), c.menuOwner);
        // Makes a second menu under the same owner for comparison. It goes away with this handler
        // at the end of the round.
        const HVGestureHandlerQt atOnce(c.mode, c.menuOwner);
        const QList<HVPlatformMenuQt*> menus =
            c.menuOwner->findChildren<HVPlatformMenuQt*>(QString(), Qt::FindDirectChildrenOnly);
        // Children are listed in the order they were added, so the last should be the new menu.
        // Without this check the comparison could set a menu against itself.
        ASSERT_NE(menus.last(), made) << c.mode;
        EXPECT_EQ(menu_face(menus.last()), menu_face(made)) << c.mode;
    }
}

// A menu deleted with something else is not made again, made on demand or not.
TEST(GestureMenu, AMenuDeletedElsewhereStaysGone) {
    for (const bool onDemand : {false, true}) {
        QWidget owner;
        HVGestureHandlerQt handler(0, &owner, onDemand);
        // For the on-demand handler this call first makes the menu and then deletes it. The
        // handler therefore has to keep "not made yet" apart from "made and gone", since only the
        // first may create one.
        delete handler.menu();
        EXPECT_EQ(handler.menu(), nullptr) << onDemand;
        EXPECT_TRUE(handler.show_menu_at(QPoint(1, 1), false));
        EXPECT_EQ(handler.menu(), nullptr) << onDemand;
    }
}

// Without an owner the menu is a window of its own, made on demand or not;
// an owner gone before the first ask leaves none.
TEST(GestureMenu, OnDemandWithoutAnOwnerOrWithOneGone) {
    HVGestureHandlerQt alone(1, nullptr, true);
    ASSERT_NE(alone.menu(), nullptr);
    EXPECT_EQ(alone.menu()->parentWidget(), nullptr);
    // Here an owner was given and has died, unlike the handler above that never had one. Both look
    // like a null owner when the menu is asked for, yet only the handler without an owner may make
    // a window of its own.
    auto* owner = new QWidget();
    HVGestureHandlerQt handler(0, owner, true);
    delete owner;
    EXPECT_EQ(handler.menu(), nullptr);
    EXPECT_TRUE(handler.show_menu_at(QPoint(1, 1), false));
}

TEST(GestureParent, PassSwipeToTheNearestHandler) {
    // The widgets are nested top, plain, inner, leaf, and only top and inner are handlers.
    GestureWidget top(true);
    QWidget plain(&top);
    GestureWidget inner(true, &plain);
    QWidget leaf(&inner);
    HVSwipeGesture gesture;
    gesture.m_horizontal = HVSwipeGesture::Left;
    // The search starts above the widget passed in, so top, which has no parent, finds nobody
    // although it is a handler itself.
    EXPECT_FALSE(HVGestureHandlerQt::pass_swipe_to_parent(&top, &gesture));
    EXPECT_TRUE(HVGestureHandlerQt::pass_swipe_to_parent(&leaf, &gesture));
    EXPECT_EQ(inner.swipes, std::vector<std::string>{"left"});
    // The nearest handler ends the search: inner took the swipe, so top must not see it.
    EXPECT_TRUE(top.swipes.empty());
    EXPECT_TRUE(HVGestureHandlerQt::pass_swipe_to_parent(&inner, &gesture));
    EXPECT_EQ(top.swipes, std::vector<std::string>{"left"});
    top.consumeSwipe = false;
    // The plain widget's parent is top, which now declines. The result is the handler's own
    // answer, so false can mean either declined or no handler found.
    EXPECT_FALSE(HVGestureHandlerQt::pass_swipe_to_parent(&plain, &gesture));
    QWidget alone;
    EXPECT_FALSE(HVGestureHandlerQt::pass_swipe_to_parent(&alone, &gesture));
}

TEST(GestureParent, DefaultSwipeDeclines) {
    QWidget window;
    HVGestureHandlerQt handler(0, &window);
    HVSwipeGesture gesture;
    // A handler that does not override swipe reports it as not handled.
    EXPECT_FALSE(handler.swipe(&gesture));
}

}  // namespace
