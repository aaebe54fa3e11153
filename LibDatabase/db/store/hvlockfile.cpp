// The lock file that keeps a second process from opening a database already
// open, and stale locks removed.
#include "LibDatabase/db/store/hvlockfile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hviosseam.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDatabase/db/hvdatabase.h"
#include "LibDatabase/db/store/hvdbfilestore.h"
#include "LibDate/date/hvdateclock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kLockSuffix = ".dblock";
// A stale lock moved aside before it is removed: the lock's name, this and a
// random part.
const char* const kStaleInfix = ".stale-XXXXXX";
// A lock file is a few short lines; a larger one names no holder.
const size_t kMaxLockBytes = 4096;

struct LockHolder {
    long long pid = 0;
    std::string program;
    std::string host;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The holder a lock file's text names: its first three whole lines, the
// first a process number.
bool parse_holder(const std::string& text, LockHolder& holder) {
    const std::vector<std::string> lines = lines_of(text);
    if (lines.size() < 3 || lines[0].empty() || lines[0].find_first_not_of("0123456789") != std::string::npos)
        return false;
    holder.pid = std::strtoll(lines[0].c_str(), nullptr, 10);
    holder.program = lines[1];
    holder.host = lines[2];
    return holder.pid > 0;
}

// Where the lock of a file lies: beside it (beside the file a link names)
// where its folder is writable, so that every user and computer that opens
// the file meets it; else in the private companion folder.
std::string lock_path_of(const std::string& fileName) {
    const std::string beside = HVDBFileStore::beside_path(fileName, kLockSuffix);
    const std::string folder = directory_part(beside);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0) return beside;
    return companion_file_path(fileName) + kLockSuffix;
}

// The entry at the lock's place, not followed: in a folder others can write,
// anything may have been put there.
bool entry_of(const std::string& path, struct stat& info) { return ::lstat(path.c_str(), &info) == 0; }

// A regular file that another user made: a lock of theirs, whatever it says.
bool is_other_users_lock(const std::string& path) {
    struct stat info;
    return entry_of(path, info) && S_ISREG(info.st_mode) && info.st_uid != ::geteuid();
}

// The lock file's text; empty when it cannot be read, or when the entry is
// a link or anything but a regular file (never followed or waited on).
std::string lock_text(const std::string& path) {
    HVIosSeam& io = HVIosSeam::current();
    const int fd = io.open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return std::string();
    struct stat info;
    std::string text(kMaxLockBytes, '\0');
    const ssize_t got = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? io.read_full(fd, &text[0], text.size()) : -1;
    io.close(fd);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

// An entry at the lock's place that is no file (a link, a folder, a pipe)
// was put there by somebody, never made by a lock: it holds nothing.
bool is_no_lock(const std::string& path) {
    struct stat info;
    return entry_of(path, info) && !S_ISREG(info.st_mode);
}

// This process as a lock names it: its number, its program file and this computer.
std::string own_text() {
    const QString program =
        QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : QString();
    return std::to_string(QCoreApplication::applicationPid()) + "\n" + program.toStdString() + "\n" +
           QSysInfo::machineHostName().toStdString() + "\n";
}

bool process_is_gone(long long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// Seconds since the file last changed, by the clock in use.
long long age_of(const std::string& path) {
    struct stat info;
    if (!entry_of(path, info)) return 0;
    return HVDateClock::current().seconds() - static_cast<long long>(info.st_mtime);
}

// A holder known to have run on this computer whose process no longer
// exists is gone; a holder elsewhere may be at work, whatever its number.
bool text_holder_is_gone(const std::string& path, const std::string& text) {
    if (is_no_lock(path)) return true;
    if (is_other_users_lock(path)) return false;
    LockHolder holder;
    if (!parse_holder(text, holder)) return age_of(path) >= HVLockFile::kUnreadableGraceSeconds;
    if (!holder.host.empty() && holder.host != QSysInfo::machineHostName().toStdString()) return false;
    return process_is_gone(holder.pid);
}

}  // namespace

const long long HVLockFile::kUnreadableGraceSeconds = 30;

HVLockFile::HVLockFile() : m_held(false) {}

HVLockFile::~HVLockFile() { release(); }

std::ostream& HVLockFile::dump(std::ostream& out, int indent) const {
    HVDump d("HVLockFile", &out, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_lockFileName", m_lockFileName);
    return d.flush();
}

int HVLockFile::lock(const std::string& fileName, bool force) {
    release();
    m_fileName = fileName;
    m_lockFileName = lock_path_of(fileName);
    // The save of the lock makes its folder: a folder it cannot make (a full
    // disk, a read-only parent) is refused with the system's reason.
    int status = create();
    if (status != HVErrC_FileOpen || !force) return status;
    // Open Anyway: a lock that names no holder is nobody's to keep.
    LockHolder holder;
    const std::string text = lock_text(m_lockFileName);
    const bool taken = !is_other_users_lock(m_lockFileName) &&
                       (!parse_holder(text, holder) || text_holder_is_gone(m_lockFileName, text));
    if (taken && remove_stale(text)) status = create();
    if (status == HVErrC_ok || is_error(status)) return status;
    return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not lock %s", m_lockFileName.c_str());
}

int HVLockFile::unlock() {
    release();
    m_fileName.clear();
    m_lockFileName.clear();
    return HVErrC_ok;
}

std::string HVLockFile::holder() const {
    LockHolder holder;
    if (m_lockFileName.empty() || !parse_holder(lock_text(m_lockFileName), holder)) return std::string();
    return "process " + std::to_string(holder.pid) + " of " + holder.program + " on " + holder.host;
}

bool HVLockFile::holder_is_gone() const {
    if (m_lockFileName.empty()) return false;
    if (!file_exists(m_lockFileName)) return true;
    return text_holder_is_gone(m_lockFileName, lock_text(m_lockFileName));
}

// The lock's text is written whole beside it, then put in place without
// replacing a lock that is there: nobody ever sees a lock without its
// holder. Not synced: after a power loss no holder runs any more. The bare
// HVErrC_FileOpen when a lock is there.
int HVLockFile::create() {
    // Whatever is there, a link above all, is somebody else's: the save file
    // would write through a link.
    struct stat there;
    if (entry_of(m_lockFileName, there)) return HVErrC_FileOpen;
    HVSaveFile save(m_lockFileName);
    save.set_replace_existing(false);
    save.set_synced(false);
    int status = save.open();
    if (!is_error(status)) {
        save.write(own_text());
        status = save.commit();
    }
    if (!is_error(status)) {
        m_held = true;
        return HVErrC_ok;
    }
    if (!entry_of(m_lockFileName, there)) return trace_error(HV_LOCATION);
    // Somebody else's lock, not a failure of ours.
    HVError::instance()->pop_detail();
    return HVErrC_FileOpen;
}

// Removes a stale lock, unless it changed since it was judged (another
// program took it over meanwhile). Another program that judged it too may
// put its own lock there at any moment: the entry is moved aside in one
// step and judged again there, and a lock that is not the one judged goes
// back in place, never removed.
bool HVLockFile::remove_stale(const std::string& judged) {
    if (lock_text(m_lockFileName) != judged) return false;
    // A folder put where the lock goes is removed only when empty.
    struct stat info;
    if (entry_of(m_lockFileName, info) && S_ISDIR(info.st_mode)) return ::rmdir(m_lockFileName.c_str()) == 0;
    HVIosSeam& io = HVIosSeam::current();
    std::string aside = m_lockFileName + kStaleInfix;
    const int fd = io.make_temporary(aside);
    if (fd < 0) return false;
    io.close(fd);
    if (io.rename(m_lockFileName.c_str(), aside.c_str()) != 0) {
        const bool gone = errno == ENOENT;
        io.unlink(aside.c_str());
        return gone;
    }
    if (lock_text(aside) == judged) return io.unlink(aside.c_str()) == 0 || errno == ENOENT;
    io.rename(aside.c_str(), m_lockFileName.c_str(), false);
    return false;
}

void HVLockFile::release() {
    if (m_held) HVIosSeam::current().unlink(m_lockFileName.c_str());
    m_held = false;
}
