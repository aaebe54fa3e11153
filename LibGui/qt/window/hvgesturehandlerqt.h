#ifndef HVGESTUREHANDLERQT_H
#define HVGESTUREHANDLERQT_H

#include <QPoint>
#include <QPointer>
#include <QTime>

#include <iosfwd>

class QEvent;
class QGestureEvent;
class QWidget;
class HVPlatformMenuQt;
class HVSwipeGesture;

// Mix-in of the program's dialogs, pages and controls: turns Qt gesture
// events into tap-and-hold, repeated tap and swipe, and owns the pop-up edit
// menu that the first two show by default.
class HVGestureHandlerQt {
public:
    // mode 0: read-only text menu, 1: editable. The menu becomes a child of
    // owner, made with the handler or, onDemand, when first asked for.
    HVGestureHandlerQt(int mode, QWidget* owner, bool onDemand = false);
    virtual ~HVGestureHandlerQt();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual bool swipe(HVSwipeGesture* gesture);
    virtual bool tap_and_hold(QPoint position, bool hasSelection);
    virtual bool double_tap(QPoint position, bool hasSelection);

    // First thing in the owner's event(): true when a gesture was handled
    // (the event is then accepted), false for the Qt base to handle.
    bool handle_gesture(QEvent* event, QPoint position, bool allowTap, bool hasSelection);
    // Shows the menu when enabled; true either way.
    bool show_menu_at(QPoint position, bool hasSelection);
    void set_menu_enabled(bool enabled);
    bool is_menu_enabled() const;
    HVPlatformMenuQt* menu() const;

    // The swipe of the first ancestor of self that mixes in the handler.
    static bool pass_swipe_to_parent(QWidget* self, HVSwipeGesture* gesture);
    // "Now" of the tap rule, read from the date library's clock.
    static QTime current_time();

    HVGestureHandlerQt(const HVGestureHandlerQt&) = delete;
    HVGestureHandlerQt& operator=(const HVGestureHandlerQt&) = delete;

protected:
    // The menu was just made: a widget that answers its buttons connects
    // them here, so that a menu made on demand is wired as one made at once.
    virtual void menu_made(HVPlatformMenuQt& made) const;

private:
    bool handle_tap(QGestureEvent* event, QPoint position, bool hasSelection);
    bool handle_swipe(QGestureEvent* event);

    // Made when first asked for (most lists never show it); owned, and
    // guarded because an owner's parent may delete it, or the owner, first.
    int m_mode;
    bool m_ownerGiven;
    QPointer<QWidget> m_owner;
    mutable QPointer<HVPlatformMenuQt> m_menu;
    mutable bool m_menuMade;
    QTime m_lastTap;
    bool m_menuEnabled;
};

#endif
