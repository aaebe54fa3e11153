#ifndef HVCALDATA_H
#define HVCALDATA_H

#include "LibCore/ptrarray/hvptrarray.h"
#include "LibDatabase/db/hvdbcontainer.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/records/hvdcalachievement.h"
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdcalvalue.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include <iosfwd>
#include <string>

class HVObject;

// The calorie part of a vezaz: the containers of its targets, meals, foods and
// exercises, records and measurements (the database owns the records), the user
// profile and calorie settings stored as fields of the vezaz's own entry, the
// tracker, weight goal and fasting plan, the achievements waiting to be applied,
// and the value catalogue, which lives only in memory.
class HVCalData {
public:
    HVCalData();
    HVCalData(const HVCalData&) = delete;
    HVCalData& operator=(const HVCalData&) = delete;
    virtual ~HVCalData();
    virtual std::ostream& dump(std::ostream& out, int indent) const;
    virtual int serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);

    // Every member back to its default and the catalogue rebuilt; the argument is not used.
    void load_defaults(int unused);
    void load_values();
    // The profile, settings and day page of another vezaz's calorie data: not the
    // achievements, the set-up flag, the day period, the goals flag or the containers.
    HVCalData& assign_settings(const HVCalData& other);
    // What a merge of a linked copy with newer settings takes from that copy: the
    // profile, the achievements and the settings of the user; not the catalogue,
    // the resting-energy formula, the day meal and input, the day period, the
    // zero-food input, the external file or the day page.
    void take_merged_settings(const HVCalData& other);

    HVDBContainer<HVDCalTarget> m_targets;
    HVDBContainer<HVDMeal> m_meals;
    HVDBContainer<HVDInput> m_inputs;
    HVDBContainer<HVDRecord> m_records;
    HVDBContainer<HVDMeasurement> m_measurements;
    bool m_metric;
    std::string m_name;
    bool m_male;
    HVDate m_birthDate;
    HVDate m_pregnantDue;
    int m_activity;
    int m_bmrMethod;
    HVDTracker m_tracker;
    HVDWeightGoal m_goal;
    HVDCalFast m_fast;
    HVPtrArray<HVDCalValue> m_value;
    HVPtrArray<HVDCalAchievement> m_achievements;
    bool m_setUp;
    int m_dailyMeal;
    int m_dailyInput;
    int m_dayMeal;
    int m_dayInput;
    HVDuration m_dayPeriod;
    int m_zeroFood;
    HVDCalPage m_day;
    int m_homeDays;
    int m_mainHome;
    bool m_targetGoals;
    int m_suggestCount;
    std::string m_external;

private:
    // The user's profile, tracker, weight goal and fasting plan.
    void assign_profile(const HVCalData& other);
    int serialise_profile(HVObject& owner, std::istream* in, std::ostream* out, const std::string& prefix,
                          int version);
    int serialise_settings(HVObject& owner, std::istream* in, std::ostream* out, const std::string& prefix);
};

#endif
