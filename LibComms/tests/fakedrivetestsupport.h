#ifndef FAKEDRIVETESTSUPPORT_H
#define FAKEDRIVETESTSUPPORT_H

// A small cloud drive of the tests on 127.0.0.1: the listing (in pages),
// create, content upload, metadata update and download of the drive's REST
// interface, and an OAuth 2 token endpoint that checks the PKCE verifier.
// It runs on the test's event loop; wait_until turns the loop until a
// condition holds.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hvtest {

// Turns the event loop until the condition holds. Without a time it waits
// as long as that takes (a busy machine is slow, not wrong; the suite's own
// time limit ends a wait that never ends); with one it is false when the
// condition did not hold within it, for what must not happen.
inline bool wait_until(const std::function<bool()>& condition, int milliseconds = -1) {
    if (condition()) return true;
    QDeadlineTimer deadline(milliseconds);
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (condition() || deadline.hasExpired()) loop.quit();
    });
    tick.start(5);
    loop.exec();
    return condition();
}

// Counts a signal's emissions; wait turns the event loop until the next one.
class SignalCounter {
public:
    template <class Sender, class Signal>
    SignalCounter(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }
    bool wait(int milliseconds = -1) {
        const int before = m_count;
        return wait_until([&] { return m_count > before; }, milliseconds);
    }

private:
    QObject m_context;
    int m_count = 0;
};

struct FakeDriveItem {
    std::string id;
    std::string title;
    std::string modified;  // ISO 8601 text as the drive writes it
    QByteArray content;
    bool trashed = false;
    bool downloadable = true;
    // The listing tells the content's size and checksum.
    bool sizeShown = true;
};

struct FakeDriveRequest {
    std::string method;
    std::string path;
    std::string query;
    std::string authorization;
    std::string contentType;
    QByteArray body;
    QUrlQuery form() const { return QUrlQuery(QString::fromUtf8(body)); }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

class FakeDrive {
public:
    FakeDrive() {
        m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }
    bool is_listening() const { return m_server.isListening(); }

    // What the drive holds and how it behaves.
    std::vector<FakeDriveItem> items;
    int pageSize = 100;
    std::vector<std::string> validTokens;
    int expiresIn = 3600;
    bool refuseRefresh = false;
    bool refreshGivesNewRefreshToken = false;
    // Answered instead of every listing while not 0 (401, 403, 500 ...).
    int listStatus = 0;
    // Answered, one each, to the next listings, downloads or token requests
    // (403 is the drive's user rate limit); with Retry-After when not 0.
    std::vector<int> listAnswers;
    std::vector<int> downloadAnswers;
    std::vector<int> tokenAnswers;
    int retryAfter = 0;
    // So many creates make the file and lose the connection before the answer.
    int dropCreates = 0;
    // So many content uploads lose their connection before an answer.
    int dropUploads = 0;
    // Every content upload is answered "not found", whatever the id.
    bool uploadsNotFound = false;
    // So many downloads end after cutAt bytes of the body, the connection
    // closed: announced with its whole Content-Length, or sent in chunks
    // without the closing one.
    int cutDownloads = 0;
    int cutAt = 300;
    bool cutChunked = false;
    // So many downloads are refused (not for a busy drive: that is downloadAnswers).
    int failDownloads = 0;
    // The drive's own clock: a content upload or metadata update dates the
    // file with it unless the request asks for another date.
    std::string serverNow = "2026-12-19T16:00:00.000Z";
    // Set by the browser step: the code it hands over and the challenge seen.
    std::string code = "4/code-one";
    std::string challenge;

    std::vector<FakeDriveRequest> requests;
    int issued = 0;

    int count(const std::string& method, const std::string& pathStart) const {
        int n = 0;
        for (const FakeDriveRequest& r : requests) n += r.method == method && r.path.rfind(pathStart, 0) == 0;
        return n;
    }
    int downloads() const {
        int n = 0;
        for (const FakeDriveRequest& r : requests) n += r.method == "GET" && r.query == "alt=media";
        return n;
    }
    // Whole listings, not the searches by title.
    int listings() const {
        int n = 0;
        for (const FakeDriveRequest& r : requests)
            n += r.method == "GET" && r.path == "/drive/v2/files" && r.query.find("q=") == std::string::npos;
        return n;
    }
    const FakeDriveRequest* last(const std::string& method, const std::string& pathStart) const {
        for (auto r = requests.rbegin(); r != requests.rend(); ++r) {
            if (r->method == method && r->path.rfind(pathStart, 0) == 0) return &*r;
        }
        return nullptr;
    }
    // The file is gone from the store (the user cleared the app's data).
    void remove(const std::string& id) {
        for (auto i = items.begin(); i != items.end(); ++i) {
            if (i->id == id) {
                items.erase(i);
                return;
            }
        }
    }
    // The drive no longer takes the tokens it gave (they expired early).
    void revoke_tokens() { validTokens.clear(); }
    // A request of that kind came after the last token request.
    bool came_after_token(const std::string& method, const std::string& pathStart) const {
        for (auto r = requests.rbegin(); r != requests.rend(); ++r) {
            if (r->path == "/token") return false;
            if (r->method == method && r->path.rfind(pathStart, 0) == 0) return true;
        }
        return false;
    }
    FakeDriveItem* item(const std::string& id) {
        for (FakeDriveItem& i : items) {
            if (i.id == id) return &i;
        }
        return nullptr;
    }
    FakeDriveItem* item_titled(const std::string& title) {
        for (FakeDriveItem& i : items) {
            if (i.title == title) return &i;
        }
        return nullptr;
    }

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        const char* type = "application/json";
        QByteArray headers;
        bool drop = false;
        bool cut = false;
    };

    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, buffer] { read(socket, *buffer); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket, QByteArray& buffer) {
        buffer += socket->readAll();
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        FakeDriveRequest request;
        int length = 0;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0).toStdString();
        const QUrl target(QString::fromLatin1(first.value(1)));
        request.path = target.path().toStdString();
        request.query = target.query(QUrl::FullyEncoded).toStdString();
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") length = value.toInt();
            if (name == "authorization") request.authorization = value.toStdString();
            if (name == "content-type") request.contentType = value.toStdString();
        }
        const bool upload = request.method == "PUT" && request.path.rfind("/upload/", 0) == 0;
        if (upload && dropUploads > 0) {
            --dropUploads;
            request.body = buffer.mid(headEnd + 4);
            requests.push_back(request);
            buffer.clear();
            socket->abort();
            return;
        }
        if (buffer.size() < headEnd + 4 + length) return;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.clear();
        requests.push_back(request);
        const Answer answer = respond(requests.back());
        if (answer.drop) {
            socket->abort();
            return;
        }
        if (answer.cut) {
            send_cut(socket, answer.body);
            return;
        }
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Type: " +
                           answer.type + "\r\n" + answer.headers + "Content-Length: " + QByteArray::number(answer.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    void send_cut(QTcpSocket* socket, const QByteArray& body) {
        QByteArray head = "HTTP/1.1 200 Answer\r\nContent-Type: application/octet-stream\r\n";
        const QByteArray part = body.left(cutAt);
        if (cutChunked)
            head += "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
        else
            head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + part;
        socket->write(head);
        socket->disconnectFromHost();
    }

    // The next of the answers a test queued for this kind of request.
    bool queued(std::vector<int>& answers, Answer& answer) {
        if (answers.empty()) return false;
        const int status = answers.front();
        answers.erase(answers.begin());
        QJsonObject error{{"code", status}, {"message", "busy"}};
        if (status == 403) error.insert("errors", QJsonArray{QJsonObject{{"reason", "userRateLimitExceeded"}}});
        answer = json(status, QJsonObject{{"error", error}});
        if (retryAfter > 0) answer.headers = "Retry-After: " + QByteArray::number(retryAfter) + "\r\n";
        return true;
    }

    static Answer json(int status, const QJsonObject& object) {
        Answer answer;
        answer.status = status;
        answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
        return answer;
    }

    bool authorised(const FakeDriveRequest& request) const {
        for (const std::string& token : validTokens) {
            if (request.authorization == "Bearer " + token) return true;
        }
        return false;
    }

    Answer respond(const FakeDriveRequest& request) {
        if (request.path == "/token") return token(request);
        if (!authorised(request)) return json(401, QJsonObject{{"error", "unauthorised"}});
        const std::string files = "/drive/v2/files";
        if (request.method == "GET" && request.path == files) return listing(request);
        if (request.method == "POST" && request.path == files) return create(request);
        if (request.method == "GET" && request.path == files + "/generateIds") return generate_ids(request);
        const std::string upload = "/upload" + files + "/";
        if (request.method == "PUT" && request.path.rfind(upload, 0) == 0)
            return store(request.path.substr(upload.size()), request);
        if (request.path.rfind(files + "/", 0) != 0) return json(404, {});
        FakeDriveItem* found = item(QUrl::fromPercentEncoding(QByteArray::fromStdString(request.path.substr(files.size() + 1))).toStdString());
        if (!found) return json(404, {});
        if (request.method == "PUT") {
            found->modified = dates_from_body(request) ? request.json().value("modifiedDate").toString().toStdString()
                                                       : serverNow;
            return json(200, describe(*found));
        }
        Answer busy;
        if (queued(downloadAnswers, busy)) return busy;
        if (failDownloads > 0) {
            --failDownloads;
            return json(400, {});
        }
        Answer content;
        content.body = found->content;
        content.type = "application/octet-stream";
        if (cutDownloads > 0) {
            --cutDownloads;
            content.cut = true;
        }
        return content;
    }

    Answer token(const FakeDriveRequest& request) {
        Answer busy;
        if (queued(tokenAnswers, busy)) return busy;
        const QUrlQuery form = request.form();
        const std::string grant = form.queryItemValue("grant_type", QUrl::FullyDecoded).toStdString();
        QJsonObject tokens{{"token_type", "Bearer"}, {"expires_in", expiresIn}};
        if (grant == "authorization_code") {
            const QByteArray verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded).toLatin1();
            const QByteArray hashed = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
            const bool codeOk = form.queryItemValue("code", QUrl::FullyDecoded).toStdString() == code;
            if (!codeOk || verifier.isEmpty() || hashed.toStdString() != challenge)
                return json(400, QJsonObject{{"error", "invalid_grant"}});
            tokens.insert("refresh_token", "refresh-" + QString::number(++issued));
        } else if (grant == "refresh_token") {
            const std::string refresh = form.queryItemValue("refresh_token", QUrl::FullyDecoded).toStdString();
            if (refuseRefresh || refresh.rfind("refresh-", 0) != 0)
                return json(400, QJsonObject{{"error", "invalid_grant"}});
            if (refreshGivesNewRefreshToken) tokens.insert("refresh_token", "refresh-" + QString::number(++issued));
        } else {
            return json(400, QJsonObject{{"error", "unsupported_grant_type"}});
        }
        const std::string access = "access-" + std::to_string(++issued);
        validTokens.push_back(access);
        tokens.insert("access_token", QString::fromStdString(access));
        return json(200, tokens);
    }

    QJsonObject describe(const FakeDriveItem& item) const {
        QJsonObject object{{"id", QString::fromStdString(item.id)},
                           {"title", QString::fromStdString(item.title)},
                           {"modifiedDate", QString::fromStdString(item.modified)}};
        if (item.trashed) object.insert("explicitlyTrashed", true);
        if (item.downloadable) object.insert("downloadUrl", QString::fromStdString(address() + "/d/" + item.id));
        if (!item.sizeShown) return object;
        object.insert("fileSize", QString::number(item.content.size()));
        object.insert("md5Checksum", QString::fromLatin1(QCryptographicHash::hash(item.content, QCryptographicHash::Md5).toHex()));
        return object;
    }

    Answer listing(const FakeDriveRequest& request) {
        if (listStatus != 0) return json(listStatus, QJsonObject{{"error", "refused"}});
        Answer busy;
        if (queued(listAnswers, busy)) return busy;
        const QUrlQuery query(QString::fromStdString(request.query));
        if (query.queryItemValue("spaces") != "appDataFolder") return json(400, {});
        const size_t first = query.queryItemValue("pageToken").toUInt();
        const QString search = query.queryItemValue("q", QUrl::FullyDecoded);
        QJsonArray page;
        for (size_t i = first; i < items.size() && i < first + static_cast<size_t>(pageSize); ++i) {
            if (matches(search, items[i])) page.append(describe(items[i]));
        }
        QJsonObject object{{"items", page}};
        if (first + static_cast<size_t>(pageSize) < items.size())
            object.insert("nextPageToken", QString::number(first + static_cast<size_t>(pageSize)));
        return json(200, object);
    }

    // The search terms of the drive's query language the client uses:
    // title = '...', 'appDataFolder' in parents, trashed = false.
    static bool matches(const QString& search, const FakeDriveItem& item) {
        if (search.isEmpty()) return true;
        static const QRegularExpression titleTerm("title = '((?:[^'\\\\]|\\\\.)*)'");
        const QRegularExpressionMatch title = titleTerm.match(search);
        if (title.hasMatch()) {
            QString wanted = title.captured(1);
            wanted.replace(QRegularExpression("\\\\(.)"), "\\1");
            if (wanted.toStdString() != item.title) return false;
        }
        if (search.contains("trashed = false") && item.trashed) return false;
        return true;
    }

    Answer generate_ids(const FakeDriveRequest& request) {
        if (query_value(request, "space") != "appDataFolder") return json(400, {});
        QJsonArray ids;
        const int wanted = std::max(1, std::stoi("0" + query_value(request, "maxResults")));
        for (int i = 0; i < wanted; ++i) ids.append(QString::fromStdString("gen-" + std::to_string(++issued)));
        return json(200, QJsonObject{{"ids", ids}});
    }

    // A create that names an id made already is refused, as the drive does.
    Answer create(const FakeDriveRequest& request) {
        const QJsonObject body = request.json();
        FakeDriveItem made;
        made.id = body.value("id").toString().toStdString();
        if (!made.id.empty() && item(made.id))
            return json(409, QJsonObject{{"error", QJsonObject{{"code", 409}, {"message", "duplicate"}}}});
        if (made.id.empty()) made.id = "id-" + std::to_string(++issued);
        made.title = body.value("title").toString().toStdString();
        made.modified = body.value("modifiedDate").toString().toStdString();
        items.push_back(made);
        Answer answer = json(200, describe(made));
        if (dropCreates > 0) {
            --dropCreates;
            answer.drop = true;
        }
        return answer;
    }

    static std::string query_value(const FakeDriveRequest& request, const char* key) {
        return QUrlQuery(QString::fromStdString(request.query)).queryItemValue(key).toStdString();
    }
    // A metadata update keeps the date of its body only when asked to.
    static bool dates_from_body(const FakeDriveRequest& request) {
        const std::string behaviour = query_value(request, "modifiedDateBehavior");
        if (!behaviour.empty()) return behaviour.rfind("fromBody", 0) == 0;
        return query_value(request, "setModifiedDate") == "true";
    }

    Answer store(const std::string& id, const FakeDriveRequest& request) {
        FakeDriveItem* found = item(id);
        if (!found || uploadsNotFound) return json(404, QJsonObject{{"error", "notFound"}});
        found->content = request.body;
        if (query_value(request, "modifiedDateBehavior") != "noChange") found->modified = serverNow;
        return json(200, describe(*found));
    }

    QTcpServer m_server;
};

}  // namespace hvtest

#endif
