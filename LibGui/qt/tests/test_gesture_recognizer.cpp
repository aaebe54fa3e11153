// The swipe recogniser, fed constructed touch events.
#include "LibGui/qt/window/hvswipegesture.h"
#include "LibGui/qt/window/hvswipegesturerecognizer.h"
#include "LibGui/qt/tests/gesturetestsupport.h"

#include <QGesture>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

namespace {

typedef QGestureRecognizer::Result Result;

using gesturetest::touch_device;

// One touch event: the points' screen positions, all started at start.
struct Touch {
    QEvent::Type type;
    std::vector<QPointF> points;
};

// Builds a touch event from the given screen positions and returns the recogniser's verdict. Every
// point is marked as moved, even for a begin or an end, so only the event type tells the phases
// apart. No watched object is passed.
Result feed(HVSwipeGestureRecognizer& recognizer, QGesture* gesture, const Touch& touch, QPointF start) {
    QList<QTouchEvent::TouchPoint> points;
    int id = 0;
    for (const QPointF& at : touch.points) {
        // Points get the ids 0, 1 and so on, so two positions in one touch stand for two fingers.
        QTouchEvent::TouchPoint point(id++);
        point.setStartScreenPos(start);
        point.setScreenPos(at);
        point.setState(Qt::TouchPointMoved);
        points.append(point);
    }
    QTouchEvent event(touch.type, touch_device(), Qt::NoModifier, Qt::TouchPointMoved, points);
    return recognizer.recognize(gesture, nullptr, &event);
}

const QEvent::Type B = QEvent::TouchBegin;
const QEvent::Type U = QEvent::TouchUpdate;
const QEvent::Type E = QEvent::TouchEnd;

// A sequence of touches with the result expected after each, and the direction left at the end. In
// the numbers used here, horizontal is 1 for left and 2 for right, vertical is 3 for up and 4 for
// down, and 0 means not set.
struct Case {
    const char* name;
    std::vector<Touch> touches;
    std::vector<Result> results;
    int horizontal;
    int vertical;
};

// Every sequence starts at (100, 100); the gesture is fresh (not yet started
// by Qt), so a pending move stays MayBeGesture and an end cancels.
TEST(SwipeRecognizer, Sequences) {
    // Distances run from the last step, not from the start: after a step to 160, a move to 220 is
    // 60 more. They are cut to whole numbers before the test for more than 50, so 150.9 - 100
    // gives 50 and no step, while 151.0 gives 51 and steps. Once right is set, 160 to 153 is 7
    // back and cancels, while 160 to 154 is 6 back and is tolerated.
    const Case cases[] = {
        {"begin", {{B, {{100, 100}}}}, {QGestureRecognizer::MayBeGesture}, 0, 0},
        {"update without begin", {{U, {{200, 100}}}}, {QGestureRecognizer::CancelGesture}, 0, 0},
        {"exactly 50 does not step",
         {{B, {{100, 100}}}, {U, {{150, 100}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::MayBeGesture},
         0,
         0},
        {"51 steps right",
         {{B, {{100, 100}}}, {U, {{151, 100}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture},
         2,
         0},
        {"51 left", {{B, {{100, 100}}}, {U, {{49, 100}}}}, {QGestureRecognizer::MayBeGesture,
                                                           QGestureRecognizer::TriggerGesture}, 1, 0},
        {"up", {{B, {{100, 100}}}, {U, {{102, 40}}}}, {QGestureRecognizer::MayBeGesture,
                                                      QGestureRecognizer::TriggerGesture}, 0, 3},
        {"fractions truncate towards zero",
         {{B, {{100, 100}}}, {U, {{150.9, 100}}}, {U, {{151.0, 100}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture},
         2,
         0},
        {"right then left cancels",
         {{B, {{100, 100}}}, {U, {{160, 100}}}, {U, {{100, 100}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture, QGestureRecognizer::CancelGesture},
         0,
         3},
        {"right then more right",
         {{B, {{100, 100}}}, {U, {{160, 103}}}, {U, {{220, 98}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture, QGestureRecognizer::TriggerGesture},
         2,
         0},
        {"a step 7 against the set direction cancels",
         {{B, {{100, 100}}}, {U, {{160, 100}}}, {U, {{153, 155}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture, QGestureRecognizer::CancelGesture},
         0,
         4},
        {"a step 6 against does not",
         {{B, {{100, 100}}}, {U, {{160, 100}}}, {U, {{154, 200}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture, QGestureRecognizer::TriggerGesture},
         0,
         4},
        {"diagonal keeps the vertical",
         {{B, {{100, 100}}}, {U, {{160, 160}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::TriggerGesture},
         0,
         4},
        {"second finger cancels",
         {{B, {{100, 100}}}, {U, {{160, 100}, {300, 300}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::CancelGesture},
         0,
         0},
        {"end before any step cancels",
         {{B, {{100, 100}}}, {U, {{120, 100}}}, {E, {{120, 100}}}},
         {QGestureRecognizer::MayBeGesture, QGestureRecognizer::MayBeGesture, QGestureRecognizer::CancelGesture},
         0,
         0},
    };
    for (const Case& c : cases) {
        // Both are new for each case, since the gesture carries direction and last point from one
        // touch to the next.
        HVSwipeGestureRecognizer recognizer;
        HVSwipeGesture gesture;
        // The loop below indexes both lists with one counter, so a row with unequal lengths must
        // stop here.
        ASSERT_EQ(c.touches.size(), c.results.size()) << c.name;
        for (size_t i = 0; i < c.touches.size(); ++i)
            EXPECT_EQ(feed(recognizer, &gesture, c.touches[i], QPointF(100, 100)), c.results[i]) << c.name << " " << i;
        // The direction is checked after cancelled sequences too. With a second finger both values
        // stay 0 although the first point moved 60, so the cancel comes before any step is taken.
        EXPECT_EQ(gesture.m_horizontal, c.horizontal) << c.name;
        EXPECT_EQ(gesture.m_vertical, c.vertical) << c.name;
    }
}

TEST(SwipeRecognizer, StepMovesTheLastPoint) {
    HVSwipeGestureRecognizer recognizer;
    HVSwipeGesture gesture;
    feed(recognizer, &gesture, {B, {{100, 100}}}, QPointF(100, 100));
    EXPECT_EQ(gesture.m_phase, HVSwipeGesture::Begun);
    // A move of 30 changes the phase but is no step, so the last point stays at the start and the
    // next distance is still measured from there.
    feed(recognizer, &gesture, {U, {{130, 100}}}, QPointF(100, 100));
    EXPECT_EQ(gesture.m_phase, HVSwipeGesture::Moving);
    EXPECT_EQ(gesture.m_lastPoint, QPoint(100, 100));
    EXPECT_EQ(gesture.m_startPoint, QPoint(100, 100));
    // The distance from 100 to 170.6 is over 50 and makes a step. The new last point is rounded,
    // to 171 and 101, unlike the distances, which are cut. The start point does not move.
    feed(recognizer, &gesture, {U, {{170.6, 101.2}}}, QPointF(100, 100));
    EXPECT_EQ(gesture.m_lastPoint, QPoint(171, 101));
    EXPECT_EQ(gesture.m_startPoint, QPoint(100, 100));
    EXPECT_TRUE(gesture.is_right());
    EXPECT_FALSE(gesture.is_left() || gesture.is_up() || gesture.is_down());
}

TEST(SwipeRecognizer, OtherStatesAndEventsAreIgnored) {
    HVSwipeGestureRecognizer recognizer;
    QGesture plain;
    // A touch begin would normally get MayBeGesture; it is ignored here only because the gesture
    // is not a swipe gesture.
    EXPECT_EQ(feed(recognizer, &plain, {B, {{100, 100}}}, QPointF(100, 100)), QGestureRecognizer::Ignore);
    HVSwipeGesture gesture;
    QEvent other(QEvent::MouseMove);
    EXPECT_EQ(recognizer.recognize(&gesture, nullptr, &other), QGestureRecognizer::Ignore);
    // The ignored event must leave the gesture as it was, still waiting for a touch to begin.
    EXPECT_EQ(gesture.m_phase, HVSwipeGesture::Idle);
}

TEST(SwipeRecognizer, CreateAndReset) {
    HVSwipeGestureRecognizer recognizer;
    QWidget widget;
    // The caller owns the gesture that create returns, hence the unique_ptr.
    std::unique_ptr<QGesture> made(recognizer.create(&widget));
    // Without this attribute Qt would not deliver touch events to the widget, so create has to set
    // it on its target.
    EXPECT_TRUE(widget.testAttribute(Qt::WA_AcceptTouchEvents));
    auto* swipe = qobject_cast<HVSwipeGesture*>(made.get());
    ASSERT_NE(swipe, nullptr);
    EXPECT_EQ(swipe->gesture_type(), 256);
    // A target that is no widget has no such attribute to set, but must still get a swipe gesture.
    QObject notWidget;
    std::unique_ptr<QGesture> plain(recognizer.create(&notWidget));
    EXPECT_NE(qobject_cast<HVSwipeGesture*>(plain.get()), nullptr);

    feed(recognizer, swipe, {B, {{100, 100}}}, QPointF(100, 100));
    // A step of 60 to the left fills the direction, both points and the phase, so the reset below
    // has something to clear.
    feed(recognizer, swipe, {U, {{40, 100}}}, QPointF(100, 100));
    ASSERT_TRUE(swipe->is_left());
    recognizer.reset(swipe);
    EXPECT_EQ(swipe->m_horizontal, 0);
    EXPECT_EQ(swipe->m_vertical, 0);
    EXPECT_EQ(swipe->m_lastPoint, QPoint(0, 0));
    EXPECT_EQ(swipe->m_startPoint, QPoint(0, 0));
    // Phase 0 is also what a new gesture prints in its dump, so a reset gesture can be used again
    // like a fresh one.
    EXPECT_EQ(swipe->m_phase, 0);
}

TEST(SwipeRecognizer, Dumps) {
    HVSwipeGesture gesture;
    // Only two fields are set, so the dump shows these next to the starting values of the rest.
    // Direction and phase are printed as numbers, points as x,y.
    gesture.m_horizontal = 2;
    gesture.m_lastPoint = QPoint(3, 4);
    std::ostringstream out;
    gesture.dump(out, 0);
    EXPECT_EQ(out.str(), "HVSwipeGesture\n"
                         " horizontal: 2\n"
                         " vertical:   0\n"
                         " lastPoint:  3,4\n"
                         " startPoint: 0,0\n"
                         " phase:      0\n");
    std::ostringstream recognizerOut;
    HVSwipeGestureRecognizer().dump(recognizerOut, 0);
    // The recogniser's dump is its name alone, while a gesture's dump lists direction, points and
    // phase.
    EXPECT_EQ(recognizerOut.str(), "HVSwipeGestureRecognizer\n");
}

}  // namespace
