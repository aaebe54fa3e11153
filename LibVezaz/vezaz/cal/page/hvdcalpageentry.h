#ifndef HVDCALPAGEENTRY_H
#define HVDCALPAGEENTRY_H

#include "LibCore/ptrarray/hvptrarray.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDCalTarget;
class HVDRecord;
class HVVezaz;

// One record line of a meal on the calorie day page: its text, serves and one
// amount per target, in the page's target order.
class HVDCalPageEntry {
public:
    HVDCalPageEntry();
    HVDCalPageEntry(HVVezaz* vezaz, HVDRecord* record, bool foodGroup, const HVPtrArray<HVDCalTarget>& targets);
    HVDCalPageEntry(const HVDCalPageEntry& other) = default;
    HVDCalPageEntry& operator=(const HVDCalPageEntry& other) = default;
    virtual ~HVDCalPageEntry();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    int m_id;
    std::string m_name;
    std::string m_quantity;
    bool m_planned;
    // A plan whose time lies more than four hours in the past.
    bool m_soon;
    std::vector<double> m_total;
    std::vector<std::string> m_value;
};

#endif
