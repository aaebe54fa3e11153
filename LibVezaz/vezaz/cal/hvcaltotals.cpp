// The calorie manager's arithmetic over records: amounts, slot and period totals, the day's
// range and progress, and the profile figures.
#include "LibVezaz/vezaz/cal/hvcaltotals.h"

#include "LibCore/debug/hvdump.h"

#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"

#include <algorithm>

namespace {

// Compared with == in day_range, which works because the value is only assigned, never calculated.
const double kUsedUp = -999;
const int kDaySeconds = 86400;

double days_between(const HVDate& from, const HVDate& to) { return to.duration_since(from).to_days(); }

HVDuration days(long long count) { return HVDuration::from_seconds(count * kDaySeconds); }

// The input's amount of the target (through another target's value when the
// energy is missing) times the record's serves.
double serve_total(const HVDInput& input, int targetId, double quantity) {
    return input.target_total(targetId) * quantity;
}

}  // namespace

// The data pointer is dereferenced here, so the manager needs its data beforehand; manager and
// data must both outlive this object, which keeps references to them.
HVCalTotals::HVCalTotals(const HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalTotals::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalTotals", &out, indent);
    return *d.stream();
}

// Looks up the target and input, then leaves the arithmetic to input_amount. A missing target or
// input gives 0, which slot_total skips.
double HVCalTotals::record_amount(const HVDRecord* record, int targetId, bool signedAmount, bool net) const {
    const HVDCalTarget* target = m_manager.find_target(targetId);
    const HVDInput* input = record_input(record);
    if (target == nullptr || input == nullptr) return 0;
    // Only an energy target reads the other targets.
    const EnergyLinks links = target->value_id() == HVCalValue_Energy ? energy_links() : EnergyLinks();
    return input_amount(record, *input, *target, links, input->target_total(targetId), signedAmount, net);
}

// Each link stays null when the manager finds no such target; input_amount checks for that before
// using one.
HVCalTotals::EnergyLinks HVCalTotals::energy_links() const {
    EnergyLinks links;
    links.foodEnergy = m_manager.target_for_value(HVCalValue_FoodEnergy);
    links.exerciseEnergy = m_manager.target_for_value(HVCalValue_ExerciseEnergy);
    links.time = m_manager.target_for_value(HVCalValue_Time);
    return links;
}

const HVDInput* HVCalTotals::record_input(const HVDRecord* record) const {
    const HVDInput* input = record->one_off_input();
    return input != nullptr ? input : m_manager.find_input(record->input_id());
}

// Scales the unit total by the record's quantity, then corrects energy targets, and applies the
// sign last. The order matters: the fallback has to supply an amount before resting energy can be
// taken off it.
double HVCalTotals::input_amount(const HVDRecord* record, const HVDInput& input, const HVDCalTarget& target,
                              const EnergyLinks& links, double unitTotal, bool signedAmount, bool net) const {
    const double quantity = record->quantity();
    double amount = unitTotal * quantity;
    if (target.value_id() == HVCalValue_Energy) {
        const HVDCalTarget* kindEnergy = input.is_food() ? links.foodEnergy : links.exerciseEnergy;
        // An energy target without an amount of its own borrows the food or exercise energy,
        // whichever suits the input's kind.
        if (amount <= 0 && kindEnergy != nullptr && kindEnergy->id() >= 0)
            amount = serve_total(input, kindEnergy->id(), quantity);
        if (!input.is_food() && amount > 0 && net && input.include_bmr() && links.time != nullptr) {
            // The time target's amount is per serve: 1800 seconds at quantity 2 make 3600. If the
            // body needs 60 at rest in that time, an exercise of 300 counts as 240; an amount of
            // 60 or less is left whole.
            const double seconds = input.target_amount(links.time->id()) * quantity;
            if (seconds > 0) {
                const double resting = resting_energy(record->time().m_start, static_cast<int>(seconds));
                if (amount > resting) amount -= resting;
            }
        }
    }
    // Negative amounts are dropped before the sign is applied, so a result below 0 can only mean
    // exercise under a target that counts both kinds.
    if (amount < 0) return 0;
    if (signedAmount && !input.is_food() && target.applies_to(true, true, std::string())) return -amount;
    return amount;
}

// Takes candidate positions from the record index, filters them by liveness, planning and meal,
// and adds up what record_amount gives. Exercise is net of resting energy in both branches.
double HVCalTotals::slot_total(const HVDateSlot& slot, bool positive, bool negative, int mealSelector, int targetId,
                            bool includePlanned) const {
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    double sum = 0;
    int counted = 0;
    for (int position : m_manager.maintenance()->record_index().positions_in(slot)) {
        const HVDRecord* record = records.at(position);
        if (!cal_is_live(record) || (record->is_planned() && !includePlanned)) continue;
        const int meal = record->meal_id();
        double amount = 0;
        if (mealSelector >= 0) {
            if (meal != mealSelector) continue;
            // A single meal is summed unsigned, and the positive and negative flags are not
            // consulted.
            amount = record_amount(record, targetId, false, true);
        } else {
            if (mealSelector == -99 && (meal == m_data.m_dayMeal || meal == m_data.m_dailyMeal)) continue;
            amount = record_amount(record, targetId, true, true);
            if ((amount > 0 && !positive) || (amount < 0 && !negative)) continue;
        }
        // Zero amounts must not be counted, or they would pull down the speed mean: 10, 0 and 14
        // average to 12, not 8.
        if (amount == 0) continue;
        sum += amount;
        ++counted;
    }
    const HVDCalTarget* target = m_manager.find_target(targetId);
    if (target == nullptr || target->value_id() != HVCalValue_Speed) return sum;
    return counted > 0 ? sum / counted : 0;
}

double HVCalTotals::target_period_total(const HVDate& date, const HVDCalTarget* target) const {
    return slot_total(target->period_so_far(date), true, true, -1, target->id(), true);
}

// Spreads what is left of a balanced period over its remaining days. With period limits 14000 and
// 17500, 5000 recorded before the day and five days remaining, the day gets (14000 - 5000) / 5 =
// 1800 to (17500 - 5000) / 5 = 2500.
std::pair<double, double> HVCalTotals::day_range(const HVDate& date, const HVDCalTarget* target,
                                              bool applyFast) const {
    if (!target->is_balanced_period()) return {target->period_minimum(), target->period_maximum()};
    const HVDate now = HVDate::now();
    const HVDateSlot period = target->balance_slot(date);
    const double periodDays = days_between(period.m_start, period.m_end);
    const double total = slot_total(period, true, true, -1, target->id(), true);
    double minimum = target->minimum();
    double maximum = target->maximum();
    if (now < period.m_start) {
        if (total != 0) {
            const double average = total / periodDays;
            // In a period yet to begin, the amounts already entered are averaged over its days and
            // lower the daily minimum: 1500 with an average of 400 becomes 1100.
            if (minimum > 0) minimum = std::max(0.0, minimum - average);
            if (average > maximum) maximum = std::max(0.0, 2 * maximum - average);
        }
    } else {
        HVDateSlot day = HVDateSlot::day_of(date);
        const bool future = day.m_start > now;
        // A later day of the running period is calculated as from today, since the days between
        // still share the remainder.
        if (future) day = HVDateSlot::day_of(now);
        // Ends one second before the day starts, so the day's own records do not shrink its share
        // while it is being filled.
        const HVDateSlot earlier =
            HVDateSlot::from_range(period.m_start, day.m_start - HVDuration::from_seconds(1), true);
        const double before = slot_total(earlier, true, true, -1, target->id(), true);
        // At least one day, which keeps the divisions below from blowing up at the period's end.
        const double remaining = std::max(1.0, days_between(day.m_start, period.m_end));
        const double periodMinimum = target->period_minimum();
        const double periodMaximum = target->period_maximum();
        // The minimum is dropped once the whole period's total, the day included, reaches it. For
        // a later day that total is also what gets subtracted, so amounts already entered ahead
        // count too.
        minimum = periodMinimum > total && periodMinimum > 0
                      ? (periodMinimum - (future ? total : before)) / remaining
                      : -1;
        if (periodMaximum < 0)
            maximum = -1;
        else
            maximum = before > periodMaximum ? kUsedUp : (periodMaximum - before) / remaining;
    }
    if (applyFast) {
        const bool usedUp = maximum == kUsedUp;
        m_data.m_fast.adjust_range(*target, minimum, maximum, date);
        // The marker says the allowance is gone; no ratio makes it an amount.
        if (usedUp) maximum = kUsedUp;
    }
    return {minimum, maximum};
}

// Measures progress by position in the meal list, not by amounts eaten. With four meals and
// records for the first and third, the result is 3 / 4 = 0.75, whether or not the second was
// skipped.
double HVCalTotals::day_progress(const HVDate& date, const HVDCalTarget* target) const {
    const HVPtrArray<HVDMeal> meals = m_manager.meals(true, false, false, false);
    const double count = static_cast<double>(meals.size());
    if (meals.size() == 0) return 0;
    if (target->is_whole_period()) {
        const HVDateSlot period = target->whole_period_slot(date);
        const double elapsed = days_between(period.m_start, date.start_of_day());
        // Three days into a seven-day period with four meals gives 12 / 28, about 0.43. The floor
        // of one meal keeps the first day above 0.
        return std::max(1.0, elapsed * count) / (days_between(period.m_start, period.m_end) * count);
    }
    std::vector<int> recorded;
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    for (int position : m_manager.maintenance()->record_index().positions_in(HVDateSlot::day_of(date)))
        if (cal_is_live(records.at(position))) recorded.push_back(records.at(position)->meal_id());
    // Runs backwards so that the latest recorded meal in list order decides.
    for (int i = meals.size() - 1; i >= 0; --i)
        if (std::find(recorded.begin(), recorded.end(), meals.at(i)->id()) != recorded.end())
            return (i + 1) / count;
    return 0;
}

// The mean of the slot's daily series; 0 when the value has no measured target.
double HVCalTotals::average_measured_value(const HVDateSlot& slot, int valueId) const {
    // A slot without length has no days to average, so the value at its start is used.
    if (!(slot.m_end > slot.m_start)) {
        const HVDCalTarget* target = m_manager.measurement_target_for(valueId);
        return m_manager.measured_value(slot.m_start, target != nullptr ? target->id() : -1);
    }
    HVPtrArray<HVDMeasurement> days(true);
    m_manager.series()->target_day_values(days, slot, 0, valueId);
    if (days.size() == 0) return 0;
    double sum = 0;
    for (int i = 0; i < days.size(); ++i) sum += days.at(i)->value();
    return sum / days.size();
}

// Height and weight fall back to defaults, the test being written so that a NaN is replaced as
// well. Body fat has no default and is passed on as found.
HVCalTotals::Profile HVCalTotals::profile_at(const HVDate& date) const {
    Profile profile;
    profile.age = age_at(date);
    profile.height = m_manager.measured_value_for(date, HVCalValue_Height);
    if (!(profile.height > 0)) profile.height = HVUnits::to_base_unit(160, 301);
    profile.weight = m_manager.measured_value_for(date, HVCalValue_Weight);
    if (!(profile.weight > 0)) profile.weight = HVUnits::to_base_unit(50, 103);
    profile.bodyFat = m_manager.measured_value_for(date, HVCalValue_BodyFat);
    return profile;
}

// Uses the profile at the given date, so input_amount judges an old exercise by the body figures
// of its own time.
double HVCalTotals::resting_energy(const HVDate& date, int seconds) const {
    const Profile p = profile_at(date);
    return energy_need(m_data.m_male, p.height, p.weight, p.age, p.bodyFat, 0, 0, seconds,
                       m_data.m_bmrMethod);
}

// Moves the date back by the birthday's day of the year, so that ages turn at a year boundary.
// Born on day 60 of 1990, day 61 of 2020 becomes day 1 and gives 30; the day before becomes day
// 365 of 2019 and gives 29 + 364 / 366. Dividing by 366 keeps the fraction below 1 in leap years
// too.
double HVCalTotals::age_at(const HVDate& date) const {
    const HVDate& birth = m_data.m_birthDate;
    if (!birth.is_valid()) return 0;
    const HVDate shifted = date - days(birth.day_of_year());
    const double age = (shifted.year() - birth.year()) + (shifted.day_of_year() - 1) / 366.0;
    return std::max(0.0, age);
}

// 7000 kilocalories a kilogram.
double HVCalTotals::weight_energy(double weight) const {
    // Both conversions are done once, on the first call; the ratio is energy per base unit of
    // weight.
    static const double perGram = HVUnits::to_base_unit(7000, 0) / HVUnits::to_base_unit(1, 103);
    return weight * perGram;
}

// Five turns bound four stages, numbered from 1; outside them the result is 0. With the due date
// 100 days off, now lies between the second and third turns: stage 2.
int HVCalTotals::pregnancy_stage() const {
    const std::vector<HVDate> turns = pregnancy_stage_turns();
    if (turns.empty()) return 0;
    const HVDate now = HVDate::now();
    for (size_t stage = 1; stage < turns.size(); ++stage) {
        const bool last = stage + 1 == turns.size();
        // An instant shared by two stages belongs to the earlier one, as the loop returns at the
        // first match. The very last turn is excluded and already gives 0.
        if (turns[stage - 1] <= now && (last ? now < turns[stage] : now <= turns[stage]))
            return static_cast<int>(stage);
    }
    return 0;
}

std::vector<HVDate> HVCalTotals::pregnancy_stage_turns() const {
    const HVDate& due = m_data.m_pregnantDue;
    if (!due.is_valid()) return {};
    // Must stay in ascending order, because pregnancy_stage reads neighbouring entries as the
    // start and end of a stage.
    return {due - days(280), due - days(189), due - days(98), due, due + days(182)};
}

HVIdString HVCalTotals::bmr_method_names() const {
    HVIdString names;
    names.add(HVId(1), "Harris Benedict");
    names.add(HVId(2), "Revised Harris Benedict");
    names.add(HVId(3), "Mifflin StJeor");
    names.add(HVId(4), "Katch McArdle");
    return names;
}
