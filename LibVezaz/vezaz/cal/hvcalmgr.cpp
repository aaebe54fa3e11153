// The calorie manager: its profile and settings, look-ups, new records, copies and imports,
// and the calls it hands on to its helpers.
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvrecentset.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvid.h"
#include "LibDatabase/db/hvnewrecordguard.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibDate/date/hvnumberformat.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/records/hvcalfields.h"
#include "LibVezaz/vezaz/cal/food/hvcalimport.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmeasuredpick.h"
#include "LibVezaz/vezaz/cal/hvcalmerge.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/hvcalreminders.h"
#include "LibVezaz/vezaz/cal/hvcalseries.h"
#include "LibVezaz/vezaz/cal/hvcalsuggestions.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/hvcalupgrade.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/food/hvfoodsearch.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/hvvezazconstants.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

const char kSetUpLabel[] = "Set User Details";

// The serving units every food can choose from.
const char* const kStandardUnits[] = {"serve", "cups", "g", "oz", "kg", "lb", "l", "ml"};

// Keeps the first of equal texts. The comparison is exact, so "G" and "g" are two entries.
void add_once(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

const char* const kDefaultExerciseCategory = "Calculated";
const char* const kDefaultExerciseServing = "Session";
// Any value but 0 makes add_record give the new record its own copy of the input, so its figures
// can be edited without touching the stored input.
const int kEditEachTimeKeepValues = 1;

// Categories that the targets are tested against when figures pass between the day record and the
// daily record.
const char* const kDaily = "Daily";
const char* const kDaySoFar = "Day so far";

// Exactly one of the two flags handed to applies_to is true, as an input here is either a food or
// an exercise.
bool counts_kind(const HVDCalTarget& target, const HVDInput& input, const char* category) {
    return target.applies_to(input.is_food(), !input.is_food(), category);
}

// The first live record of the stored input in the meal at exactly that time.
// A record with its own copy of an input is never raised: its figures are its own.
// A plan is never raised by what was eaten, nor the other way round: the
// serves would land on the wrong side of the day's totals.
HVDRecord* same_record(const HVDBContainer<HVDRecord>& records, const HVDate& time, int mealId, int inputId,
                       bool planned) {
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        if (!cal_is_live(record) || record->one_off_input() != nullptr) continue;
        const HVDateSlot& slot = record->time();
        // Both ends of the slot must equal the time, so a record from 12:30 to 12:30 can be
        // raised, while one from 12:30 to 13:00 is left alone.
        if (slot.m_start == time && slot.m_end == time && record->meal_id() == mealId &&
            record->input_id() == inputId && record->is_planned() == planned)
            return record;
    }
    return nullptr;
}

// The figures of the day's ongoing day record move into the closing daily record.
void take_day_so_far(HVCalMgr& manager, const HVDate& date, const HVDInput& input, HVDRecord& daily) {
    // The day's first record in the day meal is the source. Without one, or when it has no copy of
    // its own to take figures from, the daily record stays as it was.
    const HVPtrArray<HVDRecord> dayRecords = manager.records_in(HVDateSlot::day_of(date), manager.day_meal_id());
    if (dayRecords.size() == 0 || dayRecords.at(0)->one_off_input() == nullptr) return;
    HVDRecord* dayRecord = dayRecords.at(0);
    HVDInput* dayFigures = dayRecord->one_off_input();
    bool moved = false;
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        // A target has to count under both categories: otherwise the figure would be lost from one
        // side or land where it is not counted.
        if (!counts_kind(*target, input, kDaily) || !counts_kind(*target, input, kDaySoFar)) continue;
        const double amount = dayFigures->target_total(target->id());
        // A zero, negative or not-a-number figure is not moved, so an empty day record cannot wipe
        // an amount the daily record already has.
        if (!(amount > 0)) continue;
        // The amount replaces the daily one and is then zeroed in the day record, so the totals
        // cannot count it twice: 1200 in the day record becomes 1200 in the daily record and 0 in
        // the day record.
        daily.one_off_input()->set_target_amount(target->id(), amount, &manager, false);
        dayFigures->set_target_amount(target->id(), 0, &manager, false);
        moved = true;
    }
    // The embedded copies belong to their records: the records carry the change to the file.
    if (!moved) return;
    daily.mark_modified(HV_LOCATION, true);
    dayRecord->mark_modified(HV_LOCATION, true);
}

// The day record starts from nothing for what the day so far counts.
void clear_day_so_far(HVCalMgr& manager, const HVDInput& input, HVDRecord& dayRecord) {
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        // Targets that do not count for the day so far keep the amounts that came with the copied
        // input.
        if (counts_kind(*target, input, kDaySoFar))
            dayRecord.one_off_input()->set_target_amount(target->id(), 0, &manager, false);
    }
    dayRecord.mark_modified(HV_LOCATION, true);
}

}  // namespace

// The parts read the calorie data through the manager, so they come after it;
// the upkeep and the period totals use the arithmetic and the due days.
HVCalMgr::HVCalMgr(HVVezaz* vezaz, HVCalData* data)
    : HVVezazMgr(vezaz), m_calData(data), m_totals(std::make_unique<HVCalTotals>(*this)),
      m_periodTotals(std::make_unique<HVCalPeriodTotals>(*this, *m_totals)), m_due(std::make_unique<HVCalDue>(*this)),
      m_reminders(std::make_unique<HVCalReminders>(*this)), m_upgrade(std::make_unique<HVCalUpgrade>(*this)),
      m_maintenance(std::make_unique<HVCalMaintenance>(*this, *m_totals, *m_due)),
      m_merge(std::make_unique<HVCalMerge>(*this)), m_import(std::make_unique<HVCalImport>(*this)),
      m_series(std::make_unique<HVCalSeries>(*this)), m_suggestions(std::make_unique<HVCalSuggestions>(*data)) {}

// Defined here, where the helpers' headers are included, because the unique pointers need the
// complete types to delete them.
HVCalMgr::~HVCalMgr() = default;

std::ostream& HVCalMgr::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalMgr", &out, indent);
    d.write_line("Base Class");
    HVVezazMgr::dump(*d.stream(), d.indent() + 1);
    // A generic lambda, since the helpers share no base class here: each is written under its
    // member name, one level deeper.
    const auto part = [&](const char* name, const auto& dumped) {
        d.write_line(name);
        dumped.dump(out, indent + 1);
    };
    part("m_totals", *m_totals);
    part("m_periodTotals", *m_periodTotals);
    part("m_due", *m_due);
    part("m_reminders", *m_reminders);
    part("m_upgrade", *m_upgrade);
    part("m_maintenance", *m_maintenance);
    part("m_merge", *m_merge);
    part("m_import", *m_import);
    part("m_series", *m_series);
    part("m_suggestions", *m_suggestions);
    return out;
}

// Content means that the user details have been set up, whatever foods or records are stored.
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
// The tracker, goal and fast come back as changeable references without a mark on the vezaz. Code
// that means to change them goes through the edit_ methods below, or the change may miss the next
// save.
HVDTracker& HVCalMgr::tracker() const { return m_calData->m_tracker; }
HVDWeightGoal& HVCalMgr::goal() const { return m_calData->m_goal; }
HVDCalFast& HVCalMgr::fast() const { return m_calData->m_fast; }

void HVCalMgr::mark_vezaz_modified(const std::string& location) { m_vezaz->mark_modified(location, true); }

// The mark is made when the reference is handed out, before the caller has changed anything, so
// calling this just to read marks the vezaz as well. The goal and the tracker work the same way.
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

// Catalogue values are looked up in their own array and not through find_live, as they are not
// found among the vezaz's objects here. Null means that no entry has the id.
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
    // An id that is not in the catalogue, such as the -1 of value_list's first entry, asks for the
    // choices of unit -1.
    return HVUnits::unit_choices(value != nullptr ? value->unit() : -1);
}

HVIdString HVCalMgr::value_list() const {
    HVIdString choices;
    // The first choice stands for no value, so a target can be shown before it has one.
    choices.add(HVId(-1, -1, -1), "---");
    const HVPtrArray<HVDCalValue>& catalogue = m_calData->m_value;
    for (int i = 0; i < catalogue.size(); ++i) {
        const HVDCalValue* value = catalogue.at(i);
        if (value != nullptr) choices.add(HVId(value->id(), -1, -1), value->name());
    }
    return choices;
}

// Moves the rankings the achievements carry onto their targets, once. Emptying the list at the end
// means a second call changes nothing and cannot overwrite a ranking set in between.
void HVCalMgr::apply_achievements() {
    HVPtrArray<HVDCalAchievement>& achievements = m_calData->m_achievements;
    for (int i = 0; i < achievements.size(); ++i) {
        const HVDCalAchievement* achievement = achievements.at(i);
        // A ranking of 0 or less is no result, and the target keeps the one it has.
        if (achievement == nullptr || achievement->ranking() <= 0) continue;
        HVDCalTarget* target = find_target(achievement->target_id());
        if (target != nullptr) target->set_ranking(achievement->ranking());
    }
    achievements.clear();
}

// The typed look-ups below go through here, so a deleted object that is still held by the vezaz is
// treated as not found.
HVDBObject* HVCalMgr::find_live(int id) const {
    HVDBObject* object = m_vezaz->find_object(id);
    return cal_is_live(object) ? object : nullptr;
}

// The cast gives null for a missing object and also for an id that belongs to another type.
// copy_object relies on this to tell an input from a record.
HVDCalTarget* HVCalMgr::find_target(int id) const { return dynamic_cast<HVDCalTarget*>(find_live(id)); }

HVDMeasurement* HVCalMgr::find_measurement(int id) const {
    return dynamic_cast<HVDMeasurement*>(find_live(id));
}

HVDMeal* HVCalMgr::find_meal(int id) const { return dynamic_cast<HVDMeal*>(find_live(id)); }

HVDInput* HVCalMgr::find_input(int id) const { return dynamic_cast<HVDInput*>(find_live(id)); }

HVDRecord* HVCalMgr::find_record(int id) const { return dynamic_cast<HVDRecord*>(find_live(id)); }

// The first live match in container order is returned when several inputs share the external id.
HVDInput* HVCalMgr::find_input_by_ext_id(const std::string& extId) const {
    const HVDBContainer<HVDInput>& inputs = m_calData->m_inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        HVDInput* input = inputs.at(i);
        if (cal_is_live(input) && input->ext_id() == extId) return input;
    }
    return nullptr;
}

// Counts the container's slots, deleted meals included, so meal_at can return null for an index
// below this count. Loops must test each result; target_count and target_at follow the same rule.
int HVCalMgr::meal_count() const { return m_calData->m_meals.size(); }

HVDMeal* HVCalMgr::meal_at(int index) const {
    if (index < 0 || index >= meal_count()) return nullptr;
    HVDMeal* meal = m_calData->m_meals.at(index);
    return cal_is_live(meal) ? meal : nullptr;
}

int HVCalMgr::target_count() const { return m_calData->m_targets.size(); }

HVDCalTarget* HVCalMgr::target_at(int index) const {
    if (index < 0 || index >= target_count()) return nullptr;
    HVDCalTarget* target = m_calData->m_targets.at(index);
    return cal_is_live(target) ? target : nullptr;
}

// Takes the first live target for the value, whatever its scope, where measurement_target_for asks
// for scope 0 and takes the last.
HVDCalTarget* HVCalMgr::target_for_value(int valueId) const {
    for (int i = 0; i < target_count(); ++i) {
        HVDCalTarget* target = target_at(i);
        if (target != nullptr && target->value_id() == valueId) return target;
    }
    return nullptr;
}

int HVCalMgr::target_id_for_value(int valueId) const {
    const HVDCalTarget* target = target_for_value(valueId);
    return target != nullptr ? target->id() : -1;
}

int HVCalMgr::target_units(int targetId) const {
    const HVDCalTarget* target = find_target(targetId);
    return target != nullptr ? target->units() : -1;
}

// An unknown target gives 0, which apply_achievements also reads as no ranking.
int HVCalMgr::target_rank_order(int targetId) const {
    const HVDCalTarget* target = find_target(targetId);
    return target != nullptr ? target->ranking() : 0;
}

double HVCalMgr::measured_value(const HVDate& date, int targetId) const {
    double indexed = 0.0;
    // The index is optional: when there is none, or it has no answer for this target and date, the
    // walk below finds the value.
    if (m_measuredIndex != nullptr && m_measuredIndex->find_value(date, targetId, indexed)) return indexed;
    // With 80 measured on 1 March and 78 on 10 March, 5 March gives 80, 12 March gives 78, and 20
    // February falls forward to 80.
    HVCalMeasuredPick pick(date);
    each_live(m_calData->m_measurements, [&](const HVDMeasurement* measurement) {
        if (measurement->target_id() == targetId) pick.see(measurement);
    });
    return pick.value();
}

// The returned object is given the pointer that measured_value tries first, together with the
// measurements to index.
HVCalMeasuredIndexUse HVCalMgr::index_measurements() const {
    return HVCalMeasuredIndexUse(m_measuredIndex, m_calData->m_measurements);
}

const HVDCalTarget* HVCalMgr::measurement_target_for(int valueId) const {
    const HVDCalTarget* measured = nullptr;
    for (int i = 0; i < target_count(); ++i) {
        const HVDCalTarget* target = target_at(i);
        // Each match replaces the one before, so the last wins: with target 4 at scope 1 and
        // targets 6 and 9 at scope 0, the result is 9.
        if (target != nullptr && target->value_id() == valueId && target->scope() == 0) measured = target;
    }
    return measured;
}

double HVCalMgr::measured_value_for(const HVDate& date, int valueId) const {
    const HVDCalTarget* measured = measurement_target_for(valueId);
    // No target for the value gives 0, the same as a target without measurements, so a caller
    // cannot tell the two apart from the result.
    return measured != nullptr ? measured_value(date, measured->id()) : 0.0;
}

// This setter, like those for sex and birth date, marks the vezaz even when the new value equals
// the old one.
void HVCalMgr::set_name(const std::string& name) {
    m_calData->m_name = name;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_male(bool male) {
    m_calData->m_male = male;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_birth_date(const HVDate& date) {
    m_calData->m_birthDate = date;
    mark_vezaz_modified(HV_LOCATION);
}

void HVCalMgr::set_activity(int activity) { assign_changed(*m_vezaz, m_calData->m_activity, activity, HV_LOCATION); }

void HVCalMgr::set_day_period(const HVDuration& period) {
    assign_changed(*m_vezaz, m_calData->m_dayPeriod, period, HV_LOCATION);
}

void HVCalMgr::set_home_days(int days) { assign_changed(*m_vezaz, m_calData->m_homeDays, days, HV_LOCATION); }

void HVCalMgr::set_main_home(int mainHome) {
    assign_changed(*m_vezaz, m_calData->m_mainHome, mainHome, HV_LOCATION);
}

void HVCalMgr::set_pregnant_due(const HVDate& date) {
    assign_changed(*m_vezaz, m_calData->m_pregnantDue, date, HV_LOCATION);
    // Cleared whether or not the date was different, so a skip asked for earlier does not outlast
    // this call. The suggestion count and the target goals do the same.
    m_vezaz->set_skip_next_mark(false);
}

void HVCalMgr::set_suggest_count(int count) {
    assign_changed(*m_vezaz, m_calData->m_suggestCount, count, HV_LOCATION);
    m_vezaz->set_skip_next_mark(false);
}

void HVCalMgr::set_target_goals(bool on) {
    assign_changed(*m_vezaz, m_calData->m_targetGoals, on, HV_LOCATION);
    m_vezaz->set_skip_next_mark(false);
}

int HVCalMgr::set_set_up(bool setUp) {
    // Marked first: with nothing else pending the save would write nothing.
    assign_changed(*m_vezaz, m_calData->m_setUp, setUp, HV_LOCATION);
    const int status = m_vezaz->save_changes(kSetUpLabel);
    if (is_error(status)) return trace_error(HV_LOCATION);
    // A status that is not an error is passed on as it is, and not flattened to HVErrC_ok.
    return status;
}

// The units follow the value, since the old ones may not fit what is now counted. When the
// catalogue lacks the value, the id is still set and the units stay.
void HVCalMgr::set_target_value(HVDCalTarget* target, int valueId) {
    if (target == nullptr) return;
    target->set_value_id(valueId);
    const HVDCalValue* value = find_value(valueId);
    if (value != nullptr) target->set_units(value->default_unit());
}

void HVCalMgr::set_target_ranking(int targetId, int ranking) {
    HVDCalTarget* target = find_target(targetId);
    if (target != nullptr) target->set_ranking(ranking);
}

// Gathers how much of the input was taken in this meal before, with the time of each use, and lets
// the sequence set choose from that.
double HVCalMgr::suggested_quantity(int inputId, int mealId, int excludeRecordId) const {
    HVSequenceSet<double> uses(true);
    const HVDBContainer<HVDRecord>& records = m_calData->m_records;
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        // The record being filled in is left out, or its provisional quantity would count as an
        // earlier use. The used input id is compared and not the plain one, as a record may have
        // its own copy.
        if (record == nullptr || record->meal_id() != mealId || record->id() == excludeRecordId ||
            record->used_input_id() != inputId)
            continue;
        // A deleted record stays in the container until the file is read again.
        if (find_record(record->id()) != record) continue;
        uses.record(record->quantity(), record->time().m_start);
    }
    // One serve is handed in as the default.
    return uses.suggest(1.0);
}

void HVCalMgr::set_bmr_method(int method) {
    if (m_calData->m_bmrMethod == method) return;
    m_calData->m_bmrMethod = method;
    mark_vezaz_modified(HV_LOCATION);
}

// Lists the live meals of the wanted kinds in order of time. The list borrows the meals, which
// stay in the container, so it must not be kept beyond them.
HVPtrArray<HVDMeal> HVCalMgr::meals(bool food, bool exercise, bool special, bool measurement) const {
    HVPtrArray<HVDMeal> list(false);
    each_live(m_calData->m_meals, [&](HVDMeal* meal) {
        const bool isSpecial = meal->id() == m_calData->m_dailyMeal || meal->id() == m_calData->m_dayMeal;
        // A food or exercise meal that was asked for is settled in this branch. When it is the
        // daily or day meal and special is off, it is dropped and does not get a second chance as
        // a measurement meal.
        if ((food && meal->is_food_meal()) || (exercise && meal->is_exercise())) {
            if (special || !isSpecial) list.add(meal);
        } else if (measurement && meal->measurement() >= 0) {
            list.add(meal);
        }
    });
    list.sort(&HVDMeal::time_after, 0, -1);
    return list;
}

HVPtrArray<HVDCalTarget> HVCalMgr::targets_in_order() {
    HVPtrArray<HVDCalTarget> list(false);
    const HVDBContainer<HVDCalTarget>& targets = m_calData->m_targets;
    for (int i = 0; i < targets.size(); ++i) {
        HVDCalTarget* target = targets.at(i);
        // An empty slot is reported but does not stop the list: the remaining targets are still
        // collected.
        if (target == nullptr) {
            report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: nentry != nullptr");
            continue;
        }
        if (!cal_is_live(target)) continue;
        target->order();
        list.add(target);
    }
    // Sorted by the targets' own order numbers, which move_target swaps. The list borrows the
    // targets, as meals does.
    list.sort(&HVDCalTarget::compare_target_order, 0, -1);
    return list;
}

// The ids come in container order, not in the display order of targets_in_order.
std::vector<int> HVCalMgr::applying_target_ids(bool food, bool exercise, const std::string& category) const {
    std::vector<int> ids;
    each_live(m_calData->m_targets, [&](const HVDCalTarget* target) {
        if (target->applies_to(food, exercise, category)) ids.push_back(target->id());
    });
    return ids;
}

std::vector<int> HVCalMgr::related_target_ids(int targetId) const {
    // The target asked for comes first, even when its id is not found. Relations are followed both
    // ways and one step deep: if 5 names 8 and 9 names 5, asking for 5 gives 5, 8, 9.
    std::vector<int> ids{targetId};
    const HVDCalTarget* target = find_target(targetId);
    if (target != nullptr && target->related() > 0) ids.push_back(target->related());
    each_live(m_calData->m_targets, [&](const HVDCalTarget* other) {
        if (other->id() != targetId && other->related() == targetId) ids.push_back(other->id());
    });
    return ids;
}

std::vector<std::string> HVCalMgr::input_categories(bool food) const {
    // Hashed, since a table holds many inputs of each category.
    std::unordered_set<std::string> seen;
    each_live(m_calData->m_inputs, [&](const HVDInput* input) {
        if (input->is_food() == food) seen.insert(input->category());
    });
    // The set has no useful order of its own, so the categories are sorted once they are unique.
    std::vector<std::string> categories(seen.begin(), seen.end());
    std::sort(categories.begin(), categories.end());
    return categories;
}

std::vector<std::string> HVCalMgr::serving_unit_names() const {
    // The standard units go in first, so a table without any foods still offers them. Sorting then
    // mixes them with the units the inputs use, by character code, capitals before small letters.
    std::vector<std::string> names(std::begin(kStandardUnits), std::end(kStandardUnits));
    each_live(m_calData->m_inputs, [&](const HVDInput* input) { add_once(names, input->serving_units()); });
    std::sort(names.begin(), names.end());
    return names;
}

std::string HVCalMgr::record_text(const HVDRecord* record, bool details) const {
    if (record == nullptr) return std::string();
    std::string text;
    // The stored input is tried first, so a renamed food shows its new name even on records with
    // their own copy. The copy names the record when the stored input is gone or the record had
    // none.
    const HVDInput* input = find_input(record->input_id());
    if (input == nullptr) input = record->one_off_input();
    if (input != nullptr) {
        text = input->name();
        // A food "Bread" with the serving name "Slice" reads "Bread (Slice)" in the detailed form.
        if (details && !input->serving_name().empty()) text += " (" + input->serving_name() + ")";
    }
    const HVDateSlot& time = record->time();
    if (!time.is_valid()) return text;
    // Without its meal there is no usual time to leave out: the time is shown.
    const HVDMeal* meal = find_meal(record->meal_id());
    // The time since midnight is compared with the meal's usual time: for a lunch set to 12:30, a
    // record at 12:30 shows just its name, and one at 13:10 has the time added.
    const HVDuration timeOfDay = time.m_start.duration_since(time.m_start.start_of_day());
    if (meal == nullptr || timeOfDay != meal->time()) text += time.to_text(" %i");
    return text;
}

HVPtrArray<HVDInput> HVCalMgr::find_inputs(const std::string& category, bool food, const std::string& text,
                                          int ratingMask) const {
    // One category is passed in, so the front of the result is the list for it.
    return find_inputs_by_category(*this, {category}, food, text, ratingMask).front();
}

int HVCalMgr::apply_rankings(int targetId) {
    // Pending achievements go first, so the ranking returned already includes them.
    apply_achievements();
    return target_rank_order(targetId);
}

int HVCalMgr::move_target(int targetId, bool up) {
    const HVPtrArray<HVDCalTarget> order = targets_in_order();
    const HVDCalTarget* target = find_target(targetId);
    // The position is looked up in the sorted list, as neighbours are defined by display order and
    // not by container order.
    const int at = target != nullptr ? order.find(target, 0) : -1;
    const int neighbour = up ? at - 1 : at + 1;
    // A missing target is tested by itself: moving down from -1 gives neighbour 0, which would
    // pass the range tests. A target already at the end it is moving towards stays put, and that
    // is success.
    if (at < 0 || neighbour < 0 || neighbour >= order.size()) return HVErrC_ok;
    HVDCalTarget* moved = order.at(at);
    HVDCalTarget* other = order.at(neighbour);
    // The first number is kept before it is overwritten. Orders 3 and 7 become 7 and 3, and the
    // other targets keep theirs.
    const int movedOrder = moved->order();
    moved->set_order(other->order());
    other->set_order(movedOrder);
    return HVErrC_ok;
}

// Stored files carry the container tag as member tag too: new records do the same.
// A new record gets the spec that reading the file back would give it.
template <class T>
int HVCalMgr::add_new(T* record, T*& out, const std::string& tag) {
    // The record is handed over here: callers pass a fresh object and do not delete it afterwards.
    out = record;
    HVNewRecordGuard guard(*m_vezaz, record);
    int status = m_vezaz->add_object(record, m_vezaz, tag, tag, -1, std::string(), -1);
    // Success is judged by whether the vezaz finds this very object under its id. If not, out
    // becomes null so that callers do not use it. After an error out can still point to a stored
    // record, for instance when applying the spec fails.
    if (m_vezaz->find_object(record->id()) != record) out = nullptr;
    if (!is_error(status) && out != nullptr) status = m_vezaz->apply_spec(record, record->spec_id(), false);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::new_input(HVDInput*& out, bool food) {
    // The order matters: the input must be stored before update_input_targets runs, and the
    // amounts are zeroed after that, when the targets have been brought up to date. A failed add
    // skips both later steps.
    if (is_error(add_new(new HVDInput(food), out, HVVezazTag_Input)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    out->zero_applicable_amounts(this);
    return HVErrC_ok;
}

// Takes over the input as it is, without updating its targets or zeroing amounts as new_input
// does.
int HVCalMgr::add_input(HVDInput* input, HVDInput*& out) {
    return is_error(add_new(input, out, HVVezazTag_Input)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::new_meal(HVDMeal*& out) {
    const int status = add_new(new HVDMeal(), out, HVVezazTag_Meal);
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

int HVCalMgr::new_target(HVDCalTarget*& out) {
    // The update follows the add so that the inputs can take account of the new target.
    if (is_error(add_new(new HVDCalTarget(), out, HVVezazTag_CalTarget)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVCalMgr::add_measurement(const HVDate& date, HVDMeasurement*& out, int targetId, double value) {
    HVDMeal* meal = nullptr;
    each_live(m_calData->m_meals, [&](HVDMeal* candidate) {
        // The first meal that measures this target gives the usual time of day; a target without
        // such a meal leaves it null.
        if (meal == nullptr && candidate->measurement() == targetId) meal = candidate;
    });
    const HVDate now = HVDate::now();
    HVDate time = now.start_of_minute();
    // With the clock at 10:42:30 on 9 May, a date of 9 May or later gives 10:42 today. A date of 7
    // May gives 08:00 that day when the meal is set to 08:00, or the date as passed when there is
    // no meal.
    if (date < now.start_of_day()) {
        time = meal != nullptr ? date.start_of_day() + meal->time() : date;
    }
    if (meal != nullptr) meal->advance_last_update(time);
    if (is_error(add_new(new HVDMeasurement(), out, HVVezazTag_Measurement))) return trace_error(HV_LOCATION);
    // Start and end are the same, as a measurement belongs to a moment.
    out->set_time(HVDateSlot::from_range(time, time, true));
    out->set_target_id(targetId);
    out->set_value(value);
    return HVErrC_ok;
}

void HVCalMgr::add_default_exercise(double mets, const std::string& name) {
    HVDInput* input = nullptr;
    // A default exercise that cannot be added is simply missing from the list.
    if (is_error(new_input(input, false)) || input == nullptr) return;
    input->set_mets(mets);
    input->set_name(name);
    input->assign_category(kDefaultExerciseCategory);
    input->set_serving_name(kDefaultExerciseServing);
    // Each use of the exercise gets its own copy in add_record, so one session can be changed
    // without changing the next.
    input->set_edit_values(kEditEachTimeKeepValues);
}

int HVCalMgr::add_default_target(const std::string& name, bool food, int valueId, int units,
                                 const std::string& category, bool exclude) {
    // A live target for the value counts as already added, whatever its name or settings, so
    // asking for the same default twice adds one target.
    if (target_for_value(valueId) != nullptr) return HVErrC_ok;
    HVDCalTarget* target = nullptr;
    if (is_error(new_target(target))) return trace_error(HV_LOCATION);
    target->set_name(name);
    target->set_value_id(valueId);
    target->set_units(units);
    target->set_calculated(true);
    // A default target counts either food or exercise, never both.
    target->set_food(food);
    target->set_exercise(!food);
    if (!category.empty()) target->set_categories({category});
    target->set_exclude_mode(exclude);
    return HVErrC_ok;
}

int HVCalMgr::add_input_copy(const HVDInput& input, HVCalMgr* sourceMgr, int& id) {
    // Held by a unique pointer so that a failed remap frees the copy. The release below passes it
    // to add_new.
    std::unique_ptr<HVDInput> copy(new HVDInput(input));
    // Amounts follow the targets of the same value here; others are dropped.
    if (sourceMgr != nullptr && is_error(copy->remap_targets(sourceMgr, this))) return trace_error(HV_LOCATION);
    HVDInput* added = nullptr;
    if (is_error(add_new(copy.release(), added, HVVezazTag_Input)) || is_error(update_input_targets()))
        return trace_error(HV_LOCATION);
    // The id is written on success alone; after an error the caller's variable keeps what it had.
    id = added->id();
    return HVErrC_ok;
}

int HVCalMgr::import_input(HVDInput* source, HVCalMgr* sourceMgr, int& id) {
    id = -1;
    if (source == nullptr || sourceMgr == nullptr) return HVErrC_ok;
    HVDInput copy(*source);
    // The source's target ids mean nothing here, so the copy is remapped before its values are
    // compared with those of a local input.
    if (is_error(copy.remap_targets(sourceMgr, this))) return trace_error(HV_LOCATION);
    const HVDInput* match = find_input_by_ext_id(copy.ext_id());
    // The same external id with the same values reuses the stored input. If the values differ, a
    // new input is added beside it, and earlier records keep their figures.
    if (match != nullptr && match->same_values(copy)) {
        id = match->id();
        return HVErrC_ok;
    }
    // No source manager is passed, because the copy already uses this manager's target ids and a
    // second remap would misread them.
    return is_error(add_input_copy(copy, nullptr, id)) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// Copies an input, or within this vezaz a record as well. An id that matches neither is no error:
// the call succeeds and newId stays -1, so callers must test it.
int HVCalMgr::copy_object(int id, HVCalMgr* sourceMgr, int& newId) {
    newId = -1;
    int status = HVErrC_ok;
    if (sourceMgr != nullptr) {
        // From another manager inputs alone are looked up, and their amounts are remapped to the
        // targets here.
        if (const HVDInput* source = sourceMgr->find_input(id)) status = add_input_copy(*source, sourceMgr, newId);
    } else if (const HVDInput* input = find_input(id)) {
        status = add_input_copy(*input, nullptr, newId);
    } else if (const HVDRecord* record = find_record(id)) {
        HVDRecord* added = nullptr;
        status = add_new(new HVDRecord(*record), added, HVVezazTag_Record);
        if (added != nullptr) newId = added->id();
    }
    return is_error(status) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

void HVCalMgr::change_serving(HVDInput* input, const std::string& units, double oldSize, double newSize) {
    if (input == nullptr) return;
    input->set_serving_size(newSize, false);
    input->assign_serving_units(units);
    // Without a positive old size there is no ratio to scale by, so the input itself changes and
    // the recipes that link to it keep their amounts and units.
    if (!(oldSize > 0)) return;
    each_live(m_calData->m_inputs, [&](HVDInput* recipe) {
        bool changed = false;
        for (int i = 0; i < recipe->link_count(); ++i) {
            HVDInputLink* link = recipe->link_at(i);
            if (link == nullptr || link->id() != input->id()) continue;
            // The recipe keeps the same share of a serving: a link of 50 with a serving of 100
            // becomes 20 when the serving is 40, half a serving both times. All links to the input
            // are scaled, not just the first.
            link->set_amount(link->amount() / oldSize * newSize);
            link->set_units(units);
            changed = true;
        }
        // Rescaled outside an edit cycle: the mark takes the change to the next save.
        if (changed) recipe->mark_modified(HV_LOCATION, true);
    });
}

// Adds one use of an input to a meal, either as a new record or by raising one already there. It
// then moves the meal's last update and fills in the quantity and the record's own figures where
// the input or the meal asks for them.
int HVCalMgr::add_record(const HVDate& date, int mealId, int inputId, bool planned, const HVDInput* oneOff,
                         HVDBObject*& record) {
    record = nullptr;
    HVDMeal* meal = find_meal(mealId);
    if (meal == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "Assertion Failed: meal != nullptr");
    const HVDate now = HVDate::now();
    // A meal that runs on the current time uses the clock for today or later. Otherwise the day of
    // the date is joined with the meal's usual time: 3 May 18:00 with a 12:30 meal becomes 3 May
    // 12:30.
    const HVDate time = meal->is_time_now() && !(date < now.start_of_day()) ? now : date.start_of_day() + meal->time();

    // Raising needs a stored input and no one-off, because a one-off has figures of its own that
    // must not be merged into another record.
    HVDRecord* added = oneOff == nullptr && inputId >= 0 ? same_record(m_calData->m_records, time, mealId, inputId, planned)
                                                         : nullptr;
    const bool created = added == nullptr;
    if (created) {
        // The one-off is copied for the record, so the caller keeps its own. The quantity of 1 is
        // provisional until the earlier uses are looked at below.
        HVDRecord* fresh = new HVDRecord(time, mealId, inputId, 1, oneOff != nullptr ? new HVDInput(*oneOff) : nullptr,
                                         planned);
        const int status = add_new(fresh, added, HVVezazTag_Record);
        // Set before the status is checked, so the caller can see a record that was stored
        // although a later step failed.
        record = added;
        if (is_error(status)) return trace_error(HV_LOCATION);
    } else {
        // Adding the same food again at the same moment counts one more serve: 2 becomes 3.
        added->set_quantity(added->quantity() + 1);
        record = added;
    }

    // The daily meal is done to the end of its day and the day meal up to the record's time. For
    // another meal a record on 5 May sets 4 May 23:59:59, which leaves the whole of 5 May after
    // the last update.
    if (mealId == m_calData->m_dailyMeal)
        meal->set_last_update(date.end_of_day());
    else if (mealId == m_calData->m_dayMeal)
        meal->set_last_update(time);
    else
        meal->set_last_update(date.start_of_day() - HVDuration::from_seconds(1));

    // Without a stored input, as with a one-off under id -1, the record is complete and keeps its
    // quantity of 1.
    const HVDInput* input = find_input(inputId);
    if (input == nullptr) return HVErrC_ok;
    // An input edited each time gives the record its own copy, which also keeps same_record from
    // raising that record later. A new record then gets the suggested quantity, with its own id
    // excluded so that the provisional 1 does not count.
    if (input->edit_values() != 0) added->set_one_off_input(*input);
    // A raised record keeps its raised serves.
    if (created) added->set_quantity(suggested_quantity(inputId, mealId, added->id()));
    if (added->one_off_input() == nullptr) return HVErrC_ok;
    // Both steps write into the record's own copy, which is why a record without one has already
    // returned. The daily record takes over the day's running figures, while a new day record
    // starts them from zero.
    if (mealId == m_calData->m_dailyMeal)
        take_day_so_far(*this, date, *input, *added);
    else if (mealId == m_calData->m_dayMeal)
        clear_day_so_far(*this, *input, *added);
    return HVErrC_ok;
}

int HVCalMgr::import_csv(const std::string& fileName, bool food) {
    // Numbers in the file are read in the format of the current locale.
    return m_import->import_csv(fileName, food, HVNumberFormat(*HVLocale::instance()));
}

HVPtrArray<HVDInput> HVCalMgr::suggested_inputs(const HVDCalTarget* target) const {
    return m_suggestions->suggested_inputs(target);
}

// The page is returned as a changeable reference and the vezaz is not marked, unlike with the
// edit_ methods.
HVDCalPage& HVCalMgr::day_page() const { return m_calData->m_day; }
int HVCalMgr::after_load() { return m_maintenance->after_load(); }
// The argument is ignored; the same recalculation runs whatever is passed.
int HVCalMgr::recalculate(int) { return m_maintenance->recalculate(); }
int HVCalMgr::after_resolve() { return m_maintenance->after_resolve(); }
int HVCalMgr::recalculate_targets(const HVDate& date) { return m_maintenance->recalculate_targets(date); }

double HVCalMgr::expected_amount(const HVDCalTarget* target, const HVDate& date) const {
    return m_maintenance->expected_amount(target, date);
}

// new_input, add_input_copy and new_target call this after their add, so the new object is already
// stored when the upkeep looks at the inputs and targets.
int HVCalMgr::update_input_targets() { return m_maintenance->update_input_targets(); }
int HVCalMgr::set_day(const HVDate& date) { return m_maintenance->set_day(date); }

int HVCalMgr::merge_settings(HVVezaz* other) { return m_merge->merge_settings(other); }
// Both inputs should belong to this manager, as its own inputs and records are the ones searched
// for the removed id.
int HVCalMgr::merge_inputs(HVDInput* kept, HVDInput* removed) { return m_merge->merge_inputs(kept, removed); }
int HVCalMgr::delete_input(int inputId) { return m_merge->delete_input(inputId); }
// The daily and day meals, and the last meal of a kind, are refused with an error, so callers must
// check the status before they drop the meal from view.
int HVCalMgr::delete_meal(int mealId) { return m_merge->delete_meal(mealId); }

int HVCalMgr::take_external_input(HVDInput* input, HVDInput* external, HVCalMgr* externalMgr) {
    return m_merge->take_external_input(input, external, externalMgr);
}

// The totals helper is shared with the period totals and the upkeep, so figures asked for here
// come from the same arithmetic as theirs.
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

HVIdString HVCalMgr::bmr_method_names() const { return m_totals->bmr_method_names(); }

int HVCalMgr::required_version(int level) { return m_upgrade->required_version(level); }

// The same due-day helper serves the upkeep, so both work from one reckoning of the days.
HVDate HVCalMgr::next_due_day(HVDMeal* meal) const { return m_due->next_due_day(meal); }
HVDate HVCalMgr::earliest_record_date(int mealId) const { return m_due->earliest_record_date(mealId); }

// take_day_so_far uses the first record of this result as the day's ongoing record, so a change in
// its order would change which record gives up its figures.
HVPtrArray<HVDRecord> HVCalMgr::records_in(const HVDateSlot& slot, int mealId) const {
    return m_due->records_in(slot, mealId);
}

HVPtrArray<HVDMeasurement> HVCalMgr::measurements_in(const HVDateSlot& slot, int valueOrTargetId) const {
    return m_due->measurements_in(slot, valueOrTargetId);
}

HVPtrArray<HVDRecord> HVCalMgr::records_of_input(int inputId) const { return m_due->records_of_input(inputId); }

HVPtrArray<HVNotifyItem>* HVCalMgr::notifications() { return m_reminders->notifications(); }
// There are two results: the date is returned and the meal comes back through mealId.
HVDate HVCalMgr::first_missing_record(int& mealId) const { return m_reminders->first_missing_record(mealId); }

int HVCalMgr::missing_value_lists(std::vector<int>& inputIds, std::vector<int>& recordIds) {
    // The ids are handed back through the two lists, inputs and records apart, and the return
    // value is a status.
    return m_reminders->missing_value_lists(inputIds, recordIds);
}

int HVCalMgr::clear_missing_values() { return m_reminders->clear_missing_values(); }
