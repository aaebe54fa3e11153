// Small named logs in the cache folder: timestamped lines, trimmed now and then.
#include "LibCore/log/hvlog.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/privatelog.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibDate/date/hvduration.h"

#include <algorithm>

namespace {
std::string logs_dir() { return standard_cache_dir() + "/logs"; }

// The system's reason that the file helpers give at the end of their texts
// ("Could not write x (No space left on device)"); the whole text when none.
std::string reason_of(const std::string& message) {
    const std::string::size_type open = message.rfind(" (");
    if (open == std::string::npos || message.empty() || message.back() != ')') return message;
    return message.substr(open + 2, message.size() - open - 3);
}

// One report for a failed step on the log, the helpers' own silenced: the
// log's path and the system's reason.
template <class Step>
int log_step(const std::string& path, Step step) {
    std::string reason;
    {
        HVErrorSilence silence;
        if (!is_error(step())) return HVErrC_ok;
        reason = reason_of(silence.latest_message());
    }
    return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not open the log file %s (%s)", path.c_str(),
                             reason.c_str());
}
}  // namespace

HVLog::HVLog() { init(); }

HVLog::~HVLog() = default;

void HVLog::init() {
    {
        // A log folder that cannot be made leaves the program without its
        // log, not without its start: nothing to report.
        const HVErrorSilence quiet;
        make_directory(logs_dir(), true);
    }
    m_trimmedLogs.clear();
    m_lastTrimTime = HVDate::now();
}

std::string HVLog::log_path(const std::string& name) const { return logs_dir() + "/" + name + ".log"; }

bool HVLog::trimmed_in_window(const std::string& name) const {
    return std::find(m_trimmedLogs.begin(), m_trimmedLogs.end(), name) != m_trimmedLogs.end();
}

int HVLog::write(const std::string& name, const std::string& text) {
    const HVDate now = HVDate::now();
    if (m_lastTrimTime + HVDuration::from_seconds(kWindowSeconds) < now) {
        m_lastTrimTime = now;
        m_trimmedLogs.clear();
    }
    if (!trimmed_in_window(name)) {
        if (is_error(trim(name))) return trace_error(HV_LOCATION);
        m_trimmedLogs.push_back(name);
    }
    const std::string path = log_path(name);
    const std::string line = now.format("%D %T") + ": " + text + "\n";
    return log_step(path, [&] { return append_private_file(path, line); });
}

// Only a log read cleanly to its end is cut, and only when it is too long.
int HVLog::trim(const std::string& name) {
    const std::string path = log_path(name);
    return log_step(path, [&] { return trim_private_log(path, kKeptLines, kMostLogBytes); });
}

std::string HVLog::read(const std::string& name) const {
    std::string text;
    if (is_error(read_file_text(log_path(name), text, kMostLogBytes))) return std::string();
    const std::vector<std::string> lines = log_lines(text);
    std::string newestFirst;
    newestFirst.reserve(text.size() + 1);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) newestFirst.append(*line).append("\n");
    return newestFirst;
}

std::ostream& HVLog::dump(std::ostream& out, int indent) const {
    HVDump d("HVLog", &out, indent);
    return out;
}
