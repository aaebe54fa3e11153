// A folder's entries that match its name patterns, listed without following links.
#include "LibCore/fileutils/hvdirectory.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sstream>

namespace {

// No separators are converted here: paths come from HVFile, already cleaned, or from Qt's own
// listing.
QString qt_text(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string path_text(const QFileInfo& entry) {
    return QFile::encodeName(entry.filePath()).toStdString();
}

}  // namespace

HVDirectory::HVDirectory(const std::string& path) : HVFile(path), m_file(true) {}

HVDirectory::~HVDirectory() {}

std::ostream& HVDirectory::dump(std::ostream& out, int indent) const {
    HVDump dump("HVDirectory", &out, indent);
    dump.add("m_filter", m_filter);
    for (int i = 0; i < m_file.size(); ++i) {
        std::ostringstream child;
        m_file.at(i)->dump(child, 0);
        dump.add("m_file", child.str(), i);
    }
    dump.write_line("Base Class");
    HVFile::dump(*dump.stream(), dump.indent() + 1);
    return out;
}

bool HVDirectory::is_directory() const {
    return true;
}

int HVDirectory::scan(const std::string& filter, bool recursive) {
    m_filter = filter;
    if (is_error(rescan(recursive))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDirectory::rescan(bool recursive) {
    // The old list goes before the new one is read, so an index from an earlier scan may name
    // another entry or none. After a failure the list holds what was read until then.
    m_file.clear();
    std::vector<std::string> patterns = split_text(m_filter, ',');
    for (std::string& pattern : patterns) tidy_whitespace(pattern, true, true, true, true);
    if (is_error(read_entries(m_pathName, patterns, recursive))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVDirectory::read_entries(const std::string& folder, const std::vector<std::string>& patterns, bool recursive) {
    QStringList nameFilters;
    for (const std::string& pattern : patterns) nameFilters << QString::fromUtf8(pattern.c_str());
    const QDir dir(qt_text(folder));
    // The patterns apply to folder names as well as file names. Hidden entries are left out, since
    // QDir::Hidden is not asked for. Sorting holds within one folder only.
    const QFileInfoList entries = dir.entryInfoList(nameFilters, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link to a folder counts as a folder here, so it is listed as an HVDirectory even
        // though the recursion below does not enter it.
        if (entry.isDir())
            m_file.add(new HVDirectory(path_text(entry)));
        else
            m_file.add(new HVFile(path_text(entry)));
    }
    if (!recursive) return HVErrC_ok;
    // Linked folders are not followed: a link back up the tree would never end.
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    // These folders are listed without the patterns, so one whose own name does not match is still
    // searched. All levels add to the same flat list: with "*.txt", a folder holding x.txt and
    // b/y.txt gives x.txt, then b/y.txt, and no entry for b.
    for (const QFileInfo& sub : folders) {
        if (is_error(read_entries(path_text(sub), patterns, true))) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

HVFile* HVDirectory::file_at(int index) const {
    // An index outside the list gives null, so callers can ask without checking size first.
    if (index < 0 || index >= m_file.size()) return nullptr;
    return m_file.at(index);
}
