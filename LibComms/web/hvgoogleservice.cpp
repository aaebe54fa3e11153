// The cloud-drive client: its set-up, the sign-in and its tokens, the back-off
// of a busy drive, and each pass.
#include "LibComms/web/hvgoogleservice.h"

#include "LibComms/web/hvdrivelisting.h"
#include "LibComms/web/hvsigninlistener.h"
#include "LibComms/web/hvstoredtime.h"
#include "LibComms/web/hvtokenstore.h"
#include "LibComms/web/hvwebfile.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/log/hvlog.h"
#include "LibCore/param/hvparam.h"
#include "LibDate/date/hvduration.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QOAuthOobReplyHandler>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

// Signs in to the drive with OAuth 2, keeps the access token fresh and decides when a pass may
// run. start asks ensure_token for a token; when none is ready it returns unfinished, and
// tokens_loaded or authorised calls it again later. sign_in picks a refresh or a browser grant;
// success arrives in authorised, a refused token request in token_reply_finished. m_refreshing
// tells the latter which of the two was running, and m_backoff holds passes back while the drive
// is busy.
const char* const HVGoogleService::kAuthTokenKey = "GoogleAuthToken";
const char* const HVGoogleService::kRefreshTokenKey = "GoogleRefreshToken";
const char* const HVGoogleService::kExpiresKey = "GoogleAuthExpires";
const char* const HVGoogleService::kLastSyncKey = "LastSyncGDrive";
const char* const HVGoogleService::kApiAddressKey = "GoogleApiAddress";
const char* const HVGoogleService::kSignInAddressKey = "GoogleSignInAddress";
const char* const HVGoogleService::kTokenAddressKey = "GoogleTokenAddress";
const char* const HVGoogleService::kSignInPortKey = "GoogleSignInPort";

namespace {

const char* const kCallbackPath = "cb";
const int kDefaultPort = 8080;
// A token this close to its expiry is refreshed before it is sent.
const int kExpiryMarginSeconds = 60;
// The exponential back-off of a busy drive: its first wait and its longest;
// a Retry-After longer than an hour is taken as an hour.
const int kFirstBackoffMs = 1000;
const int kLongestBackoffMs = 64000;
const long long kLongestRetryAfterSeconds = 3600;
// Enough of an error answer to see its name.
const qint64 kMostErrorBytes = 65536;

// A function-local static is made on first use, so set_browser may be called before any service
// exists; backoff() works the same way.
HVGoogleService::Browser& browser() {
    static HVGoogleService::Browser hook;
    return hook;
}

HVGoogleService::Backoff& backoff() {
    static HVGoogleService::Backoff hook;
    return hook;
}

// The network-auth module writes what it receives (tokens among it) to its
// debug output: its categories stay silent whatever the logging rules say.
QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
// The earlier filter runs first so that its rules still hold for other categories; run afterwards,
// it could switch these ones on again. The 14 is the length of "qt.networkauth", so subcategories
// match too.
void quiet_network_auth(QLoggingCategory* category) {
    if (s_previousFilter) s_previousFilter(category);
    if (qstrncmp(category->categoryName(), "qt.networkauth", 14) != 0) return;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) category->setEnabled(type, false);
}

// Installs once per process. A second installation would get quiet_network_auth itself back as the
// previous filter, which would then call itself without end.
void install_quiet_filter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    s_previousFilter = QLoggingCategory::installFilter(quiet_network_auth);
}

// The URL alphabet without padding needs no escaping in a query, and it is the form PKCE
// prescribes for its challenge.
QByteArray base64_url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// The argument counts random bytes, not characters: 32 bytes give a text of 43 characters, 16
// bytes one of 22.
QByteArray random_text(int bytes) {
    QByteArray raw(bytes, '\0');
    for (char& c : raw) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return base64_url(raw);
}

// Retry-After in seconds or as an HTTP date; -1 when absent or unreadable.
int retry_after_ms(const QNetworkReply* reply) {
    const QByteArray text = reply->rawHeader("Retry-After").trimmed();
    if (text.isEmpty()) return -1;
    bool number = false;
    long long seconds = text.toLongLong(&number);
    if (!number) {
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
        if (!when.isValid()) return -1;
        // A date already past counts as no wait.
        seconds = std::max<long long>(0, QDateTime::currentDateTimeUtc().secsTo(when));
    }
    // The clamp comes before the multiplication and the cast, so a huge header value cannot
    // overflow: 7200 seconds become 3600, returned as 3600000 ms.
    return static_cast<int>(std::min<long long>(std::max<long long>(seconds, 0), kLongestRetryAfterSeconds) * 1000);
}

void ignore_setting_status(int status) {
    if (is_error(status)) HVError::instance()->clear_details();
}

}  // namespace

HVGoogleService::HVGoogleService()
    : m_refreshing(false),
      m_startWanted(false),
      m_listFailed(false),
      m_retryWanted(false),
      m_retriedAtOnce(false),
      m_uploadAfterListing(false),
      m_backoffSteps(0),
      m_expires(HVDate::end_of_time()),
      m_lastList(HVDate::end_of_time()),
      m_replyHandler(nullptr),
      m_refreshHandler(nullptr),
      m_listReply(nullptr),
      m_listPages(0),
      m_tokens(new HVTokenStore("Harvolt " + HVApplication::instance()->application_name(),
                                {kAuthTokenKey, kRefreshTokenKey})) {
    install_quiet_filter();
    connect(&m_flow, &QAbstractOAuth::granted, this, &HVGoogleService::authorised);
    connect(&m_flow, &QAbstractOAuth::authorizeWithBrowser, this, &HVGoogleService::open_browser);
    connect(m_tokens, &HVTokenStore::loaded, this, &HVGoogleService::tokens_loaded);
    // Single shot, so the timer is inactive once it fires, and run_pass, which does nothing while
    // it is active, works again.
    m_backoff.setSingleShot(true);
    // A coarse timer may fire early; a retry never comes before the time the drive asked for.
    m_backoff.setTimerType(Qt::PreciseTimer);
    connect(&m_backoff, &QTimer::timeout, this, &HVGoogleService::backoff_over);
}

HVGoogleService::~HVGoogleService() {
    abandon_listing();
    // The flow is a member and outlives this body, so it must let go of its handler before the
    // handlers are deleted.
    m_flow.setReplyHandler(nullptr);
    delete m_replyHandler;
    delete m_refreshHandler;
    delete m_tokens;
}

// The toolkit's network set-up loads its plugins and starts a thread: it is
// made when the first request (a sign-in, a refresh or a drive request) goes.
QNetworkAccessManager& HVGoogleService::network() {
    if (!m_network) {
        m_network.reset(new QNetworkAccessManager());
        // Token requests and drive requests share this manager, which is why token_reply_finished
        // has to sort replies by their address.
        m_flow.setNetworkAccessManager(m_network.get());
        connect(m_network.get(), &QNetworkAccessManager::finished, this, &HVGoogleService::token_reply_finished);
    }
    return *m_network;
}

std::ostream& HVGoogleService::dump(std::ostream& out, int indent) const {
    HVDump dump("HVGoogleService", &out, indent);
    dump.write_line("Base Class");
    HVWebService::dump(*dump.stream(), dump.indent() + 1);
    return out;
}

void HVGoogleService::set_browser(Browser hook) {
    browser() = std::move(hook);
}

void HVGoogleService::set_backoff(Backoff hook) {
    backoff() = std::move(hook);
}

int HVGoogleService::configure(const std::string& folder, const std::string& clientId,
                               const std::string& clientSecret) {
    // Without a readable last synchronisation every local file is offered.
    HVDate date = HVStoredTime::read_setting(kLastSyncKey);
    if (!date.is_valid()) date = HVDate::beginning_of_time();
    if (is_error(set_folder(folder, date))) return trace_error(HV_LOCATION);
    m_clientId = clientId;
    m_clientSecret = clientSecret;
    return HVErrC_ok;
}

bool HVGoogleService::is_connected() const {
    return has_client_credentials() && has_access_token() && m_listed;
}

bool HVGoogleService::is_download_busy() const {
    if (!m_listed || !has_client_credentials()) return false;
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i)->is_downloading_or_due()) return true;
    }
    return false;
}

bool HVGoogleService::is_upload_busy() const {
    if (!m_listed || !has_client_credentials()) return false;
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i)->is_uploading()) return true;
    }
    return false;
}

// ---- Sign-in and tokens ----

namespace {

// An address from the settings; only https leaves this computer, plain http
// is for the loopback (tests).
QString address_setting(const char* key, const char* fallback) {
    const QString text = QString::fromStdString(HVParam::instance()->system_value(key, fallback));
    const QUrl url(text);
    // QUrl::host gives an IPv6 address without its brackets, so "::1" is compared bare.
    const bool loopback = url.host() == "127.0.0.1" || url.host() == "localhost" || url.host() == "::1";
    const bool allowed = url.scheme() == "https" || (url.scheme() == "http" && loopback);
    // An address that cannot be used is replaced by the fallback without a message.
    if (!url.isValid() || url.host().isEmpty() || !allowed) return fallback;
    QString clean = text;
    while (clean.endsWith('/')) clean.chop(1);
    // The callers append paths that begin with a slash, so trailing ones are gone by here;
    // otherwise the joined address would hold two in a row.
    return clean;
}

quint16 sign_in_port() {
    const std::string text = HVParam::instance()->system_value(HVGoogleService::kSignInPortKey, "");
    bool ok = false;
    const int port = QString::fromStdString(text).toInt(&ok);
    // Anything but a number from 1 to 65535 gives the default port: an empty setting, "0" and
    // "70000" all end as 8080.
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : kDefaultPort;
}

}  // namespace

QUrl HVGoogleService::api_url(const QString& path) const {
    return QUrl(address_setting(kApiAddressKey, "https://www.googleapis.com") + path);
}

// Runs at each sign_in(true), so changed settings or credentials take effect with the next grant
// or refresh.
void HVGoogleService::configure_flow() {
    m_flow.setScope(address_setting(kApiAddressKey, "https://www.googleapis.com") + "/auth/drive.appdata");
    m_flow.setAuthorizationUrl(QUrl(address_setting(kSignInAddressKey, "https://accounts.google.com") +
                                    "/o/oauth2/auth"));
    m_flow.setAccessTokenUrl(QUrl(address_setting(kTokenAddressKey, "https://oauth2.googleapis.com") + "/token"));
    m_flow.setClientIdentifier(QString::fromStdString(m_clientId));
    m_flow.setClientIdentifierSharedKey(QString::fromStdString(m_clientSecret));
    m_flow.setModifyParametersFunction(
        [this](QAbstractOAuth::Stage stage, QVariantMap* parameters) { modify_parameters(stage, parameters); });
}

void HVGoogleService::modify_parameters(QAbstractOAuth::Stage stage, QVariantMap* parameters) const {
    switch (stage) {
    case QAbstractOAuth::Stage::RequestingAuthorization:
        // Google hands out a refresh token for offline access, and on a repeated sign-in only when
        // consent is asked again; without both parameters later refreshes could be impossible.
        parameters->insert("prompt", "consent");
        parameters->insert("access_type", "offline");
        // Only the SHA-256 of the verifier passes through the browser. The verifier itself follows
        // with the code in the token request, where the service compares the two.
        parameters->insert("code_challenge",
                           base64_url(QCryptographicHash::hash(m_verifier, QCryptographicHash::Sha256)));
        parameters->insert("code_challenge_method", "S256");
        break;
    case QAbstractOAuth::Stage::RequestingAccessToken:
        // The flow encodes the code it received once more; the service
        // wants it as the browser brought it.
        parameters->insert("code", QUrl::fromPercentEncoding(parameters->value("code").toByteArray()));
        parameters->insert("code_verifier", m_verifier);
        break;
    case QAbstractOAuth::Stage::RefreshingAccessToken:
        parameters->remove("redirect_uri");
        parameters->insert("client_id", QString::fromStdString(m_clientId));
        break;
    default:
        break;
    }
    // Without a secret the parameter is taken out rather than sent empty. With one, it is set for
    // the token requests only and this function does not add it to the browser's address.
    if (m_clientSecret.empty())
        parameters->remove("client_secret");
    else if (stage != QAbstractOAuth::Stage::RequestingAuthorization)
        parameters->insert("client_secret", QString::fromStdString(m_clientSecret));
}

int HVGoogleService::sign_in(bool on) {
    if (!on) {
        // Signing out blanks the tokens in memory and in the token store, and also in the flow,
        // which keeps its own copies.
        clear_tokens();
        m_flow.setToken(QString());
        m_flow.setRefreshToken(QString());
        m_refreshing = false;
        m_startWanted = false;
        // Left running, the timer would call backoff_over after the sign-out.
        m_backoff.stop();
        halt_polling();
        abandon_listing();
        m_listed = false;
        m_listFailed = false;
        if (m_replyHandler) m_replyHandler->close();
        emit state_changed();
        return HVErrC_ok;
    }
    if (m_clientId.empty())
        return report_user_error(HVErrC_InvalidValue, HV_LOCATION, "No client identifier is set for Google Drive.");
    configure_flow();
    // A held refresh token avoids the browser. Either path only starts the work here, so HVErrC_ok
    // does not mean signed in; authorised reports that.
    const int status = m_refreshToken.empty() ? start_full_grant() : start_refresh();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVGoogleService::start_full_grant() {
    // The flow drops the old listener before it is deleted, and the old one goes before the new
    // one is made, since both would ask for the same port.
    m_flow.setReplyHandler(nullptr);
    delete m_replyHandler;
    // The redirect comes from this computer's browser: nothing else may reach
    // the listener.
    m_replyHandler = new HVSignInListener(sign_in_port(), kCallbackPath);
    connect(m_replyHandler, &HVSignInListener::expired, this, &HVGoogleService::sign_in_expired);
    // Checked before clear_tokens, so a port that is taken leaves the stored tokens as they were.
    if (!m_replyHandler->is_listening()) {
        return report_warning(HVErrC_InvalidState, HV_LOCATION,
                              "Could not listen on 127.0.0.1 port %d for the sign-in's answer.", sign_in_port());
    }
    clear_tokens();
    m_flow.setReplyHandler(m_replyHandler);
    // Must be set before grant: modify_parameters hashes this verifier for the consent page and
    // sends it with the code afterwards. Each grant gets a new verifier and a new state.
    m_verifier = random_text(32);
    m_flow.setState(QString::fromLatin1(random_text(16)));
    m_flow.setRefreshToken(QString());
    m_refreshing = false;
    // Called for its side effect: it makes the manager on first use and gives it to the flow,
    // which needs it for the token request.
    network();
    m_flow.grant();
    return HVErrC_ok;
}

int HVGoogleService::start_refresh() {
    // From here until authorised runs, has_access_token is false, so the old token is no longer
    // taken for a usable one.
    m_accessToken.clear();
    // A refresh has no redirect to wait for, but the flow still passes the token reply through a
    // handler. This one opens no port and is kept for later refreshes.
    if (!m_refreshHandler) m_refreshHandler = new QOAuthOobReplyHandler();
    m_flow.setReplyHandler(m_refreshHandler);
    m_flow.setRefreshToken(QString::fromStdString(m_refreshToken));
    // Set before the request goes, so that a refusal is handled as a failed refresh and not as a
    // failed sign-in.
    m_refreshing = true;
    network();
    m_flow.refreshAccessToken();
    return HVErrC_ok;
}

void HVGoogleService::recover_token() {
    // The first refusal asks for an immediate retry once a new token comes. With m_retriedAtOnce
    // already set no such retry is asked for, which keeps a token that is refused each time from
    // causing an endless loop.
    m_retryWanted = !m_retriedAtOnce;
    m_accessToken.clear();
    const int status = sign_in(true);
    display_error_status(status, 2);
}

void HVGoogleService::token_reply_finished(QNetworkReply* reply) {
    // Every reply of the shared manager arrives here. Drive replies and successful token replies
    // are left alone; the latter reach authorised through the flow.
    if (reply->request().url() != m_flow.accessTokenUrl() || reply->error() == QNetworkReply::NoError) return;
    const int http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::string line = "The token service refused the ";
    line += m_refreshing ? "refresh" : "sign-in";
    HVLog::instance()->write("cloud", line + " (HTTP " + std::to_string(http) + ").");
    // A refused browser sign-in is not repeated by itself; closing the listener ends it.
    if (!m_refreshing) {
        if (m_replyHandler) m_replyHandler->close();
        return;
    }
    m_refreshing = false;
    m_flow.give_up_refresh();
    // Left unread for the flow: only a look at the error's name.
    const QJsonObject answer = QJsonDocument::fromJson(reply->peek(kMostErrorBytes)).object();
    // A body that is not a JSON object, or no answer at all, gives an empty name and so also takes
    // the back-off, with the refresh token kept.
    if (answer.value("error").toString() != "invalid_grant") {
        // A busy or failing token service says nothing of the refresh token.
        back_off(reply);
        return;
    }
    // The refresh token is no good any more: the user is asked again.
    m_refreshToken.clear();
    // Blanked in the token store as well, or ensure_token would read the refused token again at a
    // later start.
    m_tokens->set_value(kRefreshTokenKey, "");
    // With the refresh token empty, sign_in takes the browser grant.
    display_error_status(sign_in(true), 2);
}

void HVGoogleService::back_off(const QNetworkReply* reply) {
    int wanted = retry_after_ms(reply);
    // Without a Retry-After the wait doubles with each step: 1000 ms at step 0, 2000 at step 1,
    // 64000 at step 6. The inner limit of 6 keeps the shift small however far the counter runs.
    if (wanted < 0) wanted = std::min(kFirstBackoffMs << std::min(m_backoffSteps, 6), kLongestBackoffMs);
    // Counts up even when Retry-After set the wait, so the next wait without that header is longer
    // too.
    ++m_backoffSteps;
    const int wait = backoff() ? backoff()(wanted) : wanted;
    HVLog::instance()->write("cloud", "Google Drive is busy; it is asked again in " + std::to_string(wanted / 1000) + " s.");
    // A running wait is only ever lengthened: with 8000 ms left, a new wait of 4000 changes
    // nothing, while one of 16000 restarts the timer.
    if (!m_backoff.isActive() || m_backoff.remainingTime() < wait) m_backoff.start(wait);
}

void HVGoogleService::backoff_over() {
    // True after a refresh that failed because the token service was busy: the access token is
    // gone but the refresh token was kept. The refresh is tried again first, as a pass would have
    // no token to send.
    if (!has_access_token() && !m_refreshToken.empty() && !m_refreshing) {
        display_error_status(sign_in(true), 2);
        return;
    }
    if (is_started()) timer_triggred();
}

void HVGoogleService::authorised() {
    m_refreshing = false;
    // A granted token ends the run of failures, so the next back-off starts at 1000 ms again.
    m_backoffSteps = 0;
    m_accessToken = m_flow.token().toStdString();
    // A refresh reply may bring a new refresh token; without one ours stays.
    if (!m_flow.refreshToken().isEmpty()) m_refreshToken = m_flow.refreshToken().toStdString();
    // The flow counts on the system clock, ours may be a test's.
    const QDateTime expiry = m_flow.expirationAt();
    // Stands when the flow gives no expiry. Otherwise the remaining time is carried over to our
    // clock: an expiry 3600 seconds ahead becomes now plus 3600 seconds.
    m_expires = HVDate::end_of_time();
    if (expiry.isValid())
        m_expires = HVDate::now() + HVDuration::from_seconds(QDateTime::currentDateTime().secsTo(expiry));
    store_tokens();
    if (m_replyHandler) m_replyHandler->close();
    if (m_retryWanted && is_started()) {
        m_retryWanted = false;
        // Stays set after this retry, so that recover_token does not ask for a second immediate
        // one if the new token is refused too.
        m_retriedAtOnce = true;
        // Uploads wait for a listing: they follow the retried one.
        m_uploadAfterListing = true;
        wake_up();
    }
    int status = HVErrC_ok;
    try {
        // Returns at once when the service already runs, as after a refresh; after a first sign-in
        // it finishes the start that ensure_token had left open.
        status = start();
    } catch (const HVErrDetails&) {
        status = current_error_status();
    }
    if (is_error(status)) trace_error(HV_LOCATION);
    // A result of 2 or more ends here, and neither signal is sent.
    if (display_error_status(status, 2) >= 2) return;
    emit state_changed();
    emit service_approved();
}

void HVGoogleService::store_tokens() {
    m_tokens->set_value(kAuthTokenKey, m_accessToken);
    m_tokens->set_value(kRefreshTokenKey, m_refreshToken);
    // The expiry goes to the settings, not to the token store. A failed write is tolerated because
    // m_expires still serves this session, and ensure_token signs in again when the stored value
    // is unreadable or past.
    ignore_setting_status(HVStoredTime::write_setting(kExpiresKey, m_expires));
}

// The stored expiry is left behind: without an access token ensure_token signs in whatever that
// date says.
void HVGoogleService::clear_tokens() {
    m_accessToken.clear();
    m_refreshToken.clear();
    m_expires = HVDate::end_of_time();
    m_tokens->set_value(kAuthTokenKey, "");
    m_tokens->set_value(kRefreshTokenKey, "");
}

int HVGoogleService::ensure_token() {
    // Looks in memory first, then in the token store, and signs in last. A token in memory is
    // taken without a look at its expiry, which run_pass checks.
    if (m_accessToken.empty()) {
        if (!m_tokens->is_loaded()) {
            // The store answers later through tokens_loaded, which takes up a waiting start again.
            m_tokens->load();
            return HVErrC_okNotFinished;
        }
        m_accessToken = m_tokens->value(kAuthTokenKey);
        m_refreshToken = m_tokens->value(kRefreshTokenKey);
        m_expires = HVStoredTime::read_setting(kExpiresKey);
        // The refresh token was read just above, so an expired access token normally costs a
        // refresh and no browser visit.
        if (m_accessToken.empty() || !m_expires.is_valid() || m_expires < HVDate::now()) {
            if (is_error(sign_in(true))) return trace_error(HV_LOCATION);
            return HVErrC_okNotFinished;
        }
    }
    m_flow.setToken(QString::fromStdString(m_accessToken));
    return HVErrC_ok;
}

void HVGoogleService::tokens_loaded() {
    // With no start waiting, or the service already running, the loaded tokens are only checked.
    // Otherwise start is called again and now finds the store loaded.
    if (!m_startWanted || is_started()) {
        check_sign_in();
        return;
    }
    int status = HVErrC_ok;
    try {
        status = start();
    } catch (const HVErrDetails&) {
        status = current_error_status();
    }
    display_error_status(status, 2);
}

void HVGoogleService::check_sign_in() {
    if (m_accessToken.empty()) ensure_token();
}

int HVGoogleService::start() {
    if (is_started()) return HVErrC_ok;
    // Stays true when the token is not ready yet, which is how tokens_loaded knows that it must
    // resume the start. It is reset only once a token is there.
    m_startWanted = true;
    const int status = ensure_token();
    if (is_error(status)) return trace_error(HV_LOCATION);
    // Neither an error nor HVErrC_ok: a sign-in or the reading of the tokens is under way, so the
    // base service is not started yet.
    if (status != HVErrC_ok) return status;
    m_startWanted = false;
    if (is_error(HVWebService::start())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVGoogleService::run_pass() {
    // Skipping is reported as success, since backoff_over takes the work up again when the wait
    // ends.
    if (m_backoff.isActive()) return HVErrC_ok;
    // With the margin of 60 seconds, a token with 45 seconds left counts as expiring and one with
    // 120 seconds does not.
    const bool expiring = m_expires.is_valid() &&
                          !(m_expires > HVDate::now() + HVDuration::from_seconds(kExpiryMarginSeconds));
    // Testing m_refreshing keeps a pass from starting a second refresh while one is still
    // unanswered.
    if (has_access_token() && expiring && !m_refreshing) {
        m_accessToken.clear();
        if (is_error(sign_in(true))) return trace_error(HV_LOCATION);
    }
    if (is_error(HVWebService::run_pass())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVGoogleService::sign_in_expired() {
    HVLog::instance()->write("cloud", "The sign-in was not answered in time; its listener is closed.");
}

void HVGoogleService::open_browser(const QUrl& url) {
    // Fully encoded, so the redirect address and the other parameters inside the query reach the
    // browser still escaped.
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    // A missing hook and one that returns false both lead to the message below. The listener is
    // not closed here.
    if (browser() && browser()(text)) return;
    const int status =
        report_user_error(HVErrC_InvalidState, HV_LOCATION, "The browser could not be opened for the Google sign-in.");
    display_error_status(status, 2);
}
