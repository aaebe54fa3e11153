// The I/O seam that kills its process at a chosen disk-changing call, after the page cache
// model has lost the unsynced work.
#include "tests/support/crashseamtestsupport.h"

#include <csignal>
#include <unistd.h>

// Counts the disk-changing calls passing through the installed seam and, at the chosen one, has
// the page cache model apply the loss before the process dies. intercept counts a call ahead of it
// and completed reuses that count, so both moments share one number.
HVCrashSeam::HVCrashSeam(const HVCrashPoint& point, const std::vector<std::string>& folders) : m_point(point) {
    for (const std::string& folder : folders) m_cache.watch(folder);
    m_previous = HVIosSeam::install(this);
}

HVCrashSeam::~HVCrashSeam() {
    HVIosSeam::install(m_previous);
}

bool HVCrashSeam::changes_disk(Call call) {
    return call == Write || call == Sync || call == SyncFolder || call == Rename || call == Link || call == Unlink;
}

int HVCrashSeam::intercept(Call call, const char* path) {
    m_cache.before(call, path);
    if (changes_disk(call)) {
        ++m_points;
        crash_if(m_point.moment == HVCrashPoint::Before);
    }
    return 0;
}

void HVCrashSeam::completed(const Outcome& outcome) {
    m_cache.after(outcome);
    if (changes_disk(outcome.call)) crash_if(m_point.moment == HVCrashPoint::After);
}

int HVCrashSeam::points() const {
    return m_points;
}

void HVCrashSeam::crash_if(bool due) {
    // The count is at least 1 here, so number 0 never matches.
    if (!due || m_points != m_point.number) return;
    // Must precede the kill, after which nothing runs.
    m_cache.lose(m_point.loss);
    ::kill(::getpid(), SIGKILL);
    ::pause();
}
