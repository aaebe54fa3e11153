// A budget's current interval, its balance so far and over the whole interval,
// and its state against the limit.
#include "LibCore/error/hverror.h"
#include "LibDate/date/hvdatedetails.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvzonecode.h"
#include "LibVezaz/vezaz/finance/hvdbudget.h"
#include "LibVezaz/vezaz/finance/hvfinancemgr.h"

#include <algorithm>
#include <cmath>

namespace {

const double kMinimumWeight = 0.2;
const int kStateAbove = 100;
const int kStateProjectedBase = 30;
const double kStateProjectedRange = 40.0;
// A start millennia away from now still ends the walk (a daily budget from
// year 1 takes some 740,000 steps); past this the budget is left unjudged.
const long kMaxWalkSteps = 5000000;

// One interval step on calendar fields that carry on from step to step.
class IntervalWalk {
public:
    IntervalWalk(const HVDate& start, int unit, int count)
        : m_fields(HVDateDetails::from_date(start, HVZoneKeep)), m_unit(unit), m_count(count) {}

    HVDate step(int direction) {
        const int amount = direction * m_count;
        switch (m_unit) {
            case HVDBudget::Days: m_fields.m_dayMonth += amount; break;
            case HVDBudget::Weeks: m_fields.m_dayMonth += 7 * amount; break;
            case HVDBudget::Months: m_fields.m_month += amount; break;
            default: m_fields.m_year += amount; break;
        }
        m_fields.normalise();
        return m_fields.to_date(HVZoneKeep);
    }

private:
    HVDateDetails m_fields;
    int m_unit;
    int m_count;
};

double larger_unless_nan(double a, double b) { return std::isnan(a) || std::isnan(b) ? b : std::max(a, b); }

}  // namespace

// The sums come from the budget's own set, which the rebuild has just filled:
// the same sums as over every transaction of the vezaz, at a fraction of the
// cost; the set's entries of that update pass over those outside the interval.
int HVDBudget::update_interval(HVVezaz*) {
    m_state = -1;
    int unit = NoUnit;
    int count = 0;
    split_interval(m_interval, unit, count);
    if (unit == NoUnit || count < 1) return HVErrC_ok;
    const HVDate now = HVDate::now();
    // An unset start would walk back from the end of time: today's start serves.
    HVDate cur = m_start.is_valid() ? m_start : now.start_of_day();
    IntervalWalk walk(cur, unit, count);
    long steps = 0;
    while (cur > now && steps++ < kMaxWalkSteps) cur = walk.step(-1);
    HVDate end = walk.step(1);
    while (end < now && steps++ < kMaxWalkSteps) {
        cur = end;
        end = walk.step(1);
    }
    if (steps >= kMaxWalkSteps) return HVErrC_ok;
    set_start(cur);
    const double length = end.duration_since(cur).to_seconds();
    const double fraction = now.duration_since(cur).to_seconds() / length;
    const double weight = std::isnan(fraction) ? fraction : std::max(kMinimumWeight, fraction);
    m_thisInterval = HVDateSlot::from_range(cur, end, true);
    double spent = HVFinanceMgr::balance_among(m_transaction, -1, id(), 0, 0, HVDateSlot::from_range(cur, now, false),
                                               m_entries);
    double whole = HVFinanceMgr::balance_among(m_transaction, -1, id(), 0, 0, HVDateSlot::from_range(cur, end, false),
                                               m_entries);
    m_thisBalance = whole;
    double limit = m_limit;
    if (limit < 0) {
        limit = -limit;
        spent = -spent;
        whole = -whole;
    } else if (limit == 0) {
        limit = 1;
    }
    const double peak = larger_unless_nan(whole, spent / weight);
    if (spent > limit)
        m_state = kStateAbove;
    else if (peak > limit)
        m_state = static_cast<int>(kStateProjectedBase + std::min(limit, peak - limit) * kStateProjectedRange / limit);
    else
        m_state = 0;
    return HVErrC_ok;
}
