#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// Set-up shared by every fuzz target.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"

namespace fuzzsupport {

inline void ignore_error(const HVErrDetails& /*detail*/, int /*quitSeverity*/) {}

// Once per process: failures are neither printed nor presented. Most inputs
// fail on purpose, and writing every report would take most of each run.
inline void quiet_errors() {
    static const bool quiet = [] {
        const int allSeverities = 5;
        HVError::instance()->set_stream(nullptr, allSeverities);
        set_error_presenter(ignore_error);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzzsupport

#endif
