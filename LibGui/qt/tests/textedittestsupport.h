#ifndef TEXTEDITTESTSUPPORT_H
#define TEXTEDITTESTSUPPORT_H

#include "LibGui/qt/window/hvgesturehandlerqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QWidget>

#include <string>
#include <vector>

namespace hvguitest {

// An enclosing widget that handles gestures and records the swipes it is
// passed.
class SwipeRecorder : public QWidget, public HVGestureHandlerQt {
public:
    explicit SwipeRecorder(QWidget* parent = nullptr) : QWidget(parent), HVGestureHandlerQt(0, this) {}
    bool swipe(HVSwipeGesture* gesture) override {
        swipes.push_back(gesture->is_left() ? "left" : gesture->is_right() ? "right"
                         : gesture->is_up() ? "up" : gesture->is_down() ? "down" : "none");
        return true;
    }
    std::vector<std::string> swipes;
};

// A swipe the recogniser would have made: one direction on one axis.
inline void set_swipe(HVSwipeGesture& gesture, int horizontal, int vertical) {
    gesture.m_horizontal = horizontal;
    gesture.m_vertical = vertical;
}

}  // namespace hvguitest

#endif
