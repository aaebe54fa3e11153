#ifndef INSTANCECHANNELQT_H
#define INSTANCECHANNELQT_H

#include <QObject>
#include <QUrl>

#include <string>

class QLocalServer;
class QLocalSocket;

// The one running copy of the program for this user listens on a local socket
// that only this user may reach (checked at both ends by the peer's user id); a copy started later for a URL of the
// program's scheme hands the URL to it and ends, so the command reaches the
// window that holds the open file instead of meeting its lock.
class InstanceChannelQt : public QObject {
    Q_OBJECT

public:
    // The socket lives at path (see channel_path).
    explicit InstanceChannelQt(const std::string& path, QObject* parent = nullptr);
    ~InstanceChannelQt() override;

    // The socket of the program for this user: in the user's private runtime
    // folder, named after the program and the user. Empty when there is no
    // such folder (no link, the user's own, mode 0700).
    static std::string channel_path(const std::string& application);

    // Hands the URL to the copy that listens; true once it confirmed it. A
    // listener of another user is never talked to.
    bool hand_over(const std::string& url, int timeoutMs);
    // Starts listening, taking over a socket that nobody answers on any more.
    // While another copy listens this one does not (and that is no failure).
    // Without a path the program runs without hand-over, and its log says so.
    int listen();
    bool is_listening() const;
    const std::string& path() const { return m_path; }

    InstanceChannelQt(const InstanceChannelQt&) = delete;
    InstanceChannelQt& operator=(const InstanceChannelQt&) = delete;

signals:
    void url_received(QUrl url);

private slots:
    void connection_waiting();

private:
    void read_request(QLocalSocket* socket);
    int listen_failed(const QLocalServer& server) const;

    std::string m_path;
    QLocalServer* m_server;
};

#endif
