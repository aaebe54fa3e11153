/*
 * Holds an ordered list of options that a mode of the program offers as one block. The list is
 * filled first with copies of declared options. After that it answers lookups by name while
 * arguments are matched, passes its declarations to a value set and prints its own part of the
 * usage text.
 */
#ifndef HVPARAMOPTIONGROUP_H
#define HVPARAMOPTIONGROUP_H

#include "LibCore/param/hvparambase.h"
#include "LibCore/param/hvparamoption.h"
#include "LibCore/ptrarray/hvptrarray.h"

class HVParamSet;

// A named list of options, offered together by the modes that hold the group.
class HVParamOptionGroup : public HVParamBase {
public:
    HVParamOptionGroup(const std::string& name, const std::string& description);
    HVParamOptionGroup(const HVParamOptionGroup& other);
    HVParamOptionGroup& operator=(const HVParamOptionGroup& other);
    ~HVParamOptionGroup() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int validate() const override;

    void add_option(const HVParamOption& option);
    int option_count() const;
    HVParamOption* option(int index) const;
    HVParamOption* find_option(const std::string& name) const;
    void add_to_set(HVParamSet& set) const;
    void usage(std::ostream& out) const;

private:
    HVPtrArray<HVParamOption> m_option;
};

#endif
