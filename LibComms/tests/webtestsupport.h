#ifndef WEBTESTSUPPORT_H
#define WEBTESTSUPPORT_H

// Set-up shared by the web service's tests: settings in a configuration file
// of the test's own, tokens kept in memory (the keyring tests reach the real
// one), a fresh mirror folder and a browser step that answers the consent
// page at once, as a user who agrees would.
#include "LibComms/tests/fakedrivetestsupport.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibComms/web/hvtokenstore.h"
#include "LibComms/web/hvwebfile.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvduration.h"
#include "tests/support/errorcapturetestsupport.h"
#include "tests/support/hometestsupport.h"
#include "tests/support/settingstestsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace webtest {

// The lowest port the system hands out for outgoing connections and for
// listeners on port 0.
inline int first_ephemeral_port() {
    QFile range("/proc/sys/net/ipv4/ip_local_port_range");
    if (!range.open(QIODevice::ReadOnly)) return 32768;
    const int first = QString::fromLatin1(range.readAll()).split(QRegularExpression("\\s+")).value(0).toInt();
    return first > 2048 ? first : 32768;
}

// A port of 127.0.0.1 that nothing listens on just now, for the sign-in's
// listener. It lies below the ephemeral range: a port the system handed out
// (to a probe, or to a connection of a test running beside) could be taken
// again before the listener binds it. The process's id spreads concurrent
// runs over the ports.
inline int free_port() {
    static int tried = 0;
    const int span = std::min(first_ephemeral_port() - 1024, 8192);
    for (int i = 0; i < span; ++i) {
        const int port = first_ephemeral_port() - 1 -
                         static_cast<int>((QCoreApplication::applicationPid() * 61 + tried++) % span);
        QTcpServer probe;
        if (probe.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port))) return port;
    }
    return 0;
}

class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_home = hvtest::fresh_dir("web-" + name);
        m_mirror = m_home + "/GoogleDrive";
        QDir().mkpath(QString::fromStdString(m_mirror));
        use_own_settings();
        HVTokenStore::set_keyring_enabled(false);
        set("GoogleApiAddress", m_drive.address());
        set("GoogleSignInAddress", m_drive.address());
        set("GoogleTokenAddress", m_drive.address());
        set("GoogleSignInPort", std::to_string(free_port()));
        HVGoogleService::set_browser([this](const std::string& url) { return agree(url); });
        // No test waits out a back-off.
        HVGoogleService::set_backoff([](int) { return 0; });
    }
    void TearDown() override {
        m_service.reset();
        HVGoogleService::set_browser(nullptr);
        HVGoogleService::set_backoff(nullptr);
        HVTokenStore::set_keyring_enabled(true);
        HVParam::release_instance();
    }

    void use_own_settings() {
        m_config = m_home + "/prog.cfg";
        std::string error;
        ASSERT_TRUE(m_settings.install(m_config, error)) << error;
    }

    static void set(const std::string& key, const std::string& value) {
        ASSERT_EQ(0, HVParam::instance()->set_system_value(key, value));
    }
    static std::string setting(const std::string& key) { return HVParam::instance()->system_value(key, ""); }

    HVGoogleService& service() {
        if (!m_service) {
            m_service.reset(new HVGoogleService());
            m_service->configure(m_mirror, "client-1", m_secret);
        }
        return *m_service;
    }

    // A token the drive accepts, stored as an earlier run left it.
    void store_token(const std::string& token, const std::string& refresh, const HVDate& expires) {
        m_drive.validTokens.push_back(token);
        set("GoogleAuthToken", token);
        set("GoogleRefreshToken", refresh);
        set("GoogleAuthExpires", expires.format("%D %T"));
    }

    // Started on a stored token, the first listing done.
    void start_signed_in() {
        store_token("access-0", "refresh-0", HVDate::now() + HVDuration::from_seconds(3600));
        service().start();
        ASSERT_TRUE(hvtest::wait_until([this] { return service().is_connected(); }));
    }

    // One pass, then the event loop until its requests are answered.
    void pass_and_settle() {
        service().run_pass();
        ASSERT_TRUE(settled());
    }
    bool settled() {
        return hvtest::wait_until([this] {
            if (service().is_listing()) return false;
            for (int i = 0; i < service().file_count(); ++i) {
                const int state = service().file_at(i)->state();
                if (state == HVWebFile::WebUploading || state == HVWebFile::WebDownloading) return false;
            }
            return true;
        });
    }

    // The user agrees on the consent page: the browser goes to the redirect
    // address with the code and the state it was given.
    bool agree(const std::string& url) {
        ++m_browserOpened;
        m_consentUrl = url;
        const QUrlQuery query(QUrl(QString::fromStdString(url)).query());
        m_drive.challenge = query.queryItemValue("code_challenge").toStdString();
        QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        const QString state = m_wrongState ? QString("not-the-state") : query.queryItemValue("state");
        redirect.setQuery("code=" + QUrl::toPercentEncoding(QString::fromStdString(m_drive.code)) + "&state=" + state);
        m_browser.get(QNetworkRequest(redirect));
        return true;
    }

    std::string file_path(const std::string& name) const { return m_mirror + "/" + name; }

    hvtest::OwnSettings m_settings;
    std::string m_home;
    std::string m_mirror;
    std::string m_config;
    std::string m_secret;
    hvtest::FakeDrive m_drive;
    QNetworkAccessManager m_browser;
    int m_browserOpened = 0;
    bool m_wrongState = false;
    std::string m_consentUrl;
    hvtest::QuietErrors m_quiet;
    std::unique_ptr<HVGoogleService> m_service;
};

}  // namespace webtest

#endif
