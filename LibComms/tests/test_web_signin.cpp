// Signing in to the cloud drive: the consent page (PKCE, state, the local
// redirect listener), stored and refreshed tokens, sign-out, and secrets kept
// out of the configuration file, the log and the dump.
#include "LibComms/tests/webtestsupport.h"
#include "LibCore/log/hvlog.h"
#include "LibDate/date/hvduration.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLoggingCategory>


namespace {

using webtest::WebTest;

// Reads back the consent address that the last opening of the browser left in m_consentUrl. The
// query is parsed anew on each call, so the helpers follow a later sign-in, and before the first
// one every value is empty.
class SignInTest : public WebTest {
protected:
    QUrlQuery consent() const { return QUrlQuery(QUrl(QString::fromStdString(m_consentUrl)).query()); }
    std::string consent_value(const char* key) const {
        // Full decoding undoes the percent signs, so that addresses and scopes compare as plain
        // text.
        return consent().queryItemValue(key, QUrl::FullyDecoded).toStdString();
    }
};

TEST_F(SignInTest, AFirstStartOpensTheConsentPageOnceAndStartsPollingAfterIt) {
    hvtest::SignalCounter changed(&service(), &HVGoogleService::state_changed);
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    // The counters tell how often a signal came but not in which order, so two more connections
    // write both signals into one list.
    std::vector<std::string> order;
    QObject::connect(&service(), &HVGoogleService::state_changed, [&] { order.push_back("changed"); });
    QObject::connect(&service(), &HVGoogleService::service_approved, [&] { order.push_back("approved"); });
    // The sign-in is only under way when start returns; its end is told by service_approved.
    EXPECT_EQ(HVErrC_okNotFinished, service().start());
    ASSERT_TRUE(approved.wait(10000));
    EXPECT_EQ(1, m_browserOpened);
    EXPECT_TRUE(service().is_started());
    EXPECT_TRUE(service().has_access_token());
    EXPECT_EQ("access-2", service().token_store().value("GoogleAuthToken"));
    EXPECT_EQ("refresh-1", service().token_store().value("GoogleRefreshToken"));
    EXPECT_FALSE(setting("GoogleAuthExpires").empty());
    // The listing that follows the approval may already have changed the state again.
    const auto firstApproval = std::find(order.begin(), order.end(), "approved");
    // Guards the step back to the element before the approval, which must not leave the front of
    // the list.
    ASSERT_NE(order.begin(), firstApproval);
    EXPECT_EQ("changed", *(firstApproval - 1));
    // Searches behind the first approval: a second one would mean that the sign-in was granted
    // twice.
    EXPECT_EQ(order.end(), std::find(firstApproval + 1, order.end(), "approved"));
}

TEST_F(SignInTest, TheConsentPageAsksForOfflineAccessWithPkceAndState) {
    // The slashes are characters that may be percent-encoded on the way. The code has to reach the
    // token request unchanged, neither left encoded nor encoded twice.
    m_drive.code = "4/0Ab_with/slash";
    service().start();
    ASSERT_TRUE(hvtest::wait_until([this] { return service().has_access_token(); }));
    const QUrl page(QString::fromStdString(m_consentUrl));
    EXPECT_EQ(QString::fromStdString(m_drive.address() + "/o/oauth2/auth"), page.toString(QUrl::RemoveQuery));
    EXPECT_EQ("code", consent_value("response_type"));
    EXPECT_EQ("client-1", consent_value("client_id"));
    EXPECT_EQ(m_drive.address() + "/auth/drive.appdata", consent_value("scope"));
    EXPECT_EQ("consent", consent_value("prompt"));
    EXPECT_EQ("offline", consent_value("access_type"));
    EXPECT_EQ("S256", consent_value("code_challenge_method"));
    // An S256 challenge is the SHA-256 of the verifier in base64url without padding: 32 bytes are
    // 256 bits, and at 6 bits a character that takes 43.
    EXPECT_EQ(43u, consent_value("code_challenge").size());
    EXPECT_GE(consent_value("state").size(), 16u);
    EXPECT_FALSE(consent().hasQueryItem("client_secret")) << "none is set";
    // The redirect has to name the very port on which the listener waits, which the settings give.
    EXPECT_EQ("http://127.0.0.1:" + setting("GoogleSignInPort") + "/cb", consent_value("redirect_uri"));
    const hvtest::FakeDriveRequest* exchange = m_drive.last("POST", "/token");
    ASSERT_NE(nullptr, exchange);
    EXPECT_EQ("4/0Ab_with/slash", exchange->form().queryItemValue("code", QUrl::FullyDecoded).toStdString());
    EXPECT_FALSE(exchange->form().hasQueryItem("client_secret"));
}

TEST_F(SignInTest, ASecretIsSentOnlyWhenOneIsSet) {
    m_secret = "shh-secret";
    service().start();
    ASSERT_TRUE(hvtest::wait_until([this] { return service().has_access_token(); }));
    EXPECT_FALSE(consent().hasQueryItem("client_secret")) << "never in the browser's address";
    // The secret travels in the body of the token request, the one place where it is expected.
    EXPECT_EQ("shh-secret",
              m_drive.last("POST", "/token")->form().queryItemValue("client_secret", QUrl::FullyDecoded).toStdString());
}

TEST_F(SignInTest, ARedirectWithAnotherStateGetsNoToken) {
    m_wrongState = true;
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    service().start();
    // Waiting for the browser first makes the half second below cover the time after the page was
    // opened, not the time before it.
    ASSERT_TRUE(hvtest::wait_until([this] { return m_browserOpened == 1; }));
    EXPECT_FALSE(approved.wait(500));
    // The answer is turned down before its code is exchanged, so the token service is not even
    // asked.
    EXPECT_EQ(0, m_drive.count("POST", "/token"));
    EXPECT_FALSE(service().has_access_token());
    EXPECT_FALSE(service().is_started());
}

TEST_F(SignInTest, AStoredUnexpiredTokenStartsPollingWithoutSignIn) {
    start_signed_in();
    EXPECT_EQ(0, m_browserOpened);
    EXPECT_EQ(0, m_drive.count("POST", "/token"));
    EXPECT_TRUE(service().is_started());
    // The token is stored in the configuration at first; starting moves it to the token store and
    // empties the setting.
    EXPECT_EQ("", setting("GoogleAuthToken")) << "moved out of the configuration file";
    EXPECT_EQ("access-0", service().token_store().value("GoogleAuthToken"));
}

TEST_F(SignInTest, AnExpiredStoredTokenIsRefreshedWithoutTheBrowser) {
    // An expiry one minute in the past makes the stored access token useless, while the refresh
    // token can still be spent.
    store_token("access-0", "refresh-0", HVDate::now() - HVDuration::from_seconds(60));
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    EXPECT_EQ(HVErrC_okNotFinished, service().start());
    ASSERT_TRUE(approved.wait(10000));
    EXPECT_EQ(0, m_browserOpened);
    EXPECT_EQ("refresh_token", m_drive.last("POST", "/token")->form().queryItemValue("grant_type").toStdString());
    // The reply to this refresh brings no refresh token of its own, so the old one has to survive;
    // otherwise the next expiry would need the browser.
    EXPECT_EQ("refresh-0", service().token_store().value("GoogleRefreshToken"));
    EXPECT_EQ("access-1", service().token_store().value("GoogleAuthToken"));
    EXPECT_TRUE(HVDate::parse_expression(setting("GoogleAuthExpires")) > HVDate::now());
}

// The refresh is the start's first request: its refusal is seen all the same.
TEST_F(SignInTest, AnExpiredStoredTokenWhoseRefreshIsRefusedLeadsToTheBrowser) {
    // Set before start, because the refresh is sent as part of it.
    m_drive.refuseRefresh = true;
    store_token("access-0", "refresh-0", HVDate::now() - HVDuration::from_seconds(60));
    service().start();
    ASSERT_TRUE(hvtest::wait_until([&] { return m_browserOpened == 1; }));
    ASSERT_TRUE(hvtest::wait_until([&] { return service().has_access_token(); }));
    // The last token request is the exchange of a code, so the refused refresh was followed by a
    // full sign-in and not by another refresh.
    EXPECT_EQ("authorization_code", m_drive.last("POST", "/token")->form().queryItemValue("grant_type").toStdString());
    EXPECT_NE(std::string::npos, HVLog::instance()->read("cloud").find("The token service refused the refresh"));
}

TEST_F(SignInTest, ANewRefreshTokenFromTheServiceReplacesTheOldOne) {
    m_drive.refreshGivesNewRefreshToken = true;
    store_token("access-0", "refresh-0", HVDate::now() - HVDuration::from_seconds(60));
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    service().start();
    ASSERT_TRUE(approved.wait(10000));
    // The opposite of the plain refresh: once the service hands out a new token, keeping refresh-0
    // would hold on to one that was replaced.
    EXPECT_EQ("refresh-1", service().token_store().value("GoogleRefreshToken"));
}

TEST_F(SignInTest, SignOutForgetsTheTokensAndStopsPolling) {
    start_signed_in();
    hvtest::SignalCounter changed(&service(), &HVGoogleService::state_changed);
    // False signs out and true signs in. Signing out clears both tokens, ends the polling and
    // reports the change just once.
    ASSERT_EQ(0, service().sign_in(false));
    EXPECT_FALSE(service().has_access_token());
    EXPECT_FALSE(service().is_polling());
    EXPECT_FALSE(service().is_connected());
    EXPECT_EQ("", service().token_store().value("GoogleAuthToken"));
    EXPECT_EQ("", service().token_store().value("GoogleRefreshToken"));
    EXPECT_EQ(1, changed.count());
    // A pass may still be run by hand after the sign-out; it has to end without a listing, as
    // there is no token to send.
    service().run_pass();
    EXPECT_FALSE(service().is_listing()) << "no request without a token";
    service().wake_up();
    QCoreApplication::processEvents();
    EXPECT_FALSE(service().is_listing());

    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    ASSERT_EQ(0, service().sign_in(true));
    ASSERT_TRUE(approved.wait(10000));
    // The stored tokens had spared the start a browser, so this single opening belongs to the
    // second sign-in.
    EXPECT_EQ(1, m_browserOpened) << "no refresh token is left: the user is asked";
    EXPECT_TRUE(service().is_polling()) << "signing in again polls again";
}

TEST_F(SignInTest, EachSignInOpensTheConsentPageOnceAndGrantsOnce) {
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    service().start();
    ASSERT_TRUE(approved.wait(10000));
    ASSERT_EQ(0, service().sign_in(false));
    ASSERT_EQ(0, service().sign_in(true));
    // Waits for the total of both approvals, since the counter already stands at one from the
    // start.
    ASSERT_TRUE(hvtest::wait_until([&] { return approved.count() == 2; }));
    EXPECT_EQ(2, m_browserOpened);
    EXPECT_EQ(2, approved.count());
}

TEST_F(SignInTest, StartWhileStartedDoesNothing) {
    start_signed_in();
    // The requests of the start must be finished before they are counted, or late ones would be
    // taken for those of the tick.
    ASSERT_TRUE(settled());
    const size_t before = m_drive.requests.size();
    const int interval = service().poll_interval();
    // The tick does two things for the checks below: it sends requests, and it moves the interval
    // so that a reset by the second start would show.
    service().timer_triggred();
    ASSERT_TRUE(settled());
    const size_t afterPass = m_drive.requests.size();
    EXPECT_EQ(0, service().start());
    EXPECT_FALSE(service().is_listing()) << "no pass of its own";
    // Gives a pass that start might have queued the chance to run before the requests are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(afterPass, m_drive.requests.size());
    // Shows that a pass does raise the number of requests, without which the equality above would
    // prove nothing.
    EXPECT_LT(before, afterPass);
    EXPECT_NE(interval, service().poll_interval()) << "the interval is not reset";
    EXPECT_EQ(0, m_browserOpened);
}

TEST_F(SignInTest, ABusyListenerPortIsReportedAndTheTokensStay) {
    // The access token is valid for another hour and no refresh token goes with it, so the start
    // needs neither a refresh nor the browser.
    store_token("access-0", "", HVDate::now() + HVDuration::from_seconds(3600));
    service().start();
    ASSERT_TRUE(hvtest::wait_until([this] { return service().has_access_token(); }));
    // Holds the sign-in port until the end of the test, so that the service's own listener cannot
    // bind to it.
    QTcpServer blocker;
    ASSERT_TRUE(blocker.listen(QHostAddress(QHostAddress::LocalHost),
                               static_cast<quint16>(std::stoi(setting("GoogleSignInPort")))));
    const int status = service().sign_in(true);
    EXPECT_EQ(2, status_severity(status));
    EXPECT_EQ("Could not listen on 127.0.0.1 port " + setting("GoogleSignInPort") + " for the sign-in's answer.",
              HVError::instance()->current_detail()->message(0));
    // The error details are shared by the whole process, so they are cleared once the message has
    // been checked.
    HVError::instance()->clear_details();
    // The listener fails before anything is given up: the old token stays usable and no page opens
    // whose answer nobody could receive.
    EXPECT_TRUE(service().has_access_token());
    EXPECT_EQ("access-0", service().token_store().value("GoogleAuthToken"));
    EXPECT_EQ(0, m_browserOpened);
}

TEST_F(SignInTest, NetworkAuthOutputStaysOffWhateverTheRules) {
    // The service is made before the rules are set, so the test covers rules that arrive later and
    // try to switch the output on.
    service();
    QLoggingCategory::setFilterRules("qt.networkauth*=true");
    QLoggingCategory replies("qt.networkauth.replyhandler");
    EXPECT_FALSE(replies.isDebugEnabled());
    EXPECT_FALSE(replies.isWarningEnabled());
    QLoggingCategory ours("hv.test");
    EXPECT_TRUE(ours.isWarningEnabled()) << "other categories keep their rules";
    // Filter rules hold for the whole process; the empty string takes them back for the tests that
    // follow.
    QLoggingCategory::setFilterRules(QString());
}

TEST_F(SignInTest, WithoutAClientIdentifierNoSignInStarts) {
    // Replaces the fixture's service by one configured without client credentials, keeping the
    // same mirror folder.
    m_service.reset(new HVGoogleService());
    m_service->configure(m_mirror, "", "");
    EXPECT_FALSE(m_service->has_client_credentials());
    EXPECT_TRUE(is_error(m_service->sign_in(true)));
    EXPECT_EQ(0, m_browserOpened);
    HVError::instance()->clear_details();
}

TEST_F(SignInTest, ListenerAddressesAreOnlyThoseOfTheSettingsAndOnlyLoopbackHttp) {
    set("GoogleSignInAddress", "http://example.com");
    service().start();
    ASSERT_TRUE(hvtest::wait_until([this] { return m_browserOpened == 1; }));
    // A search from the back that may only match at position 0 is a test for the beginning; the
    // query that follows the address does not matter.
    EXPECT_EQ(0u, m_consentUrl.rfind("https://accounts.google.com/o/oauth2/auth", 0))
        << "plain http leaves this computer nowhere: the setting falls back";
}

TEST_F(SignInTest, TokensNeverReachTheSettingsTheLogOrTheDump) {
    hvtest::SignalCounter approved(&service(), &HVGoogleService::service_approved);
    service().start();
    // The first grant must be complete before the tokens are revoked, so that the pass below is
    // sent with a token the drive no longer takes.
    ASSERT_TRUE(approved.wait());
    // The drive stops taking the token, as when it expires early: listings
    // are refused until the refreshed token comes. The refresh and the
    // listing retried after it may follow before the test looks again.
    m_drive.revoke_tokens();
    service().run_pass();
    // One token request is the exchange of the code, the second the refresh. The token is asked
    // for as well, because the request is counted before its answer has been taken in.
    ASSERT_TRUE(hvtest::wait_until(
        [&] { return m_drive.count("POST", "/token") >= 2 && service().has_access_token(); }));
    std::ostringstream dump;
    service().dump(dump, 0);
    const std::string config = hvtest::read_file(m_config);
    const std::string log = HVLog::instance()->read("cloud");
    // Both access tokens and the refresh token are looked for, so the places are checked for the
    // first grant and for the refreshed one.
    for (const std::string& secret : {std::string("access-2"), std::string("refresh-1"), std::string("access-3")}) {
        EXPECT_EQ(std::string::npos, config.find(secret)) << secret;
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
        EXPECT_EQ(std::string::npos, dump.str().find(secret)) << secret;
    }
    // The expiry is no secret and stays in the settings. Finding it also shows that the file was
    // really read, since an empty text would pass the checks above.
    EXPECT_NE(std::string::npos, config.find("GoogleAuthExpires"));
}

}  // namespace
