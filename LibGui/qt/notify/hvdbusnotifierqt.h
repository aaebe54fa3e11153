#ifndef HVDBUSNOTIFIERQT_H
#define HVDBUSNOTIFIERQT_H

#include "LibGui/qt/notify/hvdesktopnotifyportqt.h"

#include <QString>

#include <deque>
#include <string>

class QDBusPendingCallWatcher;

// Messages through the freedesktop notification service on the session bus.
// The service can show messages while it has an owner on the bus. A message is
// a question for the service's capabilities, then one Notify call (the
// program's icon, one default action, the hints "desktop-entry" and
// "urgency", shown for 5000 ms); the default action invoked on one of our
// notifications is the click.
class HVDBusNotifierQt : public HVDesktopNotifyPortQt {
    Q_OBJECT

public:
    HVDBusNotifierQt();
    ~HVDBusNotifierQt() override;

    bool can_show_messages() override;
    int show_message(const std::string& title, const std::string& text, int urgency) override;

    // At the program's start: the real port becomes the installed one and the
    // notification schemes ask it whether messages can be shown; at its end
    // both go again and the former port comes back.
    static void install_at_start();
    static void remove_at_end();

    // A service that reads markup in the body gets the text escaped: our texts
    // are never markup.
    static QString escaped_body(const std::string& text);
    // The program's desktop entry ("harvoltprayer" for HarvoltPrayer), which
    // names its icon too.
    static QString desktop_entry();

    static const char* const kService;
    static const char* const kPath;
    static const char* const kInterface;
    static const int kExpireMs = 5000;

private slots:
    void capabilities_finished(QDBusPendingCallWatcher* question);
    void notify_finished(QDBusPendingCallWatcher* call);
    void action_invoked(uint id, const QString& action);
    void notification_closed(uint id, uint reason);

private:
    // A notification the service shows for us: its id and our ticket.
    struct Shown {
        uint id;
        int ticket;
    };

    // The latest notifications the service shows for us, newest last.
    std::deque<Shown> m_shown;
    int m_lastTicket;
};

#endif
