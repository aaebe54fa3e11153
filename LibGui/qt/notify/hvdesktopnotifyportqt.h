#ifndef HVDESKTOPNOTIFYPORTQT_H
#define HVDESKTOPNOTIFYPORTQT_H

#include "LibGui/qt/window/hvmetatypesqt.h"

#include <QObject>

#include <string>

// The desktop's notification service as the program uses it: whether it can
// show messages now, and showing one. A message that cannot be shown comes back
// as message_failed, so that the caller shows it another way; a click on a
// shown one is message_clicked. Both carry the ticket show_message answered, so
// that only the window that asked answers. One port serves the process; the GUI
// installs the real one at start, tests a recording one.
class HVDesktopNotifyPortQt : public QObject {
    Q_OBJECT

public:
    HVDesktopNotifyPortQt();
    ~HVDesktopNotifyPortQt() override;

    virtual bool can_show_messages() = 0;
    // Asks for the message, as urgent as its kind of reminder
    // (HVNotifyScheme::Urgency); answers its ticket (1 or more). Its failure
    // comes later, never from within this call.
    virtual int show_message(const std::string& title, const std::string& text, int urgency) = 0;

    // Installs a port (not owned; null for none) and answers the former one.
    static HVDesktopNotifyPortQt* install(HVDesktopNotifyPortQt* port);
    static HVDesktopNotifyPortQt* current();
    // The installed port can show messages; false without one.
    static bool current_can_show_messages();

    HVDesktopNotifyPortQt(const HVDesktopNotifyPortQt&) = delete;
    HVDesktopNotifyPortQt& operator=(const HVDesktopNotifyPortQt&) = delete;

signals:
    void message_clicked(int ticket);
    void message_failed(int ticket, string title, string text);
};

#endif
