// Progress of a timed task: its length, the part done and the percentage, kept
// consistent when stored.
#include "LibDate/date/hvprogress.h"

#include "LibCore/debug/hvdump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

const HVProgress HVProgress::s_zero;

namespace {

std::string compact_text(const HVDuration& duration) {
    return dump_text(duration);
}

bool is_number_char(int c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A stored percentage can be any number, but it must write back as the same
// short text ("%.12f" of an infinity or of 1e300 would not) and the part done
// must stay a duration that days, seconds and microseconds can hold: the
// percentage is kept within two million (no number at all counts as 0) and
// the part within 1e9 days.
const double kMaxPercent = 2000000.0;
const double kMaxPartDays = 1e9;

double bounded_percent(double percent) {
    if (std::isnan(percent)) return 0.0;
    return std::max(-kMaxPercent, std::min(kMaxPercent, percent));
}

HVDuration part_done(const HVDuration& duration, double percent) {
    const double days = std::fabs(duration.to_days());
    if (days == 0.0) return HVDuration();
    const double limit = std::min(kMaxPercent / 100.0, kMaxPartDays / days);
    return duration * std::max(-limit, std::min(limit, percent / 100.0));
}

}  // namespace

HVProgress::HVProgress() : m_completion(0.0), m_addCount(0) {}

void HVProgress::dump(std::ostream& out, int indent) const {
    HVDump dump("HVProgress", &out, indent);
    dump.add("m_duration", compact_text(m_duration));
    dump.add("m_completed", compact_text(m_completed));
    dump.add("m_completion", dump_text(m_completion));
    dump.add("m_addCount", std::to_string(m_addCount));
}

bool HVProgress::operator==(const HVProgress& other) const {
    return m_duration == other.m_duration && m_completion == other.m_completion &&
           m_addCount == other.m_addCount;
}

HVDuration HVProgress::remaining() const {
    return m_duration - m_completed;
}

void HVProgress::set_completion(double percent) {
    m_completion = bounded_percent(percent);
    m_completed = part_done(m_duration, m_completion);
    if (m_duration.greater_than_seconds(0)) m_completion = 100.0 * m_completed.ratio(m_duration);
    m_addCount = 0;
}

double HVProgress::set_duration(const HVDuration& duration) {
    m_duration = duration;
    m_completed = part_done(m_duration, m_completion);
    m_addCount = 0;
    if (!m_duration.greater_than_seconds(0)) return 0.0;
    m_completion = 100.0 * m_completed.ratio(m_duration);
    return m_completion;
}

std::ostream& HVProgress::write_compact(std::ostream& out, const HVProgress& progress) {
    char percent[100];
    std::snprintf(percent, sizeof percent, "%.12f", progress.m_completion);
    HVDuration::write_compact(out, progress.m_duration);
    return out << percent << '@';
}

// The percentage ends at "@" (taken) or at any other character (left on the
// stream); the end of the stream ends it too without failing the read.
std::istream& HVProgress::read_compact(std::istream& in, HVProgress& progress) {
    progress = HVProgress();
    HVDuration::read_compact(in, progress.m_duration);
    std::string text;
    while (in.good()) {
        const int c = in.peek();
        if (c == std::char_traits<char>::eof()) break;
        if (!is_number_char(c)) {
            if (c == '@') in.get();
            break;
        }
        text += static_cast<char>(in.get());
    }
    progress.set_completion(text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr));
    return in;
}

std::ostream& operator<<(std::ostream& out, const HVProgress& progress) {
    return HVProgress::write_compact(out, progress);
}

std::istream& operator>>(std::istream& in, HVProgress& progress) {
    return HVProgress::read_compact(in, progress);
}
