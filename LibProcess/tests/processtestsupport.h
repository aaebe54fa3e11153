#ifndef PROCESSTESTSUPPORT_H
#define PROCESSTESTSUPPORT_H

// The runner's tests drive real child processes (shell scripts) through the
// event loop. The recording runner keeps what its hooks see; every wait is
// bounded, so a command that hangs fails its test instead of holding it up.
#include "LibCore/param/hvparam.h"
#include "LibProcess/process/hvprocess.h"
#include "LibProcess/tests/shellscripttestsupport.h"
#include "tests/support/apptestsupport.h"
#include "tests/support/hometestsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace processtest {

// Turns the event loop until the run has ended or the time is up; true when it ended.
inline bool wait_for_end(const HVProcess& process, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (process.status() == HVProcess::kRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return process.status() != HVProcess::kRunning;
}

// Turns the event loop until the file exists or the time is up; true when it exists.
inline bool wait_for_file(const std::string& path, int ms = 20000) {
    const QString file = QString::fromStdString(path);
    QFileSystemWatcher watcher({QFileInfo(file).absolutePath()});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFile::exists(file)) loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    if (!QFile::exists(file)) loop.exec();
    return QFile::exists(file);
}

class RecordingProcess : public HVProcess {
public:
    void wait_until_done() override {
        if (baseWait)
            HVProcess::wait_until_done();
        else
            EXPECT_TRUE(wait_for_end(*this)) << "the command did not end";
    }
    void show_progress(double percent, const HVDuration&, const std::string& text) override {
        ++progressReports;
        lastPercent = percent;
        lastText = text;
        if (onProgress) onProgress(text);
    }
    int on_end(int status) override {
        ends.push_back(status);
        return HVErrC_ok;
    }
    std::string begin_prompt() override {
        ++prompts;
        shownPrompt = prompt();
        shownOptions = prompt_options();
        // Answered later from the event loop, as a dialog would.
        if (!answer.empty()) QTimer::singleShot(0, [this] { prompt_result(answer); });
        return "Beep";
    }

    bool baseWait = false;
    std::function<void(const std::string&)> onProgress;
    std::string answer;
    int progressReports = 0;
    double lastPercent = -1;
    std::string lastText;
    std::vector<int> ends;
    int prompts = 0;
    std::string shownPrompt;
    std::vector<std::string> shownOptions;
};

// A named pipe a script waits on ("read go < PATH") until the test lets it go on.
// The test holds it open for reading and writing, so neither side blocks on open.
class Gate {
public:
    explicit Gate(const std::string& path) : m_path(path) {
        ::mkfifo(path.c_str(), 0600);
        m_fd = ::open(path.c_str(), O_RDWR);
    }
    ~Gate() { ::close(m_fd); }
    const std::string& path() const { return m_path; }
    void release() { EXPECT_EQ(3, ::write(m_fd, "go\n", 3)); }

    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    std::string m_path;
    int m_fd;
};

// A test with a folder of its own for scripts and files.
class ProcessTest : public ::testing::Test {
protected:
    ProcessTest() : dir(hvtest::fresh_dir("process-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {}
    std::string script(const std::string& name, const std::string& body) {
        return hvtest::write_script(dir + "/" + name, body);
    }
    std::string dir;
};

// A test whose settings live in a configuration file of its own, for "Terminal".
class TerminalTest : public ProcessTest {
protected:
    TerminalTest()
        : app(1, argv, "ProcTest", "Process Test", ".prt", "1.0", "ProcTest-1-0-0", "01-Jan-2024", "Testing",
              "Harvolt", "harvolt.example", "", "Tester", "", "", "", "") {
        // A setting of an earlier test does not carry over.
        QFile::remove(QString::fromStdString(HVApplication::config_dir() + "/ProcTest.cfg"));
        EXPECT_EQ(HVErrC_ok, app.init_params());
    }
    void set_terminal(const std::string& line) {
        EXPECT_EQ(HVErrC_ok, HVParam::instance()->set_system_value("Terminal", line));
    }

    char arg0[9] = "proctest";
    char* argv[1] = {arg0};
    hvtest::DefaultModeApp app;
};

}  // namespace processtest

#endif
