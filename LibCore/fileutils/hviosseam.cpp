// The I/O seam every call on the user's files goes through, the real calls
// behind it and the whole-buffer helpers.
#include "LibCore/fileutils/hviosseam.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A static inside a function is made at its first use, so the seam also works for code that runs
// while other static objects are being built. Null stands for the real seam.
std::atomic<HVIosSeam*>& installed_seam() {
    static std::atomic<HVIosSeam*> seam{nullptr};
    return seam;
}

// The base class serves as the real seam: its intercept lets every call run and its completed does
// nothing.
HVIosSeam& real_seam() {
    static HVIosSeam seam;
    return seam;
}

// A call the seam did not let run: -1 with errno for a failure, the given
// result for a skip.
template <class Result>
Result refusal(int verdict, Result skipped) {
    if (verdict < 0) return skipped;
    errno = verdict;
    return -1;
}

bool is_folder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Keeps an entry that is already at the new name. File systems without the
// flag get a second name for the file, then lose the first.
int rename_without_replacing(const char* from, const char* to) {
    // The kernel tests for an existing entry and renames in one step. A separate test before a
    // plain rename would leave a gap in which another process could create the entry.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // EINVAL comes from a file system without the flag, ENOSYS from a kernel without the call.
    // Other errors, EEXIST among them, are final.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    // If this fails the file keeps both names, and the caller sees -1 although the new name is in
    // place.
    return ::unlink(from);
}

// One folder, unless it is there; another process making it first is no failure.
bool make_one_folder(HVIosSeam& seam, const std::string& path, mode_t mode) {
    if (is_folder(path)) return true;
    if (seam.make_folder(path.c_str(), mode) == 0) return true;
    // errno is still the one from make_folder, because a seam's own notification does not disturb
    // it.
    if (errno != EEXIST) return false;
    if (is_folder(path)) return true;
    // Something other than a folder has the name; ENOTDIR tells the caller that, where EEXIST
    // would sound harmless.
    errno = ENOTDIR;
    return false;
}

}  // namespace

HVIosSeam::HVIosSeam() {}

HVIosSeam::~HVIosSeam() {}

int HVIosSeam::intercept(Call /*call*/, const char* /*path*/) {
    return 0;
}

void HVIosSeam::completed(const Outcome& /*outcome*/) {}

const char* HVIosSeam::call_name(Call call) {
    static const char* const names[] = {"open",   "make_temporary", "read",   "write",       "sync",
                                        "sync_folder", "rename",    "close",  "unlink",      "change_mode",
                                        "make_folder", "link"};
    // Indexed by the enum's value, so the table must keep the order of Call: Write is 3 and finds
    // "write". A new call needs its name at the matching place.
    return names[call];
}

template <class Result>
Result HVIosSeam::told(Call call, int fd, const char* path, const char* to, Result result) {
    // An overridden completed may make system calls of its own, and callers read errno only after
    // this returns.
    const int error = errno;
    completed(Outcome{call, fd, path, to, static_cast<ssize_t>(result)});
    errno = error;
    return result;
}

int HVIosSeam::open(const char* path, int flags, mode_t mode) {
    const int verdict = intercept(Open, path);
    if (verdict > 0) return refusal(verdict, -1);
    const int fd = ::open(path, flags, mode);
    return told(Open, fd, path, "", fd);
}

int HVIosSeam::make_temporary(std::string& pathTemplate) {
    const int verdict = intercept(MakeTemporary, pathTemplate.c_str());
    if (verdict > 0) return refusal(verdict, -1);
    // The made name is written over the X's in the caller's own string, which is how the caller
    // learns it.
    const int fd = ::mkostemp(&pathTemplate[0], O_CLOEXEC);
    return told(MakeTemporary, fd, pathTemplate.c_str(), "", fd);
}

ssize_t HVIosSeam::read(int fd, void* data, size_t size) {
    const int verdict = intercept(Read, "");
    if (verdict > 0) return refusal<ssize_t>(verdict, -1);
    return told(Read, fd, "", "", ::read(fd, data, size));
}

ssize_t HVIosSeam::write(int fd, const void* data, size_t size) {
    const int verdict = intercept(Write, "");
    // A skipped write claims the full size, so write_all finishes after one round instead of
    // trying again.
    if (verdict != 0) return refusal(verdict, static_cast<ssize_t>(size));
    return told(Write, fd, "", "", ::write(fd, data, size));
}

int HVIosSeam::sync(int fd) {
    const int verdict = intercept(Sync, "");
    if (verdict != 0) return refusal(verdict, 0);
    return told(Sync, fd, "", "", ::fsync(fd));
}

int HVIosSeam::sync_folder(const std::string& folder) {
    const int verdict = intercept(SyncFolder, folder.c_str());
    if (verdict != 0) return refusal(verdict, 0);
    // Opened and closed directly, not through the seam, so a folder sync is seen as one call.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return told(SyncFolder, -1, folder.c_str(), "", -1);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // close may change errno; the caller needs the one fsync left.
    errno = error;
    return told(SyncFolder, -1, folder.c_str(), "", synced);
}

int HVIosSeam::rename(const char* from, const char* to, bool replace) {
    const int verdict = intercept(Rename, from);
    if (verdict != 0) return refusal(verdict, 0);
    return told(Rename, -1, from, to, replace ? ::rename(from, to) : rename_without_replacing(from, to));
}

int HVIosSeam::link(const char* from, const char* to) {
    const int verdict = intercept(Link, from);
    if (verdict != 0) return refusal(verdict, 0);
    return told(Link, -1, from, to, ::link(from, to));
}

int HVIosSeam::close(int fd) {
    const int verdict = intercept(Close, "");
    // The descriptor is gone after a failed close too, as after the system's.
    const int closed = told(Close, fd, "", "", ::close(fd));
    return verdict > 0 ? refusal(verdict, -1) : closed;
}

int HVIosSeam::unlink(const char* path) {
    const int verdict = intercept(Unlink, path);
    if (verdict != 0) return refusal(verdict, 0);
    return told(Unlink, -1, path, "", ::unlink(path));
}

int HVIosSeam::change_mode(int fd, mode_t mode) {
    const int verdict = intercept(ChangeMode, "");
    if (verdict != 0) return refusal(verdict, 0);
    // fchmod sets the mode exactly, whereas the mode given when a file is created is narrowed by
    // the umask.
    return told(ChangeMode, fd, "", "", ::fchmod(fd, mode));
}

int HVIosSeam::make_folder(const char* path, mode_t mode) {
    const int verdict = intercept(MakeFolder, path);
    if (verdict != 0) return refusal(verdict, 0);
    return told(MakeFolder, -1, path, "", ::mkdir(path, mode));
}

bool HVIosSeam::write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // Taking no bytes sets no errno and would repeat forever, so it is turned into an I/O
        // error.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        // After a short write only the rest is sent: 4 of 10 bytes written leaves 6 from the fifth
        // on. A later failure does not take back what was written.
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

ssize_t HVIosSeam::read_full(int fd, char* data, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t part = read(fd, data + got, size - got);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) return -1;
        // A count below the size asked for is how callers see the end of the file. A 10-byte file
        // read into 64 bytes gives 10, then 0, and 10 is returned.
        if (part == 0) break;
        got += static_cast<size_t>(part);
    }
    return static_cast<ssize_t>(got);
}

bool HVIosSeam::make_folders(const std::string& path, mode_t mode) {
    // Starting at 1 keeps the root's '/' from giving an empty first piece. "/a/b" makes "/a", then
    // finds no further '/' and makes the whole path. Folders made before a failure stay.
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        if (!make_one_folder(*this, path.substr(0, at), mode)) return false;
        if (at == std::string::npos) return true;
    }
}

HVIosSeam& HVIosSeam::current() {
    // Looked up on every call, so an installed seam must live until another is installed and no
    // caller still holds the reference.
    HVIosSeam* seam = installed_seam().load();
    return seam != nullptr ? *seam : real_seam();
}

HVIosSeam* HVIosSeam::install(HVIosSeam* seam) {
    // Returns null when the real seam was in use, so passing the answer back to install always
    // restores the earlier state.
    return installed_seam().exchange(seam);
}
