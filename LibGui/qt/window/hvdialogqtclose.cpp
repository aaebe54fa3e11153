// The dialog base's closing: close_dialog, the embedded close, swipes, Escape and the close
// events.
#include "LibGui/qt/window/hvdialogqt.h"

#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvswipegesture.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>

int HVDialogQt::close_dialog(int result, bool immediate) {
    try {
        m_result = result;
        set_closing();
        if (!isWindow()) return close_embedded(immediate);
        done(result);
        emit finished_closing(result);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

// The manager is told first, so that it closes what lies above and moves the
// widgets below back; an animated close reports the rest when it ends.
int HVDialogQt::close_embedded(bool immediate) {
    emit start_closing(this);
    if (!immediate && mode() != 0) {
        connect(animation(), &QPropertyAnimation::finished, this, &HVDialogQt::close_complete,
                Qt::UniqueConnection);
        start_close_animation(DirectionRight);
        return HVErrC_ok;
    }
    emit closed_dialog(this);
    done(m_result);
    emit finished_closing(m_result);
    return HVErrC_ok;
}

// The animation is the dialog's for every move: only this close ends here.
void HVDialogQt::close_complete() {
    disconnect(animation(), &QPropertyAnimation::finished, this, &HVDialogQt::close_complete);
    emit closed_dialog(this);
    emit finished_closing(m_result);
    done(m_result);
}

// Marked closing before done(), whose rejected() would otherwise run the Cancel
// handling after the changes were applied.
int HVDialogQt::apply_and_close() {
    try {
        if (is_error(apply(true))) return trace_error(HV_LOCATION);
        m_result = HVErrC_ok;
        set_closing();
        done(HVErrC_ok);
        emit finished_closing(HVErrC_ok);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

void HVDialogQt::dialog_finished(int /*result*/) { emit closed_dialog(this); }

void HVDialogQt::dialog_rejected() {
    if (!is_closing()) emit reject_dialog();
}

void HVDialogQt::swipe_close() {
    if (guard_slot([this] { return apply(true); }, HV_LOCATION) >= 2) return;
    guard_slot([this] { return close_dialog(HVErrC_ok, false); }, HV_LOCATION);
}

bool HVDialogQt::swipe(HVSwipeGesture* gesture) {
    if (gesture->is_left()) {
        emit swipe_left();
    } else if (gesture->is_right()) {
        emit swipe_right();
    } else if (gesture->is_up()) {
        emit swipe_up();
    } else if (gesture->is_down()) {
        emit swipe_down();
    }
    return true;
}

bool HVDialogQt::event(QEvent* event) {
    if (handle_gesture(event, pos(), false, false)) return true;
    return QDialog::event(event);
}

void HVDialogQt::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        emit accept_dialog();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box: the dialog closes even when its geometry cannot be kept; a
// severe failure or a close already under way leaves the Cancel handling out.
void HVDialogQt::closeEvent(QCloseEvent* event) {
    const int severity = guard_slot([this] { return save_geometry(this); }, HV_LOCATION);
    if (severity < 2 && !is_closing()) emit reject_dialog();
    event->accept();
}

void HVDialogQt::hideEvent(QHideEvent* event) {
    guard_slot([this] { return save_geometry(this); }, HV_LOCATION);
    QDialog::hideEvent(event);
}
