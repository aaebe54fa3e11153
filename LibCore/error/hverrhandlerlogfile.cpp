#include "LibCore/error/hverrhandlerlogfile.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

namespace {

const char* const kSeparatorLine = "==================";
const mode_t kUserOnlyFile = 0600;
const mode_t kUserOnlyFolder = 0700;

struct LogLocation {
    std::mutex mutex;
    std::string program;
    std::string folder;
};

LogLocation& log_location() {
    static LogLocation location;
    return location;
}

std::vector<std::string> read_lines(const std::string& path, bool& opened) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    const size_t separator = path.find_last_of('/');
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator + 1);
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces the file in one step: a temporary file beside it, synced, renamed
// over it. On any failure the old file stays whole.
bool replace_file(const std::string& path, const std::string& text) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);  // made readable by the user only
    if (fd < 0) return false;
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder_of(path));
    return true;
}

// Makes every missing folder on the way to the file, readable by the user only.
void make_parent_folders(const std::string& path) {
    for (size_t separator = path.find('/', 1); separator != std::string::npos;
         separator = path.find('/', separator + 1))
        ::mkdir(path.substr(0, separator).c_str(), kUserOnlyFolder);
}

}  // namespace

HVErrHandlerLogfile::HVErrHandlerLogfile(const std::string& logName, bool immediate, bool intermediate,
                                         bool delayed, bool manageDeletion)
    : HVErrHandler(immediate, intermediate, delayed, manageDeletion), m_logName(logName), m_firstCall(true) {}

HVErrHandlerLogfile::~HVErrHandlerLogfile() {}

int HVErrHandlerLogfile::handle(HVErrDetails& detail) {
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

void HVErrHandlerLogfile::trim_log() const {
    bool opened = false;
    const std::vector<std::string> lines = read_lines(m_logName, opened);
    if (!opened || lines.size() <= static_cast<size_t>(kKeptLines)) return;
    std::string kept;
    for (size_t i = lines.size() - kKeptLines; i < lines.size(); ++i) kept += lines[i] + "\n";
    replace_file(m_logName, kept);
}

bool HVErrHandlerLogfile::append_entry(const HVErrDetails& detail) const {
    make_parent_folders(m_logName);
    const int fd = ::open(m_logName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kUserOnlyFile);
    if (fd < 0) return false;
    std::ostringstream entry;
    if (m_firstCall) entry << kSeparatorLine << "\n";
    write_error_detail(entry, detail);
    // A failed write is not reported: the log handler must not raise errors.
    write_all(fd, entry.str());
    ::close(fd);
    return true;
}

std::ostream& HVErrHandlerLogfile::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrHandlerLogfile", &out, indent);
    dumper.add("m_logName", m_logName);
    HVErrHandler::dump(out, indent + 1);
    return out;
}

void set_error_log_program(const std::string& shortName) {
    LogLocation& location = log_location();
    std::lock_guard<std::mutex> lock(location.mutex);
    location.program = shortName;
}

void set_error_log_folder(const std::string& folder) {
    LogLocation& location = log_location();
    std::lock_guard<std::mutex> lock(location.mutex);
    location.folder = folder;
}

std::string error_log_path() {
    LogLocation& location = log_location();
    std::lock_guard<std::mutex> lock(location.mutex);
    const std::string program =
        location.program.empty() ? QCoreApplication::applicationName().toStdString() : location.program;
    const std::string folder =
        location.folder.empty()
            ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation).toStdString()
            : location.folder;
    return folder + "/" + program + "_error.log";
}
