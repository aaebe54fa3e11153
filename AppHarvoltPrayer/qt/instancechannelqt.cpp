#include "AppHarvoltPrayer/qt/instancechannelqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QString>
#include <QTimer>

#include <memory>

#include <unistd.h>

namespace {
// A request is one URL and a line break; anything longer is not read on.
const qint64 kLongestRequest = 4096;
const char kConfirm = '1';
// How long a copy that listens waits for a request to arrive whole.
const int kReadMs = 2000;
const int kConnectMs = 1000;
}  // namespace

InstanceChannelQt::InstanceChannelQt(const std::string& path, QObject* parent)
    : QObject(parent), m_path(path), m_server(nullptr) {}

InstanceChannelQt::~InstanceChannelQt() = default;

// The runtime folder is the user's own (Qt makes sure it is 0700 and
// theirs), so nobody else can place a socket under this name.
std::string InstanceChannelQt::channel_path(const std::string& application) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name = QString::fromStdString(application).toLower() + "-" + QString::number(::getuid());
    return QDir(folder).filePath(name).toStdString();
}

bool InstanceChannelQt::hand_over(const std::string& url, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_path));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray::fromStdString(url) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The copy that listens confirms once it has the whole URL.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == kConfirm;
}

int InstanceChannelQt::listen() {
    if (is_listening()) return HVErrC_ok;
    const QString path = QString::fromStdString(m_path);
    // Another copy keeps the channel while it runs (a user-only socket is
    // put in place by a rename, which would silently replace its socket).
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kConnectMs)) return HVErrC_ok;
    std::unique_ptr<QLocalServer> server(new QLocalServer(this));
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError) return listen_failed(*server);
        // A socket that nobody answers on was left by a copy that ended.
        QLocalServer::removeServer(path);
        if (!server->listen(path)) return listen_failed(*server);
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannelQt::connection_waiting);
    return HVErrC_ok;
}

int InstanceChannelQt::listen_failed(const QLocalServer& server) const {
    return report_warning(HVErrC_FileCreate, HV_LOCATION, "Could not listen for other copies of the program on %s: %s",
                          m_path.c_str(), server.errorString().toStdString().c_str());
}

bool InstanceChannelQt::is_listening() const { return m_server != nullptr && m_server->isListening(); }

void InstanceChannelQt::connection_waiting() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read_request(socket); });
        // A caller that sends nothing is not waited for.
        QTimer::singleShot(kReadMs, socket, [socket] { socket->abort(); });
        // A request may have arrived with the connection.
        read_request(socket);
    }
}

void InstanceChannelQt::read_request(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        // Whoever sends more than a URL without a line break is not listened to.
        if (socket->bytesAvailable() > kLongestRequest) socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kLongestRequest).trimmed();
    socket->write(&kConfirm, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (line.isEmpty()) return;
    emit url_received(QUrl(QString::fromUtf8(line), QUrl::TolerantMode));
}
