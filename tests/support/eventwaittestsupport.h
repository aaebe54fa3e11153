#ifndef EVENTWAITTESTSUPPORT_H
#define EVENTWAITTESTSUPPORT_H

namespace hvtest {

// How long a test waits for an event it expects: a signal, a window, a state its event
// loop brings about. The event mostly comes within milliseconds, and only a failing test
// waits the whole time; but the test command shares two busy cores, where a few seconds
// can pass before the event's turn comes.
constexpr int kEventWaitMs = 30000;

}  // namespace hvtest

#endif
