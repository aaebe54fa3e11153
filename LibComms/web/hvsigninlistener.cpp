// The sign-in's redirect listener on 127.0.0.1, with bounds on what any local program can send it.
#include "LibComms/web/hvsigninlistener.h"

#include "LibCore/debug/hvdump.h"

#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

namespace {

// Waits on the loopback address for the browser's redirect and hands its query values to the
// sign-in flow. Each connection goes from accept() to read(), which gathers bytes until the
// request head is complete, then to answer() and drop(). The open connections are in m_held, while
// the gathered bytes, the idle timer and the open mark are properties of each socket. Connections
// are ended through drop(), which acts once per socket.
HVSignInListener::Limits& installed_limits() {
    static HVSignInListener::Limits limits;
    return limits;
}

const char* const kHeldProperty = "hvHeld";
const char* const kIdleProperty = "hvIdle";
const char* const kOpenProperty = "hvOpen";

// Gives the position of the blank line that ends the head, or -1 while it has not come: "GET /
// HTTP/1.0" followed by two CRLF pairs gives 14. Bare line feeds are accepted too.
int head_end(const QByteArray& bytes) {
    const int crlf = bytes.indexOf("\r\n\r\n");
    if (crlf >= 0) return crlf;
    return bytes.indexOf("\n\n");
}

QByteArray http_answer(const char* status, const QByteArray& text) {
    const QByteArray html = "<html><head><title>Harvolt</title></head><body>" + text + "</body></html>";
    return QByteArray("HTTP/1.0 ") + status + "\r\nContent-Type: text/html; charset=\"utf-8\"\r\nContent-Length: " +
           QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html;
}

}  // namespace

void HVSignInListener::set_limits(const Limits& limits) {
    installed_limits() = limits;
}

HVSignInListener::Limits HVSignInListener::limits() {
    return installed_limits();
}

HVSignInListener::HVSignInListener(quint16 port, const QString& callbackPath)
    : m_limits(installed_limits()), m_path("/" + callbackPath) {
    // Connections over the cap wait in the system's queue, not here.
    m_server.setMaxPendingConnections(m_limits.connections);
    connect(&m_server, &QTcpServer::newConnection, this, &HVSignInListener::accept);
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, &HVSignInListener::expire);
    // The lifetime runs only if the port could be taken; otherwise is_listening() stays false and
    // expired() is not sent.
    if (m_server.listen(QHostAddress(QHostAddress::LocalHost), port)) m_lifetime.start(m_limits.lifetimeMs);
}

HVSignInListener::~HVSignInListener() {
    close();
}

std::ostream& HVSignInListener::dump(std::ostream& out, int indent) const {
    HVDump dump("HVSignInListener", &out, indent);
    dump.add("listening", dump_text(is_listening()));
    dump.add("connections", dump_text(m_held.size()));
    return out;
}

QString HVSignInListener::callback() const {
    // The port is read from the server, so the address is right even when port 0 let the system
    // choose one.
    return "http://127.0.0.1:" + QString::number(m_server.serverPort()) + m_path;
}

void HVSignInListener::close() {
    m_lifetime.stop();
    m_server.close();
    // Goes through a separate list because drop() removes sockets from m_held.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) drop(socket);
}

void HVSignInListener::accept() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // With a limit of 8, the ninth connection ends the first; drop() takes it out of the list
        // at once, so the new one fits.
        if (m_held.size() >= m_limits.connections) drop(m_held.front());
        m_held.append(socket);
        // The toolkit's own buffer holds no more than a request head either.
        socket->setReadBufferSize(m_limits.headBytes + 1);
        QTimer* idle = new QTimer(socket);
        idle->setSingleShot(true);
        // Idle while open: dropped; idle while closing: cut off.
        connect(idle, &QTimer::timeout, socket, [this, socket] {
            if (socket->property(kOpenProperty).toBool())
                drop(socket);
            else
                socket->abort();
        });
        // Not started again when bytes arrive: the time covers the whole head, and sending it
        // slowly does not extend it.
        idle->start(m_limits.idleMs);
        socket->setProperty(kIdleProperty, QVariant::fromValue<QObject*>(idle));
        socket->setProperty(kOpenProperty, true);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
    }
}

void HVSignInListener::read(QTcpSocket* socket) {
    QByteArray held = socket->property(kHeldProperty).toByteArray();
    // Reads at most one byte beyond the limit. With 16384, the 16385th byte is what shows a head
    // to be too long, and no more than that is held.
    held += socket->read(m_limits.headBytes + 1 - held.size());
    const int end = head_end(held);
    if (end >= 0) {
        answer(socket, held.left(end));
        return;
    }
    if (held.size() > m_limits.headBytes) {
        socket->write(http_answer("431 Request Header Fields Too Large", "Too long."));
        socket->flush();
        drop(socket);
        return;
    }
    socket->setProperty(kHeldProperty, held);
}

void HVSignInListener::answer(QTcpSocket* socket, const QByteArray& head) {
    // Missing words come out empty through value(), so a malformed first line ends in the 404
    // below.
    const QList<QByteArray> words = head.left(head.indexOf('\n')).trimmed().split(' ');
    const QUrl target(QString::fromLatin1(words.value(1)));
    if (words.value(0) != "GET" || target.path() != m_path) {
        socket->write(http_answer("404 Not Found", "Not found."));
        socket->flush();
        drop(socket);
        return;
    }
    QVariantMap values;
    // If a name occurs twice in the query, its last value stays.
    for (const auto& item : QUrlQuery(target).queryItems(QUrl::FullyDecoded)) values.insert(item.first, item.second);
    socket->write(http_answer("200 OK", "The sign-in is done: you may close this page."));
    socket->flush();
    drop(socket);
    // Sent last, after the browser has its answer and the socket is dropped, so a receiver may
    // close the listener.
    emit callbackReceived(values);
}

void HVSignInListener::drop(QTcpSocket* socket) {
    // Closing can lead here again for the same socket; the mark makes further calls do nothing.
    if (!socket->property(kOpenProperty).toBool()) return;
    socket->setProperty(kOpenProperty, false);
    m_held.removeOne(socket);
    // Stops reads and repeated drops. The idle timer's connection has the socket as its context
    // and remains, now cutting the socket off when it fires.
    disconnect(socket, nullptr, this, nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A socket already closed sends no further disconnected signal, so it is deleted from here.
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
        return;
    }
    // The answer goes out while the peer reads; one that does not is cut off.
    qobject_cast<QTimer*>(socket->property(kIdleProperty).value<QObject*>())->start(m_limits.idleMs);
}

void HVSignInListener::expire() {
    close();
    emit expired();
}
