// Running test code in a child process, as another user when the parent is root, and what
// it reports through its pipe.
#include "tests/support/childprocesstestsupport.h"

#include "LibCore/error/hverrdetails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <grp.h>
#include <pwd.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace hvtest {

namespace {

// A child's work takes a second at most, but a machine short of memory can
// stall every process for minutes; the guard is only for a child that never
// ends, and stops it before the suite's own time limit stops the suite.
const unsigned kChildSeconds = 600;
const int kEscapedException = 99;
const int kCannotDrop = 98;

// What the guard's handler writes, made before it is armed: the handler may
// only make calls that are safe in a signal handler.
int s_guardFd = -1;
std::string s_guardLine;

void report_guard(int) {
    const ssize_t put = ::write(s_guardFd, s_guardLine.data(), s_guardLine.size());
    static_cast<void>(put);
    ::signal(SIGALRM, SIG_DFL);
    ::raise(SIGALRM);
}

// The guard tells the parent which test's child it stopped.
void arm_guard(int fd) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    s_guardLine = name + ": the child had not ended after " + std::to_string(kChildSeconds) +
                  " seconds; it was stopped\n";
    s_guardFd = fd;
    ::signal(SIGALRM, report_guard);
    ::alarm(kChildSeconds);
}

bool become(const ChildUser& user) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user.gid, user.gid, user.gid) == 0 &&
           ::setresuid(user.uid, user.uid, user.uid) == 0;
}

[[noreturn]] void child_main(const std::function<int(ChildChannel&)>& body, const ChildUser* user, int fd) {
    arm_guard(fd);
    ChildChannel channel(fd);
    if (user != nullptr && !become(*user)) {
        channel.send("cannot become uid " + std::to_string(user->uid));
        ::_exit(kCannotDrop);
    }
    int code = kEscapedException;
    try {
        code = body(channel);
    } catch (const HVErrDetails& details) {
        channel.send("exception: " + details.message(0));
    } catch (const std::exception& error) {
        channel.send(std::string("exception: ") + error.what());
    }
    // No exit handlers, no flushing of the parent's buffers, no leak report:
    // the child's end is the parent's business.
    ::_exit(code);
}

std::vector<std::string> read_lines(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

}  // namespace

void ChildChannel::send(const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(m_fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        done += static_cast<size_t>(put);
    }
}

std::string ChildEnd::describe() const {
    std::string text = signal != 0 ? "signal " + std::to_string(signal) : "exit " + std::to_string(exitCode);
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

ChildEnd run_in_child(const std::function<int(ChildChannel&)>& body, const ChildUser* user) {
    ChildEnd end;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        end.lines.push_back("no pipe");
        return end;
    }
    // A fork with the C library's handlers: the GUI tests fork beside Qt's
    // bus thread, and a lock it held (a stream's, the loader's, the C heap's)
    // is free again in the child, which lacks the thread.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        child_main(body, user, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    if (pid > 0) end.lines = read_lines(pipeEnds[0]);
    ::close(pipeEnds[0]);
    if (pid < 0) {
        end.lines.push_back("no fork");
        return end;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    return end;
}

bool running_as_root() {
    return ::geteuid() == 0;
}

bool nobody_user(ChildUser& user) {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr) return false;
    user = ChildUser{entry->pw_uid, entry->pw_gid};
    return true;
}

UnprivilegedFolder::~UnprivilegedFolder() {
    if (!m_path.empty()) QDir(QString::fromStdString(m_path)).removeRecursively();
}

bool UnprivilegedFolder::make(const std::string& prefix) {
    if (running_as_root() && !nobody_user(m_nobody)) {
        m_skipReason = "permission bits do not stop root, and this system has no user \"nobody\"";
        return false;
    }
    std::string path = "/tmp/" + prefix + ".XXXXXX";
    if (::mkdtemp(&path[0]) == nullptr) {
        m_skipReason = "no folder could be made in /tmp";
        return false;
    }
    m_path = path;
    return true;
}

ChildEnd UnprivilegedFolder::run(const std::function<int(ChildChannel&)>& body) {
    if (!running_as_root()) return run_in_child(body);
    if (!give_to_nobody()) {
        ChildEnd end;
        end.lines.push_back("could not give " + m_path + " to \"nobody\"");
        return end;
    }
    return run_in_child(body, &m_nobody);
}

bool UnprivilegedFolder::give_to_nobody() const {
    if (::lchown(m_path.c_str(), m_nobody.uid, m_nobody.gid) != 0) return false;
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QDirIterator entries(QString::fromStdString(m_path), all, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        if (::lchown(entries.next().toLocal8Bit().constData(), m_nobody.uid, m_nobody.gid) != 0) return false;
    }
    return true;
}

}  // namespace hvtest
