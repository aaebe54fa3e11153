#include "LibDatabase/db/hvlockfile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/hvdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <ostream>

namespace {

const char* const kLockSuffix = ".dblock";

struct LockHolder {
    qint64 pid = 0;
    QString host;
    QString program;
};

bool read_holder(const QLockFile& lock, LockHolder& holder) {
    return lock.getLockInfo(&holder.pid, &holder.host, &holder.program);
}

QString qt_path(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

HVLockFile::HVLockFile() : m_lock(nullptr) {}

HVLockFile::~HVLockFile() { release(); }

std::ostream& HVLockFile::dump(std::ostream& out, int indent) const {
    HVDump d("HVLockFile", &out, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_lockFileName", m_lockFileName);
    return d.flush();
}

int HVLockFile::lock(const std::string& fileName, bool force) {
    release();
    m_fileName = fileName;
    m_lockFileName = companion_file_path(fileName) + kLockSuffix;
    if (is_error(make_directory(directory_part(m_lockFileName), true))) return trace_error(HV_LOCATION);
    m_lock = new QLockFile(qt_path(m_lockFileName));
    // Age never makes a lock stale: only a holder that is gone does.
    m_lock->setStaleLockTime(0);
    // Qt would take over a dead holder's lock by itself; without force any
    // lock file present is somebody else's, however old.
    if (!force && QFileInfo::exists(qt_path(m_lockFileName))) return HVErrC_FileOpen;
    if (m_lock->tryLock(0)) return locked();
    if (!force) return HVErrC_FileOpen;
    if (holder_is_gone() && m_lock->removeStaleLockFile() && m_lock->tryLock(0)) return locked();
    return report_warning(HVErrC_FileOpen, HV_LOCATION, "Could not lock %s", m_lockFileName.c_str());
}

int HVLockFile::unlock() {
    if (m_lock != nullptr) m_lock->unlock();
    m_fileName.clear();
    m_lockFileName.clear();
    release();
    return HVErrC_ok;
}

std::string HVLockFile::holder() const {
    LockHolder holder;
    if (m_lockFileName.empty() || !read_holder(QLockFile(qt_path(m_lockFileName)), holder))
        return std::string();
    return "process " + std::to_string(holder.pid) + " of " + holder.program.toStdString() + " on " +
           holder.host.toStdString();
}

// Only a holder known to have run on this computer, whose process no longer
// exists, is gone; a holder elsewhere or unreadable may still be at work.
bool HVLockFile::holder_is_gone() const {
    LockHolder holder;
    if (!read_holder(*m_lock, holder) || holder.pid <= 0) return false;
    if (!holder.host.isEmpty() && holder.host != QSysInfo::machineHostName()) return false;
    return ::kill(static_cast<pid_t>(holder.pid), 0) == -1 && errno == ESRCH;
}

// The lock file holds the user's pid, program and host: readable by the user only.
int HVLockFile::locked() {
    QFile::setPermissions(qt_path(m_lockFileName), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return HVErrC_ok;
}

void HVLockFile::release() {
    delete m_lock;
    m_lock = nullptr;
}
