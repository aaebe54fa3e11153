// A named switch that may take a value and have a second name.
#include "LibCore/param/hvparamoption.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <cctype>
#include <ostream>

// A plain switch: single, optional and without a value. The flag pointer is kept, not copied from,
// so the bool must live as long as the option can be applied.
HVParamOption::HVParamOption(const std::string& name, const std::string& description, bool* flag,
                             const std::string& equivalent)
    : HVParamBase(name, description, false, false), m_setOptionValue(false), m_equivalent(equivalent) {
    m_flagTarget = flag;
}

HVParamOption::HVParamOption(const std::string& name, const std::string& description, bool multipleValues,
                             bool takesValue, bool mandatory, const std::string& equivalent)
    : HVParamBase(name, description, multipleValues, mandatory), m_setOptionValue(takesValue),
      m_equivalent(equivalent) {}

HVParamOption::HVParamOption(const HVParamOption& other)
    : HVParamBase(other), m_setOptionValue(other.m_setOptionValue), m_equivalent(other.m_equivalent) {}

HVParamOption& HVParamOption::operator=(const HVParamOption& other) {
    HVParamBase::operator=(other);
    m_setOptionValue = other.m_setOptionValue;
    m_equivalent = other.m_equivalent;
    return *this;
}

HVParamOption::~HVParamOption() = default;

bool HVParamOption::takes_value() const { return m_setOptionValue; }
const std::string& HVParamOption::equivalent() const { return m_equivalent; }

// The dashes are dropped only where their number fits the length of the name: "--verbose" gives
// "verbose" and "-v" gives "v", while "--v" and "-verbose" come back whole. Such a result is not
// empty, so the argument still counts as an option and is looked up with its dashes, instead of
// passing as a positional value.
std::string HVParamOption::option_name(const std::string& argument) {
    if (argument.compare(0, 2, "--") == 0) {
        // A bare "--" is positional, as is a single "-", which falls through to the last return.
        if (argument.size() == 2) return std::string();
        if (argument.size() == 3) return argument;
        return argument.substr(2);
    }
    if (argument.size() > 1 && argument[0] == '-') {
        // A dash before a digit is taken as a negative number, so "-5" can be a positional value
        // or the value of an option.
        if (std::isdigit(static_cast<unsigned char>(argument[1]))) return std::string();
        if (argument.size() == 2) return argument.substr(1);
        return argument;
    }
    return std::string();
}

// The whole argument is compared with the written form of either name. A nameless option matches
// nothing.
bool HVParamOption::matches(const std::string& argument) const {
    if (name().empty()) return false;
    if (argument == written_name(name())) return true;
    return !m_equivalent.empty() && argument == written_name(m_equivalent);
}

// A nameless option gives an empty text even when a trailing space is asked for, so a usage line
// gets no stray gap.
std::string HVParamOption::option_spec(bool trailingSpace) const {
    if (name().empty()) return std::string();
    std::string spec = written_name(name());
    if (!m_equivalent.empty()) spec += "|" + written_name(m_equivalent);
    if (m_setOptionValue) spec += " ARG";
    if (trailingSpace) spec += " ";
    return spec;
}

std::string HVParamOption::usage_line(const std::string& prefix, int width, const std::string& separator) const {
    std::string line = aligned(prefix, width, option_spec(false)) + separator + description();
    // Marks the same options that HVParamValueGroup::check_required insists on: mandatory and
    // taking a value. A mandatory switch without a value is not marked.
    if (mandatory() && m_setOptionValue) line += " (required)";
    return line;
}

int HVParamOption::validate() const {
    const int status = HVParamBase::validate();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

std::ostream& HVParamOption::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamOption", &out, indent);
    d.add("m_setOptionValue", dump_text(m_setOptionValue));
    d.add("m_equivalent", m_equivalent);
    d.write_line("Base Class");
    HVParamBase::dump(out, indent + 1);
    return out;
}
