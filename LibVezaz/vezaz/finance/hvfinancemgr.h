#ifndef HVFINANCEMGR_H
#define HVFINANCEMGR_H

#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>

class HVFinanceData;

// The finance domain's manager. Until its operations are built it keeps every
// hook's default: the finance records load and save, and no balance is rebuilt.
class HVFinanceMgr : public HVVezazMgr {
public:
    HVFinanceMgr(HVVezaz* vezaz, HVFinanceData* data);
    ~HVFinanceMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

private:
    HVFinanceData* m_data;
};

#endif
