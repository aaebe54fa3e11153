// A drive that answers with more than any real one holds: a download larger
// than a copy may be, a listing without end, a title the file system refuses.
// The client stays bounded and the other files still arrive.
#include "LibComms/tests/webtestsupport.h"
#include "LibCore/log/hvlog.h"

#include <QFile>

namespace {

using webtest::WebTest;

hvtest::FakeDriveItem stored(const std::string& id, const std::string& title, const QByteArray& content) {
    hvtest::FakeDriveItem item;
    item.id = id;
    item.title = title;
    item.modified = "2026-03-04T12:00:00.000Z";
    item.content = content;
    return item;
}

class HostileDrive : public WebTest {
protected:
    void TearDown() override {
        set("CloudCopyMaxBytes", "");
        WebTest::TearDown();
    }
    bool exists(const std::string& name) const { return QFile::exists(QString::fromStdString(file_path(name))); }
    static bool logged(const std::string& text) { return HVLog::instance()->read("cloud").find(text) != std::string::npos; }
};

// A download over the cap is cut off as it streams, one the listing says is
// too large is never asked for; neither is asked for again, and the good file
// arrives.
TEST_F(HostileDrive, ADownloadOverTheCopyCapIsNotKeptAndTheOthersArrive) {
    set("CloudCopyMaxBytes", "100000");
    hvtest::FakeDriveItem big = stored("id-1", "big@prayers.hvp", QByteArray(1000000, 'b'));
    big.sizeShown = false;
    m_drive.items.push_back(big);
    m_drive.items.push_back(stored("id-2", "told@prayers.hvp", QByteArray(1000000, 't')));
    m_drive.items.push_back(stored("id-3", "good@prayers.hvp", "copy"));
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ("copy", hvtest::read_file(file_path("good@prayers.hvp")));
    EXPECT_FALSE(exists("big@prayers.hvp"));
    EXPECT_FALSE(exists("told@prayers.hvp"));
    EXPECT_EQ(2, m_drive.downloads()) << "the one told too large is not asked for";
    EXPECT_TRUE(logged("big@prayers.hvp"));
    EXPECT_TRUE(logged("told@prayers.hvp"));
    EXPECT_EQ(1, QDir(QString::fromStdString(m_mirror)).entryList(QDir::Files | QDir::Hidden).size())
        << "no temporary file is left";
    pass_and_settle();
    EXPECT_EQ(2, m_drive.downloads()) << "not fetched again until the store's copy changes";
}

struct Flood {
    const char* name;
    int items;
    int pageSize;
    size_t titleBytes;
};

// A listing over its caps of pages, items or bytes is not taken: nothing of it
// is downloaded, and the log says why.
TEST_F(HostileDrive, AListingOverItsCapsIsNotTaken) {
    const Flood floods[] = {
        {"more pages than the cap", 101, 1, 10},
        {"more items than the cap", 10001, 2000, 10},
        {"more bytes than the cap", 1, 100, 17u << 20},
    };
    for (const Flood& c : floods) {
        SCOPED_TRACE(c.name);
        m_service.reset();
        m_drive.items.clear();
        m_drive.requests.clear();
        m_drive.pageSize = c.pageSize;
        for (int i = 0; i < c.items; ++i)
            m_drive.items.push_back(stored("id-" + std::to_string(i),
                                           std::string(c.titleBytes, 'h') + std::to_string(i) + "@prayers.hvp", "copy"));
        store_token("access-0", "refresh-0", HVDate::now() + HVDuration::from_seconds(3600));
        service().start();
        ASSERT_TRUE(hvtest::wait_until([this] { return m_drive.listings() > 0 && !service().is_listing(); }, 60000));
        ASSERT_TRUE(settled());
        EXPECT_EQ(0, m_drive.downloads());
        EXPECT_EQ(0, service().file_count());
        EXPECT_FALSE(service().is_connected());
        EXPECT_TRUE(logged("The drive's listing was not taken"));
    }
}

// A title of a plain name longer than the file system takes is passed over
// with a message, once; the files after it arrive.
TEST_F(HostileDrive, ATitleTheFileSystemRefusesIsPassedOverAndDoesNotBlockTheOthers) {
    const std::string long_title = std::string(300, 'n') + "@prayers.hvp";
    m_drive.items.push_back(stored("id-1", long_title, "long"));
    m_drive.items.push_back(stored("id-2", "good@prayers.hvp", "copy"));
    start_signed_in();
    ASSERT_TRUE(settled());
    EXPECT_EQ("copy", hvtest::read_file(file_path("good@prayers.hvp")));
    EXPECT_EQ(1, m_drive.downloads());
    EXPECT_TRUE(logged("passed over"));
    pass_and_settle();
    EXPECT_EQ(1, m_drive.downloads());
}

}  // namespace
