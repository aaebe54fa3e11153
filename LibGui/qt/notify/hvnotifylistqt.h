#ifndef HVNOTIFYLISTQT_H
#define HVNOTIFYLISTQT_H

#include "LibGui/base/hvnotifylist.h"
#include "LibGui/qt/window/hvmetatypesqt.h"
#include "LibGui/qt/notify/hvnotifydialogqt.h"
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/notify/hvtrayportqt.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <iosfwd>
#include <memory>
#include <string>

class HVTreeWidgetQt;
class QTreeWidgetItem;

// The question box's answers on a selected reminder. Built on first use, so
// they never depend on the order in which the library's globals are made.
const std::string& GoAction();
const std::string& DismissAction();
const std::string& SnoozeAction();

// The notification list with everything the user sees of it: the rows of the
// list widget in their scheme colours, new reminders in the alert dialog or as
// desktop messages by scheme, the tray icon of the top scheme, and the question
// on a selected row. The user's choices reach the window through its signals.
class HVNotifyListQt : public QObject, public HVNotifyList {
    Q_OBJECT

public:
    HVNotifyListQt();
    ~HVNotifyListQt() override;

    std::ostream& dump(std::ostream& out, int indent) const override;
    int refresh() override;

    int set_up(HVTreeWidgetQt* listWidget, QWidget* window, const std::string& defaultTrayIcon);
    void reset(bool full);
    int fill_list();

    // The list owns the tray; tests give it a recording one.
    void set_tray_port(std::unique_ptr<HVTrayPortQt> tray);
    HVTrayPortQt* tray_port() const { return m_tray.get(); }
    // The alert dialog, made when first asked for: most lists never pop one up.
    HVNotifyDialogQt& dialog();
    bool has_dialog() const { return m_dialog != nullptr; }
    const HVIdList& selected() const { return m_selected; }
    int balloon_id() const { return m_balloonId; }
    // The in-window stand-in for a desktop message; null until one was needed.
    HVNotifyPopupQt* popup() const { return m_popup; }

    static const int kTrayDelayMs = 1000;
    static const int kSnoozeSeconds = 3600;

    HVNotifyListQt(const HVNotifyListQt&) = delete;
    HVNotifyListQt& operator=(const HVNotifyListQt&) = delete;

signals:
    void select_list(HVIdList ids);
    void activate_item(HVId id);
    void context_required(QPoint point, HVId id);
    void updated();

public slots:
    void list_selection_changed();
    void list_action_selected(string answer, string message);
    void list_activated(QTreeWidgetItem* row, int column);
    void list_context(QPoint pos);
    void item_selected(HVId id);
    void item_context(HVId id, QPoint point);
    void message_clicked();

private slots:
    void port_message_clicked(int ticket);
    void port_message_failed(int ticket, string title, string text);
    void apply_tray();

private:
    void show_new_reminders();
    void withdraw_removed_reminders();
    void show_balloon(const HVNotifyItem& item, int urgency);
    void choose_tray_icon();
    const HVNotifyScheme* top_scheme() const;
    void select_only(const HVId& id);
    bool asked_for(int ticket) const;
    int snooze_selected(const std::string& message, const HVDate& until);

    QPointer<HVTreeWidgetQt> m_listWidget;
    QPointer<QWidget> m_window;
    HVIdList m_selected;
    std::unique_ptr<HVNotifyDialogQt> m_dialog;
    std::unique_ptr<HVTrayPortQt> m_tray;
    int m_balloonId;
    // The show (true) or hide the tray timer carries out.
    bool m_trayShows;
    QTimer m_trayTimer;
    QPointer<HVNotifyPopupQt> m_popup;
    // The tickets of this list's latest desktop messages, newest last.
    std::deque<int> m_tickets;
};

#endif
