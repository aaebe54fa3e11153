// The command-line parser: the modes, the common option groups, choosing the
// mode, and the help and version outputs.
#include "LibCore/param/hvparamcmdline.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamerrors.h"

#include <ostream>

// Chooses one mode from the arguments and lets it turn the rest into values. Common option groups
// must be added before the modes, since each mode receives its copies when it is added. add_to_set
// then enters the modes in the caller's set and in the parser's own, and parse fills both sets.
// The help and version flags are static, so the addresses handed to the modes stay right when a
// parser is copied.
bool HVParamCmdLine::m_showHelpPage = false;
bool HVParamCmdLine::m_showManPage = false;
bool HVParamCmdLine::m_showVersion = false;
bool HVParamCmdLine::m_showTag = false;
bool HVParamCmdLine::m_showRelease = false;

namespace {
const char* const kSystemName = "System";

// Hidden as a group and as an option. It carries the user settings that HVParam looks up under the
// same name.
HVParamOptionGroup system_group() {
    HVParamOptionGroup group("SystemGroup", "System Values");
    group.set_hidden(true);
    HVParamOption system(kSystemName, "System options", true, true, false, "");
    system.set_hidden(true);
    group.add_option(system);
    return group;
}

// Hiding keeps the mode out of the usage text only; choose_mode does not look at the hidden mark,
// so the mode can still be selected.
HVParamValueGroup hidden_mode(const std::string& name, const std::string& description, bool* flag) {
    HVParamValueGroup mode(name, description, flag, "");
    mode.set_hidden(true);
    return mode;
}
}  // namespace

HVParamCmdLine::HVParamCmdLine() { reset(); }

// Does not call reset: the System group arrives with the other parser's groups, and a reset
// afterwards would discard what was copied.
HVParamCmdLine::HVParamCmdLine(const HVParamCmdLine& other) { *this = other; }

HVParamCmdLine& HVParamCmdLine::operator=(const HVParamCmdLine& other) {
    if (this == &other) return *this;
    m_params = other.m_params;
    m_valueGroup = other.m_valueGroup;
    m_optionGroup = other.m_optionGroup;
    return *this;
}

HVParamCmdLine::~HVParamCmdLine() = default;

void HVParamCmdLine::reset() {
    m_valueGroup.clear();
    m_optionGroup.clear();
    m_params.clear();
    // Added again after the clearing, so that even an empty parser has the System group ready for
    // the first mode.
    add_option_group(system_group());
}

void HVParamCmdLine::add_group(const HVParamValueGroup& mode) {
    HVParamValueGroup* copy = new HVParamValueGroup(mode);
    // Works on the mode's copy, so the caller's object gains no groups and can be reused.
    for (int i = 0; i < m_optionGroup.size(); ++i) copy->add_option_group(*m_optionGroup.at(i));
    m_valueGroup.add(copy);
}

// Reaches only modes added from now on; those already in the list keep the groups they were given.
void HVParamCmdLine::add_option_group(const HVParamOptionGroup& group) {
    m_optionGroup.add(new HVParamOptionGroup(group));
}

void HVParamCmdLine::add_help_modes() {
    add_group(HVParamValueGroup("h", "Display this help page.", &m_showHelpPage, "help"));
    add_group(HVParamValueGroup("man", "Output the program options in man-page format.", &m_showManPage, ""));
}

void HVParamCmdLine::add_version_modes() {
    add_group(HVParamValueGroup("v", "Output the program version information.", &m_showVersion, "version"));
    add_group(hidden_mode("tag", "Show the executable tag version.", &m_showTag));
    add_group(hidden_mode("release", "Show the executable release version.", &m_showRelease));
}

void HVParamCmdLine::usage(const std::string& programName, std::ostream& out) const {
    for (int i = 0; i < m_valueGroup.size(); ++i) {
        if (!m_valueGroup.at(i)->hidden()) m_valueGroup.at(i)->usage(programName, out);
    }
}

void HVParamCmdLine::add_to_set(HVParamSet& store) {
    for (int i = 0; i < m_valueGroup.size(); ++i) {
        m_valueGroup.at(i)->add_to_set(store);
        // The parser keeps a second set of its own, which params() exposes and set_tag_value
        // updates.
        m_valueGroup.at(i)->add_to_set(m_params);
    }
}

// Searches mode by mode, options before values, and returns the declaration held by the first mode
// that has the name, or null. Other modes may hold their own copy of the same option.
HVParamBase* HVParamCmdLine::find_declared(const std::string& name) const {
    for (int i = 0; i < m_valueGroup.size(); ++i) {
        HVParamBase* option = m_valueGroup.at(i)->find_option(name);
        if (option) return option;
        HVParamBase* value = m_valueGroup.at(i)->find_value(name);
        if (value) return value;
    }
    return nullptr;
}

// The earliest argument that names a mode decides, and the first mode it names;
// without one, the default mode (empty name).
const HVParamValueGroup* HVParamCmdLine::choose_mode(HVPtrArray<std::string>& args) const {
    for (int a = 0; a < args.size(); ++a) {
        for (int m = 0; m < m_valueGroup.size(); ++m) {
            if (!m_valueGroup.at(m)->matches(*args.at(a))) continue;
            // The mode's argument is consumed, so match sees only the others. If "x" names no
            // mode, the list "x", "-v", "-h" selects the mode of "-v" and leaves "x" and "-h". The
            // loops end here, so the shifted indices do no harm.
            args.remove_at(a);
            return m_valueGroup.at(m);
        }
    }
    for (int m = 0; m < m_valueGroup.size(); ++m) {
        if (m_valueGroup.at(m)->name().empty()) return m_valueGroup.at(m);
    }
    return nullptr;
}

std::string HVParamCmdLine::mode_list_text() const {
    std::string text = "Invalid commandline - Please specify one of:\n";
    for (int m = 0; m < m_valueGroup.size(); ++m) text += "    " + m_valueGroup.at(m)->option_spec(false) + "\n";
    return text;
}

int HVParamCmdLine::parse(HVPtrArray<std::string>& args, HVParamSet& store) {
    const HVParamValueGroup* mode = choose_mode(args);
    // Reached when no argument names a mode and no mode has an empty name. The list is passed as
    // an argument to "%s", so a percent sign in it is not read as a format.
    if (!mode) return reject_params(HV_LOCATION, "%s", mode_list_text().c_str());
    // Gives the mode itself one empty value. That single entry is what makes HVParamBase::apply
    // act on it, as apply skips a declaration without values.
    store.set_value(mode->name(), "", "");
    m_params.set_value(mode->name(), "", "");
    const int status = mode->match(args, store, m_params);
    if (is_error(status)) return trace_failure(status, HV_LOCATION);
    return HVErrC_ok;
}

int HVParamCmdLine::set_tag_value(const std::string& name, const std::string& tag, const std::string& value) {
    HVParamBase* declared = find_declared(name);
    // The parser's own set is consulted only for a name that some mode declares, so an undeclared
    // name ends in the warning below.
    HVParamBase* own = declared ? m_params.find(name) : nullptr;
    if (declared) declared->set_tag_value(tag, value);
    if (own) own->set_tag_value(tag, value);
    if (!own) return report_warning(HVErrC_ParamMissing, HV_LOCATION, "Could not get the system parameters.");
    return HVErrC_ok;
}

const HVParamSet& HVParamCmdLine::params() const { return m_params; }

bool HVParamCmdLine::show_help_page() { return m_showHelpPage; }
bool HVParamCmdLine::show_man_page() { return m_showManPage; }
bool HVParamCmdLine::show_version() { return m_showVersion; }
bool HVParamCmdLine::show_tag() { return m_showTag; }
bool HVParamCmdLine::show_release() { return m_showRelease; }

int HVParamCmdLine::validate() const {
    int defaultModes = 0;
    for (int i = 0; i < m_valueGroup.size(); ++i) {
        if (is_error(m_valueGroup.at(i)->validate())) return trace_error(HV_LOCATION);
        if (m_valueGroup.at(i)->name().empty()) ++defaultModes;
    }
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        if (is_error(m_optionGroup.at(i)->validate())) return trace_error(HV_LOCATION);
    }
    // choose_mode falls back to the first mode with an empty name, so a second one could never be
    // reached as the default.
    if (defaultModes > 1) {
        return report_error(HVErrC_ParamAmbiguous, HV_LOCATION, "Greater than 1 un-flagged value group");
    }
    return HVErrC_ok;
}

std::ostream& HVParamCmdLine::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamCmdLine", &out, indent);
    d.write_line("m_params");
    m_params.dump(out, indent + 1);
    d.add("m_showHelpPage", dump_text(m_showHelpPage));
    d.add("m_showManPage", dump_text(m_showManPage));
    d.add("m_showVersion", dump_text(m_showVersion));
    for (int i = 0; i < m_valueGroup.size(); ++i) d.add("m_valueGroup", param_dump_text(*m_valueGroup.at(i)), i);
    for (int i = 0; i < m_optionGroup.size(); ++i) d.add("m_optionGroup", param_dump_text(*m_optionGroup.at(i)), i);
    return out;
}
