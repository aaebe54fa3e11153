#ifndef HVSAVEFILE_H
#define HVSAVEFILE_H

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

struct HVSaveFileImpl;

// Replaces a file whole or not at all. The new content goes to a temporary
// file beside the target (a hidden name after the target's, or target +
// ".new-" and a random part), made fresh at each open, which commit syncs and
// renames over the target, then syncs the folder; when asked, the previous
// content is kept first under a fresh name, target + ".old-" and a random
// part. Until commit the target is untouched; a failed step leaves it as it
// was and removes the temporary file (and the previous content it kept). A
// symlinked target is resolved and the link kept; in a folder others can
// write to (sticky, group or world writable, or another user's) only the
// user's own link is followed, and only to a file of the user's own (in a
// shared folder no link at all: see set_shared_folder). A folder (or any
// other entry that is not a regular file) is refused. An existing
// target keeps its permissions, a new one is made 0600 (missing folders
// 0700). Every call goes through HVIosSeam; failures are warnings that carry
// the system's reason. Paths are the platform's ('/' separates folders).
class HVSaveFile {
public:
    explicit HVSaveFile(const std::string& target);
    // An uncommitted save is cancelled.
    ~HVSaveFile();
    std::ostream& dump(std::ostream& out, int indent) const;

    // For read-merge-write: holds a lock file beside the target (QLockFile)
    // until commit, cancel or destruction. Call before reading the target.
    // A negative timeout waits as long as it takes.
    int lock(int timeoutMs);
    // Permissions of the result instead of the target's own (copies keep
    // their source's).
    void set_permissions(int mode);
    // With false, commit fails instead of replacing a file that is at the
    // target by then.
    void set_replace_existing(bool replace);
    // The temporary is named after the real target (".new-" and a random
    // part) instead of hidden, so a save cut short leaves it where the next
    // open of the target looks for it (left_files).
    void set_named_temporary(bool named);
    // Commit keeps the target's content as it is at previous_path() (a hard
    // link, else a copy, under a name no entry had) before the new content
    // takes its place, so the target is never absent.
    void set_keep_previous(bool keep);

    // With false, commit syncs neither the file nor its folder: for a scratch
    // file that only this run reads back and no run after a crash relies on.
    // The rename still puts the whole new content in place at once.
    void set_synced(bool synced);

    // For a folder other people can write to: no link is followed. A link at
    // the target (dangling or not), like any entry that is not a regular
    // file, is refused and left as it is; the new content only ever goes to
    // a temporary file of this save's own, renamed over the target.
    void set_shared_folder(bool shared);

    // Makes the temporary file; stale temporaries of this target left by
    // killed saves are removed first.
    int open();
    // Buffered; the first failure is remembered and returned by commit.
    void write(const char* data, size_t size);
    void write(const std::string& text);
    int commit();
    void cancel();

    bool is_open() const;
    const std::string& target() const;
    // The file that is really replaced (links resolved).
    const std::string& real_target() const;
    // Where the last commit kept the previous content ("" when it did not:
    // there was no target).
    const std::string& previous_path() const;
    bool kept_previous() const;
    // The last commit renamed the new content over the target: also when it
    // failed after, because the folder could not be synced.
    bool replaced() const;

    // The side files that saves cut short left beside a real target: for name
    // = target + ".new" its named temporaries, for target + ".old" its kept
    // previous contents, each at the name itself (as earlier releases made
    // them) or the name, "-" and a random part. Only regular files of the
    // user's own count; sorted.
    static std::vector<std::string> left_files(const std::string& name);

    // The whole text as the file's new content (synced unless asked not to).
    static int write_file(const std::string& target, const std::string& text, bool synced = true);
    // The same in a folder other people can write to (set_shared_folder).
    static int write_shared_file(const std::string& target, const std::string& text);
    // The source's content and permissions (or the mode given) as the
    // target's new content.
    static int copy_into_place(const std::string& source, const std::string& target, bool replace = true,
                               int mode = -1);
    // Renames the source over the target in one step (a copy through a save
    // file when they lie on different file systems), then syncs both folders
    // unless asked not to: a caller moving several files within one folder
    // syncs it once, with its last move. A mode given is the source's before
    // it takes the target's name.
    static int move_into_place(const std::string& source, const std::string& target, bool replace = true,
                               bool synced = true, int mode = -1);

    HVSaveFile(const HVSaveFile&) = delete;
    HVSaveFile& operator=(const HVSaveFile&) = delete;

private:
    std::unique_ptr<HVSaveFileImpl> m_impl;
};

// Appends the text to a file of the user's, making it 0600 when missing (its
// missing folders 0700); an existing file wider than 0600 is narrowed. With
// sync, the text is on disk when the call returns. Failures are warnings
// that carry the system's reason.
int append_private_file(const std::string& path, const std::string& text, bool sync = false);
// Syncs the folder holding the path, so that a file made there without a
// sync keeps its name after a power loss. A failure is a warning.
int sync_folder_of(const std::string& path);
// The nearest folder of the path that is there: the one that folders made
// for the path go in.
std::string existing_folder_of(const std::string& path);
// Folders made for the path, below existing (existing_folder_of before they
// were made), keep their names after a power loss only once the folder that
// names each is synced: syncs each of those, from the one holding the path's
// folder up to existing. A failure is a warning.
int sync_made_folders_of(const std::string& path, const std::string& existing);

// Reads a whole file into text. HVErrC_okEndOfFile (nothing reported) when
// it does not exist; any other failure, or a file larger than maxBytes, is
// reported as a warning with the system's reason, and text is left empty.
// A pipe is read without waiting for a writer.
int read_file_text(const std::string& path, std::string& text, size_t maxBytes);
// As read_file_text, for a folder other people can write to: a link is not
// followed and only a regular file is read (a link, pipe or device is
// refused with a warning of HVErrC_FileInvalid), so nothing waits for a writer.
int read_shared_file_text(const std::string& path, std::string& text, size_t maxBytes);

#endif
