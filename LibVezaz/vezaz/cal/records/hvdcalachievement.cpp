// A waiting ranking request for a target: the class registry and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <ostream>

// A new achievement names no target and asks for no ranking until it is read.
HVDCalAchievement::HVDCalAchievement() : m_targetId(-1), m_i(0), m_ranking(0) { register_class(); }

// Registers the class as well, because copying does not run the default constructor.
HVDCalAchievement::HVDCalAchievement(const HVDCalAchievement& other)
    : HVObject(other), m_targetId(other.m_targetId), m_i(other.m_i), m_ranking(other.m_ranking) {
    register_class();
}

HVDCalAchievement::~HVDCalAchievement() = default;

int HVDCalAchievement::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDCalAchievement>(out, source, "HVDCalAchievement");
}

// Ties the class name to create, so that an object can be made from its name. The name must stay
// the same as the one create passes on.
void HVDCalAchievement::register_class() {
    HVObject::register_class("HVDCalAchievement", &HVDCalAchievement::create);
}

std::ostream& HVDCalAchievement::dump(std::ostream& out, int indent) const {
    {
        // The inner block ends this HVDump before the base class writes to the same stream, one
        // level deeper.
        HVDump d("HVDCalAchievement", &out, indent);
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

int HVDCalAchievement::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) {
    try {
        // The keys are part of the stored form, so renaming one would leave that value unread in
        // existing files. The first failure stops the rest, and fields already read keep their new
        // values.
        if (is_error(serialise_cal_value(*this, in, out, prefix, "T", m_targetId)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "I", m_i)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "Y", m_ranking)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
