// A named list of options offered together by the modes that hold it.
#include "LibCore/param/hvparamoptiongroup.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamset.h"

#include <ostream>

HVParamOptionGroup::HVParamOptionGroup(const std::string& name, const std::string& description)
    : HVParamBase(name, description, false, false), m_option(true) {}

HVParamOptionGroup::HVParamOptionGroup(const HVParamOptionGroup& other)
    : HVParamBase(other), m_option(true) {
    m_option = other.m_option;
}

HVParamOptionGroup& HVParamOptionGroup::operator=(const HVParamOptionGroup& other) {
    HVParamBase::operator=(other);
    m_option = other.m_option;
    return *this;
}

HVParamOptionGroup::~HVParamOptionGroup() = default;

// The group stores a heap copy of its own, so the caller may pass a temporary.
void HVParamOptionGroup::add_option(const HVParamOption& option) { m_option.add(new HVParamOption(option)); }

int HVParamOptionGroup::option_count() const { return m_option.size(); }

// An index outside 0 to option_count() - 1 gives null and does not reach the array.
HVParamOption* HVParamOptionGroup::option(int index) const {
    if (index < 0 || index >= option_count()) return nullptr;
    return m_option.at(index);
}

// The comparison is exact, case included. If two options share a name, the one added first is
// found, which agrees with HVParamSet::add keeping the first declaration.
HVParamOption* HVParamOptionGroup::find_option(const std::string& name) const {
    for (int i = 0; i < option_count(); ++i) {
        if (m_option.at(i)->name() == name) return m_option.at(i);
    }
    return nullptr;
}

// The set skips names it already holds, so an option offered by several groups or modes ends up
// with one entry there.
void HVParamOptionGroup::add_to_set(HVParamSet& set) const {
    for (int i = 0; i < option_count(); ++i) set.add(*m_option.at(i));
}

// Hidden options are left out of the list, but the heading and the closing empty line are printed
// even if no option remains. Leaving out a whole hidden group is up to the caller.
void HVParamOptionGroup::usage(std::ostream& out) const {
    out << "  " << name() << " options:\n\n";
    for (int i = 0; i < option_count(); ++i) {
        const HVParamOption* opt = m_option.at(i);
        if (!opt->hidden()) out << opt->usage_line("   ", 25, "  ") << "\n";
    }
    out << "\n";
}

// The group's own declaration is checked before its options, and the first failure ends the check,
// so later options may be unchecked when an error comes back.
int HVParamOptionGroup::validate() const {
    int status = HVParamBase::validate();
    if (is_error(status)) return trace_error(HV_LOCATION);
    for (int i = 0; i < option_count(); ++i) {
        status = m_option.at(i)->validate();
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    return HVErrC_ok;
}

std::ostream& HVParamOptionGroup::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamOptionGroup", &out, indent);
    for (int i = 0; i < option_count(); ++i) d.add("m_option", param_dump_text(*m_option.at(i)), i);
    d.write_line("Base Class");
    HVParamBase::dump(out, indent + 1);
    return out;
}
