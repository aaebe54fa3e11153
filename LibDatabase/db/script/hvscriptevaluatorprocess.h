#ifndef HVSCRIPTEVALUATORPROCESS_H
#define HVSCRIPTEVALUATORPROCESS_H

#include <sys/types.h>

#include <cstdint>
#include <string>

// The bare engine of value expressions in a process of its own: a copy of this
// program started to do nothing else. The engine can stop a loop of script
// code, but not one of its own functions (an Array method over a length of
// four thousand million spins in native code); a process can always be
// stopped, and a stopped one takes all it held with it. The next evaluation
// then starts a new process.
class HVScriptEvaluatorProcess {
public:
    enum Outcome { Evaluated, Threw, RanOut };

    // What the parent sends: flags, the time limit in ms and the expression's
    // size (4 bytes each, the flags one byte), then the expression. What the
    // process answers: a status byte (an Outcome), the size, the value.
    static const unsigned char kFreshEngine = 1;
    static const unsigned char kReady = 'R';
    // The file descriptor the process reads and writes, and the variable that
    // names it; a process started with it serves and never reaches main.
    static const int kChannel = 3;
    static const char* const kChannelVariable;
    // A value larger than this is not taken: its expression ran out.
    static const std::uint32_t kMostValueBytes = 64u << 20;

    HVScriptEvaluatorProcess();
    ~HVScriptEvaluatorProcess();

    // Evaluates within limitMs in the process's engine (a new engine when
    // fresh); when no answer comes within waitMs the process is stopped and
    // the expression ran out.
    Outcome evaluate(const std::string& expression, bool fresh, int limitMs, int waitMs, std::string& result);

    HVScriptEvaluatorProcess(const HVScriptEvaluatorProcess&) = delete;
    HVScriptEvaluatorProcess& operator=(const HVScriptEvaluatorProcess&) = delete;

private:
    bool start();
    void stop();
    bool send_request(const std::string& expression, unsigned char flags, int limitMs);
    bool receive(void* data, std::size_t size, long long deadlineMs);

    pid_t m_pid;
    int m_socket;
};

#endif
