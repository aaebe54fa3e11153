#ifndef HVPARAMERRORS_H
#define HVPARAMERRORS_H

#include <string>

// Error codes of the parameter model.
extern int HVErrC_ParamAmbiguous;
extern int HVErrC_ParamInvalid;
extern int HVErrC_ParamMissing;
extern int HVErrC_okNotHandled;

// Reports a rejected argument list or configuration line as a user error of
// HVErrC_ParamInvalid. The parameter error handler shows and claims such a
// detail, yet the rejection must still stop the caller: the result is the
// failing status even when the detail was claimed.
int reject_params(const std::string& location, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Adds the location to the current detail and keeps a failing status alive
// when a handler has already claimed that detail.
int trace_failure(int status, const std::string& location);

#endif
