#ifndef HVERROR_H
#define HVERROR_H

#include <iosfwd>
#include <string>

#include "LibCore/error/hverrorcodes.h"
#include "LibCore/ptrarray/hvsingleton.h"

class HVDate;
class HVErrCode;
class HVErrDetails;
class HVErrHandler;
struct HVErrorImpl;

// A status is severity * 100000 + code index; 0 is success.
int status_severity(int status);
// The severity of a status, or of the current detail for a negative status.
int effective_severity(int status);
// Severity 1 or more; a negative status asks about the current detail. Success
// (0), what most calls are asked about, is answered without a call.
inline bool is_error(int status) { return status != 0 && effective_severity(status) > 0; }
// Severity 3 or more; a negative status asks about the current detail.
bool is_severe_error(int status);

// Reporters: the format is expanded printf-style into the technical text
// (outside text goes in as an argument, never as the format). Severity 3,
// which is thrown by default, 2 and 1 (whose user text is the message too).
int report_error(int code, const std::string& location, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int report_warning(int code, const std::string& location, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int report_user_error(int code, const std::string& location, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// report_error, then every handler runs on the detail.
int report_error_now(int code, const std::string& location, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The extra fact in which a refusal by the system (a full disk, a read-only
// folder, a locked file) keeps the system's own reason: what the user is
// told takes it from there, never out of the report's text, which may name
// anything.
extern const char* const kSystemReasonExtra;
// report_warning of a refusal by the system: the text ends in the system's
// reason for the errno value, " (reason)", which the detail also keeps as
// its fact kSystemReasonExtra.
int report_refusal(int code, int error, const std::string& location, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// "name:line" of a source path (after its last '/' or '\').
std::string& make_trace_location(std::string& out, const char* path, unsigned line);
std::string trace_location(const char* path, unsigned line);
// The text of a place is made the first time that place runs and kept for the
// run: a record's every change carries one. It is never freed, so a late
// destructor may still name its place.
#define HV_LOCATION                                                                                    \
    ([]() -> const std::string& {                                                                      \
        static const std::string* const location = new std::string(trace_location(__FILE__, __LINE__)); \
        return *location;                                                                              \
    }())

// Adds the location (and the message on a new line) to the current detail;
// returns the current status, 0 when no detail is current.
int trace_error(const std::string& location);
int trace_error(const std::string& location, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// For a catch block: traces the location into the current detail and throws
// a new copy of it (or the caught detail when none is current, for instance
// after a handler claimed it). Other exceptions pass on unchanged. Must be
// called while an exception is being handled.
[[noreturn]] void rethrow_traced_error(const std::string& location);

int current_error_status();
const std::string& current_user_message();
int set_user_message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// End of an operation: the remaining handlers run, the detail is shown (error
// dialog through the presenter hook, or the error stream) and the stack is
// emptied. Returns the status's severity.
int display_error_status(int status, int quitSeverity);
int run_pending_error_handlers(bool delayed);
std::ostream& write_error_detail(std::ostream& out, const HVErrDetails& detail);

// The process-wide error manager: the code registry, the detail stack (the
// current detail at index 0), the handlers and the severity actions. Guarded
// by one recursive mutex: worker threads report too.
class HVError : public HVSingleton<HVError> {
public:
    HVError();
    HVError(const std::string& program, const std::string& release, const std::string& vendor);
    ~HVError() override;
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();

    int register_code(const std::string& name, const std::string& description);
    const HVErrCode& error_code(int index) const;

    void add_handler(HVErrHandler* handler);
    int remove_handler(HVErrHandler* handler);

    void set_stream(std::ostream* stream, int severity);
    HVErrDetails& fill_detail(HVErrDetails& detail, int code, int severity, const std::string& message,
                              int aspect, const HVDate& time, const std::string& location);
    int push_detail(const HVErrDetails& detail);
    int dispatch_detail();
    int add_trace(const std::string& message, int aspect, const std::string& location);
    int run_handlers(bool immediate, bool delayed);
    int apply_severity_action();
    int print_detail(const HVErrDetails& detail);

    int set_current_message(const std::string& text, int aspect);
    const std::string& current_message(int aspect) const;
    // The current detail's fact of that name; empty when there is none.
    std::string current_extra(const std::string& name) const;
    HVErrDetails* current_detail() const;
    bool has_detail() const;
    int current_code() const;
    int current_severity() const;
    int current_status() const;
    bool display_enabled() const;
    void pop_detail();
    void clear_details();

    HVError(const HVError&) = delete;
    HVError& operator=(const HVError&) = delete;

private:
    friend struct HVErrorImpl;
    friend int display_error_status(int status, int quitSeverity);
    HVErrorImpl* impl;
};

#endif
