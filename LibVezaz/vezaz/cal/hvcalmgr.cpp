#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcalimport.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmerge.h"
#include "LibVezaz/vezaz/cal/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/hvcalreminders.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"
#include "LibVezaz/vezaz/cal/hvcalsuggestions.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/hvcalupgrade.h"
#include "LibVezaz/vezaz/cal/hvdcaltarget.h"
#include "LibVezaz/vezaz/hvvezaz.h"

HVCalMgr::HVCalMgr(HVVezaz* vezaz, HVCalData* data)
    : HVVezazMgr(vezaz), m_calData(data), m_totals(std::make_unique<HVCalTotals>(*this)),
      m_periodTotals(std::make_unique<HVCalPeriodTotals>(*this, *m_totals)), m_due(std::make_unique<HVCalDue>(*this)),
      m_reminders(std::make_unique<HVCalReminders>(*this)), m_upgrade(std::make_unique<HVCalUpgrade>(*this)),
      m_maintenance(std::make_unique<HVCalMaintenance>(*this, *m_totals, *m_due)),
      m_merge(std::make_unique<HVCalMerge>(*this)),
      m_import(std::make_unique<HVCalImport>(*this)),
      m_series(std::make_unique<HVCalSeries>(*this)), m_suggestions(std::make_unique<HVCalSuggestions>(*data)) {}

HVCalMgr::~HVCalMgr() = default;

std::ostream& HVCalMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMgr", &out, indent);
    d.write_line("Base Class");
    HVVezazMgr::dump(*d.stream(), d.indent() + 1);
    d.write_line("m_totals");
    m_totals->dump(out, indent + 1);
    d.write_line("m_periodTotals");
    m_periodTotals->dump(out, indent + 1);
    d.write_line("m_due");
    m_due->dump(out, indent + 1);
    d.write_line("m_reminders");
    m_reminders->dump(out, indent + 1);
    d.write_line("m_upgrade");
    m_upgrade->dump(out, indent + 1);
    d.write_line("m_maintenance");
    m_maintenance->dump(out, indent + 1);
    d.write_line("m_merge");
    m_merge->dump(out, indent + 1);
    d.write_line("m_import");
    m_import->dump(out, indent + 1);
    d.write_line("m_series");
    m_series->dump(out, indent + 1);
    d.write_line("m_suggestions");
    return m_suggestions->dump(out, indent + 1);
}

bool HVCalMgr::has_content() const { return m_calData->m_setUp; }
const std::string& HVCalMgr::external_file() const { return m_calData->m_external; }
const std::string& HVCalMgr::name() const { return m_calData->m_name; }
bool HVCalMgr::is_male() const { return m_calData->m_male; }
const HVDate& HVCalMgr::birth_date() const { return m_calData->m_birthDate; }
const HVDate& HVCalMgr::pregnant_due() const { return m_calData->m_pregnantDue; }
int HVCalMgr::activity() const { return m_calData->m_activity; }
int HVCalMgr::bmr_method() const { return m_calData->m_bmrMethod; }
int HVCalMgr::daily_meal_id() const { return m_calData->m_dailyMeal; }
int HVCalMgr::daily_input_id() const { return m_calData->m_dailyInput; }
int HVCalMgr::day_meal_id() const { return m_calData->m_dayMeal; }
int HVCalMgr::day_input_id() const { return m_calData->m_dayInput; }
const HVDuration& HVCalMgr::day_period() const { return m_calData->m_dayPeriod; }
int HVCalMgr::home_days() const { return m_calData->m_homeDays; }
int HVCalMgr::main_home() const { return m_calData->m_mainHome; }
int HVCalMgr::suggest_count() const { return m_calData->m_suggestCount; }
bool HVCalMgr::target_goals() const { return m_calData->m_targetGoals; }
HVDTracker& HVCalMgr::tracker() const { return m_calData->m_tracker; }
HVDWeightGoal& HVCalMgr::goal() const { return m_calData->m_goal; }
HVDCalFast& HVCalMgr::fast() const { return m_calData->m_fast; }

void HVCalMgr::mark_vezaz_modified(const std::string& location) { m_vezaz->mark_modified(location, true); }

HVDCalFast& HVCalMgr::edit_fast() {
    mark_vezaz_modified(HV_LOCATION);
    return fast();
}

HVDWeightGoal& HVCalMgr::edit_goal() {
    mark_vezaz_modified(HV_LOCATION);
    return goal();
}

HVDTracker& HVCalMgr::edit_tracker() {
    mark_vezaz_modified(HV_LOCATION);
    return tracker();
}

HVDCalValue* HVCalMgr::find_value(int valueId) const {
    const HVPtrArray<HVDCalValue>& catalogue = m_calData->m_value;
    for (int i = 0; i < catalogue.size(); ++i) {
        HVDCalValue* value = catalogue.at(i);
        if (value != nullptr && value->id() == valueId) return value;
    }
    return nullptr;
}

HVIdString HVCalMgr::unit_list(int valueId) const {
    const HVDCalValue* value = find_value(valueId);
    return HVUnits::unit_choices(value != nullptr ? value->unit() : -1);
}

HVIdString HVCalMgr::value_list() const {
    HVIdString choices;
    choices.add(HVId(-1, -1, -1), "---");
    const HVPtrArray<HVDCalValue>& catalogue = m_calData->m_value;
    for (int i = 0; i < catalogue.size(); ++i) {
        const HVDCalValue* value = catalogue.at(i);
        if (value != nullptr) choices.add(HVId(value->id(), -1, -1), value->name());
    }
    return choices;
}

void HVCalMgr::apply_achievements() {
    HVPtrArray<HVDCalAchievement>& achievements = m_calData->m_achievements;
    for (int i = 0; i < achievements.size(); ++i) {
        const HVDCalAchievement* achievement = achievements.at(i);
        if (achievement == nullptr || achievement->ranking() <= 0) continue;
        HVDCalTarget* target = find_target(achievement->target_id());
        if (target != nullptr) target->set_ranking(achievement->ranking());
    }
    achievements.clear();
}

int HVCalMgr::import_csv(const std::string& fileName, bool food) {
    return import_csv(fileName, food, HVNumberFormat(*HVLocale::instance()));
}

int HVCalMgr::import_csv(const std::string& fileName, bool food, const HVNumberFormat& format) {
    return m_import->import_csv(fileName, food, format);
}

void HVCalMgr::target_day_values(HVPtrArray<HVDMeasurement>& out, const HVDateSlot& slot, int periodKind,
                                 int valueId) const {
    m_series->target_day_values(out, slot, periodKind, valueId);
}

HVPtrArray<HVDInput> HVCalMgr::suggested_inputs(const HVDCalTarget* target) const {
    return m_suggestions->suggested_inputs(target);
}

const HVCalRecordIndex& HVCalMgr::record_index() const { return m_maintenance->record_index(); }
void HVCalMgr::records_changed() { m_maintenance->records_changed(); }
int HVCalMgr::generation() const { return m_maintenance->generation(); }

HVDCalPage& HVCalMgr::day_page() const { return m_calData->m_day; }
int HVCalMgr::after_load() { return m_maintenance->after_load(); }
int HVCalMgr::recalculate(int) { return m_maintenance->recalculate(); }
int HVCalMgr::after_resolve() { return m_maintenance->after_resolve(); }
int HVCalMgr::recalculate_targets(const HVDate& date) { return m_maintenance->recalculate_targets(date); }

double HVCalMgr::expected_amount(const HVDCalTarget* target, const HVDate& date) const {
    return m_maintenance->expected_amount(target, date);
}

int HVCalMgr::update_input_targets() { return m_maintenance->update_input_targets(); }
int HVCalMgr::set_day(const HVDate& date) { return m_maintenance->set_day(date); }

std::pair<double, double> HVCalMgr::recommended_energy_range(double ratePerDay) const {
    return m_maintenance->recommended_energy_range(ratePerDay);
}

void HVCalMgr::clear_day_page() { m_maintenance->clear_day_page(); }

int HVCalMgr::merge_settings(HVVezaz* other) { return m_merge->merge_settings(other); }
int HVCalMgr::merge_inputs(HVDInput* kept, HVDInput* removed) { return m_merge->merge_inputs(kept, removed); }
int HVCalMgr::delete_input(int inputId) { return m_merge->delete_input(inputId); }
int HVCalMgr::delete_meal(int mealId) { return m_merge->delete_meal(mealId); }

int HVCalMgr::take_external_input(HVDInput* input, HVDInput* external, HVCalMgr* externalMgr) {
    return m_merge->take_external_input(input, external, externalMgr);
}

double HVCalMgr::record_amount(const HVDRecord* record, int targetId, bool signedAmount, bool net) const {
    return m_totals->record_amount(record, targetId, signedAmount, net);
}

double HVCalMgr::slot_total(const HVDateSlot& slot, bool positive, bool negative, int mealSelector, int targetId,
                            bool includePlanned) const {
    return m_totals->slot_total(slot, positive, negative, mealSelector, targetId, includePlanned);
}

double HVCalMgr::target_period_total(const HVDate& date, const HVDCalTarget* target) const {
    return m_totals->target_period_total(date, target);
}

std::pair<double, double> HVCalMgr::day_range(const HVDate& date, const HVDCalTarget* target,
                                              bool applyFast) const {
    return m_totals->day_range(date, target, applyFast);
}

double HVCalMgr::day_progress(const HVDate& date, const HVDCalTarget* target) const {
    return m_totals->day_progress(date, target);
}

double HVCalMgr::average_measured_value(const HVDateSlot& slot, int valueId) const {
    return m_totals->average_measured_value(slot, valueId);
}

double HVCalMgr::resting_energy(const HVDate& date, int seconds) const {
    return m_totals->resting_energy(date, seconds);
}

double HVCalMgr::age_at(const HVDate& date) const { return m_totals->age_at(date); }
double HVCalMgr::weight_energy(double weight) const { return m_totals->weight_energy(weight); }
int HVCalMgr::pregnancy_stage() const { return m_totals->pregnancy_stage(); }
HVIdString HVCalMgr::bmr_method_names() const { return m_totals->bmr_method_names(); }

int HVCalMgr::fill_summary_totals(HVDateTable& table, int periodKind) const {
    return m_periodTotals->fill_summary_totals(table, periodKind);
}

int HVCalMgr::fill_summary_day_counts(HVDateTable& table) const {
    return m_periodTotals->fill_summary_day_counts(table);
}

int HVCalMgr::fill_summary_numbers(HVCalSummaryNumbers& numbers, int periodKind) const {
    return m_periodTotals->fill_summary_numbers(numbers, periodKind);
}

int HVCalMgr::refill_summary_columns(HVCalSummaryNumbers& numbers, const std::vector<int>& columns) const {
    return m_periodTotals->refill_summary_columns(numbers, columns);
}

bool HVCalMgr::summary_inputs_unchanged(const HVCalSummaryNumbers& numbers) const {
    return m_periodTotals->summary_inputs_unchanged(numbers);
}

bool HVCalMgr::records_indexed_as_they_are(const std::vector<int>& ids) const {
    return m_periodTotals->records_indexed_as_they_are(ids);
}

int HVCalMgr::required_version(int level) { return m_upgrade->required_version(level); }

int HVCalMgr::move_target(int targetId, bool up) {
    const HVPtrArray<HVDCalTarget> order = targets_in_order();
    const HVDCalTarget* target = find_target(targetId);
    const int at = target != nullptr ? order.find(target, 0) : -1;
    const int neighbour = up ? at - 1 : at + 1;
    if (at < 0 || neighbour < 0 || neighbour >= order.size()) return HVErrC_ok;
    HVDCalTarget* moved = order.at(at);
    HVDCalTarget* other = order.at(neighbour);
    const int movedOrder = moved->order();
    moved->set_order(other->order());
    other->set_order(movedOrder);
    return HVErrC_ok;
}

void HVCalMgr::set_bmr_method(int method) {
    if (m_calData->m_bmrMethod == method) return;
    m_calData->m_bmrMethod = method;
    mark_vezaz_modified(HV_LOCATION);
}

bool HVCalMgr::counts_daily_record() const { return m_due->counts_daily_record(); }
bool HVCalMgr::counts_day_record() const { return m_due->counts_day_record(); }
bool HVCalMgr::meal_has_check(int mealId) const { return m_due->meal_has_check(mealId); }
HVDate HVCalMgr::first_missed_day(HVDMeal* meal) const { return m_due->first_missed_day(meal); }
HVDate HVCalMgr::next_due_day(HVDMeal* meal) const { return m_due->next_due_day(meal); }

bool HVCalMgr::meal_record_due(const HVDateSlot& slot, HVDMeal* meal, bool force, bool unwatchedToo) const {
    return m_due->meal_record_due(slot, meal, force, unwatchedToo);
}

bool HVCalMgr::has_record_in(const HVDateSlot& slot, int mealId) const { return m_due->has_record_in(slot, mealId); }
HVDate HVCalMgr::earliest_record_date(int mealId) const { return m_due->earliest_record_date(mealId); }
bool HVCalMgr::has_earliest_record_date() const { return m_due->has_earliest_record_date(); }
HVDate HVCalMgr::first_indexed_start() const { return m_due->first_indexed_start(); }

HVPtrArray<HVDRecord> HVCalMgr::records_in(const HVDateSlot& slot, int mealId) const {
    return m_due->records_in(slot, mealId);
}

HVPtrArray<HVDMeasurement> HVCalMgr::measurements_in(const HVDateSlot& slot, int valueOrTargetId) const {
    return m_due->measurements_in(slot, valueOrTargetId);
}

HVPtrArray<HVDRecord> HVCalMgr::records_of_input(int inputId) const { return m_due->records_of_input(inputId); }

HVPtrArray<HVNotifyItem>* HVCalMgr::notifications() { return m_reminders->notifications(); }
HVDate HVCalMgr::first_missing_record(int& mealId) const { return m_reminders->first_missing_record(mealId); }

int HVCalMgr::missing_value_lists(std::vector<int>& inputIds, std::vector<int>& recordIds) {
    return m_reminders->missing_value_lists(inputIds, recordIds);
}

int HVCalMgr::clear_missing_values() { return m_reminders->clear_missing_values(); }
