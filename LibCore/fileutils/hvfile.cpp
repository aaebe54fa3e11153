// One file as last read from disk: path, creation and modification times, size.
#include "LibCore/fileutils/hvfile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDate/date/hvdateconvert.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <limits>
#include <utime.h>

namespace {

// Sizes of 2 GiB and more do not fit the field: they read as its largest value.
int32_t size_field(qint64 size) {
    const qint64 largest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(size < largest ? size : largest);
}

// Not every Linux file system keeps a birth time; the status change stands in.
QDateTime creation_time(const QFileInfo& info) {
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

}  // namespace

HVFile::HVFile(const std::string& path) : m_pathName(clean_path(path, true)), m_size(0) {
    refresh();
}

HVFile::HVFile(const HVFile& other)
    : m_pathName(other.m_pathName), m_created(other.m_created), m_modified(other.m_modified), m_size(other.m_size) {}

HVFile& HVFile::operator=(const HVFile& other) {
    if (this == &other) return *this;
    m_pathName = other.m_pathName;
    m_created = other.m_created;
    m_modified = other.m_modified;
    m_size = other.m_size;
    return *this;
}

HVFile::~HVFile() {}

std::ostream& HVFile::dump(std::ostream& out, int indent) const {
    HVDump dump("HVFile", &out, indent);
    dump.add("m_pathName", m_pathName);
    return out;
}

bool HVFile::is_directory() const {
    return false;
}

int HVFile::refresh() {
    const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(m_pathName)));
    if (!info.exists()) {
        m_created.set_end_of_time();
        m_modified.set_end_of_time();
        m_size = 0;
        return HVErrC_ok;
    }
    hvdate_from_qdatetime(m_created, creation_time(info));
    hvdate_from_qdatetime(m_modified, info.lastModified());
    m_size = size_field(info.size());
    return HVErrC_ok;
}

int HVFile::set_times(const HVDate& accessTime, const HVDate& modificationTime) {
    struct utimbuf times;
    times.actime = accessTime.to_unix_seconds();
    times.modtime = modificationTime.to_unix_seconds();
    ::utime(m_pathName.c_str(), &times);
    return refresh();
}

std::string HVFile::file_name() const {
    return file_name_part(m_pathName);
}
