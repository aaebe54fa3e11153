// Sharing through the cloud drive: the mirror folder service, two computers
// meeting through the test's drive, and the states a cloud-drive location
// shows.
#include "LibComms/cloud/hvcfile.h"
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvgcloudfile.h"
#include "LibComms/cloud/hvgcloudservice.h"
#include "LibComms/tests/webtestsupport.h"
#include "LibCore/application/hvapplication.h"
#include "LibCore/fileutils/fileutils.h"

#include <QDir>

namespace {

using webtest::WebTest;

// Exercises sharing from both ends: a copy written into the mirror folder gets the host's name
// before an "@", is recorded in the index there, goes up to m_drive with a web service's pass, and
// comes down into another computer's mirror. The tests reach the web service in two ways. Some
// hand one to HVGCloudService by pointer; others install one as the program's instance, which
// HVCloudInstance then uses without being given it. An installed service is shared state, so it is
// released after each test. Whether the drive has been listed decides whether an index may be
// made.
class GCloudTest : public WebTest {
protected:
    void TearDown() override {
        // The installed service outlives the test body, so it is dropped here, ahead of the base's
        // tear-down, and the next test does not find it.
        HVGoogleService::release_instance();
        WebTest::TearDown();
    }
    // The name holds no host, so two computers running the same application look for the same
    // index on the drive.
    static std::string index_name() { return HVApplication::instance()->application_name() + "-Google-index.txt"; }
    // The web service of this test's drive as the program's one, configured.
    HVGoogleService* program_service(const std::string& clientId) {
        // The pointer passes to the program's instance and is only borrowed by the test: do not
        // use it after the next call, which puts another service in its place, or after TearDown.
        HVGoogleService* made = new HVGoogleService();
        made->configure(m_mirror, clientId, "");
        HVGoogleService::replace_instance(made);
        return made;
    }
};

// The web service is never started here, so nothing is known of the drive. Refreshing and writing
// must still succeed, and neither may create an index that could compete with the drive's own.
TEST_F(GCloudTest, BeforeTheDriveIsListedNoIndexIsMade) {
    set("Hostname", "hostA");
    const std::string mirror = m_home + "/fresh/GoogleDrive";
    HVGCloudService gcloud(mirror, &service());
    ASSERT_EQ(0, gcloud.refresh());
    EXPECT_TRUE(directory_exists(mirror));
    EXPECT_FALSE(file_exists(mirror + "/" + index_name())) << "the drive's index may be on its way";
    ASSERT_EQ(0, gcloud.write_file("prayers.hvp", "my data\n"));
    EXPECT_EQ("my data\n", hvtest::read_file(mirror + "/hostA@prayers.hvp"));
    EXPECT_FALSE(file_exists(mirror + "/" + index_name()));
}

// The same refresh as in the test before, but signed in first; that difference is what allows the
// index to be made, and it starts out with no content.
TEST_F(GCloudTest, TheFirstRefreshMakesTheMirrorAndAnEmptyIndex) {
    start_signed_in();
    const std::string mirror = m_home + "/fresh/GoogleDrive";
    HVGCloudService gcloud(mirror, &service());
    ASSERT_EQ(0, gcloud.refresh());
    EXPECT_TRUE(directory_exists(mirror));
    EXPECT_TRUE(file_exists(mirror + "/" + index_name()));
    EXPECT_EQ("", hvtest::read_file(mirror + "/" + index_name()));
    EXPECT_EQ("", gcloud.status_text());
}

TEST_F(GCloudTest, AWriteGoesIntoTheMirrorAndIsRecorded) {
    set("Hostname", "hostA");
    start_signed_in();
    HVGCloudService gcloud(m_mirror, &service());
    ASSERT_EQ(0, gcloud.write_file("/home/me/prayers.hvp", "my data\n"));
    EXPECT_EQ("my data\n", hvtest::read_file(m_mirror + "/hostA@prayers.hvp"));
    const std::vector<HVCFile> records = gcloud.records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("hostA", records[0].host());
    EXPECT_EQ("prayers.hvp", records[0].file_name());
    EXPECT_NE(std::string::npos, hvtest::read_file(m_mirror + "/" + index_name()).find("hostA"));
    // rfind with position 0 tests for a prefix, because the time that follows changes with each
    // run.
    EXPECT_EQ(0u, gcloud.status_text().rfind("Wrote prayers.hvp at ", 0)) << gcloud.status_text();
}

TEST_F(GCloudTest, MirrorPathsStayInTheMirror) {
    HVGCloudService gcloud(m_mirror);
    // Directories in the given name are dropped, so the result lies directly in the mirror. A name
    // with no usable last part, such as ".." or "", gives an empty path, which callers must take
    // as a refusal.
    EXPECT_EQ(m_mirror + "/a@b.hvp", gcloud.mirror_path("/elsewhere/a@b.hvp"));
    EXPECT_EQ("", gcloud.mirror_path(".."));
    EXPECT_EQ("", gcloud.mirror_path(""));
    EXPECT_EQ(HVApplication::cache_dir() + "/GoogleDrive", HVGCloudService::cache_folder());
}

TEST_F(GCloudTest, TwoComputersShareACopyThroughTheDrive) {
    set("Hostname", "hostA");
    start_signed_in();
    HVGCloudService serviceA(m_mirror, &service());
    ASSERT_EQ(0, serviceA.write_file("prayers.hvp", "written on A\n"));
    // The write reached only A's mirror; this pass carries the copy and the index up to the drive.
    pass_and_settle();
    ASSERT_NE(nullptr, m_drive.item_titled("hostA@prayers.hvp"));
    ASSERT_NE(nullptr, m_drive.item_titled(index_name()));
    EXPECT_EQ("written on A\n", m_drive.item_titled("hostA@prayers.hvp")->content.toStdString());

    set("Hostname", "hostB");
    const std::string mirrorB = m_home + "/B/GoogleDrive";
    // The second computer gets its own web service and mirror, so the drive is the only way A's
    // text can reach it.
    HVGoogleService webB;
    HVGCloudService serviceB(mirrorB, &webB);
    // Refreshing before webB has listed the drive makes the folder but no index, which leaves room
    // for A's index to arrive.
    ASSERT_EQ(0, serviceB.refresh());
    webB.configure(mirrorB, "client-1", "");
    // A token that is good for another hour lets webB start without a browser sign-in.
    store_token("access-B", "refresh-B", HVDate::now() + HVDuration::from_seconds(3600));
    webB.start();
    // Being connected is not enough: the files may still be on their way down when the listing is
    // done.
    ASSERT_TRUE(hvtest::wait_until([&] { return webB.is_connected() && !webB.is_download_busy(); }));
    EXPECT_EQ("written on A\n", hvtest::read_file(mirrorB + "/hostA@prayers.hvp"));

    EXPECT_FALSE(serviceB.changed_elsewhere("prayers.hvp")) << "asking marks A's record to be read";
    EXPECT_TRUE(serviceB.changed_elsewhere("prayers.hvp"));
    std::string text;
    // Taking the text also settles the change, so the next question answers false until A writes
    // again.
    ASSERT_EQ(0, serviceB.take_remote_text("prayers.hvp", text));
    EXPECT_EQ("written on A\n", text);
    EXPECT_FALSE(serviceB.changed_elsewhere("prayers.hvp")) << "handed over once";
}

TEST_F(GCloudTest, ALocationShowsTheStateOfTheDrive) {
    HVCloudInstance place;
    ASSERT_EQ(0, place.set_file('g', "prayers.hvp"));
    ASSERT_NE(nullptr, dynamic_cast<const HVGCloudFile*>(place.cloud_file()));
    EXPECT_EQ("Google Drive", place.location_text());

    program_service("");
    EXPECT_EQ(1, place.cloud_state()) << "no client identifier";
    // The location was made before this service was installed and still reports on it, so the
    // state has to be looked up at each call.
    HVGoogleService* web = program_service("client-1");
    EXPECT_EQ(0, place.cloud_state()) << "not signed in";
    store_token("access-0", "refresh-0", HVDate::now() + HVDuration::from_seconds(3600));
    web->start();
    ASSERT_TRUE(hvtest::wait_until([&] { return web->is_connected(); }));
    EXPECT_EQ(4, place.cloud_state());

    // The token is still held, but a failing listing alone moves the state from 4 back to 1.
    m_drive.listStatus = 400;
    web->run_pass();
    ASSERT_TRUE(hvtest::wait_until([&] { return !web->is_listing(); }));
    EXPECT_EQ(1, place.cloud_state()) << "listings fail";
    // Both ways in are closed: the listing rejects the access token and the drive refuses to renew
    // it, so the state falls to 0, as before signing in.
    m_drive.listStatus = 401;
    m_drive.refuseRefresh = true;
    m_browserOpened = -100;
    web->run_pass();
    ASSERT_TRUE(hvtest::wait_until([&] { return !web->is_listing(); }));
    EXPECT_EQ(0, place.cloud_state()) << "the sign-in is refused";
}

TEST_F(GCloudTest, APushWritesTheCopyAndWakesTheWebService) {
    HVGoogleService* web = program_service("client-1");
    store_token("access-0", "refresh-0", HVDate::now() + HVDuration::from_seconds(3600));
    web->start();
    ASSERT_TRUE(hvtest::wait_until([&] { return web->is_connected(); }));
    HVCloudInstance place;
    ASSERT_EQ(0, place.set_file('g', "/home/me/prayers.hvp"));
    ASSERT_EQ(0, place.push("pushed\n"));
    const std::string copy =
        HVGCloudService::cache_folder() + "/" + HVGCloudService::instance()->host_name() + "@prayers.hvp";
    EXPECT_EQ("pushed\n", hvtest::read_file(copy));
    // Counted before the wake-up, so that only a file created afterwards can end the wait.
    const int creates = m_drive.count("POST", "/drive/v2/files");
    // program_service() configured the web service on m_mirror, while the push wrote into the
    // cache folder; without this line the pass would not look where the copy lies.
    web->set_folder(HVGCloudService::cache_folder(), HVDate::beginning_of_time());
    web->wake_up();
    ASSERT_TRUE(hvtest::wait_until([&] { return m_drive.count("POST", "/drive/v2/files") > creates; }));
}

}  // namespace
