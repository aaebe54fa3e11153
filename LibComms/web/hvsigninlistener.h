#ifndef HVSIGNINLISTENER_H
#define HVSIGNINLISTENER_H

#include <QHostAddress>
#include <QList>
#include <QOAuthOobReplyHandler>
#include <QTcpServer>
#include <QTimer>

#include <iosfwd>

class QTcpSocket;

// The sign-in's redirect listener on 127.0.0.1: the browser brings the
// answer of the consent page to the callback path, whose query goes to the
// flow. Any program of this computer can connect too, so what it holds is
// bounded: a few connections, a short request head, a short idle time, and
// the listener closes by itself when the sign-in is not answered in time.
// A new connection always gets a slot: when all are held, the one held
// longest is dropped, so connections kept open by another program cannot
// shut the browser's redirect out.
class HVSignInListener : public QOAuthOobReplyHandler {
    Q_OBJECT

public:
    struct Limits {
        int connections = 8;
        int headBytes = 16384;
        int idleMs = 5000;
        int lifetimeMs = 300000;
    };

    HVSignInListener(quint16 port, const QString& callbackPath);
    ~HVSignInListener() override;
    std::ostream& dump(std::ostream& out, int indent) const;

    bool is_listening() const { return m_server.isListening(); }
    // Stops listening and drops every connection.
    void close();
    QString callback() const override;

    // Tests make them small; a listener takes the limits set when it is made.
    static void set_limits(const Limits& limits);
    static Limits limits();

signals:
    // Closed by its lifetime, the sign-in unanswered.
    void expired();

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& head);
    void drop(QTcpSocket* socket);
    void expire();

    Limits m_limits;
    QString m_path;
    QTcpServer m_server;
    QTimer m_lifetime;
    // Connections taken and not yet dropped, the oldest first.
    QList<QTcpSocket*> m_held;
};

#endif
