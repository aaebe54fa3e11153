// The page base: its container, swipes as signals, and refreshes forwarded to its window.
#include "LibGui/qt/window/hvwidgetqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QEvent>
#include <QMetaMethod>

namespace {
const int kReadOnlyGestures = 0;

int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }
}  // namespace

// The menu is made when first asked for: most pages never show one.
HVWidgetQt::HVWidgetQt(QWidget* parent)
    : QWidget(parent),
      HVGestureHandlerQt(kReadOnlyGestures, parent, true),
      m_contained(false),
      m_ownerWindow(nullptr) {}

HVWidgetQt::~HVWidgetQt() = default;

QWidget* HVWidgetQt::owner_window() { return m_ownerWindow ? m_ownerWindow : QWidget::window(); }

bool HVWidgetQt::can_apply() { return true; }

int HVWidgetQt::apply(bool /*ok*/) { return HVErrC_ok; }

int HVWidgetQt::cancel_changes() { return HVErrC_ok; }

std::ostream& HVWidgetQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVWidgetQt", &out, indent);
    return d.flush();
}

QWidget* HVWidgetQt::widget() { return this; }

void HVWidgetQt::grab_swipe_gesture(QWidget* /*w*/) {
    // The program's swipe is grabbed only under the touch layout, which this
    // build does not have.
}

void HVWidgetQt::set_container(bool contained, QWidget* owner) {
    m_contained = contained;
    m_ownerWindow = owner;
}

bool HVWidgetQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), hasFocus(), false)) return true;
    return QWidget::event(event);
}

bool HVWidgetQt::emit_if_connected(void (HVWidgetQt::*emitter)()) {
    if (!isSignalConnected(QMetaMethod::fromSignal(emitter))) return false;
    (this->*emitter)();
    return true;
}

bool HVWidgetQt::swipe(HVSwipeGesture* gesture) {
    void (HVWidgetQt::*emitter)() = nullptr;
    if (gesture->is_left()) {
        emitter = &HVWidgetQt::swipe_left;
    } else if (gesture->is_right()) {
        emitter = &HVWidgetQt::swipe_right;
    } else if (gesture->is_up()) {
        emitter = &HVWidgetQt::swipe_up;
    } else if (gesture->is_down()) {
        emitter = &HVWidgetQt::swipe_down;
    } else {
        return false;
    }
    if (emit_if_connected(emitter)) return false;
    return pass_swipe_to_parent(this, gesture);
}

HVWindowQt* HVWidgetQt::forward_window() {
    auto* target = dynamic_cast<HVWindowQt*>(QWidget::window());
    return target == static_cast<HVWindowQt*>(this) ? nullptr : target;
}

// A main window or a dialog redraws at the same level; any other window runs
// its whole level, forced. Within the window's own pass of the level, which
// ran the window's part first, the page has nothing to add.
int HVWidgetQt::forward_level(int (HVWindowQt::*level)(), int (HVWindowQt::*levelAll)(bool)) {
    HVWindowQt* target = forward_window();
    if (!target || target->embedded_level() == level) return HVErrC_ok;
    QWidget* w = QWidget::window();
    const bool direct = qobject_cast<HVMainWindowQt*>(w) || qobject_cast<HVDialogQt*>(w);
    return traced(direct ? (target->*level)() : (target->*levelAll)(true), HV_LOCATION);
}

int HVWidgetQt::forward_all(bool force, int (HVWindowQt::*levelAll)(bool), int (HVWidgetQt::*own)()) {
    if (HVWindowQt* target = forward_window()) return traced((target->*levelAll)(force), HV_LOCATION);
    return (this->*own)();
}

int HVWidgetQt::update_data() { return update_display_all(false); }

int HVWidgetQt::update_display() { return forward_level(&HVWindowQt::update_display, &HVWindowQt::update_display_all); }

int HVWidgetQt::update_other() { return forward_level(&HVWindowQt::update_other, &HVWindowQt::update_other_all); }

int HVWidgetQt::update_data_all(bool force) {
    return forward_all(force, &HVWindowQt::update_data_all, &HVWidgetQt::update_data);
}

int HVWidgetQt::update_display_all(bool force) {
    return forward_all(force, &HVWindowQt::update_display_all, &HVWidgetQt::update_display);
}

int HVWidgetQt::update_other_all(bool force) {
    return forward_all(force, &HVWindowQt::update_other_all, &HVWidgetQt::update_other);
}

void HVWidgetQt::request_update() {
    HVWindowQt* target = dynamic_cast<HVWindowQt*>(m_ownerWindow);
    if (!m_ownerWindow) {
        target = HVMainWindowQt::find_main_window(this);
        if (!target) target = HVDialogQt::find_dialog(this);
    }
    if (target) target->request_update();
}
