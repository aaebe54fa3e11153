// The process-wide diagnostics: start time, thread numbers and the timing
// frames of named operations.
#include "LibCore/debug/hvdebug.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdate.h"

#include <iostream>
#include <map>
#include <string>

namespace {

int main_thread_number() {
    return 0;
}

}  // namespace

struct HVDebugImpl {
    int32_t m_startTime = 0;
    std::vector<HVStackFrame> m_stack;
    std::vector<HVStackFrame> m_finished;
    std::ostream* m_reportStream = nullptr;
    HVDebug::ThreadNumberFunction m_threadNumberFunction = main_thread_number;
    int m_threadNumber = 0;
};

HVDebug::HVDebug() : impl(new HVDebugImpl) {
    reset();
}

// The report reads the finished frames through impl, so it has to come before the delete.
HVDebug::~HVDebug() {
    report();
    delete impl;
}

// Open and finished frames are dropped without being reported, and the thread number function goes
// back to the default, which gives 0.
void HVDebug::reset() {
    impl->m_startTime = static_cast<int32_t>(HVDate::now().to_unix_seconds());
    impl->m_stack.clear();
    impl->m_finished.clear();
    impl->m_reportStream = &std::cout;
    impl->m_threadNumberFunction = main_thread_number;
    impl->m_threadNumber = 0;
}

// The function is called only here: thread_number() returns the number stored now, whichever
// thread asks later. Null brings back the default function.
int HVDebug::set_thread_number_function(ThreadNumberFunction function) {
    impl->m_threadNumberFunction = function != nullptr ? function : main_thread_number;
    impl->m_threadNumber = impl->m_threadNumberFunction();
    return impl->m_threadNumber;
}

// Works on copies, so the finished list stays as it is and a second call does not count runs
// twice. Finished frames named a, b, a give two blocks: the second a is merged into the copy of
// the first.
void HVDebug::report() const {
    std::map<std::string, HVStackFrame> byName;
    for (const HVStackFrame& frame : impl->m_finished) {
        auto found = byName.find(frame.name());
        if (found == byName.end())
            byName.emplace(frame.name(), frame);
        else
            found->second.merge(frame);
    }
    for (const auto& entry : byName) entry.second.write_report(*impl->m_reportStream);
}

// Only the open frames are written, one indent deeper; the finished ones are left to report().
std::ostream& HVDebug::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDebug", &out, indent);
    dump.add("impl->m_startTime", dump_text(impl->m_startTime));
    dump.add("impl->m_threadNumber", dump_text(impl->m_threadNumber));
    for (size_t i = 0; i < impl->m_stack.size(); ++i) {
        dump.write_line("impl->m_stack", static_cast<int>(i));
        impl->m_stack[i].dump(*dump.stream(), dump.indent() + 1);
    }
    return out;
}

int32_t HVDebug::start_time() const {
    return impl->m_startTime;
}

int HVDebug::thread_number() const {
    return impl->m_threadNumber;
}

// This is the live list, not a copy: a reference to a frame in it may dangle once the list grows
// or reset() clears it.
std::vector<HVStackFrame>& HVDebug::open_frames() {
    return impl->m_stack;
}

std::vector<HVStackFrame>& HVDebug::finished_frames() {
    return impl->m_finished;
}
