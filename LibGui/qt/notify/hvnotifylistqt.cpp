// The notification list on screen: its rows, new reminders as alerts or desktop messages,
// withdrawn ones, and the tray icon of the top scheme.
#include "LibGui/qt/notify/hvnotifylistqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibGui/qt/notify/hvdesktopnotifyportqt.h"
#include "LibGui/qt/dialog/hvmessagebox.h"
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/window/hvqtconvert.h"
#include "LibGui/qt/notify/hvsystemtrayqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"

#include <QColor>

#include <algorithm>

// Turns the reminders held by the base list into what the user sees. refresh() drives it: it runs
// the base refresh, rebuilds the rows, passes new reminders to the alert dialog or the desktop and
// takes withdrawn ones out of the dialog, then picks the tray icon and emits updated(). The dialog
// is made on first demand, and the tray is shown or hidden when a one-shot timer runs out. Rows
// need the list widget that set_up() hands over; without one that step is skipped.
const std::string& GoAction() {
    static const std::string spec = HVMessageBox::make_button_spec("Go", false, false, std::string(), "g");
    return spec;
}

// The answer slot tells the choices apart by comparing whole strings, so the three specs have to
// stay different from one another.
const std::string& DismissAction() {
    static const std::string spec = HVMessageBox::make_button_spec("Dismiss", false, false, std::string(), "d");
    return spec;
}

const std::string& SnoozeAction() {
    static const std::string spec = HVMessageBox::make_button_spec("Snooze", false, false, std::string(), "s");
    return spec;
}

namespace {
// Enough to tell a click on any of our messages still likely on screen.
const size_t kKeptTickets = 32;

std::string tray_tool_tip() {
    const HVApplication* application = HVApplication::instance();
    return application->application_name() + " " + application->release();
}
}  // namespace

// reset(false) comes last because it writes the tool tip through m_tray, which has to exist by
// then. A m_balloonId of -1 means that no desktop message has been shown yet.
HVNotifyListQt::HVNotifyListQt()
    : QObject(nullptr), m_tray(new HVSystemTrayQt), m_balloonId(-1), m_trayShows(false) {
    m_trayTimer.setSingleShot(true);
    m_trayTimer.setInterval(kTrayDelayMs);
    connect(&m_trayTimer, &QTimer::timeout, this, &HVNotifyListQt::apply_tray);
    reset(false);
}

// A pop-up without a window to own it is ours to delete.
HVNotifyListQt::~HVNotifyListQt() {
    // m_popup is a QPointer, so it is already null when the window has deleted the pop-up along
    // with its other children.
    if (m_popup && !m_popup->parent()) delete m_popup;
}

// Later calls return the same dialog, so its signals are connected exactly once, here. m_window
// may still be null at this point; set_up() passes the window on to a dialog that already exists.
HVNotifyDialogQt& HVNotifyListQt::dialog() {
    if (m_dialog) return *m_dialog;
    m_dialog.reset(new HVNotifyDialogQt(nullptr));
    m_dialog->initialise(true);
    m_dialog->set_owner(m_window);
    connect(m_dialog.get(), &HVNotifyDialogQt::selected, this, &HVNotifyListQt::item_selected);
    connect(m_dialog.get(), &HVNotifyDialogQt::context_menu, this, &HVNotifyListQt::item_context);
    return *m_dialog;
}

// The new port knows neither window nor tool tip, so both are given again. The pointer must not be
// null, as it is used at once.
void HVNotifyListQt::set_tray_port(std::unique_ptr<HVTrayPortQt> tray) {
    m_tray = std::move(tray);
    m_tray->set_window(m_window);
    m_tray->set_tool_tip(tray_tool_tip());
}

// Settings load first, so a failure returns before any widget is stored or connected.
int HVNotifyListQt::set_up(HVTreeWidgetQt* listWidget, QWidget* window, const std::string& defaultTrayIcon) {
    try {
        if (is_error(load_settings())) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    m_listWidget = listWidget;
    if (listWidget) {
        // Unique, so that a second set-up never asks the user twice.
        connect(listWidget, &HVTreeWidgetQt::idSelected, this, &HVNotifyListQt::list_selection_changed,
                Qt::UniqueConnection);
        // Activation alone: a double click activates the row as well, and one
        // double click must open the reminder's object once.
        connect(listWidget, &QTreeWidget::itemActivated, this, &HVNotifyListQt::list_activated,
                Qt::UniqueConnection);
        // Qt emits this signal only while the widget's context menu policy is
        // Qt::CustomContextMenu, so the list widget needs that policy.
        connect(listWidget, &QWidget::customContextMenuRequested, this, &HVNotifyListQt::list_context,
                Qt::UniqueConnection);
    }
    m_window = window;
    m_tray->set_window(window);
    if (HVDesktopNotifyPortQt* port = HVDesktopNotifyPortQt::current()) {
        connect(port, &HVDesktopNotifyPortQt::message_clicked, this, &HVNotifyListQt::port_message_clicked,
                Qt::UniqueConnection);
        connect(port, &HVDesktopNotifyPortQt::message_failed, this, &HVNotifyListQt::port_message_failed,
                Qt::UniqueConnection);
    }
    if (m_dialog) m_dialog->set_owner(window);
    m_trayIcon = defaultTrayIcon;
    return HVErrC_ok;
}

// With full false the base list is left alone. Clearing m_balloonId means that a later message
// click restores the window but selects nothing.
void HVNotifyListQt::reset(bool full) {
    if (full) HVNotifyList::reset();
    if (m_dialog) m_dialog->initialise(true);
    m_balloonId = -1;
    m_tray->set_tool_tip(tray_tool_tip());
}

// The order matters. Rows are built from what the base refresh left, and new reminders go in
// before withdrawn ones come out, so one that is both ends up out of the dialog. An error in the
// first two steps returns before any new or withdrawn reminder is taken.
int HVNotifyListQt::refresh() {
    try {
        if (is_error(HVNotifyList::refresh())) return trace_error(HV_LOCATION);
        if (is_error(fill_list())) return trace_error(HV_LOCATION);
        show_new_reminders();
        withdraw_removed_reminders();
        if (m_dialog && is_error(m_dialog->update_display())) return trace_error(HV_LOCATION);
        choose_tray_icon();
        emit updated();
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

namespace {
// Colour parts are percentages, and the fraction is cut off: 100 gives 255, 50 gives 127.5 and so
// 127.
int to_qt_component(double percent) { return static_cast<int>(percent * 255 / 100); }
}  // namespace

int HVNotifyListQt::fill_list() {
    if (!m_listWidget) return HVErrC_ok;
    if (is_error(m_listWidget->begin_fill())) return trace_error(HV_LOCATION);
    // Made outside the list and put in at once: a row added on its own costs
    // the list a notice for the row and for each of its cells and colours.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_notification.size(); ++i) {
        const HVNotifyItem* item = m_notification.at(i);
        const HVNotifyScheme* scheme = find_scheme(item->m_scheme);
        // Skipping with continue rather than returning keeps begin_fill() paired with end_fill().
        // A reminder with an unknown scheme gets no row.
        if (!scheme || !scheme->shows_in_list()) continue;
        QTreeWidgetItem* row = m_listWidget->new_branch(item->m_objectId, item->m_message);
        const HVColour& colour = scheme->colour();
        const QColor background(to_qt_component(colour.m_red), to_qt_component(colour.m_green),
                                to_qt_component(colour.m_blue), 255);
        QColor text;
        row->setBackground(0, background);
        row->setForeground(0, contrasting_qcolor(text, background));
        rows.push_back(row);
    }
    m_listWidget->add_branches(rows);
    if (is_error(m_listWidget->end_fill())) return trace_error(HV_LOCATION);
    // A list without rows is hidden altogether and comes back with the first row.
    m_listWidget->setVisible(!rows.isEmpty());
    return HVErrC_ok;
}

// take_new() hands over ownership and ends the loop with null. One scheme may ask for both dialog
// and message. The item is deleted right after, so whatever add() keeps must be its own copy.
void HVNotifyListQt::show_new_reminders() {
    while (HVNotifyItem* item = take_new()) {
        const HVNotifyScheme* scheme = find_scheme(item->m_scheme);
        if (scheme && scheme->shows_dialog()) dialog().add(*item);
        if (scheme && scheme->shows_tray_message()) show_balloon(*item, scheme->urgency());
        delete item;
    }
}

// The ticket is kept so that a later click or failure can be matched to this list; the 33rd one
// pushes out the oldest. Without a port nothing is recorded, and m_balloonId keeps its former
// value.
void HVNotifyListQt::show_balloon(const HVNotifyItem& item, int urgency) {
    HVDesktopNotifyPortQt* port = HVDesktopNotifyPortQt::current();
    if (!port) return;
    m_tickets.push_back(port->show_message(HVApplication::instance()->application_name(), item.m_message, urgency));
    if (m_tickets.size() > kKeptTickets) m_tickets.pop_front();
    m_balloonId = item.m_objectId.m_id;
}

void HVNotifyListQt::withdraw_removed_reminders() {
    while (HVNotifyItem* item = take_removed()) {
        const HVNotifyScheme* scheme = find_scheme(item->m_scheme);
        // Tests m_dialog instead of calling dialog(), so that a withdrawal never creates a dialog
        // just to remove something from it.
        if (scheme && scheme->shows_dialog() && m_dialog) m_dialog->remove(*item);
        delete item;
    }
}

// The scheme of the highest scheme id among the current reminders decides,
// whatever their priorities.
const HVNotifyScheme* HVNotifyListQt::top_scheme() const {
    // Scheme ids 2, 5 and 3 give 5. Without reminders top stays -1, and the caller copes with a
    // null scheme by using the default icon.
    int top = -1;
    for (int i = 0; i < m_notification.size(); ++i) top = std::max(top, m_notification.at(i)->m_scheme);
    return find_scheme(top);
}

void HVNotifyListQt::choose_tray_icon() {
    const HVNotifyScheme* scheme = top_scheme();
    const std::string& path = scheme && !scheme->icon().empty() ? scheme->icon() : m_trayIcon;
    m_trayShows = m_useTray && !path.empty();
    if (m_trayShows) m_tray->set_icon(path);
    // Starting a running timer begins the delay anew, so quick refreshes end in one change: with
    // calls at 0 and 400 ms, apply_tray() runs once, at about 1400 ms, with the latest
    // m_trayShows.
    m_trayTimer.start();
}

void HVNotifyListQt::apply_tray() {
    if (m_trayShows)
        m_tray->show();
    else
        m_tray->hide();
}

std::ostream& HVNotifyListQt::dump(std::ostream& out, int indent) const {
    HVDump d("HVNotifyListQt", &out, indent);
    d.write_line("Base Class");
    HVNotifyList::dump(out, indent + 1);
    d.write_line("m_selected");
    m_selected.dump(out, indent + 1);
    d.write_line("m_dialog");
    // Shown as a list that made it at once shows it.
    return const_cast<HVNotifyListQt*>(this)->dialog().dump(out, indent + 1);
}
