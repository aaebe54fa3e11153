// A share folder on a network mount that hangs: the window's questions do not read it on
// the window's thread, give up after the read limit with a message in words, and go on;
// the read left behind ends when the mount answers.
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/param/hvparam.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}

void record_told(const HVErrDetails& detail, int) { told().push_back(detail.message(0)); }

// Reads of the shared place that wait until the test lets them go. A read on the
// window's thread is noted and let through at once: blocking there would hang the test.
class HungMount {
public:
    static HungMount& instance() {
        static HungMount mount;
        return mount;
    }
    static void hook(const std::string&) { instance().read(); }

    void hang() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_window = std::this_thread::get_id();
        m_released = false;
        m_readsOnWindow = 0;
        m_waiting = 0;
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int reads_on_window() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_readsOnWindow;
    }
    int reads_waiting() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting;
    }
    // Until a read off the window's thread has come and waits.
    void wait_for_a_waiting_read() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
    }

private:
    void read() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (std::this_thread::get_id() == m_window) {
            ++m_readsOnWindow;
            return;
        }
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        --m_waiting;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_window;
    bool m_released = true;
    int m_readsOnWindow = 0;
    int m_waiting = 0;
};

class CloudHung : public cloudtest::ShareFolderTest {
protected:
    void SetUp() override {
        ShareFolderTest::SetUp();
        told().clear();
        m_presenter = set_error_presenter(&record_told);
        HVParam::instance()->set_system_value("CloudReadLimitMs", "20");
    }
    void TearDown() override {
        HungMount::instance().release();
        HVCloudService::set_read_hook(nullptr);
        HVParam::instance()->set_system_value("CloudReadLimitMs", "");
        set_error_presenter(m_presenter);
    }
    int times_told() const {
        int count = 0;
        for (const std::string& message : told())
            if (message.find("The shared folder did not answer within 20 ms") != std::string::npos) ++count;
        return count;
    }

private:
    HVErrorPresenter m_presenter = nullptr;
};

// The mount is let go before the service goes, whatever the checks found.
struct ReleasedAtEnd {
    ~ReleasedAtEnd() { HungMount::instance().release(); }
};

}  // namespace

TEST_F(CloudHung, QuestionsOfTheWindowGiveUpOnAHungShareFolderAndGoOn) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", "text of B\n"));
    ReleasedAtEnd released;
    std::unique_ptr<HVLocalService> a = host("HostA");
    HungMount::instance().hang();
    HVCloudService::set_read_hook(&HungMount::hook);

    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_EQ(0, HungMount::instance().reads_on_window());
    EXPECT_EQ(1, times_told());
    HungMount::instance().wait_for_a_waiting_read();
    // While that read still waits, no other is started and the user is not told again.
    std::string text = "unchanged";
    EXPECT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text));
    EXPECT_EQ("", text);
    EXPECT_TRUE(a->file_names().empty());
    EXPECT_EQ("The shared folder is not answering yet.\n", a->status_text());
    EXPECT_EQ(1, HungMount::instance().reads_waiting());
    EXPECT_EQ(1, times_told());

    HungMount::instance().release();
    a->wait_for_reads();
    // As on any first question, the file is then asked for; the next pass reads B's copy.
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_TRUE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text));
    EXPECT_EQ("text of B\n", text);
    EXPECT_EQ(0, HungMount::instance().reads_on_window());
    EXPECT_EQ(1, times_told());
}
