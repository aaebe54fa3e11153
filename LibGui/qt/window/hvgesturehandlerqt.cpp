// The gesture mix-in: tap-and-hold, double tap and swipe turned into calls, and the pop-up
// edit menu.
#include "LibGui/qt/window/hvgesturehandlerqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdateclock.h"
#include "LibGui/qt/window/hvplatformmenuqt.h"
#include "LibGui/qt/window/hvswipegesture.h"
#include "LibGui/qt/window/hvqtapp.h"

#include <QDateTime>
#include <QGestureEvent>
#include <QWidget>

namespace {

// Sorts a Qt gesture event into hold, tap or swipe and passes it to a virtual method that a widget
// can override. handle_gesture() tries a hold first, or else a tap if allowed, and goes on to the
// swipe when that was not taken. Holds and finished taps share m_lastTap, which decides whether
// the next tap counts as a repeat. A gesture is accepted only after its virtual method returned
// true.
const int kRepeatTapMs = 500;

// The gesture's own point where it has one, else the widget's.
QPoint gesture_point(QGesture* gesture, QPoint fallback) {
    if (auto* hold = qobject_cast<QTapAndHoldGesture*>(gesture)) return hold->position().toPoint();
    if (auto* tap = qobject_cast<QTapGesture*>(gesture)) return tap->position().toPoint();
    return fallback;
}

bool accepted(QGestureEvent* event, QGesture* gesture) {
    // Qt keeps acceptance for each gesture apart from the event's own flag, so both are set.
    event->accept(gesture);
    event->accept();
    return true;
}

}  // namespace

HVGestureHandlerQt::HVGestureHandlerQt(int mode, QWidget* owner, bool onDemand)
    : m_mode(mode), m_ownerGiven(owner != nullptr), m_owner(owner), m_menuMade(false), m_menuEnabled(true) {
    // During construction a virtual call stays in this class: menu() runs the empty menu_made()
    // here, and an override is reached only for a menu made later.
    if (!onDemand) menu();
}

HVGestureHandlerQt::~HVGestureHandlerQt() {
    delete m_menu.data();
}

std::ostream& HVGestureHandlerQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVGestureHandlerQt", &out, indent);
    d.add("m_lastTap", m_lastTap.isValid() ? m_lastTap.toString("hh:mm:ss.zzz").toStdString() : "-1");
    d.add("m_menuEnabled", dump_text(m_menuEnabled));
    return out;
}

bool HVGestureHandlerQt::swipe(HVSwipeGesture*) {
    return false;
}

bool HVGestureHandlerQt::tap_and_hold(QPoint position, bool hasSelection) {
    return show_menu_at(position, hasSelection);
}

bool HVGestureHandlerQt::double_tap(QPoint position, bool hasSelection) {
    return show_menu_at(position, hasSelection);
}

bool HVGestureHandlerQt::handle_gesture(QEvent* event, QPoint position, bool allowTap, bool hasSelection) {
    if (event->type() != QEvent::Gesture) return false;
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (QGesture* hold = gestures->gesture(Qt::TapAndHoldGesture)) {
        // Noted before tap_and_hold() is asked, so a refused hold also starts the interval for the
        // next tap.
        m_lastTap = current_time();
        if (tap_and_hold(gesture_point(hold, position), hasSelection)) return accepted(gestures, hold);
    } else if (allowTap && handle_tap(gestures, position, hasSelection)) {
        return true;
    }
    return handle_swipe(gestures);
}

bool HVGestureHandlerQt::handle_tap(QGestureEvent* event, QPoint position, bool hasSelection) {
    QGesture* tap = event->gesture(Qt::TapGesture);
    if (tap == nullptr || tap->state() != Qt::GestureFinished) return false;
    // The old time is saved because m_lastTap moves on even when the tap is no repeat. With taps
    // at 0, 400 and 950 ms the second is refused, as 500 is not before 400, and the third passes,
    // as 400 + 500 is before 950.
    const QTime previous = m_lastTap;
    m_lastTap = current_time();
    // Deliberately later than 500 ms, wrapping at midnight as QTime does.
    if (!previous.isValid() || !(previous.addMSecs(kRepeatTapMs) < m_lastTap)) return false;
    return double_tap(gesture_point(tap, position), hasSelection) && accepted(event, tap);
}

bool HVGestureHandlerQt::handle_swipe(QGestureEvent* event) {
    QGesture* gesture = event->gesture(swipe_gesture_type);
    auto* swipeGesture = qobject_cast<HVSwipeGesture*>(gesture);
    // A missing gesture casts to null, so the first test also guards gesture->state().
    if (swipeGesture == nullptr || gesture->state() != Qt::GestureFinished) return false;
    return swipe(swipeGesture) && accepted(event, gesture);
}

bool HVGestureHandlerQt::show_menu_at(QPoint position, bool hasSelection) {
    if (m_menuEnabled && menu()) m_menu->show_at(position, hasSelection);
    return true;
}

void HVGestureHandlerQt::set_menu_enabled(bool enabled) {
    m_menuEnabled = enabled;
}

bool HVGestureHandlerQt::is_menu_enabled() const {
    return m_menuEnabled;
}

// Made once: a menu its owner took with it is not made again.
HVPlatformMenuQt* HVGestureHandlerQt::menu() const {
    // An owner that was given but has since been deleted gets no menu; with none given, the menu
    // is made without a parent.
    const bool make = !m_menuMade && (m_owner || !m_ownerGiven);
    if (make) m_menu = new HVPlatformMenuQt(m_mode, m_owner);
    // Set before menu_made(), so that an override calling menu() gets this menu back instead of
    // making another.
    m_menuMade = true;
    if (make) menu_made(*m_menu);
    return m_menu.data();
}

void HVGestureHandlerQt::menu_made(HVPlatformMenuQt& /*made*/) const {}

bool HVGestureHandlerQt::pass_swipe_to_parent(QWidget* self, HVSwipeGesture* gesture) {
    for (QWidget* up = self != nullptr ? self->parentWidget() : nullptr; up != nullptr; up = up->parentWidget()) {
        // The mix-in is no QObject, so reaching it from a QWidget takes dynamic_cast. The search
        // ends at the first ancestor that has it, even if its swipe() returns false.
        if (auto* handler = dynamic_cast<HVGestureHandlerQt*>(up)) return handler->swipe(gesture);
    }
    return false;
}

QTime HVGestureHandlerQt::current_time() {
    const long long ms = HVDateClock::current().ticks() / (HVDateClock::kTicksPerSecond / 1000);
    return QDateTime::fromMSecsSinceEpoch(ms).time();
}
