#ifndef NOTIFYBUSTESTSUPPORT_H
#define NOTIFYBUSTESTSUPPORT_H

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace hvguitest {

// One Notify call as the service received it.
struct NotifyCall {
    QString application;
    uint replacesId;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
};

// A stand-in for the desktop's notification service, on a bus connection of
// its own, as the real one is in another process. With fail set, Notify
// answers with an error, as a service that went away does.
class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    FakeNotifications();
    ~FakeNotifications() override;
    // The service is on the bus under its name.
    bool registered() const { return m_registered; }
    // Emits ActionInvoked for a notification id, as a click does.
    void invoke(uint id, const QString& action);

    std::vector<NotifyCall> calls;
    bool fail = false;

public slots:
    uint Notify(const QString& application, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    QDBusConnection m_bus;
    bool m_registered;
};

}  // namespace hvguitest

#endif
