// The weight goal's plan operations: rebuilding the weekly steps and editing them.
#include "LibVezaz/vezaz/cal/records/hvdweightgoal.h"

#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the weekly steps of the weight plan and edits single steps in it. Each editing operation
// first calls ensure_plan, which rebuilds a plan that is too short or has unequal lists, so the
// code after it can index both lists alike. rebuild_steps lays the steps from a start weight to
// the final weight at the target rate. Edits to one step leave the other weights as they are, and
// dates of later steps move only when the caller asks for it.
const int kWeightValue = 100;
const long long kDaySeconds = 86400;
const int kWeekDays = 7;
const int kYearDays = 365;
// A tiny rate would make millions of weekly steps and dates past year 9999.
const long long kMostPlanDays = 3650;

HVDate day_after(const HVDate& date, long long days) {
    return (date + HVDuration::from_seconds(days * kDaySeconds)).start_of_day();
}

// Joins the whole days and the remaining seconds of the span: 1 day and 3600 seconds give 90000.
long long seconds_between(const HVDate& from, const HVDate& to) {
    const HVDuration span = to.duration_since(from);
    return static_cast<long long>(span.days()) * kDaySeconds + span.seconds();
}

}  // namespace

bool HVDWeightGoal::has_plan() const {
    return m_date.size() >= 2 && m_weight.size() >= 2 && m_date.size() == m_weight.size();
}

// Keeps the first step if there is one, and leaves the rates alone.
void HVDWeightGoal::ensure_plan(HVVezaz* vezaz) {
    if (!has_plan()) rebuild_steps(vezaz, false, 0);
}

// The index is not checked here: it must be at least 1 and inside the date list.
double HVDWeightGoal::days_from_previous(int index) const {
    return m_date[static_cast<size_t>(index)].duration_since(m_date[static_cast<size_t>(index - 1)]).to_days();
}

int HVDWeightGoal::rebuild_steps(HVVezaz* vezaz, bool resetRates, int keepThrough) {
    HVCalMgr* manager = vezaz->cal_mgr();
    m_unit = manager->target_units(manager->target_id_for_value(kWeightValue));
    if (resetRates) {
        // A default object supplies the two rates; the final weight and the look-ahead weeks keep
        // their values.
        HVDWeightGoal defaults;
        m_targetRate = defaults.m_targetRate;
        m_maxRate = defaults.m_maxRate;
    }
    HVDate start = HVDate::now().start_of_week();
    const double measured = manager->measured_value_for(start, kWeightValue);
    // One week's change behind the measured weight, in whole units of the plan.
    const bool wasGaining = is_gaining();
    const double behind = wasGaining ? measured - kWeekDays * m_targetRate : measured + kWeekDays * m_targetRate;
    const double shown = HVUnits::from_base_unit(behind, m_unit);
    // Rounds away from the goal. If the plan's unit is kilograms, 80200 measured at 500 a week
    // becomes 80700 and then 81000 when losing, or 79700 and then 79000 when gaining.
    double weight = HVUnits::to_base_unit(wasGaining ? std::floor(shown) : std::ceil(shown), m_unit);
    if (keepThrough < 0) {
        m_date.assign(1, start);
        m_weight.assign(1, weight);
    } else {
        // keepThrough is an index, so 0 keeps one step. The lists are only ever shortened here,
        // and an empty one gets the fresh start value so that back() below is valid.
        const size_t keep = static_cast<size_t>(keepThrough) + 1;
        if (m_date.size() > keep) m_date.resize(keep);
        if (m_weight.size() > keep) m_weight.resize(keep);
        if (m_date.empty()) m_date.push_back(start);
        if (m_weight.empty()) m_weight.push_back(weight);
        // New steps continue from the last kept step instead of from this week.
        start = m_date.back();
        weight = m_weight.back();
    }
    const HVDCalTarget* target = manager->target_for_value(kWeightValue);
    // A final weight of zero or less counts as unset and becomes the middle of the target range:
    // 70000 to 74000 gives 72000.
    if (m_finalWeight <= 0 && target != nullptr) m_finalWeight = 0.5 * target->maximum() + 0.5 * target->minimum();
    const double last = m_finalWeight;
    // Without a positive rate the length cannot be worked out, so the plan spans a year.
    long long days = kYearDays;
    if (m_targetRate > 0) {
        // From 81000 to 72000 at 70 a day is 128.57, so 129 days. The limit is compared as a
        // double because converting a huge value to an integer first would be undefined.
        const double needed = std::ceil(std::fabs(weight - last) / m_targetRate);
        days = needed < static_cast<double>(kMostPlanDays) ? static_cast<long long>(needed) : kMostPlanDays;
    }
    const HVDate end = day_after(start, days);
    const bool gaining = last > weight;
    // Stops before the end date, so the last stretch may be shorter than a week: 129 days give
    // weekly steps up to day 126 and then the end.
    for (HVDate step = day_after(start, kWeekDays); step < end;
         step = step + HVDuration::from_seconds(kWeekDays * kDaySeconds)) {
        m_date.push_back(step);
        m_weight.push_back(weight);
        ensure_plan(vezaz);
        const int index = step_count() - 1;
        const double change = days_from_previous(index) * m_targetRate;
        m_weight.back() = m_weight[static_cast<size_t>(index - 1)] + (gaining ? change : -change);
    }
    // Added in every case, so the plan ends exactly on the final weight and gets a second step
    // even when the start weight already equals it.
    m_date.push_back(end);
    m_weight.push_back(last);
    return HVErrC_ok;
}

// Moves one step only: the first to today, a later one to a week after the step before it. Other
// indexes change nothing.
void HVDWeightGoal::reset_step_date(HVVezaz* vezaz, int index) {
    ensure_plan(vezaz);
    if (index == 0) {
        m_date[0] = HVDate::now().start_of_day();
    } else if (index > 0 && index < static_cast<int>(m_weight.size())) {
        const HVDate& previous = m_date[static_cast<size_t>(index - 1)];
        m_date[static_cast<size_t>(index)] =
            (previous + HVDuration::from_seconds(kWeekDays * kDaySeconds + 2)).start_of_day();
    }
}

// The caller gives the direction; it is not taken from the plan. Seven days after 80000 at 70 a
// day gives 79510 when losing and 80490 when gaining. Later steps are not worked out again.
void HVDWeightGoal::recompute_step_weight(HVVezaz* vezaz, int index, bool gaining) {
    ensure_plan(vezaz);
    if (index == 0) {
        m_weight[0] = vezaz->cal_mgr()->measured_value_for(HVDate::now(), kWeightValue);
    } else if (index > 0 && index < static_cast<int>(m_weight.size())) {
        const double change = days_from_previous(index) * m_targetRate;
        m_weight[static_cast<size_t>(index)] = m_weight[static_cast<size_t>(index - 1)] + (gaining ? change : -change);
    }
}

void HVDWeightGoal::shift_dates(int from, long long seconds) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < m_date.size(); ++i)
        m_date[i] = m_date[i] + HVDuration::from_seconds(seconds);
}

void HVDWeightGoal::add_step(HVVezaz* vezaz, int index, bool moveFollowing) {
    ensure_plan(vezaz);
    // Before the first step or after the last there is no gap to split, so the end step is doubled
    // with its date and weight.
    if (index < 0) {
        m_date.insert(m_date.begin(), m_date.front());
        m_weight.insert(m_weight.begin(), m_weight.front());
        return;
    }
    if (index >= step_count() - 1) {
        m_date.push_back(m_date.back());
        m_weight.push_back(m_weight.back());
        return;
    }
    const size_t a = static_cast<size_t>(index);
    const long long gap = seconds_between(m_date[a], m_date[a + 1]);
    HVDate date = m_date[a] + HVDuration::from_seconds(gap / 2);
    double weight = (m_weight[a] + m_weight[a + 1]) / 2;
    // Take steps at day 0 with 80000 and day 7 with 79500, adding after index 0. Without moving,
    // the new step falls at day 3.5 with 79750. With moving, it takes day 7 with 80000, and the
    // old day 7 step goes to day 14.
    if (moveFollowing) {
        date = m_date[a + 1];
        weight = m_weight[a];
    }
    m_date.insert(m_date.begin() + static_cast<long>(a + 1), date);
    m_weight.insert(m_weight.begin() + static_cast<long>(a + 1), weight);
    // The insertion pushed the old following step to index + 2, so the shift starts there and
    // spares the new step.
    if (moveFollowing) shift_dates(index + 2, gap);
}

void HVDWeightGoal::delete_step(HVVezaz* vezaz, int index, bool moveFollowing) {
    ensure_plan(vezaz);
    // A plan of two steps is left whole, since has_plan needs at least two.
    if (step_count() <= 2 || index < 0 || index >= static_cast<int>(m_weight.size())) return;
    m_date.erase(m_date.begin() + index);
    m_weight.erase(m_weight.begin() + index);
    if (!moveFollowing || index + 1 >= step_count()) return;
    shift_dates(index, -seconds_between(m_date[static_cast<size_t>(index)], m_date[static_cast<size_t>(index + 1)]));
}

std::pair<double, double> HVDWeightGoal::energy_for_rate(HVVezaz* vezaz, bool useMax) const {
    // The stored rates carry no direction, so the sign is added here: positive for a gaining plan,
    // negative otherwise.
    const double rate = (useMax ? m_maxRate : m_targetRate) * (is_gaining() ? 1 : -1);
    return vezaz->cal_mgr()->maintenance()->recommended_energy_range(rate);
}
