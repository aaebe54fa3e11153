// A share folder on a network mount that hangs: the window's questions do not read it on
// the window's thread, give up after the read limit with a message in words, and go on;
// the read left behind ends when the mount answers.
#include "LibComms/cloud/hvcloudservice.h"
#include "LibComms/cloud/hvlocalservice.h"
#include "LibComms/tests/cloudtestsupport.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/param/hvparam.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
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
    static void hook(const std::string& place) { instance().read(place); }

    // Every place hangs, or only the one given.
    void hang(const std::string& only = std::string()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_only = only;
        m_window = std::this_thread::get_id();
        m_released = false;
        m_readsOnWindow = 0;
        m_waiting = 0;
        m_places.clear();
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
    // How often the place was used, on any thread.
    int uses_of(const std::string& place) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_places.begin(), m_places.end(), place));
    }
    // Until a read off the window's thread has come and waits.
    void wait_for_a_waiting_read() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
    }

private:
    void read(const std::string& place) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_places.push_back(place);
        if (std::this_thread::get_id() == m_window) {
            ++m_readsOnWindow;
            return;
        }
        if (!m_only.empty() && place != m_only) return;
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
    std::vector<std::string> m_places;
    std::string m_only;
};

class CloudHung : public cloudtest::ShareFolderTest {
protected:
    void SetUp() override {
        ShareFolderTest::SetUp();
        told().clear();
        m_presenter = set_error_presenter(&record_told);
    }
    void TearDown() override {
        HungMount::instance().release();
        HVCloudService::set_read_hook(nullptr);
        HVParam::instance()->set_system_value("CloudReadLimitMs", "");
        set_error_presenter(m_presenter);
    }
    // Only while the mount hangs is the read limit short: the work before and after
    // has the usual time, however slow the machine.
    void hang_mount(const std::string& only = std::string()) {
        HVParam::instance()->set_system_value("CloudReadLimitMs", "20");
        HungMount::instance().hang(only);
        HVCloudService::set_read_hook(&HungMount::hook);
    }
    void release_mount() {
        HungMount::instance().release();
        HVParam::instance()->set_system_value("CloudReadLimitMs", "");
    }
    int times_told(const std::string& part = "The shared folder did not answer within 20 ms") const {
        int count = 0;
        for (const std::string& message : told())
            if (message.find(part) != std::string::npos) ++count;
        return count;
    }

private:
    HVErrorPresenter m_presenter = nullptr;
};

// The mount is let go before the service goes, whatever the checks found.
struct ReleasedAtEnd {
    ~ReleasedAtEnd() { HungMount::instance().release(); }
};

// Whether the call returned while the mount hangs. A call that waits for the mount
// would wait for ever: after far longer than any limit the mount is let go, so that
// the test ends and says so.
bool returns_while_hung(const std::function<void()>& call) {
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool letGo = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (returned.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        letGo = true;
        HungMount::instance().release();
    });
    call();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    returned.notify_all();
    watchdog.join();
    return !letGo;
}

}  // namespace

TEST_F(CloudHung, QuestionsOfTheWindowGiveUpOnAHungShareFolderAndGoOn) {
    std::unique_ptr<HVLocalService> b = host("HostB");
    ASSERT_EQ(HVErrC_ok, b->write_file("Prayer.hvprayer", "text of B\n"));
    ReleasedAtEnd released;
    std::unique_ptr<HVLocalService> a = host("HostA");
    hang_mount();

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

    release_mount();
    a->wait_for_reads();
    // As on any first question, the file is then asked for; the next pass reads B's copy.
    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_TRUE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text));
    EXPECT_EQ("text of B\n", text);
    EXPECT_EQ(0, HungMount::instance().reads_on_window());
    EXPECT_EQ(1, times_told());
}

// The database saves its own file first and then hands its text to the shared folder;
// a folder that hangs leaves that file as saved, and the save goes on.
TEST_F(CloudHung, ASaveOnAHungShareFolderGoesOnAndTheCopyIsWrittenOnceItAnswers) {
    ReleasedAtEnd released;
    std::unique_ptr<HVLocalService> a = host("HostA");
    const std::string local = hvtest::fresh_dir("hung-save-local") + "/Prayer.hvprayer";
    const std::string copy = in_share("HostA@Prayer.hvprayer");
    hang_mount();

    for (const char* edit : {"first edit\n", "second edit\n"}) {
        ASSERT_EQ(HVErrC_ok, HVSaveFile::write_file(local, edit));
        bool saved = false;
        EXPECT_TRUE(returns_while_hung([&] {
            // The text is handed over as the database's export: gone when the call returns.
            saved = a->write_file("Prayer.hvprayer", std::string(edit)) == HVErrC_okNotFinished;
        }));
        EXPECT_TRUE(saved) << edit;
        EXPECT_EQ(edit, hvtest::read_file(local));
    }
    EXPECT_EQ(0, HungMount::instance().reads_on_window());
    EXPECT_FALSE(file_exists(copy));
    EXPECT_EQ(1, times_told("so the copy of Prayer.hvprayer was not written to it. It is written once the folder "
                            "answers."));

    release_mount();
    a->wait_for_reads();
    // The copy left waiting is the latest, written once; nothing older follows it.
    EXPECT_EQ("second edit\n", hvtest::read_file(copy));
    EXPECT_EQ(1, HungMount::instance().uses_of(copy));
    ASSERT_EQ(1u, a->records().size());
    EXPECT_EQ("HostA", a->records()[0].host());
    EXPECT_EQ(1u, told().size());
}

// A save made while an earlier pass still hangs is written after that pass once the
// folder answers, the newest text last: whether that pass reads, or writes a copy it
// has taken already.
TEST_F(CloudHung, ASaveMadeWhileAPassHangsIsWrittenAfterItNewestLast) {
    struct Case {
        const char* name;
        const char* file;
        bool writeHangs;
        int writes;
    };
    const Case cases[] = {{"a read hangs", "Read.hvprayer", false, 1},
                          {"a write hangs half way", "Write.hvprayer", true, 2}};
    for (const Case& c : cases) {
        ReleasedAtEnd released;
        std::unique_ptr<HVLocalService> a = host("HostA");
        const std::string copy = in_share(std::string("HostA@") + c.file);
        told().clear();
        hang_mount(c.writeHangs ? copy : std::string());
        if (c.writeHangs)
            EXPECT_EQ(HVErrC_okNotFinished, a->write_file(c.file, "older\n")) << c.name;
        else
            EXPECT_FALSE(a->changed_elsewhere(c.file)) << c.name;
        HungMount::instance().wait_for_a_waiting_read();
        EXPECT_EQ(HVErrC_okNotFinished, a->write_file(c.file, "newer\n")) << c.name;
        EXPECT_EQ(1, times_told(std::string("so the copy of ") + c.file + " was not written to it.")) << c.name;

        release_mount();
        a->wait_for_reads();
        EXPECT_EQ("newer\n", hvtest::read_file(copy)) << c.name;
        EXPECT_EQ(c.writes, HungMount::instance().uses_of(copy)) << c.name;
    }
}

// A copy left waiting that then cannot be written is told of at the next call of the
// window, in words; the pass that found it reports nothing on its own thread.
TEST_F(CloudHung, ACopyLeftWaitingThatCannotBeWrittenIsToldAtTheNextCall) {
    ReleasedAtEnd released;
    std::unique_ptr<HVLocalService> a = host("HostA");
    hang_mount();
    EXPECT_EQ(HVErrC_okNotFinished, a->write_file("Prayer.hvprayer", "an edit\n"));
    ASSERT_TRUE(QDir(QString::fromStdString(share)).removeRecursively());
    release_mount();
    a->wait_for_reads();
    EXPECT_FALSE(HVError::instance()->has_detail());
    EXPECT_EQ(0, times_told("Could not write the file"));

    EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
    EXPECT_EQ(1, times_told("Could not write the file"));
    EXPECT_EQ(2u, told().size());
}

// A pass that hangs on the mount holds the index; the calls that need it wait for it
// no longer than the read limit, say so, and what they asked for is done by the next
// pass.
TEST_F(CloudHung, CallsThatNeedTheIndexGiveUpWhileAHungPassHoldsIt) {
    ReleasedAtEnd released;
    HVLocalService* a = HVLocalService::instance();
    ASSERT_FALSE(is_error(a->write_file("Prayer.hvprayer", "text of A\n")));
    const size_t known = a->records().size();
    const std::string moved = hvtest::fresh_dir("hung-index-moved");
    struct Case {
        const char* name;
        std::function<int()> call;
        std::function<void()> next_pass;
    };
    // The folder is chosen last: the cases before use the first.
    const Case cases[] = {
        {"records",
         [&] {
             int status = HVErrC_ok;
             EXPECT_TRUE(a->records(&status).empty());
             return status;
         },
         [&] {
             int status = HVErrC_okNotFinished;
             EXPECT_EQ(known, a->records(&status).size());
             EXPECT_EQ(HVErrC_ok, status);
         }},
        {"reset_read_state", [&] { return a->reset_read_state(); },
         [&] {
             // This computer's own copy is read again.
             std::string text;
             EXPECT_EQ(HVErrC_ok, a->take_remote_text("Prayer.hvprayer", text));
             EXPECT_EQ("text of A\n", text);
         }},
        {"set_share_folder",
         [&] {
             HVLocalService::set_share_folder(moved);
             return times_told("The shared folder is not answering yet. The folder chosen is used once it answers.") ==
                            1
                        ? HVErrC_okNotFinished
                        : HVErrC_ok;
         },
         [&] {
             EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer"));
             EXPECT_EQ(moved + "/" + cloudtest::index_name(), a->index_file());
         }},
    };
    for (const Case& c : cases) {
        hang_mount();
        EXPECT_FALSE(a->changed_elsewhere("Prayer.hvprayer")) << c.name;
        HungMount::instance().wait_for_a_waiting_read();
        int status = HVErrC_ok;
        EXPECT_TRUE(returns_while_hung([&] { status = c.call(); })) << c.name;
        EXPECT_EQ(HVErrC_okNotFinished, status) << c.name;
        release_mount();
        a->wait_for_reads();
        c.next_pass();
        a->wait_for_reads();
    }
}
