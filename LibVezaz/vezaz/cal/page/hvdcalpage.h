#ifndef HVDCALPAGE_H
#define HVDCALPAGE_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDate/date/hvdate.h"
#include "LibGui/base/data/hvtableentry.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpagegroup.h"

#include <iosfwd>
#include <string>
#include <vector>

class HVCalMgr;
class HVDCalTarget;
class HVDMeasurement;
class HVDRecord;
class HVVezaz;

// The computed picture of one day of the calorie data, rebuilt by every update
// pass for the day it shows; never stored. Every per-target list holds one
// element per target in the display order of the last build.
//
// Between builds the measurements are the vezaz's own objects, not owned here:
// whatever frees or replaces calorie objects (load, undo, redo, import, merge)
// resets the page before the windows read it again.
class HVDCalPage {
public:
    HVDCalPage();
    HVDCalPage(const HVDCalPage& other);
    HVDCalPage& operator=(const HVDCalPage& other);
    virtual ~HVDCalPage();
    virtual std::ostream& dump(std::ostream& out, int indent) const;

    // Noon of today, the energies 0 and every list empty.
    void reset();
    // Nothing is recomputed until the next build.
    void set_date(const HVDate& date) { m_date = date; }
    const HVDate& date() const { return m_date; }
    int build(HVVezaz* vezaz);
    int add_target_row(HVVezaz* vezaz, const HVDate& date, HVDCalTarget* target);
    // Food groups, exercise groups, or with neither flag the day's measurements.
    int build_groups(HVVezaz* vezaz, const HVDate& date, const HVPtrArray<HVDCalTarget>& targets, bool food,
                     bool exercise);

    HVDate m_date;
    double m_exerciseEnergy;
    double m_measuredEnergy;
    double m_activeEnergy;
    double m_restingEnergy;
    double m_bmrEnergy;
    double m_totalEnergy;
    std::vector<std::string> m_heading;
    std::vector<HVTableEntry> m_total;
    std::vector<std::string> m_activeText;
    std::vector<std::string> m_restingText;
    std::vector<std::string> m_minimum;
    std::vector<std::string> m_maximum;
    std::vector<HVTableEntry> m_remaining;
    HVPtrArray<HVDCalPageGroup> m_food;
    std::vector<double> m_foodTotal;
    std::vector<std::string> m_foodTotalText;
    HVPtrArray<HVDCalPageGroup> m_exercise;
    std::vector<double> m_exerciseTotal;
    std::vector<std::string> m_exerciseTotalText;
    HVPtrArray<HVDMeasurement> m_measurement;

private:
    void clear_lists();
    void add_day_energies(const HVPtrArray<HVDCalTarget>& targets, const HVPtrArray<HVDRecord>& records,
                          const HVCalMgr& manager);
    void combine_energies(int calcMode);
    // Owning, the array holds copies of the list's elements, else the same
    // objects. A copy shares them only when neither page owns its own: a page
    // never points at objects that another page may delete.
    void take_measurements(const HVPtrArray<HVDMeasurement>& list, bool own);
};

#endif
