#include "LibCore/log/hvlog.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/privatefile.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/hvduration.h"

#include <algorithm>
#include <deque>
#include <fstream>

namespace {
std::string logs_dir() { return HVApplication::cache_dir() + "/logs"; }

// The lines of a file (a last line without a line end counts); none when the
// file cannot be read. A line end written on Windows is accepted.
template <class Lines>
Lines read_lines(const std::string& path) {
    Lines lines;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

int report_unopened(const std::string& path) {
    return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not open the log file %s", path.c_str());
}
}  // namespace

HVLog::HVLog() { init(); }

HVLog::~HVLog() = default;

void HVLog::init() {
    make_directory(logs_dir(), true);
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
    if (!append_private_file(path, now.format("%D %T") + ": " + text + "\n")) return report_unopened(path);
    return HVErrC_ok;
}

// The log is rewritten through a temporary file, so a failed trim leaves it whole.
int HVLog::trim(const std::string& name) {
    std::deque<std::string> lines = read_lines<std::deque<std::string>>(log_path(name));
    while (lines.size() > static_cast<size_t>(kKeptLines)) lines.pop_front();
    std::string kept;
    for (const std::string& line : lines) kept += line + "\n";
    const std::string path = log_path(name);
    const std::string temporary = path + ".tmp";
    if (!write_private_file(temporary, kept)) return report_unopened(path);
    try {
        if (is_error(move_file(temporary, path, true, true))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::string HVLog::read(const std::string& name) const {
    const std::vector<std::string> lines = read_lines<std::vector<std::string>>(log_path(name));
    std::string text;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) text += *line + "\n";
    return text;
}

std::ostream& HVLog::dump(std::ostream& out, int indent) const {
    HVDump d("HVLog", &out, indent);
    return out;
}
