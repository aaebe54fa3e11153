// The drive's REST requests of the cloud-drive client and their replies.
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/web/hvdrivedownload.h"
#include "LibComms/web/hvdrivelisting.h"
#include "LibComms/web/hvgoogleservice.h"
#include "LibComms/web/hvstoredtime.h"
#include "LibComms/web/hvwebfile.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/log/hvlog.h"
#include "LibDate/date/hvduration.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

#include <unistd.h>

namespace {

// Talks to the drive over REST and turns its replies into state changes of the file records. A
// listing is gathered page by page and applied when its last page is in; then due uploads and the
// next download start. An upload is a chain in which each reply starts the next request: look-up,
// new id, create, content, metadata; a file whose id is known begins at content. The chain's
// replies carry the file's name as a property, and each handler finds the record again from it.
// Downloads and uploads need both an access token and a complete listing.
const char* const kFileProperty = "hvFileName";
// Set on download and create requests only; the id read from another reply is empty.
const char* const kIdProperty = "hvFileId";
const char* const kJson = "application/json";
// A hung server gives up its request after this long; the next pass tries again.
const int kTransferTimeoutMs = 120000;
// The user hears of an upload that failed so many times in a row.
const int kUploadFailuresTold = 3;
// Larger data files than this are not sent.
const size_t kMostUploadBytes = size_t(1) << 30;

// The source counts whole seconds, so the milliseconds are zero: 0 gives 1970-01-01T00:00:00.000Z.
QString date_text(const HVDate& date) {
    return QDateTime::fromSecsSinceEpoch(date.to_unix_seconds(), Qt::UTC).toString(Qt::ISODateWithMs);
}

// Encodes an id for use as one path segment: "a/b" becomes "a%2Fb", so a slash or question mark in
// it cannot change which address is asked.
QString id_segment(const std::string& id) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(id)));
}

QByteArray json_body(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject file_names(const HVWebFile& file) {
    QJsonObject object;
    object.insert("title", QString::fromStdString(file.file_name()));
    object.insert("originalFilename", QString::fromStdString(file.file_name()));
    return object;
}

int http_status(const QNetworkReply* reply) {
    // Gives 0 when no HTTP answer came, as after a dropped connection or a timeout. Callers
    // therefore look at the reply's error as well.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The drive answers its rate limits with 403 too; their reason tells.
bool rate_limited(const QByteArray& body) {
    // A body that is not JSON, or lacks these members, gives an empty array here. Such a 403 then
    // counts as a refused sign-in, not as a rate limit.
    const QJsonArray errors = QJsonDocument::fromJson(body).object().value("error").toObject().value("errors").toArray();
    for (const QJsonValue error : errors) {
        const QString reason = error.toObject().value("reason").toString();
        if (reason == "rateLimitExceeded" || reason == "userRateLimitExceeded") return true;
    }
    return false;
}

// Tells whether the token was refused. A 403 naming userRateLimitExceeded is not a refusal: busy()
// claims it instead, so one reply never asks for both a new token and a back-off on the strength
// of a 403.
bool refused_sign_in(const QNetworkReply* reply, const QByteArray& body) {
    const int http = http_status(reply);
    if (http == 401 || reply->error() == QNetworkReply::AuthenticationRequiredError) return true;
    return (http == 403 || reply->error() == QNetworkReply::ContentAccessDenied) && !rate_limited(body);
}

bool busy(const QNetworkReply* reply, const QByteArray& body) {
    const int http = http_status(reply);
    return http == 429 || (http >= 500 && http < 600) || (http == 403 && rate_limited(body));
}

bool not_found(const QNetworkReply* reply) {
    return http_status(reply) == 404;
}

// Runs a step and turns a thrown HVErrDetails into a status, so that it does not pass through Qt's
// signal delivery. Exceptions of other types still go through.
int guarded(const std::function<int()>& step) {
    try {
        return step();
    } catch (const HVErrDetails&) {
        trace_error(HV_LOCATION);
        return current_error_status();
    }
}

}  // namespace

QNetworkReply* HVGoogleService::send(const char* method, const QUrl& url, const QByteArray& body,
                                     const char* contentType, const std::string& fileName) {
    // Without a token nothing is sent and no finished signal will come. Each caller must test for
    // null before it connects to the reply.
    if (m_accessToken.empty()) return nullptr;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(m_accessToken));
    if (contentType) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = network().sendCustomRequest(request, method, body);
    // The reply carries the name rather than a pointer to the record, since the record is looked
    // up afresh when the answer arrives. Requests that belong to no single file pass an empty
    // name.
    reply->setProperty(kFileProperty, QString::fromStdString(fileName));
    return reply;
}

// Returns true for a refused sign-in even when a refresh is already running. Several requests can
// be refused at about the same time, and only the first of them may start the recovery.
bool HVGoogleService::recover_if_refused(const QNetworkReply* reply, const QByteArray& body) {
    if (!refused_sign_in(reply, body)) return false;
    if (!m_refreshing) recover_token();
    return true;
}

bool HVGoogleService::back_off_if_busy(const QNetworkReply* reply, const QByteArray& body) {
    if (!busy(reply, body)) return false;
    back_off(reply);
    return true;
}

// Gives a reply only while a slot runs in answer to a reply's signal; otherwise it is null, which
// the handlers test for.
QNetworkReply* HVGoogleService::reply_of_sender() const {
    return qobject_cast<QNetworkReply*>(sender());
}

// ---- Listing ----

int HVGoogleService::list_files() {
    if (m_accessToken.empty()) return HVErrC_ok;
    // The caps hold for a listing as a whole, so every count starts again here and not in
    // request_list_page(), which runs once per page.
    m_listItems.clear();
    m_listPages = 0;
    m_listBytes = 0;
    m_listTooLarge = false;
    return request_list_page("");
}

int HVGoogleService::request_list_page(const std::string& pageToken) {
    QUrl url = api_url("/drive/v2/files");
    QUrlQuery query;
    query.addQueryItem("spaces", "appDataFolder");
    // Encoded by hand because QUrlQuery leaves a plus sign as it is, and servers commonly read
    // that as a space. A token "a+b" is sent as "a%2Bb".
    if (!pageToken.empty())
        query.addQueryItem("pageToken", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(pageToken))));
    url.setQuery(query);
    // One listing runs at a time: a new one replaces the reply still under way. When
    // list_complete() asks for a further page, the pointer is already null and this does nothing.
    abandon_listing();
    m_listReply = send("GET", url, QByteArray(), nullptr, "");
    if (!m_listReply) return HVErrC_ok;
    connect(m_listReply, &QNetworkReply::finished, this, &HVGoogleService::list_complete);
    connect(m_listReply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { list_progress(received); });
    return HVErrC_ok;
}

// A page that would take the listing over its bytes is not read to its end.
void HVGoogleService::list_progress(qint64 received) {
    // m_listBytes holds the pages already finished and received counts the page under way. With a
    // cap of 100 and 80 bytes finished, the page is stopped once more than 20 of its bytes have
    // come.
    if (!m_listReply || m_listBytes + received <= HVDriveListing::kMostBytes) return;
    // Set before the abort, because aborting makes the reply finish: list_complete() must find the
    // flag and refuse the listing, not take the abort for a network error.
    m_listTooLarge = true;
    m_listReply->abort();
}

bool HVGoogleService::listing_over_caps(const std::string& nextPage) const {
    // m_listPages counts the pages before the present one. With a cap of 3, the third page arrives
    // with a count of 2: it is accepted as the last page, but refused if it names a further one.
    return m_listTooLarge || m_listBytes > HVDriveListing::kMostBytes ||
           m_listItems.size() > HVDriveListing::kMostItems ||
           (!nextPage.empty() && m_listPages + 1 >= HVDriveListing::kMostPages);
}

// Nothing of a listing cut short is taken: what is left out of it could be
// any file's newest copy.
void HVGoogleService::refuse_listing() {
    m_listItems.clear();
    // While this is false, download_file() and upload_file() start nothing, so no transfer is
    // decided on a partial view of the drive.
    m_listed = false;
    m_listFailed = true;
    const std::string text = "The drive's listing was not taken: it holds more than " +
                             std::to_string(HVDriveListing::kMostItems) + " files, " +
                             std::to_string(HVDriveListing::kMostPages) + " pages or " +
                             std::to_string(HVDriveListing::kMostBytes) + " bytes.";
    HVLog::instance()->write("cloud", text);
    emit state_changed();
}

void HVGoogleService::abandon_listing() {
    if (!m_listReply) return;
    // Disconnected first, since the abort makes the reply finish and would otherwise run
    // list_complete() for a listing that was given up.
    m_listReply->disconnect(this);
    m_listReply->abort();
    m_listReply->deleteLater();
    m_listReply = nullptr;
}

void HVGoogleService::list_complete() {
    QNetworkReply* reply = m_listReply;
    // Only the reply held as the current listing is taken; a signal from any other reply is
    // ignored.
    if (!reply || reply != sender()) return;
    // Cleared before anything else, so that asking for the next page does not abandon the reply
    // being read here.
    m_listReply = nullptr;
    reply->deleteLater();
    std::string nextPage;
    const QByteArray body = reply->readAll();
    m_listBytes += body.size();
    // Tested ahead of the reply's error, because a listing stopped by list_progress() also ends
    // with one.
    if (m_listTooLarge) {
        refuse_listing();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        m_listed = false;
        // A refused sign-in is not counted as a failed listing, as the token's recovery deals with
        // it. Other errors, a busy drive among them, are.
        m_listFailed = !recover_if_refused(reply, body);
        back_off_if_busy(reply, body);
        emit state_changed();
        return;
    }
    if (!HVDriveListing::parse_page(body, m_listItems, nextPage)) {
        m_listed = false;
        m_listFailed = true;
        HVLog::instance()->write("cloud", "The drive's listing could not be read.");
        emit state_changed();
        return;
    }
    // Checked after parsing, since the number of items and the token of the next page are known
    // only then.
    if (listing_over_caps(nextPage)) {
        refuse_listing();
        return;
    }
    if (!nextPage.empty()) {
        ++m_listPages;
        request_list_page(nextPage);
        return;
    }
    m_listed = true;
    m_listFailed = false;
    m_retriedAtOnce = false;
    m_backoffSteps = 0;
    m_lastList = HVDate::now();
    // Applied only once all pages are in, because copies of one title can lie on different pages:
    // with a copy dated 10 on the first page and one dated 20 on the second, applying page by page
    // would act on the older one first.
    apply_listing(HVDriveListing::newest_per_title(m_listItems));
    m_listItems.clear();
    const int status = guarded([this] { return after_listing(); });
    if (is_error(status)) trace_error(HV_LOCATION);
    // The next run offers what changed after this time: not while a change
    // here still waits to be sent.
    if (display_error_status(status, 2) < 2 && !has_pending_upload()) {
        // A time that could not be stored does not spoil the listing: the error's details are
        // cleared and the run goes on.
        const int stored = HVStoredTime::write_setting(kLastSyncKey, HVDate::now());
        if (is_error(stored)) HVError::instance()->clear_details();
    }
    emit state_changed();
}

// Files being sent count as well as files that are due. The listing's handler asks this after it
// has started the uploads, when a changed file may already have moved from due to uploading.
bool HVGoogleService::has_pending_upload() const {
    for (int i = 0; i < m_file.size(); ++i) {
        if (m_file.at(i)->is_upload_due() || m_file.at(i)->is_uploading()) return true;
    }
    return false;
}

int HVGoogleService::after_listing() {
    if (m_uploadAfterListing) {
        // Cleared before the uploads start, so the request holds for one listing only, even when
        // starting them fails. In that case the downloads are not started either.
        m_uploadAfterListing = false;
        if (is_error(upload_due_files())) return trace_error(HV_LOCATION);
    }
    if (is_error(start_next_download())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

void HVGoogleService::apply_listing(const std::vector<HVDriveItem>& items) {
    for (const HVDriveItem& item : items) {
        // The check is by title and date together: a refused file is considered again as soon as
        // the drive lists a copy with another date.
        if (is_passed_over(item.title, item.modified)) continue;
        const std::string refusal = refusal_of(item);
        if (!refusal.empty()) {
            pass_over(item.title, item.modified, refusal);
            continue;
        }
        HVWebFile* file = listed_file(item.title);
        if (!file) continue;
        file->note_remote(item.id, item.modified);
        // The size and checksum are kept because download_complete() measures the received bytes
        // against them.
        file->set_remote_content(item.size, item.md5);
    }
}

// Finds the record of a title, or makes one for a file known only to the drive. Null means that
// the title yields no path in the mirror folder, and apply_listing() then skips the item.
HVWebFile* HVGoogleService::listed_file(const std::string& title) {
    HVWebFile* file = find_by_name(title);
    if (file) return file;
    // Only a plain name makes a path, and that path lies in the mirror folder.
    const std::string path = HVCloudService::path_in(m_dir, title);
    if (path.empty()) return nullptr;
    file = new HVWebFile(HVFile(path));
    m_file.add(file);
    return file;
}

std::string HVGoogleService::refusal_of(const HVDriveItem& item) const {
    // pathconf gives -1 when it fails or knows no limit; 255 is used then. The limit is in bytes,
    // as is the title's size: 128 letters of two bytes each make 256 and are refused at 255.
    const long most = ::pathconf(m_dir.c_str(), _PC_NAME_MAX);
    if (item.title.size() > static_cast<size_t>(most > 0 ? most : 255))
        return "its name is longer than this computer's file system takes";
    // A negative size skips this check. The download is given the same limit, so such a file is
    // still bounded while it arrives.
    if (item.size >= 0 && static_cast<unsigned long long>(item.size) > HVCloudService::copy_max_bytes())
        return "it is larger than " + std::to_string(HVCloudService::copy_max_bytes()) + " bytes";
    return std::string();
}

namespace {
std::string passed_key(const std::string& title, const HVDate& modified) {
    // For a title "a.txt" changed at second 1700000000 the key is "a.txt", a line break and
    // "1700000000". A later change gives a new key, so the refusal covers one version and not the
    // title for good.
    return title + '\n' + std::to_string(modified.to_unix_seconds());
}

// A title of any length is named in a message by its start.
std::string shown_title(const std::string& title) {
    // A title of 60 bytes is shown whole; one of 61 becomes its first 60 bytes and three dots.
    return title.size() <= 60 ? title : title.substr(0, 60) + "...";
}
}  // namespace

bool HVGoogleService::is_passed_over(const std::string& title, const HVDate& modified) const {
    return m_passedOver.count(passed_key(title, modified)) != 0;
}

void HVGoogleService::pass_over(const std::string& title, const HVDate& modified, const std::string& reason) {
    // The insert fails for a version already in the set, so the log and the user are told of it
    // once and not at every listing.
    if (!m_passedOver.insert(passed_key(title, modified)).second) return;
    const std::string text = "The drive's file " + shown_title(title) + " was passed over: " + reason + ".";
    HVLog::instance()->write("cloud", text);
    // The text goes in as an argument of "%s" because a title can hold percent signs, which would
    // be read as formats if it were the format string itself.
    display_error_status(report_user_error(HVErrC_FileInvalid, HV_LOCATION, "%s", text.c_str()), 2);
}

// ---- Downloads ----

int HVGoogleService::download_file(HVWebFile* file) {
    // HVErrC_okNotFinished means that nothing was sent and the file's state was left alone, so it
    // can be asked for again.
    if (!m_listed || m_accessToken.empty()) return HVErrC_okNotFinished;
    QUrl url = api_url("/drive/v2/files/" + id_segment(file->id()));
    // Asks for the file's content; without this the drive answers with its metadata.
    url.setQuery("alt=media");
    QNetworkReply* reply = send("GET", url, QByteArray(), nullptr, file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    // The object is not kept in a variable: download_complete() gets it back from the reply
    // through HVDriveDownload::of().
    new HVDriveDownload(reply, file->path_name(), HVCloudService::copy_max_bytes());
    reply->setProperty(kIdProperty, QString::fromStdString(file->id()));
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::download_complete);
    file->set_downloading();
    emit state_changed();
    return HVErrC_ok;
}

void HVGoogleService::download_complete() {
    QNetworkReply* reply = reply_of_sender();
    if (!reply) {
        emit state_changed();
        return;
    }
    reply->deleteLater();
    HVWebFile* file = find_by_id(reply->property(kIdProperty).toString().toStdString());
    HVDriveDownload* download = HVDriveDownload::of(reply);
    download->take_rest();
    // Tested ahead of the error check below: an oversized file tried again would only be oversized
    // again. It is passed over and the next download starts.
    if (download->too_large()) {
        if (file) {
            // Recorded under the date of the drive's copy, the same key apply_listing() checks, so
            // the next listing does not bring this version back.
            pass_over(file->file_name(), file->remote_date(),
                      "it is larger than " + std::to_string(HVCloudService::copy_max_bytes()) + " bytes");
            file->set_in_step();
        }
        start_next_download_shown();
        return;
    }
    // A body cut short can arrive without an error: only the size and the
    // checksum the listing gave tell.
    if (reply->error() != QNetworkReply::NoError ||
        (file && !file->is_remote_content(download->size(), download->md5()))) {
        recover_if_refused(reply, download->error_body());
        back_off_if_busy(reply, download->error_body());
        // Due again: the next listing starts it once more.
        if (file && file->is_downloading_or_due()) file->set_download_due();
        HVLog::instance()->write("cloud", "A download from the drive failed; it is tried again after the next listing.");
        // No other download is started on this path. When the connection is down or the drive is
        // busy, the remaining files wait for the next listing instead of failing one after
        // another.
        emit state_changed();
        return;
    }
    // A copy that cannot be kept (a full disk) waits for the next listing
    // without keeping the other files waiting.
    if (file) {
        const int status = guarded([file, download] {
            // The commit comes first: the record is told of the new copy only when the commit
            // reported no error.
            if (is_error(download->commit()) || is_error(file->took_download())) return trace_error(HV_LOCATION);
            return HVErrC_ok;
        });
        if (is_error(status)) trace_error(HV_LOCATION);
        if (display_error_status(status, 2) >= 2) file->set_aside();
    }
    start_next_download_shown();
}

void HVGoogleService::start_next_download_shown() {
    const int status = guarded([this] { return start_next_download(); });
    if (is_error(status)) trace_error(HV_LOCATION);
    display_error_status(status, 2);
    emit state_changed();
}

// ---- Uploads: create, content, metadata ----

int HVGoogleService::upload_file(HVWebFile* file) {
    // A file already on its way is refused, because a second chain for the same name would mix its
    // replies with those of the first.
    if (!m_listed || file->is_uploading() || m_accessToken.empty()) return HVErrC_okNotFinished;
    const int status = file->id().empty() ? look_up(file) : upload_content(file);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // Returned before the file is marked as uploading: no request is under way, so no reply would
    // ever end that state.
    if (status == HVErrC_okNotFinished) return status;
    file->set_uploading();
    emit state_changed();
    return HVErrC_ok;
}

namespace {

// A text in quotes of the drive's query language.
QString quoted(const std::string& text) {
    QString value = QString::fromStdString(text);
    // Backslashes go first. The title it's becomes 'it\'s'; in the other order the backslash added
    // before the apostrophe would itself be doubled, and the apostrophe would end the text early.
    value.replace('\\', "\\\\");
    value.replace('\'', "\\'");
    return "'" + value + "'";
}

}  // namespace

// A create whose answer was lost has made the file all the same: before a
// create, the store is asked for a live file of that title.
int HVGoogleService::look_up(HVWebFile* file) {
    QUrl url = api_url("/drive/v2/files");
    QUrlQuery query;
    query.addQueryItem("spaces", "appDataFolder");
    const QString search = "title = " + quoted(file->file_name()) + " and 'appDataFolder' in parents and trashed = false";
    // The whole search is encoded, as a title may hold characters with a meaning in a query: an
    // ampersand in it is sent as %26 and does not begin a new parameter.
    query.addQueryItem("q", QString::fromLatin1(QUrl::toPercentEncoding(search)));
    url.setQuery(query);
    QNetworkReply* reply = send("GET", url, QByteArray(), nullptr, file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::lookup_complete);
    return HVErrC_ok;
}

void HVGoogleService::lookup_complete() {
    StepReply step;
    if (!take_step_reply(step)) return;
    std::vector<HVDriveItem> items;
    std::string nextPage;
    if (!step.ok || !HVDriveListing::parse_page(step.body, items, nextPage)) {
        upload_failed(step.name);
        return;
    }
    HVWebFile* file = step.file;
    const std::vector<HVDriveItem> found = HVDriveListing::newest_per_title(items);
    // A file found under this title lends its id, and the content then replaces what that file
    // holds. Only when none is found is a new id asked for.
    if (!found.empty()) file->set_id(found.front().id);
    next_upload_step(step.name,
                     [this, file] { return file->id().empty() ? request_new_id(file) : upload_content(file); });
}

// The create names an id the drive made for it: should the connection drop
// after the drive made the file, the request sent again (by the network
// layer or the next pass) is refused as a duplicate instead of making a
// second file.
int HVGoogleService::request_new_id(HVWebFile* file) {
    QUrl url = api_url("/drive/v2/files/generateIds");
    url.setQuery("space=appDataFolder&maxResults=1");
    QNetworkReply* reply = send("GET", url, QByteArray(), nullptr, file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::new_id_complete);
    return HVErrC_ok;
}

void HVGoogleService::new_id_complete() {
    StepReply step;
    if (!take_step_reply(step)) return;
    // An unreadable body or an empty list gives an empty string here rather than a fault, and the
    // test below treats it as a failed step.
    const QJsonArray ids = QJsonDocument::fromJson(step.body).object().value("ids").toArray();
    const std::string id = ids.at(0).toString().toStdString();
    if (!step.ok || id.empty()) {
        upload_failed(step.name);
        return;
    }
    HVWebFile* file = step.file;
    // The id is handed on but not yet stored in the record. If the create fails, the record still
    // has no id and the next attempt begins with the look-up again.
    next_upload_step(step.name, [this, file, id] { return create(file, id); });
}

// Reads what the steps have in common from the reply and starts token recovery or back-off where
// needed. False means only that there was no reply; a failed request still returns true, so the
// caller must test step.ok.
bool HVGoogleService::take_step_reply(StepReply& step) {
    QNetworkReply* reply = reply_of_sender();
    if (!reply) {
        emit state_changed();
        return false;
    }
    reply->deleteLater();
    step.body = reply->readAll();
    step.name = reply->property(kFileProperty).toString().toStdString();
    step.id = reply->property(kIdProperty).toString().toStdString();
    step.file = find_by_name(step.name);
    step.http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Includes that the record still exists: step.file may be used without a test of its own once
    // this is true.
    step.ok = reply->error() == QNetworkReply::NoError && step.file;
    recover_if_refused(reply, step.body);
    back_off_if_busy(reply, step.body);
    return true;
}

void HVGoogleService::next_upload_step(const std::string& name, const std::function<int()>& step) {
    const int status = guarded(step);
    if (is_error(status)) trace_error(HV_LOCATION);
    // HVErrC_okNotFinished counts as a failure here, unlike in upload_file(): the file is already
    // marked as uploading, and with no request sent nothing else would take it out of that state.
    if (display_error_status(status, 2) >= 2 || status == HVErrC_okNotFinished) {
        upload_failed(name);
        return;
    }
    emit state_changed();
}

int HVGoogleService::create(HVWebFile* file, const std::string& id) {
    QJsonObject create = file_names(*file);
    create.insert("id", QString::fromStdString(id));
    // One second older than the local file: for a local time of 12:00:10 the drive first shows
    // 12:00:09. A file created without its content yet is thus not dated as the equal of the local
    // one; update_metadata() sets the true time at the end.
    create.insert("modifiedDate", date_text(file->modified_time() - HVDuration::from_seconds(1)));
    create.insert("createdDate", date_text(file->modified_time()));
    create.insert("parents", QJsonArray{QJsonObject{{"id", "appDataFolder"}}});
    QNetworkReply* reply = send("POST", api_url("/drive/v2/files"), json_body(create), kJson, file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    // Kept on the reply so that create_complete() knows the id even when the answer is a refusal
    // that does not carry it.
    reply->setProperty(kIdProperty, QString::fromStdString(id));
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::create_complete);
    return HVErrC_ok;
}

void HVGoogleService::create_complete() {
    StepReply step;
    if (!take_step_reply(step)) return;
    // Refused as a duplicate: an earlier sending of this create made it.
    const bool made = step.ok || (step.http == 409 && step.file);
    if (!made || step.id.empty()) {
        upload_failed(step.name);
        return;
    }
    HVWebFile* file = step.file;
    // From here on a failed upload is resumed at its content, without a new look-up or create.
    file->set_id(step.id);
    next_upload_step(step.name, [this, file] { return upload_content(file); });
}

int HVGoogleService::upload_content(HVWebFile* file) {
    // Asked before the file is read, so that a large file is not loaded for a request that could
    // not be sent.
    if (m_accessToken.empty()) return HVErrC_okNotFinished;
    std::string bytes;
    const int read = read_file_text(file->path_name(), bytes, kMostUploadBytes);
    if (is_error(read)) return trace_error(HV_LOCATION);
    // A missing file is never sent as an empty one.
    if (read == HVErrC_okEndOfFile)
        return report_warning(HVErrC_FileRead, HV_LOCATION, "Could not read %s for its upload.",
                              file->path_name().c_str());
    QUrl url = api_url("/upload/drive/v2/files/" + id_segment(file->id()));
    // The drive leaves the date as it was, so new content does not look current until the metadata
    // step has set the local time.
    url.setQuery("uploadType=media&modifiedDateBehavior=noChange");
    QNetworkReply* reply = send("PUT", url, QByteArray::fromStdString(bytes), "application/octet-stream",
                                file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::upload_complete);
    return HVErrC_ok;
}

void HVGoogleService::upload_complete() {
    StepReply step;
    if (!take_step_reply(step)) return;
    if (!step.ok) {
        // A 404 means that the id no longer names a file on the drive; upload_failed() then
        // forgets the id.
        upload_failed(step.name, step.http == 404);
        return;
    }
    HVWebFile* file = step.file;
    next_upload_step(step.name, [this, file] { return update_metadata(file); });
}

// The last step of the chain: it writes the names again and gives the drive's copy the local
// file's time.
int HVGoogleService::update_metadata(HVWebFile* file) {
    QJsonObject update = file_names(*file);
    update.insert("modifiedDate", date_text(file->modified_time()));
    // Without asking, the drive would date the file with its own clock, and
    // the next listing would bring our own upload back as a newer copy.
    QUrl url = api_url("/drive/v2/files/" + id_segment(file->id()));
    url.setQuery("setModifiedDate=true&modifiedDateBehavior=fromBody");
    QNetworkReply* reply = send("PUT", url, json_body(update), kJson, file->file_name());
    if (!reply) return HVErrC_okNotFinished;
    connect(reply, &QNetworkReply::finished, this, &HVGoogleService::update_complete);
    return HVErrC_ok;
}

void HVGoogleService::update_complete() {
    QNetworkReply* reply = reply_of_sender();
    if (!reply) return;
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    const std::string name = reply->property(kFileProperty).toString().toStdString();
    if (reply->error() != QNetworkReply::NoError) {
        recover_if_refused(reply, body);
        back_off_if_busy(reply, body);
        upload_failed(name, not_found(reply));
        return;
    }
    // The store's copy now carries the local date: the upload is complete.
    HVWebFile* file = find_by_name(name);
    if (file) file->clear_upload_failures();
    // The state is tested because it may have changed while the request was under way; a file no
    // longer marked as uploading keeps the state it has.
    if (file && file->is_uploading()) file->set_in_step();
    emit state_changed();
}

void HVGoogleService::upload_failed(const std::string& name, bool gone) {
    HVWebFile* file = find_by_name(name);
    HVLog::instance()->write("cloud", "The upload of " + name + " failed; it is tried again at the next pass.");
    // A failure reported for a file that is not being sent is logged but changes neither its state
    // nor its count.
    if (!file || !file->is_uploading()) {
        emit state_changed();
        return;
    }
    // Must come before the retry below, as upload_file() refuses a file still marked as uploading.
    file->set_upload_due();
    // With no id, the next attempt goes through the look-up and, if that finds nothing, a create.
    if (gone) file->set_id("");
    const int failures = file->note_upload_failure();
    int status = HVErrC_ok;
    // Equality makes the warning come once in a row of failures: at the third, not at the fourth.
    // A file gone from the drive is retried at once after the first and second failure; from the
    // third on it waits for a later pass, so the immediate retries come to an end.
    if (failures == kUploadFailuresTold)
        status = report_warning(HVErrC_FileWrite, HV_LOCATION,
                                "Could not upload %s to Google Drive; it is tried again later.", name.c_str());
    else if (gone && failures < kUploadFailuresTold)
        status = guarded([this, file] { return upload_file(file); });
    display_error_status(status, 2);
    emit state_changed();
}
