#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// Set-up shared by every fuzz target.
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibObject/object/hvobject.h"

#include <string>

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

// The status of a call that may end in a thrown report; the detail stack is left
// empty for the next call.
template <class Call>
int status_of(Call call) {
    int status;
    try {
        status = call();
    } catch (const HVErrDetails&) {
        status = current_error_status();
    }
    HVError::instance()->clear_details();
    return status;
}

// The object's text form; a failing write gives what was written before it.
inline std::string written(const HVObject& object) {
    std::string text;
    status_of([&] { return object.write_to_text(text, 0); });
    return text;
}

}  // namespace fuzzsupport

#endif
