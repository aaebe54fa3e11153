// The child process helper: a lock another thread of the parent holds at the
// fork does not hold the child up, and a child its guard stops says so.
#include "tests/support/childprocesstestsupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// A second thread that holds a stream's lock until it is let go.
class StreamHolder {
public:
    // Returns only once the other thread has the stream locked: m_held is set after flockfile, and
    // the wait here ends on it. m_thread is declared last, so the mutex, the condition variable
    // and both flags exist before the new thread touches them.
    explicit StreamHolder(FILE* stream) : m_thread([this, stream] { hold(stream); }) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    ~StreamHolder() {
        {
            // The flag changes under the mutex, so the holding thread cannot test it, miss the
            // notification and then sleep for good.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_changed.notify_all();
        // The join keeps the mutex and the flags alive until the thread has unlocked the stream
        // and ended.
        m_thread.join();
    }
    StreamHolder(const StreamHolder&) = delete;
    StreamHolder& operator=(const StreamHolder&) = delete;

private:
    void hold(FILE* stream) {
        ::flockfile(stream);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        // Waiting gives up m_mutex but not the stream's lock, so the constructor can return while
        // the stream stays locked.
        m_changed.wait(lock, [this] { return m_release; });
        ::funlockfile(stream);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_release = false;
    std::thread m_thread;
};

// A fork copies the stream in its locked state but not the thread that would unlock it, so a plain
// fputs in the child could wait for ever. The line "written" coming back shows the child got
// through both the write and the flush.
TEST(ChildProcess, AStreamLockAnotherThreadHoldsIsFreeInTheChild) {
    FILE* stream = std::fopen("/dev/null", "w");
    ASSERT_NE(nullptr, stream);
    hvtest::ChildEnd end;
    {
        StreamHolder holder(stream);
        end = hvtest::run_in_child([stream](hvtest::ChildChannel& channel) {
            std::fputs("written", stream);
            channel.send(std::fflush(stream) == 0 ? "written" : "not written");
            return 0;
        });
    }
    // Closing takes the stream's lock too, so it comes after the holder's scope has ended.
    std::fclose(stream);
    EXPECT_EQ(0, end.exitCode) << end.describe();
    EXPECT_EQ(std::vector<std::string>{"written"}, end.lines);
}

TEST(ChildProcess, AChildItsGuardStopsNamesItsTest) {
    // The child raises SIGALRM itself, so the test need not wait out the 600 seconds named in the
    // message. The line sent before the signal must still arrive, ahead of the one that names the
    // test.
    const hvtest::ChildEnd end = hvtest::run_in_child([](hvtest::ChildChannel& channel) {
        channel.send("started");
        ::raise(SIGALRM);
        return 0;
    });
    EXPECT_EQ(SIGALRM, end.signal);
    EXPECT_EQ((std::vector<std::string>{"started",
                                        "ChildProcess.AChildItsGuardStopsNamesItsTest: the child had not ended "
                                        "after 600 seconds; it was stopped"}),
              end.lines);
}

}  // namespace
