// The calorie part of a vezaz: its defaults, the copying of settings and profile, and the
// stored fields of both.
#include "LibVezaz/vezaz/cal/hvcaldata.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvobject.h"
#include "LibObject/object/hvobjectregistrar.h"
#include "LibObject/object/hvsrlobject.h"
#include "LibObject/object/hvsrlobjectarray.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"
#include "LibVezaz/vezaz/cal/records/hvdinputlink.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <ostream>

const std::string HVCalName_Daily = "Daily";
const std::string HVCalName_DaySoFar = "Day so far";
const std::string HVCalName_Calculated = "Calculated";

namespace {

// The calorie record classes in the registry, each pair's older name first, so
// that the class ids follow this order and blocks under either name are read.
const HVObjectRegistrar kAchievement("HVDCalAchievement", &HVDCalAchievement::create);
const HVObjectRegistrar kFast("HVDCalFast", &HVDCalFast::create);
// Both names of a pair share one create function, so a block under either name becomes the same
// record class.
const HVObjectRegistrar kTargetOld("Target", &HVDCalTarget::create);
const HVObjectRegistrar kTarget("HVDCalTarget", &HVDCalTarget::create);
const HVObjectRegistrar kInputOld("Input", &HVDInput::create);
const HVObjectRegistrar kInput("HVDInput", &HVDInput::create);
const HVObjectRegistrar kInputLinkOld("InputLink", &HVDInputLink::create);
const HVObjectRegistrar kInputLink("HVDInputLink", &HVDInputLink::create);
const HVObjectRegistrar kInputTargetOld("InputTarget", &HVDInputTarget::create);
const HVObjectRegistrar kInputTarget("HVDInputTarget", &HVDInputTarget::create);
const HVObjectRegistrar kMealOld("Meal", &HVDMeal::create);
const HVObjectRegistrar kMeal("HVDMeal", &HVDMeal::create);
const HVObjectRegistrar kMeasurementOld("Measurement", &HVDMeasurement::create);
const HVObjectRegistrar kMeasurement("HVDMeasurement", &HVDMeasurement::create);
// This pair has its longer name first. The class ids follow the order of registration, so swapping
// the two lines to match the other pairs would swap their ids.
const HVObjectRegistrar kRecord("HVDRecord", &HVDRecord::create);
const HVObjectRegistrar kRecordName("Record", &HVDRecord::create);
const HVObjectRegistrar kTrackerOld("Tracker", &HVDTracker::create);
const HVObjectRegistrar kTracker("HVDTracker", &HVDTracker::create);
const HVObjectRegistrar kGoalOld("WeightGoal", &HVDWeightGoal::create);
const HVObjectRegistrar kGoal("HVDWeightGoal", &HVDWeightGoal::create);

const int kDefaultDayPeriodSeconds = 3600;
const int kDefaultHomeDays = 7;

}  // namespace

// The five record lists get the tag of their record kind here. The plain settings have no value
// until load_defaults runs in the body.
HVCalData::HVCalData()
    : m_targets(HVVezazTag_CalTarget),
      m_meals(HVVezazTag_Meal),
      m_inputs(HVVezazTag_Input),
      m_records(HVVezazTag_Record),
      m_measurements(HVVezazTag_Measurement),
      m_value(true),
      m_achievements(true) {
    load_defaults(0);
}

HVCalData::~HVCalData() = default;

// Puts the profile and settings back to those of a new vezaz; the argument is not used. The
// targets, meals, inputs, records and measurements are not cleared here, so on a filled object
// they outlast the reset of the fields that refer to them.
void HVCalData::load_defaults(int) {
    m_value.clear();
    m_metric = true;
    m_name.clear();
    m_male = true;
    // Until real dates are given, both dates hold the end of time, so code that works out an age
    // or a term from them has to test for that value first.
    m_birthDate = HVDate::end_of_time();
    m_pregnantDue = HVDate::end_of_time();
    m_activity = 0;
    m_bmrMethod = 0;
    m_tracker.clear(true);
    m_goal.clear(true);
    m_fast.reset(true);
    m_achievements.clear();
    m_setUp = false;
    // The meal, input, zero food and main home fields all start at -1, so code that uses one to
    // find a record must expect that value.
    m_dailyMeal = -1;
    m_dailyInput = -1;
    m_dayMeal = -1;
    m_dayInput = -1;
    // 3600 seconds make the default period one hour.
    m_dayPeriod = HVDuration::from_seconds(kDefaultDayPeriodSeconds);
    m_zeroFood = -1;
    m_day.reset();
    m_homeDays = kDefaultHomeDays;
    m_mainHome = -1;
    m_targetGoals = true;
    m_suggestCount = 1;
    m_external.clear();
    // Comes last, when m_value is empty and the other settings have their defaults.
    load_values();
}

// Copies the profile and most settings, but no records. m_achievements, m_setUp, m_dayPeriod and
// m_targetGoals keep this object's own values.
HVCalData& HVCalData::assign_settings(const HVCalData& other) {
    // Assigning an object to itself ends here, before any list or nested object is assigned from
    // itself.
    if (&other == this) return *this;
    assign_profile(other);
    m_bmrMethod = other.m_bmrMethod;
    m_value = other.m_value;
    m_dailyMeal = other.m_dailyMeal;
    m_dailyInput = other.m_dailyInput;
    m_dayMeal = other.m_dayMeal;
    m_dayInput = other.m_dayInput;
    m_zeroFood = other.m_zeroFood;
    m_homeDays = other.m_homeDays;
    m_mainHome = other.m_mainHome;
    m_day = other.m_day;
    m_suggestCount = other.m_suggestCount;
    m_external = other.m_external;
    return *this;
}

// The part that assign_settings and take_merged_settings share: a field added here is copied by
// both. m_bmrMethod stays out, as only assign_settings copies it. Both callers have already ruled
// out self-assignment.
void HVCalData::assign_profile(const HVCalData& other) {
    m_metric = other.m_metric;
    m_name = other.m_name;
    m_male = other.m_male;
    m_birthDate = other.m_birthDate;
    m_pregnantDue = other.m_pregnantDue;
    m_activity = other.m_activity;
    m_tracker = other.m_tracker;
    m_goal = other.m_goal;
    m_fast = other.m_fast;
}

// The day page is left alone: built for the other copy it would point at that
// copy's records, and the next update pass rebuilds it here.
void HVCalData::take_merged_settings(const HVCalData& other) {
    if (&other == this) return;
    assign_profile(other);
    // The achievements, m_setUp and m_targetGoals are taken in a merge though assign_settings
    // leaves them. The other way round, m_bmrMethod, m_value, m_dayMeal, m_dayInput, m_zeroFood
    // and m_external keep this object's values here, as does m_dayPeriod.
    m_achievements = other.m_achievements;
    m_setUp = other.m_setUp;
    m_dailyMeal = other.m_dailyMeal;
    m_dailyInput = other.m_dailyInput;
    m_homeDays = other.m_homeDays;
    m_mainHome = other.m_mainHome;
    m_targetGoals = other.m_targetGoals;
    m_suggestCount = other.m_suggestCount;
}

// Writes the profile and settings for debugging. The record lists, m_achievements, m_dayPeriod and
// m_targetGoals are not in the output, so two equal dumps do not prove two equal objects.
std::ostream& HVCalData::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalData", &out, indent);
    // Writes the member's name as a line of its own, then lets the object dump itself one indent
    // deeper.
    const auto nested = [&d, &out, indent](const char* row, const auto& object) {
        d.write_line(row);
        object.dump(out, indent + 1);
    };
    d.add("m_metric", dump_text(m_metric));
    d.add("m_name", m_name);
    d.add("m_male", dump_text(m_male));
    d.add("m_birthDate", dump_text(m_birthDate));
    for (int i = 0; i < m_value.size(); ++i) {
        const HVDCalValue* value = m_value.at(i);
        // A null entry is written with an empty name instead of being skipped, so each index shown
        // is the entry's real place in m_value.
        d.add("m_value", value != nullptr ? value->name() : std::string(), i);
    }
    d.add("m_pregnantDue", dump_text(m_pregnantDue));
    d.add("m_activity", dump_text(m_activity));
    d.add("m_bmrMethod", dump_text(m_bmrMethod));
    nested("m_tracker", m_tracker);
    nested("m_goal", m_goal);
    nested("m_fast", m_fast);
    d.add("m_setUp", dump_text(m_setUp));
    d.add("m_dailyMeal", dump_text(m_dailyMeal));
    d.add("m_dailyInput", dump_text(m_dailyInput));
    d.add("m_dayMeal", dump_text(m_dayMeal));
    d.add("m_dayInput", dump_text(m_dayInput));
    d.add("m_zeroFood", dump_text(m_zeroFood));
    d.add("m_homeDays", dump_text(m_homeDays));
    d.add("m_mainHome", dump_text(m_mainHome));
    nested("m_day", m_day);
    d.add("m_suggestCount", dump_text(m_suggestCount));
    d.add("m_external", m_external);
    return d.flush();
}

// The keys are the same in every format version; only the prefix differs.
int HVCalData::serialise(HVObject* owner, std::istream* in, std::ostream* out, const std::string& prefix,
                         int version) {
    // A failure can leave in two ways: an error status from a field is traced and returned, while
    // a thrown HVErrDetails is traced and thrown on. Callers have to be ready for both.
    try {
        // The profile goes before the settings, and an error in it skips the settings altogether.
        // When reading, the fields done before the error keep what was read, as nothing here puts
        // the old values back.
        if (is_error(serialise_profile(*owner, in, out, prefix, version)) ||
            is_error(serialise_settings(*owner, in, out, prefix)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Handles the fields in one chain that stops at the first error. The version goes only to the
// nested objects; the plain fields are handled alike in every version.
int HVCalData::serialise_profile(HVObject& owner, std::istream* in, std::ostream* out, const std::string& prefix,
                                 int version) {
    // The wrappers are given the addresses of the members, so they work on this object's own
    // tracker, goal, fast and achievements and need live only for this call.
    HVSrlObject<HVDTracker> tracker(&m_tracker, version);
    HVSrlObject<HVDWeightGoal> goal(&m_goal, version);
    HVSrlObject<HVDCalFast> fast(&m_fast, version);
    HVSrlObjectArray<HVDCalAchievement> achievements(&m_achievements, version);
    // The key texts belong to the stored format and need not match the member names. Renaming a
    // member is harmless, but changing a key would part it from data already stored.
    if (is_error(serialise_cal_value(owner, in, out, prefix, "metric", m_metric)) ||
        is_error(owner.serialise_string(in, out, prefix, "name", m_name, false)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "male", m_male)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "birthDate", m_birthDate)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "pregnantDue", m_pregnantDue)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "activity", m_activity)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "bmrMethod", m_bmrMethod)) ||
        is_error(owner.serialise_objects(in, out, prefix, "Tracker", tracker)) ||
        is_error(owner.serialise_objects(in, out, prefix, "Goal", goal)) ||
        is_error(owner.serialise_objects(in, out, prefix, "Fast", fast)) ||
        is_error(owner.serialise_objects(in, out, prefix, "Achievement", achievements)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Needs no version, as it has no nested objects. m_value, m_day and m_external have no key here or
// in the profile, so reading leaves them as they were; load_defaults, for one, sets m_value up
// again through load_values.
int HVCalData::serialise_settings(HVObject& owner, std::istream* in, std::ostream* out,
                                  const std::string& prefix) {
    // A setting that is to be kept between runs needs its line in this chain as well as its
    // default in load_defaults.
    if (is_error(serialise_cal_value(owner, in, out, prefix, "setUp", m_setUp)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "dailyMeal", m_dailyMeal)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "dailyInput", m_dailyInput)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "dayMeal", m_dayMeal)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "dayInput", m_dayInput)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "dayPeriod", m_dayPeriod)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "zeroFood", m_zeroFood)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "homeDays", m_homeDays)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "mainHome", m_mainHome)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "targetGoals", m_targetGoals)) ||
        is_error(serialise_cal_value(owner, in, out, prefix, "suggestCount", m_suggestCount)))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
