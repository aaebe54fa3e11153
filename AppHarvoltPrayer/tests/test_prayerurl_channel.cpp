// Later copies of the program hand their URL to the running one over a local
// socket that only this user can reach, and end.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/qt/instancechannelqt.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibGui/qt/hvqtapp.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using urltest::program_argv;

const int kHandOverMs = 3000;

// A later copy's hand-over, from a thread of its own so that the listening
// channel of this thread can answer; true once the running copy took it.
bool hand_over_from_elsewhere(const std::string& path, const std::string& url) {
    std::atomic<bool> done(false);
    bool taken = false;
    std::thread later([&] {
        InstanceChannelQt channel(path);
        taken = channel.hand_over(url, kHandOverMs);
        done = true;
    });
    const bool ended = QTest::qWaitFor([&done] { return done.load(); }, 2 * kHandOverMs);
    later.join();
    EXPECT_TRUE(ended);
    return taken;
}

class Channel : public ::testing::Test {
protected:
    std::string path = hvtest::fresh_dir("channel") + "/harvoltprayer-test";
    InstanceChannelQt running{path};
    std::vector<std::string> received;

    void SetUp() override {
        ASSERT_EQ(running.listen(), HVErrC_ok);
        ASSERT_TRUE(running.is_listening());
        QObject::connect(&running, &InstanceChannelQt::url_received,
                         [this](QUrl url) { received.push_back(url.toString().toStdString()); });
    }
};

TEST_F(Channel, TheRunningCopyGetsTheUrlWhole) {
    const std::string url = "harvoltprayer://Note/Buy milk?soon=1&x=%26";
    EXPECT_TRUE(hand_over_from_elsewhere(path, url));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !received.empty(); }, kHandOverMs));
    EXPECT_EQ(received, std::vector<std::string>{QUrl(QString::fromStdString(url)).toString().toStdString()});
}

TEST_F(Channel, OnlyThisUserCanReachTheSocket) {
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(status.st_mode & 077, 0u);
}

// While one copy listens another does not, and that is no failure.
TEST_F(Channel, ASecondCopyDoesNotTakeTheChannel) {
    InstanceChannelQt second(path);
    EXPECT_EQ(second.listen(), HVErrC_ok);
    EXPECT_FALSE(second.is_listening());
    EXPECT_TRUE(running.is_listening());
    EXPECT_TRUE(hand_over_from_elsewhere(path, "harvoltprayer://Start/"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return received.size() == 1u; }, kHandOverMs));
}

TEST(ChannelAlone, NobodyListeningTakesNothing) {
    InstanceChannelQt later(hvtest::fresh_dir("channelnone") + "/harvoltprayer-test");
    EXPECT_FALSE(later.hand_over("harvoltprayer://Start/", kHandOverMs));
}

// A copy that ended without removing its socket leaves it behind: the next
// copy takes it over.
TEST(ChannelAlone, ASocketLeftBehindIsTakenOver) {
    const std::string path = hvtest::fresh_dir("channelstale") + "/harvoltprayer-test";
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(left, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(left);
    InstanceChannelQt next(path);
    EXPECT_EQ(next.listen(), HVErrC_ok);
    EXPECT_TRUE(next.is_listening());
}

TEST(ChannelAlone, ThePathIsTheUsersOwnAndNamesTheProgramAndUser) {
    const std::string path = InstanceChannelQt::channel_path("HarvoltPrayer");
    EXPECT_EQ(path, hvtest::temp_home() + "/runtime/harvoltprayer-" + std::to_string(::getuid()));
}

// A copy started for a URL while another copy runs hands it over and ends
// without opening a window or a file.
TEST(ChannelProgram, ACopyStartedForAUrlHandsItOverAndEnds) {
    const std::string path = InstanceChannelQt::channel_path("HarvoltPrayer");
    QThread thread;
    thread.start();
    auto* running = new InstanceChannelQt(path);
    running->moveToThread(&thread);
    int listening = -1;
    QMetaObject::invokeMethod(running, [running, &listening] { listening = running->listen(); },
                              Qt::BlockingQueuedConnection);
    ASSERT_EQ(listening, HVErrC_ok);
    QObject receiver;
    std::vector<std::string> received;
    QObject::connect(running, &InstanceChannelQt::url_received, &receiver,
                     [&received](QUrl url) { received.push_back(url.toString().toStdString()); });
    {
        AppHarvoltPrayer app(1, program_argv(), static_cast<HVQtApp*>(QCoreApplication::instance()));
        ASSERT_EQ(app.open_file("harvoltprayer://Focus/?count=2"), HVErrC_ok);
        EXPECT_EQ(app.start(), HVErrC_ok);
        EXPECT_EQ(app.main_window(), nullptr);
        EXPECT_EQ(app.channel(), nullptr);
    }
    // The copy asked the event loop to end; one short run takes that back for
    // the tests that follow (their dialogs run event loops of their own).
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, kHandOverMs));
    EXPECT_EQ(received, std::vector<std::string>{"harvoltprayer://focus/?count=2"});
    QMetaObject::invokeMethod(running, [running] { delete running; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

// The running program listens; a URL handed over reaches its main window
// as the desktop's would: PrayAll opens the praying screen.
TEST(ChannelProgram, AUrlHandedOverReachesTheRunningWindow) {
    roadtest::Program program;
    hvguitest::WindowSettings settings("channelprogram");
    const std::string file = roadtest::make_prayer_file(hvtest::fresh_dir("channelprogram"), {"Healing"});
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(program.app().add_recent_file(file, 0), HVErrC_ok);
    std::vector<QString> modals;
    ASSERT_TRUE(program.start(modals));
    ASSERT_NE(program.app().channel(), nullptr);
    EXPECT_TRUE(program.app().channel()->is_listening());
    EXPECT_TRUE(hand_over_from_elsewhere(program.app().channel()->path(), "harvoltprayer://PrayAll/"));
    PrayerMainQt* window = program.window();
    EXPECT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, 5000));
    window->ui().centralwidget->close_all();
}

}  // namespace
