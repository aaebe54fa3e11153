// A meal record: its setters, its kind's text, the last update and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>

namespace {
// The constructor's reminder lies beyond a day: no reminder.
const int kNoReminderSeconds = 100000;
// 4 * 3600 seconds, the lead time is_future_on() asks for.
const int kFutureSeconds = 14400;
// Versions below this use the long field names and have no kind, time-now flag, category or last
// update.
const int kShortKeysVersion = 1;
// Older files filed meals under "M".
const int kMealTagVersion = 10;
}  // namespace

// The kind starts Unset with the meal flag on, a pair that serialise() resolves to FoodMeal. The
// end-of-time last update stands for a meal not settled yet.
HVDMeal::HVDMeal()
    : m_reminder(HVDuration::from_seconds(kNoReminderSeconds)),
      m_meal(true),
      m_measurement(Unset),
      m_check(false),
      m_timeNow(false),
      m_lastUpdate(HVDate::end_of_time()) {
    register_class();
}

HVDMeal::HVDMeal(const HVDMeal& other)
    : HVDBObject(other),
      m_name(other.m_name),
      m_time(other.m_time),
      m_reminder(other.m_reminder),
      m_meal(other.m_meal),
      m_measurement(other.m_measurement),
      m_check(other.m_check),
      m_timeNow(other.m_timeNow),
      m_category(other.m_category),
      m_lastUpdate(other.m_lastUpdate) {
    register_class();
}

HVDMeal::~HVDMeal() = default;

int HVDMeal::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDMeal>(out, source, "HVDMeal");
}

// The older name first: the name registered last is the one written.
void HVDMeal::register_class() {
    HVObject::register_class("Meal", &HVDMeal::create);
    HVObject::register_class("HVDMeal", &HVDMeal::create);
}

// The base class goes first, and its failure leaves the measured target untouched.
int HVDMeal::replace_id(int oldId, int newId) {
    if (is_error(HVDBObject::replace_id(oldId, newId))) return trace_error(HV_LOCATION);
    // Negative kinds are the fixed values of Kind, not ids. The guard keeps a call with oldId -2,
    // say, from turning a food meal into the measuring of some target.
    if (m_measurement >= 0 && m_measurement == oldId) m_measurement = newId;
    return HVErrC_ok;
}

bool HVDMeal::uses_specs() const { return false; }

// Equal times give 0 whichever way round the two are passed. Neither pointer is checked, so both
// must be non-null.
int HVDMeal::time_after(const HVDMeal* a, const HVDMeal* b) { return a->m_time > b->m_time ? 1 : 0; }

std::string HVDMeal::kind_text(HVVezaz* vezaz, int kind) {
    // The two fixed kinds are answered before vezaz is looked at, so they have a text even when it
    // is null. Unset, and an id whose target is not found, give an empty string.
    if (kind == FoodMeal) return "Meal";
    if (kind == ExerciseSession) return "Exercise";
    if (kind < 0 || vezaz == nullptr) return std::string();
    const HVDCalTarget* target = vezaz->cal_mgr()->find_target(kind);
    return target != nullptr ? target->name() : std::string();
}

void HVDMeal::set_name(const std::string& name) { assign_changed(*this, m_name, name, HV_LOCATION); }
void HVDMeal::set_time(const HVDuration& time) { assign_changed(*this, m_time, time, HV_LOCATION); }
void HVDMeal::set_reminder(const HVDuration& reminder) { assign_changed(*this, m_reminder, reminder, HV_LOCATION); }
void HVDMeal::set_measurement(int kind) { assign_changed(*this, m_measurement, kind, HV_LOCATION); }
void HVDMeal::set_check(bool flag) { assign_changed(*this, m_check, flag, HV_LOCATION); }
void HVDMeal::set_time_now(bool flag) { assign_changed(*this, m_timeNow, flag, HV_LOCATION); }

void HVDMeal::set_category(const std::string& category) {
    // The skip is cleared after the assignment, so a mark made by this call still meets a pending
    // skip. Swapping the two lines would change that.
    assign_changed(*this, m_category, category, HV_LOCATION);
    set_skip_next_mark(false);
}

void HVDMeal::set_last_update(const HVDate& date) {
    // Unlike advance_last_update(), this lets the date go back or become invalid, so a caller can
    // undo a settled state.
    if (date == m_lastUpdate) return;
    m_lastUpdate = date;
    mark_modified(HV_LOCATION, true);
}

// An unset or end-of-time date would make a settled meal "never settled" again.
void HVDMeal::advance_last_update(const HVDate& date) {
    if (!date.is_valid()) return;
    // The held date takes part in the comparison only if it is valid; otherwise any valid date is
    // accepted. With 10 May held, 9 May and 10 May itself are ignored without a mark, and 11 May
    // is stored.
    if (m_lastUpdate.is_valid() && !(date > m_lastUpdate)) return;
    m_lastUpdate = date;
    mark_modified(HV_LOCATION, true);
}

bool HVDMeal::is_future_on(const HVDate& day) const {
    // The usual time is a span since midnight, so adding it to the start of the day gives the
    // moment of the slot. A slot at 19:00 today counts as future at 15:00 exactly, but no longer
    // at 15:01.
    return day.start_of_day() + m_time >= HVDate::now() + HVDuration::from_seconds(kFutureSeconds);
}

std::ostream& HVDMeal::dump(std::ostream& out, int indent) const {
    {
        HVDump d("Meal", &out, indent);
        d.add("m_name", m_name);
        // The time and the reminder dump themselves one level deeper, so each gets a heading line
        // first.
        d.write_line("m_time");
        m_time.dump(out, indent + 1);
        d.write_line("m_reminder");
        m_reminder.dump(out, indent + 1);
        d.add("m_meal", dump_text(m_meal));
        d.add("m_measurement", dump_text(m_measurement));
        d.add("m_check", dump_text(m_check));
        d.add("m_timeNow", dump_text(m_timeNow));
        d.add("m_category", m_category);
        d.add("m_lastUpdate", dump_text(m_lastUpdate));
        d.write_line("Base Class");
    }
    return HVDBObject::dump(out, indent + 1);
}

int HVDMeal::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        // The fields come first because the next step looks at the kind and the meal flag they
        // bring in. A file with the flag off and no kind ends up as ExerciseSession.
        if (is_error(serialise_fields(in, out, prefix, version))) return trace_error(HV_LOCATION);
        // Files without a kind take it from the older meal flag.
        if (m_measurement == Unset) m_measurement = m_meal ? FoodMeal : ExerciseSession;
        // Version 9 and below need the container tag changed from "M" to "m", so that older meals
        // are filed like current ones.
        if (version < kMealTagVersion && is_error(rename_container_tag("M", "m"))) return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

int HVDMeal::serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    const bool shortKeys = version >= kShortKeysVersion;
    const auto key = [shortKeys](const char* shortKey, const char* longKey) {
        return shortKeys ? shortKey : longKey;
    };
    // A null tag means the version has no such field: the step counts as a success and the member
    // keeps its value. The "e" and "w" fields rely on this in version 0.
    const auto value = [&](const char* tag, auto& member) {
        return tag == nullptr ? HVErrC_ok : serialise_cal_value(*this, in, out, prefix, tag, member);
    };
    const HVDuration none;
    // The reminder uses "r" in both key forms, so it bypasses key(). The default-constructed
    // duration is passed as the default of the time and the reminder; it differs from the
    // constructor's reminder of 100000 seconds.
    if (is_error(serialise_string(in, out, prefix, key("n", "Name"), m_name, false)) ||
        is_error(serialise_cal_field(*this, in, out, prefix, key("t", "Time"), m_time, none)) ||
        is_error(serialise_cal_field(*this, in, out, prefix, "r", m_reminder, none)) ||
        is_error(value(key("m", "Meal"), m_meal)) || is_error(value(key("e", nullptr), m_measurement)) ||
        is_error(value(key("c", "Check"), m_check)) || is_error(value(key("w", nullptr), m_timeNow)))
        return trace_error(HV_LOCATION);
    // In version 0 both fields are skipped, so a newly made meal keeps its empty category and
    // end-of-time last update.
    if (shortKeys && (is_error(serialise_string(in, out, prefix, "a", m_category, true)) ||
                      is_error(serialise_cal_field(*this, in, out, prefix, "l", m_lastUpdate,
                                                   HVDate::end_of_time()))))
        return trace_error(HV_LOCATION);
    if (is_error(HVDBObject::serialise(in, out, key("D", "HVDBObject"), version))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}
