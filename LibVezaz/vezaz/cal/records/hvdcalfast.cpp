// The fasting plan: its fast days, their effect on a target's range, the review reminder
// and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdcalfast.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"

#include <algorithm>
#include <ostream>

namespace {
// Lowers the energy allowance on chosen weekdays and spreads what is saved over the other days.
// update_ratios takes the day's energy maximum from the manager, has count_days split the period
// into fast and full days, and leaves two factors in the object. adjust_range later reads those
// factors, or the fast-day energy itself, to reshape one day's range. Changing the days or the
// energy does not refresh the factors, so update_ratios has to run again before adjust_range
// matches the new plan. With no days set, adjust_range leaves a range as it is.
const int kMonday = 1;
const int kThursday = 4;
// The standard fast-day energy in kilocalories (energy unit code 0).
const double kMaleFastCalories = 600;
const double kFemaleFastCalories = 500;
const int kCaloriesUnit = 0;
const int kHalfDaySeconds = 43200;
const int kEnergyValue = 0;
const int kFoodEnergyValue = 145;
const int kWeekDays = 7;
const long long kDaySeconds = 86400;
// Days are walked from an hour past midnight, so a daylight-saving change never
// lands a step on the day before.
const long long kWalkOffsetSeconds = 3600;
const double kSmallest = 0.00001;

}  // namespace

HVDCalFast::HVDCalFast() {
    register_class();
    set_defaults();
}

// The default constructor runs first, so the class is registered and the members hold defined
// values before the assignment replaces them.
HVDCalFast::HVDCalFast(const HVDCalFast& other) : HVDCalFast() { *this = other; }

HVDCalFast& HVDCalFast::operator=(const HVDCalFast& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_days = other.m_days;
    m_energy = other.m_energy;
    m_fastRatio = other.m_fastRatio;
    m_fullRatio = other.m_fullRatio;
    m_doReview = other.m_doReview;
    m_review = other.m_review;
    return *this;
}

HVDCalFast::~HVDCalFast() = default;

int HVDCalFast::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDCalFast>(out, source, "HVDCalFast");
}

void HVDCalFast::register_class() { HVObject::register_class("HVDCalFast", &HVDCalFast::create); }

// The members have no initialisers in the class, so a new field needs its starting value here as
// well as a line in operator=, dump and, if it is to be kept, serialise.
void HVDCalFast::set_defaults() {
    m_days.clear();
    m_energy = 0;
    m_fastRatio = 1.0;
    m_fullRatio = 1.0;
    m_doReview = false;
    m_review = HVDate::end_of_time();
}

void HVDCalFast::reset(bool dropUnread) {
    if (dropUnread) clear_read_entries();
    register_class();
    set_defaults();
}

double HVDCalFast::set_enabled(bool on, bool male) {
    if (on && m_days.empty()) {
        m_days = {kMonday, kThursday};
        // Converted because m_energy is compared directly with target limits, which are in base
        // units too.
        m_energy = HVUnits::to_base_unit(male ? kMaleFastCalories : kFemaleFastCalories, kCaloriesUnit);
    } else {
        m_days.clear();
        m_energy = 0;
    }
    return m_energy;
}

void HVDCalFast::mark_reviewed() { m_review = HVDate::now(); }

bool HVDCalFast::needs_review() const {
    if (!m_doReview) return false;
    const HVDuration halfDay = HVDuration::from_seconds(kHalfDaySeconds);
    // Shifting by half a day forward and then back moves the weekly change-over to noon of the day
    // before. If weeks start on Monday, at 13:00 on Sunday the sum is Monday 01:00, so the limit
    // is that Sunday at 12:00; at 11:00 it is still the Sunday before.
    const HVDate limit = (HVDate::now() + halfDay).start_of_week() - halfDay;
    return !m_review.is_valid() || m_review < limit;
}

bool HVDCalFast::is_fast_day(const HVDate& date) const {
    const int weekday = HVDateDetails::from_date(date, HVZoneKeep).m_dayWeek;
    return std::find(m_days.begin(), m_days.end(), weekday) != m_days.end();
}

void HVDCalFast::adjust_range(const HVDCalTarget& target, double& minimum, double& maximum,
                              const HVDate& date) const {
    if (m_days.empty()) return;
    const bool fastDay = is_fast_day(date);
    const bool energy = target.value_id() == kEnergyValue || target.value_id() == kFoodEnergyValue;
    if (energy && fastDay) {
        // The day's allowance keeps its width below the fast-day energy.
        if (maximum > m_energy) {
            // The minimum must be set first, as it needs the old maximum. A range of 1500 to 2000
            // with a fast-day energy of 600 becomes 100 to 600.
            minimum = m_energy - (maximum - minimum);
            maximum = m_energy;
        }
        return;
    }
    if (!energy && !target.is_food()) return;
    // Energy targets get here only on full days, so the fast ratio reaches only other food
    // targets.
    const double ratio = fastDay ? m_fastRatio : m_fullRatio;
    minimum *= ratio;
    maximum *= ratio;
}

void HVDCalFast::count_days(const HVDCalTarget& target, const HVDate& date, int& fastDays, int& fullDays) const {
    fastDays = 0;
    fullDays = 0;
    if (!target.is_balanced_period()) {
        // Any target that is not balanced is counted over one week, whatever its period: two fast
        // days give 2 and 5.
        fastDays = static_cast<int>(m_days.size());
        fullDays = kWeekDays - fastDays;
        return;
    }
    const HVDateSlot period = target.balance_slot(date);
    const HVDate now = HVDate::now();
    // Within the period only the days still to come count.
    const HVDate start = period.m_start <= now && now <= period.m_end ? now.start_of_day() : period.m_start;
    for (HVDate day = start + HVDuration::from_seconds(kWalkOffsetSeconds); day < period.m_end;
         day += HVDuration::from_seconds(kDaySeconds))
        ++(is_fast_day(day) ? fastDays : fullDays);
}

int HVDCalFast::update_ratios(HVCalMgr& manager, const HVDate& date) {
    m_fastRatio = 1.0;
    m_fullRatio = 1.0;
    const HVDCalTarget* energy = manager.target_for_value(kEnergyValue);
    if (energy == nullptr) return HVErrC_ok;
    const double allowance = manager.day_range(date, energy, false).second;
    int fastDays = 0;
    int fullDays = 0;
    count_days(*energy, date, fastDays, fullDays);
    // Leaving here keeps both ratios at 1: there is no fast day to make up for, the fast-day
    // energy would raise the allowance rather than cut it, or the allowance is too small to divide
    // by.
    if (fastDays == 0 || m_energy > allowance || allowance <= kSmallest) return HVErrC_ok;
    m_fastRatio = m_energy / allowance;
    if (fullDays == 0) return HVErrC_ok;
    // With an allowance of 2000, a fast-day energy of 600 and 2 fast days out of 7, the full days
    // share 14000 - 1200 = 12800, which is 2560 each. The ratios are then 0.3 and 1.28.
    const double fullAllowance = ((fastDays + fullDays) * allowance - fastDays * m_energy) / fullDays;
    if (fullAllowance > kSmallest) m_fullRatio = fullAllowance / allowance;
    return HVErrC_ok;
}

std::ostream& HVDCalFast::dump(std::ostream& out, int indent) const {
    {
        // The inner block ends the life of the HVDump before the base class writes to the same
        // stream.
        HVDump d("HVDCalFast", &out, indent);
        for (size_t i = 0; i < m_days.size(); ++i) d.add("m_days", dump_text(m_days[i]), static_cast<int>(i));
        d.add("m_energy", dump_text(m_energy));
        d.add("m_fastRatio", dump_text(m_fastRatio));
        d.add("m_fullRatio", dump_text(m_fullRatio));
        d.add("m_doReview", dump_text(m_doReview));
        d.add("m_review", dump_text(m_review));
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

int HVDCalFast::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) {
    try {
        HVSrlValueVector<int> days(&m_days);
        // The same chain serves reading and writing, and it stops at the first field that fails.
        if (is_error(serialise_value(in, out, prefix, "d", days)) ||
            is_error(serialise_cal_field(*this, in, out, prefix, "e", m_energy, 0.0)) ||
            is_error(serialise_cal_field(*this, in, out, prefix, "m", m_doReview, false)) ||
            is_error(serialise_cal_field(*this, in, out, prefix, "r", m_review, HVDate::end_of_time())) ||
            is_error(HVObject::serialise(in, out, prefix, version)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
