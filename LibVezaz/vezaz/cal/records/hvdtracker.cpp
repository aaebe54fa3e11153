// The fitness-tracker settings: their defaults, their consistent form and stored form.
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <ostream>

namespace {
// Keeps the fitness-tracker settings as plain fields and carries them to and from their stored
// form. Construction sets the defaults and then registers the class names, and copying runs that
// constructor before assigning. After a group of setter calls, normalise drops the flags that no
// longer apply and falls back to a calculation mode the remaining flags support. calculation_text
// words the mode as it stands and does not normalise first.
const int kFromExercise = 1;
const int kActiveFromTracker = 2;
const int kAllFromTracker = 3;
}  // namespace

HVDTracker::HVDTracker() {
    set_defaults();
    register_class();
}

// Delegating first gives every field a value and registers the class names for this object; the
// assignment then overwrites the fields.
HVDTracker::HVDTracker(const HVDTracker& other) : HVDTracker() { *this = other; }

// Fields are copied by hand, so a new one has to be added here as well as in set_defaults, dump
// and serialise.
HVDTracker& HVDTracker::operator=(const HVDTracker& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_useTracker = other.m_useTracker;
    m_calc = other.m_calc;
    m_name = other.m_name;
    m_allDay = other.m_allDay;
    m_recordSteps = other.m_recordSteps;
    m_recordTotal = other.m_recordTotal;
    m_recordActive = other.m_recordActive;
    m_recordSleep = other.m_recordSleep;
    m_recordHR = other.m_recordHR;
    m_recordFloors = other.m_recordFloors;
    m_recordATime = other.m_recordATime;
    m_recordVO2Max = other.m_recordVO2Max;
    m_recordBloodOX = other.m_recordBloodOX;
    return *this;
}

HVDTracker::~HVDTracker() = default;

int HVDTracker::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDTracker>(out, source, "HVDTracker");
}

// The older name first: the name registered last is the one written.
void HVDTracker::register_class() {
    HVObject::register_class("Tracker", &HVDTracker::create);
    HVObject::register_class("HVDTracker", &HVDTracker::create);
}

void HVDTracker::set_defaults() {
    m_useTracker = false;
    // Mode 0 has no constant of its own: calculation_text words it like mode 1, and normalise
    // leaves it at 0.
    m_calc = 0;
    m_name.clear();
    m_allDay = false;
    clear_value_flags();
}

void HVDTracker::clear_value_flags() {
    m_recordSteps = false;
    m_recordTotal = false;
    m_recordActive = false;
    m_recordSleep = false;
    m_recordHR = false;
    m_recordFloors = false;
    m_recordATime = false;
    m_recordVO2Max = false;
    m_recordBloodOX = false;
}

void HVDTracker::clear(bool alsoUnread) {
    set_defaults();
    if (alsoUnread) clear_read_entries();
    register_class();
}

// The steps run from the widest setting to the narrowest, and each relies on the one before. With
// the tracker off, all flags set and mode 3, all-day wear goes first, then the value flags, and
// the missing total then turns the mode into 1. The name is kept.
int HVDTracker::normalise() {
    if (!m_useTracker) m_allDay = false;
    if (!m_allDay) clear_value_flags();
    if (m_calc == kAllFromTracker && !m_recordTotal) m_calc = kFromExercise;
    // Mode 2 needs both daily values, while mode 3 above needs only the total. With the total
    // recorded but not the active energy, mode 3 stays and mode 2 becomes 1.
    if (m_calc == kActiveFromTracker && !(m_recordTotal && m_recordActive)) m_calc = kFromExercise;
    return HVErrC_ok;
}

// Any mode other than 2 or 3 gets the exercise wording, and an empty name is shown as "tracker".
std::string HVDTracker::calculation_text() const {
    const std::string name = m_name.empty() ? std::string("tracker") : m_name;
    if (m_calc == kActiveFromTracker)
        return "Total Energy =\nActive Energy (from " + name + ") +\nResting Energy (from Harvolt Nibbla).";
    if (m_calc == kAllFromTracker)
        return "Total Energy =\nActive Energy (from " + name + ") +\nResting Energy (from " + name + ").";
    return "Total Energy =\nActive Energy (from Exercise) +\nResting Energy (from Harvolt Nibbla).";
}

std::ostream& HVDTracker::dump(std::ostream& out, int indent) const {
    {
        // The inner block destroys d before the base class dumps to the same stream.
        HVDump d("Tracker", &out, indent);
        d.add("m_useTracker", dump_text(m_useTracker));
        d.add("m_calc", dump_text(m_calc));
        d.add("m_name", m_name);
        d.add("m_allDay", dump_text(m_allDay));
        d.add("m_recordSteps", dump_text(m_recordSteps));
        d.add("m_recordTotal", dump_text(m_recordTotal));
        d.add("m_recordActive", dump_text(m_recordActive));
        d.add("m_recordSleep", dump_text(m_recordSleep));
        d.add("m_recordHR", dump_text(m_recordHR));
        d.add("m_recordFloors", dump_text(m_recordFloors));
        d.add("m_recordATime", dump_text(m_recordATime));
        d.add("m_recordVO2Max", dump_text(m_recordVO2Max));
        d.add("m_recordBloodOX", dump_text(m_recordBloodOX));
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

// The same fields in every format version; no base-class fields.
int HVDTracker::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) {
    try {
        // Ties the streams, the prefix and a default of false to each flag; the defaults used here
        // match set_defaults.
        const auto flag = [&](const char* key, bool& member) {
            return serialise_cal_field(*this, in, out, prefix, key, member, false);
        };
        // The chain stops at the first field that fails, so the fields after it are not handled.
        // The short keys are the stored names: a changed key would no longer match data already
        // written.
        if (is_error(flag("ut", m_useTracker)) ||
            is_error(serialise_cal_field(*this, in, out, prefix, "c", m_calc, 0)) ||
            is_error(serialise_string(in, out, prefix, "n", m_name, false)) || is_error(flag("a", m_allDay)) ||
            is_error(flag("rs", m_recordSteps)) || is_error(flag("rt", m_recordTotal)) ||
            is_error(flag("ra", m_recordActive)) || is_error(flag("rz", m_recordSleep)) ||
            is_error(flag("rh", m_recordHR)) || is_error(flag("rf", m_recordFloors)) ||
            is_error(flag("rc", m_recordATime)) || is_error(flag("vo", m_recordVO2Max)) ||
            is_error(flag("bo", m_recordBloodOX)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
