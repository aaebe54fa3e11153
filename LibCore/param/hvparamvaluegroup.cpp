// A mode of calling the program: matching its options and positional values and
// checking the required ones.
#include "LibCore/param/hvparamvaluegroup.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/param/hvparamerrors.h"
#include "LibCore/param/hvparamset.h"
#include "LibCore/param/secretkeys.h"

#include <ostream>

namespace {
// Every value found goes to the store's set and to the parser's own, from the
// command line's (empty) source.
void store_value(const std::string& name, const std::string& value, HVParamSet& store, HVParamSet& own) {
    // A set that does not declare the name ignores the call, so the two sets may hold different
    // declarations.
    store.set_value(name, value, "");
    own.set_value(name, value, "");
}

// Taken before any argument is consumed, while each still follows the one it
// came after ("--token value").
std::map<const std::string*, std::string> shown_argument_texts(const HVPtrArray<std::string>& args) {
    std::vector<std::string> texts;
    for (int i = 0; i < args.size(); ++i) texts.push_back(*args.at(i));
    const std::vector<std::string> shown = shown_arguments(texts);
    std::map<const std::string*, std::string> byArgument;
    // The key is the argument's address, because positions shift as arguments are removed, and two
    // equal texts may have to be shown differently depending on what they follow.
    for (int i = 0; i < args.size(); ++i) byArgument[args.at(i)] = shown[i];
    return byArgument;
}
}  // namespace

// A mode is itself an option, the switch that selects it; this form sets no flag in the program
// when it is chosen.
HVParamValueGroup::HVParamValueGroup(const std::string& name, const std::string& description,
                                     const std::string& equivalent)
    : HVParamOption(name, description, nullptr, equivalent) {}

HVParamValueGroup::HVParamValueGroup(const std::string& name, const std::string& description, bool* flag,
                                     const std::string& equivalent)
    : HVParamOption(name, description, flag, equivalent) {}

HVParamValueGroup::HVParamValueGroup(const HVParamValueGroup& other) : HVParamOption(other) {
    m_value = other.m_value;
    m_optionGroup = other.m_optionGroup;
}

HVParamValueGroup& HVParamValueGroup::operator=(const HVParamValueGroup& other) {
    HVParamOption::operator=(other);
    m_value = other.m_value;
    m_optionGroup = other.m_optionGroup;
    return *this;
}

HVParamValueGroup::~HVParamValueGroup() = default;

void HVParamValueGroup::add_option_group(const HVParamOptionGroup& group) {
    m_optionGroup.add(new HVParamOptionGroup(group));
}

void HVParamValueGroup::add_value(const HVParamValue& value) { m_value.add(new HVParamValue(value)); }

// Searches the groups in the order they were added, so the earlier group wins when two declare the
// same name. The mode's own name is not searched.
HVParamOption* HVParamValueGroup::find_option(const std::string& name) const {
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        HVParamOption* option = m_optionGroup.at(i)->find_option(name);
        if (option) return option;
    }
    return nullptr;
}

HVParamValue* HVParamValueGroup::find_value(const std::string& name) const {
    for (int i = 0; i < m_value.size(); ++i) {
        if (m_value.at(i)->name() == name) return m_value.at(i);
    }
    return nullptr;
}

// Options go in first, then positional values, then the mode itself. As the set keeps the first
// declaration of a name, this order decides which one stays if names clash.
void HVParamValueGroup::add_to_set(HVParamSet& set) const {
    for (int i = 0; i < m_optionGroup.size(); ++i) m_optionGroup.at(i)->add_to_set(set);
    for (int i = 0; i < m_value.size(); ++i) set.add(*m_value.at(i));
    set.add(*this);
}

// Consumes args: options are taken out with their values, the positional values take what is left,
// and anything still there is an error. The mode's own switch must already be gone from args,
// since only options of the groups are recognised here. On success args is empty; on failure it
// may be partly consumed, and both sets may already hold some of the values.
int HVParamValueGroup::match(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own) const {
    const ShownArguments shown = shown_argument_texts(args);
    int status = match_options(args, store, own, shown);
    if (is_error(status)) return status;
    status = match_values(args, store, own);
    if (is_error(status)) return status;
    if (args.size() > 0) {
        return reject_params(HV_LOCATION, "Too many parameters (starting from %s).",
                             shown.at(args.at(0)).c_str());
    }
    return check_required(store);
}

// Options are taken from the last argument back to the first, so that an
// option's value is the next argument still in the list.
int HVParamValueGroup::match_options(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own,
                                     const ShownArguments& shown) const {
    // With "-o out.txt in.txt", where "o" takes a value, the walk passes over in.txt and out.txt,
    // then reaches "-o" at 0, stores out.txt and removes both, leaving in.txt as a positional
    // value.
    for (int i = args.size() - 1; i >= 0; --i) {
        const std::string argument = *args.at(i);
        const std::string name = option_name(argument);
        if (name.empty()) continue;
        const HVParamOption* option = find_option(name);
        if (!option) return reject_params(HV_LOCATION, "Invalid option %s", shown.at(args.at(i)).c_str());
        if (option->takes_value()) {
            // Options further back are already gone, so this also rejects an option that was
            // followed only by other options. A value such as "-5" is still in the list, because
            // option_name() does not treat it as an option.
            if (i + 1 >= args.size()) {
                return reject_params(HV_LOCATION, "Option %s requires a value", shown.at(args.at(i)).c_str());
            }
            store_value(name, *args.at(i + 1), store, own);
            // The value goes before the option, while i still points at the option. Removals touch
            // only positions from i on, so the arguments still to be visited keep their places.
            args.remove_at(i + 1);
        } else {
            store_value(name, "", store, own);
        }
        args.remove_at(i);
    }
    return HVErrC_ok;
}

int HVParamValueGroup::match_values(HVPtrArray<std::string>& args, HVParamSet& store, HVParamSet& own) const {
    int mandatoryCount = 0;
    for (int i = 0; i < m_value.size(); ++i) {
        if (m_value.at(i)->mandatory()) ++mandatoryCount;
    }
    // Arguments beyond those the mandatory values need. With two mandatory values and one
    // optional, two arguments give 0 and the optional value is skipped wherever it stands; three
    // give 1 and it is filled in its place.
    const int extra = args.size() > mandatoryCount ? args.size() - mandatoryCount : 0;
    for (int i = 0; i < m_value.size(); ++i) {
        const HVParamValue* value = m_value.at(i);
        // The count of extras is not reduced as they are used, which is right only for a single
        // optional value; validate() refuses modes with more.
        if (!value->mandatory() && extra == 0) continue;
        // Reached when there are fewer arguments than mandatory values; the message names the
        // first value left without one.
        if (args.size() == 0) {
            return reject_params(HV_LOCATION, "Too few parameters (missing %s).", value->name().c_str());
        }
        store_value(value->name(), *args.at(0), store, own);
        args.remove_at(0);
    }
    return HVErrC_ok;
}

// Looks in the store and not in the parser's own set, so a value the store already held from
// another source meets the requirement as well as one given in these arguments.
int HVParamValueGroup::check_required(const HVParamSet& store) const {
    for (int g = 0; g < m_optionGroup.size(); ++g) {
        const HVParamOptionGroup* group = m_optionGroup.at(g);
        for (int i = 0; i < group->option_count(); ++i) {
            const HVParamOption* option = group->option(i);
            if (!option->mandatory() || !option->takes_value()) continue;
            const HVParamBase* held = store.find(option->name());
            // An option the store does not declare is passed over without an error.
            if (held && held->value_count() == 0) {
                return reject_params(HV_LOCATION, "The %s option must have a value supplied",
                                     option->name().c_str());
            }
        }
    }
    return HVErrC_ok;
}

void HVParamValueGroup::usage(const std::string& programName, std::ostream& out) const {
    // option_spec(true) brings its own trailing space and is empty for a nameless mode, so the
    // groups and values follow after exactly one space in both cases.
    out << programName << " " << option_spec(true);
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        if (!m_optionGroup.at(i)->hidden()) out << "(" << m_optionGroup.at(i)->name() << " options) ";
    }
    for (int i = 0; i < m_value.size(); ++i) {
        if (!m_value.at(i)->hidden()) out << m_value.at(i)->synopsis() << " ";
    }
    // Below the call line come the description, the positional values and then one section for
    // each group that is not hidden, in the order in which they were added.
    out << "\n\n    " << description() << "\n\n";
    for (int i = 0; i < m_value.size(); ++i) out << m_value.at(i)->usage_line("    ", 25, "  ") << "\n";
    if (m_value.size() > 0) out << "\n";
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        if (!m_optionGroup.at(i)->hidden()) m_optionGroup.at(i)->usage(out);
    }
}

// Checks the mode as an option first, then its groups, then its values, and ends at the first
// failure.
int HVParamValueGroup::validate() const {
    int status = HVParamOption::validate();
    if (is_error(status)) return trace_error(HV_LOCATION);
    for (int i = 0; i < m_optionGroup.size(); ++i) {
        status = m_optionGroup.at(i)->validate();
        if (is_error(status)) return trace_error(HV_LOCATION);
    }
    int optionalCount = 0;
    for (int i = 0; i < m_value.size(); ++i) {
        status = m_value.at(i)->validate();
        if (is_error(status)) return trace_error(HV_LOCATION);
        if (!m_value.at(i)->mandatory()) ++optionalCount;
    }
    // match_values() can place only one optional value. With optional a and b, mandatory c and two
    // arguments, there is one extra, so a and b would both be filled and c reported as missing.
    if (optionalCount > 1) return report_error(HVErrC_ParamAmbiguous, HV_LOCATION, "Greater than 1 optional values.");
    return HVErrC_ok;
}

std::ostream& HVParamValueGroup::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamValueGroup", &out, indent);
    for (int i = 0; i < m_value.size(); ++i) d.add("m_value", param_dump_text(*m_value.at(i)), i);
    for (int i = 0; i < m_optionGroup.size(); ++i) d.add("m_optionGroup", param_dump_text(*m_optionGroup.at(i)), i);
    d.write_line("Base Class");
    HVParamOption::dump(out, indent + 1);
    return out;
}
