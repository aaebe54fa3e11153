// The calorie manager's reminders: missing records and values, meals due, targets that need
// more today, and the searches behind them.
#include "LibVezaz/vezaz/cal/hvcalreminders.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibCore/textstr/hvid.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcaldayflags.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalnames.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Gathers the calorie reminders into one list and holds the searches that find missing records and
// values. notifications() passes an Items collector through the helpers below, which ask the
// manager for the facts and word the messages, then hands the list to the caller.
// first_missing_record() works on wall-clock days and reports one meal per call.
// missing_value_lists() and clear_missing_values() walk the same two groups, the inputs and the
// one-off inputs inside records, the first to report and the second to fill in.
const int kSchemeRecord = 800;
const int kSchemeValues = 810;
const int kSchemeTarget = 820;
const int kSchemeFast = 830;
const double kPriorityMissedDay = 60.0;
const double kPriorityToday = 55.0;
const double kPriorityFast = 50.0;
const double kPriorityValues = 40.0;
const double kPriorityTarget = 20.0;
// A meal's record counts as missing today two hours after its usual time.
const long long kLateSeconds = 7200;
const int kDaySeconds = 86400;
const int kTargetDigits = 4;

// Owns the list while the helpers fill it, so that an exception on the way frees it.
class Items {
public:
    Items() : m_items(new HVPtrArray<HVNotifyItem>(true)) {}
    // Shown at once: the end of time is no schedule.
    void add(const std::string& text, int scheme, int id, double priority) {
        add_at(text, scheme, id, priority, HVDate::end_of_time());
    }
    void add_at(const std::string& text, int scheme, int id, double priority, const HVDate& schedule) {
        // An id of -1 stands for a reminder tied to no single meal; the others carry the meal's id
        // beside the scheme.
        m_items->add(new HVNotifyItem(text, HVId(scheme, id, -1), scheme, priority, schedule));
    }
    // Gives up ownership: the caller must delete the list, and nothing may be added afterwards.
    HVPtrArray<HVNotifyItem>* release() { return m_items.release(); }

private:
    std::unique_ptr<HVPtrArray<HVNotifyItem>> m_items;
};

void add_missed_day(HVCalMgr& manager, const HVDate& today, Items& items) {
    // A negative id asks for a search over all meals; a find overwrites it with the id of the meal
    // concerned.
    int mealId = -1;
    const HVDate day = manager.first_missing_record(mealId);
    if (!day.is_valid()) return;
    const HVDMeal* meal = manager.find_meal(mealId);
    if (meal == nullptr) {
        items.add("Missing record on " + day.format("%F"), kSchemeRecord, -1, kPriorityMissedDay);
        return;
    }
    // The day meal is found as missing today; the check of today's meals tells of it.
    if (day < today)
        items.add("Missing record for " + meal->name() + " on " + day.format("%F"), kSchemeRecord, meal->id(),
                  kPriorityMissedDay);
}

void add_today_meals(HVCalMgr& manager, const HVDate& now, const HVDate& today, Items& items) {
    const HVDateSlot slot = HVDateSlot::from_range(today, now.end_of_day(), false);
    const HVDBContainer<HVDMeal>& meals = manager.cal_data()->m_meals;
    each_live(meals, [&](HVDMeal* meal) {
        if (!manager.due()->meal_record_due(slot, meal, true, true)) return;
        // A meal usual at 12:30 is late after 14:30, and at exactly 14:30 not yet. The day meal
        // does not wait for this time.
        const HVDate late = today + meal->time() + HVDuration::from_seconds(kLateSeconds);
        if (late < now || meal->id() == manager.day_meal_id()) {
            // A late meal without a check stays silent, and the return below also keeps it from
            // getting a timed reminder.
            if (manager.due()->meal_has_check(meal->id()))
                items.add("Missing " + meal->name() + " record today.", kSchemeRecord, meal->id(), kPriorityToday);
            return;
        }
        // Only a time of day reminds; the default of more than a day means none.
        const HVDuration& reminder = meal->reminder();
        if (reminder.less_than_seconds(0) || !reminder.less_than_seconds(kDaySeconds)) return;
        const HVDate at = today + meal->reminder();
        // A reminder time already past is dropped. With a reminder at 12:00 and the meal at 12:30,
        // nothing is said from 12:00 until the meal is late at 14:30.
        if (at > now)
            items.add_at("Reminder: Record " + meal->name() + ".", kSchemeRecord, meal->id(), kPriorityToday, at);
    });
}

void add_missing_values(HVCalMgr& manager, Items& items) {
    std::vector<int> inputIds;
    std::vector<int> recordIds;
    // Only whether each list is empty matters here, so many incomplete foods still give a single
    // message.
    manager.missing_value_lists(inputIds, recordIds);
    if (!inputIds.empty()) items.add("Missing values for some foods/exercise.", kSchemeValues, -1, kPriorityValues);
    if (!recordIds.empty())
        items.add("Missing values for one off foods/exercise.", kSchemeValues, -1, kPriorityValues);
}

// Whether the target's minimum for the day is not reached yet: by the total
// for exercise, by the amount to be expected by now for food.
bool needs_more(const HVCalMgr& manager, const HVDCalTarget& target, const HVDate& date, double minimum,
                double total) {
    // A target that matches the daily name but not the day-so-far name asks for nothing, whatever
    // its figures.
    if (target.applies_to(false, true, HVCalName_Daily) && !target.applies_to(false, true, HVCalName_DaySoFar))
        return false;
    if (minimum < 0) return false;
    // A minimum just met is enough: 30 against a total of 30 gives no reminder, 30 against 29
    // does.
    if (target.is_exercise() && target.applies_to(false, true, std::string())) return minimum > total;
    if (target.is_food() && target.applies_to(true, false, std::string()))
        return minimum > manager.expected_amount(&target, date);
    return false;
}

void add_targets(HVCalMgr& manager, const HVDate& now, const HVDate& today, Items& items) {
    const HVDate& date = manager.day_page().date();
    // No target reminder appears while the page shows an earlier day or the goals are off.
    if (!date.is_valid() || date < today || !manager.target_goals()) return;
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int i = 0; i < targets.size(); ++i) {
        const HVDCalTarget* target = targets.at(i);
        if (target == nullptr) continue;
        // A target never dismissed holds the end of time, which is no dismissal.
        const HVDate& dismissed = target->dismiss_date();
        // A dismissal lasts up to and including its date: one set to 18:00 silences the target
        // through 18:00 and no longer.
        if (dismissed.is_valid() && dismissed >= now) continue;
        const double total = manager.target_period_total(date, target);
        const double minimum = manager.day_range(date, target, true).first;
        if (!needs_more(manager, *target, date, minimum, total)) continue;
        items.add("You need " + HVUnits::format_unit_value(minimum - total, target->units(), kTargetDigits, false, true) +
                      " more " + target->name() + " today.",
                  kSchemeTarget, -1, kPriorityTarget);
    }
}

}  // namespace

// The manager's data must exist by now, since its pointer is dereferenced here.
HVCalReminders::HVCalReminders(HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalReminders::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalReminders", &out, indent);
    return *d.stream();
}

// The caller receives ownership of the list, which is empty, not null, before the data is set up.
HVPtrArray<HVNotifyItem>* HVCalReminders::notifications() {
    Items items;
    if (!m_data.m_setUp) return items.release();
    // One reading of the clock is shared by the helpers that take it, so their day and their late
    // times agree even around midnight.
    const HVDate now = HVDate::now();
    const HVDate today = now.start_of_day();
    add_missed_day(m_manager, today, items);
    add_today_meals(m_manager, now, today, items);
    add_missing_values(m_manager, items);
    add_targets(m_manager, now, today, items);
    if (m_data.m_fast.needs_review())
        items.add("You need to review your fasting days.", kSchemeFast, -1, kPriorityFast);
    return items.release();
}

// Returns the first missing day of the first meal, in container order, that has one, which need
// not be the earliest gap of all. A non-negative mealId limits the search to that meal. When
// nothing is missing the result is the end of time and mealId is left as it was.
HVDate HVCalReminders::first_missing_record(int& mealId) const {
    const HVDate now = HVDate::now();
    const HVDate todayWall = now.wall_clock_as_utc().start_of_day();
    // Two walks over the records serve every meal searched: the first finds each
    // meal's earliest record, the second (over the start-time index) marks each
    // meal's days.
    struct Search {
        HVDate first = HVDate::end_of_time();
        std::optional<HVCalDayFlags> days;
    };
    std::unordered_map<int, Search> searches;
    for (int i = 0; i < m_data.m_meals.size(); ++i) {
        const HVDMeal* meal = m_data.m_meals.at(i);
        // Indexing alone creates the meal's entry, still without a first record.
        if (cal_is_live(meal) && (mealId < 0 || mealId == meal->id())) searches[meal->id()];
    }
    bool anyRecord = false;
    each_live(m_data.m_records, [&](const HVDRecord* record) {
        const HVDate& start = record->time().m_start;
        if (!start.is_valid()) return;
        // Set before the meal lookup, so a record of any meal counts, even one not searched.
        anyRecord = true;
        const auto search = searches.find(record->meal_id());
        // The end of time means none found yet and is tested by validity, not compared as a date.
        if (search != searches.end() && (!search->second.first.is_valid() || start < search->second.first))
            search->second.first = start;
    });
    // Without a single live, dated record nothing counts as missing, the day meal included.
    if (!anyRecord) return HVDate::end_of_time();
    for (auto& entry : searches) {
        Search& search = entry.second;
        // Days are counted from the meal's own first record, so a meal never recorded gets no
        // flags and reports no gap.
        if (search.first.is_valid()) search.days.emplace(search.first.wall_clock_as_utc().start_of_day(), todayWall);
    }
    // The index holds every start's wall-clock seconds already.
    const HVCalRecordIndex& index = m_manager.maintenance()->record_index();
    index.each_wall_start([&searches](const HVDRecord* record, long long wallSeconds) {
        // The index holds every non-null record, so the conditions of the first walk are tested
        // again here.
        if (!cal_is_live(record) || !record->time().m_start.is_valid()) return;
        const auto search = searches.find(record->meal_id());
        if (search != searches.end() && search->second.days) search->second.days->mark_wall_seconds(wallSeconds);
    });
    for (int i = 0; i < m_data.m_meals.size(); ++i) {
        const HVDMeal* meal = m_data.m_meals.at(i);
        if (!cal_is_live(meal) || (mealId >= 0 && mealId != meal->id()) || !m_manager.due()->meal_has_check(meal->id()))
            continue;
        // The day meal is judged by its last update, not by its records. With a period of 24
        // hours, an update 25 hours ago makes it missing today, one exactly 24 hours ago does not.
        if (meal->id() == m_data.m_dayMeal) {
            const HVDate& last = meal->last_update();
            if (!last.is_valid() || last < now - m_data.m_dayPeriod) {
                mealId = meal->id();
                return now.start_of_day();
            }
            continue;
        }
        // The entry exists already: the first loop made one for each live meal that passes the
        // same id filter.
        const Search& search = searches[meal->id()];
        // A meal recorded on Monday and Wednesday has its gap on Tuesday.
        const HVDate gap = search.days ? search.days->first_gap() : HVDate::end_of_time();
        if (gap.is_valid()) {
            mealId = meal->id();
            return gap;
        }
    }
    return HVDate::end_of_time();
}

// Both lists are emptied first, so earlier contents are lost. The first receives ids of inputs,
// the second ids of records, not of the one-off inputs inside them.
int HVCalReminders::missing_value_lists(std::vector<int>& inputIds, std::vector<int>& recordIds) {
    inputIds.clear();
    recordIds.clear();
    each_live(m_data.m_inputs, [&](const HVDInput* input) {
        if (input->has_missing_values(&m_manager)) inputIds.push_back(input->id());
    });
    each_live(m_data.m_records, [&](const HVDRecord* record) {
        const HVDInput* oneOff = record->one_off_input();
        if (oneOff != nullptr && oneOff->has_missing_values(&m_manager)) recordIds.push_back(record->id());
    });
    return HVErrC_ok;
}

// Covers the same inputs and one-off inputs that missing_value_lists() reports.
int HVCalReminders::clear_missing_values() {
    each_live(m_data.m_inputs, [&](HVDInput* input) { input->zero_unknown_amounts(&m_manager); });
    // A one-off copy is stored inside its record: the record carries the change.
    each_live(m_data.m_records, [&](HVDRecord* record) {
        HVDInput* oneOff = record->one_off_input();
        // The call comes second in the condition and does the filling; a record is marked only
        // when it reports a change, so the others are not marked as modified.
        if (oneOff != nullptr && oneOff->zero_unknown_amounts(&m_manager)) record->mark_modified(HV_LOCATION, true);
    });
    return HVErrC_ok;
}
