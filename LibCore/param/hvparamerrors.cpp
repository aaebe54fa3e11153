// The parameter model's error codes and its reports of rejected arguments.
#include "LibCore/param/hvparamerrors.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/formattext.h"

#include <cstdarg>

// The codes are filled by calls made during static initialization, whose order across source files
// is not fixed, so a static initializer elsewhere must not read them.
int HVErrC_ParamAmbiguous =
    HVError::instance()->register_code("HVErrC_ParamAmbiguous", "Ambiguous parameter specification.");
int HVErrC_ParamInvalid =
    HVError::instance()->register_code("HVErrC_ParamInvalid", "Invalid parameter specification.");
int HVErrC_ParamMissing = HVError::instance()->register_code("HVErrC_ParamMissing", "Missing parameter.");
int HVErrC_okNotHandled = HVError::instance()->register_code(
    "HVErrC_okNotHandled", "The supplied parameter was not handled in this context.");

namespace {
const int kUserErrorSeverity = 1;

// Builds a detail only to read its status: code and severity are set first because the status is
// asked of the filled detail, and no report call is made here.
int rejection_status() {
    HVErrDetails detail;
    detail.set_code(HVErrC_ParamInvalid);
    detail.set_severity(kUserErrorSeverity);
    return detail.status();
}
}  // namespace

// The message is formatted first and then passed on through "%s", so a percent sign that came in
// with an argument, as in "50%", is not read as a format directive a second time.
int reject_params(const std::string& location, const char* format, ...) {
    std::string message;
    va_list args;
    va_start(args, format);
    format_text_v(message, format, args);
    va_end(args);
    const int status = report_user_error(HVErrC_ParamInvalid, location, "%s", message.c_str());
    return is_error(status) ? status : rejection_status();
}

int trace_failure(int status, const std::string& location) {
    const int traced = trace_error(location);
    return is_error(traced) ? traced : status;
}
