// A configuration file read and written as a command line of its own, kept
// readable by the user only.
#include "LibCore/param/hvparamfile.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/fileutils/hvsavefile.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfilelines.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <cerrno>
#include <sstream>
#include <sys/stat.h>

namespace {
// A configuration file is a few kilobytes; anything near this is no
// configuration file.
const size_t kMostFileBytes = 16 << 20;
// Another copy of the program saving at the same moment finishes well within it.
const int kLockTimeoutMs = 10000;
// It may hold secrets: the user's only, whatever it was before.
const int kUserOnly = 0600;

// A path that runs through a file where a folder should be names no file,
// as a missing one does (the folder is reported when it is to be made).
bool runs_through_a_file(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) != 0 && errno == ENOTDIR;
}

// Drops the failure of a step whose result is deliberately not looked at.
void forget_failure(int status) {
    if (is_error(status)) HVError::instance()->pop_detail();
}
}  // namespace

HVParamFile::HVParamFile(const std::string& fileName, bool userConfig)
    : m_fileName(fileName), m_userConfig(userConfig), m_loadStamp(0) {}

HVParamFile::HVParamFile(const HVParamFile& other)
    : HVParamCmdLine(other), m_fileName(other.m_fileName), m_userConfig(other.m_userConfig),
      m_loadStamp(other.m_loadStamp) {}

HVParamFile& HVParamFile::operator=(const HVParamFile& other) {
    HVParamCmdLine::operator=(other);
    m_fileName = other.m_fileName;
    m_userConfig = other.m_userConfig;
    m_loadStamp = other.m_loadStamp;
    return *this;
}

HVParamFile::~HVParamFile() = default;

bool HVParamFile::user_config() const { return m_userConfig; }
const std::string& HVParamFile::file_name() const { return m_fileName; }

// A missing file is taken over from the application-data folder, where older
// versions kept it.
void HVParamFile::take_over_default_file() const {
    if (file_exists(m_fileName)) return;
    const std::string fallback = standard_app_data_dir() + "/" + file_name_part(m_fileName);
    if (!file_exists(fallback)) return;
    try {
        forget_failure(move_file(fallback, m_fileName, false, true));
    } catch (const HVErrDetails&) {
        HVError::instance()->pop_detail();
    }
}

// Only a file that does not exist has no lines: one that cannot be read is
// reported, and its settings are not taken as empty.
int HVParamFile::read(HVParamSet& store) {
    take_over_default_file();
    for (int i = 0; i < m_params.param_count(); ++i) m_params.param_at(i)->clear_values();
    if (runs_through_a_file(m_fileName)) return HVErrC_okEndOfFile;
    std::string text;
    const int status = read_file_text(m_fileName, text, kMostFileBytes);
    if (status == HVErrC_okEndOfFile) return status;
    // Told to the user as it is: which file, and the system's reason.
    if (is_error(status)) {
        set_user_message("%s", HVError::instance()->current_message(0).c_str());
        return trace_error(HV_LOCATION);
    }
    // Invalid lines are skipped and reported once at the end: the lines after
    // them still count, so that a later rewrite of the file does not lose them.
    HVParamFileLines lines(text, m_fileName);
    while (lines.next()) {
        if (lines.setting_line() && !lines.invalid()) read_setting(lines.tidied(), store);
    }
    if (lines.stopped()) return lines.status();
    m_loadStamp = HVParamBase::next_stamp();
    return lines.report_invalid_lines();
}

void HVParamFile::read_setting(const std::string& line, HVParamSet& store) {
    std::string name, value;
    split_at_char(line, '=', name, value);
    if (find_declared(name) && !value.empty()) {
        store.set_value(name, value, m_fileName);
        m_params.set_value(name, value, m_fileName);
    }
    // A user setting ("System=key=value") stays a user setting: it never gives
    // a value to an option, a value or a mode of the command line.
}

// Comments, lines without "=" and settings of undeclared names stay as they
// were; the declared settings are written from the set.
bool HVParamFile::keeps_line(const HVParamFileLines& lines) const {
    if (!lines.setting_line() || lines.invalid()) return true;
    std::string name;
    extract_until_char(lines.tidied(), name, '=', 0);
    tidy_whitespace(name, true, true, true, true);
    return find_declared(name) == nullptr;
}

// Read, merge and replace under the file's lock, so that two copies of the
// program saving at once each write a whole file. A present file that cannot
// be read whole is never replaced.
int HVParamFile::write() {
    HVSaveFile save(m_fileName);
    if (is_error(save.lock(kLockTimeoutMs))) return trace_error(HV_LOCATION);
    std::string present;
    if (is_error(read_file_text(m_fileName, present, kMostFileBytes))) return trace_error(HV_LOCATION);
    std::ostringstream content;
    HVParamFileLines lines(present, m_fileName);
    while (lines.next()) {
        if (keeps_line(lines)) content << lines.raw() << "\n";
    }
    if (lines.stopped()) return trace_failure(lines.status(), HV_LOCATION);
    for (int i = 0; i < m_params.param_count(); ++i) {
        const HVParamBase* declaration = m_params.param_at(i);
        if (!declaration->name().empty()) declaration->write_values(content);
    }
    save.set_permissions(kUserOnly);
    if (is_error(save.open())) return trace_error(HV_LOCATION);
    save.write(content.str());
    if (is_error(save.commit())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

bool HVParamFile::modified() const {
    for (int i = 0; i < m_params.param_count(); ++i) {
        if (m_params.param_at(i)->changed_since(m_loadStamp)) return true;
    }
    return false;
}

int HVParamFile::validate() const {
    if (is_error(HVParamCmdLine::validate())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

std::ostream& HVParamFile::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamFile", &out, indent);
    d.add("m_fileName", m_fileName);
    d.add("m_userConfig", dump_text(m_userConfig));
    d.write_line("Base Class");
    HVParamCmdLine::dump(out, indent + 1);
    return out;
}
