// Saving a file whole or not at all: the temporary beside the target, the lock,
// links and shared folders, the commit.
#include "LibCore/fileutils/hvsavefile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hviosseam.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const size_t kBufferSize = 64 * 1024;
const int kLinkLimit = 40;
const mode_t kNewFileMode = 0600;
const mode_t kFolderMode = 0700;
const mode_t kPermissionBits = 07777;
// A temporary file this old whose process is gone was left by a killed save.
const time_t kStaleSeconds = 10 * 60;
// Room for the mark, the process number and the unique part within a name's 255 bytes.
const size_t kLongestNameInTemporary = 200;
const char* const kTemporaryMark = ".hvtmp.";
const char* const kNamedTemporarySuffix = ".new";
const char* const kPreviousSuffix = ".old";
// Between a side file's name and its random part, as mkstemp makes it.
const char* const kRandomMark = "-";
const char* const kRandomTemplate = "XXXXXX";
const size_t kRandomLength = 6;
const char kRandomLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Fresh names tried for a kept previous content before giving up.
const int kNameTries = 100;
// Why resolve_links stopped at a link (errno values are positive).
const int kForeignLink = -1;
const int kForeignTarget = -2;
// A pipe put where a file was expected must not hold the program up.
const int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
// Qt waits 100 ms and more between tries for a lock; tries this short pass
// the lock from one saver to the next without that delay.
const int kLockTryMs = 5;

// A platform path taken apart: "." for a bare name's folder, "/" for the root's.
struct PathParts {
    std::string folder;
    std::string name;
};

PathParts split_path(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return PathParts{".", path};
    return PathParts{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string join_path(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
    return split_path(path).folder;
}

bool read_link(const std::string& path, std::string& link) {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) == buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    link.assign(buffer.data(), static_cast<size_t>(length));
    return true;
}

// Someone other than the user may put an entry in the folder: it is sticky
// (as /tmp), its group or everyone may write in it, or it is another user's
// (root's folders aside, where only root writes).
bool others_can_write(const std::string& folder) {
    struct stat status;
    if (::stat(folder.c_str(), &status) != 0) return false;
    if ((status.st_mode & (S_ISVTX | S_IWGRP | S_IWOTH)) != 0) return true;
    return status.st_uid != ::geteuid() && status.st_uid != 0;
}

// Follows symbolic links to the entry they name, a relative link read from
// its own folder. A missing entry ends the chain, so a dangling link's target
// is what gets created. In a folder others can write to, only the user's own
// link is followed (kForeignLink otherwise), and then only to a file of the
// user's own (kForeignTarget otherwise): a link planted there never leads a
// save to another file. 0, or the errno or refusal that stopped it.
int resolve_links(const std::string& path, std::string& real) {
    real = path;
    bool throughShared = false;
    for (int hop = 0; hop < kLinkLimit; ++hop) {
        struct stat status;
        if (::lstat(real.c_str(), &status) != 0) return 0;
        if (!S_ISLNK(status.st_mode)) return throughShared && status.st_uid != ::geteuid() ? kForeignTarget : 0;
        if (others_can_write(folder_of(real))) {
            if (status.st_uid != ::geteuid()) return kForeignLink;
            throughShared = true;
        }
        std::string link;
        if (!read_link(real, link)) return errno;
        real = !link.empty() && link[0] == '/' ? link : join_path(folder_of(real), link);
    }
    return ELOOP;
}

// Only a regular file (or nothing yet) can be replaced: a folder, device or
// pipe is refused before anything is written.
int report_shared_link(const std::string& path) {
    return report_warning(HVErrC_FileInvalid, HV_LOCATION, "%s is a link; links in a shared folder are not followed.",
                          path.c_str());
}

// In a shared folder the entry itself is judged (lstat): a link is refused,
// never resolved.
int check_target(const std::string& target, const std::string& real, int linkError, bool shared = false) {
    if (linkError == kForeignLink)
        return report_warning(HVErrC_FileInvalid, HV_LOCATION,
                              "%s is a link another user made in a folder others can write to; it is not followed.",
                              target.c_str());
    if (linkError == kForeignTarget)
        return report_warning(HVErrC_FileInvalid, HV_LOCATION,
                              "%s is a link in a folder others can write to, and the file it leads to is another "
                              "user's; it is not followed.",
                              target.c_str());
    // Links the system will not follow (a loop) name no file: a fault of the
    // name, never a file held open elsewhere.
    if (linkError != 0)
        return report_refusal(HVErrC_FileName, linkError, HV_LOCATION, "Could not follow the links of %s",
                              target.c_str());
    struct stat status;
    const int found = shared ? ::lstat(real.c_str(), &status) : ::stat(real.c_str(), &status);
    if (found != 0 || S_ISREG(status.st_mode)) return HVErrC_ok;
    if (S_ISLNK(status.st_mode)) return report_shared_link(target);
    if (S_ISDIR(status.st_mode))
        return report_warning(HVErrC_FileInvalid, HV_LOCATION, "%s is a folder, not a file.", target.c_str());
    return report_warning(HVErrC_FileInvalid, HV_LOCATION, "%s is not a regular file.", target.c_str());
}

int report_not_on_disk(const std::string& path) {
    return report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not write %s to disk", path.c_str());
}

// A file (and folders) just made are on disk only once the folders that name
// them are: each from the file's own up to the one that was there before.
bool sync_new_entries(HVIosSeam& seam, const std::string& path, const std::string& existing) {
    for (std::string folder = folder_of(path);; folder = folder_of(folder)) {
        if (seam.sync_folder(folder) != 0) return false;
        if (folder == existing || folder_of(folder) == folder) return true;
    }
}

int make_folders_of(const std::string& path) {
    const std::string folder = folder_of(path);
    if (HVIosSeam::current().make_folders(folder, kFolderMode)) return HVErrC_ok;
    return report_refusal(HVErrC_FileCreate, errno, HV_LOCATION, "Could not create %s", folder.c_str());
}

std::string temporary_prefix(const std::string& name) {
    return "." + name.substr(0, kLongestNameInTemporary) + kTemporaryMark;
}

// A random part as mkstemp makes one, for a name that link() must take fresh.
std::string random_part() {
    static std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, sizeof kRandomLetters - 2);
    std::string part;
    for (size_t i = 0; i < kRandomLength; ++i) part += kRandomLetters[pick(source)];
    return part;
}

// The name itself (the fixed name of earlier releases) or the name, the mark
// and a random part.
bool is_side_name(const std::string& entry, const std::string& name) {
    if (entry == name) return true;
    const std::string marked = name + kRandomMark;
    if (entry.size() != marked.size() + kRandomLength || entry.compare(0, marked.size(), marked) != 0) return false;
    return entry.find_first_not_of(kRandomLetters, marked.size()) == std::string::npos;
}

// Only what the user made counts: another user's file at a side name is
// neither read, recovered nor removed.
bool is_own_regular_file(int folder, const std::string& entry) {
    struct stat status;
    return ::fstatat(folder, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == ::geteuid();
}

bool is_running(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// The process number in a temporary's name after the prefix, 0 when there is none.
pid_t owner_of(const std::string& entry, size_t prefixLength) {
    const char* digits = entry.c_str() + prefixLength;
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '.' || pid <= 0 || pid != static_cast<pid_t>(pid)) return 0;
    return static_cast<pid_t>(pid);
}

bool is_stale(int folder, const std::string& entry, size_t prefixLength, time_t now) {
    const pid_t owner = owner_of(entry, prefixLength);
    if (owner == 0 || is_running(owner)) return false;
    struct stat status;
    if (::fstatat(folder, entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return false;
    return now - status.st_mtime >= kStaleSeconds;
}

// Temporaries of this target whose save was killed: its process is gone and
// the file has not changed for a while. Removing them is best effort.
void remove_stale_temporaries(const std::string& real) {
    const PathParts parts = split_path(real);
    const std::string prefix = temporary_prefix(parts.name);
    DIR* folder = ::opendir(parts.folder.c_str());
    if (folder == nullptr) return;
    const time_t now = ::time(nullptr);
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && is_stale(::dirfd(folder), name, prefix.size(), now))
            stale.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : stale) HVIosSeam::current().unlink(join_path(parts.folder, name).c_str());
}

// A negative timeout waits as long as it takes.
bool acquire(QLockFile& lock, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = timeoutMs < 0 ? kLockTryMs : std::min<qint64>(kLockTryMs, timeoutMs - waited.elapsed());
        if (lock.tryLock(static_cast<int>(std::max<qint64>(left, 0)))) return true;
        if (lock.error() != QLockFile::LockFailedError) return false;
        if (timeoutMs >= 0 && waited.elapsed() >= timeoutMs) return false;
    }
}

// Qt gives no errno value: a folder that refuses the lock refuses it for its
// permissions.
int report_lock_failure(const std::string& target, QLockFile::LockError error) {
    if (error == QLockFile::PermissionError)
        return report_refusal(HVErrC_FileOpen, EACCES, HV_LOCATION, "Could not lock %s", target.c_str());
    return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not lock %s (%s)", target.c_str(),
                          error == QLockFile::LockFailedError ? "another program holds it" : "unknown error");
}

QString qt_path(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string mode_text(int mode) {
    if (mode < 0) return "-1";
    char text[16];
    std::snprintf(text, sizeof text, "0%o", static_cast<unsigned>(mode));
    return text;
}

}  // namespace

struct HVSaveFileImpl {
    std::string m_target;
    std::string m_realTarget;
    int m_linkError = 0;
    // The temporary file being written; empty when there is none.
    std::string m_temporary;
    int m_fd = -1;
    // Set by set_permissions; -1 keeps the target's own.
    int m_permissions = -1;
    mode_t m_resultMode = kNewFileMode;
    bool m_replace = true;
    bool m_namedTemporary = false;
    bool m_keepPrevious = false;
    bool m_synced = true;
    // A folder others can write to: the target is never resolved.
    bool m_shared = false;
    // The nearest folder of the target that was there before open made the
    // missing ones.
    std::string m_existingFolder;
    // Where the last commit kept the previous content; empty when it did not.
    std::string m_previous;
    // The last commit renamed the new content over the target.
    bool m_replaced = false;
    // The first failure since open; commit returns it.
    int m_status = 0;
    std::string m_buffer;
    std::unique_ptr<QLockFile> m_lock;

    HVIosSeam& seam() const { return HVIosSeam::current(); }

    // Removes the temporary file (and a previous content kept for a commit
    // that did not happen), keeping the first failure.
    void discard() {
        if (m_fd >= 0) seam().close(m_fd);
        m_fd = -1;
        if (!m_temporary.empty()) seam().unlink(m_temporary.c_str());
        if (!m_temporary.empty() && !m_previous.empty()) {
            seam().unlink(m_previous.c_str());
            m_previous.clear();
        }
        m_temporary.clear();
        m_buffer.clear();
    }


    int failed(int status) {
        discard();
        m_status = status;
        return status;
    }

    void choose_mode() {
        struct stat status;
        if (m_permissions >= 0)
            m_resultMode = static_cast<mode_t>(m_permissions) & kPermissionBits;
        else if ((m_shared ? ::lstat(m_realTarget.c_str(), &status) : ::stat(m_realTarget.c_str(), &status)) == 0)
            m_resultMode = status.st_mode & kPermissionBits;
        else
            m_resultMode = kNewFileMode;
    }

    // A name made fresh (O_EXCL) at each open: nothing another user left
    // at a name can hold a save up or take its content.
    std::string temporary_template() const {
        if (m_namedTemporary) return m_realTarget + kNamedTemporarySuffix + kRandomMark + kRandomTemplate;
        const PathParts parts = split_path(m_realTarget);
        return join_path(parts.folder, temporary_prefix(parts.name) + std::to_string(::getpid()) + "." +
                                           kRandomTemplate);
    }

    int make_temporary() {
        std::string path = temporary_template();
        const int fd = seam().make_temporary(path);
        if (fd < 0)
            return failed(report_refusal(HVErrC_FileCreate, errno, HV_LOCATION,
                                         "Could not create a temporary file for %s", m_target.c_str()));
        m_fd = fd;
        m_temporary = path;
        return HVErrC_ok;
    }

    bool write_through(const char* data, size_t size) {
        if (seam().write_all(m_fd, data, size)) return true;
        failed(report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not write %s", m_target.c_str()));
        return false;
    }

    bool flush() {
        if (m_buffer.empty()) return true;
        if (!write_through(m_buffer.data(), m_buffer.size())) return false;
        m_buffer.clear();
        return true;
    }

    int report_not_open() {
        m_status = report_warning(HVErrC_FileNotOpen, HV_LOCATION, "%s is not open for saving.", m_target.c_str());
        return m_status;
    }

    // The temporary file whole on disk, then in the target's place.
    int finish() {
        if (is_error(m_status)) return m_status;
        if (m_fd < 0) return report_not_open();
        if (!flush()) return m_status;
        if (seam().change_mode(m_fd, m_resultMode) != 0)
            return failed(report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not set the permissions of %s",
                                         m_target.c_str()));
        if (m_synced && seam().sync(m_fd) != 0)
            return failed(
                report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not write %s to disk", m_target.c_str()));
        const int fd = m_fd;
        m_fd = -1;
        if (seam().close(fd) != 0)
            return failed(
                report_refusal(HVErrC_FileClose, errno, HV_LOCATION, "Could not close %s", m_target.c_str()));
        const int kept = m_keepPrevious ? keep_previous() : HVErrC_ok;
        if (is_error(kept)) return failed(kept);
        if (seam().rename(m_temporary.c_str(), m_realTarget.c_str(), m_replace) != 0)
            return failed(report_refusal(HVErrC_FileRename, errno, HV_LOCATION, "Could not rename %s to %s",
                                         m_temporary.c_str(), m_realTarget.c_str()));
        m_temporary.clear();
        m_replaced = true;
        // The file is whole in its place, but only a synced folder keeps the
        // rename through a power loss, and a folder open made only a synced
        // folder above it: until then the save has not happened.
        if (m_synced && !sync_new_entries(seam(), m_realTarget, m_existingFolder))
            return failed(report_not_on_disk(m_target));
        return HVErrC_ok;
    }

    // The target as it is now, under a fresh name (a link never replaces an
    // entry); nothing when there is no target. A hard link costs no copy;
    // where the file system makes none a copy takes the name.
    int keep_previous() {
        struct stat target;
        if (::stat(m_realTarget.c_str(), &target) != 0) return HVErrC_ok;
        for (int tries = 0; tries < kNameTries; ++tries) {
            const std::string previous = m_realTarget + kPreviousSuffix + kRandomMark + random_part();
            if (seam().link(m_realTarget.c_str(), previous.c_str()) == 0) {
                m_previous = previous;
                return HVErrC_ok;
            }
            if (errno == EEXIST) continue;
            const int status = HVSaveFile::copy_into_place(m_realTarget, previous, false);
            if (!is_error(status)) m_previous = previous;
            return status;
        }
        return report_refusal(HVErrC_FileCreate, EEXIST, HV_LOCATION, "Could not keep the previous content of %s",
                              m_target.c_str());
    }

    int take_lock(int timeoutMs) {
        const std::string path = m_realTarget + ".lock";
        std::unique_ptr<QLockFile> lock(new QLockFile(qt_path(path)));
        // Only a lock whose process is gone is stale, however long it is held.
        lock->setStaleLockTime(0);
        if (!acquire(*lock, timeoutMs)) return report_lock_failure(m_target, lock->error());
        ::chmod(path.c_str(), kNewFileMode);
        m_lock = std::move(lock);
        return HVErrC_ok;
    }
};

HVSaveFile::HVSaveFile(const std::string& target) : m_impl(new HVSaveFileImpl) {
    m_impl->m_target = target;
    m_impl->m_linkError = resolve_links(target, m_impl->m_realTarget);
}

HVSaveFile::~HVSaveFile() {
    cancel();
}

std::ostream& HVSaveFile::dump(std::ostream& out, int indent) const {
    HVDump dump("HVSaveFile", &out, indent);
    dump.add("impl->m_target", m_impl->m_target);
    dump.add("impl->m_realTarget", m_impl->m_realTarget);
    dump.add("impl->m_temporary", m_impl->m_temporary);
    dump.add("impl->m_fd", dump_text(m_impl->m_fd));
    dump.add("impl->m_permissions", mode_text(m_impl->m_permissions));
    dump.add("impl->m_replace", dump_text(m_impl->m_replace));
    dump.add("impl->m_namedTemporary", dump_text(m_impl->m_namedTemporary));
    dump.add("impl->m_keepPrevious", dump_text(m_impl->m_keepPrevious));
    dump.add("impl->m_synced", dump_text(m_impl->m_synced));
    dump.add("impl->m_previous", m_impl->m_previous);
    dump.add("impl->m_replaced", dump_text(m_impl->m_replaced));
    dump.add("impl->m_status", dump_text(m_impl->m_status));
    dump.add("impl->m_buffer", dump_text(m_impl->m_buffer.size()) + " bytes");
    dump.add("impl->m_lock", m_impl->m_lock ? "held" : "none");
    return out;
}

int HVSaveFile::lock(int timeoutMs) {
    if (m_impl->m_lock) return HVErrC_ok;
    int status = check_target(m_impl->m_target, m_impl->m_realTarget, m_impl->m_linkError, m_impl->m_shared);
    m_impl->m_existingFolder = existing_folder_of(m_impl->m_realTarget);
    if (!is_error(status)) status = make_folders_of(m_impl->m_realTarget);
    if (!is_error(status)) status = m_impl->take_lock(timeoutMs);
    return status;
}

void HVSaveFile::set_permissions(int mode) {
    m_impl->m_permissions = mode;
}

void HVSaveFile::set_replace_existing(bool replace) {
    m_impl->m_replace = replace;
}

void HVSaveFile::set_named_temporary(bool named) {
    m_impl->m_namedTemporary = named;
}

void HVSaveFile::set_keep_previous(bool keep) {
    m_impl->m_keepPrevious = keep;
}

void HVSaveFile::set_synced(bool synced) {
    m_impl->m_synced = synced;
}

void HVSaveFile::set_shared_folder(bool shared) {
    m_impl->m_shared = shared;
    m_impl->m_linkError = 0;
    if (shared)
        m_impl->m_realTarget = m_impl->m_target;
    else
        m_impl->m_linkError = resolve_links(m_impl->m_target, m_impl->m_realTarget);
}

int HVSaveFile::open() {
    if (is_open())
        return report_warning(HVErrC_FileAlreadyOpen, HV_LOCATION, "%s is already open for saving.",
                              m_impl->m_target.c_str());
    m_impl->m_status = HVErrC_ok;
    m_impl->m_buffer.clear();
    m_impl->m_previous.clear();
    m_impl->m_replaced = false;
    int status = check_target(m_impl->m_target, m_impl->m_realTarget, m_impl->m_linkError, m_impl->m_shared);
    // Folders the lock made count as made by this save.
    if (!m_impl->m_lock) m_impl->m_existingFolder = existing_folder_of(m_impl->m_realTarget);
    if (!is_error(status)) status = make_folders_of(m_impl->m_realTarget);
    if (is_error(status)) return m_impl->failed(status);
    m_impl->choose_mode();
    remove_stale_temporaries(m_impl->m_realTarget);
    return m_impl->make_temporary();
}

void HVSaveFile::write(const char* data, size_t size) {
    HVSaveFileImpl& impl = *m_impl;
    if (is_error(impl.m_status)) return;
    if (impl.m_fd < 0) {
        impl.report_not_open();
        return;
    }
    if (impl.m_buffer.size() + size < kBufferSize) {
        impl.m_buffer.append(data, size);
        return;
    }
    if (impl.flush()) impl.write_through(data, size);
}

void HVSaveFile::write(const std::string& text) {
    write(text.data(), text.size());
}

int HVSaveFile::commit() {
    const int status = m_impl->finish();
    m_impl->m_lock.reset();
    return status;
}

void HVSaveFile::cancel() {
    m_impl->discard();
    m_impl->m_status = HVErrC_ok;
    m_impl->m_lock.reset();
}

bool HVSaveFile::is_open() const {
    return m_impl->m_fd >= 0;
}

const std::string& HVSaveFile::target() const {
    return m_impl->m_target;
}

const std::string& HVSaveFile::real_target() const {
    return m_impl->m_realTarget;
}

const std::string& HVSaveFile::previous_path() const {
    return m_impl->m_previous;
}

bool HVSaveFile::kept_previous() const {
    return !m_impl->m_previous.empty();
}

std::vector<std::string> HVSaveFile::left_files(const std::string& name) {
    const PathParts parts = split_path(name);
    std::vector<std::string> left;
    DIR* folder = ::opendir(parts.folder.c_str());
    if (folder == nullptr) return left;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string found = entry->d_name;
        if (is_side_name(found, parts.name) && is_own_regular_file(::dirfd(folder), found))
            left.push_back(join_path(parts.folder, found));
    }
    ::closedir(folder);
    std::sort(left.begin(), left.end());
    return left;
}

bool HVSaveFile::replaced() const {
    return m_impl->m_replaced;
}

namespace {

int write_whole(const std::string& target, const std::string& text, bool synced, bool shared) {
    HVSaveFile save(target);
    save.set_synced(synced);
    save.set_shared_folder(shared);
    const int status = save.open();
    if (is_error(status)) return status;
    save.write(text);
    return save.commit();
}

}  // namespace

int HVSaveFile::write_file(const std::string& target, const std::string& text, bool synced) {
    return write_whole(target, text, synced, false);
}

int HVSaveFile::write_shared_file(const std::string& target, const std::string& text) {
    return write_whole(target, text, true, true);
}

namespace {

// Copies what is left of an open source into a save file of the target,
// with the source's permissions unless a mode is given.
int copy_from(int in, const std::string& source, const std::string& target, bool replace, int mode) {
    struct stat status;
    if (::fstat(in, &status) != 0)
        return report_refusal(HVErrC_FileRead, errno, HV_LOCATION, "Could not read %s", source.c_str());
    HVSaveFile save(target);
    save.set_permissions(mode >= 0 ? mode : static_cast<int>(status.st_mode & kPermissionBits));
    save.set_replace_existing(replace);
    const int opened = save.open();
    if (is_error(opened)) return opened;
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        const ssize_t got = HVIosSeam::current().read_full(in, buffer.data(), buffer.size());
        if (got < 0)
            return report_refusal(HVErrC_FileRead, errno, HV_LOCATION, "Could not read %s", source.c_str());
        save.write(buffer.data(), static_cast<size_t>(got));
        if (static_cast<size_t>(got) < buffer.size()) return save.commit();
    }
}

// The source's own permissions set to the mode, through the file itself.
int set_mode_of(HVIosSeam& seam, const std::string& source, int mode) {
    const int fd = seam.open(source.c_str(), kReadFlags | O_NOFOLLOW, 0);
    if (fd < 0) return report_refusal(HVErrC_FileOpen, errno, HV_LOCATION, "Could not open %s", source.c_str());
    const int changed = seam.change_mode(fd, static_cast<mode_t>(mode) & kPermissionBits);
    const int error = errno;
    seam.close(fd);
    errno = error;
    if (changed == 0) return HVErrC_ok;
    return report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not set the permissions of %s", source.c_str());
}

}  // namespace

int HVSaveFile::copy_into_place(const std::string& source, const std::string& target, bool replace, int mode) {
    HVIosSeam& seam = HVIosSeam::current();
    const int in = seam.open(source.c_str(), kReadFlags, 0);
    if (in < 0) return report_refusal(HVErrC_FileOpen, errno, HV_LOCATION, "Could not open %s", source.c_str());
    const int status = copy_from(in, source, target, replace, mode);
    seam.close(in);
    return status;
}

int HVSaveFile::move_into_place(const std::string& source, const std::string& target, bool replace, bool synced,
                                int mode) {
    std::string real;
    const int linkError = resolve_links(target, real);
    const int status = check_target(target, real, linkError);
    if (is_error(status)) return status;
    HVIosSeam& seam = HVIosSeam::current();
    if (mode >= 0 && is_error(set_mode_of(seam, source, mode))) return current_error_status();
    if (seam.rename(source.c_str(), real.c_str(), replace) == 0) {
        if (!synced) return HVErrC_ok;
        if (seam.sync_folder(folder_of(real)) != 0) return report_not_on_disk(target);
        if (folder_of(source) != folder_of(real) && seam.sync_folder(folder_of(source)) != 0)
            return report_not_on_disk(target);
        return HVErrC_ok;
    }
    if (errno != EXDEV)
        return report_refusal(HVErrC_FileRename, errno, HV_LOCATION, "Could not rename %s to %s", source.c_str(),
                              target.c_str());
    // Another file system cannot take a rename: the content goes over as a copy.
    const int copied = copy_into_place(source, real, replace, mode);
    if (is_error(copied)) return copied;
    if (seam.unlink(source.c_str()) != 0)
        return report_refusal(HVErrC_FileDelete, errno, HV_LOCATION, "Could not delete %s", source.c_str());
    if (seam.sync_folder(folder_of(source)) != 0) return report_not_on_disk(target);
    return HVErrC_ok;
}

namespace {

// An existing file others may read is made the user's own again.
int narrow_permissions(HVIosSeam& seam, int fd, const std::string& path) {
    struct stat status;
    if (::fstat(fd, &status) != 0 || (status.st_mode & kPermissionBits & ~kNewFileMode) == 0) return HVErrC_ok;
    if (seam.change_mode(fd, status.st_mode & kNewFileMode) == 0) return HVErrC_ok;
    return report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not set the permissions of %s", path.c_str());
}

int append_to(HVIosSeam& seam, int fd, const std::string& path, const std::string& text, bool sync) {
    const int status = narrow_permissions(seam, fd, path);
    if (is_error(status)) return status;
    if (!seam.write_all(fd, text.data(), text.size()))
        return report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not write %s", path.c_str());
    if (sync && seam.sync(fd) != 0)
        return report_refusal(HVErrC_FileWrite, errno, HV_LOCATION, "Could not write %s to disk", path.c_str());
    return HVErrC_ok;
}

// Reads until the end, or one byte past the cap. For a file of known size the text
// has room for it and one byte more, which no read goes past while the file keeps
// that size: no step moves the text.
int read_to_end(HVIosSeam& seam, int fd, const std::string& path, std::string& text, size_t maxBytes,
                std::optional<size_t> knownSize) {
    for (;;) {
        const size_t before = text.size();
        size_t chunk = std::min(kBufferSize, maxBytes - before) + 1;
        if (knownSize && before <= *knownSize) chunk = std::min(chunk, *knownSize + 1 - before);
        text.resize(before + chunk);
        const ssize_t got = seam.read_full(fd, &text[before], chunk);
        if (got < 0)
            return report_refusal(HVErrC_FileRead, errno, HV_LOCATION, "Could not read %s", path.c_str());
        text.resize(before + static_cast<size_t>(got));
        if (text.size() > maxBytes)
            return report_warning(HVErrC_FileRead, HV_LOCATION, "Could not read %s (the file is larger than %zu bytes)",
                                  path.c_str(), maxBytes);
        if (static_cast<size_t>(got) < chunk) return HVErrC_ok;
    }
}

}  // namespace

int sync_folder_of(const std::string& path) {
    return sync_new_entries(HVIosSeam::current(), path, folder_of(path)) ? HVErrC_ok : report_not_on_disk(path);
}

std::string existing_folder_of(const std::string& path) {
    std::string folder = folder_of(path);
    struct stat status;
    while (::stat(folder.c_str(), &status) != 0 && folder_of(folder) != folder) folder = folder_of(folder);
    return folder;
}

int sync_made_folders_of(const std::string& path, const std::string& existing) {
    const std::string folder = folder_of(path);
    if (folder == existing) return HVErrC_ok;
    return sync_new_entries(HVIosSeam::current(), folder, existing) ? HVErrC_ok : report_not_on_disk(path);
}

int append_private_file(const std::string& path, const std::string& text, bool sync) {
    struct stat before;
    const bool created = ::stat(path.c_str(), &before) != 0;
    // A file that is there has its folders: only a new one may need them made.
    std::string existing;
    if (created) {
        existing = existing_folder_of(path);
        const int folders = make_folders_of(path);
        if (is_error(folders)) return folders;
    }
    HVIosSeam& seam = HVIosSeam::current();
    const int fd = seam.open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return report_refusal(HVErrC_FileOpen, errno, HV_LOCATION, "Could not open %s", path.c_str());
    const int status = append_to(seam, fd, path, text, sync);
    if (seam.close(fd) != 0 && !is_error(status))
        return report_refusal(HVErrC_FileClose, errno, HV_LOCATION, "Could not close %s", path.c_str());
    if (is_error(status) || !sync || !created) return status;
    return sync_new_entries(seam, path, existing) ? HVErrC_ok : report_not_on_disk(path);
}

namespace {

// A shared folder's entry is read only when it is a regular file itself.
int check_shared_entry(int fd, const std::string& path) {
    if (fd < 0 && errno == ELOOP) return report_shared_link(path);
    struct stat status;
    if (fd >= 0 && ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode))
        return report_warning(HVErrC_FileInvalid, HV_LOCATION, "%s is not a regular file.", path.c_str());
    return HVErrC_ok;
}

int read_text_of(const std::string& path, std::string& text, size_t maxBytes, bool shared) {
    text.clear();
    HVIosSeam& seam = HVIosSeam::current();
    const int fd = seam.open(path.c_str(), shared ? kReadFlags | O_NOFOLLOW : kReadFlags, 0);
    const int refused = shared ? check_shared_entry(fd, path) : HVErrC_ok;
    if (is_error(refused)) {
        if (fd >= 0) seam.close(fd);
        return refused;
    }
    if (fd < 0 && errno == ENOENT) return HVErrC_okEndOfFile;
    if (fd < 0) return report_refusal(HVErrC_FileOpen, errno, HV_LOCATION, "Could not open %s", path.c_str());
    // A file of known size is read into room made once, not into a text grown by
    // doubling (each step a copy of what was read); a file that grows meanwhile
    // still reads whole.
    std::optional<size_t> knownSize;
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        knownSize = std::min(static_cast<size_t>(status.st_size), maxBytes);
        text.reserve(*knownSize + 1);
    }
    const int result = read_to_end(seam, fd, path, text, maxBytes, knownSize);
    seam.close(fd);
    if (is_error(result)) text.clear();
    return result;
}

}  // namespace

int read_file_text(const std::string& path, std::string& text, size_t maxBytes) {
    return read_text_of(path, text, maxBytes, false);
}

int read_shared_file_text(const std::string& path, std::string& text, size_t maxBytes) {
    return read_text_of(path, text, maxBytes, true);
}
