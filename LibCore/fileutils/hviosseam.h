#ifndef HVIOSSEAM_H
#define HVIOSSEAM_H

#include <string>
#include <sys/types.h>

// The I/O system seam: every open, read, write, sync, rename, link, close and
// unlink done on the user's files goes through the one installed seam, so
// tests can make any call fail (or count the calls, or model what a crash
// would leave on disk) and fuzz runs can skip the syncs.
class HVIosSeam {
public:
    enum Call { Open, MakeTemporary, Read, Write, Sync, SyncFolder, Rename, Close, Unlink, ChangeMode, MakeFolder, Link };

    HVIosSeam();
    virtual ~HVIosSeam();

    // Asked before each call with the path it acts on ("" for a call on a
    // descriptor): 0 lets it run, a positive errno value makes it fail with
    // that error, kSkip makes it succeed without doing anything (0, or the
    // whole size for a write). Open, MakeTemporary and Read give a descriptor
    // or data and a skipped Close would leak one, so these run even when asked
    // to skip.
    virtual int intercept(Call call, const char* path);
    static constexpr int kSkip = -1;

    // What a call that ran did: the descriptor it gave (open, make_temporary)
    // or acted on (-1 for a call by path), the path it named ("" for a call by
    // descriptor; the made name for make_temporary), the new name of a rename
    // or link ("" otherwise) and the system call's result (the bytes of a read
    // or write; -1 on failure, with errno set).
    struct Outcome {
        Call call;
        int fd;
        const char* path;
        const char* to;
        ssize_t result;
    };
    // Told after each call that reached the system (not after a refused or
    // skipped one), so a test can follow which file a descriptor names and
    // what is written to it. errno is kept across the notification.
    virtual void completed(const Outcome& outcome);

    // The name of a call ("open", "write", ...), for dumps and test output.
    static const char* call_name(Call call);

    // The calls, with the system calls' results and errno on failure.
    int open(const char* path, int flags, mode_t mode);
    // mkostemp over the template (its last six characters "XXXXXX"), the
    // descriptor closed on exec; the file is made 0600.
    int make_temporary(std::string& pathTemplate);
    ssize_t read(int fd, void* data, size_t size);
    ssize_t write(int fd, const void* data, size_t size);
    int sync(int fd);
    // Opens the folder, syncs it and closes it again.
    int sync_folder(const std::string& folder);
    // Without replace, an existing entry at the new name is never replaced
    // (the call fails with EEXIST).
    int rename(const char* from, const char* to, bool replace = true);
    // A second name for a file; an existing entry at the new name fails with EEXIST.
    int link(const char* from, const char* to);
    int close(int fd);
    int unlink(const char* path);
    int change_mode(int fd, mode_t mode);
    int make_folder(const char* path, mode_t mode);

    // Whole-buffer forms: loop over short transfers and EINTR; false (or -1)
    // with errno set.
    bool write_all(int fd, const char* data, size_t size);
    // Fills the buffer unless the file ends first: the bytes read, -1 on error.
    ssize_t read_full(int fd, char* data, size_t size);
    // Makes each missing folder of the path, from the root down; an existing
    // entry that is not a folder fails with ENOTDIR.
    bool make_folders(const std::string& path, mode_t mode);

    // The installed seam; the real one until another is installed.
    static HVIosSeam& current();
    // Installs a seam (not owned); null puts the real one back. Returns the
    // one installed before.
    static HVIosSeam* install(HVIosSeam* seam);

    HVIosSeam(const HVIosSeam&) = delete;
    HVIosSeam& operator=(const HVIosSeam&) = delete;

private:
    // Passes the outcome of a call that ran to completed; answers its result.
    template <class Result>
    Result told(Call call, int fd, const char* path, const char* to, Result result);
};

#endif
