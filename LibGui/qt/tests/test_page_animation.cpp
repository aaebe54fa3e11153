// The animation mix-in: the rectangles of the moves, which modes jump, the
// placement states and the pending open modes.
#include "LibGui/qt/tests/pagetestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QSignalSpy>
#include <QWidget>
#include <memory>

using hvguitest::golden;

namespace {

// Moves a plain child of a shown host.
class Moved : public HVAnimatedQt {
public:
    // The child is created before the host is shown, so it becomes visible together with the host.
    // It starts at x 100 to 400 and y 0 to 400, the rectangle from which the expected ends below
    // are worked out.
    Moved() : child(&host) {
        host.resize(1200, 800);
        host.show();
        child.setGeometry(100, 0, 300, 400);
    }
    // The mix-in reaches the widget it moves through this override; the base returns null, and its
    // moves then have nothing to act on.
    QWidget* widget() override { return &child; }
    // The host must stay declared before the child: it is then constructed first, ready to be the
    // parent, and destroyed last, after the child has detached itself from it.
    QWidget host;
    QWidget child;
};

// A moved widget of a given animation mode.
struct MovedOfMode {
    explicit MovedOfMode(int mode) {
        // The mode has to be pending before the widget is constructed. A plain Moved member would
        // already be built when this body runs, which is why the widget is held by pointer and
        // made afterwards.
        HVAnimatedQt::push_open_mode(mode);
        moved = std::make_unique<Moved>();
    }
    std::unique_ptr<Moved> moved;
};

QRect start_of(HVAnimatedQt& a) { return a.animation()->startValue().toRect(); }
QRect end_of(HVAnimatedQt& a) { return a.animation()->endValue().toRect(); }

// The start is the target shifted by its own width or height. Direction 3 enters from the right,
// 100 + 300 = 400, and 2 from the left, 100 - 300 = -200; 0 comes from above at 0 - 400 and 1 from
// below at 0 + 400.
TEST(Animation, SlideInStartsAgainstItsDirectionByItsOwnExtent) {
    const QRect target(100, 0, 300, 400);
    const struct {
        int direction;
        QRect start;
    } cases[] = {{3, QRect(400, 0, 300, 400)},
                 {2, QRect(-200, 0, 300, 400)},
                 {0, QRect(100, -400, 300, 400)},
                 {1, QRect(100, 400, 300, 400)}};
    for (const auto& c : cases) {
        Moved moved;
        EXPECT_EQ(moved.slide_in(target, c.direction), HVErrC_ok);
        EXPECT_EQ(start_of(moved), c.start) << c.direction;
        EXPECT_EQ(end_of(moved), target) << c.direction;
        EXPECT_EQ(moved.animation()->duration(), 250);
        // The state is read without running the event loop, so it changes when the move is started
        // and not when the animation ends.
        EXPECT_EQ(moved.state(), HVAnimatedQt::StatePlaced);
        EXPECT_TRUE(moved.child.isVisible());
    }
}

// The ends stop two pixels off a full extent. Direction 2 gives 100 + 300 - 2 = 398 and 1 gives 0
// - 400 - 2 = -402. Closing and sliding off share their ends except for direction 3, which ends at
// -202 when closing and at -198 when sliding off.
TEST(Animation, LeavingMovesEndBesideTheWidgetAndKeepItsSize) {
    const struct {
        bool close;
        int direction;
        QRect end;
        int state;
    } cases[] = {{true, 2, QRect(398, 0, 300, 400), HVAnimatedQt::StateClosing},
                 {true, 3, QRect(-202, 0, 300, 400), HVAnimatedQt::StateClosing},
                 {true, 0, QRect(100, 398, 300, 400), HVAnimatedQt::StateClosing},
                 {true, 1, QRect(100, -402, 300, 400), HVAnimatedQt::StateClosing},
                 {false, 3, QRect(-198, 0, 300, 400), HVAnimatedQt::StateLowered},
                 {false, 2, QRect(398, 0, 300, 400), HVAnimatedQt::StateLowered},
                 {false, 0, QRect(100, 398, 300, 400), HVAnimatedQt::StateLowered},
                 {false, 1, QRect(100, -402, 300, 400), HVAnimatedQt::StateLowered}};
    for (const auto& c : cases) {
        Moved moved;
        if (c.close) {
            moved.start_close_animation(c.direction);
        } else {
            moved.slide_off(c.direction);
        }
        EXPECT_EQ(start_of(moved), QRect(100, 0, 300, 400));
        EXPECT_EQ(end_of(moved), c.end) << c.close << " " << c.direction;
        EXPECT_EQ(moved.state(), c.state);
    }
}

// With minimum and maximum equal, neither a layout nor a new geometry can resize the widget while
// it leaves.
TEST(Animation, TheCloseAnimationFixesTheWidgetsSize) {
    Moved moved;
    moved.start_close_animation(2);
    EXPECT_EQ(moved.child.minimumSize(), QSize(300, 400));
    EXPECT_EQ(moved.child.maximumSize(), QSize(300, 400));
}

// A jump is an animation of 1 ms instead of 250 whose start is already the target. Mode 7 behaves
// like 3 in both directions.
TEST(Animation, ModesDecideWhichMovesJump) {
    // mode, inward animated, outward animated
    const struct {
        int mode;
        bool inward;
        bool outward;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {7, true, true}};
    for (const auto& c : cases) {
        MovedOfMode in(c.mode);
        in.moved->slide_in(QRect(100, 0, 300, 400), 3);
        EXPECT_EQ(in.moved->animation()->duration(), c.inward ? 250 : 1) << c.mode;
        EXPECT_EQ(start_of(*in.moved), c.inward ? QRect(400, 0, 300, 400) : QRect(100, 0, 300, 400)) << c.mode;

        // A second widget is needed because each one takes a single pending mode for itself.
        MovedOfMode out(c.mode);
        out.moved->start_close_animation(2);
        EXPECT_EQ(out.moved->animation()->duration(), c.outward ? 250 : 1) << c.mode;
        // A jump puts the widget at once where it ends.
        if (!c.outward) {
            EXPECT_EQ(out.moved->child.geometry(), QRect(398, 0, 300, 400)) << c.mode;
        }
    }
}

TEST(Animation, AJumpStillEndsThroughFinished) {
    MovedOfMode zero(0);
    // The spy is attached before the move so that it cannot miss the signal of so short an
    // animation.
    QSignalSpy finished(zero.moved->animation(), &QAbstractAnimation::finished);
    zero.moved->move_to(QRect(10, 20, 300, 400));
    // The geometry is already final before the event loop runs; only the finished signal comes
    // later.
    EXPECT_EQ(zero.moved->child.geometry(), QRect(10, 20, 300, 400));
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(zero.moved->state(), HVAnimatedQt::StatePlaced);
}

// No mode was pushed, so the widget has mode 3 and the move is animated.
TEST(Animation, AnAnimatedMoveEndsAtItsTarget) {
    Moved moved;
    QSignalSpy finished(moved.animation(), &QAbstractAnimation::finished);
    moved.move_to(QRect(500, 0, 300, 400));
    EXPECT_TRUE(moved.is_moving());
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    EXPECT_EQ(moved.child.geometry(), QRect(500, 0, 300, 400));
    EXPECT_FALSE(moved.is_moving());
}

TEST(Animation, AMoveDuringAnotherTakesTheSameAnimationOver) {
    Moved moved;
    QSignalSpy finished(moved.animation(), &QAbstractAnimation::finished);
    moved.move_to(QRect(500, 0, 300, 400));
    moved.slide_off(3);
    ASSERT_TRUE(finished.wait(hvtest::kEventWaitMs));
    // The second move takes over the running animation, so two moves give one finished signal.
    // Code that waits for a signal per move would hang here.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateLowered);
}

TEST(Animation, StateSteps) {
    Moved moved;
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateIdle);
    EXPECT_EQ(moved.sync_state(), HVErrC_ok);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateOpen);
    EXPECT_EQ(moved.hide_widget(), HVErrC_ok);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateHidden);
    EXPECT_TRUE(moved.child.isHidden());
    // On a visible widget sync_state gave Open; on the hidden one it gives Idle.
    moved.sync_state();
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateIdle);
    EXPECT_EQ(moved.opened(), HVErrC_ok);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateOpen);
    EXPECT_TRUE(moved.child.isVisible());
}

TEST(Animation, LoweringAndPlacingBehindPutTheWidgetUnderItsSiblings) {
    Moved moved;
    QWidget sibling(&moved.host);
    sibling.show();
    // The sibling was created later and already lies above the child, so without this raise the
    // lowering would have nothing to change.
    moved.child.raise();
    EXPECT_EQ(moved.lower_widget(), HVErrC_ok);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StateLowered);
    // Qt keeps child widgets in stacking order, so index 0 is the bottom.
    EXPECT_EQ(moved.host.children().indexOf(&moved.child), 0);

    // Hidden and on top again, the child shows that place_behind both shows and lowers it.
    moved.child.hide();
    moved.child.raise();
    QSignalSpy finished(moved.animation(), &QAbstractAnimation::finished);
    EXPECT_EQ(moved.place_behind(QRect(600, 0, 600, 800)), HVErrC_ok);
    EXPECT_EQ(moved.state(), HVAnimatedQt::StatePlaced);
    EXPECT_EQ(moved.child.geometry(), QRect(600, 0, 600, 800));
    EXPECT_TRUE(moved.child.isVisible());
    EXPECT_EQ(moved.host.children().indexOf(&moved.child), 0);
    EXPECT_FALSE(moved.is_moving());
    // Unlike a jump, this placement runs no animation, so no finished signal may come.
    EXPECT_FALSE(finished.wait(50));
}

// The pending modes form a stack shared by all widgets: 2 goes out first, then 1, and the third
// widget finds none and gets 3. A test that pushes a mode must also build a widget to take it, or
// the mode passes to a later test.
TEST(Animation, PendingModesAreTakenOnePerWidgetLastFirst) {
    HVAnimatedQt::push_open_mode(1);
    HVAnimatedQt::push_open_mode(2);
    Moved first;
    Moved second;
    Moved third;
    EXPECT_EQ(first.mode(), 2);
    EXPECT_EQ(second.mode(), 1);
    EXPECT_EQ(third.mode(), 3);
}

TEST(Animation, FlagsStartClearAndClosingOnlyBecomesTrue) {
    Moved moved;
    EXPECT_FALSE(moved.is_closing());
    EXPECT_FALSE(moved.is_full_width());
    EXPECT_FALSE(moved.is_replace());
    EXPECT_FALSE(moved.is_auto_close());
    EXPECT_FALSE(moved.keeps_menus_enabled());
    moved.set_closing();
    moved.set_full_width(true);
    moved.set_replace(true);
    moved.set_auto_close(true);
    EXPECT_TRUE(moved.is_closing());
    EXPECT_TRUE(moved.is_full_width());
    EXPECT_TRUE(moved.is_replace());
    EXPECT_TRUE(moved.is_auto_close());
}

// Without a widget a move still returns ok, and the state goes on being tracked.
TEST(Animation, TheBaseHasNoWidgetAndItsMovesDoNothing) {
    HVAnimatedQt bare;
    EXPECT_EQ(bare.widget(), nullptr);
    EXPECT_EQ(bare.slide_in(QRect(0, 0, 10, 10), 3), HVErrC_ok);
    EXPECT_FALSE(bare.is_moving());
    EXPECT_EQ(bare.opened(), HVErrC_ok);
    EXPECT_EQ(bare.state(), HVAnimatedQt::StateOpen);
}

TEST(Animation, Dump) {
    HVAnimatedQt::push_open_mode(1);
    Moved moved;
    moved.set_auto_close(true);
    std::ostringstream out;
    moved.dump(out, 0);
    EXPECT_EQ(out.str(), golden("page/animated_dump.txt"));
}

}  // namespace
