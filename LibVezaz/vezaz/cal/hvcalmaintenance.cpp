// The calorie manager's upkeep: the maintenance after a load and the recalculation of every
// update pass, with the record index it keeps.
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalnutrition.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// fill_target_cache puts this period on a target for a moment, so the manager's totals and ranges
// come out for a week.
const int kWeekPeriod = 100;
// The ordering walk and compute_totals share this limit on nested ingredients, so both go equally
// deep into a recipe.
const int kRecipeDepth = 50;
// A marker, not an amount: it is matched exactly, and other negative figures pass through
// amount_of unchanged.
const double kUsedUp = -999;
const long long kDaySeconds = 86400;
const int kDueKeptDays = 182;
const double kWeeklyChangeGrams = 250;

// Where the balancing computes with it, a used-up allowance is nothing left.
double amount_of(double figure) { return figure == kUsedUp ? 0 : figure; }

// Ingredients before the recipes that hold them, each input once; a link back
// into the walk (a cycle) is not followed.
void add_after_ingredients(HVCalMgr& manager, HVDInput* input, int depth, std::set<const HVDInput*>& seen,
                           std::vector<HVDInput*>& order) {
    // The input is marked before its ingredients are visited. That ends a cycle, and it also keeps
    // an ingredient shared by two recipes from being listed twice.
    if (!seen.insert(input).second) return;
    // At depth 0 the input is still listed, only without a look at its ingredients; those follow
    // later if the caller's own loop reaches them.
    for (int i = 0; i < input->link_count() && depth > 0; ++i) {
        HVDInput* ingredient = manager.find_input(input->link_at(i)->id());
        if (ingredient != nullptr) add_after_ingredients(manager, ingredient, depth - 1, seen, order);
    }
    // Listing after the loop is what puts ingredients first: bread made of flour and yeast gives
    // flour, yeast, bread.
    order.push_back(input);
}

// The regional settings the page's numbers, the weeks and the local day follow.
std::string locale_fingerprint() {
    const HVLocale& locale = *HVLocale::instance();
    // The separators keep neighbouring fields apart, so that 1 followed by 12 does not read the
    // same as 11 followed by 2.
    return locale.decimal_point() + '\n' + locale.group_separator() + '\n' + std::to_string(locale.first_day()) +
           ' ' + std::to_string(locale.local_zone()) + ' ' + std::to_string(locale.default_zone()) + ' ' +
           std::to_string(locale.is_24_hour_clock());
}

}  // namespace

// All of these are kept as references, so the manager, its calorie data, the totals and the due
// calculator must outlive this object, and cal_data() must not be null here.
HVCalMaintenance::HVCalMaintenance(HVCalMgr& manager, const HVCalTotals& totals, const HVCalDue& due)
    : m_manager(manager), m_data(*manager.cal_data()), m_totals(totals), m_due(due) {}

std::ostream& HVCalMaintenance::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMaintenance", &out, indent);
    d.add("m_generation", std::to_string(m_generation));
    return *d.stream();
}

// Built on demand, also from const readers, as the index is mutable. The reference stays the same
// over a rebuild but its contents do not, so positions taken from it should not be kept across a
// change of the records.
const HVCalRecordIndex& HVCalMaintenance::record_index() const {
    if (!m_recordIndex.is_current(m_data.m_records)) m_recordIndex.build(m_data.m_records);
    return m_recordIndex;
}

void HVCalMaintenance::records_changed() {
    m_recordIndex.invalidate();
    // Without a last key the next recalculate() cannot return early, even if the clock and the
    // settings are the same.
    m_lastPass.clear();
    ++m_generation;
}

int HVCalMaintenance::after_resolve() {
    ++m_generation;
    clear_day_page();
    return HVErrC_ok;
}

void HVCalMaintenance::clear_day_page() {
    m_lastPass.clear();
    HVDCalPage& page = m_data.m_day;
    // Copied by value, so that the reset below cannot change the day that is put back after it.
    const HVDate day = page.date();
    page.reset();
    page.set_date(day);
}

// Prepares the data but does not recalculate: clearing the page also drops the last pass's key, so
// the next recalculate() runs whole.
int HVCalMaintenance::after_load() {
    ++m_generation;
    clear_day_page();
    if (is_error(update_input_targets())) return trace_error(HV_LOCATION);
    const HVDate now = HVDate::now();
    // One second before today's midnight, so a meal with nothing missed counts as updated through
    // yesterday while today remains open.
    const HVDate lastNight = now.start_of_day() - HVDuration::from_seconds(1);
    const bool recorded = m_manager.earliest_record_date(-1).is_valid();
    for (int i = 0; i < m_manager.meal_count(); ++i) {
        HVDMeal* meal = m_manager.meal_at(i);
        if (meal == nullptr) continue;
        const HVDate missed = meal->check() ? m_due.first_missed_day(meal, recorded) : HVDate::end_of_time();
        // A meal first missed on the 10th is given the 9th as its last update, which leaves the
        // 10th itself still to be dealt with.
        meal->advance_last_update(missed.is_valid() ? missed - HVDuration::from_seconds(kDaySeconds) : lastNight);
    }
    HVDate& due = m_data.m_pregnantDue;
    // The due date is a reference into the calorie data, so this writes to it. A date of 1 January
    // is kept until about the start of July, 182 days on, and then becomes end_of_time.
    if (due < now - HVDuration::from_seconds(kDueKeptDays * kDaySeconds)) due = HVDate::end_of_time();
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        if (cal_is_live(record) && record->meal_id() == m_data.m_dailyMeal && record->is_planned())
            record->set_planned(false);
    }
    return HVErrC_ok;
}

// One reading of the clock serves the check, the pass and the new key, so they cannot disagree
// around midnight. The generation advances even when the pass is skipped, so readers may refresh
// more often than needed but do not miss a change.
int HVCalMaintenance::recalculate() {
    ++m_generation;
    const HVDate now = HVDate::now();
    // Only the last whole pass's turns are compared with the clock: the key it
    // is held against needs none, and they were most of its making.
    if (m_lastPass.may_hold_at(now) && m_lastPass.holds_for(pass_key(now))) return HVErrC_ok;
    // Dropped before the work starts: if the pass fails halfway, no key vouches for the half-made
    // figures and the next call runs whole again.
    m_lastPass.clear();
    if (is_error(recalculate_whole(now))) return trace_error(HV_LOCATION);
    // Taken after the pass, because the pass itself writes to inputs and targets the key covers,
    // and because recalculate_targets clears m_lastPass on its way. A key taken earlier would
    // describe the objects before those writes.
    m_lastPass = pass_key(now);
    // The turns go only into the stored key; the fresh key it is compared with in the next call is
    // made without them.
    add_clock_turns(m_lastPass, now);
    return HVErrC_ok;
}

// The order matters: recency is added to inputs that refresh_input_totals has reset, the ratings
// read the period figures that recalculate_targets fills, and the day page is built last from all
// of it. A failure stops the pass but does not take back what earlier steps wrote.
int HVCalMaintenance::recalculate_whole(const HVDate& now) {
    m_recordIndex.build(m_data.m_records);
    if (is_error(refresh_input_totals()) || is_error(update_recency(now)) ||
        is_error(recalculate_targets(m_data.m_day.date())))
        return trace_error(HV_LOCATION);
    rate_inputs();
    if (is_error(m_data.m_day.build(m_manager.vezaz()))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Each input's totals once, its ingredients' first, so no recipe recomputes the
// inputs it holds; the recency starts again from nothing.
int HVCalMaintenance::refresh_input_totals() {
    // The set and the list are shared by all the starting inputs, so one already listed as
    // another's ingredient is passed over when its own turn comes.
    std::set<const HVDInput*> seen;
    std::vector<HVDInput*> order;
    const HVDBContainer<HVDInput>& inputs = m_data.m_inputs;
    for (int i = 0; i < inputs.size(); ++i)
        if (cal_is_live(inputs.at(i))) add_after_ingredients(m_manager, inputs.at(i), kRecipeDepth, seen, order);
    for (HVDInput* input : order) {
        if (is_error(input->compute_totals(&m_manager, kRecipeDepth, true))) return trace_error(HV_LOCATION);
        // Default dates and a zero quantity are the reset. It has to come before update_recency,
        // or the scores of successive passes would pile up.
        input->add_recent(HVDate(), HVDate(), 0);
    }
    return HVErrC_ok;
}

// Every use adds 1 / d squared, d the days from the record to now; a record
// dated exactly now scores without bound. Records share few inputs, so each id
// is looked up once: nothing in the walk adds, removes or deletes an object.
int HVCalMaintenance::update_recency(const HVDate& now) {
    std::unordered_map<int, HVDInput*> inputsById;
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        if (!cal_is_live(record)) continue;
        HVDInput* oneOff = record->one_off_input();
        // One-off inputs live inside their records and not in m_inputs, so refresh_input_totals
        // has not reached them; their totals are worked out here.
        if (oneOff != nullptr && is_error(oneOff->compute_totals(&m_manager, kRecipeDepth, true)))
            return trace_error(HV_LOCATION);
        // The recency of a one-off goes to the stored input found under the one-off's id, not to
        // the embedded copy.
        const int id = oneOff != nullptr ? oneOff->id() : record->input_id();
        auto used = inputsById.find(id);
        // A null result is kept as well, so an id that matches no input is also looked up just
        // once.
        if (used == inputsById.end()) used = inputsById.emplace(id, m_manager.find_input(id)).first;
        if (used->second != nullptr) used->second->add_recent(record->time().m_start, now, record->quantity());
    }
    return HVErrC_ok;
}

// Every calorie object the pass reads, with the one-off inputs records embed;
// the clock's part: where a figure follows it to the instant, the pass holds
// only at that instant, else until the clock passes one of the turns.
HVCalPassKey HVCalMaintenance::pass_key(const HVDate& now) const {
    HVCalPassKey key;
    const HVDate& day = m_data.m_day.date();
    // A page day in another zone than the clock's is treated like a figure that follows the clock:
    // the pass then holds for this instant only.
    key.start(now, day, reads_clock_to_the_instant() || day.zone() != now.zone(), pass_settings());
    const auto add_all = [&key](const auto& container) {
        // Deleted objects and empty places are handed over too, without the cal_is_live test the
        // calculations use.
        for (int i = 0; i < container.size(); ++i) key.add_object(container.at(i));
    };
    add_all(m_data.m_targets);
    add_all(m_data.m_meals);
    add_all(m_data.m_inputs);
    add_all(m_data.m_records);
    add_all(m_data.m_measurements);
    // The embedded inputs are in none of the containers above, so they need a walk of their own
    // for a change in one to be noticed.
    for (int i = 0; i < m_data.m_records.size(); ++i) {
        const HVDRecord* record = m_data.m_records.at(i);
        if (record != nullptr) key.add_object(record->one_off_input());
    }
    return key;
}

// The instants at which what the pass compares with the clock may turn: a day
// boundary, a meal's due time on the page's day, a turn of the pregnancy stage.
void HVCalMaintenance::add_clock_turns(HVCalPassKey& key, const HVDate& now) const {
    const HVDate today = now.start_of_day();
    key.add_turn(today);
    key.add_turn(now.end_of_day());
    // The start of tomorrow. Adding 36 hours to midnight lands around noon of the next day, at
    // 11:00 or 13:00 if the clocks change in between, and start_of_day() then goes back to the
    // right midnight; adding 24 hours could miss it.
    key.add_turn((today + HVDuration::from_seconds(36 * 3600)).start_of_day());
    for (const HVDate& turn : m_totals.pregnancy_stage_turns()) key.add_turn(turn);
    // Due times are taken for the day the page shows, which need not be today.
    const HVDateSlot shown = HVDateSlot::day_of(m_data.m_day.date());
    each_live(m_data.m_meals, [&](const HVDMeal* meal) {
        const HVDate turn = m_due.meal_due_turn(shown, *meal);
        if (turn.is_valid()) key.add_turn(turn);
    });
}

// Recency counts from each record to now, the weight goal plans from now and
// the weight is the one measured by now.
bool HVCalMaintenance::reads_clock_to_the_instant() const {
    const auto any_live = [](const auto& container) {
        for (int i = 0; i < container.size(); ++i)
            if (cal_is_live(container.at(i))) return true;
        return false;
    };
    // One live record or measurement is enough: the last pass then stops holding as soon as the
    // clock moves on, and the next one runs whole.
    return any_live(m_data.m_records) || any_live(m_data.m_measurements) || m_data.m_goal.is_enabled();
}

// Gathers what the pass reads outside the containers. A setting newly used by the pass has to be
// added here too, or changing it would leave the old figures standing.
HVCalPassKey::Settings HVCalMaintenance::pass_settings() const {
    HVCalPassKey::Settings settings;
    settings.metric = m_data.m_metric;
    settings.male = m_data.m_male;
    settings.birth = m_data.m_birthDate;
    settings.pregnantDue = m_data.m_pregnantDue;
    settings.activity = m_data.m_activity;
    settings.bmrMethod = m_data.m_bmrMethod;
    settings.meals = {m_data.m_dailyMeal, m_data.m_dayMeal, m_data.m_dailyInput, m_data.m_dayInput,
                      m_data.m_zeroFood};
    settings.dayPeriod = m_data.m_dayPeriod;
    settings.values = m_data.m_value.size();
    settings.trackerMode = m_data.m_tracker.calc_mode();
    const HVDWeightGoal& goal = m_data.m_goal;
    settings.goalOn = goal.is_enabled();
    settings.goalDates = goal.step_dates();
    settings.goalFigures = goal.step_weights();
    // Appended after the step weights in a fixed order, so two plans compare figure by figure; the
    // unit is cast only to fit into the same list.
    settings.goalFigures.insert(settings.goalFigures.end(), {static_cast<double>(goal.unit()), goal.target_rate(),
                                                             goal.max_rate(), goal.final_weight(), goal.reaction()});
    settings.fastDays = m_data.m_fast.days();
    settings.fastEnergy = m_data.m_fast.energy();
    settings.locale = locale_fingerprint();
    return settings;
}

// Reads the period figures left by recalculate_targets and balance_energy, so it must run after
// both.
void HVCalMaintenance::rate_inputs() {
    const HVDBContainer<HVDInput>& inputs = m_data.m_inputs;
    for (int t = 0; t < m_manager.target_count(); ++t) {
        const HVDCalTarget* target = m_manager.target_at(t);
        if (target == nullptr) continue;
        const double minimum = target->m_periodMinimum;
        const double maximum = amount_of(target->m_periodMaximum);
        const double expected = target->m_periodExpected;
        // Below 1 only when the period is heading over its maximum: with 2500 expected and a
        // maximum of 2000 the pace is 0.8.
        const double pace = expected > maximum && maximum > 0 ? maximum / expected : 1;
        // With those figures the step is 2000 * 0.3 * 0.8 = 480. When nothing is left of the
        // period's maximum, the step falls back to 30 percent of the target's own maximum, so it
        // does not shrink to zero.
        const double allowanceStep = maximum > 0 ? maximum * 0.3 * pace : target->maximum() * 0.3;
        const double minimumStep = minimum > 0 ? minimum * 0.05 : 0;
        for (int i = 0; i < inputs.size(); ++i)
            if (cal_is_live(inputs.at(i)))
                inputs.at(i)->rate_target(target->id(), minimum, minimumStep, maximum, allowanceStep,
                                          target->m_periodTotal);
    }
}

// Grams a day the plan asks for: the weight goal when it is on, else a quarter
// kilogram a week towards the weight target's band.
double HVCalMaintenance::planned_weight_rate() const {
    const HVDate now = HVDate::now();
    const HVDWeightGoal& plan = m_data.m_goal;
    if (plan.is_enabled())
        return plan.daily_rate(m_manager.measured_value_for(now, HVCalValue_Weight)) * (plan.is_gaining() ? 1 : -1);
    double weight = m_manager.measured_value_for(now, HVCalValue_Weight);
    // Written as a negated test so that NaN is caught along with zero and negative weights.
    if (!(weight > 0)) weight = HVUnits::to_base_unit(50, 103);
    const HVDCalTarget* band = m_manager.target_for_value(HVCalValue_Weight);
    // Both bounds must be above zero for the band to count; otherwise no change of weight is
    // planned.
    if (band == nullptr || !(band->minimum() > 0) || !(band->maximum() > 0)) return 0;
    // 250 g a week is about 35.7 g a day, positive below the band and negative above it. A weight
    // exactly on a bound asks for no change.
    if (weight < band->minimum()) return HVUnits::to_base_unit(kWeeklyChangeGrams, 100) / 7;
    if (weight > band->maximum()) return HVUnits::to_base_unit(-kWeeklyChangeGrams, 100) / 7;
    return 0;
}

double HVCalMaintenance::recommended_in_units(bool maximum, int valueId, const Profile& p, double weightMin,
                                              double weightMax, double foodMin, double foodMax, double changeEnergy,
                                              int units) const {
    // The two calculators take the same arguments, so one call below serves both ends of the
    // range. Bounds that are not known yet arrive as -1.
    const auto calculator = maximum ? &recommended_maximum : &recommended_minimum;
    const double value = calculator(valueId, p.age, m_data.m_male, m_totals.pregnancy_stage(), m_data.m_activity,
                                    p.height, p.weight, weightMin, weightMax, p.bodyFat, foodMin, foodMax,
                                    changeEnergy, m_data.m_bmrMethod);
    return HVUnits::round_in_unit(value, units, 3, false);
}

void HVCalMaintenance::set_calculated_range(HVDCalTarget* target, const Profile& p, double weightMin,
                                            double weightMax, double foodMin, double foodMax, double changeEnergy) {
    // Only targets marked as calculated are written to; the others keep their range, yet the
    // callers still read it as the bounds for the next step.
    if (target == nullptr || !target->is_calculated()) return;
    const int value = target->value_id();
    const int units = target->units();
    target->set_calculated_range(
        recommended_in_units(false, value, p, weightMin, weightMax, foodMin, foodMax, changeEnergy, units),
        recommended_in_units(true, value, p, weightMin, weightMax, foodMin, foodMax, changeEnergy, units));
}

// Ranges build on each other: weight first, then food energy from the weight's bounds, then every
// target from both. Only when the ranges stand are the period figures filled and balanced.
int HVCalMaintenance::recalculate_targets(const HVDate& date) {
    ++m_generation;
    m_lastPass.clear();
    const Profile profile = m_totals.profile_at(date);
    const double changeEnergy = m_totals.weight_energy(planned_weight_rate());
    HVDCalTarget* weight = m_manager.target_for_value(HVCalValue_Weight);
    set_calculated_range(weight, profile, -1, -1, -1, -1, changeEnergy);
    // Read back from the target and not from the calculator, so a range that is not calculated
    // also steers the food range. Without a weight target the bounds stay -1.
    const double weightMin = weight != nullptr ? weight->minimum() : -1;
    const double weightMax = weight != nullptr ? weight->maximum() : -1;
    HVDCalTarget* food = m_manager.target_for_value(HVCalValue_FoodEnergy);
    set_calculated_range(food, profile, weightMin, weightMax, -1, -1, changeEnergy);
    const double foodMin = food != nullptr ? food->minimum() : -1;
    const double foodMax = food != nullptr ? food->maximum() : -1;
    // Weight and food energy go through here a second time, now with all the bounds known.
    for (int i = 0; i < m_manager.target_count(); ++i)
        set_calculated_range(m_manager.target_at(i), profile, weightMin, weightMax, foodMin, foodMax, changeEnergy);
    if (is_error(m_data.m_fast.update_ratios(m_manager, date))) return trace_error(HV_LOCATION);
    for (int i = 0; i < m_manager.target_count(); ++i) {
        HVDCalTarget* target = m_manager.target_at(i);
        if (target == nullptr) continue;
        fill_target_cache(target, date, true);
        fill_target_cache(target, date, false);
    }
    // Has to wait until the loop has filled every target, since it weighs three targets' period
    // figures against each other.
    balance_energy();
    return HVErrC_ok;
}

// The week figures are worked out as if the target were a weekly total; the
// switch is quiet, so the target is not marked.
void HVCalMaintenance::fill_target_cache(HVDCalTarget* target, const HVDate& date, bool week) {
    // The target's own period is saved here and put back below. Nothing between may return early,
    // or the target would be left with the weekly period.
    const int period = target->period();
    if (week) target->set_period(kWeekPeriod, true);
    const double total = m_manager.slot_total(target->period_so_far(date), true, true, -1, target->id(), true);
    const std::pair<double, double> range = m_manager.day_range(date, target, true);
    // Must also run before the period is put back, because it asks the manager for figures of the
    // target's current period.
    const double expected = expected_amount(target, date);
    if (week) {
        target->set_period(period, true);
        target->m_weekTotal = total;
        target->m_weekMinimum = range.first;
        target->m_weekMaximum = range.second;
        target->m_weekExpected = expected;
    } else {
        target->m_periodTotal = total;
        target->m_periodMinimum = range.first;
        target->m_periodMaximum = range.second;
        target->m_periodExpected = expected;
    }
}

// The exercise still needed to work off an excess, and a food allowance that
// grows with the exercise done.
void HVCalMaintenance::balance_energy() {
    // Changes the period figures in place and leaves the week figures alone. It adds to them, so
    // each run needs freshly filled ones: a second run on the same figures would count the
    // exercise in the food minimum twice.
    const HVDCalTarget* energy = m_manager.target_for_value(HVCalValue_Energy);
    HVDCalTarget* exercise = m_manager.target_for_value(HVCalValue_ExerciseEnergy);
    HVDCalTarget* food = m_manager.target_for_value(HVCalValue_FoodEnergy);
    if (energy == nullptr) return;
    const double energyMax = amount_of(energy->m_periodMaximum);
    if (exercise != nullptr && energy->m_periodTotal > energyMax) {
        // With a total of 2300 against a maximum of 2000 and 200 already exercised, 500 is needed:
        // the 300 in excess plus what is done, as the minimum covers the whole period. It is only
        // raised, not lowered.
        const double needed = energy->m_periodTotal - energyMax + exercise->m_periodTotal;
        if (needed > exercise->m_periodMinimum) exercise->m_periodMinimum = needed;
    }
    if (food == nullptr || exercise == nullptr) return;
    food->m_periodMinimum += exercise->m_periodTotal;
    // Uses the minimum just raised above, so exercise still to be done already widens the food
    // allowance: 300 done of 500 needed with an energy maximum of 1800 allows 2300.
    const double done = std::max(exercise->m_periodTotal, exercise->m_periodMinimum);
    if (done + energyMax > amount_of(food->m_periodMaximum)) food->m_periodMaximum = done + energyMax;
    if (energy->m_periodMinimum > food->m_periodMinimum) food->m_periodMinimum = energy->m_periodMinimum;
}

// Projects the period's total from its progress e. The plain projection g is total / e; the
// generous one, h, allows for more to come later in the period. At e = 0.5 with a total of 600, g
// is 1200 and h about 2078; for a whole-period target h equals g.
double HVCalMaintenance::expected_amount(const HVDCalTarget* target, const HVDate& date) const {
    const double total = m_manager.target_period_total(date, target);
    const std::pair<double, double> range = m_manager.day_range(date, target, true);
    const double lo = range.first;
    const double hi = range.second;
    const bool whole = target->is_whole_period();
    const double e = m_manager.day_progress(date, target);
    // Nothing has elapsed to project from, and dividing by e would fail, so a limit stands in: the
    // maximum first, then a positive minimum, then the bare total.
    if (e <= 0) return hi >= 0 ? hi : lo > 0 ? lo : total;
    const double g = total / e;
    const double h = g * (whole ? 1 : std::pow(3.0, 1 - e));
    // Early on, a low projection says little, so the minimum is still expected. At e = 0.25 with a
    // total of 100, h is about 912, and a minimum of 1200 is returned as it is.
    if (e < 0.4 && !whole && lo > h) return lo;
    // A used-up maximum is negative and so skips this test and the one on hi below.
    if (hi >= 0 && g > hi) return g;
    // Later on even the generous projection misses the minimum: at e = 0.8 with a total of 400, h
    // is about 623, and against a minimum of 1000 that shortfall is what is expected.
    if (lo >= 0 && lo > h) return h;
    if (hi >= 0) return hi;
    if (lo >= 0) return lo;
    return g;
}

int HVCalMaintenance::update_input_targets() {
    ++m_generation;
    m_lastPass.clear();
    // The targets stay as they are meanwhile: the inputs of one kind and
    // category share one list, made once.
    std::unordered_map<std::string, std::vector<int>> made[2];
    const auto ids_for = [&](const HVDInput& input) -> const std::vector<int>& {
        // One map for each kind, because a food and a non-food input may bear the same category
        // name and still need different targets.
        std::unordered_map<std::string, std::vector<int>>& ofKind = made[input.is_food() ? 1 : 0];
        auto found = ofKind.find(input.category());
        if (found == ofKind.end())
            found = ofKind.emplace(input.category(),
                                   m_manager.applying_target_ids(input.is_food(), !input.is_food(), input.category()))
                        .first;
        // Returning a reference is sound while more lists are added: an unordered_map does not
        // move its elements when it grows.
        return found->second;
    };
    const HVDBContainer<HVDInput>& inputs = m_data.m_inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        HVDInput* input = inputs.at(i);
        if (!cal_is_live(input)) continue;
        if (is_error(input->set_target_ids(ids_for(*input)))) return trace_error(HV_LOCATION);
    }
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    for (int i = 0; i < records.size(); ++i) {
        HVDInput* oneOff = cal_is_live(records.at(i)) ? records.at(i)->one_off_input() : nullptr;
        // A one-off that cannot follow keeps its entries; the record still counts.
        if (oneOff != nullptr) oneOff->set_target_ids(ids_for(*oneOff));
    }
    return HVErrC_ok;
}

// The day is part of the pass key, so a new day makes the pass run whole, while setting the same
// day again may return at once. If the pass fails, the new day stays set.
int HVCalMaintenance::set_day(const HVDate& date) {
    m_data.m_day.set_date(date);
    if (is_error(recalculate())) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

// Answers for a trial rate without writing to any target. The rate takes the place of
// planned_weight_rate(), the weight bounds are the ones now in force, and without an energy target
// the range is 0 to 0.
std::pair<double, double> HVCalMaintenance::recommended_energy_range(double ratePerDay) const {
    const HVDCalTarget* energy = m_manager.target_for_value(HVCalValue_Energy);
    if (energy == nullptr) return {0, 0};
    const Profile profile = m_totals.profile_at(HVDate::now());
    const HVDCalTarget* weight = m_manager.target_for_value(HVCalValue_Weight);
    const double weightMin = weight != nullptr ? weight->minimum() : -1;
    const double weightMax = weight != nullptr ? weight->maximum() : -1;
    const double changeEnergy = m_totals.weight_energy(ratePerDay);
    return {recommended_in_units(false, HVCalValue_Energy, profile, weightMin, weightMax, -1, -1, changeEnergy,
                                 energy->units()),
            recommended_in_units(true, HVCalValue_Energy, profile, weightMin, weightMax, -1, -1, changeEnergy,
                                 energy->units())};
}
