#ifndef CHILDPROCESSTESTSUPPORT_H
#define CHILDPROCESSTESTSUPPORT_H

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Running code under test in a child process, which may be killed at any
// instant: the parent learns through a pipe what the child got done.
namespace hvtest {

// What the child's body tells its parent, one line at a time. A line sent is
// in the pipe at once, so it reaches the parent even when the child is
// killed right after.
class ChildChannel {
public:
    explicit ChildChannel(int fd) : m_fd(fd) {}
    void send(const std::string& line);

private:
    int m_fd;
};

// The lines a child sent and how it ended.
struct ChildEnd {
    std::vector<std::string> lines;
    // The signal that ended it, 0 when it exited.
    int signal = 0;
    // Its exit code, -1 when a signal ended it.
    int exitCode = -1;
    // "exit 0", "signal 9", with the lines sent.
    std::string describe() const;
};

// A user a root parent runs the child as: the child drops to it (groups
// cleared) before the body runs.
struct ChildUser {
    uid_t uid;
    gid_t gid;
};

// Runs the body in a forked child and waits for it. The body's result is the
// child's exit code; an exception that escapes it is sent as
// "exception: <text>" and ends the child with 99. A child that has not ended
// after ten minutes is stopped by its own alarm (signal 14), after it sent
// "<Suite.Test>: the child had not ended after 600 seconds; it was stopped",
// so a hang fails instead of holding the test up.
ChildEnd run_in_child(const std::function<int(ChildChannel&)>& body, const ChildUser* user = nullptr);

bool running_as_root();
// The user "nobody", when the system has one.
bool nobody_user(ChildUser& user);

// Permission bits stop every user but root. A test of what they refuse works
// in a folder of its own outside the run's home (root's alone) and makes the
// checked call through run: under root in a child that has become "nobody",
// once the folder and everything in it belong to "nobody".
class UnprivilegedFolder {
public:
    UnprivilegedFolder() = default;
    ~UnprivilegedFolder();
    UnprivilegedFolder(const UnprivilegedFolder&) = delete;
    UnprivilegedFolder& operator=(const UnprivilegedFolder&) = delete;

    // Makes the folder, /tmp/<prefix>.XXXXXX; false when it cannot, or when
    // root has no "nobody" to become: skip_reason says which.
    bool make(const std::string& prefix);
    const std::string& path() const { return m_path; }
    const std::string& skip_reason() const { return m_skipReason; }
    // The body run in a child, as "nobody" when the test runs as root.
    ChildEnd run(const std::function<int(ChildChannel&)>& body);

private:
    bool give_to_nobody() const;

    ChildUser m_nobody{0, 0};
    std::string m_path;
    std::string m_skipReason;
};

}  // namespace hvtest

#endif
