// The user's own logs split into lines and cut to their last lines in one step.
#include "LibCore/fileutils/privatelog.h"

#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/textstr/extract.h"


namespace {
// Splits log text into lines and shortens a log by reading it whole, joining the lines to keep and
// saving them through HVSaveFile, so that a failure on the way does not leave a half-written log.
const int kUserOnly = 0600;

int replace_private_file(const std::string& path, const std::string& text) {
    HVSaveFile save(path);
    // Without this the new file would take over the permissions of the log it replaces.
    save.set_permissions(kUserOnly);
    if (is_error(save.open())) return trace_error(HV_LOCATION);
    save.write(text);
    if (is_error(save.commit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
}  // namespace

std::vector<std::string> log_lines(const std::string& text) {
    std::vector<std::string> lines = split_text(text, '\n');
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    return lines;
}

int trim_private_log(const std::string& path, size_t keptLines, size_t maxBytes) {
    std::string text;
    const int status = read_file_text(path, text, maxBytes);
    if (status == HVErrC_okEndOfFile) return HVErrC_ok;
    if (is_error(status)) return trace_error(HV_LOCATION);
    const std::vector<std::string> lines = log_lines(text);
    if (lines.size() <= keptLines) return HVErrC_ok;
    std::string kept;
    // The check above keeps this subtraction from wrapping below zero: with 1200 lines and 1000
    // kept, copying starts at index 200.
    for (size_t i = lines.size() - keptLines; i < lines.size(); ++i) kept.append(lines[i]).append("\n");
    if (is_error(replace_private_file(path, kept))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
