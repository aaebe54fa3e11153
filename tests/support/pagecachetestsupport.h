#ifndef PAGECACHETESTSUPPORT_H
#define PAGECACHETESTSUPPORT_H

#include "LibCore/fileutils/hviosseam.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <utility>

// What a power loss keeps of the work that was not synced.
enum class HVPowerLoss {
    // Nothing is lost: a plain crash of the process.
    None,
    // Every write and every name change since the last sync is gone: file
    // contents are as at their file's last sync, folders as at their last
    // folder sync.
    DropUnsynced,
    // The names made and changed reached the disk, the unsynced data did not
    // (the order a file system may write them in): every file has the content
    // of its last sync, empty when it was never synced.
    KeepNamesDropData,
};

// A model of the system's page cache for the regular files of some folders:
// it follows, from the seam's calls, which content of each file and which
// entries of each folder have been synced, and on a power loss puts the
// folders back to what the disk would hold. Files made outside the seam keep
// what they hold.
class HVPageCache {
public:
    // Takes the folder's files (none when it does not exist yet) as on disk.
    void watch(const std::string& folder);
    // Before a call that names a path: a folder seen the first time is watched
    // before the call changes it.
    void before(HVIosSeam::Call call, const char* path);
    // After a call that ran.
    void after(const HVIosSeam::Outcome& outcome);
    // Leaves in the watched folders what the disk would hold after the loss.
    void lose(HVPowerLoss loss);

private:
    // A file's identity: the inode and how often that inode number was made
    // anew by the seam, so that a reused number names a new file.
    typedef std::pair<ino_t, int> FileKey;
    typedef std::map<std::string, FileKey> Entries;

    FileKey key_of(ino_t inode) const;
    FileKey made_anew(ino_t inode);
    Entries entries_of(const std::string& folder) const;
    // The synced content of a file; false when the model never saw it.
    bool synced_content(const FileKey& key, std::string& content) const;
    void restore_folder(const std::string& folder, const Entries& entries) const;

    // Synced entries of each watched folder.
    std::map<std::string, Entries> m_folders;
    std::map<FileKey, std::string> m_synced;
    std::map<ino_t, int> m_generation;
    // Whether the file an open names was there before it.
    bool m_existed = false;
};

#endif
