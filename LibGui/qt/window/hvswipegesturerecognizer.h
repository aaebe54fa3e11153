#ifndef HVSWIPEGESTURERECOGNIZER_H
#define HVSWIPEGESTURERECOGNIZER_H

#include <QGestureRecognizer>

#include <iosfwd>

class HVSwipeGesture;

// Turns single-finger touch moves into HVSwipeGesture steps: a step is a move
// of more than 50 pixels; a step more than 6 pixels against a set direction
// cancels the swipe.
class HVSwipeGestureRecognizer : public QGestureRecognizer {
public:
    HVSwipeGestureRecognizer();
    ~HVSwipeGestureRecognizer() override;
    QGesture* create(QObject* target) override;
    Result recognize(QGesture* state, QObject* watched, QEvent* event) override;
    void reset(QGesture* state) override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

private:
    static Result touch_update(HVSwipeGesture* swipe, QEvent* event);
    static Result take_step(HVSwipeGesture* swipe, int dx, int dy, int dx0, int dy0);
};

#endif
