#include "LibVezaz/vezaz/cal/hvcaldata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

HVCalData::HVCalData()
    : m_targets(HVVezazTag_CalTarget), m_meals(HVVezazTag_Meal), m_inputs(HVVezazTag_Input),
      m_records(HVVezazTag_Record), m_measurements(HVVezazTag_Measurement) {}

HVCalData::~HVCalData() = default;

std::ostream& HVCalData::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalData", &out, indent);
    return d.flush();
}

int HVCalData::serialise(HVVezaz*, std::istream*, std::ostream*, const std::string&, int) {
    return HVErrC_ok;
}
