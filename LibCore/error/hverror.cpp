// The error manager: the code registry, the detail stack, the handlers, and the
// report and trace calls.
#include "LibCore/error/hverror.h"

#include <charconv>
#include <cstdarg>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrcode.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverrhandler.h"
#include "LibCore/error/hverrorhooks.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/ptrarray/hvptrarray.h"
#include "LibCore/textstr/formattext.h"
#include "LibCore/textstr/hvscopeguard.h"

// Turns a failure into a detail on a stack, offers it to the handlers, prints it and, where its
// severity's action says so, throws it. Reporters format their text and go through report_message
// to push_detail and dispatch_detail. Trace calls add locations to the newest detail as the
// failure passes up, and display_error_status ends an operation by showing that detail and
// emptying the stack. While an HVErrorSilence is current, reports and traces bypass the manager.
// Its state sits in impl under one recursive mutex.
const char* const kSystemReasonExtra = "System Reason";

namespace {

const int kSeverities = 5;
// One past the last severity, so set_stream can take it to mean all of them.
const int kAllSeverities = 5;
const int kSeverityFactor = 100000;
// The highest packed status, 5 * 100000 - 1; it has to follow the number of severities and the
// factor.
const int kMaxStatus = 499999;
const int kSevereLevel = 3;
// The one action value that is tested here; with any other, apply_severity_action just returns the
// status.
const int kThrowAction = 1;
const int kTechnical = 0;
const int kUser = 1;

// Recursive because locked methods call each other: push_detail holds the mutex while
// dispatch_detail, print_detail and current_detail take it again.
typedef std::lock_guard<std::recursive_mutex> Lock;

bool valid_severity(int severity) {
    return severity >= 0 && severity < kSeverities;
}

// A system's reason, when given, is kept as the detail's fact.
int report_message(int code, int severity, const std::string& location, const std::string& message,
                   const std::string& systemReason = std::string()) {
    // A silenced report is not pushed, offered to handlers or printed. The detail here serves only
    // to pack code and severity into a status.
    if (HVErrorSilence* silence = HVErrorSilence::current()) {
        HVErrDetails status;
        status.set_code(code);
        status.set_severity(severity);
        return silence->silence_report(status.status(), message);
    }
    HVError* manager = HVError::instance();
    HVErrDetails detail;
    manager->fill_detail(detail, code, severity, message, kTechnical, HVDate(), location);
    // A user error's message is meant for the user as well. Other severities keep the default user
    // text until set_user_message replaces it.
    if (severity == 1) detail.set_message(message, kUser);
    if (!systemReason.empty()) detail.add_extra(kSystemReasonExtra, systemReason);
    // Throws instead of returning when the severity's action is to throw.
    return manager->push_detail(detail);
}

}  // namespace

struct HVErrorImpl {
    HVPtrArray<HVErrDetails> m_error{true};
    std::string m_program;
    std::string m_release;
    std::string m_vendor;
    HVDate m_defTime;
    std::string m_defaultMessage[2];
    std::ostream* m_stream[kSeverities] = {};
    int m_action[kSeverities] = {};
    // Built with false, unlike the arrays of details and codes: handlers are deleted by hand, and
    // only if their manage_deletion says so.
    HVPtrArray<HVErrHandler> m_handler{false};
    bool m_display = true;
    HVPtrArray<HVErrCode> m_codes{true};
    // Returned for a number outside the registry, so that error_code has something to refer to.
    HVErrCode m_missingCode{-1, "MissingCode", "Missing error code."};
    mutable std::recursive_mutex m_mutex;

    // Offers the current detail to the handlers, newest first, that the
    // occasion asks; true when one claimed it (the detail is then deleted).
    bool claimed_by_handlers(HVError& manager, bool immediate, bool delayed);
};

bool HVErrorImpl::claimed_by_handlers(HVError& manager, bool immediate, bool delayed) {
    for (int i = m_handler.size() - 1; i >= 0; --i) {
        // A handler may add or remove handlers, or details, while it runs.
        HVErrDetails* detail = manager.current_detail();
        // The detail is fetched again in each round, because the handler before may have emptied
        // the stack.
        if (detail == nullptr) return false;
        // The list may have shrunk below this index; the loop then goes on downwards to the
        // handlers that remain.
        if (i >= m_handler.size()) continue;
        HVErrHandler* handler = m_handler.at(i);
        // Intermediate handlers are asked on every occasion. With both flags false, as add_trace
        // passes them, they are the only ones.
        const bool asked = (immediate && handler->trigger_immediate()) || handler->trigger_intermediate() ||
                           (delayed && handler->trigger_delayed());
        if (!asked) continue;
        if (handler->handle(*detail) == HVErrC_okHandled) {
            // Removed by pointer and not by position, since the handler may have put a newer
            // detail in front.
            m_error.remove(detail);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- status tests

int status_severity(int status) {
    // A value outside 0 to 499999 is no packed status and counts as severity 0. In range, 300042 /
    // 100000 gives 3.
    if (status < 0 || status > kMaxStatus) return 0;
    return status / kSeverityFactor;
}

int effective_severity(int status) {
    // A negative status stands for the current detail, whose severity is used instead.
    if (status < 0) return HVError::instance()->current_severity();
    return status_severity(status);
}

bool is_severe_error(int status) {
    return effective_severity(status) >= kSevereLevel;
}

// ---------------------------------------------------------------- reporters

// The message is formatted before reporting: a severe report is thrown,
// and the argument list must be ended first.
#define HV_FORMAT_ARGS(message, format)  \
    std::string message;                 \
    do {                                 \
        va_list args;                    \
        va_start(args, format);          \
        format_text_v(message, format, args); \
        va_end(args);                    \
    } while (0)

// Under the actions set by reset, severity 3 throws an HVErrDetails, so a status comes back only
// when the report is silenced, a handler disposes of the detail or the action was changed.
int report_error(int code, const std::string& location, const char* format, ...) {
    HV_FORMAT_ARGS(message, format);
    return report_message(code, 3, location, message);
}

// Severity 2 does not throw under the default actions: code 7 comes back as 200007 if no handler
// claims it.
int report_warning(int code, const std::string& location, const char* format, ...) {
    HV_FORMAT_ARGS(message, format);
    return report_message(code, 2, location, message);
}

int report_user_error(int code, const std::string& location, const char* format, ...) {
    HV_FORMAT_ARGS(message, format);
    return report_message(code, 1, location, message);
}

int report_error_now(int code, const std::string& location, const char* format, ...) {
    HV_FORMAT_ARGS(message, format);
    const int status = report_message(code, 3, location, message);
    // Without this return a silenced report would go on to run the handlers on an older, unrelated
    // detail.
    if (HVErrorSilence::current()) return status;
    return HVError::instance()->run_handlers(true, true);
}

int report_refusal(int code, int error, const std::string& location, const char* format, ...) {
    // Copied at once, because a later strerror call may overwrite the buffer. The reason ends up
    // both in the message, as in "Cannot open (Permission denied)", and as a separate fact.
    const std::string reason = std::strerror(error);
    HV_FORMAT_ARGS(message, format);
    message += " (" + reason + ")";
    return report_message(code, 2, location, message, reason);
}

// ---------------------------------------------------------------- tracing

// Called for every change a record notes, so it builds the text directly.
std::string& make_trace_location(std::string& out, const char* path, unsigned line) {
    const char* name = path == nullptr ? "" : path;
    // Cuts after the last '/' and then after the last '\\', so paths of either style, or mixed
    // ones, leave just the file name. A null path leaves an empty name.
    for (const char separator : {'/', '\\'})
        if (const char* last = std::strrchr(name, separator)) name = last + 1;
    // An int takes at most 11 characters, sign included, so to_chars has room enough and its error
    // result needs no check.
    char number[16];
    const std::size_t digits =
        static_cast<std::size_t>(std::to_chars(number, number + sizeof number, static_cast<int>(line)).ptr - number);
    const std::size_t nameLength = std::strlen(name);
    // Reserving the exact length avoids growing the string in steps: "src/a.cpp" and 42 need 5 + 1
    // + 2 characters for "a.cpp:42".
    out.reserve(nameLength + 1 + digits);
    out.assign(name, nameLength);
    out += ':';
    out.append(number, digits);
    return out;
}

std::string trace_location(const char* path, unsigned line) {
    // Returned by name, so the text is built in place and not copied.
    std::string location;
    make_trace_location(location, path, line);
    return location;
}

namespace {
int trace_message(const std::string& location, std::string message) {
    if (const HVErrorSilence* silence = HVErrorSilence::current()) return silence->latest_status();
    // The text is appended to the detail's technical message, so the newline puts each trace on a
    // line of its own.
    if (!message.empty()) message.insert(0, "\n");
    HVError* manager = HVError::instance();
    if (manager->has_detail()) manager->add_trace(message, kTechnical, location);
    // Read after the trace, so if a handler claimed the detail this is the status of the next
    // older one, or 0.
    return current_error_status();
}
}  // namespace

int trace_error(const std::string& location) {
    return trace_message(location, std::string());
}

int trace_error(const std::string& location, const char* format, ...) {
    HV_FORMAT_ARGS(message, format);
    return trace_message(location, message);
}

// Call this only inside a catch block: the bare throw ends the program when no exception is being
// handled. Exceptions of other types pass through untraced.
void rethrow_traced_error(const std::string& location) {
    try {
        throw;
    } catch (const HVErrDetails& caught) {
        trace_error(location);
        // trace_error extends the manager's detail and not the caught copy, so the manager's is
        // thrown on when there is one. The caught copy is the fallback when the stack is empty.
        const HVErrDetails* current = HVError::instance()->current_detail();
        throw HVErrDetails(current != nullptr ? *current : caught);
    }
}

int current_error_status() {
    if (const HVErrorSilence* silence = HVErrorSilence::current()) return silence->latest_status();
    return HVError::instance()->current_status();
}

const std::string& current_user_message() {
    return HVError::instance()->current_message(kUser);
}

int set_user_message(const char* format, ...) {
    // While silenced, the current detail would belong to an earlier report, so its text is left
    // alone.
    if (const HVErrorSilence* silence = HVErrorSilence::current()) return silence->latest_status();
    HV_FORMAT_ARGS(message, format);
    return HVError::instance()->set_current_message(message, kUser);
}

// ---------------------------------------------------------------- end of operation

namespace {
void present(const HVErrDetails& detail, int quitSeverity) {
    const HVErrorPresenter presenter = error_presenter();
    if (presenter != nullptr)
        presenter(detail, quitSeverity);
    else
        write_error_detail(std::cerr, detail);
}
}  // namespace

int display_error_status(int status, int quitSeverity) {
    const int severity = status_severity(status);
    // A status of severity 0, or one out of range, returns before the stack is touched, so details
    // already there stay.
    if (severity == 0) return 0;
    HVError* manager = HVError::instance();
    HVErrDetails shown;
    bool show = false;
    {
        // Held over the handler run and the copy, so that no other thread can remove the detail in
        // between. The copy is needed because the pointer may dangle once the lock is released.
        Lock lock(manager->impl->m_mutex);
        if (!manager->has_detail()) return 0;
        // A claim only suppresses the display; the severity is still returned and the remaining
        // details are still cleared.
        const bool claimed = manager->run_handlers(false, true) == HVErrC_okHandled;
        const HVErrDetails* current = manager->current_detail();
        show = !claimed && current != nullptr && manager->display_enabled();
        if (show) shown = *current;
    }
    // Not under the manager's lock: the dialog is modal and runs an event loop.
    if (show) present(shown, quitSeverity);
    // Empties the whole stack, including older details that were not shown.
    manager->clear_details();
    return severity;
}

int run_pending_error_handlers(bool delayed) {
    // Re-entry is a matter of one thread; a worker's call is no re-entry.
    static thread_local bool running = false;
    // A handler that leads back here on the same thread is told the matter is handled, which stops
    // the recursion.
    if (running) return HVErrC_okHandled;
    HVScopeGuard guard(&running);
    HVError* manager = HVError::instance();
    if (!manager->has_detail()) return HVErrC_ok;
    return delayed ? manager->run_handlers(false, true) : manager->run_handlers(true, false);
}

std::ostream& write_error_detail(std::ostream& out, const HVErrDetails& detail) {
    const std::string time = detail.time().format("%D %H:%M:%U");
    // Severity 0 is written as a single log line with the technical text only, without code, user
    // text or extra facts.
    if (detail.severity() == 0) {
        out << "Log: " << time << ":" << detail.location() << ":" << detail.message(kTechnical) << std::endl;
        return out;
    }
    // An unregistered number yields the "MissingCode" entry, so the heading is complete either
    // way.
    const HVErrCode& code = HVError::instance()->error_code(detail.code());
    out << " HVError Code (" << code.name() << ") at " << time << std::endl;
    out << "  \"" << code.description() << "\"" << std::endl;
    for (int aspect = kTechnical; aspect <= kUser; ++aspect)
        if (!detail.message(aspect).empty())
            out << "  Aspect " << aspect << ": " << detail.message(aspect) << std::endl;
    out << "  Location: " << detail.location() << std::endl;
    out << "  Extra: " << detail.extra() << std::endl;
    return out;
}

// ---------------------------------------------------------------- the manager

HVError::HVError() : impl(new HVErrorImpl) {
    reset();
}

HVError::HVError(const std::string& program, const std::string& release, const std::string& vendor)
    : HVError() {
    // The delegated constructor has already run reset, which clears these names, so they can only
    // be set afterwards.
    impl->m_program = program;
    impl->m_release = release;
    impl->m_vendor = vendor;
}

HVError::~HVError() {
    {
        // The mutex is part of impl, so this block has to end and release it before impl is
        // deleted.
        Lock lock(impl->m_mutex);
        while (impl->m_handler.size() > 0) {
            // Each handler leaves the list before it is deleted, so the list does not hold a dead
            // pointer while a destructor runs.
            HVErrHandler* oldest = impl->m_handler.take_at(0);
            if (oldest->manage_deletion()) delete oldest;
        }
    }
    delete impl;
}

// Restores names, texts, streams, actions and the code registry to their starting state and drops
// the details. Handlers stay installed.
void HVError::reset() {
    Lock lock(impl->m_mutex);
    impl->m_error.clear();
    impl->m_program.clear();
    impl->m_release.clear();
    impl->m_vendor.clear();
    impl->m_defTime.set_end_of_time();
    impl->m_defaultMessage[kTechnical] = "Error: No details supplied.";
    impl->m_defaultMessage[kUser] = "Internal program error.";
    // Indexed by severity: only severity 3 throws by default.
    const int actions[kSeverities] = {2, 2, 2, kThrowAction, 0};
    for (int severity = 0; severity < kSeverities; ++severity) {
        // Severity 0 gets no stream, so print_detail skips log details until set_stream supplies
        // one.
        impl->m_stream[severity] = severity == 0 ? nullptr : &std::cerr;
        impl->m_action[severity] = actions[severity];
    }
    impl->m_display = true;
    impl->m_codes.clear();
    // Has to follow the clearing of the registry, so that this code gets number 0. Any other code
    // must be registered again after a reset.
    register_code("HVErrC_ok", "Success.");
}

int HVError::register_code(const std::string& name, const std::string& description) {
    Lock lock(impl->m_mutex);
    // The size before adding is the new index, so numbers run 0, 1, 2 in order of registration,
    // and changing that order changes the numbers.
    const int number = impl->m_codes.size();
    impl->m_codes.add(new HVErrCode(number, name, description));
    return number;
}

const HVErrCode& HVError::error_code(int index) const {
    Lock lock(impl->m_mutex);
    if (index < 0 || index >= impl->m_codes.size()) return impl->m_missingCode;
    return *impl->m_codes.at(index);
}

void HVError::add_handler(HVErrHandler* handler) {
    Lock lock(impl->m_mutex);
    // Added at the end; claimed_by_handlers walks backwards, so this handler is asked before the
    // earlier ones.
    impl->m_handler.add(handler);
}

// A null or unknown handler is ignored. With manage_deletion set the object is deleted here, and
// the caller must not use the pointer again.
int HVError::remove_handler(HVErrHandler* handler) {
    Lock lock(impl->m_mutex);
    if (handler == nullptr || impl->m_handler.size() == 0) return HVErrC_ok;
    const int position = impl->m_handler.find(handler, 0);
    if (position < 0) return HVErrC_ok;
    impl->m_handler.take_at(position);
    if (handler->manage_deletion()) delete handler;
    return HVErrC_ok;
}

// The stream is neither copied nor deleted here, so it must live as long as it is set. Null
// switches printing off for that severity, and a severity of 5 sets all five.
void HVError::set_stream(std::ostream* stream, int severity) {
    Lock lock(impl->m_mutex);
    for (int i = 0; i < kSeverities; ++i)
        if (severity == i || severity == kAllSeverities) impl->m_stream[i] = stream;
}

HVErrDetails& HVError::fill_detail(HVErrDetails& detail, int code, int severity, const std::string& message,
                                   int aspect, const HVDate& time, const std::string& location) {
    Lock lock(impl->m_mutex);
    detail.set_code(code);
    detail.set_severity(severity);
    detail.set_message(impl->m_defaultMessage[kTechnical], kTechnical);
    detail.set_message(impl->m_defaultMessage[kUser], kUser);
    // Comes after the two defaults, so the aspect not given keeps its default text.
    detail.set_message(message, aspect);
    // A valid given time wins, then a valid default time; failing both, the detail keeps the time
    // it was created with.
    if (time.is_valid())
        detail.set_time(time);
    else if (impl->m_defTime.is_valid())
        detail.set_time(impl->m_defTime);
    detail.set_location(location);
    const std::string window = active_window_name();
    if (!window.empty()) detail.add_extra("Active Window", window);
    return detail;
}

int HVError::push_detail(const HVErrDetails& detail) {
    Lock lock(impl->m_mutex);
    // The front of the array is the current detail. The stack holds its own copy, so the caller's
    // detail may go away.
    impl->m_error.insert_at(0, new HVErrDetails(detail));
    dispatch_detail();
    // If a handler claimed the new detail, this is the status of the one below it, or 0 on an
    // empty stack.
    return current_status();
}

int HVError::dispatch_detail() {
    Lock lock(impl->m_mutex);
    if (!has_detail()) return 0;
    // A claimed detail is already removed, so it is neither printed nor thrown.
    if (impl->claimed_by_handlers(*this, true, false)) return 0;
    const HVErrDetails* current = current_detail();
    if (current == nullptr || current->status() == HVErrC_okHandled) return 0;
    // Printing comes before the action, because a throw would leave without it.
    print_detail(*current);
    return apply_severity_action();
}

int HVError::add_trace(const std::string& message, int aspect, const std::string& location) {
    Lock lock(impl->m_mutex);
    HVErrDetails* current = current_detail();
    if (current == nullptr) return HVErrC_ok;
    if (!message.empty()) current->append_message(message, aspect);
    if (!location.empty()) current->add_location(location);
    if (impl->claimed_by_handlers(*this, false, false)) return HVErrC_ok;
    // Fetched again, since a handler may have removed the detail without claiming it. What remains
    // is printed anew at each trace step.
    current = current_detail();
    if (current != nullptr) print_detail(*current);
    return HVErrC_ok;
}

int HVError::run_handlers(bool immediate, bool delayed) {
    Lock lock(impl->m_mutex);
    if (!has_detail()) return HVErrC_ok;
    if (impl->claimed_by_handlers(*this, immediate, delayed)) return HVErrC_okHandled;
    return current_status();
}

int HVError::apply_severity_action() {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    if (current == nullptr) return 0;
    const int severity = current->severity();
    // Throws a copy and leaves the original on the stack, where later traces extend it. The range
    // check comes first because the severity is used as an index; the locks are released as the
    // exception leaves.
    if (valid_severity(severity) && impl->m_action[severity] == kThrowAction) throw HVErrDetails(*current);
    return current->status();
}

int HVError::print_detail(const HVErrDetails& detail) {
    Lock lock(impl->m_mutex);
    if (!valid_severity(detail.severity())) return HVErrC_ok;
    std::ostream* out = impl->m_stream[detail.severity()];
    if (out == nullptr) return HVErrC_ok;
    // Release and vendor appear only along with a program name, in the form "name (release) -
    // vendor".
    if (!impl->m_program.empty()) {
        *out << impl->m_program;
        if (!impl->m_release.empty()) *out << " (" << impl->m_release << ")";
        if (!impl->m_vendor.empty()) *out << " - " << impl->m_vendor;
        *out << std::endl;
    }
    const HVErrDetails* current = current_detail();
    if (current != nullptr) write_error_detail(*out, *current);
    return HVErrC_ok;
}

int HVError::set_current_message(const std::string& text, int aspect) {
    Lock lock(impl->m_mutex);
    HVErrDetails* current = current_detail();
    // Callers use it right after a failing call; with no detail there is
    // nothing to give the text to.
    if (current == nullptr) return HVErrC_ok;
    current->set_message(text, aspect);
    // Printed again so that the stream also shows the new text.
    print_detail(*current);
    return current_status();
}

const std::string& HVError::current_message(int aspect) const {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    // The reference points into the detail, so it must be copied or used before that detail is
    // popped, cleared or given another text.
    if (current != nullptr) return current->message(aspect);
    static const std::string none;
    return (aspect == kTechnical || aspect == kUser) ? impl->m_defaultMessage[aspect] : none;
}

std::string HVError::current_extra(const std::string& name) const {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    return current == nullptr ? std::string() : current->extra(name);
}

// Returns the newest detail, still owned by the stack, or null. The lock ends with this call, so a
// caller sharing the manager between threads has to hold it for as long as it uses the pointer.
HVErrDetails* HVError::current_detail() const {
    Lock lock(impl->m_mutex);
    return impl->m_error.size() == 0 ? nullptr : impl->m_error.at(0);
}

bool HVError::has_detail() const {
    Lock lock(impl->m_mutex);
    return impl->m_error.size() > 0;
}

int HVError::current_code() const {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    return current == nullptr ? HVErrC_ok : current->code();
}

int HVError::current_severity() const {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    // An empty stack reads as severity 0, the same as a log detail; has_detail tells the two
    // apart.
    return current == nullptr ? 0 : current->severity();
}

int HVError::current_status() const {
    Lock lock(impl->m_mutex);
    const HVErrDetails* current = current_detail();
    return current == nullptr ? 0 : current->status();
}

bool HVError::display_enabled() const {
    Lock lock(impl->m_mutex);
    return impl->m_display;
}

// The next older detail becomes current; an empty stack is left as it is.
void HVError::pop_detail() {
    Lock lock(impl->m_mutex);
    if (impl->m_error.size() > 0) impl->m_error.remove_at(0);
}

void HVError::clear_details() {
    Lock lock(impl->m_mutex);
    impl->m_error.clear();
}

std::ostream& HVError::dump(std::ostream& out, int indent) const {
    Lock lock(impl->m_mutex);
    // Declared after the lock and so destroyed before it: the buffered lines are written while the
    // state is still locked.
    HVDump dumper("HVError", &out, indent);
    for (int i = 0; i < impl->m_error.size(); ++i) {
        std::ostringstream text;
        // The text has several lines; the writer puts them under one label, "error[0]" for the
        // newest.
        write_error_detail(text, *impl->m_error.at(i));
        dumper.add("impl->m_error", text.str(), i);
    }
    dumper.add("impl->m_program", impl->m_program);
    dumper.add("impl->m_release", impl->m_release);
    dumper.add("impl->m_vendor", impl->m_vendor);
    dumper.add("impl->m_defTime", dump_text(impl->m_defTime));
    for (int i = 0; i < 2; ++i) dumper.add("impl->m_defaultMessage", impl->m_defaultMessage[i], i);
    for (int i = 0; i < kSeverities; ++i) dumper.add("impl->m_action", dump_text(impl->m_action[i]), i);
    // Handlers are shown by address only, through the cast to a void pointer; their own dump is
    // not called.
    for (int i = 0; i < impl->m_handler.size(); ++i)
        dumper.add("impl->m_handler", dump_text(static_cast<const void*>(impl->m_handler.at(i))), i);
    return out;
}
