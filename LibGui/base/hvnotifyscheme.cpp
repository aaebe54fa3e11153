// How one kind of reminder is shown: its response, whether the tray can show messages,
// and the key its setting is saved under.
#include "LibGui/base/hvnotifyscheme.h"

#include "LibCore/debug/hvdump.h"

namespace {

// Being local to the function, the pointer is ready on first use, even when other static objects
// call this during start-up.
HVNotifyScheme::TrayMessageProbe& tray_probe() {
    static HVNotifyScheme::TrayMessageProbe probe = nullptr;
    return probe;
}

// The order of these values matters, as urgency_of() and shows_in_list() compare by size. The
// numbers themselves are saved as settings, so changing one changes what stored responses mean.
const int kAlertDialog = 100;
const int kTrayMessage = 80;
const int kListOrNothing = 60;
const int kListOnly = 40;
const int kNothing = 20;

// The kind of reminder as the registering code shows it: an alert is critical,
// a pop-up normal, the list alone or nothing low.
HVNotifyScheme::Urgency urgency_of(int response) {
    if (response >= kAlertDialog) return HVNotifyScheme::CriticalUrgency;
    if (response >= kTrayMessage) return HVNotifyScheme::NormalUrgency;
    return HVNotifyScheme::LowUrgency;
}

}  // namespace

HVNotifyScheme::HVNotifyScheme(int id, const std::string& name, int response, const std::string& icon,
                               bool hasList, const HVColour& colour)
    : m_id(id),
      m_name(name),
      m_response(0),
      m_hasList(hasList),
      m_icon(icon),
      m_colour(colour),
      m_urgency(urgency_of(response)) {
    // The urgency above was taken from the response as given. An 80 that is lowered to 40 or 20
    // here still leaves NormalUrgency.
    m_response = normalised(response);
}

HVNotifyScheme::~HVNotifyScheme() = default;

void HVNotifyScheme::set_tray_message_probe(TrayMessageProbe probe) {
    tray_probe() = probe;
}

bool HVNotifyScheme::tray_shows_messages() {
    const TrayMessageProbe probe = tray_probe();
    return probe != nullptr && probe();
}

// A 60 becomes 40 with a list and 20 without. 100, 20 and numbers not named here pass unchanged.
int HVNotifyScheme::normalised(int response) const {
    if (response == kTrayMessage && tray_shows_messages()) return kTrayMessage;
    if (response == kTrayMessage || response == kListOrNothing || response == kListOnly)
        return m_hasList ? kListOnly : kNothing;
    return response;
}

void HVNotifyScheme::set_response(int response) {
    m_response = normalised(response);
}

bool HVNotifyScheme::shows_dialog() const {
    return m_response == kAlertDialog;
}

bool HVNotifyScheme::shows_tray_message() const {
    // The probe is asked again, because the tray's answer may have changed since the response was
    // set.
    return m_response == kTrayMessage && tray_shows_messages();
}

bool HVNotifyScheme::shows_in_list() const {
    // Alerts and tray messages pass this test too, so with a list they also appear there.
    return m_response >= kListOnly && m_hasList;
}

// The offers follow the same conditions as normalised(), so a choice made from them is kept as
// picked while the tray's answer stays the same.
HVIdString HVNotifyScheme::response_choices() const {
    HVIdString choices;
    choices.add(HVId(kAlertDialog), "Show an alert dialog");
    if (tray_shows_messages()) choices.add(HVId(kTrayMessage), "Pop up a warning message");
    if (m_hasList) choices.add(HVId(kListOnly), "Show in the notification list");
    choices.add(HVId(kNothing), "Don't show a warning");
    return choices;
}

std::string HVNotifyScheme::settings_key() const {
    // The id must stay the same from run to run for a saved response to be found: id 7 reads and
    // writes "NotifyScheme7".
    return "NotifyScheme" + std::to_string(m_id);
}

std::ostream& HVNotifyScheme::dump(std::ostream& out, int indent) const {
    HVDump dump("HVNotifyScheme", &out, indent);
    dump.add("m_id", dump_text(m_id));
    dump.add("m_name", m_name);
    dump.add("m_response", dump_text(m_response));
    dump.add("m_hasList", dump_text(m_hasList));
    dump.add("m_icon", m_icon);
    dump.write_line("m_colour");
    m_colour.dump(*dump.stream(), dump.indent() + 1);
    return out;
}
