#ifndef HVLOCKFILE_H
#define HVLOCKFILE_H

#include <iosfwd>
#include <string>

class QLockFile;

// Keeps a second process from opening a database file that is open already:
// an operating-system lock file in the database's private companion folder,
// named after the database file with ".dblock".
class HVLockFile {
public:
    HVLockFile();
    virtual ~HVLockFile();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // HVErrC_ok once locked. A lock held elsewhere gives the bare value of
    // HVErrC_FileOpen (severity 0, nothing reported); with force, a lock whose
    // process is gone from this computer is taken over, and a live one is
    // refused with a warning.
    int lock(const std::string& fileName, bool force);
    // Always HVErrC_ok, also when nothing was locked.
    int unlock();

    const std::string& file_name() const { return m_fileName; }
    const std::string& lock_file_name() const { return m_lockFileName; }
    // Who holds the lock file, for the user: "process <pid> of <program> on
    // <host>"; empty when the file names no holder.
    std::string holder() const;
    // After a refused lock: its holder ran on this computer and is gone.
    bool holder_is_gone() const;

    HVLockFile(const HVLockFile&) = delete;
    HVLockFile& operator=(const HVLockFile&) = delete;

private:
    int locked();
    void release();

    std::string m_fileName;
    std::string m_lockFileName;
    QLockFile* m_lock;
};

#endif
