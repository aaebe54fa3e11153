// Later copies of the program hand their URL to the running one over a local
// socket that only this user can reach, and end.
#include "AppHarvoltPrayer/main/appharvoltprayer.h"
#include "AppHarvoltPrayer/qt/instancechannelqt.h"
#include "AppHarvoltPrayer/tests/prayerroadtestsupport.h"
#include "AppHarvoltPrayer/tests/prayerurltestsupport.h"
#include "LibGui/qt/window/hvqtapp.h"
#include "LibCore/log/hvlog.h"
#include "LibGui/qt/tests/windowtestsupport.h"
#include "tests/support/eventwaittestsupport.h"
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

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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
    const bool ended = QTest::qWaitFor([&done] { return done.load(); }, hvtest::kEventWaitMs);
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return !received.empty(); }, hvtest::kEventWaitMs));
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return received.size() == 1u; }, hvtest::kEventWaitMs));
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
    EXPECT_TRUE(QTest::qWaitFor([&received] { return !received.empty(); }, hvtest::kEventWaitMs));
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
    EXPECT_TRUE(QTest::qWaitFor([window] { return urltest::top_screen(window) != nullptr; }, hvtest::kEventWaitMs));
    window->ui().centralwidget->close_all();
}

// Another user's id for a planted folder or listener.
const uid_t kOtherUser = 65534;

// The variable set for the scope, or unset when value is null.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name), m_had(std::getenv(name) != nullptr) {
        if (m_had) m_old = std::getenv(name);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_had ? ::setenv(m_name, m_old.c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

std::string user_name() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry ? entry->pw_name : std::string();
}

struct RuntimeCase {
    const char* name;
    bool needsRoot;
    // Plants what another user left; base/runtime is the runtime folder named
    // (when withRuntimeDir), base/tmp the temporary folder of the fall-back.
    std::function<void(const std::string& base)> plant;
    bool withRuntimeDir;
};

void plant_file(const std::string& path) {
    ASSERT_TRUE(hvtest::write_file(path, "in the way\n"));
}

void plant_foreign_folder(const std::string& path, mode_t mode) {
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0);
}

// Without a folder checked to be the user's own there is no channel: no
// hand-over, no listening, and the log says why. Qt falls back to
// "runtime-" and the user's name under the temporary folder.
TEST(ChannelAlone, WithoutAPrivateRuntimeFolderThereIsNoChannel) {
    const RuntimeCase cases[] = {
        {"the fall-back is a link", false,
         [](const std::string& base) {
             ASSERT_EQ(::mkdir((base + "/tmp").c_str(), 0700), 0);
             ASSERT_EQ(::mkdir((base + "/real").c_str(), 0700), 0);
             ASSERT_EQ(::symlink((base + "/real").c_str(), (base + "/tmp/runtime-" + user_name()).c_str()), 0);
         },
         false},
        {"the fall-back cannot be made", false, [](const std::string& base) { plant_file(base + "/tmp"); }, false},
        {"the fall-back was made first by another user", true,
         [](const std::string& base) {
             ASSERT_EQ(::mkdir((base + "/tmp").c_str(), 01777), 0);
             plant_foreign_folder(base + "/tmp/runtime-" + user_name(), 0777);
         },
         false},
        {"the runtime folder is another user's and the fall-back cannot be made", true,
         [](const std::string& base) {
             plant_foreign_folder(base + "/runtime", 0700);
             plant_file(base + "/tmp");
         },
         true},
    };
    for (const RuntimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::getuid() != 0) {
            std::cout << "Skipped \"" << c.name << "\": planting another user's folder needs root.\n";
            continue;
        }
        const std::string base = hvtest::fresh_dir("channelplanted");
        c.plant(base);
        const std::string runtime = base + "/runtime";
        const std::string temp = base + "/tmp";
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR", c.withRuntimeDir ? runtime.c_str() : nullptr);
        ScopedEnv tempDir("TMPDIR", temp.c_str());
        const std::string path = InstanceChannelQt::channel_path("HarvoltPrayer");
        EXPECT_EQ(path, "");
        InstanceChannelQt channel(path);
        EXPECT_EQ(channel.listen(), HVErrC_ok);
        EXPECT_FALSE(channel.is_listening());
        EXPECT_FALSE(channel.hand_over("harvoltprayer://Note/my%20private%20prayer", kHandOverMs));
        EXPECT_NE(HVLog::instance()->read("channel").find("No private runtime folder"), std::string::npos);
    }
}

// A listener at the channel's name that runs as another user (one that root's
// programs, or a folder once open to others, let in) never hears a link, and is
// not taken for the running copy.
TEST(ChannelAlone, AListenerOfAnotherUserIsNeverTalkedTo) {
    if (::getuid() != 0) GTEST_SKIP() << "A listener of another user needs root to start it.";
    const std::string path = hvtest::fresh_dir("channelforeign") + "/harvoltprayer-test";
    int ready[2];
    int heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Bound at the name, then listening as the other user: the listener's
        // user is the one it listens as.
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, path.size());
        if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ::_exit(1);
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 || ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            ::_exit(1);
        if (::listen(server, 8) != 0) ::_exit(1);
        if (::write(ready[1], "1", 1) != 1) ::_exit(1);
        ::alarm(60);
        for (;;) {
            const int peer = ::accept(server, nullptr, nullptr);
            char buffer[4096];
            const ssize_t got = peer < 0 ? -1 : ::read(peer, buffer, sizeof buffer);
            if (got > 0 && ::write(heard[1], buffer, static_cast<size_t>(got)) != got) ::_exit(1);
            ::close(peer);
        }
    }
    ::close(heard[1]);
    ::close(ready[1]);
    char started = 0;
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    InstanceChannelQt later(path);
    EXPECT_FALSE(later.hand_over("harvoltprayer://Note/my%20private%20prayer", kHandOverMs));
    InstanceChannelQt second(path);
    EXPECT_EQ(second.listen(), HVErrC_ok);
    EXPECT_NE(HVLog::instance()->read("channel").find("held by a program of another user"), std::string::npos);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(heard[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(got));
    ::close(heard[0]);
    ::close(ready[0]);
    EXPECT_EQ(received, "");
}

}  // namespace
