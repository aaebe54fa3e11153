#ifndef HVSHAREREADER_H
#define HVSHAREREADER_H

#include <functional>
#include <memory>

// Runs a pass of reads from a shared place (or of writes to it) on a thread of its
// own and waits for it a limited time. On a network mount that hangs even a stat can
// block for ever; a pass that does not end in time is left to end whenever its reads
// return, and the caller goes on. One pass runs at a time. What the pass uses must
// outlive it: its owner waits for it before going.
class HVShareReader {
public:
    enum Outcome { Done, TimedOut, StillWaiting };

    HVShareReader();
    ~HVShareReader();

    // Runs the pass and waits at most limitMs for it. Done: it ended in time and its
    // status is in *status. TimedOut: it did not, and goes on by itself. StillWaiting: a
    // pass left earlier has not ended yet, so none was started.
    Outcome run(std::function<int()> pass, int limitMs, int* status);
    // As run, except that a pass left earlier and not ended yet has this one run after
    // it on its thread (in place of any other waiting so), and StillWaiting comes back
    // at once: that pass has already had its time.
    Outcome run_after(std::function<int()> pass, int limitMs, int* status);
    // Waits without limit for a pass left earlier, and any to run after it, to end.
    void wait_idle();

    HVShareReader(const HVShareReader&) = delete;
    HVShareReader& operator=(const HVShareReader&) = delete;

private:
    struct Pass;
    // Runs the pass, then each one set to follow it. Done is set under the lock that
    // follow_left_pass takes, so a pass set to follow is never left unrun.
    static void run_passes(const std::shared_ptr<Pass>& state, std::function<int()> pass);
    // Has the pass follow the one left earlier; false when that one has ended.
    bool follow_left_pass(std::function<int()>& pass);
    Outcome start(std::function<int()> pass, int limitMs, int* status);

    std::shared_ptr<Pass> m_pass;
};

#endif
