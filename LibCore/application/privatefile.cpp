/*
 * Replaces or extends files that only their owner may read or write. Both public functions open
 * the file and pass the descriptor to write_and_close, which sets the mode, writes and closes.
 * Only the replacing write also syncs.
 */
#include "LibCore/application/privatefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const mode_t kUserOnly = 0600;

bool write_all(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        // A signal came before any byte was written, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Writes and closes; a failed close is a failed write.
bool write_and_close(int fd, const std::string& text, bool sync) {
    // The mode passed to open counts only for a new file; fchmod narrows an existing one before
    // text goes in.
    bool written = ::fchmod(fd, kUserOnly) == 0 && write_all(fd, text);
    if (written && sync) written = ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released after a failed write
    // too.
    return ::close(fd) == 0 && written;
}
}  // namespace

bool write_private_file(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kUserOnly);
    return fd >= 0 && write_and_close(fd, text, true);
}

bool append_private_file(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kUserOnly);
    return fd >= 0 && write_and_close(fd, text, false);
}
