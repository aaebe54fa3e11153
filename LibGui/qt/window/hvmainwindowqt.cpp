// The main window base: showing and closing, kept geometry, the delayed refresh, the status strip.
#include "LibGui/qt/window/hvmainwindowqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvappstatusqt.h"
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QToolButton>

namespace {
const int kUpdateDelayMs = 100;
}  // namespace

HVMainWindowQt::HVMainWindowQt(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_statusPage(nullptr) {
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &HVMainWindowQt::do_update_display);
}

HVMainWindowQt::~HVMainWindowQt() = default;

std::ostream& HVMainWindowQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVMainWindowQt", &out, indent);
    return d.flush();
}

int HVMainWindowQt::show_window() {
    if (!isMinimized()) restore_geometry(this);
    fit_to_screen(this);
    const int status = update_display();
    if (is_error(status)) return trace_error(HV_LOCATION);
    show();
    return HVErrC_ok;
}

void HVMainWindowQt::name_more_menus_button(QMenuBar* bar) {
    if (auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button")) more->setAccessibleName(tr("More menus"));
}

void HVMainWindowQt::closeEvent(QCloseEvent* event) {
    save_unless_minimised();
    QMainWindow::closeEvent(event);
}

void HVMainWindowQt::hideEvent(QHideEvent* event) {
    save_unless_minimised();
    QMainWindow::hideEvent(event);
}

// A failing write is shown; the window still closes or hides.
void HVMainWindowQt::save_unless_minimised() {
    if (isMinimized()) return;
    const int status = save_geometry(this);
    if (is_error(status)) display_error_status(status, 2);
}

int HVMainWindowQt::update_data_all(bool force) {
    if (!needs_update() && !force) return HVErrC_ok;
    return run_level(&HVWindowQt::update_data);
}

int HVMainWindowQt::update_display_all(bool force) { return update_level(force, &HVWindowQt::update_display); }

int HVMainWindowQt::update_other_all(bool force) { return update_level(force, &HVWindowQt::update_other); }

// Changed data are reloaded first, and that is the whole pass; otherwise the
// level runs when forced.
int HVMainWindowQt::update_level(bool force, int (HVWindowQt::*level)()) {
    int status = HVErrC_ok;
    if (needs_update()) {
        status = update_data_all(true);
    } else if (force) {
        status = run_level(level);
    }
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

// The window's own level, then the same level of the widgets embedded in it.
int HVMainWindowQt::run_level(int (HVWindowQt::*level)()) {
    int status = (this->*level)();
    if (!is_error(status) && widget_mgr()) {
        HVWindowQt* embedded = widget_mgr();
        // The pages that only forward the level to this window find it run.
        const EmbeddedLevelScope running(*this, level);
        status = (embedded->*level)();
    }
    return is_error(status) ? trace_error(HV_LOCATION) : status;
}

void HVMainWindowQt::request_update() { m_updateTimer.start(kUpdateDelayMs); }

void HVMainWindowQt::do_update_display() {
    const int status = update_display();
    if (is_error(status)) display_error_status(trace_error(HV_LOCATION), 2);
}

void HVMainWindowQt::do_update() {
    const int status = run_level(&HVWindowQt::update_display);
    if (is_error(status)) display_error_status(trace_error(HV_LOCATION), 2);
}

void HVMainWindowQt::do_raise() { raise(); }

HVMainWindowQt* HVMainWindowQt::find_main_window(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (auto* window = qobject_cast<HVMainWindowQt*>(at)) return window;
    return nullptr;
}

// The message is drawn at once, even in the middle of a long operation; user
// input waits, so that no click starts a command in the middle of a save.
void HVMainWindowQt::update_status_strip() {
    const std::string text = HVApplication::instance()->foreground_status_text();
    if (!text.empty()) {
        if (!m_statusPage) m_statusPage = new HVAppStatusQt(this);
        m_statusPage->update_display();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (m_statusPage) {
        // The page deletes itself on close.
        m_statusPage->close();
        m_statusPage = nullptr;
    }
}
