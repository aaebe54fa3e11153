#ifndef HVSWIPEGESTURE_H
#define HVSWIPEGESTURE_H

#include <QGesture>
#include <QPoint>

#include <iosfwd>

// The program's own swipe: at most one direction set at a time, on the axis
// along which the finger has moved farthest from where it went down.
class HVSwipeGesture : public QGesture {
    Q_OBJECT
public:
    enum Direction { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    enum Phase { Idle = 0, Begun = 1, Moving = 2 };

    explicit HVSwipeGesture(QObject* parent = nullptr);
    ~HVSwipeGesture() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // Qt's first custom gesture type.
    virtual int gesture_type() const;

    void clear();

    bool is_left() const { return m_horizontal == Left; }
    bool is_right() const { return m_horizontal == Right; }
    bool is_up() const { return m_vertical == Up; }
    bool is_down() const { return m_vertical == Down; }

    int m_horizontal;
    int m_vertical;
    // Screen coordinates of where the swipe last completed a step.
    QPoint m_lastPoint;
    QPoint m_startPoint;
    int m_phase;
};

#endif
