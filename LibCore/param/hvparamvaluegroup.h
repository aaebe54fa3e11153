#ifndef HVPARAMVALUEGROUP_H
#define HVPARAMVALUEGROUP_H

#include "LibCore/param/hvparamoption.h"
#include "LibCore/param/hvparamoptiongroup.h"
#include "LibCore/param/hvparamvalue.h"
#include "LibCore/ptrarray/hvptrarray.h"

#include <map>

class HVParamSet;

// A mode: one way of calling the program, selected by its name (a mode with
// the empty name is the default), with the positional values and the option
// groups valid in it.
class HVParamValueGroup : public HVParamOption {
public:
    HVParamValueGroup(const std::string& name, const std::string& description, const std::string& equivalent);
    HVParamValueGroup(const std::string& name, const std::string& description, bool* flag,
                      const std::string& equivalent);
    HVParamValueGroup(const HVParamValueGroup& other);
    HVParamValueGroup& operator=(const HVParamValueGroup& other);
    ~HVParamValueGroup() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int validate() const override;

    void add_option_group(const HVParamOptionGroup& group);
    void add_value(const HVParamValue& value);
    HVParamOption* find_option(const std::string& name) const;
    HVParamValue* find_value(const std::string& name) const;
    void add_to_set(HVParamSet& set) const;

    // Matches the remaining arguments, removing every one it consumes.
    int match(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own) const;
    void usage(const std::string& programName, std::ostream& out) const;

private:
    // How each argument may be shown in an error text (secrets masked).
    typedef std::map<const std::string*, std::string> ShownArguments;

    int match_options(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own,
                      const ShownArguments& shown) const;
    int match_values(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own) const;
    int check_required(const HVParamSet& store) const;

    HVPtrArray<HVParamValue> m_value;
    HVPtrArray<HVParamOptionGroup> m_optionGroup;
};

#endif
