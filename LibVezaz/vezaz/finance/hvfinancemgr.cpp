#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include "LibCore/debug/hvdump.h"

HVFinanceMgr::HVFinanceMgr(HVVezaz* vezaz, HVFinanceData* data) : HVVezazMgr(vezaz), m_data(data) {}

HVFinanceMgr::~HVFinanceMgr() = default;

std::ostream& HVFinanceMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVFinanceMgr", &out, indent);
    d.write_line("Base Class");
    return HVVezazMgr::dump(*d.stream(), d.indent() + 1);
}
