#ifndef HVLOCKFILE_H
#define HVLOCKFILE_H

#include <iosfwd>
#include <string>

// Keeps a second process from opening a database file that is open already:
// a lock file in the database's private companion folder, named after the
// database file with ".dblock". It names its holder ("<pid>\n<program>\n
// <host>\n", as Qt's lock files do) and is never seen without that text: it
// is written whole beside its place and then put there, never replacing one.
class HVLockFile {
public:
    HVLockFile();
    virtual ~HVLockFile();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // HVErrC_ok once locked. A lock held elsewhere gives the bare value of
    // HVErrC_FileOpen (severity 0, nothing reported); with force, a lock
    // whose holder is gone or names no holder is taken over, and one whose
    // holder may be at work is refused with a warning.
    int lock(const std::string& fileName, bool force);
    // Removes the lock file this object holds. Always HVErrC_ok, also when
    // nothing was locked.
    int unlock();

    const std::string& file_name() const { return m_fileName; }
    const std::string& lock_file_name() const { return m_lockFileName; }
    // Who holds the lock file, for the user: "process <pid> of <program> on
    // <host>"; empty when the file names no holder.
    std::string holder() const;
    // After a refused lock: its holder ran on this computer and is gone, or
    // the file has named no holder for longer than the grace below.
    bool holder_is_gone() const;

    // How long a lock file that names no holder may still be in the making
    // (by a program that writes its lock after creating it).
    static const long long kUnreadableGraceSeconds;

    HVLockFile(const HVLockFile&) = delete;
    HVLockFile& operator=(const HVLockFile&) = delete;

private:
    int create();
    bool remove_stale(const std::string& judged);
    void release();

    std::string m_fileName;
    std::string m_lockFileName;
    // This object made the lock file and has not removed it.
    bool m_held;
};

#endif
