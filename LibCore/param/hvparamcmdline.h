#ifndef HVPARAMCMDLINE_H
#define HVPARAMCMDLINE_H

#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/hvparamvaluegroup.h"
#include "LibCore/ptrarray/hvptrarray.h"

// Turns a list of arguments into parameter values: it holds the program's
// modes, the option groups common to all of them (the hidden "System" group
// of user settings at least) and the values it took itself.
class HVParamCmdLine {
public:
    HVParamCmdLine();
    HVParamCmdLine(const HVParamCmdLine& other);
    HVParamCmdLine& operator=(const HVParamCmdLine& other);
    virtual ~HVParamCmdLine();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int validate() const;

    void reset();
    // Adds a copy of the mode with a copy of every common group present now.
    void add_group(const HVParamValueGroup& mode);
    void add_option_group(const HVParamOptionGroup& group);
    void add_help_modes();
    void add_version_modes();

    void usage(const std::string& programName, std::ostream& out) const;
    void add_to_set(HVParamSet& store);
    HVParamBase* find_declared(const std::string& name) const;
    int parse(HVPtrArray<std::string>& args, HVParamSet& store);
    int set_tag_value(const std::string& name, const std::string& tag, const std::string& value);

    const HVParamSet& params() const;

    static bool show_help_page();
    static bool show_man_page();
    static bool show_version();
    static bool show_tag();
    static bool show_release();

protected:
    HVParamSet m_params;

private:
    const HVParamValueGroup* choose_mode(HVPtrArray<std::string>& args) const;
    std::string mode_list_text() const;

    HVPtrArray<HVParamValueGroup> m_valueGroup;
    HVPtrArray<HVParamOptionGroup> m_optionGroup;

    static bool m_showHelpPage;
    static bool m_showManPage;
    static bool m_showVersion;
    static bool m_showTag;
    static bool m_showRelease;
};

#endif
