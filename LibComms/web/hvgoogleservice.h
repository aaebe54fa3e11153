#ifndef HVGOOGLESERVICE_H
#define HVGOOGLESERVICE_H

#include "LibComms/web/hvoauthflow.h"
#include "LibComms/web/hvwebservice.h"
#include "LibCore/ptrarray/hvsingleton.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QTimer>

#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

class HVSignInListener;
class HVTokenStore;
class QNetworkReply;
class QNetworkRequest;
class QOAuthOobReplyHandler;
class QUrl;
struct HVDriveItem;

// The cloud-drive client: mirrors the cloud-drive cache folder into the
// drive's application-data space over its REST interface, signed in with the
// OAuth 2 authorization-code flow (PKCE, a redirect listener on 127.0.0.1).
// Tokens live in the keyring (HVTokenStore); every request checks for one.
// Addresses, port and client identifier are settings: nothing is built in.
class HVGoogleService : public HVWebService, public HVSingleton<HVGoogleService> {
    Q_OBJECT

public:
    // Opens the consent page in the user's browser; false when it cannot.
    using Browser = std::function<bool(const std::string& url)>;

    HVGoogleService();
    ~HVGoogleService() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

    int configure(const std::string& folder, const std::string& clientId, const std::string& clientSecret);
    // true signs in (a token refresh when a refresh token is held, else the
    // browser's consent); false signs out.
    int sign_in(bool on);
    // HVErrC_ok when a token is ready, HVErrC_okNotFinished while the keyring
    // is read or a sign-in is under way.
    int ensure_token();
    int start() override;
    // The in-memory expiry of the token is checked before every pass.
    int run_pass() override;
    int upload_file(HVWebFile* file) override;
    int download_file(HVWebFile* file) override;
    int list_files() override;
    int upload_content(HVWebFile* file);
    int update_metadata(HVWebFile* file);
    // The first upload step of a file without an id: a live file of its
    // title in the store, or else a create.
    int look_up(HVWebFile* file);
    int request_new_id(HVWebFile* file);
    int create(HVWebFile* file, const std::string& id);

    bool has_access_token() const { return !m_accessToken.empty(); }
    // A client identifier is set (a secret only where the provider wants one).
    bool has_client_credentials() const { return !m_clientId.empty(); }
    // Signed in and the last listing succeeded.
    bool is_connected() const;
    // The last listing failed for another reason than the sign-in.
    bool is_listing_failing() const { return m_listFailed; }
    // A listing request is under way.
    bool is_listing() const { return m_listReply != nullptr; }
    // A busy drive is waited out: passes send nothing.
    bool is_backing_off() const { return m_backoff.isActive(); }
    const QTimer& backoff_timer() const { return m_backoff; }
    bool is_download_busy() const;
    bool is_upload_busy() const;
    const HVDate& last_list() const { return m_lastList; }
    const HVDate& expires() const { return m_expires; }
    HVTokenStore& token_store() const { return *m_tokens; }

    // Installed by the GUI (the desktop's URL opener); tests install theirs.
    static void set_browser(Browser browser);
    // Maps the back-off a busy drive asks for to the milliseconds waited:
    // tests record it and wait nothing. Null waits what is asked.
    using Backoff = std::function<int(int wantedMs)>;
    static void set_backoff(Backoff backoff);

    // Settings keys.
    static const char* const kAuthTokenKey;
    static const char* const kRefreshTokenKey;
    static const char* const kExpiresKey;
    static const char* const kLastSyncKey;
    static const char* const kApiAddressKey;
    static const char* const kSignInAddressKey;
    static const char* const kTokenAddressKey;
    static const char* const kSignInPortKey;

signals:
    void service_approved();
    void state_changed();

public slots:
    void check_sign_in();
    void authorised();
    void list_complete();
    void lookup_complete();
    void new_id_complete();
    void create_complete();
    void upload_complete();
    void update_complete();
    void download_complete();

private slots:
    void tokens_loaded();
    void token_reply_finished(QNetworkReply* reply);
    void open_browser(const QUrl& url);
    void sign_in_expired();

private:
    void configure_flow();
    void modify_parameters(QAbstractOAuth::Stage stage, QVariantMap* parameters) const;
    int start_full_grant();
    int start_refresh();
    // A refused token: a refresh, or a new sign-in when none can be had.
    void recover_token();
    // A reply refused for the sign-in starts the recovery; true when it was one.
    bool recover_if_refused(const QNetworkReply* reply, const QByteArray& body);
    // A busy drive (rate limit, server error): the work waits its back-off,
    // then a pass runs; true when it was busy.
    bool back_off_if_busy(const QNetworkReply* reply, const QByteArray& body);
    // What the reply's Retry-After asks, else the next step of the
    // exponential back-off.
    void back_off(const QNetworkReply* reply);
    void backoff_over();
    void store_tokens();
    void clear_tokens();
    void abandon_listing();
    int request_list_page(const std::string& pageToken);
    // Downloads, and the uploads a retry left waiting for the listing.
    int after_listing();
    bool has_pending_upload() const;
    void apply_listing(const std::vector<HVDriveItem>& items);
    HVWebFile* listed_file(const std::string& title);
    // Why an item of the listing cannot be kept in the mirror folder ("" when
    // it can): a name the file system refuses, a size over the copy cap.
    std::string refusal_of(const HVDriveItem& item) const;
    // The store's copy (of this date) is not downloaded: the log says why, and
    // the user is told once.
    void pass_over(const std::string& title, const HVDate& modified, const std::string& reason);
    bool is_passed_over(const std::string& title, const HVDate& modified) const;
    // A listing over its caps is not taken.
    bool listing_over_caps(const std::string& nextPage) const;
    void refuse_listing();
    void list_progress(qint64 received);
    // The next download, a failure to start it shown.
    void start_next_download_shown();
    // The file is due again; gone (the store no longer knows its id): its id
    // is forgotten and it is created again at once. After a few failures
    // in a row the user is told and the next pass tries again.
    void upload_failed(const std::string& name, bool gone = false);
    // The next request of an upload; its failure makes the file due again.
    void next_upload_step(const std::string& name, const std::function<int()>& step);
    // What an upload step's reply brought; the reply is released later.
    struct StepReply {
        std::string name;
        std::string id;
        HVWebFile* file = nullptr;
        QByteArray body;
        int http = 0;
        // Answered without error, for a file still known.
        bool ok = false;
    };
    // False (after a state signal) when the sender is no reply.
    bool take_step_reply(StepReply& step);
    // A request with the bearer token, or null (nothing sent) without one.
    QNetworkReply* send(const char* method, const QUrl& url, const QByteArray& body, const char* contentType,
                        const std::string& fileName);
    QNetworkReply* reply_of_sender() const;
    QNetworkAccessManager& network();
    QUrl api_url(const QString& path) const;

    std::string m_clientId;
    std::string m_clientSecret;
    std::string m_accessToken;
    std::string m_refreshToken;
    // A refresh is under way: a refusal of it leads to the browser's consent.
    bool m_refreshing;
    bool m_startWanted;
    bool m_listFailed;
    // What a refused token left undone is done as soon as a new one comes,
    // once until a listing succeeds again.
    bool m_retryWanted;
    bool m_retriedAtOnce;
    bool m_uploadAfterListing;
    // While it runs, passes send nothing.
    QTimer m_backoff;
    int m_backoffSteps;
    HVDate m_expires;
    HVDate m_lastList;
    // Made for the first request: a start that never syncs sets up no network.
    std::unique_ptr<QNetworkAccessManager> m_network;
    HVOAuthFlow m_flow;
    HVSignInListener* m_replyHandler;
    QOAuthOobReplyHandler* m_refreshHandler;
    QNetworkReply* m_listReply;
    std::vector<HVDriveItem> m_listItems;
    int m_listPages;
    // The bytes of the listing's pages so far, and whether one went over.
    qint64 m_listBytes = 0;
    bool m_listTooLarge = false;
    // Store copies passed over, by title and date: not fetched again.
    std::set<std::string> m_passedOver;
    QByteArray m_verifier;
    HVTokenStore* m_tokens;
};

#endif
