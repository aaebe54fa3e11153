// The query condition on a number against bounds or a value within a tolerance.
#include "LibDatabase/db/query/hvquerycondnum.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlvalue.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {
const HVObjectRegistrar s_registrar("HVQueryCondNum", &HVQueryCondNum::create);
const double kEpsilon = 1e-10;
}  // namespace

HVQueryCondNum::HVQueryCondNum()
    : HVQueryCondNum(std::string(), std::string(), std::string(), 0, 0.0, 0.0) {}

HVQueryCondNum::HVQueryCondNum(const std::string& objectText, const std::string& field,
                               const std::string& qualifierText, int conditionType, double minimum,
                               double maximum)
    : HVQueryCond(objectText, field, qualifierText),
      m_conditionType(conditionType),
      m_minimum(minimum),
      m_maximum(maximum),
      m_epsilon(kEpsilon) {
    register_class();
}

HVQueryCondNum::HVQueryCondNum(const HVQueryCondNum& other)
    : HVQueryCond(other),
      m_conditionType(other.m_conditionType),
      m_minimum(other.m_minimum),
      m_maximum(other.m_maximum),
      m_epsilon(other.m_epsilon) {
    register_class();
}

HVQueryCondNum::~HVQueryCondNum() = default;

int HVQueryCondNum::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVQueryCondNum>(out, source, "HVQueryCondNum");
}

void HVQueryCondNum::register_class() {
    HVObject::register_class("HVQueryCondNum", &HVQueryCondNum::create);
}

// Written as "fails when", so that a NaN, for which every comparison is false,
// never fails.
bool HVQueryCondNum::match(const std::string& value, HVDatabase*) const {
    const double v = std::atof(value.c_str());
    const bool belowMinimum = (m_minimum - m_epsilon) > v;
    const bool aboveMaximum = v > (m_maximum + m_epsilon);
    switch (m_conditionType) {
        case 1: return !belowMinimum;
        case 2: return !aboveMaximum;
        case 3: return !belowMinimum && !aboveMaximum;
        case 4: return !(std::fabs(m_minimum - v) > m_epsilon);
        case 5: return !(m_epsilon > std::fabs(m_minimum - v));
        default: return true;
    }
}

// The bounds in the shortest form that reads back the same double.
int HVQueryCondNum::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                              int version) {
    HVSrlValue<int> conditionType(&m_conditionType, -1);
    HVSrlValue<double> minimum(&m_minimum, -1);
    HVSrlValue<double> maximum(&m_maximum, -1);
    HVSrlValue<double> epsilon(&m_epsilon, -1);
    if (is_error(serialise_value(in, out, prefix, "conditionType", conditionType)) ||
        is_error(serialise_value(in, out, prefix, "minimum", minimum)) ||
        is_error(serialise_value(in, out, prefix, "maximum", maximum)) ||
        is_error(serialise_value(in, out, prefix, "epsilon", epsilon)))
        return trace_error(HV_LOCATION);
    return serialise_base(in, out, version);
}

std::ostream& HVQueryCondNum::dump(std::ostream& out, int indent) const {
    HVDump d("HVQueryCondNum", &out, indent);
    d.add("m_conditionType", std::to_string(m_conditionType));
    d.add("m_minimum", dump_text(m_minimum));
    d.add("m_maximum", dump_text(m_maximum));
    d.add("m_epsilon", dump_text(m_epsilon));
    d.write_line("Base Class");
    return HVQueryCond::dump(out, indent + 1);
}
