// Timing frames of named operations: merging their runs, own time and the profile report rows.
#include "LibCore/debug/hvstackframe.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/textstr/formattext.h"

#include <ctime>
#include <ostream>

namespace {

// Keeps the run count, total seconds and the caller and callee references of a named operation,
// and prints them as a block of table rows. merge folds further runs in by summing, and own_time
// takes the callees' seconds off the total. write_report prints the totals first, then the
// averages per run, then one row for each caller and callee.
const char* const kRuler =
    "========================================"
    "=======================================\n";

std::string seconds_text(double seconds) {
    std::string text;
    return format_text(text, "%.5f", seconds);
}

std::string count_text(int count) {
    std::string text;
    return format_text(text, "%d", count);
}

// A line of the block: the frame's own line has its name on the left.
void write_row(std::ostream& out, bool nameLeft, const std::string& name, const std::string& calls,
               const std::string& total, const std::string& own) {
    std::string line;
    if (nameLeft)
        format_text(line, "| %-49s | %3s | %7s | %7s |\n", name.c_str(), calls.c_str(), total.c_str(), own.c_str());
    else
        format_text(line, "| %49s | %3s | %7s | %7s |\n", name.c_str(), calls.c_str(), total.c_str(), own.c_str());
    out << line;
}

// Folds each reference into the map of the same name.
void merge_references(HVStackFrame::References& into, const HVStackFrame::References& from) {
    for (const auto& entry : from) {
        // A name new to the map is copied whole; a known one has its calls and seconds added.
        auto found = into.find(entry.first);
        if (found == into.end())
            into.insert(entry);
        else
            found->second.add(entry.second);
    }
}

}  // namespace

HVStackFrame::HVStackFrame() : m_startTime(0), m_duration(0.0), m_count(1), m_silent(false) {}

HVStackFrame::HVStackFrame(const std::string& name) : HVStackFrame() {
    m_name = name;
}

HVStackFrame::~HVStackFrame() {}

std::ostream& HVStackFrame::dump(std::ostream& out, int indent) const {
    HVDump dump("HVStackFrame", &out, indent);
    dump.add("m_name", m_name);
    dump.add("m_startTime", dump_text(m_startTime));
    dump.add("m_duration", dump_text(m_duration));
    dump.add("m_count", dump_text(m_count));
    dump.add("m_silent", dump_text(m_silent));
    return out;
}

int32_t HVStackFrame::clock_ms() {
    // Widened before the multiplication, so a 32-bit clock_t does not overflow there. This is
    // processor time, so waiting hardly counts.
    return static_cast<int32_t>(static_cast<long long>(std::clock()) * 1000 / CLOCKS_PER_SEC);
}

double HVStackFrame::own_time() const {
    // Without a positive duration the time runs from m_startTime to now, subtracted in 64 bits: a
    // start of 1500 and a clock of 4000 give 2.5 seconds.
    double seconds = m_duration > 0 ? m_duration : (static_cast<int64_t>(clock_ms()) - m_startTime) / 1000.0;
    for (const auto& callee : m_callees) seconds -= callee.second.spent();
    return seconds;
}

void HVStackFrame::merge(const HVStackFrame& other) {
    // Several runs folded together have no single start time.
    m_startTime = 0;
    m_duration += other.m_duration;
    m_count += other.m_count;
    merge_references(m_callers, other.m_callers);
    merge_references(m_callees, other.m_callees);
}

void HVStackFrame::write_report(std::ostream& out) const {
    const double own = own_time();
    out << kRuler;
    write_row(out, true, m_name, count_text(m_count), seconds_text(m_duration), seconds_text(own));
    // Averages per run: 6 seconds over 3 runs print as 2.00000. m_count starts at 1 and grows by
    // merging, which keeps the divisor from being zero.
    write_row(out, false, " ", "1", seconds_text(m_duration / m_count), seconds_text(own / m_count));
    for (const auto& caller : m_callers)
        write_row(out, false, caller.first, count_text(caller.second.calls()), " ", " ");
    // Callee rows are per run, unlike the caller rows, and the calls use integer division: 5 calls
    // over 2 runs print as 2.
    for (const auto& callee : m_callees)
        write_row(out, false, callee.first, count_text(callee.second.calls() / m_count),
                  seconds_text(callee.second.spent() / m_count), " ");
}
