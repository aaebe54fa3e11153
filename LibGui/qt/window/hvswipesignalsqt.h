#ifndef HVSWIPESIGNALSQT_H
#define HVSWIPESIGNALSQT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QMetaMethod>

// The swipe of a widget with the four swipe signals: the signal of the first
// direction (left, right, up, down) is emitted when something listens to it,
// else the swipe goes to the nearest enclosing handler. A swipe without
// direction is taken. connected is the widget's own isSignalConnected, which
// only the widget may call.
template <class W, class Connected>
bool emit_swipe_or_pass(W* widget, HVSwipeGesture* gesture, Connected connected) {
    void (W::*signal)() = nullptr;
    if (gesture->is_left()) {
        signal = &W::swipe_left;
    } else if (gesture->is_right()) {
        signal = &W::swipe_right;
    } else if (gesture->is_up()) {
        signal = &W::swipe_up;
    } else if (gesture->is_down()) {
        signal = &W::swipe_down;
    } else {
        return true;
    }
    if (!connected(QMetaMethod::fromSignal(signal))) return HVGestureHandlerQt::pass_swipe_to_parent(widget, gesture);
    (widget->*signal)();
    return true;
}

#endif
