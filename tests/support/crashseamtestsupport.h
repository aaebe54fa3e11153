#ifndef CRASHSEAMTESTSUPPORT_H
#define CRASHSEAMTESTSUPPORT_H

#include "tests/support/pagecachetestsupport.h"

#include <string>
#include <vector>

// Where a crash strikes: at the number-th call that changes the disk (a
// write, sync, folder sync, rename, link or unlink; 1 for the first), just
// before it runs or just after; 0 never crashes.
struct HVCrashPoint {
    enum Moment { Before, After };
    int number;
    Moment moment;
    HVPowerLoss loss;
};

// An I/O seam, installed for its lifetime, that kills its own process with
// SIGKILL at the crash point, after the page cache model has put the watched
// folders back to what a power loss would leave. Meant for a child process.
class HVCrashSeam : public HVIosSeam {
public:
    HVCrashSeam(const HVCrashPoint& point, const std::vector<std::string>& folders);
    ~HVCrashSeam() override;

    int intercept(Call call, const char* path) override;
    void completed(const Outcome& outcome) override;

    // The calls that change the disk seen so far.
    int points() const;
    static bool changes_disk(Call call);

    HVCrashSeam(const HVCrashSeam&) = delete;
    HVCrashSeam& operator=(const HVCrashSeam&) = delete;

private:
    void crash_if(bool due);

    HVCrashPoint m_point;
    HVPageCache m_cache;
    int m_points = 0;
    HVIosSeam* m_previous;
};

#endif
