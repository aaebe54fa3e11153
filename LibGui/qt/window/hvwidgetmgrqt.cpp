// The widget manager's stack: opening, closing and refreshing the dialogs placed in a window.
#include "LibGui/qt/window/hvwidgetmgrqt.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/window/hvdialogqt.h"
#include "LibGui/qt/window/hvmainwindowqt.h"
#include "LibGui/qt/window/hvscreenqt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace {
const int kDelayedUpdateMs = 500;
const double kMmPerColumn = 80.0;

// Cleared at the end of any move and at any embedded dialog's close.
bool g_autoCloseRequest = false;

int traced(int status, const std::string& location) { return is_error(status) ? trace_error(location) : status; }

// A slot's failure is shown; true when its severity stops the slot.
bool stops_slot(int status, const std::string& location) {
    return is_error(status) && display_error_status(trace_error(location), 2) >= 2;
}
}  // namespace

HVWidgetMgrQt::HVWidgetMgrQt(QWidget* parent)
    : HVWidgetQt(parent), m_initialised(false), m_layout(nullptr), m_widget(false), m_maxColumns(3) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        connect(screens.first(), &QScreen::availableGeometryChanged, this, &HVWidgetMgrQt::delayed_update);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

HVWidgetMgrQt::~HVWidgetMgrQt() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

std::ostream& HVWidgetMgrQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVWidgetMgrQt", &out, indent);
    d.add("m_widget", dump_text(m_widget.size()));
    d.add("m_theme", m_theme);
    d.write_line("Base Class");
    return HVWidgetQt::dump(out, indent + 1);
}

void HVWidgetMgrQt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_initialised) return;
    if (!layout()) {
        m_layout = new QHBoxLayout;
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
        setLayout(m_layout);
    } else {
        m_layout = qobject_cast<QBoxLayout*>(layout());
        adopt_base_widgets();
    }
    if (auto* window = dynamic_cast<HVWindowQt*>(QWidget::window())) window->set_widget_mgr(this);
    m_initialised = true;
}

// The pages the form put in the layout become the bottom of the stack.
void HVWidgetMgrQt::adopt_base_widgets() {
    for (int i = 0; i < layout()->count(); ++i) {
        auto* part = dynamic_cast<HVAnimatedQt*>(layout()->itemAt(i)->widget());
        if (!part) continue;
        m_widget.add(part);
        part->sync_state();
        connect(part->animation(), &QAbstractAnimation::finished, this, &HVWidgetMgrQt::open_finished);
    }
}

// One column per 80 mm of the window's physical width, at least one.
int HVWidgetMgrQt::columns() const {
    QWidget* window = QWidget::window();
    if (!window) return 1;
    return std::max(1, static_cast<int>(HVScreenQt::width_mm(window) / kMmPerColumn));
}

HVWidgetMgrQt* HVWidgetMgrQt::manager_of(QWidget* w) {
    QWidget* window = w ? w->window() : nullptr;
    if (!qobject_cast<HVDialogQt*>(window) && !qobject_cast<HVMainWindowQt*>(window)) return nullptr;
    return dynamic_cast<HVWindowQt*>(window)->widget_mgr();
}

int HVWidgetMgrQt::open_widget(HVDialogQt* dialog, bool fullWidth, bool replace) {
    if (!dialog) return report_null_entry(HV_LOCATION);
    QWidget* parent = dialog->parentWidget();
    auto* parentDialog = qobject_cast<HVDialogQt*>(parent);
    auto* parentWindow = dynamic_cast<HVWindowQt*>(parent);
    int status = HVErrC_ok;
    if (parentDialog && parentDialog->widget_mgr()) {
        status = parentDialog->widget_mgr()->add_widget(dialog, fullWidth, replace, parent);
    } else if (parentWindow && parentWindow->widget_mgr()) {
        // Opening from the window itself closes everything above its base.
        HVWidgetMgrQt* mgr = parentWindow->widget_mgr();
        status = mgr->add_widget(dialog, fullWidth, replace, mgr->previous_widget(nullptr));
    } else {
        return dialog->exec_dialog();
    }
    return traced(status, HV_LOCATION);
}

int HVWidgetMgrQt::add_widget(HVDialogQt* dialog, bool fullWidth, bool replace, QWidget* parent) {
    if (!dialog) return report_null_entry(HV_LOCATION);
    const int c = index_of(dynamic_cast<HVAnimatedQt*>(parent));
    for (int i = m_widget.size() - 1; c >= 0 && i > c; --i) {
        const int status = close_entry(m_widget.at(i));
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    dialog->set_widget_mgr(this);
    dialog->apply_delete_on_close();
    dialog->setParent(this);
    dialog->set_full_width(fullWidth);
    dialog->set_replace(replace);
    m_widget.add(dialog);
    if (!m_theme.empty()) dialog->set_background(m_theme);
    connect(dialog, &HVDialogQt::closed_dialog, this, &HVWidgetMgrQt::dialog_closed);
    connect(dialog, &HVDialogQt::start_closing, this, &HVWidgetMgrQt::start_closing);
    arrange(false);
    const int status = dialog->update_display();
    if (is_error(status)) return trace_error(HV_LOCATION);
    connect(dialog->animation(), &QAbstractAnimation::finished, this, &HVWidgetMgrQt::open_finished);
    return HVErrC_ok;
}

// Closes an entry: a dialog applies its changes first, a closing dialog is
// left to finish its own close, any other widget is closed.
int HVWidgetMgrQt::close_widget_of(HVAnimatedQt* entry) {
    auto* dialog = dynamic_cast<HVDialogQt*>(entry);
    if (!dialog) {
        entry->widget()->close();
        return HVErrC_ok;
    }
    if (dialog->is_closing()) return HVErrC_ok;
    return traced(dialog->apply_and_close(), HV_LOCATION);
}

// Takes the entry off the stack and closes it; when its apply fails it stays
// on the stack, open. Off the stack first, so that the closed_dialog of its
// close is not taken for a close of its own.
int HVWidgetMgrQt::close_entry(HVAnimatedQt* entry) {
    const int at = index_of(entry);
    m_widget.take_at(at);
    if (is_error(close_widget_of(entry))) {
        m_widget.insert_at(at, entry);
        return trace_error(HV_LOCATION);
    }
    if (m_layout) m_layout->removeWidget(entry->widget());
    return HVErrC_ok;
}

void HVWidgetMgrQt::take_out(HVAnimatedQt* entry) {
    if (m_layout) m_layout->removeWidget(entry->widget());
    remove_widget(entry);
}

int HVWidgetMgrQt::close_above(HVAnimatedQt* w, bool keep) {
    const int c = index_of(w);
    if (c >= 0) {
        for (int i = m_widget.size() - 1; i > c; --i) {
            const int status = close_entry(m_widget.at(i));
            if (is_error(status)) return trace_error(HV_LOCATION);
        }
        if (!keep) take_out(w);
    }
    if (!keep && w && w->widget()) w->widget()->close();
    return HVErrC_ok;
}

int HVWidgetMgrQt::close_all() {
    for (int i = m_widget.size() - 1; i >= 1; --i) {
        // A dialog closed above may have taken others with it.
        if (i >= m_widget.size()) continue;
        HVAnimatedQt* entry = m_widget.at(i);
        if (is_error(close_widget_of(entry))) return trace_error(HV_LOCATION);
        if (m_layout) m_layout->removeWidget(entry->widget());
        arrange(true);
    }
    return HVErrC_ok;
}

void HVWidgetMgrQt::start_closing(HVDialogQt* dialog) {
    if (stops_slot(close_above(dialog, true), HV_LOCATION)) return;
    arrange(true);
}

void HVWidgetMgrQt::dialog_closed(HVDialogQt* dialog) {
    if (index_of(dialog) < 0) return;
    // Closed without close_dialog (QDialog::done, Esc): nothing has moved the
    // widgets below back into their columns yet.
    if (!dialog->is_closing()) start_closing(dialog);
    if (stops_slot(close_above(dialog, false), HV_LOCATION)) return;
    uncover_top();
    g_autoCloseRequest = false;
    emit trigger_update();
}

// The new top after a close: shown, redrawn when it was hidden, given the
// input, and closed too when it was to close with what it opened.
void HVWidgetMgrQt::uncover_top() {
    if (m_widget.size() == 0) return;
    HVAnimatedQt* top = m_widget.at(m_widget.size() - 1);
    auto* dialog = dynamic_cast<HVDialogQt*>(top);
    QWidget* w = top->widget();
    if (!w->isVisible()) {
        w->show();
        if (dialog) dialog->update_display();
    }
    w->setEnabled(true);
    if (top->is_auto_close() && dialog) dialog->close_dialog(HVErrC_ok, false);
}

int HVWidgetMgrQt::update_pass(int (HVAnimatedQt::*level)(), bool openOnly) {
    for (int i = 0; i < m_widget.size(); ++i) {
        HVAnimatedQt* entry = m_widget.at(i);
        if (openOnly && (entry->is_closing() || !entry->widget()->isVisible() || entry->state() != StateOpen))
            continue;
        const int status = (entry->*level)();
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVWidgetMgrQt::update_data() { return update_pass(&HVAnimatedQt::update_data, false); }

int HVWidgetMgrQt::update_display() { return update_pass(&HVAnimatedQt::update_display, true); }

int HVWidgetMgrQt::update_other() { return update_pass(&HVAnimatedQt::update_other, true); }

void HVWidgetMgrQt::delayed_update() { QTimer::singleShot(kDelayedUpdateMs, this, &HVWidgetMgrQt::update_all); }

void HVWidgetMgrQt::update_all() { stops_slot(update_display(), HV_LOCATION); }

QWidget* HVWidgetMgrQt::current_widget(QWidget* w) {
    HVWidgetMgrQt* mgr = manager_of(w);
    if (!mgr) return w ? w->window() : nullptr;
    const int count = mgr->m_widget.size();
    return count > 0 ? mgr->m_widget.at(count - 1)->widget() : nullptr;
}

HVDialogQt* HVWidgetMgrQt::top_dialog(QWidget* w) {
    HVWidgetMgrQt* mgr = manager_of(w);
    return mgr ? mgr->stack_top_dialog() : nullptr;
}

HVDialogQt* HVWidgetMgrQt::stack_top_dialog() const {
    const int count = m_widget.size();
    return count > 0 ? dynamic_cast<HVDialogQt*>(m_widget.at(count - 1)) : nullptr;
}

QWidget* HVWidgetMgrQt::previous_widget(HVAnimatedQt* w) const {
    const int at = index_of(w);
    if (at > 0) return m_widget.at(at - 1)->widget();
    return m_widget.size() > 0 ? m_widget.at(0)->widget() : nullptr;
}

int HVWidgetMgrQt::index_of(HVAnimatedQt* w) const { return w ? m_widget.find(w, 0) : -1; }

int HVWidgetMgrQt::remove_widget(HVAnimatedQt* w) {
    const int at = index_of(w);
    if (at >= 0) m_widget.take_at(at);
    return HVErrC_ok;
}

void HVWidgetMgrQt::request_auto_close() { g_autoCloseRequest = true; }

bool HVWidgetMgrQt::take_auto_close_request() {
    const bool requested = g_autoCloseRequest;
    g_autoCloseRequest = false;
    return requested;
}

bool HVWidgetMgrQt::eventFilter(QObject* watched, QEvent* event) {
    const bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    // No click lands while the top widget moves.
    if (click && m_widget.size() > 0 && m_widget.at(m_widget.size() - 1)->is_moving()) return true;
    return QObject::eventFilter(watched, event);
}
