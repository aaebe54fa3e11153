/*
 * Shows desktop messages through the session bus's notification service and reports clicks and
 * failures as signals. show_message() hands out a ticket at once and sends the request without
 * waiting; notify_finished() later pairs the id chosen by the service with that ticket. The
 * service's signals carry only its id, so action_invoked() looks the ticket up in m_shown, and
 * notification_closed() drops the pair. install_at_start() and remove_at_end() put one port in
 * place and restore the former one.
 */
#include "LibGui/qt/hvdbusnotifierqt.h"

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
const char* const kDefaultAction = "default";

struct StartedPort {
    HVDBusNotifierQt* port = nullptr;
    HVDesktopNotifyPortQt* former = nullptr;
};

StartedPort& started_port() {
    static StartedPort started;
    return started;
}
}  // namespace

void HVDBusNotifierQt::install_at_start() {
    StartedPort& started = started_port();
    if (started.port) return;
    started.port = new HVDBusNotifierQt;
    started.former = install(started.port);
    HVNotifyScheme::set_tray_message_probe(&HVDesktopNotifyPortQt::current_can_show_messages);
}

void HVDBusNotifierQt::remove_at_end() {
    StartedPort& started = started_port();
    if (!started.port) return;
    // Undoes the installation in reverse: the probe is cleared and the former port is back in
    // place before this one is deleted, so neither hook leads to a dead object.
    HVNotifyScheme::set_tray_message_probe(nullptr);
    install(started.former);
    delete started.port;
    started = StartedPort();
}

HVDBusNotifierQt::HVDBusNotifierQt() : m_lastTicket(0) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(kService, kPath, kInterface, "ActionInvoked", this, SLOT(action_invoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, "NotificationClosed", this, SLOT(notification_closed(uint, uint)));
}

HVDBusNotifierQt::~HVDBusNotifierQt() = default;

bool HVDBusNotifierQt::can_show_messages() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) return false;
    const QDBusReply<bool> owned = bus.interface()->isServiceRegistered(kService);
    return owned.isValid() && owned.value();
}

QString HVDBusNotifierQt::escaped_body(const std::string& text) {
    QString body = QString::fromStdString(text);
    // The ampersand must go first, or it would escape the others' output again: "a<b" would end as
    // "a&amp;lt;b" instead of "a&lt;b".
    body.replace('&', "&amp;");
    body.replace('<', "&lt;");
    body.replace('>', "&gt;");
    return body;
}

// Asked without waiting: a service that is slow or gone never holds the GUI.
int HVDBusNotifierQt::show_message(const std::string& title, const std::string& text) {
    const int ticket = ++m_lastTicket;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued, so that the caller has the ticket in hand before message_failed() names it.
        QMetaObject::invokeMethod(
            this, [this, ticket, title, text] { emit message_failed(ticket, title, text); }, Qt::QueuedConnection);
        return ticket;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    const QString application = QString::fromStdString(HVApplication::instance()->application_name());
    // Notify checks argument types, hence the explicit uint and int. The 0 asks for a new balloon
    // instead of replacing one, and the action list holds pairs of key and label.
    call << application << uint(0) << QString("dialog-warning") << QString::fromStdString(title)
         << escaped_body(text) << QStringList{kDefaultAction, "Go"} << QVariantMap() << int(kExpireMs);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    watcher->setProperty("ticket", ticket);
    watcher->setProperty("title", QString::fromStdString(title));
    watcher->setProperty("text", QString::fromStdString(text));
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &HVDBusNotifierQt::notify_finished);
    return ticket;
}

void HVDBusNotifierQt::notify_finished(QDBusPendingCallWatcher* call) {
    // Deleted later because the watcher is still emitting the signal that led here.
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    const int ticket = call->property("ticket").toInt();
    if (reply.isError()) {
        emit message_failed(ticket, call->property("title").toString().toStdString(),
                            call->property("text").toString().toStdString());
        return;
    }
    m_shown.push_back({reply.value(), ticket});
    // The 33rd entry pushes out the oldest, after which a click on that balloon is ignored.
    if (m_shown.size() > kKeptIds) m_shown.pop_front();
}

void HVDBusNotifierQt::action_invoked(uint id, const QString& action) {
    if (action != kDefaultAction) return;
    // Ids that are not in the list, such as those of other programs' balloons, match nothing and
    // are ignored.
    for (const Shown& shown : m_shown)
        if (shown.id == id) emit message_clicked(shown.ticket);
}

void HVDBusNotifierQt::notification_closed(uint id, uint /*reason*/) {
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [id](const Shown& shown) { return shown.id == id; }),
                  m_shown.end());
}
