// The weight plan: its steps and their weights, the change per day and its stored form.
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvduration.h"
#include "LibObject/object/hvcreateobject.h"
#include "LibObject/object/hvsrlvaluevector.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {
// Holds the weight plan as two parallel lists, dates and weights, together with the rates and the
// final weight that steer it. Accessors check an index against the list they use and answer with a
// neutral value when it is outside. daily_rate looks ahead in the plan, compares the weight found
// there with the current one and limits the resulting change per day. The lists are read
// separately and may differ in length, so code that needs matching pairs has to test for that.
const int kGramUnit = 100;
const double kDaySeconds = 86400;
const double kDaysPerWeek = 7;

// Converts a weekly amount to a daily one. With grams as the base unit, 500 a week is about 71.4 a
// day and 1000 a week about 142.9.
double grams_per_day(double gramsPerWeek) { return HVUnits::to_base_unit(gramsPerWeek, kGramUnit) / kDaysPerWeek; }
double default_target_rate() { return grams_per_day(500); }
double default_max_rate() { return grams_per_day(1000); }
}  // namespace

// No field has an initialiser, so clear gives each its first value; false leaves out
// clear_read_entries.
HVDWeightGoal::HVDWeightGoal() { clear(false); }

HVDWeightGoal::HVDWeightGoal(const HVDWeightGoal& other) : HVDWeightGoal() { *this = other; }

HVDWeightGoal& HVDWeightGoal::operator=(const HVDWeightGoal& other) {
    if (this == &other) return *this;
    HVObject::operator=(other);
    m_enabled = other.m_enabled;
    m_date = other.m_date;
    m_weight = other.m_weight;
    m_unit = other.m_unit;
    m_targetRate = other.m_targetRate;
    m_maxRate = other.m_maxRate;
    m_finalWeight = other.m_finalWeight;
    m_reaction = other.m_reaction;
    return *this;
}

HVDWeightGoal::~HVDWeightGoal() = default;

int HVDWeightGoal::create(HVObject** out, const HVObject* source) {
    return hv_create_object<HVDWeightGoal>(out, source, "HVDWeightGoal");
}

// The older name first: the name registered last is the one written.
void HVDWeightGoal::register_class() {
    HVObject::register_class("WeightGoal", &HVDWeightGoal::create);
    HVObject::register_class("HVDWeightGoal", &HVDWeightGoal::create);
}

void HVDWeightGoal::clear(bool alsoUnread) {
    if (alsoUnread) clear_read_entries();
    register_class();
    m_enabled = false;
    m_date.clear();
    m_weight.clear();
    // Stays -1 until a stored value is read or rebuild_steps takes the unit from the calendar
    // manager.
    m_unit = -1;
    m_targetRate = default_target_rate();
    m_maxRate = default_max_rate();
    m_finalWeight = 0.0;
    m_reaction = 3.0;
}

bool HVDWeightGoal::has_step(int index) const { return index >= 0 && index < step_count(); }

// Tested apart from has_step because the weight list can be shorter or longer than the date list.
bool HVDWeightGoal::has_weight(int index) const {
    return index >= 0 && index < static_cast<int>(m_weight.size());
}

const HVDate& HVDWeightGoal::step_date(int index) const {
    // One static object, so the returned reference stays valid after the call.
    static const HVDate outside = HVDate::end_of_time();
    return has_step(index) ? m_date[static_cast<size_t>(index)] : outside;
}

// Cuts the date to the start of its day and ignores an index outside the plan. The steps are not
// sorted again, so the caller keeps the dates in order.
void HVDWeightGoal::set_step_date(int index, const HVDate& date) {
    if (has_step(index)) m_date[static_cast<size_t>(index)] = date.start_of_day();
}

double HVDWeightGoal::step_weight(int index) const {
    return has_weight(index) ? m_weight[static_cast<size_t>(index)] : 0.0;
}

void HVDWeightGoal::set_step_weight(int index, double grams) {
    if (has_weight(index)) m_weight[static_cast<size_t>(index)] = grams;
}

// Positive for a loss: 80000 followed by 79500 gives 500, and the reverse gives -500. The first
// step has nothing before it and gives 0.
double HVDWeightGoal::step_difference(int index) const {
    if (index <= 0 || !has_weight(index)) return 0.0;
    return step_weight(index - 1) - step_weight(index);
}

// The first step is measured from its own present weight, each later one from the step before it.
double HVDWeightGoal::reference_weight(int index) const { return step_weight(index > 0 ? index - 1 : 0); }

double HVDWeightGoal::difference_for_weight(int index, double grams) const {
    return has_weight(index) ? reference_weight(index) - grams : 0.0;
}

// The inverse of difference_for_weight: with 80000 in the step before, a difference of 500 gives
// 79500.
double HVDWeightGoal::weight_for_difference(int index, double difference) const {
    return has_weight(index) ? reference_weight(index) - difference : 0.0;
}

// Compares only the two ends of the plan; equal ends or fewer than two weights count as not
// gaining.
bool HVDWeightGoal::is_gaining() const { return m_weight.size() >= 2 && m_weight.back() > m_weight.front(); }

// The shortfall in the plan's direction sets the pace: being ahead of the plan
// never speeds it up.
double HVDWeightGoal::daily_rate(double currentWeight) const {
    if (!m_enabled || m_date.empty() || m_weight.empty() || m_date.size() != m_weight.size()) return 0.0;
    const HVDate now = HVDate::now();
    // With the default of 3 weeks this is 86400 * 3 * 7 = 1814400 seconds, or 21 days.
    const long long horizon = static_cast<long long>(kDaySeconds * m_reaction * kDaysPerWeek);
    const HVDate aimFrom = now + HVDuration::from_seconds(horizon);
    // The last weight and the whole look-ahead span are used when no step lies that far ahead.
    double planned = m_weight.back();
    double days = std::trunc(m_reaction * kDaysPerWeek);
    // Takes the first step in list order that reaches the horizon, which is the nearest one only
    // while the dates ascend.
    for (size_t i = 0; i < m_date.size(); ++i) {
        if (m_date[i] < aimFrom) continue;
        planned = m_weight[i];
        days = m_date[i].duration_since(now).to_days();
        break;
    }
    const bool gaining = is_gaining();
    // Nothing is asked for once the final weight is reached or passed. The negated comparisons
    // also return 0 when a weight is not a number.
    if (gaining ? !(m_finalWeight > currentWeight) : !(currentWeight > m_finalWeight)) return 0.0;
    const double shortfall = gaining ? planned - currentWeight : currentWeight - planned;
    // Losing from 80000 towards a planned 78000 in 25 days gives 2000 / 25 = 80 a day. The lower
    // bound of one day keeps a very near step from inflating the rate or dividing by zero.
    const double rate = shortfall > 0 ? shortfall / std::max(1.0, days) : m_targetRate;
    // The maximum is applied last, so it wins even over a larger target rate.
    return std::min(m_maxRate, std::max(m_targetRate, rate));
}

std::ostream& HVDWeightGoal::dump(std::ostream& out, int indent) const {
    {
        HVDump d("WeightGoal", &out, indent);
        d.add("m_enabled", dump_text(m_enabled));
        for (size_t i = 0; i < m_date.size(); ++i) d.add("m_date", dump_text(m_date[i]), static_cast<int>(i));
        for (size_t i = 0; i < m_weight.size(); ++i)
            d.add("m_weight", dump_text(m_weight[i]), static_cast<int>(i));
        d.add("m_unit", dump_text(m_unit));
        d.add("m_targetRate", dump_text(m_targetRate));
        d.add("m_maxRate", dump_text(m_maxRate));
        d.add("m_finalWeight", dump_text(m_finalWeight));
        d.add("m_reaction", dump_text(m_reaction));
        d.write_line("Base Class");
    }
    return HVObject::dump(out, indent + 1);
}

// The same fields in every format version; no base-class fields.
int HVDWeightGoal::serialise(std::istream* in, std::ostream* out, const std::string& prefix, int) {
    try {
        // Dates and weights are separate stored entries, so a read does not ensure equal lengths;
        // daily_rate and ensure_plan test for it.
        HVSrlValueVector<HVDate> dates(&m_date);
        HVSrlValueVector<double> weights(&m_weight);
        if (is_error(serialise_cal_value(*this, in, out, prefix, "e", m_enabled)) ||
            is_error(serialise_value(in, out, prefix, "d", dates)) ||
            is_error(serialise_value(in, out, prefix, "w", weights)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "u", m_unit)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "t", m_targetRate)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "m", m_maxRate)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "f", m_finalWeight)) ||
            is_error(serialise_cal_value(*this, in, out, prefix, "r", m_reaction)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}
