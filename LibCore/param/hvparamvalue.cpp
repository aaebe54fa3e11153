// A positional value of a mode, bound to a text variable of the program.
#include "LibCore/param/hvparamvalue.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"

#include <ostream>

// Passes false for multiple values, as one text variable is the destination. The target is kept as
// a pointer, so the variable must outlive its use by this value.
HVParamValue::HVParamValue(const std::string& name, const std::string& description, std::string* target,
                           bool mandatory)
    : HVParamBase(name, description, false, mandatory) {
    m_valueTarget = target;
}

// The class has no fields of its own, so copying the base is enough; a field added later must be
// copied here and in the assignment.
HVParamValue::HVParamValue(const HVParamValue& other) : HVParamBase(other) {}

HVParamValue& HVParamValue::operator=(const HVParamValue& other) {
    HVParamBase::operator=(other);
    return *this;
}

HVParamValue::~HVParamValue() = default;

// Brackets mark an optional value: "file" when mandatory, "[file]" when not.
std::string HVParamValue::synopsis() const { return mandatory() ? name() : "[" + name() + "]"; }

std::string HVParamValue::usage_line(const std::string& prefix, int width, const std::string& separator) const {
    return aligned(prefix, width, name()) + separator + description();
}

int HVParamValue::validate() const {
    const int status = HVParamBase::validate();
    if (is_error(status)) return trace_error(HV_LOCATION);
    return status;
}

std::ostream& HVParamValue::dump(std::ostream& out, int indent) const {
    HVDump d("HVParamValue", &out, indent);
    d.write_line("Base Class");
    HVParamBase::dump(out, indent + 1);
    return out;
}
