#ifndef HVCOREDUMPS_H
#define HVCOREDUMPS_H

// Whether a crash of this process may write a core file. A core holds all the
// process's memory, sign-in tokens and the client secret among it, so the
// program forbids them as it starts (as password managers do: no core size
// and not dumpable, which also keeps other processes of the user from
// reading its memory), and allows them again only when asked to for
// debugging. Where the system has no such controls both do nothing.
class HVCoreDumps {
public:
    // The core size limit becomes 0 (the hard limit stays, so that allow can
    // give back the limit there was) and the process not dumpable. A
    // failure is a warning carrying the system's reason.
    static int forbid();
    // Gives back the core size limit forbid found (the user's own, which may
    // be 0 too) and makes the process dumpable again.
    static int allow();

    HVCoreDumps() = delete;
};

#endif
