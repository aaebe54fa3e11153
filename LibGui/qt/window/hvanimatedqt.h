#ifndef HVANIMATEDQT_H
#define HVANIMATEDQT_H

#include <QPropertyAnimation>
#include <QRect>

#include <iosfwd>

class QWidget;

// Mix-in of every dialog and page that a widget manager places inside a
// window: the placement state, the manager's flags and the animated moves.
//
// Placement states: 0 idle, 1 closing, 2 hidden, 3 lowered, 4 open, 5 placed.
// Animation modes: 0 no move animated, 1 inward moves only, 2 outward moves
// only, anything else all moves. Directions: 0 down, 1 up, 2 right, 3 left.
class HVAnimatedQt {
public:
    enum State { StateIdle = 0, StateClosing = 1, StateHidden = 2, StateLowered = 3, StateOpen = 4, StatePlaced = 5 };
    enum Direction { DirectionDown = 0, DirectionUp = 1, DirectionRight = 2, DirectionLeft = 3 };

    HVAnimatedQt();
    virtual ~HVAnimatedQt();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    // The widget that is moved; null in the base.
    virtual QWidget* widget();
    // The widget has arrived in its place: shown and open.
    virtual int opened();
    virtual int update_data();
    virtual int update_display();
    virtual int update_other();
    // Reported by a manager holding more than one widget while this one is on top.
    virtual bool keeps_menus_enabled();

    // The next HVAnimatedQt built takes mode as its animation mode.
    static void push_open_mode(int mode);

    bool is_closing() const { return m_closing; }
    // A closing widget never opens again.
    void set_closing() { m_closing = true; }
    bool is_full_width() const { return m_fullWidth; }
    void set_full_width(bool fullWidth) { m_fullWidth = fullWidth; }
    bool is_replace() const { return m_replace; }
    void set_replace(bool replace) { m_replace = replace; }
    bool is_auto_close() const { return m_autoClose; }
    void set_auto_close(bool autoClose) { m_autoClose = autoClose; }
    int state() const { return m_state; }
    int mode() const { return m_mode; }

    // Every move's end comes through this animation's finished().
    QPropertyAnimation* animation() { return &m_animation; }
    bool is_moving() const { return m_animation.state() == QAbstractAnimation::Running; }

    int slide_in(const QRect& target, int direction);
    int move_to(const QRect& target);
    int slide_off(int direction);
    int start_close_animation(int direction);
    int place_behind(const QRect& target);

    int hide_widget();
    int lower_widget();
    int sync_state();

    HVAnimatedQt(const HVAnimatedQt&) = delete;
    HVAnimatedQt& operator=(const HVAnimatedQt&) = delete;

private:
    void animate_geometry(const QRect& from, const QRect& to, bool outward);
    bool jumps(bool outward) const;

    QPropertyAnimation m_animation;
    bool m_closing;
    int m_state;
    bool m_fullWidth;
    bool m_replace;
    bool m_autoClose;
    int m_mode;
};

#endif
