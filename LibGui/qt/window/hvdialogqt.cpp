// The dialog base's making and opening: modal or embedded, its background, the first focus.
#include "LibGui/qt/window/hvdialogqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/dialog/hvdialogpartsqt.h"

#include <QMetaMethod>
#include <QScrollArea>

namespace {
const int kOpenedDelayMs = 100;
const char* const kBackgroundColour = "rgba(255,255,255,150)";
}  // namespace

HVDialogQt::HVDialogQt(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags),
      HVGestureHandlerQt(0, parent),
      m_result(HVErrC_ok),
      m_deleteOnClose(true),
      m_restoreGeometry(true) {
    connect_dialog();
}

HVDialogQt::~HVDialogQt() = default;

// Unique connections, so that building the form again does not report twice.
void HVDialogQt::connect_dialog() {
    m_updateTimer.setSingleShot(true);
    connect(this, &QDialog::finished, this, &HVDialogQt::dialog_finished, Qt::UniqueConnection);
    connect(this, &QDialog::rejected, this, &HVDialogQt::dialog_rejected, Qt::UniqueConnection);
    connect(&m_updateTimer, &QTimer::timeout, this, &HVDialogQt::do_update, Qt::UniqueConnection);
}

void HVDialogQt::initialise_dialog() {
    connect_dialog();
    m_result = HVErrC_ok;
}

std::ostream& HVDialogQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVDialogQt", &out, indent);
    d.write_line("Base Class");
    HVWindowQt::dump(out, indent + 1);
    d.write_line("Base Class");
    HVGestureHandlerQt::dump(out, indent + 1);
    d.write_line("Base Class");
    return HVAnimatedQt::dump(out, indent + 1);
}

int HVDialogQt::run_dialog(HVDialogQt* dialog) {
    dialog->apply_delete_on_close();
    return dialog->exec_dialog();
}

HVDialogQt* HVDialogQt::find_dialog(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (auto* dialog = qobject_cast<HVDialogQt*>(at)) return dialog;
    return nullptr;
}

void HVDialogQt::apply_delete_on_close() { setAttribute(Qt::WA_DeleteOnClose, m_deleteOnClose); }

void HVDialogQt::set_background(const std::string& image) {
    set_background_image(this, image);
    apply_background(this, image, kBackgroundColour);
}

// Saved geometry, the first drawing, then open: what both ways of showing a
// top-level dialog do first.
int HVDialogQt::prepare_to_show() {
    if (m_restoreGeometry && is_error(restore_geometry(this))) return trace_error(HV_LOCATION);
    fit_to_screen(this);
    if (is_error(update_display())) return trace_error(HV_LOCATION);
    if (is_error(opened())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Modal before it is first shown: Qt ignores a modality set on a visible
// window, and the opening shows the dialog before exec() would set it.
int HVDialogQt::exec_dialog() {
    setModal(true);
    try {
        if (is_error(prepare_to_show())) return trace_error(HV_LOCATION);
        return QDialog::exec();
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDialogQt::show_dialog() {
    try {
        if (is_error(prepare_to_show())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    setEnabled(true);
    show();
    return HVErrC_ok;
}

int HVDialogQt::hide_dialog() {
    if (is_error(save_geometry(this))) return trace_error(HV_LOCATION);
    hide();
    return HVErrC_ok;
}

bool HVDialogQt::can_apply() { return true; }

int HVDialogQt::apply(bool /*ok*/) { return HVErrC_ok; }

int HVDialogQt::cancel_changes() { return HVErrC_ok; }

QWidget* HVDialogQt::widget() { return this; }

int HVDialogQt::opened() {
    if (is_error(HVAnimatedQt::opened())) return trace_error(HV_LOCATION);
    name_reachable_controls(this);
    setFocus(Qt::OtherFocusReason);
    focus_first_child();
    if (!isSignalConnected(QMetaMethod::fromSignal(&HVDialogQt::swipe_right)))
        connect(this, &HVDialogQt::swipe_right, this, &HVDialogQt::swipe_close);
    emit finish_opening();
    QTimer::singleShot(kOpenedDelayMs, this, &HVDialogQt::finished_opening_100);
    return HVErrC_ok;
}

// The focus chain is circular through the whole window and holds the dialog,
// so the walk ends when it comes back to it. A scroll area only holds the
// page's fields: typing into it goes nowhere, so its first field is taken.
void HVDialogQt::focus_first_child() {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QScrollArea*>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void HVDialogQt::finished_opening_100() {
    guard_slot([this] { return update_display_all(true); }, HV_LOCATION);
    emit finish_opening100();
}

void HVDialogQt::help_called() {}

void HVDialogQt::do_raise() { raise(); }
