// One file of a mirrored folder with its transfer state, downloads written whole or not at all.
#include "LibComms/web/hvwebfile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibDate/date/hvduration.h"

#include <QByteArray>

// A new entry starts in step, with its own modification time as the last decision. The end of time
// stands for a store date not known yet, and the size -1 for an unknown size.
HVWebFile::HVWebFile(const HVFile& entry)
    : HVFile(entry), m_state(WebInStep), m_localSync(entry.modified_time()), m_remoteDate(HVDate::end_of_time()),
      m_remoteSize(-1),
      m_uploadFailures(0) {}

HVWebFile::~HVWebFile() {}

std::ostream& HVWebFile::dump(std::ostream& out, int indent) const {
    HVDump dump("HVWebFile", &out, indent);
    dump.add("m_state", dump_text(m_state));
    dump.add("m_id", m_id);
    dump.write_line("Base Class");
    HVFile::dump(*dump.stream(), dump.indent() + 1);
    return out;
}

int HVWebFile::mark_changed(const HVFile& entry, bool force, const HVDate& lastSync) {
    HVFile::operator=(entry);
    if (!m_localSync.is_valid() && lastSync.is_valid()) m_localSync = lastSync;
    // The second of tolerance absorbs rounded file times: with a last decision at 12:00:00, a file
    // dated 12:00:01 is unchanged and one dated 12:00:02 falls due.
    const bool changed = m_localSync.is_valid() && m_localSync < modified_time() - HVDuration::from_seconds(1);
    if (changed || force) {
        m_state = WebUploadDue;
        // Recorded when the upload falls due, so the next rescan does not count the same edit
        // again.
        m_localSync = modified_time();
    } else if (m_state == WebMissing) {
        m_state = WebInStep;
    }
    return HVErrC_ok;
}

int HVWebFile::note_remote(const std::string& id, const HVDate& remoteDate) {
    m_id = id;
    if (modified_time().is_valid()) {
        // A listing that repeats a known store date, or gives an older one, changes nothing but
        // the id. A newer date makes the download due only if it is also later than the local
        // file; without a valid local time that comparison is left out.
        if (m_remoteDate.is_valid() && !(remoteDate > m_remoteDate)) return HVErrC_ok;
        m_remoteDate = remoteDate;
        if (!(m_remoteDate > modified_time())) return HVErrC_ok;
    } else {
        m_remoteDate = remoteDate;
    }
    m_state = WebDownloadDue;
    return HVErrC_ok;
}

void HVWebFile::set_remote_content(long long size, const std::string& md5) {
    m_remoteSize = size;
    m_remoteMd5 = md5;
}

bool HVWebFile::is_remote_content(long long size, const std::string& md5) const {
    if (m_remoteSize >= 0 && size != m_remoteSize) return false;
    return m_remoteMd5.empty() || md5 == m_remoteMd5;
}

int HVWebFile::store_download(const QByteArray& bytes) {
    // Written whole or not at all: a reader of the mirror never sees half a copy,
    // and a failed write leaves the file due for download, not in step.
    if (is_error(HVSaveFile::write_file(m_pathName, bytes.toStdString()))) return trace_error(HV_LOCATION);
    if (is_error(took_download())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVWebFile::took_download() {
    m_state = WebInStep;
    if (is_error(set_times(created_time().is_valid() ? created_time() : m_remoteDate, m_remoteDate)))
        return trace_error(HV_LOCATION);
    // Taken after set_times(), so that the next rescan compares the file with its new date and
    // does not send the download back as a local edit.
    m_localSync = modified_time();
    return HVErrC_ok;
}

void HVWebFile::set_aside() {
    m_state = WebInStep;
    // Without this, note_remote() would find the same store date no newer than the one it knows
    // and would not make the download due again.
    m_remoteDate = HVDate::end_of_time();
}

int HVWebFile::set_downloading() {
    m_state = WebDownloading;
    return HVErrC_ok;
}

void HVWebFile::set_missing(bool missing) {
    // Only a file in step can become missing. One with a transfer due or running keeps its state,
    // and so survives the clean-up at the end of a rescan.
    if (missing && m_state == WebInStep)
        m_state = WebMissing;
    else if (!missing && m_state == WebMissing)
        m_state = WebInStep;
}
