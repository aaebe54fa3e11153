#ifndef HVDCALPAGEGROUP_H
#define HVDCALPAGEGROUP_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpageentry.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVDateSlot;
class HVDCalTarget;
class HVDMeal;
class HVVezaz;

// One meal of the calorie day page: its name cell, its record lines and their
// totals per target, in the page's target order.
class HVDCalPageGroup {
public:
    HVDCalPageGroup();
    HVDCalPageGroup(HVDMeal* meal, HVVezaz* vezaz, const HVDateSlot& day);
    HVDCalPageGroup(const HVDCalPageGroup& other);
    HVDCalPageGroup& operator=(const HVDCalPageGroup&) = delete;
    virtual ~HVDCalPageGroup();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    void reset();
    int fill(HVVezaz* vezaz, const HVDateSlot& day, const HVPtrArray<HVDCalTarget>& targets);

    // Shared by the groups and the page: the positive amounts added up and
    // counted per target; a speed is then the mean of its counted amounts.
    static void add_positive(std::vector<double>& totals, std::vector<int>& counts,
                             const std::vector<double>& amounts);
    static void average_speeds(std::vector<double>& totals, const std::vector<int>& counts,
                               const HVPtrArray<HVDCalTarget>& targets);
    // The text of each total whose target counts the kind, else an empty text.
    static std::vector<std::string> total_texts(const std::vector<double>& totals,
                                                const HVPtrArray<HVDCalTarget>& targets, bool food);

    int m_id;
    HVTableEntry m_name;
    bool m_food;
    // Kept for the windows; nothing here sets it.
    bool m_missing;
    std::vector<double> m_total;
    std::vector<std::string> m_totalText;
    HVPtrArray<HVDCalPageEntry> m_entry;
};

#endif
