// The hand-over of a definition text to the user's own text editor.
#include "LibDatabase/qt/hvdefeditqt.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hverrorcodes.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/param/hvparam.h"
#include "LibCore/textstr/textconvert.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibProcess/process/hvprocess.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A definition text larger than this is no text the editors take back.
const size_t kMaxEditedBytes = 64u * 1024u * 1024u;

// Removes the temporary file on every way out, a thrown error included.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) : m_path(path) {}
    ~TemporaryFile() { ::unlink(m_path.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

private:
    std::string m_path;
};

int refuse_create(const std::string& path) {
    return report_user_error(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", path.c_str());
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file readable by the user only; a link or file left at the path is
// removed first and never followed.
int write_private_file(const std::string& path, const std::string& text) {
    if (is_error(make_directory(directory_part(path), true))) return trace_error(HV_LOCATION);
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return refuse_create(path);
    const bool written = write_all(fd, text);
    if (::close(fd) != 0 || !written) return refuse_create(path);
    return HVErrC_ok;
}

// Every line followed by "\n"; a "\r" before a line end is dropped.
std::string lines_of(const std::string& content) {
    std::string result;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        size_t stop = end;
        if (stop > start && content[stop - 1] == '\r') --stop;
        result.append(content, start, stop - start);
        result += '\n';
        start = end + 1;
    }
    return result;
}

int read_back(const std::string& path, std::string& text) {
    std::string content;
    const int status = read_file_text(path, content, kMaxEditedBytes);
    if (status == HVErrC_okEndOfFile || is_error(status))
        return report_user_error(HVErrC_FileRead, HV_LOCATION, "Could not read the file %s", path.c_str());
    text = lines_of(content);
    return HVErrC_ok;
}

bool could_not_start(const HVProcess& process) {
    static const std::string kPrefix = "Could not execute ";
    return process.status() == HVProcess::kFailed && process.error_text().compare(0, kPrefix.size(), kPrefix) == 0;
}

}  // namespace

std::string HVDefEditQt::editor_command() {
    const HVParam* store = HVParam::existing_instance();
    return store ? store->param_value("Editor", 0) : std::string();
}

std::string HVDefEditQt::external_file_path(const HVDatabase* database, int objectId) {
    std::string id;
    return HVApplication::cache_dir() + "/" + file_name_part(database->file_name()) + ".editSpec." +
           int_to_text(id, objectId, std::string());
}

int HVDefEditQt::edit_in_external_editor(HVDatabase* database, int objectId, const std::string& text,
                                         std::string& out) {
    const std::string command = editor_command();
    if (command.empty()) return HVErrC_ok;
    std::string program;
    std::vector<std::string> arguments;
    HVProcess::split_command_line(command, program, arguments);
    const std::string path = external_file_path(database, objectId);
    TemporaryFile removal(path);
    if (is_error(write_private_file(path, text))) return trace_error(HV_LOCATION);
    arguments.push_back(path);
    HVProcess process;
    if (is_error(process.run(program, arguments, HVProcess::kAttachedWaiting, false)))
        return trace_error(HV_LOCATION);
    // Editors end with codes of their own; only a program that never started counts.
    if (could_not_start(process))
        return report_user_error(HVErrC_ProcessStart, HV_LOCATION, "%s", process.error_text().c_str());
    std::string edited;
    if (is_error(read_back(path, edited))) return trace_error(HV_LOCATION);
    out = edited;
    return HVErrC_ok;
}
