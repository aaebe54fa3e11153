#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibCore/debug/hvdump.h"

HVCalMgr::HVCalMgr(HVVezaz* vezaz, HVCalData* data) : HVVezazMgr(vezaz), m_calData(data) {}

HVCalMgr::~HVCalMgr() = default;

std::ostream& HVCalMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMgr", &out, indent);
    d.write_line("Base Class");
    return HVVezazMgr::dump(*d.stream(), d.indent() + 1);
}
