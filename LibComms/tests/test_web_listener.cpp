// The sign-in's redirect listener against what any local program can send
// it: many idle connections, a request line without an end, and a sign-in
// nobody answers. The listener stays bounded and closes.
#include "LibComms/tests/webtestsupport.h"
#include "LibComms/web/hvsigninlistener.h"

#include <QTcpSocket>

#include <vector>

namespace {

using webtest::WebTest;

// Starts a sign-in whose browser step only records the consent address, which leaves the redirect
// listener open for the tests to connect to. Each test picks limits so tight or so generous that
// just one of them can explain what happens. The limits belong to the whole process, so they are
// saved in SetUp and restored in TearDown. m_sockets owns the connections a test opens. Calling
// agree() with the recorded address plays the user's answer and ends the sign-in.
class ListenerTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        m_saved = HVSignInListener::limits();
        // The browser opens, nobody answers yet.
        HVGoogleService::set_browser([this](const std::string& url) {
            m_consentUrl = url;
            return true;
        });
    }
    void TearDown() override {
        for (QTcpSocket* socket : m_sockets) delete socket;
        HVSignInListener::set_limits(m_saved);
        WebTest::TearDown();
    }

    // The limits have to be in place before the service starts, since starting opens the listener.
    // A recorded consent address shows that the sign-in has reached the browser.
    void start_waiting_sign_in(const HVSignInListener::Limits& limits) {
        HVSignInListener::set_limits(limits);
        service().start();
        ASSERT_TRUE(hvtest::wait_until([this] { return !m_consentUrl.empty(); }));
    }
    // Read anew at each call; std::stoi throws if the setting holds no number.
    quint16 port() const { return static_cast<quint16>(std::stoi(setting("GoogleSignInPort"))); }

    // Does not wait for the connection, so callers that need it established must call
    // waitForConnected() themselves.
    QTcpSocket* connect_one() {
        QTcpSocket* socket = new QTcpSocket();
        m_sockets.push_back(socket);
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port());
        return socket;
    }
    static bool closed(const QTcpSocket* socket) { return socket->state() == QAbstractSocket::UnconnectedState; }
    int closed_count() const {
        int n = 0;
        for (const QTcpSocket* socket : m_sockets) n += closed(socket);
        return n;
    }
    // The probe is a real connection and takes a slot for a moment, until it is destroyed on
    // return.
    bool accepts_connections() {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port());
        return probe.waitForConnected(5000);
    }

    HVSignInListener::Limits m_saved;
    std::vector<QTcpSocket*> m_sockets;
};

HVSignInListener::Limits limits(int connections, int headBytes, int idleMs, int lifetimeMs) {
    HVSignInListener::Limits made;
    made.connections = connections;
    made.headBytes = headBytes;
    made.idleMs = idleMs;
    made.lifetimeMs = lifetimeMs;
    return made;
}

TEST_F(ListenerTest, ManyIdleConnectionsAreCappedThenDroppedWhenIdle) {
    struct Case {
        const char* name;
        int idleMs;
        int closedAtLeast;
    };
    // With 3 slots and 10 connections, 7 must go; the idle time of 600000 ms is too long to be the
    // cause. With 20 ms the remaining 3 go as well, which makes 10.
    const Case cases[] = {{"over the cap", 600000, 7}, {"idle", 20, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old service and its listener go first, then the old sockets, so closed_count() sees
        // only this case's connections.
        m_service.reset();
        m_consentUrl.clear();
        for (QTcpSocket* socket : m_sockets) delete socket;
        m_sockets.clear();
        start_waiting_sign_in(limits(3, 1024, c.idleMs, 600000));
        for (int i = 0; i < 10; ++i) connect_one();
        EXPECT_TRUE(hvtest::wait_until([&] { return closed_count() >= c.closedAtLeast; }))
            << closed_count() << " closed";
        // The wait ends at 7 or more, so this makes sure that no connection under the cap was
        // closed too.
        if (c.closedAtLeast < 10) {
            EXPECT_EQ(c.closedAtLeast, closed_count()) << "the ones under the cap stay";
        }
    }
}

TEST_F(ListenerTest, ARequestLineWithoutAnEndIsCutOff) {
    start_waiting_sign_in(limits(3, 1024, 600000, 600000));
    QTcpSocket* socket = connect_one();
    ASSERT_TRUE(socket->waitForConnected(5000));
    const QByteArray chunk(64 * 1024, 'A');
    QByteArray sent = "GET /cb?code=";
    socket->write(sent);
    qint64 written = 0;
    // 64 << 20 is 67108864 bytes, far beyond the 1024 allowed for the head; reaching it means that
    // nobody cut the line off.
    const qint64 most = 64 << 20;
    EXPECT_TRUE(hvtest::wait_until([&] {
        if (closed(socket)) return true;
        // Adds a chunk only when less than one is waiting, so the data really flows out instead of
        // piling up in the test's own buffer.
        if (written < most && socket->bytesToWrite() < chunk.size()) written += socket->write(chunk);
        return false;
    })) << written << " bytes went in";
    EXPECT_LT(written, most);
    EXPECT_TRUE(accepts_connections()) << "the listener itself stays for the real answer";
}

TEST_F(ListenerTest, TheListenerClosesWhenTheSignInEndsOrNobodyAnswers) {
    start_waiting_sign_in(limits(3, 1024, 600000, 600000));
    ASSERT_TRUE(accepts_connections());
    agree(m_consentUrl);
    ASSERT_TRUE(hvtest::wait_until([this] { return service().has_access_token(); }));
    EXPECT_FALSE(accepts_connections()) << "answered";

    // Without the stored tokens the new service has to ask the browser again, and the emptied
    // address lets the wait notice that it did.
    m_service.reset();
    m_consentUrl.clear();
    set("GoogleAuthToken", "");
    set("GoogleRefreshToken", "");
    // Only the lifetime of 30 ms is short here, so neither idling nor an answer can be what closes
    // the listener.
    start_waiting_sign_in(limits(3, 1024, 600000, 30));
    EXPECT_TRUE(hvtest::wait_until([this] { return !accepts_connections(); })) << "unanswered";
}

// Another program that keeps every slot open, even idle for long, does not
// shut out the browser: a new connection takes the slot held longest.
TEST_F(ListenerTest, SlotsHeldByAnotherProgramDoNotShutTheRedirectOut) {
    EXPECT_LE(HVSignInListener::Limits().idleMs, 5000) << "a slot is held only briefly by default";
    start_waiting_sign_in(limits(3, 1024, 600000, 600000));
    // All three slots are taken before the answer comes, and none frees itself within the test, so
    // the redirect can only get in by displacing one.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(connect_one()->waitForConnected(5000));
    agree(m_consentUrl);
    EXPECT_TRUE(hvtest::wait_until([this] { return service().has_access_token(); }));
}

}  // namespace
