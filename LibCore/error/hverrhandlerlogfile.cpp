// The error log's handler: each detail appended, the log cut to its last lines once a run.
#include "LibCore/error/hverrhandlerlogfile.h"

#include <sstream>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorsilence.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/privatelog.h"
#include "LibCore/fileutils/standardfolders.h"

namespace {

const char* const kSeparatorLine = "==================";
// The log keeps 100 lines of earlier runs and one run's entries; one larger
// than this is not read whole, and so not trimmed.
const size_t kMostLogBytes = 16 << 20;

}  // namespace

HVErrHandlerLogfile::HVErrHandlerLogfile(const std::string& logName, bool immediate, bool intermediate,
                                         bool delayed, bool manageDeletion)
    : HVErrHandler(immediate, intermediate, delayed, manageDeletion), m_logName(logName), m_firstCall(true) {}

HVErrHandlerLogfile::~HVErrHandlerLogfile() {}

// The log is where failures are told, so its own are not reported: the
// file helpers' reports are silenced while it works.
int HVErrHandlerLogfile::handle(HVErrDetails& detail) {
    HVErrorSilence silence;
    if (m_firstCall) trim_log();
    const bool userError = detail.severity() == 1;
    if (!userError && !append_entry(detail)) return detail.status();
    m_firstCall = false;
    return detail.status();
}

int HVErrHandlerLogfile::handle_and_claim(HVErrDetails& detail) {
    handle(detail);
    return HVErrC_okHandled;
}

void HVErrHandlerLogfile::trim_log() const { trim_private_log(m_logName, kKeptLines, kMostLogBytes); }

bool HVErrHandlerLogfile::append_entry(const HVErrDetails& detail) const {
    std::ostringstream entry;
    if (m_firstCall) entry << kSeparatorLine << "\n";
    write_error_detail(entry, detail);
    return !is_error(append_private_file(m_logName, entry.str()));
}

std::ostream& HVErrHandlerLogfile::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrHandlerLogfile", &out, indent);
    dumper.add("m_logName", m_logName);
    HVErrHandler::dump(out, indent + 1);
    return out;
}

std::string error_log_path(const std::string& program) {
    return standard_cache_dir() + "/" + program + "_error.log";
}
