// Desktop messages through the session bus: every Notify argument, the click
// back through ActionInvoked, the in-window stand-in when the service fails,
// and the schemes without any bus.
#include "LibGui/base/hvnotifyscheme.h"
#include "LibGui/qt/notify/hvdbusnotifierqt.h"
#include "LibGui/qt/notify/hvdesktopnotifyportqt.h"
#include "LibGui/qt/notify/hvnotifylistqt.h"
#include "LibGui/qt/notify/hvnotifypopupqt.h"
#include "LibGui/qt/widget/hvtreewidgetqt.h"
#include "LibGui/qt/tests/guiapptestsupport.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/eventwaittestsupport.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantMap>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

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
    // What the service says it can do.
    QStringList capabilities{"actions", "body"};

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& application, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);

private:
    QDBusConnection m_bus;
    bool m_registered;
};

namespace {
const char* const kFakeConnection = "hvfakenotifications";
}  // namespace

FakeNotifications::FakeNotifications()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kFakeConnection)), m_registered(false) {
    m_registered = m_bus.isConnected() &&
                   m_bus.registerObject(HVDBusNotifierQt::kPath, this, QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(HVDBusNotifierQt::kService);
}

FakeNotifications::~FakeNotifications() {
    m_bus.unregisterService(HVDBusNotifierQt::kService);
    m_bus.unregisterObject(HVDBusNotifierQt::kPath);
    QDBusConnection::disconnectFromBus(kFakeConnection);
}

uint FakeNotifications::Notify(const QString& application, uint replacesId, const QString& icon,
                               const QString& summary, const QString& body, const QStringList& actions,
                               const QVariantMap& hints, int expireTimeout) {
    calls.push_back({application, replacesId, icon, summary, body, actions, hints, expireTimeout});
    if (fail) {
        sendErrorReply(QDBusError::ServiceUnknown, "The notification service went away");
        return 0;
    }
    return 40 + static_cast<uint>(calls.size());
}

void FakeNotifications::invoke(uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(HVDBusNotifierQt::kPath, HVDBusNotifierQt::kInterface, "ActionInvoked");
    signal << id << action;
    m_bus.send(signal);
}

}  // namespace hvguitest

using namespace hvguitest;

namespace {

bool session_bus() { return QDBusConnection::sessionBus().isConnected(); }

// A list set up over a window, with the port the program installs at start.
class NotifyBusList {
public:
    NotifyBusList() : m_listWidget(new HVTreeWidgetQt(&m_window)) {
        m_window.resize(400, 300);
        m_list.reset(true);
        EXPECT_EQ(HVErrC_ok, m_list.set_up(m_listWidget, &m_window, ""));
    }
    void add_scheme(int id, int response, bool hasList) {
        m_list.add_scheme(new HVNotifyScheme(id, "scheme", response, "", hasList, HVColour(90, 90, 90, 100)));
    }
    // A scheme registered as the code means it, shown as desktop messages by
    // the user's choice.
    void add_message_scheme(int id, int registered) {
        auto* scheme = new HVNotifyScheme(id, "scheme", registered, "", true, HVColour(90, 90, 90, 100));
        scheme->set_response(80);
        m_list.add_scheme(scheme);
    }
    void pass(const std::string& message, int id, int scheme) {
        m_list.start_check();
        m_list.add_item(HVNotifyItem(message, HVId(id, 3, 4), scheme, 1.0, HVDate::end_of_time()));
        EXPECT_EQ(HVErrC_ok, m_list.refresh());
    }

    QWidget m_window;
    HVTreeWidgetQt* m_listWidget;
    HVNotifyListQt m_list;
};

class NotifyBus : public ::testing::Test {
protected:
    NotifyBus() : m_settings("notifybus") {}
    void SetUp() override {
        if (!session_bus()) GTEST_SKIP() << "no session bus (this suite runs under dbus-run-session)";
        m_fake.reset(new FakeNotifications);
        ASSERT_TRUE(m_fake->registered()) << "the fake notification service could not register";
        // The real port, as the program installs it at start.
        ASSERT_NE(nullptr, dynamic_cast<HVDBusNotifierQt*>(HVDesktopNotifyPortQt::current()));
        ASSERT_TRUE(HVNotifyScheme::tray_shows_messages());
    }

    TestAppQt m_app;
    WindowSettings m_settings;
    std::unique_ptr<FakeNotifications> m_fake;
};

TEST_F(NotifyBus, MessageIsOneNotifyCallAndItsDefaultActionOpensTheReminder) {
    NotifyBusList list;
    list.add_scheme(1000, 80, true);
    list.pass("Pray for <Anna> & Tom", 17, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->calls.size(), size_t(1), 5000);
    const NotifyCall& call = m_fake->calls[0];
    EXPECT_EQ("HarvoltPrayer", call.application.toStdString());
    EXPECT_EQ(0u, call.replacesId);
    // The program's own icon, as its desktop entry names it.
    EXPECT_EQ("harvoltprayer", call.icon.toStdString());
    EXPECT_EQ("HarvoltPrayer", call.summary.toStdString());
    // This service reads no markup: the text goes as it is.
    EXPECT_EQ("Pray for <Anna> & Tom", call.body.toStdString());
    EXPECT_EQ((QStringList{"default", "Go"}), call.actions);
    EXPECT_EQ((QStringList{"desktop-entry", "urgency"}), call.hints.keys());
    EXPECT_EQ("harvoltprayer", call.hints.value("desktop-entry").toString().toStdString());
    // A byte on the bus, as the notification specification has it.
    EXPECT_EQ(QMetaType::UChar, static_cast<int>(call.hints.value("urgency").type()));
    EXPECT_EQ(1, call.hints.value("urgency").toInt());
    EXPECT_EQ(5000, call.expireTimeout);

    QSignalSpy selected(&list.m_list, &HVNotifyListQt::select_list);
    // A click on a notification that is not ours, or another action, is no click of ours.
    m_fake->invoke(99, "default");
    // The service's reply to Notify comes before its signals, so our id is known by then.
    m_fake->invoke(41, "other");
    m_fake->invoke(41, "default");
    ASSERT_TRUE(selected.wait(hvtest::kEventWaitMs));
    QCoreApplication::processEvents();
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(HVId(17, -1, -1), selected.at(0).at(0).value<HVIdList>().first());
}

TEST_F(NotifyBus, TheBodyIsEscapedOnlyForAServiceThatReadsMarkup) {
    m_fake->capabilities << "body-markup";
    NotifyBusList list;
    list.add_scheme(1000, 80, true);
    list.pass("Pray for <Anna> & Tom", 17, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fake->calls.size(), size_t(1), 5000);
    EXPECT_EQ("Pray for &lt;Anna&gt; &amp; Tom", m_fake->calls[0].body.toStdString());
}

// How urgent a reminder is goes by its kind: the way its scheme is registered,
// whatever the user chose to see.
TEST_F(NotifyBus, UrgencyFollowsTheKindOfReminder) {
    NotifyBusList list;
    const struct {
        int scheme;
        int registered;
        int urgency;
    } kinds[] = {{1000, 100, 2}, {1001, 80, 1}, {1002, 60, 0}, {1003, 20, 0}};
    for (const auto& kind : kinds) list.add_message_scheme(kind.scheme, kind.registered);
    for (size_t i = 0; i < sizeof kinds / sizeof kinds[0]; ++i) {
        list.pass("Reminder " + std::to_string(i), 30 + static_cast<int>(i), kinds[i].scheme);
        QTRY_COMPARE_WITH_TIMEOUT(m_fake->calls.size(), i + 1, 5000);
        EXPECT_EQ(kinds[i].urgency, m_fake->calls[i].hints.value("urgency").toInt()) << kinds[i].registered;
    }
}

TEST_F(NotifyBus, MessageTheServiceRefusesShowsInTheWindowAndItsClickOpensTheReminder) {
    m_fake->fail = true;
    NotifyBusList list;
    list.m_window.show();
    list.add_scheme(1000, 80, true);
    list.pass("Pray for Anna", 23, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(list.m_list.popup() != nullptr && list.m_list.popup()->isVisible(), 5000);
    EXPECT_EQ("Pray for Anna", list.m_list.popup()->message().toStdString());
    QSignalSpy selected(&list.m_list, &HVNotifyListQt::select_list);
    QTest::mouseClick(list.m_list.popup(), Qt::LeftButton);
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(HVId(23, -1, -1), selected.at(0).at(0).value<HVIdList>().first());
}

TEST(NotifyNoBus, SchemesNormaliseAndNoMessageIsAskedFor) {
    if (session_bus()) GTEST_SKIP() << "a session bus is present (this case runs without one)";
    TestAppQt app;
    WindowSettings settings("notifynobus");
    EXPECT_FALSE(HVNotifyScheme::tray_shows_messages());
    EXPECT_EQ(40, HVNotifyScheme(1, "with list", 80, "", true, HVColour(0, 0, 0, 100)).response());
    EXPECT_EQ(20, HVNotifyScheme(2, "without", 80, "", false, HVColour(0, 0, 0, 100)).response());
    NotifyBusList list;
    list.m_window.show();
    list.add_scheme(1000, 80, true);
    list.pass("Pray for Anna", 23, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, list.m_list.popup());
    EXPECT_EQ(-1, list.m_list.balloon_id());
    EXPECT_EQ(1, list.m_listWidget->topLevelItemCount());
}

}  // namespace

#include "test_notifybus_service.moc"
