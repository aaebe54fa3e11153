// Two computers keep one prayer file in step through the cloud drive: each
// signs in through the browser step, a save uploads the copy, the other's
// web service brings it down and its pull merges it; an upload cut off by
// the server waits for the next pass.
#include "LibDatabase/db/sync/hvlinkedcopies.h"
#include "LibDatabase/tests/prayerreleasetestsupport.h"
#include "LibVezaz/tests/sharedrivetestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace sharetest;

class ShareDrive : public DriveComputers {
protected:
    // Both computers hold the file alpha made with the base prayer, each
    // linked to the drive and each having uploaded its copy.
    void drive_base() {
        open(kAlpha, true);
        ASSERT_EQ(m_browserOpened, 1) << "alpha signs in through the browser";
        make_base_prayer(kAlpha);
        save(kAlpha);
        carry_file(kAlpha, kBeta);
        link(kAlpha, 'g');
        save(kAlpha);
        open(kBeta, false);
        ASSERT_EQ(m_browserOpened, 2) << "beta signs in through the browser";
        link(kBeta, 'g');
        save(kBeta);
        ASSERT_FALSE(is_error(pull(kAlpha))) << message();
        ASSERT_FALSE(is_error(pull(kBeta))) << message();
    }
    std::string mirror_copy(int host) const { return hvtest::read_file(m_mirrorPath + "/" + m_hosts[host].name() + "@" + kFile); }
    std::string on_drive(int host) {
        const hvtest::FakeDriveItem* item = drive_copy(host);
        return item == nullptr ? "<not on the drive>" : item->content.toStdString();
    }
};

TEST_F(ShareDrive, AWriteByAlphaUploadsAndBetasWebServiceBringsItDownToMerge) {
    const RecordKind& prayer = record_kinds()[0];
    drive_base();
    EXPECT_NE(m_drive.item_titled(HVApplication::instance()->application_name() + "-Google-index.txt"), nullptr);
    const int betaOwn = add(kBeta, prayer);
    edit(kBeta, betaOwn, prayer, "beta's own");
    save(kBeta);
    ASSERT_TRUE(settled(web()));

    edit(kAlpha, m_basePrayer, prayer, "base by alpha");
    save(kAlpha);
    ASSERT_TRUE(settled(web()));
    EXPECT_EQ(on_drive(kAlpha), mirror_copy(kAlpha));
    EXPECT_TRUE(contains(on_drive(kAlpha), "base by alpha"));

    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_TRUE(contains(mirror_copy(kAlpha), "base by alpha")) << "beta's mirror holds alpha's copy";
    EXPECT_EQ(db(kBeta).linked()->pull_step(), 3) << cloud_log(kBeta);
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base by alpha");
    EXPECT_EQ(text(kBeta, betaOwn, prayer), "beta's own");
    save(kBeta);
    EXPECT_EQ(pull(kAlpha), HVErrC_ok) << message();
    EXPECT_EQ(text(kAlpha, betaOwn, prayer), "beta's own") << cloud_log(kAlpha);
    EXPECT_EQ(text(kAlpha, m_basePrayer, prayer), "base by alpha");
}

TEST_F(ShareDrive, AnUploadTheServerCutsOffStaysDueAndTheNextPassSendsIt) {
    const RecordKind& prayer = record_kinds()[0];
    drive_base();
    as(kAlpha);
    const std::string before = on_drive(kAlpha);
    const int uploads = m_drive.count("PUT", "/upload/");
    m_drive.dropUploads = 100;
    edit(kAlpha, m_basePrayer, prayer, "base by alpha");
    save(kAlpha);
    ASSERT_TRUE(hvtest::wait_until([&] {
        return m_drive.count("PUT", "/upload/") > uploads && !web().is_upload_busy();
    }));
    ASSERT_NE(web_copy(kAlpha), nullptr);
    EXPECT_EQ(web_copy(kAlpha)->state(), HVWebFile::WebUploadDue);
    EXPECT_EQ(on_drive(kAlpha), before);

    m_drive.dropUploads = 0;
    ASSERT_TRUE(settled(web()));
    EXPECT_EQ(web_copy(kAlpha)->state(), HVWebFile::WebInStep);
    EXPECT_EQ(on_drive(kAlpha), mirror_copy(kAlpha));
    EXPECT_TRUE(contains(on_drive(kAlpha), "base by alpha"));
    EXPECT_EQ(pull(kBeta), HVErrC_ok) << message();
    EXPECT_EQ(text(kBeta, m_basePrayer, prayer), "base by alpha");
}

}  // namespace
