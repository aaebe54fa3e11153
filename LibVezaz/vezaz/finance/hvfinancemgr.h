#ifndef HVFINANCEMGR_H
#define HVFINANCEMGR_H

#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>

class HVFinanceData;

// The finance domain's manager. Until the domain is built it keeps every hook's
// default, so a vezaz with finance records loads and saves them unchanged.
class HVFinanceMgr : public HVVezazMgr {
public:
    HVFinanceMgr(HVVezaz* vezaz, HVFinanceData* data);
    ~HVFinanceMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

private:
    HVFinanceData* m_data;
};

#endif
