// The page cache model: which file contents and folder entries are synced, and what a power
// loss puts back.
#include "tests/support/pagecachetestsupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two maps hold what counts as on disk: the entries of each watched folder and the content of each
// file, joined by a key of inode and generation. A call with a path is announced through before(),
// which takes stock ahead of the change, and a finished one through after(), which moves the maps
// forward on a sync. lose() then writes the recorded state back over the real files.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // A file directly under the root, such as "/a", has its slash at 0, where the cut would give
    // an empty name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The whole content behind an open descriptor, or of a path; false when it
// cannot be read. Raw calls: the model must not see its own reads.
bool read_all(const std::string& path, std::string& content) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    content.clear();
    char buffer[16384];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    // A read ends with 0 at the end of the file and below 0 on an error, when content may hold a
    // first part.
    return got == 0;
}

void write_all(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < content.size()) {
        // A write may take fewer bytes than offered, so the loop goes on from what was taken.
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    ::close(fd);
}

// Opening this path starts a new read at offset 0, which leaves the caller's own file position
// alone and works after the file was renamed.
std::string descriptor_path(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

// An inode the seam never made has generation 0, so the first file made through it, generation 1,
// gets a key of its own.
HVPageCache::FileKey HVPageCache::key_of(ino_t inode) const {
    const auto found = m_generation.find(inode);
    return FileKey(inode, found == m_generation.end() ? 0 : found->second);
}

// The new file starts with empty synced content. The old key stays in the map, so a deleted file
// whose inode number is reused can still be brought back with its own content.
HVPageCache::FileKey HVPageCache::made_anew(ino_t inode) {
    const FileKey key(inode, ++m_generation[inode]);
    m_synced[key] = std::string();
    return key;
}

HVPageCache::Entries HVPageCache::entries_of(const std::string& folder) const {
    Entries entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat status;
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            entries[entry->d_name] = key_of(status.st_ino);
    }
    ::closedir(dir);
    return entries;
}

bool HVPageCache::synced_content(const FileKey& key, std::string& content) const {
    const auto found = m_synced.find(key);
    if (found == m_synced.end()) return false;
    content = found->second;
    return true;
}

void HVPageCache::watch(const std::string& folder) {
    // Taking stock a second time would count unsynced changes as being on disk.
    if (m_folders.count(folder) != 0) return;
    const Entries entries = entries_of(folder);
    for (const auto& entry : entries) read_all(folder + "/" + entry.first, m_synced[entry.second]);
    m_folders[folder] = entries;
}

void HVPageCache::before(HVIosSeam::Call call, const char* path) {
    if (path == nullptr || *path == '\0') return;
    watch(folder_of(path));
    if (call == HVIosSeam::SyncFolder || call == HVIosSeam::MakeFolder) watch(path);
    struct stat status;
    // This must be asked before the open runs, since afterwards a file just created looks like one
    // that was there.
    if (call == HVIosSeam::Open) m_existed = ::lstat(path, &status) == 0;
}

void HVPageCache::after(const HVIosSeam::Outcome& outcome) {
    if (outcome.result < 0) return;
    struct stat status;
    switch (outcome.call) {
        case HVIosSeam::Open:
        case HVIosSeam::MakeTemporary:
            // An existing file keeps its synced content even when the open truncates it, because
            // the truncation is not synced yet.
            if ((outcome.call == HVIosSeam::MakeTemporary || !m_existed) && ::fstat(outcome.fd, &status) == 0)
                made_anew(status.st_ino);
            break;
        case HVIosSeam::Sync:
            if (::fstat(outcome.fd, &status) == 0)
                read_all(descriptor_path(outcome.fd), m_synced[key_of(status.st_ino)]);
            break;
        case HVIosSeam::SyncFolder:
            // Only the names are taken over; the content of the files waits for their own sync.
            m_folders[outcome.path] = entries_of(outcome.path);
            break;
        default:
            break;
    }
}

void HVPageCache::restore_folder(const std::string& folder, const Entries& entries) const {
    // Names that were not synced go first. After an unsynced rename of "t" over "d", "t" is not
    // brought back unless it was synced, and "d" gets its old content below.
    for (const auto& entry : entries_of(folder))
        if (entries.count(entry.first) == 0) ::unlink((folder + "/" + entry.first).c_str());
    for (const auto& entry : entries) {
        std::string content;
        if (synced_content(entry.second, content)) write_all(folder + "/" + entry.first, content);
    }
}

void HVPageCache::lose(HVPowerLoss loss) {
    if (loss == HVPowerLoss::None) return;
    // With the current entries passed in, no name is removed or brought back and only the contents
    // return to their last sync.
    for (const auto& folder : m_folders)
        restore_folder(folder.first, loss == HVPowerLoss::DropUnsynced ? folder.second : entries_of(folder.first));
}
