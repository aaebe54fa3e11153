#ifndef HVCALMGR_H
#define HVCALMGR_H

#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>

class HVCalData;

// The calorie domain's manager. Until the domain is built it keeps every hook's
// default, so a vezaz with calorie records loads and saves them unchanged.
class HVCalMgr : public HVVezazMgr {
public:
    HVCalMgr(HVVezaz* vezaz, HVCalData* data);
    ~HVCalMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;

private:
    HVCalData* m_calData;
};

#endif
