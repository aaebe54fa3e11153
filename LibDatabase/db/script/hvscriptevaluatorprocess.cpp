// The value evaluator's process as the program sees it: starting it, requests
// and replies, stopping it.
#include "LibDatabase/db/script/hvscriptevaluatorprocess.h"

#include <QElapsedTimer>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// A process that has not said it is ready by then is taken for one that
// cannot start.
const int kStartLimitMs = 20000;

// Milliseconds since the first call, from the one clock behind the deadlines here, so only the
// difference between two readings means anything. The timer is never deleted, which keeps it
// usable while the program's statics are being destroyed.
long long now_ms() {
    static QElapsedTimer* clock = [] {
        QElapsedTimer* started = new QElapsedTimer();
        started->start();
        return started;
    }();
    return clock->elapsed();
}

// Low byte first, whatever the machine's byte order: 300 (0x12c) goes out as 2c 01 00 00, and
// get_u32 puts the same number together again.
void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

std::uint32_t get_u32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// This program's environment with the channel named.
std::vector<std::string> child_environment() {
    const std::string name = std::string(HVScriptEvaluatorProcess::kChannelVariable) + "=";
    std::vector<std::string> entries;
    // An entry of that name already in the environment is dropped, so the child finds exactly one
    // value for the channel.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp(*entry, name.c_str(), name.size()) != 0) entries.push_back(*entry);
    entries.push_back(name + std::to_string(HVScriptEvaluatorProcess::kChannel));
    return entries;
}

}  // namespace

const char* const HVScriptEvaluatorProcess::kChannelVariable = "HV_VALUE_EVALUATOR_CHANNEL";

HVScriptEvaluatorProcess::HVScriptEvaluatorProcess() : m_pid(-1), m_socket(-1) {}

HVScriptEvaluatorProcess::~HVScriptEvaluatorProcess() {
    stop();
}

bool HVScriptEvaluatorProcess::start() {
    int ends[2];
    // Close-on-exec keeps the parent's end out of the child; a child holding it would not see the
    // channel hang up when the parent goes.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kChannel);
    std::vector<std::string> environment = child_environment();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    char name[] = "harvolt-values";
    char* argv[] = {name, nullptr};
    // The program itself, even when its file has been replaced since it started.
    const int spawned = posix_spawn(&m_pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the child's end closed here, a child that dies ends the stream and receive fails at
    // once; otherwise the wait for the ready byte would last all of kStartLimitMs.
    close(ends[1]);
    m_socket = ends[0];
    if (spawned != 0) {
        // After a failed spawn the pid is unspecified; -1 makes stop close the socket and signal
        // nothing.
        m_pid = -1;
        stop();
        return false;
    }
    unsigned char ready = 0;
    if (!receive(&ready, 1, now_ms() + kStartLimitMs) || ready != kReady) {
        stop();
        return false;
    }
    return true;
}

void HVScriptEvaluatorProcess::stop() {
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    // To kill, a pid of 0 or -1 means many processes at once, so only a real child gets past here.
    // The waitpid below then reaps it, or it would stay as a zombie.
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

bool HVScriptEvaluatorProcess::send_request(const std::string& expression, unsigned char flags, int limitMs) {
    std::string request(1, static_cast<char>(flags));
    put_u32(request, static_cast<std::uint32_t>(std::max(0, limitMs)));
    put_u32(request, static_cast<std::uint32_t>(expression.size()));
    request += expression;
    for (std::size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL turns a write to a process that has gone into an error return; a SIGPIPE
        // would by default end the whole program.
        const ssize_t n = send(m_socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads size bytes, or fails when the process ends or the deadline passes.
bool HVScriptEvaluatorProcess::receive(void* data, std::size_t size, long long deadlineMs) {
    char* out = static_cast<char*>(data);
    for (std::size_t got = 0; got < size;) {
        // Worked out anew on each round, so an answer that trickles in cannot stretch the
        // deadline.
        const long long left = deadlineMs - now_ms();
        if (left <= 0) return false;
        pollfd ready{m_socket, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        const ssize_t n = recv(m_socket, out + got, size - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

HVScriptEvaluatorProcess::Outcome HVScriptEvaluatorProcess::evaluate(const std::string& expression, bool fresh,
                                                                     int limitMs, int waitMs, std::string& result) {
    result.clear();
    // A new process has a new engine.
    if (m_pid <= 0 && !start()) return RanOut;
    // Taken after start, so a slow start does not use up waitMs; the one deadline covers both the
    // head and the value.
    const long long deadline = now_ms() + std::max(0, waitMs);
    unsigned char head[5];
    if (!send_request(expression, fresh ? kFreshEngine : 0, limitMs) || !receive(head, sizeof head, deadline)) {
        // A late answer would otherwise be read as the reply to the next expression; stopping the
        // process drops the channel with it.
        stop();
        return RanOut;
    }
    const std::uint32_t size = get_u32(head + 1);
    // Checked before the resize, so a garbled head cannot ask for more than 64 MiB.
    if (head[0] > RanOut || size > kMostValueBytes) {
        stop();
        return RanOut;
    }
    result.resize(size);
    if (size > 0 && !receive(&result[0], size, deadline)) {
        stop();
        result.clear();
        return RanOut;
    }
    return static_cast<Outcome>(head[0]);
}
