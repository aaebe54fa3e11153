// The service thread's loop, the other platform's inert service, and dumps.
#include "LibComms/cloud/hvcloudinstance.h"
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvicloudservice.h"
#include "LibComms/cloud/hvlocalfile.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibComms/thread/hvmutexlocker.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/fileutils/fileutils.h"

#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace {

// A service whose index lies at a path of the test's choosing.
class IndexAtService : public HVCloudService {
public:
    explicit IndexAtService(const std::string& path) : m_path(path) {}
    std::string index_path() const override { return m_path; }
    // Hands out the service's own mutex so that a test can keep the index busy from another
    // thread.
    HVMutex& index_mutex() { return mutex(); }

private:
    std::string m_path;
};

// Stops the thread; a wake-up that comes while the loop is busy is lost, so
// it is repeated until the thread has ended.
void stop(HVThread& thread) {
    // The request comes before the wake-up, as a thread woken without it could go back to sleep.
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
    // The stop is asked for right after the start, so finding the index afterwards relies on the
    // loop refreshing before it heeds the request.
    stop(service);
    EXPECT_EQ(HVErrC_ok, service.status());
    EXPECT_TRUE(file_exists(index));  // the first refresh made the missing index
}

TEST(CloudThread, FailedRefreshEndsTheThread) {
    cloudtest::application();
    hvtest::QuietErrors quiet;
    const std::string index = hvtest::fresh_dir("cloud-thread-corrupt") + "/index.txt";
    ASSERT_TRUE(hvtest::write_file(index, "{HVCFile\n!f!cut short"));  // a block that never ends
    IndexAtService service(index);
    ASSERT_EQ(HVErrC_ok, service.start_service_thread());
    // Nothing asks this thread to stop, so the wait returns only if the failed refresh ends the
    // loop; a loop that carried on would hang the test.
    service.wait();
    EXPECT_TRUE(is_error(service.status()));
}

TEST(CloudThread, BusyIndexAnswersNothingAfterItsWait) {
    cloudtest::become_host("HostA");
    const std::string folder = hvtest::fresh_dir("cloud-busy");
    ASSERT_TRUE(hvtest::write_file(folder + "/HostB@data.vez", "text of B\n"));
    // The record is written by hand with a file name and a host only; the test relies on these two
    // being enough to find the copy.
    ASSERT_TRUE(hvtest::write_file(folder + "/index.txt", "{HVCFile\n!f!data.vez\n!h!HostB\n}\n"));
    class Shared : public IndexAtService {
    public:
        using IndexAtService::IndexAtService;
        std::string file_path(const std::string& name) const override { return path_in(m_folder, name); }
        // Adds the reading of active copies to the index refresh, so that a record marked by one
        // check has its text ready by the next. It stops at a failed index, before any copy is
        // read.
        int refresh() override {
            if (is_error(HVCloudService::refresh())) return trace_error(HV_LOCATION);
            read_active_copies(false);
            return HVErrC_ok;
        }
        std::string m_folder;
    } service(folder + "/index.txt");
    service.m_folder = folder;
    EXPECT_FALSE(service.changed_elsewhere("data.vez"));  // B's record made active
    std::promise<void> locked;
    std::promise<void> done;
    std::thread holder([&] {
        // The lock is held by another thread until "done" is set. The promise "locked" makes the
        // test wait until the mutex is really taken, so the checks below cannot run ahead of it.
        HVMutexLocker lock(&service.index_mutex());
        locked.set_value();
        done.get_future().wait();
    });
    locked.get_future().wait();
    // B's record is active and its copy unread, so this would be true if the index were free.
    // Being busy is reported as no change, not as an error.
    EXPECT_FALSE(service.changed_elsewhere("data.vez"));
    // Filled beforehand to show that a take which finds nothing clears the caller's text, even
    // when it could not reach the index.
    std::string text = "left over";
    EXPECT_EQ(HVErrC_ok, service.take_remote_text("data.vez", text));
    EXPECT_EQ("", text);
    done.set_value();
    holder.join();
    // Nothing was lost while the index was busy: the same question, asked after the lock is
    // released, finds B's text.
    EXPECT_TRUE(service.changed_elsewhere("data.vez"));
    EXPECT_EQ(HVErrC_ok, service.take_remote_text("data.vez", text));
    EXPECT_EQ("text of B\n", text);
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
    // The questions are answered as if there were nothing to read, but a write fails, so its text
    // is not silently dropped.
    EXPECT_TRUE(is_error(service->write_file("data.vez", "text\n")));
    EXPECT_TRUE(service->records().empty());
}

TEST(CloudThread, DumpsNameTheirClassesAndMembers) {
    cloudtest::application();
    HVCloudInstance place;
    place.set_file('l', "data.vez");
    const HVLocalFile file("data.vez");
    IndexAtService service("");
    // Gives the service one record, without which the dump would have no "file[0]" entry to find.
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
    // Each label may stand anywhere in the dump and their order is not checked; a failure prints
    // the label and the whole dump.
    for (const Case& c : cases)
        for (const char* label : c.labels) EXPECT_NE(std::string::npos, c.dump.find(label)) << label << "\n" << c.dump;
}

}  // namespace
