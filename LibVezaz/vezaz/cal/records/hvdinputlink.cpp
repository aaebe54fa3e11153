// One ingredient or session exercise of an input, and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <ostream>

namespace {
const int kFirstLongVersion = 2;
const int kLastLongVersion = 12;
}  // namespace

// Both bounds are inclusive: version 12 with "a" and "amount" gives "amount", version 13 gives
// "a". HVDInputTarget picks its tags here too, so moving a bound changes the stored form of both
// classes.
const char* input_part_key(int version, const char* shortKey, const char* longKey) {
    return version >= kFirstLongVersion && version <= kLastLongVersion ? longKey : shortKey;
}

HVDInputLink::HVDInputLink() : m_id(-1), m_amount(1.0) { register_class(); }

// Inside a constructor the virtual register_class() resolves to this class's own version, even
// when a derived object is being built.
HVDInputLink::HVDInputLink(const HVDInputLink& other)
    : HVObject(other), m_id(other.m_id), m_amount(other.m_amount), m_units(other.m_units) {
    register_class();
}

HVDInputLink::~HVDInputLink() = default;

// The amounts are compared exactly, with no tolerance, so a link whose amount is NaN is unequal
// even to itself.
bool HVDInputLink::operator==(const HVDInputLink& other) const {
    return HVObject::operator==(other) && m_id == other.m_id && m_amount == other.m_amount &&
           m_units == other.m_units;
}

int HVDInputLink::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDInputLink>(out, source, "HVDInputLink");
}

// The older name first: the name registered last is the one written.
void HVDInputLink::register_class() {
    HVObject::register_class("InputLink", &HVDInputLink::create);
    HVObject::register_class("HVDInputLink", &HVDInputLink::create);
}

// A link to another id is left alone. The match is plain equality, so a link still at the initial
// -1 also matches an oldId of -1.
void HVDInputLink::remap_id(int oldId, int newId) {
    if (m_id == oldId) m_id = newId;
}

std::ostream& HVDInputLink::dump(std::ostream& out, int indent) const {
    {
        // The inner braces end the life of d before the base class writes to the same stream.
        HVDump d("InputLink", &out, indent);
        d.add("m_id", dump_text(m_id));
        d.add("m_amount", dump_text(m_amount));
        d.add("m_units", m_units);
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

int HVDInputLink::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // The chain stops at the first error, and the fields handled before it are not put back.
        // The base class part comes last, under its own tag.
        if (is_error(serialise_cal_value(*this, in, out, prefix, input_part_key(version, "i", "id"), m_id)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, input_part_key(version, "a", "amount"), m_amount)) ||
            is_error(serialise_string(in, out, prefix, input_part_key(version, "u", "units"), m_units, false)) ||
            is_error(HVObject::serialise(in, out, input_part_key(version, "D", "HVObject"), version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        // No return follows, so this call has to leave by an exception.
        rethrow_traced_error(HV_LOCATION);
    }
}
