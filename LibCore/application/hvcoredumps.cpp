// Forbidding and allowing core files, which would hold the sign-in tokens.
#include "LibCore/application/hvcoredumps.h"

#include "LibCore/error/hverror.h"

#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace {

#ifdef __linux__
// The soft core size limit forbid last found (the user's own, not its 0).
rlim_t g_userLimit = 0;

int set_core_limit(bool forbidding) {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_CORE, &limit) != 0) return errno;
    if (forbidding && limit.rlim_cur != 0) g_userLimit = limit.rlim_cur;
    limit.rlim_cur = forbidding ? 0 : g_userLimit;
    return ::setrlimit(RLIMIT_CORE, &limit) == 0 ? 0 : errno;
}

int set_dumpable(bool dumpable) {
    return ::prctl(PR_SET_DUMPABLE, dumpable ? 1 : 0, 0, 0, 0) == 0 ? 0 : errno;
}

int switch_core_dumps(bool allowed) {
    // Both are tried: either alone keeps a crash from writing a core.
    const int limited = set_core_limit(!allowed);
    const int dumpable = set_dumpable(allowed);
    const int error = limited != 0 ? limited : dumpable;
    if (error == 0) return HVErrC_ok;
    return report_warning(HVErrC_InvalidState, HV_LOCATION, "Could not %s core dumps (%s)",
                          allowed ? "allow" : "forbid", std::strerror(error));
}
#else
int switch_core_dumps(bool) {
    return HVErrC_ok;
}
#endif

}  // namespace

int HVCoreDumps::forbid() {
    return switch_core_dumps(false);
}

int HVCoreDumps::allow() {
    return switch_core_dumps(true);
}
