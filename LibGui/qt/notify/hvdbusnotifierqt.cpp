// Desktop messages through the notification service on the session bus, and their clicks.
#include "LibGui/qt/notify/hvdbusnotifierqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibGui/base/hvnotifyscheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

const char* const HVDBusNotifierQt::kService = "org.freedesktop.Notifications";
const char* const HVDBusNotifierQt::kPath = "/org/freedesktop/Notifications";
const char* const HVDBusNotifierQt::kInterface = "org.freedesktop.Notifications";

namespace {
// Enough to tell a click on any balloon still likely on screen.
const size_t kKeptIds = 32;
// Sent as the action's key in Notify and compared again in action_invoked, so both must use the
// same string.
const char* const kDefaultAction = "default";

// The port is owned here and deleted by remove_at_end; the former one is only remembered so that
// it can be put back.
struct StartedPort {
    HVDBusNotifierQt* port = nullptr;
    HVDesktopNotifyPortQt* former = nullptr;
};

StartedPort& started_port() {
    static StartedPort started;
    return started;
}
}  // namespace

// A second call changes nothing: it would otherwise lose the first port and remember it as the
// former one.
void HVDBusNotifierQt::install_at_start() {
    StartedPort& started = started_port();
    if (started.port) return;
    started.port = new HVDBusNotifierQt;
    started.former = install(started.port);
    HVNotifyScheme::set_tray_message_probe(&HVDesktopNotifyPortQt::current_can_show_messages);
}

// The probe goes first and the former port is back before the delete. The base destructor clears
// the installed port only if it is still the one being destroyed, so the former one stays. The
// reset at the end lets install_at_start run again.
void HVDBusNotifierQt::remove_at_end() {
    StartedPort& started = started_port();
    if (!started.port) return;
    HVNotifyScheme::set_tray_message_probe(nullptr);
    install(started.former);
    delete started.port;
    started = StartedPort();
}

// QDBusConnection::connect takes its slots as strings, so a renamed slot or a changed parameter
// type fails at run time, not in the compiler. Without a bus nothing is connected, and
// show_message reports the failure.
HVDBusNotifierQt::HVDBusNotifierQt() : m_lastTicket(0) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(action_invoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(notification_closed(uint, uint)));
}

HVDBusNotifierQt::~HVDBusNotifierQt() = default;

// Asks the bus, not the service, whether the name has an owner now; an error in that answer counts
// as no.
bool HVDBusNotifierQt::can_show_messages() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(kService);
    return owned.isValid() && owned.value();
}

QString HVDBusNotifierQt::escaped_body(const std::string& text) {
    QString body = QString::fromStdString(text);
    // The ampersand must go first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    body.replace('&', "&amp;");
    body.replace('<', "&lt;");
    body.replace('>', "&gt;");
    return body;
}

// The name of the program's desktop entry, which names its icon too.
QString HVDBusNotifierQt::desktop_entry() {
    return QString::fromStdString(HVApplication::instance()->application_name()).toLower();
}

namespace {

// What one message carries from the question to the service on to its Notify call.
void carry_message(const QObject* from, QObject* to) {
    for (const char* name : {"ticket", "title", "text", "urgency"}) to->setProperty(name, from->property(name));
}

}  // namespace

// Asked without waiting: a service that is slow or gone never holds the GUI.
// The service is asked first whether it reads markup in the body.
int HVDBusNotifierQt::show_message(const std::string& title, const std::string& text, int urgency) {
    // Counting up before use makes the first ticket 1.
    const int ticket = ++m_lastTicket;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued, so the caller has its ticket before the failure arrives; with this port as
        // context, the call is dropped if the port is deleted first.
        QMetaObject::invokeMethod(
            this, [this, ticket, title, text] { emit message_failed(ticket, title, text); }, Qt::QueuedConnection);
        return ticket;
    }
    const QDBusMessage question = QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
    // As a child of the port the watcher dies with it, so a late answer finds no deleted receiver.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
    watcher->setProperty("ticket", ticket);
    watcher->setProperty("title", QString::fromStdString(title));
    watcher->setProperty("text", QString::fromStdString(text));
    watcher->setProperty("urgency", urgency);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &HVDBusNotifierQt::capabilities_finished);
    return ticket;
}

// A service that cannot say what it reads gets the text as it is; whether it
// can show the message at all, its answer to Notify tells.
void HVDBusNotifierQt::capabilities_finished(QDBusPendingCallWatcher* question) {
    // Deleted later because the watcher is still emitting its signal and its properties are read
    // below.
    question->deleteLater();
    const QDBusPendingReply<QStringList> capabilities = *question;
    const bool markup = !capabilities.isError() && capabilities.value().contains("body-markup");
    const QString text = question->property("text").toString();
    QVariantMap hints;
    hints.insert("desktop-entry", desktop_entry());
    // The service expects the urgency as a byte; a plain int would travel as another D-Bus type.
    hints.insert("urgency", QVariant::fromValue(static_cast<uchar>(question->property("urgency").toInt())));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    const QString application = QString::fromStdString(HVApplication::instance()->application_name());
    // Order and types must match Notify's signature: the uint 0 replaces no earlier notification,
    // and the action list pairs the key with its label.
    call << application << uint(0) << desktop_entry() << question->property("title").toString()
         << (markup ? escaped_body(text.toStdString()) : text) << QStringList{kDefaultAction, "Go"} << hints
         << int(kExpireMs);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // Carries the text as it was before escaping, so message_failed hands back the caller's own
    // words.
    carry_message(question, watcher);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &HVDBusNotifierQt::notify_finished);
}

// Ties the id the service chose to our ticket; until this reply arrives, a click on that id finds
// no match.
void HVDBusNotifierQt::notify_finished(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    const int ticket = call->property("ticket").toInt();
    if (reply.isError()) {
        emit message_failed(ticket, call->property("title").toString().toStdString(),
                            call->property("text").toString().toStdString());
        return;
    }
    m_shown.push_back({reply.value(), ticket});
    // The 33rd entry pushes out the oldest, whose click is then ignored.
    if (m_shown.size() > kKeptIds) m_shown.pop_front();
}

// The signal can also concern other programs' notifications; an id not in m_shown emits nothing.
void HVDBusNotifierQt::action_invoked(uint id, const QString& action) {
    if (action != kDefaultAction) return;
    for (const Shown& shown : m_shown)
        if (shown.id == id) emit message_clicked(shown.ticket);
}

// Forgetting the id keeps a later notification with the same number from answering with an old
// ticket; an unknown id removes nothing.
void HVDBusNotifierQt::notification_closed(uint id, uint /*reason*/) {
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [id](const Shown& shown) { return shown.id == id; }),
                  m_shown.end());
}
