// The service thread's loop, the other platform's inert service, and dumps.
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvicloudservice.h"
#include "LibComms/cloud/hvlocalfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/fileutils/fileutils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A service whose index lies at a path of the test's choosing.
class IndexAtService : public HVCloudService {
public:
    explicit IndexAtService(const std::string& path) : m_path(path) {}
    std::string index_path() const override { return m_path; }

private:
    std::string m_path;
};

// Stops the thread; a wake-up that comes while the loop is busy is lost, so
// it is repeated until the thread has ended.
void stop(HVThread& thread) {
    thread.request_stop();
    do {
        thread.wake_condition().wake_all();
    } while (!thread.wait(50));
}

TEST(CloudThread, ServiceThreadRefreshesUntilStopped) {
    cloudtest::application();
    const std::string index = hvtest::fresh_dir("cloud-thread") + "/thread-index.txt";
    IndexAtService service(index);
    ASSERT_EQ(HVErrC_ok, service.start_service_thread());
    stop(service);
    EXPECT_EQ(HVErrC_ok, service.status());
    EXPECT_TRUE(file_exists(index));  // the first refresh made the missing index
}

TEST(CloudThread, FailedRefreshEndsTheThread) {
    cloudtest::application();
    hvtest::QuietErrors quiet;
    IndexAtService service(hvtest::fresh_dir("cloud-thread-folder"));  // a folder cannot be the index
    ASSERT_EQ(HVErrC_ok, service.start_service_thread());
    service.wait();
    EXPECT_TRUE(is_error(service.status()));
}

TEST(CloudThread, OtherPlatformsCloudIsInertHere) {
    cloudtest::application();
    hvtest::QuietErrors quiet;
    HViCloudService* service = HViCloudService::instance();
    EXPECT_EQ("", service->index_file());
    EXPECT_EQ("", HViCloudService::cloud_path("data.vez"));
    EXPECT_FALSE(service->is_running());
    EXPECT_EQ(HVErrC_ok, service->refresh_locked());
    EXPECT_FALSE(service->changed_elsewhere("data.vez"));
    EXPECT_TRUE(is_error(service->write_file("data.vez", "text\n")));
    EXPECT_TRUE(service->records().empty());
}

TEST(CloudThread, DumpsNameTheirClassesAndMembers) {
    cloudtest::application();
    HVCloudInstance place;
    place.set_file('l', "data.vez");
    const HVLocalFile file("data.vez");
    IndexAtService service("");
    service.record_write("data.vez");
    struct Case {
        std::string dump;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {dump_of(place), {"HVCloudInstance", "fileType", "l", "fileName", "data.vez"}},
        {dump_of(file), {"HVLocalFile", "Base Class", "HVCloudFile", "fileName"}},
        {dump_of(*HVLocalService::instance()), {"HVLocalService", "Base Class", "HVCloudService", "indexFile", "indexRead"}},
        {dump_of(service), {"HVCloudService", "file[0]", "HVCFile", "indexFile", "indexRead"}},
    };
    for (const Case& c : cases)
        for (const char* label : c.labels) EXPECT_NE(std::string::npos, c.dump.find(label)) << label << "\n" << c.dump;
}

}  // namespace
