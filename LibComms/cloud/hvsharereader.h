#ifndef HVSHAREREADER_H
#define HVSHAREREADER_H

#include <functional>
#include <memory>

// Runs a pass of reads from a shared place on a thread of its own and waits for it a
// limited time. On a network mount that hangs even a stat can block for ever; a pass
// that does not end in time is left to end whenever its reads return, and the caller
// goes on. What the pass uses must outlive it: its owner waits for it before going.
class HVShareReader {
public:
    enum Outcome { Done, TimedOut, StillWaiting };

    HVShareReader();
    ~HVShareReader();

    // Runs the pass and waits at most limitMs for it. Done: it ended in time and its
    // status is in *status. TimedOut: it did not, and goes on by itself. StillWaiting: a
    // pass left earlier has not ended yet, so none was started.
    Outcome run(std::function<int()> pass, int limitMs, int* status);
    // Waits without limit for a pass left earlier to end.
    void wait_idle();

    HVShareReader(const HVShareReader&) = delete;
    HVShareReader& operator=(const HVShareReader&) = delete;

private:
    struct Pass;
    std::shared_ptr<Pass> m_pass;
};

#endif
