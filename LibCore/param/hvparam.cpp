// The parameter store: the program's identity, the configuration files and
// command line parsed, and the user settings.
#include "LibCore/param/hvparam.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibCore/error/hvscopederrorhandler.h"
#include "LibCore/fileutils/standardfolders.h"
#include "LibCore/param/hvparamcmdline.h"
#include "LibCore/param/hvparamerrhandler.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamfile.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/secretkeys.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <mutex>
#include <ostream>
#include <sstream>

// Keeps the program's identity, its declared configuration files and command line, and one set of
// values filled from both. The files and the command line are registered first; parse then
// validates them, enters their declarations in m_params, reads the files, reads the arguments and
// applies the result to the program's variables. Afterwards settings are looked up in m_params,
// while storing one changes the user's file first and m_params second. system_value and
// set_system_value share the recursive mutex.
class HVParamImpl {
public:
    int m_argc = 0;
    // Borrowed from the caller: only the pointer is kept, so the argument array must stay alive
    // for parse and dump.
    char** m_argv = nullptr;
    std::string m_exePath;
    std::string m_programName;
    std::string m_programVersion;
    std::string m_programDesc;
    std::string m_programVendor;
    std::string m_programAuthors;
    std::string m_buildDate;
    std::string m_releaseTag;
    std::string m_buildTag;
    std::string m_manPage;
    HVParamCmdLine m_cmdLine;
    // The order of adding is the order of reading, and the first file marked as user config is the
    // one that settings are stored in.
    HVPtrArray<HVParamFile> m_configFile;
    HVParamSet m_params;
    // Settings are read off the window's thread (passes over a shared
    // folder) while the window stores others. Recursive: storing may show a
    // failure whose window reads settings again.
    mutable std::recursive_mutex m_settingsMutex;
};

namespace {
// Must equal the option name declared by system_group in hvparamcmdline.cpp, or the lookups in
// m_params would no longer reach the settings declared there.
const char* const kSystemName = "System";
const char* const kIgnoredArgument = "-extra-args";
const int kQuitSeverity = 4;
const int kShownSeverity = 2;
}  // namespace

HVParam::HVParam() : impl(new HVParamImpl) { reset(); }

HVParam::HVParam(int argc, char** argv, const std::string& name, const std::string& version,
                 const std::string& description, const std::string& vendor, const std::string& authors,
                 const std::string& buildDate, const std::string& releaseTag, const std::string& buildTag)
    : impl(new HVParamImpl) {
    reset();
    impl->m_argc = argc;
    impl->m_argv = argv;
    // Runs before the name argument is looked at, so the name derived from argv[0] is the fallback
    // and a non-empty argument replaces it.
    if (argc > 0) set_executable(argv[0]);
    if (!name.empty()) impl->m_programName = name;
    impl->m_programVersion = version;
    impl->m_programDesc = description;
    impl->m_programVendor = vendor;
    impl->m_programAuthors = authors;
    impl->m_buildDate = buildDate;
    impl->m_releaseTag = releaseTag;
    impl->m_buildTag = buildTag;
}

HVParam::~HVParam() { delete impl; }

void HVParam::reset() {
    impl->m_argc = 0;
    impl->m_argv = nullptr;
    impl->m_exePath.clear();
    impl->m_programName.clear();
    impl->m_programVersion.clear();
    impl->m_programDesc = "1.0";
    impl->m_programVendor.clear();
    impl->m_programAuthors.clear();
    impl->m_buildDate.clear();
    impl->m_releaseTag.clear();
    impl->m_buildTag.clear();
    impl->m_manPage.clear();
    impl->m_cmdLine.reset();
    impl->m_configFile.clear();
    impl->m_params.clear();
}

// Splits the path after its last slash or backslash. For "/opt/bin/tool.exe" the separator is at
// 8, the folder is "/opt/bin/" and the rest, "tool.exe", is cut at ".exe" to give "tool". A path
// without a separator gives the folder "./", and a name without ".exe" is kept whole because find
// returns npos.
void HVParam::set_executable(const std::string& path) {
    const std::string::size_type separator = path.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? "" : path.substr(0, separator + 1);
    impl->m_exePath = folder.empty() ? "./" : folder;
    // A program name that is already set survives a later call; only the folder changes then.
    if (!impl->m_programName.empty()) return;
    const std::string name = path.substr(folder.size());
    impl->m_programName = name.substr(0, name.find(".exe"));
}

const std::string& HVParam::exe_path() const { return impl->m_exePath; }
const std::string& HVParam::program_name() const { return impl->m_programName; }

std::string HVParam::user_config_path() const {
    return standard_config_dir() + "/" + impl->m_programName + ".cfg";
}

void HVParam::set_cmd_line(const HVParamCmdLine& cmdLine) { impl->m_cmdLine = cmdLine; }

void HVParam::add_config_file(const HVParamFile& file) { impl->m_configFile.add(new HVParamFile(file)); }

HVParamFile* HVParam::user_config_file() const {
    for (int i = 0; i < impl->m_configFile.size(); ++i) {
        if (impl->m_configFile.at(i)->user_config()) return impl->m_configFile.at(i);
    }
    return nullptr;
}

int HVParam::validate() const {
    if (is_error(impl->m_cmdLine.validate())) return trace_error(HV_LOCATION);
    for (int i = 0; i < impl->m_configFile.size(); ++i) {
        if (is_error(impl->m_configFile.at(i)->validate())) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::string HVParam::usage_text() const {
    std::ostringstream usage;
    impl->m_cmdLine.usage(impl->m_programName, usage);
    return usage.str();
}

int HVParam::parse(std::ostream* out) {
    // The parameter error handler is registered for the length of the parse only.
    HVScopedErrorHandler handler(new HVParamErrHandler(usage_text(), out, true, false, true, true));
    try {
        if (is_error(validate())) return trace_error(HV_LOCATION);
        // Declarations from the files and the command line enter the set before either is read,
        // because reading stores its values in this same set.
        for (int i = 0; i < impl->m_configFile.size(); ++i) impl->m_configFile.at(i)->add_to_set(impl->m_params);
        impl->m_cmdLine.add_to_set(impl->m_params);
        // HVParamBase::set_value drops values gathered from a different source, so the last reader
        // wins. The files come first to let the arguments override them.
        int status = read_config_files();
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
        status = parse_command_line();
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
    // Reached only when the files and the arguments were read without error, so a failed parse
    // returns before this step. It must also precede serve_informational, which tests flags that
    // the help and version modes were declared with.
    impl->m_params.apply();
    // With a null stream a request for help or version is not served, and the caller gets
    // HVErrC_ok instead of HVErrC_okShutdown.
    return out ? serve_informational(*out) : HVErrC_ok;
}

int HVParam::read_config_files() {
    for (int i = 0; i < impl->m_configFile.size(); ++i) {
        const int status = impl->m_configFile.at(i)->read(impl->m_params);
        if (is_error(status)) return trace_failure(status, HV_LOCATION);
    }
    return HVErrC_ok;
}

int HVParam::parse_command_line() {
    HVPtrArray<std::string> args;
    // Starts at 1 because argv[0] is the program's own path. Only the ignored word itself is
    // dropped: "tool -extra-args -v" leaves the list with "-v".
    for (int i = 1; i < impl->m_argc; ++i) {
        if (std::string(impl->m_argv[i]) != kIgnoredArgument) args.add(new std::string(impl->m_argv[i]));
    }
    const int status = impl->m_cmdLine.parse(args, impl->m_params);
    if (is_error(status)) return trace_failure(status, HV_LOCATION);
    return HVErrC_ok;
}

// Only one informational output is ever served, in this order of precedence.
int HVParam::serve_informational(std::ostream& out) const {
    if (HVParamCmdLine::show_man_page()) {
        write_man_page(out);
    } else if (HVParamCmdLine::show_help_page()) {
        out << usage_text();
    } else if (HVParamCmdLine::show_version()) {
        write_version(out);
    } else if (HVParamCmdLine::show_tag()) {
        out << impl->m_buildTag << "\n";
    } else if (HVParamCmdLine::show_release()) {
        out << impl->m_releaseTag << "\n";
    } else {
        return HVErrC_ok;
    }
    out.flush();
    // Tells the caller that the requested text has been written and the program should end, as
    // opposed to HVErrC_ok when nothing was asked for.
    return HVErrC_okShutdown;
}

std::string HVParam::copyright_line() const {
    const std::string& date = impl->m_buildDate;
    // Takes the year from the last four characters: "Jan 12 2024" has 11, so the cut starts at 7
    // and gives "2024". A shorter date gives an empty year, since the subtraction would otherwise
    // wrap around.
    const std::string year = date.size() >= 4 ? date.substr(date.size() - 4) : std::string();
    return "Copyright (c) " + year + " " + impl->m_programVendor;
}

void HVParam::write_man_page(std::ostream& out) const {
    const std::string indent(8, ' ');
    out << "NAME\n" << indent << impl->m_programName << " - " << impl->m_programDesc << "\n\n";
    out << "SYNOPSIS\n" << usage_text() << "\n";
    out << "DESCRIPTION\n\n" << impl->m_manPage << "\n";
    out << "FILES\n\n";
    for (int i = 0; i < impl->m_configFile.size(); ++i) out << "    " << impl->m_configFile.at(i)->file_name() << "\n";
    out << "\n";
    out << "AUTHORS\n" << indent << impl->m_programAuthors << "\n\n";
    out << "COPYRIGHT\n" << indent << copyright_line() << "\n\n";
    out << impl->m_programName << "  " << impl->m_programVersion << " (" << impl->m_buildTag << ") "
        << impl->m_buildDate << "\n";
}

void HVParam::write_version(std::ostream& out) const {
    out << impl->m_programName << " " << impl->m_programVersion << "\n\n";
    out << "  Build Tag:  " << impl->m_buildTag << "\n";
    out << "  Build Date: " << impl->m_buildDate << "\n\n";
    out << copyright_line() << "\n\n";
    out << "Written by " << impl->m_programAuthors << "\n";
}

std::string HVParam::system_value(const std::string& key, const std::string& defaultValue) const {
    // Held during the whole search, because set_tag_value rewrites entries in place. The result is
    // returned by value, so the caller keeps no reference into the set after the lock is released.
    const std::lock_guard<std::recursive_mutex> lock(impl->m_settingsMutex);
    const HVParamBase* system = impl->m_params.find(kSystemName);
    std::string value;
    // An entry stored with an empty value counts as found and yields an empty string; the default
    // is for a missing key only.
    if (system && system->find_tag_value(key, value)) return value;
    return defaultValue;
}

// Checks the setting, changes the file object, writes the file and then updates m_params. An "="
// is accepted in the value, since entries are split at the first one: "path=x=y" reads back as key
// "path" and value "x=y".
int HVParam::set_system_value(const std::string& key, const std::string& value) {
    const std::lock_guard<std::recursive_mutex> lock(impl->m_settingsMutex);
    HVParamFile* file = user_config_file();
    if (!file) return report_warning(HVErrC_FileNotExist, HV_LOCATION, "No user config file set.");
    // A setting is one line of the file: a line end in it would cut it short
    // and could add lines of its own, and "=" in the key would split it there.
    if (key.find_first_of("=\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) {
        return report_warning(HVErrC_ParamInvalid, HV_LOCATION, "The setting %s cannot be stored as one line.",
                              shown_value("", key).c_str());
    }
    if (is_error(file->set_tag_value(kSystemName, key, value))) return trace_error(HV_LOCATION);
    // An unmodified file is not written again. When a write failure of severity 2 or more has been
    // shown, the call ends with HVErrC_ok because the user already knows, and m_params keeps its
    // former value.
    if (file->modified() && store_in_user_file(*file) >= kShownSeverity) return HVErrC_ok;
    HVParamBase* system = impl->m_params.find(kSystemName);
    if (!system) return report_warning(HVErrC_ParamMissing, HV_LOCATION, "Could not get the system parameters.");
    // Lets system_value return the new value at once, without the file being read again.
    system->set_tag_value(key, value);
    return HVErrC_ok;
}

// Writes the user's file; a failure is shown to the user at once. Returns the
// severity shown (0 when the write succeeded).
int HVParam::store_in_user_file(HVParamFile& file) {
    int status = HVErrC_ok;
    try {
        status = file.write();
        if (is_error(status)) status = trace_failure(status, HV_LOCATION);
    } catch (const HVErrDetails&) {
        status = trace_error(HV_LOCATION);
    }
    return display_error_status(status, kQuitSeverity);
}

// An unknown name and an index out of range both give an empty string. The reference points into
// the stored values, so copy it if the parameter may be set again.
const std::string& HVParam::param_value(const std::string& name, int index) const {
    static const std::string empty;
    const HVParamBase* declaration = impl->m_params.find(name);
    return declaration ? declaration->value(index) : empty;
}

std::ostream& HVParam::dump(std::ostream& out, int indent) const {
    HVDump d("HVParam", &out, indent);
    d.add("impl->m_argc", dump_text(impl->m_argc));
    // With argc 0 and a null argv both ends of the range are equal, so the list is simply empty.
    const std::vector<std::string> arguments(impl->m_argv, impl->m_argv + impl->m_argc);
    for (const std::string& argument : shown_arguments(arguments)) d.add("impl->m_argv[i]", argument);
    d.add("impl->m_exePath", impl->m_exePath);
    d.add("impl->m_programName", impl->m_programName);
    d.add("impl->m_programVersion", impl->m_programVersion);
    d.add("impl->m_programDesc", impl->m_programDesc);
    d.add("impl->m_programVendor", impl->m_programVendor);
    d.add("impl->m_programAuthors", impl->m_programAuthors);
    d.add("impl->m_buildDate", impl->m_buildDate);
    d.add("impl->m_releaseTag", impl->m_releaseTag);
    d.add("impl->m_buildTag", impl->m_buildTag);
    d.add("impl->m_manPage", impl->m_manPage);
    for (int i = 0; i < impl->m_configFile.size(); ++i) {
        d.write_line("impl->m_configFile", i);
        impl->m_configFile.at(i)->dump(out, indent + 1);
    }
    d.write_line("impl->m_params");
    impl->m_params.dump(out, indent + 1);
    return out;
}
