// The placement states of a managed dialog or page and its animated moves: sliding in,
// sliding off, moving, hiding and lowering.
#include "LibGui/qt/window/hvanimatedqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <QWidget>

#include <vector>

namespace {
const int kMoveMs = 250;
// A jump still runs the animation briefly so that its finished() comes.
const int kJumpMs = 1;
const int kDefaultMode = 3;

// Modes pushed for the next animated widgets built, the last one first.
std::vector<int>& pending_modes() {
    static std::vector<int> modes;
    return modes;
}

int take_pending_mode() {
    std::vector<int>& modes = pending_modes();
    if (modes.empty()) return kDefaultMode;
    const int mode = modes.back();
    modes.pop_back();
    return mode;
}

// The rectangle moved by dx, dy, its size kept.
QRect shifted(const QRect& r, int dx, int dy) { return r.translated(dx, dy); }

// Where a widget leaving towards direction ends. Only leaving to the left
// differs between the moves: leftGap is +2 for a slide off, -2 for a close.
QRect away(const QRect& r, int direction, int leftGap) {
    switch (direction) {
    case HVAnimatedQt::DirectionLeft: return shifted(r, -r.width() + leftGap, 0);
    case HVAnimatedQt::DirectionRight: return shifted(r, r.width() - 2, 0);
    case HVAnimatedQt::DirectionDown: return shifted(r, 0, r.height() - 2);
    default: return shifted(r, 0, -r.height() - 2);
    }
}
}  // namespace

HVAnimatedQt::HVAnimatedQt()
    : m_closing(false),
      m_state(StateIdle),
      m_fullWidth(false),
      m_replace(false),
      m_autoClose(false),
      m_mode(take_pending_mode()) {}

HVAnimatedQt::~HVAnimatedQt() = default;

std::ostream& HVAnimatedQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVAnimatedQt", &out, indent);
    d.add("m_closing", dump_text(m_closing));
    d.add("m_replace", dump_text(m_replace));
    d.add("m_autoClose", dump_text(m_autoClose));
    d.add("m_mode", dump_text(m_mode));
    return d.flush();
}

QWidget* HVAnimatedQt::widget() { return nullptr; }

int HVAnimatedQt::opened() {
    if (QWidget* w = widget()) w->show();
    m_state = StateOpen;
    return HVErrC_ok;
}

int HVAnimatedQt::update_data() { return HVErrC_ok; }

int HVAnimatedQt::update_display() { return HVErrC_ok; }

int HVAnimatedQt::update_other() { return HVErrC_ok; }

bool HVAnimatedQt::keeps_menus_enabled() { return false; }

void HVAnimatedQt::push_open_mode(int mode) { pending_modes().push_back(mode); }

bool HVAnimatedQt::jumps(bool outward) const {
    return m_mode == 0 || (m_mode == 1 && outward) || (m_mode == 2 && !outward);
}

void HVAnimatedQt::animate_geometry(const QRect& from, const QRect& to, bool outward) {
    QWidget* w = widget();
    if (!w) return;
    const bool jump = jumps(outward);
    const QRect start = jump ? to : from;
    w->setGeometry(start);
    w->show();
    // A move started while another runs takes the same animation over.
    m_animation.stop();
    m_animation.setTargetObject(w);
    m_animation.setPropertyName("geometry");
    m_animation.setDuration(jump ? kJumpMs : kMoveMs);
    m_animation.setStartValue(start);
    m_animation.setEndValue(to);
    m_animation.start(QAbstractAnimation::KeepWhenStopped);
}

int HVAnimatedQt::slide_in(const QRect& target, int direction) {
    QRect from;
    switch (direction) {
    case DirectionLeft: from = shifted(target, target.width(), 0); break;
    case DirectionRight: from = shifted(target, -target.width(), 0); break;
    case DirectionDown: from = shifted(target, 0, -target.height()); break;
    default: from = shifted(target, 0, target.height()); break;
    }
    m_state = StatePlaced;
    animate_geometry(from, target, false);
    return HVErrC_ok;
}

int HVAnimatedQt::move_to(const QRect& target) {
    m_state = StatePlaced;
    if (QWidget* w = widget()) animate_geometry(w->geometry(), target, false);
    return HVErrC_ok;
}

int HVAnimatedQt::slide_off(int direction) {
    m_state = StateLowered;
    if (QWidget* w = widget()) animate_geometry(w->geometry(), away(w->geometry(), direction, 2), true);
    return HVErrC_ok;
}

int HVAnimatedQt::start_close_animation(int direction) {
    m_state = StateClosing;
    if (QWidget* w = widget()) {
        // A layout must not resize the widget while it leaves.
        w->setFixedSize(w->size());
        animate_geometry(w->geometry(), away(w->geometry(), direction, -2), true);
    }
    return HVErrC_ok;
}

int HVAnimatedQt::place_behind(const QRect& target) {
    m_state = StatePlaced;
    if (QWidget* w = widget()) {
        w->setGeometry(target);
        w->show();
        w->lower();
    }
    return HVErrC_ok;
}

int HVAnimatedQt::hide_widget() {
    if (QWidget* w = widget()) w->hide();
    m_state = StateHidden;
    return HVErrC_ok;
}

int HVAnimatedQt::lower_widget() {
    if (QWidget* w = widget()) w->lower();
    m_state = StateLowered;
    return HVErrC_ok;
}

int HVAnimatedQt::sync_state() {
    QWidget* w = widget();
    m_state = w && w->isVisible() ? StateOpen : StateIdle;
    return HVErrC_ok;
}
