// The local socket between copies of the program: listening, handing a URL over,
// and the user checks at both ends.
#include "AppHarvoltPrayer/qt/instancechannelqt.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/log/hvlog.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QString>
#include <QTimer>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A request is one URL and a line break; anything longer is not read on.
const qint64 kLongestRequest = 4096;
const char kConfirm = '1';
// How long a copy that listens waits for a request to arrive whole.
const int kReadMs = 2000;
const int kConnectMs = 1000;
const char* const kChannelLog = "channel";

// Nobody else may place or replace an entry in the folder: it is no link, and
// it is this user's own with mode 0700.
bool is_private_folder(const QString& folder) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return false;
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

// The program at the other end of a connected local socket runs as this user.
bool peer_is_this_user(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

void log_foreign(const std::string& path) {
    HVLog::instance()->write(kChannelLog, "The channel " + path +
                                              " is held by a program of another user: it is not talked to.");
}
}  // namespace

InstanceChannelQt::InstanceChannelQt(const std::string& path, QObject* parent)
    : QObject(parent), m_path(path), m_server(nullptr) {}

InstanceChannelQt::~InstanceChannelQt() = default;

// Without a runtime folder Qt falls back to one under /tmp, which another user
// may have made first; only a folder checked to be private is used.
std::string InstanceChannelQt::channel_path(const std::string& application) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!is_private_folder(folder)) return std::string();
    const QString name = QString::fromStdString(application).toLower() + "-" + QString::number(::getuid());
    return QDir(folder).filePath(name).toStdString();
}

bool InstanceChannelQt::hand_over(const std::string& url, int timeoutMs) {
    if (m_path.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_path));
    if (!socket.waitForConnected(timeoutMs)) return false;
    if (!peer_is_this_user(socket.socketDescriptor())) {
        socket.abort();
        log_foreign(m_path);
        return false;
    }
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
    if (m_path.empty()) {
        HVLog::instance()->write(kChannelLog, "No private runtime folder (this user's own, mode 0700): links are "
                                              "not handed over between copies of the program.");
        return HVErrC_ok;
    }
    const QString path = QString::fromStdString(m_path);
    // Another copy keeps the channel while it runs (a user-only socket is
    // put in place by a rename, which would silently replace its socket).
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kConnectMs)) {
        if (!peer_is_this_user(probe.socketDescriptor())) log_foreign(m_path);
        return HVErrC_ok;
    }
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
        if (!peer_is_this_user(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
