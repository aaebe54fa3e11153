// The mix-in base of classes outside the object model that report errors.
#include "LibCore/error/hverrorbase.h"

#include "LibCore/debug/hvdump.h"

HVErrorBase::HVErrorBase() {}

HVErrorBase::~HVErrorBase() {}

std::ostream& HVErrorBase::dump(std::ostream& out, int indent) const {
    HVDump dumper("HVErrorBase", &out, indent);
    return out;
}
