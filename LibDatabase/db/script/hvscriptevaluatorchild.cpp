// The side of the value evaluator's process: a copy of the program started
// with the channel named in its environment serves expressions until its
// parent goes, before anything of the program itself has started.
#include "LibDatabase/db/script/hvscriptbareengine.h"
#include "LibDatabase/db/script/hvscriptevaluatorprocess.h"
#include "LibDatabase/db/script/hvscriptwatchdog.h"

#include <QCoreApplication>

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

bool read_all(int fd, void* data, std::size_t size) {
    char* out = static_cast<char*>(data);
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool write_all(int fd, const std::string& data) {
    for (std::size_t sent = 0; sent < data.size();) {
        const ssize_t n = write(fd, data.data() + sent, data.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint32_t get_u32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

std::string answer(HVScriptEvaluatorProcess::Outcome outcome, const std::string& value) {
    std::string out(1, static_cast<char>(outcome));
    const std::uint32_t size = static_cast<std::uint32_t>(value.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((size >> shift) & 0xff));
    return out + value;
}

HVScriptEvaluatorProcess::Outcome evaluate(std::unique_ptr<HVScriptBareEngine>& engine, bool fresh,
                                           const std::string& expression, std::string& value) {
    if (fresh || !engine || !engine->reusable()) engine.reset(new HVScriptBareEngine());
    if (engine->evaluate(expression, value)) {
        if (value.size() <= HVScriptEvaluatorProcess::kMostValueBytes) return HVScriptEvaluatorProcess::Evaluated;
        value.clear();
        return HVScriptEvaluatorProcess::RanOut;
    }
    return engine->ran_out() ? HVScriptEvaluatorProcess::RanOut : HVScriptEvaluatorProcess::Threw;
}

// Gone with the program that started it, however that ends, even in the
// middle of an expression: its end of the channel closes with it.
void end_with_parent(int channel) {
    std::thread([channel] {
        pollfd hangUp{channel, POLLRDHUP, 0};
        while (poll(&hangUp, 1, -1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }).detach();
}

[[noreturn]] void serve(int channel) {
    end_with_parent(channel);
    static int argc = 1;
    static char name[] = "harvolt-values";
    static char* argv[] = {name, nullptr};
    // The watchdog's timer needs the application's events.
    QCoreApplication application(argc, argv);
    std::unique_ptr<HVScriptBareEngine> engine;
    if (!write_all(channel, std::string(1, static_cast<char>(HVScriptEvaluatorProcess::kReady)))) _exit(0);
    for (;;) {
        unsigned char head[9];
        if (!read_all(channel, head, sizeof head)) _exit(0);
        std::string expression(get_u32(head + 5), '\0');
        if (!expression.empty() && !read_all(channel, &expression[0], expression.size())) _exit(0);
        HVScriptWatchdog::set_time_limit_ms(static_cast<int>(get_u32(head + 1)));
        std::string value;
        const bool fresh = (head[0] & HVScriptEvaluatorProcess::kFreshEngine) != 0;
        const HVScriptEvaluatorProcess::Outcome outcome = evaluate(engine, fresh, expression, value);
        if (!write_all(channel, answer(outcome, value))) _exit(0);
    }
}

// Runs as the library is loaded: the process never reaches the program's main.
const bool s_served = [] {
    const char* channel = std::getenv(HVScriptEvaluatorProcess::kChannelVariable);
    if (channel != nullptr) serve(std::atoi(channel));
    return false;
}();

}  // namespace
