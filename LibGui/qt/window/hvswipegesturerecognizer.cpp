// The recogniser that turns single-finger touch moves into swipe steps.
#include "LibGui/qt/window/hvswipegesturerecognizer.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QTouchEvent>
#include <QWidget>

#include <cstdlib>

namespace {

// Follows one finger through Qt's gesture framework. recognize sorts the events by type,
// touch_update measures how far the finger has moved, and take_step turns a long enough move into
// a direction. What must last between events is kept in the gesture, not in the recognizer. A
// TouchBegin has to come first, since an update in the Idle phase that reset leaves behind
// cancels.
const int kStepPixels = 50;
const int kAgainstPixels = 6;

// Stores the direction a step points to; a set direction that flips cancels.
bool flip_cancels(int& stored, int wanted) {
    // Going from None to Left is a first choice and no flip; going from Left to Right is one. The
    // new direction is stored in both cases.
    const bool flipped = stored != HVSwipeGesture::None && stored != wanted;
    stored = wanted;
    return flipped;
}

}  // namespace

HVSwipeGestureRecognizer::HVSwipeGestureRecognizer() {}

HVSwipeGestureRecognizer::~HVSwipeGestureRecognizer() {}

std::ostream& HVSwipeGestureRecognizer::dump(std::ostream& out, int indent) const {
    HVDump d("HVSwipeGestureRecognizer", &out, indent);
    return out;
}

QGesture* HVSwipeGestureRecognizer::create(QObject* target) {
    // Qt delivers touch events to a widget only when it has this attribute.
    if (auto* widget = qobject_cast<QWidget*>(target)) widget->setAttribute(Qt::WA_AcceptTouchEvents);
    return new HVSwipeGesture();
}

void HVSwipeGestureRecognizer::reset(QGesture* state) {
    if (auto* swipe = qobject_cast<HVSwipeGesture*>(state)) swipe->clear();
    QGestureRecognizer::reset(state);
}

QGestureRecognizer::Result HVSwipeGestureRecognizer::recognize(QGesture* state, QObject*, QEvent* event) {
    auto* swipe = qobject_cast<HVSwipeGesture*>(state);
    if (swipe == nullptr) return Ignore;
    switch (event->type()) {
        case QEvent::TouchBegin:
            swipe->m_phase = HVSwipeGesture::Begun;
            return MayBeGesture;
        case QEvent::TouchUpdate:
            return touch_update(swipe, event);
        case QEvent::TouchEnd:
            // The state leaves NoGesture only once a step has triggered, so a finger lifted before
            // its first step cancels instead of finishing.
            return swipe->state() != Qt::NoGesture ? FinishGesture : CancelGesture;
        default:
            return Ignore;
    }
}

QGestureRecognizer::Result HVSwipeGestureRecognizer::touch_update(HVSwipeGesture* swipe, QEvent* event) {
    const auto* touch = static_cast<QTouchEvent*>(event);
    // A second finger cancels even a swipe that is already under way.
    if (swipe->m_phase == HVSwipeGesture::Idle || touch->touchPoints().size() != 1) return CancelGesture;
    swipe->m_phase = HVSwipeGesture::Moving;
    const QTouchEvent::TouchPoint& point = touch->touchPoints().first();
    if (swipe->m_lastPoint.isNull()) swipe->m_lastPoint = point.startScreenPos().toPoint();
    if (swipe->m_startPoint.isNull()) swipe->m_startPoint = point.startScreenPos().toPoint();
    const QPointF now = point.screenPos();
    // dx and dy run from the last completed step and decide whether a new one is due; dx0 and dy0
    // run from the start and decide the axis.
    const int dx = static_cast<int>(now.x() - swipe->m_lastPoint.x());
    const int dy = static_cast<int>(now.y() - swipe->m_lastPoint.y());
    const int dx0 = static_cast<int>(now.x() - swipe->m_startPoint.x());
    const int dy0 = static_cast<int>(now.y() - swipe->m_startPoint.y());
    // Exactly 50 pixels is no step yet, 51 is. The last point then moves up, so the next step
    // needs another 51.
    if (std::abs(dx) > kStepPixels || std::abs(dy) > kStepPixels) {
        swipe->m_lastPoint = now.toPoint();
        return take_step(swipe, dx, dy, dx0, dy0);
    }
    return swipe->state() != Qt::NoGesture ? TriggerGesture : MayBeGesture;
}

QGestureRecognizer::Result HVSwipeGestureRecognizer::take_step(HVSwipeGesture* swipe, int dx, int dy, int dx0,
                                                                int dy0) {
    Result result = TriggerGesture;
    // Moving down, a sideways step with dy = -4 leaves Down alone, while dy = -7 flips it to Up
    // and cancels. An axis at None takes a direction however small its move.
    if (swipe->m_vertical == HVSwipeGesture::None || std::abs(dy) > kAgainstPixels) {
        if (flip_cancels(swipe->m_vertical, dy > 0 ? HVSwipeGesture::Down : HVSwipeGesture::Up))
            result = CancelGesture;
    }
    if (swipe->m_horizontal == HVSwipeGesture::None || std::abs(dx) > kAgainstPixels) {
        if (flip_cancels(swipe->m_horizontal, dx > 0 ? HVSwipeGesture::Right : HVSwipeGesture::Left))
            result = CancelGesture;
    }
    // Only the axis with the longer way from the start keeps its direction: 60 right and 3 down
    // first sets Down and Right, then drops Down. A tie keeps the vertical one.
    if (std::abs(dx0) > std::abs(dy0))
        swipe->m_vertical = HVSwipeGesture::None;
    else
        swipe->m_horizontal = HVSwipeGesture::None;
    return result;
}
