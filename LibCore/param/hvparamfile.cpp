#include "LibCore/param/hvparamfile.h"

#include "LibCore/application/hvapplication.h"
#include "LibCore/application/privatefile.h"
#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/whitespace.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {
std::string tidied(const std::string& line) {
    std::string text = line;
    tidy_whitespace(text, true, true, true, true);
    return text;
}

// A setting line begins with a letter; every other line is a comment.
bool is_setting_line(const std::string& tidiedLine) {
    return !tidiedLine.empty() && std::isalpha(static_cast<unsigned char>(tidiedLine[0]));
}

int report_invalid_line(const std::string& line, const std::string& fileName, int number) {
    return report_user_error(HVErrC_ParamInvalid, HV_LOCATION, "Invalid line %s in %s:%d", line.c_str(),
                             fileName.c_str(), number);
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
    const std::string fallback = HVApplication::app_data_dir() + "/" + file_name_part(m_fileName);
    if (!file_exists(fallback)) return;
    try {
        forget_failure(move_file(fallback, m_fileName, false, true));
    } catch (const HVErrDetails&) {
        HVError::instance()->pop_detail();
    }
}

int HVParamFile::read(HVParamSet& store) {
    take_over_default_file();
    for (int i = 0; i < m_params.param_count(); ++i) m_params.param_at(i)->clear_values();
    std::ifstream in(m_fileName);
    if (!in) return HVErrC_okEndOfFile;
    // A bad line is reported and skipped: the lines after it still count, so
    // that a later rewrite of the file does not lose them.
    int result = HVErrC_ok;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const int status = read_line(line, number, store);
        if (is_error(status) && !is_error(result)) result = status;
    }
    m_loadStamp = HVParamBase::next_stamp();
    return result;
}

int HVParamFile::read_line(const std::string& line, int number, HVParamSet& store) {
    const std::string text = tidied(line);
    if (!is_setting_line(text)) return HVErrC_ok;
    std::string name, value;
    split_at_char(text, '=', name, value);
    if (name.empty()) return report_invalid_line(text, m_fileName, number);
    if (find_declared(name) && !value.empty()) {
        store.set_value(name, value, m_fileName);
        m_params.set_value(name, value, m_fileName);
    }
    // A user setting ("System=key=value") stays a user setting: it never gives
    // a value to an option, a value or a mode of the command line.
    return HVErrC_ok;
}

// Comments, lines without "=" and settings of undeclared names stay as they
// were; the declared settings are written from the set.
bool HVParamFile::keeps_line(const std::string& line) const {
    const std::string text = tidied(line);
    if (!is_setting_line(text)) return true;
    std::string name;
    const int equals = extract_until_char(text, name, '=', 0);
    if (equals >= static_cast<int>(text.size())) return true;
    return find_declared(tidied(name)) == nullptr;
}

int HVParamFile::write() {
    std::ostringstream content;
    std::ifstream present(m_fileName);
    std::string line;
    while (present && std::getline(present, line)) {
        if (keeps_line(line)) content << line << "\n";
    }
    present.close();
    for (int i = 0; i < m_params.param_count(); ++i) {
        const HVParamBase* declaration = m_params.param_at(i);
        if (!declaration->name().empty()) declaration->write_values(content);
    }
    const std::string temporary = m_fileName + ".tmp";
    if (!write_private_file(temporary, content.str())) {
        return report_warning(HVErrC_FileCreate, HV_LOCATION, "Could not create the file %s", temporary.c_str());
    }
    try {
        if (is_error(move_file(temporary, m_fileName, true, true))) return trace_error(HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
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
