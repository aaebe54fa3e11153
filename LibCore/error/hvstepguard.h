#ifndef HVSTEPGUARD_H
#define HVSTEPGUARD_H

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

#include <string>

// Returns from the calling function with the status, traced here, when the
// call fails.
#define HV_CHECK(call)                                       \
    do {                                                     \
        if (is_error(call)) return trace_error(HV_LOCATION); \
    } while (false)

// One step of a slot, an opener or a wizard: a failing status is traced at the
// location, and a thrown error detail is caught and traced there too, so that
// nothing throws out of a slot into Qt. The step's status, traced.
template <typename Step>
int guarded_step(Step step, const std::string& location) {
    try {
        const int status = step();
        return is_error(status) ? trace_error(location) : status;
    } catch (const HVErrDetails&) {
        return trace_error(location);
    }
}

// A guarded step that ends a slot: its failure is shown once in the error
// dialog (display mode 2). The severity shown; 2 or more stops the slot.
template <typename Step>
int show_step(Step step, const std::string& location) {
    return display_error_status(guarded_step(step, location), 2);
}

#endif
