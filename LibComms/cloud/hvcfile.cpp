// One record of a shared place's index: a data file as one computer wrote it,
// and reading its copy when it changed.
#include "LibComms/cloud/hvcfile.h"

#include "LibComms/cloud/hvcloudservice.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <ostream>
#include <sstream>

namespace {

// Keeps what is known of one computer's copy of a data file and loads that copy's text when its
// modification time moves on. The index stores only the names, the write time and the expiry; read
// times, the active flag and the pending text live in memory. A service marks a record active,
// read_if_changed() fills the pending text, and take_pending_text() hands it out once. There is no
// locking here: the service holds its own mutex around the records it shares.
const HVObjectRegistrar kRegistrar("HVCFile", &HVCFile::create);

}  // namespace

// End of time stands for "not yet"; the is_valid() checks rely on it not counting as a valid time.
HVCFile::HVCFile() : m_active(false) {
    m_lastWrite.set_end_of_time();
    m_lastRead.set_end_of_time();
    m_lastModified.set_end_of_time();
    m_expire.set_end_of_time();
    register_class();
}

// Fields are listed by hand, so a new one must be added here too, or copies such as those from the
// service's records() lose it.
HVCFile::HVCFile(const HVCFile& other)
    : HVObject(other),
      m_fileName(other.m_fileName),
      m_host(other.m_host),
      m_hostFile(other.m_hostFile),
      m_lastWrite(other.m_lastWrite),
      m_lastRead(other.m_lastRead),
      m_lastModified(other.m_lastModified),
      m_expire(other.m_expire),
      m_active(other.m_active),
      m_pendingText(other.m_pendingText) {
    register_class();
}

HVCFile::HVCFile(const std::string& fileName, const std::string& host) : HVCFile() {
    m_fileName = fileName;
    m_host = host;
    m_hostFile = host_file_name(fileName, host);
    stamp_write();
}

HVCFile::~HVCFile() = default;

int HVCFile::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVCFile>(out, source, "HVCFile");
}

void HVCFile::register_class() {
    HVObject::register_class("HVCFile", &HVCFile::create);
}

std::string HVCFile::host_file_name(const std::string& fileName, const std::string& host) {
    return host + "@" + file_name_part(fileName);
}

// Equal records give 0 both ways, so neither sorts after the other.
int HVCFile::greater(const HVCFile* a, const HVCFile* b) {
    if (a->m_host != b->m_host) return a->m_host > b->m_host ? 1 : 0;
    return a->m_fileName > b->m_fileName ? 1 : 0;
}

int HVCFile::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    HVSrlValue<HVDate> lastWrite(&m_lastWrite, -1);
    HVSrlValue<HVDate> expire(&m_expire, -1);
    if (is_error(serialise_string(in, out, prefix, "f", m_fileName, false)) ||
        is_error(serialise_string(in, out, prefix, "h", m_host, false)) ||
        is_error(serialise_value(in, out, prefix, "w", lastWrite)) ||
        is_error(serialise_value(in, out, prefix, "e", expire)) ||
        is_error(HVObject::serialise(in, out, "HVObject", version)))
        return trace_error(HV_LOCATION);
    // The copy's name is not stored but derived. Left empty, it would make the service refuse the
    // record as not plain.
    if (in) m_hostFile = host_file_name(m_fileName, m_host);
    return HVErrC_ok;
}

void HVCFile::stamp_write() {
    // One reading of the clock serves all the times, so they agree exactly; the expiry lies 604800
    // seconds, or 7 days, later.
    const HVDate now = HVDate::now();
    m_lastWrite = now;
    m_lastRead = now;
    m_lastModified = now;
    m_expire = now + HVDuration::from_seconds(kExpireSeconds);
    m_active = true;
}

void HVCFile::note_copy_time(const HVDate& modified) {
    // Only ever moves forward: with a stamp of 100, a copy time of 105 is taken, while 95 or an
    // invalid time is ignored.
    if (modified.is_valid() && modified > m_lastModified) m_lastModified = modified;
}

int HVCFile::read_if_changed(const std::string& path, size_t maxBytes) {
    // Taken before the text is read, so a write that lands during the read has a later time and is
    // picked up next time.
    const HVDate modified = file_modified_time(path);
    if (m_lastModified.is_valid() && !(modified > m_lastModified)) return HVErrC_ok;
    std::string text;
    const int status = read_text_file(path, text, maxBytes);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // A missing copy gives a status that is neither ok nor an error; the state stays as it was and
    // a later call tries again.
    if (status == HVErrC_ok) {
        // Newer text replaces any not yet taken. An empty copy leaves nothing pending, though its
        // time is still noted.
        m_pendingText.swap(text);
        m_lastModified = modified;
        m_lastRead = m_lastWrite;
    }
    return HVErrC_ok;
}

std::string HVCFile::take_pending_text() {
    // Asking for the text also activates the record, even with nothing pending, so later passes
    // read its copy.
    m_active = true;
    std::string text;
    text.swap(m_pendingText);
    return text;
}

// Makes the next read_if_changed() read whatever the copy's time is. Text not yet taken is
// dropped; the write times and the active flag stay.
void HVCFile::reset_read_state() {
    m_lastRead.set_end_of_time();
    m_lastModified.set_end_of_time();
    m_pendingText.clear();
}

bool HVCFile::same_file(const HVCFile& other) const {
    return m_fileName == other.m_fileName && m_host == other.m_host;
}

bool HVCFile::matches(const std::string& fileName, const std::string& host) const {
    return m_host == host && m_fileName == fileName;
}

// Leaves the read state alone, so merging a newer index record neither loses pending text nor
// forces a read.
void HVCFile::copy_write_times(const HVCFile& other) {
    m_lastWrite = other.m_lastWrite;
    m_expire = other.m_expire;
}

std::ostream& HVCFile::dump(std::ostream& out, int indent) const {
    {
        // The inner scope destroys this dump before the base class writes to the same stream.
        HVDump dump("HVCFile", &out, indent);
        dump.add("m_fileName", m_fileName);
        dump.add("m_host", m_host);
        dump.add("m_hostFile", m_hostFile);
        dump.add("m_lastWrite", dump_text(m_lastWrite));
        dump.add("m_lastRead", dump_text(m_lastRead));
        dump.add("m_lastModified", dump_text(m_lastModified));
        dump.add("m_expire", dump_text(m_expire));
        dump.add("m_active", m_active ? "1" : "0");
        dump.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}
