// The scroll area of edit and settings pages: its mode, swipes and the content refitted at
// each resize.
#include "LibGui/qt/widget/hvscrollareaqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibGui/qt/window/hvapplicationqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QScrollBar>

namespace {

// Fits the content widget to the area at each resize and turns swipes into signals. An event
// filter on the application catches the area's own resize and calls fit_content, which goes by
// m_scrollMode: it pins both sides, leaves one side free to scroll through fit_along, or changes
// nothing. Events are offered to the gesture handler before the scroll area gets them, and swipe
// emits the signal for the direction or hands the gesture to the parent when nothing is connected.
const int kUnlimited = 1000000;

}  // namespace

// The menu is made when first asked for: most areas never show one.
HVScrollAreaQt::HVScrollAreaQt(QWidget* parent)
    : QScrollArea(parent), HVGestureHandlerQt(0, parent, true), m_scrollMode(1), m_minimumWidth(0), m_minimumHeight(0) {
    // These policies are the ones set_scroll_mode gives for mode 1, the mode the constructor
    // starts with.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area's own resizes are seen here, ahead of the area's handling.
    if (HVApplicationQt::exists()) qApp->installEventFilter(this);
}

HVScrollAreaQt::~HVScrollAreaQt() {}

std::ostream& HVScrollAreaQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVScrollAreaQt", &out, indent);
    d.add("m_scrollMode", dump_text(m_scrollMode));
    d.add("m_minimumWidth", dump_text(m_minimumWidth));
    d.add("m_minimumHeight", dump_text(m_minimumHeight));
    d.write_line("Base Class");
    return HVGestureHandlerQt::dump(out, indent + 1);
}

void HVScrollAreaQt::set_scroll_mode(int mode, int minimumWidth, int minimumHeight) {
    m_scrollMode = mode;
    m_minimumWidth = minimumWidth;
    m_minimumHeight = minimumHeight;
    setHorizontalScrollBarPolicy(mode == 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(mode == 2 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

bool HVScrollAreaQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), false)) return true;
    if (event->type() == QEvent::ScrollPrepare || event->type() == QEvent::Scroll) event->accept();
    return QScrollArea::event(event);
}

bool HVScrollAreaQt::swipe(HVSwipeGesture* gesture) {
    // One member pointer holds the signal for the direction, so the connection test and the
    // emission below cannot differ.
    void (HVScrollAreaQt::*emitter)() = nullptr;
    if (gesture->is_left()) emitter = &HVScrollAreaQt::swipe_left;
    else if (gesture->is_right()) emitter = &HVScrollAreaQt::swipe_right;
    else if (gesture->is_up()) emitter = &HVScrollAreaQt::swipe_up;
    else if (gesture->is_down()) emitter = &HVScrollAreaQt::swipe_down;
    else return false;
    if (!isSignalConnected(QMetaMethod::fromSignal(emitter))) return pass_swipe_to_parent(this, gesture);
    // Not accepted, so the gesture event goes on after the signal.
    (this->*emitter)();
    return false;
}

bool HVScrollAreaQt::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees the events of other objects too, hence the test for this
    // area. Until a content widget is set there is nothing to fit.
    if (watched == this && event->type() == QEvent::Resize && widget() != nullptr) fit_content();
    return QScrollArea::eventFilter(watched, event);
}

void HVScrollAreaQt::fit_content() {
    if (m_scrollMode == 3) {
        // Equal minimum and maximum sizes pin the content to the area, which leaves nothing to
        // scroll.
        widget()->setMinimumSize(size());
        widget()->setMaximumSize(size());
    } else if (m_scrollMode == 1 || m_scrollMode == 2) {
        fit_along(m_scrollMode == 1);
    }
}

// Mode 1 (vertical) and its mirror image, mode 2: the content spans the area
// across the scrolling direction and is at least the minimum along it.
void HVScrollAreaQt::fit_along(bool vertical) {
    QWidget* content = widget();
    const int across = vertical ? width() : height();
    const int along = vertical ? height() : width();
    const int minimum = vertical ? m_minimumHeight : m_minimumWidth;
    auto setAcross = [&](int low, int high) {
        if (vertical) content->setMinimumWidth(low), content->setMaximumWidth(high);
        else content->setMinimumHeight(low), content->setMaximumHeight(high);
    };
    auto setAlong = [&](int low, int high) {
        if (vertical) content->setMinimumHeight(low), content->setMaximumHeight(high);
        else content->setMinimumWidth(low), content->setMaximumWidth(high);
    };
    // The area is long enough for the minimum, so the content fills it. In mode 1 with a minimum
    // of 500, an area of 400 by 600 gives a content 400 wide and at least 600 high. A minimum of 0
    // skips this branch.
    if (minimum > 0 && along >= minimum) {
        setAlong(along, kUnlimited);
        setAcross(across, across);
        if (along > minimum) {
            // The limits alone would leave a content that is already longer at its old length, so
            // the length is set to the area's directly; position and breadth are kept.
            QRect geometry = content->geometry();
            if (vertical) geometry.setHeight(along);
            else geometry.setWidth(along);
            content->setGeometry(geometry);
        }
        return;
    }
    const QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // A visible scroll bar takes its thickness from the breadth: with a bar 12 wide, an area 400
    // wide leaves 388 for the content. A hidden bar takes nothing.
    const int barSize = bar->isVisible() ? (vertical ? bar->width() : bar->height()) : 0;
    setAcross(across - barSize, across - barSize);
    setAlong(minimum, kUnlimited);
}
