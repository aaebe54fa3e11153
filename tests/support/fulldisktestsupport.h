#ifndef FULLDISKTESTSUPPORT_H
#define FULLDISKTESTSUPPORT_H

#include "tests/support/childprocesstestsupport.h"
#include "tests/support/hometestsupport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace hvtest {

// Sets an environment variable for its lifetime.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (m_had) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue() {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had;
};

// A real full disk: a tiny tmpfs mounted for the test's lifetime, which also
// holds the companion files (XDG_DATA_HOME points into it). Mounting needs
// root; without it (or when the system refuses) skip_reason() says why.
class FullDisk {
public:
    explicit FullDisk(const std::string& name, const char* size = "64k") {
        if (!running_as_root()) {
            m_skip = "a full disk needs root to mount a tmpfs; running as uid " + std::to_string(::geteuid());
            return;
        }
        m_mount = fresh_dir(name);
        const std::string options = std::string("size=") + size + ",mode=0700";
        if (::mount("tmpfs", m_mount.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            m_skip = std::string("the system refused to mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        m_data.reset(new EnvironmentValue("XDG_DATA_HOME", m_mount + "/data"));
    }
    ~FullDisk() {
        m_data.reset();
        if (m_mounted) ::umount2(m_mount.c_str(), MNT_DETACH);
    }

    // Empty once the disk is mounted.
    const std::string& skip_reason() const { return m_skip; }
    const std::string& folder() const { return m_mount; }

    // Writes to a file of its own until the disk is full; false when it never fills.
    bool fill() const {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'f');
        bool full = false;
        for (int n = 0; n < 1024 && !full; ++n) full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
        for (int n = 0; n < 4096 && full; ++n)
            if (::write(fd, "f", 1) < 0) break;
        ::close(fd);
        return full;
    }
    // Makes room again.
    bool empty() const { return ::unlink(filler().c_str()) == 0; }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    std::string filler() const { return m_mount + "/filler"; }

    std::string m_mount;
    std::string m_skip;
    bool m_mounted = false;
    std::unique_ptr<EnvironmentValue> m_data;
};

}  // namespace hvtest

#endif
