#ifndef HVDBFILESTORE_H
#define HVDBFILESTORE_H

#include "LibDatabase/db/hvdbpart.h"
#include "LibDate/date/hvdate.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// A database's files on disk other than its journal: the main file and the
// identity it had when it was last read or written whole, the ".new-" and
// ".old-" files of a save under way (and what an open does with them when a
// save never finished), the numbered backups in the private companion folder,
// snapshots, and the last-known-good copy. Every file is written through the
// save file and its I/O seam. The main file's path is given to each call of
// the store itself; the database's own operations below name its files,
// take and restore its snapshots, and keep the settings that steer saving.
class HVDBFileStore : public HVDBPart {
public:
    // Backups kept when the settings name no number.
    static constexpr int kDefaultBackups = 5;

    HVDBFileStore();
    std::ostream& dump(std::ostream& out, int indent) const;

    // The private companion folder's path for a file, followed by the
    // file's name: every per-database file but ".new", ".old" and the
    // ".Ver" copy is this followed by its ending.
    static std::string companion_path(const std::string& file);
    // The file a link names (any other path as it is) followed by ending:
    // a save through a link writes beside the file the link names.
    static std::string beside_path(const std::string& file, const std::string& ending);
    // A save through a link writes beside the file the link names: its
    // temporary and the previous content it keeps are these names followed
    // by "-" and a random part (as earlier releases left them, the names
    // alone); a left temporary is kept aside after new_file_path.
    static std::string new_file_path(const std::string& file);
    static std::string old_file_path(const std::string& file);
    // What saves cut short left beside the file: the user's own regular
    // files at those names (HVSaveFile::left_files).
    static std::vector<std::string> left_new_files(const std::string& file);
    static std::vector<std::string> left_old_files(const std::string& file);
    static std::string backup_path(const std::string& file, int number);
    static std::string last_known_good_path(const std::string& file);
    // Moves the file to the first free ".bad" name beside it: recovery data
    // that cannot be used now is never deleted.
    static int keep_aside(const std::string& file, std::string& kept);
    // The same at the first free ".bad" name after the name given.
    static int keep_aside_as(const std::string& file, const std::string& name, std::string& kept);
    // Deletes the file through the I/O seam; one that is not there is fine.
    static int remove(const std::string& path);

    // The main file as it is on disk now, taken as the one last read or
    // written whole when the database's full-write mark was counter.
    void remember_identity(const std::string& file, int counter);
    // The user chose a file to write whatever lies there.
    void forget_identity();
    // The identity is of this file and of the data in memory as last read or
    // written whole.
    bool identity_known(const std::string& file, int counter) const;
    // The identity is known, and the file on disk is no longer the one it
    // names: another program replaced, cut or removed it.
    bool changed_underneath(const std::string& file, int counter) const;
    // About the size of the main text, for the buffer that builds it.
    std::size_t text_size_hint() const;
    // A main file that another program replaced, cut or removed since it was
    // last read or written here, or that the user made read-only, is refused:
    // the data stays in memory, still to be saved.
    int check_replaceable(const std::string& file, int counter) const;

    // The whole text replaces the main file: a fresh ".new-" file written and
    // synced, the previous content kept under a fresh ".old-" name, the new
    // file renamed over the file, the
    // folder synced. beforeRename runs once the new text is written and
    // before the file is touched; a failure there leaves the file as it was.
    // A file changed underneath (check_replaceable) before beforeRename runs,
    // or by the rename, is left as it is.
    // After the rename the file's identity is taken at counter.
    int write_main_file(const std::string& file, const std::string& text, int counter,
                        const std::function<int()>& beforeRename);
    // The last write kept the previous content.
    bool kept_previous() const { return !m_previous.empty(); }
    // A write that could not be read back: the previous content goes back
    // in place, when there was one.
    int put_previous_back(const std::string& file, int counter);
    // The previous content becomes the newest backup, the older ones moved
    // up by one, at most once in two hours (a snapshot always); otherwise it
    // is dropped. The data is saved by then: a failure says so.
    int keep_previous(const std::string& file, const HVDate& now);

    // readBack loads the written file; only when it can is the file copied
    // to the last-known-good copy of mainFile.
    int keep_last_known_good(const std::string& written, const std::string& mainFile,
                             const std::function<int()>& readBack);

    // A left ".new" file is the text of a save that never finished: it goes
    // when held says the main file and its session hold all it holds, else
    // it is kept aside as ".new.bad". A left ".old" file goes.
    int retire_left_files(const std::string& file, const std::function<bool(const std::string&)>& held);

    int backup_count() const { return m_backupCount; }
    void set_backup_count(int count) { m_backupCount = count; }
    // The next save rotates whenever it comes.
    void restart_backup_interval();
    // A save writes even when nothing changed.
    bool forced_write() const { return m_forceFullWrite; }

    // While one lives, saves write even when nothing changed; the flag is as
    // before when it ends.
    class ForcedWrite {
    public:
        explicit ForcedWrite(HVDBFileStore& store);
        ~ForcedWrite();
        ForcedWrite(const ForcedWrite&) = delete;
        ForcedWrite& operator=(const ForcedWrite&) = delete;

    private:
        HVDBFileStore& m_store;
        const bool m_forced;
    };

    // While one lives, saves write even when nothing changed and rotate the
    // file they replace into the newest backup, also when none are kept; it
    // puts the count back when it ends, and the next save rotates as well.
    class SnapshotScope {
    public:
        explicit SnapshotScope(HVDBFileStore& store);
        ~SnapshotScope();
        SnapshotScope(const SnapshotScope&) = delete;
        SnapshotScope& operator=(const SnapshotScope&) = delete;

    private:
        HVDBFileStore& m_store;
        const int m_backupCount;
        ForcedWrite m_forced;
    };

    // The database's main file is now fileName, and its journal beside it.
    int set_file_names(const std::string& fileName);
    // Whether the window saves on its own; kept in the settings.
    bool auto_save() const;
    void set_auto_save(bool on);
    // A full save of the database that writes and rotates whatever the
    // settings say.
    int take_snapshot(bool allLinks);
    // The snapshot file takes the database file's place and is loaded; the
    // data before is exported to safetyCopy first and put back when that fails.
    int restore_snapshot(const std::string& snapshotFile, std::string& safetyCopy);
    // The database's file fileName, read back into a scratch database of
    // appType, becomes the last-known-good copy when it reads.
    int keep_last_known_good(const std::string& fileName, const std::string& appType);

    HVDBFileStore(const HVDBFileStore&) = delete;
    HVDBFileStore& operator=(const HVDBFileStore&) = delete;

private:
    // The main file (links followed) as last read or written.
    struct Identity {
        std::string path;
        int counter = -1;
        long long device = -1;
        long long inode = -1;
        long long size = -1;
        long long modifiedNs = -1;
    };
    static bool identity_of(const std::string& path, Identity& identity);
    bool backup_due(const HVDate& now) const;
    int rotate_backups(const std::string& file, int count);

    Identity m_identity;
    // The ".old" the last write kept; empty once it is kept or dropped.
    std::string m_previous;
    int m_backupCount;
    HVDate m_lastBackup;
    bool m_forceFullWrite = false;
    // The last refresh of the last-known-good copy failed, and was said.
    bool m_lastKnownGoodFailed = false;
};

#endif
