#ifndef HVNOTIFYSCHEME_H
#define HVNOTIFYSCHEME_H

#include "LibCore/textstr/hvidstring.h"
#include "LibGui/base/data/hvcolour.h"

#include <iosfwd>
#include <string>

// How one kind of reminder is shown: an alert dialog (100), a tray balloon
// (80), the notification list only (40) or not at all (20); plus the colour of
// its rows and the tray icon used while one of its reminders is on top. Only
// the response is a user setting.
class HVNotifyScheme {
public:
    // Answers whether the system tray can show messages now. The GUI installs
    // the real one; until then the answer is no.
    typedef bool (*TrayMessageProbe)();
    // How urgent its reminders are, whatever the user chose to see of them: by
    // the response the scheme is registered with (an alert dialog is
    // critical, a pop-up normal, the list alone or nothing low).
    enum Urgency { LowUrgency = 0, NormalUrgency = 1, CriticalUrgency = 2 };

    HVNotifyScheme(int id, const std::string& name, int response, const std::string& icon, bool hasList,
                   const HVColour& colour);
    virtual ~HVNotifyScheme();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void set_response(int response);
    bool shows_dialog() const;
    bool shows_tray_message() const;
    bool shows_in_list() const;
    HVIdString response_choices() const;
    std::string settings_key() const;

    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    int response() const { return m_response; }
    bool has_list() const { return m_hasList; }
    const std::string& icon() const { return m_icon; }
    const HVColour& colour() const { return m_colour; }
    Urgency urgency() const { return m_urgency; }

    // Null removes the probe.
    static void set_tray_message_probe(TrayMessageProbe probe);
    static bool tray_shows_messages();

private:
    // A response as it may be kept: never 60, 40 only with a list, 80 only
    // where the tray can show messages.
    int normalised(int response) const;

    int m_id;
    std::string m_name;
    int m_response;
    bool m_hasList;
    std::string m_icon;
    HVColour m_colour;
    Urgency m_urgency;
};

#endif
