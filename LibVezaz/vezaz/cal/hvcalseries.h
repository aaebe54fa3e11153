#ifndef HVCALSERIES_H
#define HVCALSERIES_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>

class HVCalData;
class HVCalMgr;
class HVDateSlot;
class HVDMeasurement;

// The calorie manager's series of measured values: one value a day per measured
// target, the days without a measurement on the line between their measured
// neighbours, averaged into days, weeks or months.
class HVCalSeries {
public:
    explicit HVCalSeries(const HVCalMgr& manager);

    // One measurement a period of the slot (kind 0 days, 1 weeks, 2 months) per
    // measured target of the value (every measured target for a negative id).
    // out owns the measurements, which no vezaz holds.
    void target_day_values(HVPtrArray<HVDMeasurement>& out, const HVDateSlot& slot, int periodKind,
                           int valueId) const;
    std::ostream& dump(std::ostream& out, int indent) const;

private:
    const HVCalMgr& m_manager;
    const HVCalData& m_data;
};

#endif
