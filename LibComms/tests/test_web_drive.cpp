// The cloud drive's requests against a drive of the test's own on 127.0.0.1:
// listing in pages, downloads, the three-step upload, refused tokens, lost
// connections and names that would leave the mirror folder.
#include "LibComms/tests/webtestsupport.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/fileutils/hvfile.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvfixedclock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using webtest::WebTest;

// Runs the service through whole passes against the test's drive and checks both ends: the
// requests that reached m_drive and the files in the mirror folder. A test typically stocks
// m_drive.items or writes local files, signs in, lets a pass settle and compares. Dates decide
// which side is newer, so items and files carry fixed ones near noon of one day. Fields of m_drive
// make it refuse, drop or cut its answers. Tests that loop over cases drop the service at the
// start of each round, and it is made anew.
hvtest::FakeDriveItem stored(const std::string& id, const std::string& title, const std::string& modified,
                             const std::string& content) {
    hvtest::FakeDriveItem item;
    item.id = id;
    item.title = title;
    item.modified = modified;
    item.content = QByteArray::fromStdString(content);
    return item;
}

class DriveTest : public WebTest {
protected:
    long long file_seconds(const std::string& name) const {
        return HVFile(file_path(name)).modified_time().to_unix_seconds();
    }
    // A local file of the mirror, dated.
    void put(const std::string& name, const std::string& text, long long unixSeconds) {
        hvtest::write_file(file_path(name), text);
        HVDate date;
        date.set_from_unix_seconds(unixSeconds, 0);
        // Dated after the write, which would itself set the present time; without a fixed date the
        // file would be newer than whatever the store holds.
        HVFile(file_path(name)).set_times(date, date);
    }
};

const long long kNoonMarch4 = 1772625600;  // 2026-03-04T12:00:00Z

TEST_F(DriveTest, EveryPageOfTheListingIsFollowedAndEachCopyDownloadedOnce) {
    m_drive.pageSize = 2;
    for (int i = 1; i <= 5; ++i) {
        m_drive.items.push_back(stored("id-" + std::to_string(i), "host" + std::to_string(i) + "@prayers.hvp",
                                       "2026-03-04T12:00:0" + std::to_string(i) + ".000Z", "copy " + std::to_string(i)));
    }
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ(3, m_drive.listings()) << "three pages";
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "host" + std::to_string(i) + "@prayers.hvp";
        EXPECT_EQ("copy " + std::to_string(i), hvtest::read_file(file_path(name)));
        // The copy takes the store's date, not that of the download. A later date would make the
        // copy look like a local change waiting to be sent.
        EXPECT_EQ(kNoonMarch4 + i, file_seconds(name)) << "the store's date";
        EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name(name)->state());
    }
    const int downloads = m_drive.downloads();
    EXPECT_EQ(5, downloads);
    pass_and_settle();
    EXPECT_EQ(downloads, m_drive.downloads()) << "nothing newer the second time";
    EXPECT_FALSE(setting("LastSyncGDrive").empty());
}

TEST_F(DriveTest, ListingItemsThatAreNotLivePlainFilesChangeNothing) {
    // Each item fails for one reason: in the trash, no download link, a name that is a path,
    // hidden or holding a tab, or a date that cannot be read. Skipping means no entry in the
    // service, no download and no file.
    m_drive.items.push_back(stored("id-1", "trashed.hvp", "2026-03-04T12:00:00Z", "x"));
    m_drive.items.back().trashed = true;
    m_drive.items.push_back(stored("id-2", "nolink.hvp", "2026-03-04T12:00:00Z", "x"));
    m_drive.items.back().downloadable = false;
    for (const char* bad : {"../escape.hvp", "a/b.hvp", "a\\b.hvp", ".hidden", "..", "tab\tname"})
        m_drive.items.push_back(stored(std::string("id-") + bad, bad, "2026-03-04T12:00:00Z", "x"));
    m_drive.items.push_back(stored("id-9", "undated.hvp", "yesterday", "x"));
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ(0, service().file_count());
    EXPECT_EQ(0, m_drive.downloads());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_home + "/escape.hvp")));
    EXPECT_TRUE(QDir(QString::fromStdString(m_mirror)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(DriveTest, TheNewestItemOfATitleGivesItsId) {
    // The newest stands in the middle, so taking the first or the last item would give the wrong
    // id. The two older ones cost no download.
    m_drive.items.push_back(stored("id-old", "a@prayers.hvp", "2026-03-04T12:00:00Z", "old"));
    m_drive.items.push_back(stored("id-new", "a@prayers.hvp", "2026-03-04T13:00:00Z", "new"));
    m_drive.items.push_back(stored("id-mid", "a@prayers.hvp", "2026-03-04T12:30:00Z", "mid"));
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ("id-new", service().find_by_name("a@prayers.hvp")->id());
    EXPECT_EQ("new", hvtest::read_file(file_path("a@prayers.hvp")));
    EXPECT_EQ(1, m_drive.downloads());
}

TEST_F(DriveTest, ANewLocalFileIsCreatedUploadedAndDated) {
    start_signed_in();
    put("me@prayers.hvp", "my copy\n", kNoonMarch4);
    pass_and_settle();
    const hvtest::FakeDriveRequest* create = m_drive.last("POST", "/drive/v2/files");
    ASSERT_NE(nullptr, create);
    const QJsonObject body = create->json();
    EXPECT_EQ("me@prayers.hvp", body.value("title").toString());
    EXPECT_EQ("me@prayers.hvp", body.value("originalFilename").toString());
    // The create is dated one second before the file. If the content never arrives, the store's
    // item is older than the local file, and the file is still due to be sent.
    EXPECT_EQ("2026-03-04T11:59:59.000Z", body.value("modifiedDate").toString());
    EXPECT_EQ("2026-03-04T12:00:00.000Z", body.value("createdDate").toString());
    EXPECT_EQ("appDataFolder", body.value("parents").toArray().at(0).toObject().value("id").toString());
    EXPECT_EQ("application/json", create->contentType);

    const hvtest::FakeDriveRequest* upload = m_drive.last("PUT", "/upload/drive/v2/files/");
    ASSERT_NE(nullptr, upload);
    // The content request leaves the date alone, and the metadata request sets it to the file's
    // own. A date set by the upload itself would be later than the file's.
    EXPECT_EQ("uploadType=media&modifiedDateBehavior=noChange", upload->query);
    EXPECT_EQ("my copy\n", upload->body.toStdString());

    const hvtest::FakeDriveRequest* update = m_drive.last("PUT", "/drive/v2/files/");
    ASSERT_NE(nullptr, update);
    EXPECT_EQ("2026-03-04T12:00:00.000Z", update->json().value("modifiedDate").toString());
    EXPECT_EQ("setModifiedDate=true&modifiedDateBehavior=fromBody", update->query);

    const hvtest::FakeDriveItem* item = m_drive.item_titled("me@prayers.hvp");
    ASSERT_NE(nullptr, item);
    EXPECT_EQ("my copy\n", item->content.toStdString());
    EXPECT_EQ(item->id, service().find_by_name("me@prayers.hvp")->id());
    EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("me@prayers.hvp")->state());

    // One minute later counts as a local change. The id from the first round is known, so the new
    // content goes to the same item.
    put("me@prayers.hvp", "changed\n", kNoonMarch4 + 60);
    pass_and_settle();
    EXPECT_EQ(1, m_drive.count("POST", "/drive/v2/files")) << "a known id skips the create";
    EXPECT_EQ("changed\n", m_drive.item_titled("me@prayers.hvp")->content.toStdString());
}

TEST_F(DriveTest, APassDuringACreateIssuesNoSecondCreate) {
    start_signed_in();
    put("me@prayers.hvp", "my copy\n", kNoonMarch4);
    // Returns while the create is still under way, so the second call meets a busy upload and must
    // leave it alone.
    service().run_pass();
    ASSERT_TRUE(service().is_upload_busy());
    service().run_pass();
    ASSERT_TRUE(settled());
    EXPECT_EQ(1, m_drive.count("POST", "/drive/v2/files"));
    EXPECT_FALSE(service().is_upload_busy());
}

TEST_F(DriveTest, AConnectionLostMidUploadLeavesTheFileDueAndTheNextPassSendsIt) {
    start_signed_in();
    std::string big(2 << 20, 'x');
    put("me@prayers.hvp", big, kNoonMarch4);
    // Far more drops than one pass is expected to make attempts, so repeats within the pass fail
    // as well. The create still succeeds, which leaves an item with an id and no content.
    m_drive.dropUploads = 100;
    pass_and_settle();
    EXPECT_EQ(HVWebFile::WebUploadDue, service().find_by_name("me@prayers.hvp")->state());
    EXPECT_GE(m_drive.count("PUT", "/upload/"), 1);
    EXPECT_TRUE(m_drive.item_titled("me@prayers.hvp")->content.isEmpty());

    m_drive.dropUploads = 0;
    pass_and_settle();
    EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("me@prayers.hvp")->state());
    EXPECT_EQ(big.size(), static_cast<size_t>(m_drive.item_titled("me@prayers.hvp")->content.size()));
    EXPECT_EQ(1, m_drive.count("POST", "/drive/v2/files")) << "the id from the first create is kept";
}

TEST_F(DriveTest, BeforeTheFirstListingNothingIsBusyAndUploadsWait) {
    // Configured but not signed in: rescan_local puts the file on the list, yet with no listing to
    // compare it with, upload_file answers okNotFinished and the file waits.
    service().configure(m_mirror, "client-1", "");
    put("me@prayers.hvp", "my copy\n", kNoonMarch4);
    ASSERT_EQ(0, service().rescan_local());
    EXPECT_FALSE(service().is_download_busy());
    EXPECT_FALSE(service().is_upload_busy());
    EXPECT_EQ(HVErrC_okNotFinished, service().upload_file(service().find_by_name("me@prayers.hvp")));
}

TEST_F(DriveTest, WithoutATokenNoRequestIsSent) {
    service();
    EXPECT_EQ(0, service().list_files());
    put("me@prayers.hvp", "my copy\n", kNoonMarch4);
    ASSERT_EQ(0, service().rescan_local());
    HVWebFile* file = service().find_by_name("me@prayers.hvp");
    // With an id set, a missing token is what holds back the calls that work on a stored item, not
    // a missing id.
    file->set_id("id-1");
    EXPECT_EQ(HVErrC_okNotFinished, service().upload_file(file));
    EXPECT_EQ(HVErrC_okNotFinished, service().upload_content(file));
    EXPECT_EQ(HVErrC_okNotFinished, service().update_metadata(file));
    EXPECT_EQ(HVErrC_okNotFinished, service().download_file(file));
    EXPECT_FALSE(service().is_listing());
    EXPECT_TRUE(m_drive.requests.empty());
}

TEST_F(DriveTest, ARefusedTokenIsRefreshedWithoutTheBrowser) {
    // Both codes set through listStatus count as a refused token. A 403 given through listAnswers,
    // in the back-off test below, leads to a wait and no refresh.
    for (int refused : {401, 403}) {
        SCOPED_TRACE(refused);
        m_service.reset();
        m_drive.listStatus = 0;
        start_signed_in();
        const int tokenRequests = m_drive.count("POST", "/token");
        m_drive.listStatus = refused;
        service().run_pass();
        // The drive goes on refusing until the refresh request is in; lifting that earlier could
        // let the pass succeed without one.
        ASSERT_TRUE(hvtest::wait_until([&] { return m_drive.count("POST", "/token") > tokenRequests; }));
        EXPECT_EQ("refresh_token", m_drive.last("POST", "/token")->form().queryItemValue("grant_type").toStdString());
        EXPECT_EQ("client-1", m_drive.last("POST", "/token")->form().queryItemValue("client_id").toStdString());
        m_drive.listStatus = 0;
        ASSERT_TRUE(hvtest::wait_until([&] { return service().has_access_token(); }));
        pass_and_settle();
        EXPECT_TRUE(service().is_connected());
        EXPECT_EQ(0, m_browserOpened);
        EXPECT_EQ("refresh-0", service().token_store().value("GoogleRefreshToken")) << "the refresh token stays";
    }
}

TEST_F(DriveTest, ARefusedRefreshLeadsToTheBrowserSignIn) {
    start_signed_in();
    // With the refresh refused as well, the browser is the way left to a new access token. The
    // code it brings is traded in, and the stored refresh token changes too.
    m_drive.refuseRefresh = true;
    m_drive.listStatus = 401;
    service().run_pass();
    ASSERT_TRUE(hvtest::wait_until([&] { return m_browserOpened == 1; }));
    m_drive.listStatus = 0;
    ASSERT_TRUE(hvtest::wait_until([&] { return service().has_access_token(); }));
    EXPECT_EQ("authorization_code", m_drive.last("POST", "/token")->form().queryItemValue("grant_type").toStdString());
    EXPECT_NE("refresh-0", service().token_store().value("GoogleRefreshToken"));
}

TEST_F(DriveTest, TheInMemoryExpiryIsCheckedBeforeEachPass) {
    // Made before the sign-in, so the token's expiry is counted on this clock; an hour's step then
    // expires it without waiting.
    HVFixedClock clock(HVDate::now());
    start_signed_in();
    const int tokenRequests = m_drive.count("POST", "/token");
    const int listings = m_drive.listings();
    clock.advance_seconds(3600);
    // This pass spends itself on the refresh and sends no listing; the next one lists with the new
    // token, access-1.
    service().run_pass();
    ASSERT_TRUE(hvtest::wait_until([&] { return service().has_access_token(); }));
    EXPECT_EQ(tokenRequests + 1, m_drive.count("POST", "/token"));
    EXPECT_EQ(listings, m_drive.listings()) << "no listing with the expired token";
    pass_and_settle();
    EXPECT_TRUE(service().is_connected());
    EXPECT_EQ("Bearer access-1", m_drive.last("GET", "/drive/v2/files")->authorization);
}

TEST_F(DriveTest, WhileListingsFailTheServiceIsNotConnected) {
    start_signed_in();
    // A 400 is neither a refused token nor a failure to wait out: the token is kept, and the next
    // listing that succeeds restores the connection.
    m_drive.listStatus = 400;
    pass_and_settle();
    EXPECT_FALSE(service().is_connected());
    EXPECT_TRUE(service().is_listing_failing());
    EXPECT_TRUE(service().has_access_token());
    m_drive.listStatus = 0;
    pass_and_settle();
    EXPECT_TRUE(service().is_connected());
    EXPECT_FALSE(service().is_listing_failing());
}

TEST_F(DriveTest, AFailedDownloadIsTriedAgainAfterTheNextListing) {
    m_drive.items.push_back(stored("id-1", "a@prayers.hvp", "2026-03-04T12:00:00Z", "copy"));
    // One failure leaves the entry due and no file on disk. The next pass fetches it although the
    // store's date has not changed.
    m_drive.failDownloads = 1;
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ(HVWebFile::WebDownloadDue, service().find_by_name("a@prayers.hvp")->state());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file_path("a@prayers.hvp"))));
    pass_and_settle();
    EXPECT_EQ("copy", hvtest::read_file(file_path("a@prayers.hvp")));
    EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("a@prayers.hvp")->state());
}

// Turns the store's text with its milliseconds into whole seconds, to compare with a file's date:
// 2026-03-04T12:01:00.000Z gives 1772625660.
long long iso_seconds(const std::string& text) {
    return QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs).toSecsSinceEpoch();
}

TEST_F(DriveTest, TheStoreKeepsTheLocalDateOfAnUploadAndNothingComesBack) {
    struct Case {
        const char* name;
        bool changedAfterwards;
    };
    for (const Case& c : {Case{"a new file", false}, Case{"a changed file", true}}) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        m_drive.requests.clear();
        // The mirror outlives the service, so the file of the last round has to go or the new file
        // would not be new.
        QFile::remove(QString::fromStdString(file_path("me@prayers.hvp")));
        start_signed_in();
        put("me@prayers.hvp", "my copy\n", kNoonMarch4);
        pass_and_settle();
        long long local = kNoonMarch4;
        if (c.changedAfterwards) {
            local += 60;
            put("me@prayers.hvp", "changed\n", local);
            pass_and_settle();
        }
        const hvtest::FakeDriveItem* item = m_drive.item_titled("me@prayers.hvp");
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(local, iso_seconds(item->modified)) << item->modified;
        // The listing now shows our own upload. Were its date later than the file's, it would look
        // like news from another machine and be fetched.
        pass_and_settle();
        EXPECT_EQ(0, m_drive.downloads()) << "our own upload is not downloaded back";
        EXPECT_EQ(local, file_seconds("me@prayers.hvp"));
        EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("me@prayers.hvp")->state());
    }
}

TEST_F(DriveTest, AfterARefusedTokenAndOneRefreshTheRequestIsRetriedAtOnce) {
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        bool changeLocalFile;
    };
    const Case cases[] = {{"listing", "GET", "/drive/v2/files", false},
                          {"content upload", "PUT", "/upload/drive/v2/files/", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.requests.clear();
        m_drive.items.clear();
        set("LastSyncGDrive", "");
        put("me@prayers.hvp", "my copy\n", kNoonMarch4);
        start_signed_in();
        pass_and_settle();
        ASSERT_EQ(1, m_drive.count("PUT", "/upload/"));
        // From here the drive refuses the token the service still holds. In the upload case the
        // file is changed as well, so there is content to send.
        m_drive.revoke_tokens();
        if (c.changeLocalFile) put("me@prayers.hvp", "changed\n", kNoonMarch4 + 60);
        service().run_pass();
        // The requests were cleared at the start of the round and signing in asks for no token, so
        // the first one counted is the refresh.
        ASSERT_TRUE(hvtest::wait_until([&] { return m_drive.count("POST", "/token") > 0; }));
        // Well inside the first poll interval: only a retry of its own gets there.
        EXPECT_TRUE(hvtest::wait_until([&] { return m_drive.came_after_token(c.method, c.path); }));
        EXPECT_TRUE(settled());
        EXPECT_TRUE(service().is_connected());
        if (c.changeLocalFile) {
            EXPECT_EQ("changed\n", m_drive.item_titled("me@prayers.hvp")->content.toStdString());
        }
        EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("me@prayers.hvp")->state());
        EXPECT_EQ(0, m_browserOpened);
    }
}

// The list is static because the presenter is a plain function with no place for state of its own;
// the test clears it at each round.
std::vector<std::string>& shown_messages() {
    static std::vector<std::string> shown;
    return shown;
}

void record_shown(const HVErrDetails& detail, int /*quitSeverity*/) {
    shown_messages().push_back(detail.message(0));
}

TEST_F(DriveTest, AFileGoneFromTheStoreIsCreatedAgainAndTheUserToldWhenItKeepsFailing) {
    struct Case {
        const char* name;
        bool everyUploadNotFound;
        int shown;
        int state;
    };
    // A file missing once is created anew with no word to the user. When the new item is not found
    // either, one message is shown and the file stays due.
    const Case cases[] = {{"gone once", false, 0, HVWebFile::WebInStep},
                          {"never found", true, 1, HVWebFile::WebUploadDue}};
    const HVErrorPresenter before = set_error_presenter(record_shown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        m_drive.uploadsNotFound = false;
        shown_messages().clear();
        set("LastSyncGDrive", "");
        put("me@prayers.hvp", "my copy\n", kNoonMarch4);
        start_signed_in();
        pass_and_settle();
        const std::string firstId = service().find_by_name("me@prayers.hvp")->id();
        ASSERT_FALSE(firstId.empty());
        // Takes the item from the store while the service still holds its id, so the next content
        // upload meets a missing file.
        m_drive.remove(firstId);
        m_drive.uploadsNotFound = c.everyUploadNotFound;
        put("me@prayers.hvp", "changed\n", kNoonMarch4 + 60);
        pass_and_settle();
        HVWebFile* file = service().find_by_name("me@prayers.hvp");
        EXPECT_EQ(c.state, file->state());
        EXPECT_EQ(static_cast<size_t>(c.shown), shown_messages().size());
        if (c.shown > 0) {
            EXPECT_NE(std::string::npos, shown_messages().back().find("me@prayers.hvp")) << shown_messages().back();
            // The next run still knows the file is to be sent.
            m_service.reset();
            m_drive.uploadsNotFound = false;
            start_signed_in();
            pass_and_settle();
            file = service().find_by_name("me@prayers.hvp");
            EXPECT_EQ(HVWebFile::WebInStep, file->state());
        }
        EXPECT_NE(firstId, file->id());
        ASSERT_NE(nullptr, m_drive.item(file->id()));
        EXPECT_EQ("changed\n", m_drive.item(file->id())->content.toStdString());
    }
    set_error_presenter(before);
}

int titled(const hvtest::FakeDrive& drive, const std::string& title, bool trashed) {
    int n = 0;
    for (const hvtest::FakeDriveItem& item : drive.items) n += item.title == title && item.trashed == trashed;
    return n;
}

TEST_F(DriveTest, AFileTheStoreHasAlreadyIsReusedNotCreatedTwice) {
    struct Case {
        const char* name;
        int lostCreates;
        bool trashedNamesake;
    };
    const Case cases[] = {{"the create's answer lost", 2, false}, {"a namesake in the trash", 0, true}};
    // The apostrophe sees to it that a title with a quote in it still finds its stored item.
    const std::string name = "it's me@prayers.hvp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        m_drive.requests.clear();
        // The trashed item bears the same title but must not be taken for the file: it stays in
        // the trash and a new item is created.
        if (c.trashedNamesake) {
            m_drive.items.push_back(stored("id-old", name, "2026-03-04T11:00:00Z", "old"));
            m_drive.items.back().trashed = true;
        }
        set("LastSyncGDrive", "");
        QFile::remove(QString::fromStdString(file_path(name)));
        start_signed_in();
        put(name, "my copy\n", kNoonMarch4);
        m_drive.dropCreates = c.lostCreates;
        pass_and_settle();
        // One more pass for each lost answer: with two lost, three passes run. At least two
        // creates are sent, yet one live item remains and holds the content.
        for (int lost = 0; lost < c.lostCreates; ++lost) pass_and_settle();
        if (c.lostCreates > 0) {
            EXPECT_LE(2, m_drive.count("POST", "/drive/v2/files")) << "the create went more than once";
        }
        EXPECT_EQ(1, titled(m_drive, name, false)) << "no orphan of the same title";
        EXPECT_EQ(c.trashedNamesake ? 1 : 0, titled(m_drive, name, true));
        const hvtest::FakeDriveItem* item = m_drive.item(service().find_by_name(name)->id());
        ASSERT_NE(nullptr, item);
        EXPECT_FALSE(item->trashed);
        EXPECT_EQ("my copy\n", item->content.toStdString());
        EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name(name)->state());
    }
}

TEST_F(DriveTest, ADownloadCutShortIsNotKeptAndIsFetchedAgain) {
    struct Case {
        const char* name;
        bool chunked;
    };
    std::string copy;
    for (int i = 0; copy.size() < 4407; ++i) copy += "record " + std::to_string(i) + "\n";
    copy.resize(4407);
    // An answer cut short of its stated length gives itself away by the count; in chunks there is
    // no length, just a missing last chunk. Both leave no file and the entry due.
    for (const Case& c : {Case{"with its length", false}, Case{"in chunks", true}}) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        QFile::remove(QString::fromStdString(file_path("a@prayers.hvp")));
        m_drive.items.push_back(stored("id-1", "a@prayers.hvp", "2026-03-04T12:00:00Z", copy));
        m_drive.cutDownloads = 1;
        m_drive.cutChunked = c.chunked;
        start_signed_in();
        ASSERT_TRUE(settled());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(file_path("a@prayers.hvp")))) << "nothing half kept";
        EXPECT_EQ(HVWebFile::WebDownloadDue, service().find_by_name("a@prayers.hvp")->state());
        pass_and_settle();
        // Compared first and passed as a truth value, so a failure does not print both copies of
        // 4407 bytes.
        EXPECT_TRUE(copy == hvtest::read_file(file_path("a@prayers.hvp"))) << "the whole copy";
        EXPECT_EQ(HVWebFile::WebInStep, service().find_by_name("a@prayers.hvp")->state());
    }
}

TEST_F(DriveTest, RateLimitsAndServerErrorsAreRetriedAfterTheirBackOffWithoutASignIn) {
    struct Case {
        const char* name;
        std::vector<int> listAnswers;
        std::vector<int> downloadAnswers;
        std::vector<int> tokenAnswers;
        int retryAfter;
        bool tokenRefused;
        std::vector<int> delays;
    };
    // The wait starts at 1000 ms and doubles on the next failure; a time named by the drive takes
    // its place, so 7 s gives 7000.
    const Case cases[] = {
        {"listing rate-limited", {403}, {}, {}, 0, false, {1000}},
        {"listing unavailable, retry after 7 s", {503}, {}, {}, 7, false, {7000}},
        {"listing failing twice", {500, 502}, {}, {}, 0, false, {1000, 2000}},
        {"download unavailable, retry after 2 s", {}, {503}, {}, 2, false, {2000}},
        {"token service failing on a refresh", {}, {}, {500}, 0, true, {1000}},
    };
    std::vector<int> delays;
    // The hook is given the wait the service wants and returns the one it uses: the wish is
    // recorded, and 0 makes the retry come at once.
    HVGoogleService::set_backoff([&delays](int wanted) {
        delays.push_back(wanted);
        return 0;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        m_drive.requests.clear();
        QFile::remove(QString::fromStdString(file_path("a@prayers.hvp")));
        m_drive.items.push_back(stored("id-1", "a@prayers.hvp", "2026-03-04T12:00:00Z", "copy"));
        start_signed_in();
        ASSERT_TRUE(settled());
        delays.clear();
        // The store's copy becomes an hour newer, so its text in the mirror shows that listing and
        // download both got through in the end.
        m_drive.items.back().modified = "2026-03-04T13:00:00Z";
        m_drive.items.back().content = "newer copy";
        m_drive.listAnswers = c.listAnswers;
        m_drive.downloadAnswers = c.downloadAnswers;
        m_drive.tokenAnswers = c.tokenAnswers;
        m_drive.retryAfter = c.retryAfter;
        if (c.tokenRefused) m_drive.revoke_tokens();
        service().run_pass();
        EXPECT_TRUE(hvtest::wait_until([&] { return hvtest::read_file(file_path("a@prayers.hvp")) == "newer copy"; }));
        EXPECT_TRUE(settled());
        EXPECT_EQ(c.delays, delays);
        EXPECT_TRUE(service().is_connected());
        EXPECT_EQ(0, m_browserOpened);
        // One request meets the 500 and the second succeeds after the wait; in the other cases the
        // token was not refused and none is sent.
        EXPECT_EQ(c.tokenRefused ? 2 : 0, m_drive.count("POST", "/token")) << "a refresh only for a refused token";
        EXPECT_EQ("refresh-0", service().token_store().value("GoogleRefreshToken"));
    }
    // The first hook refers to the local list of delays, which ends with this test, so one without
    // it takes its place.
    HVGoogleService::set_backoff([](int) { return 0; });
}

TEST_F(DriveTest, DuringABackOffPassesSendNothingAndASignOutEndsIt) {
    // An hour in milliseconds, long enough that the wait cannot run out during the test.
    HVGoogleService::set_backoff([](int) { return 3600000; });
    start_signed_in();
    ASSERT_TRUE(settled());
    m_drive.listAnswers = {503};
    pass_and_settle();
    ASSERT_TRUE(service().is_backing_off());
    const size_t requests = m_drive.requests.size();
    // A new file would normally be sent in the next pass; the unchanged request count shows that
    // the pass held it back.
    put("me@prayers.hvp", "my copy\n", kNoonMarch4);
    pass_and_settle();
    EXPECT_EQ(requests, m_drive.requests.size());
    ASSERT_EQ(0, service().sign_in(false));
    EXPECT_FALSE(service().is_backing_off());
}

// A coarse timer may fire a twentieth early: the retry would come before the
// time the drive asked for.
TEST_F(DriveTest, ABackOffNeverEndsBeforeTheRetryAfterTime) {
    // Without a hook the service's own wait is used, so the timer can be read: 7 s asked for gives
    // 7000 ms.
    HVGoogleService::set_backoff(nullptr);
    start_signed_in();
    ASSERT_TRUE(settled());
    m_drive.listAnswers = {503};
    m_drive.retryAfter = 7;
    pass_and_settle();
    ASSERT_TRUE(service().is_backing_off());
    EXPECT_EQ(Qt::PreciseTimer, service().backoff_timer().timerType());
    EXPECT_EQ(7000, service().backoff_timer().interval());
    ASSERT_EQ(0, service().sign_in(false));
}

}  // namespace
