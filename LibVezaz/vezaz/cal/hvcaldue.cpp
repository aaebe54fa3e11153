// The calorie manager's due and missed meal days, and its look-ups of records and
// measurements by time.
#include "LibVezaz/vezaz/cal/hvcaldue.h"

#include "LibCore/debug/hvdump.h"
#include "LibDate/date/hvdateslot.h"
#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcaldayflags.h"
#include "LibVezaz/vezaz/cal/hvcallive.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const char* const kDaily = "Daily";
const char* const kDaySoFar = "Day so far";
// A meal counts as late once its usual time less this has passed, and a record
// is expected only once its meal's time is this long ago.
const long long kLateSeconds = 7200;
const long long kDaySeconds = 86400;

HVDuration seconds(long long count) { return HVDuration::from_seconds(count); }

// The start of the day after the date's day, in the date's zone (a day across a
// daylight-saving change is not 86400 seconds long).
HVDate start_of_next_day(const HVDate& date) { return (date.start_of_day() + seconds(36 * 3600)).start_of_day(); }

// The start of the earliest time slot so far, the first of equal ones. The
// slot compared with (the earliest start as a slot of no length) is made again
// only when the earliest start changes.
void keep_earliest(const HVDRecord& record, HVDate& earliest, HVDateSlot& earliestSlot) {
    if (earliest.is_valid() && !(record.time() < earliestSlot)) return;
    earliest = record.time().m_start;
    earliestSlot = HVDateSlot::from_range(earliest, earliest, false);
}

int record_after(const HVDRecord* a, const HVDRecord* b) { return a->time() > b->time() ? 1 : 0; }
int measurement_after(const HVDMeasurement* a, const HVDMeasurement* b) { return a->time() > b->time() ? 1 : 0; }

// Whether the time lies in the slot; a time of another zone than the slot's start
// is compared by its wall clock, as the user saw it.
bool slot_holds(const HVDateSlot& slot, const HVDate& time) {
    if (time.zone() == slot.m_start.zone()) return slot.contains(time);
    const HVDate wall = time.wall_clock_as_utc();
    return slot.m_start.wall_clock_as_utc() <= wall && wall <= slot.m_end.wall_clock_as_utc();
}

// More than any change of the clocks: the index orders by the wall clock, the
// callers test the slot by the instant.
const long long kClockChangeMargin = 3 * 3600;

// Hands each live record whose start may lie in the slot to visit, in container
// order, reading only the index's records near the slot; every live record for
// a slot that is not valid. The caller's own test of the slot decides.
template <class Visit>
void each_live_near(const HVCalRecordIndex& index, const HVDBContainer<HVDRecord>& records, const HVDateSlot& slot,
                    Visit visit) {
    if (!slot.is_valid()) {
        each_live(records, visit);
        return;
    }
    const HVDateSlot wide = HVDateSlot::from_range(slot.m_start - seconds(kClockChangeMargin),
                                                   slot.m_end + seconds(kClockChangeMargin), false);
    for (int position : index.positions_in(wide)) {
        HVDRecord* record = records.at(position);
        if (cal_is_live(record)) visit(record);
    }
}

// Whether records_in lists the record for the meal (every meal for a negative id).
bool listed_for(const HVDRecord& record, int mealId) {
    return (mealId < 0 || record.meal_id() == mealId) && record.time().is_valid();
}

// A record that records_in lists, with its time, copied in container order: the
// walk in start order then reads this array instead of records spread over memory.
struct ListedRecord {
    HVDRecord* record = nullptr;
    HVDateSlot time;
};

// Puts each run of records of the very same time in the reverse of container
// order: the sort of records_in finds them equal, and its merge leaves equal
// records so.
void reverse_ties(const std::vector<ListedRecord>& listed, std::vector<int>& order) {
    const auto time_at = [&](size_t place) -> const HVDateSlot& { return listed[static_cast<size_t>(order[place])].time; };
    for (size_t begin = 0; begin < order.size();) {
        size_t end = begin + 1;
        while (end < order.size() && time_at(end) == time_at(begin)) ++end;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(begin), order.begin() + static_cast<std::ptrdiff_t>(end),
                  std::greater<int>());
        begin = end;
    }
}

// Every live record that records_in lists for the meal, in the order its sort
// gives, read in the index's start order without sorting, when that order is
// already the time order: each time after the one before, or the very same time.
// False, adding nothing, when a time is not (a start changed since the index was
// built, equal starts with other ends, or zones whose wall clocks order otherwise):
// the caller then sorts.
bool add_in_start_order(const HVCalRecordIndex& index, const HVDBContainer<HVDRecord>& records, int mealId,
                        HVPtrArray<HVDRecord>& list) {
    std::vector<ListedRecord> listed(static_cast<size_t>(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        HVDRecord* record = records.at(i);
        if (!cal_is_live(record) || !listed_for(*record, mealId)) continue;
        ListedRecord& entry = listed[static_cast<size_t>(i)];
        entry.record = record;
        entry.time = record->time();
    }
    std::vector<int> order;
    order.reserve(listed.size());
    bool ties = false;
    const bool ordered = index.each_position_in_start_order([&](int position) {
        if (position < 0 || static_cast<size_t>(position) >= listed.size()) return false;
        const ListedRecord& entry = listed[static_cast<size_t>(position)];
        if (entry.record == nullptr) return true;
        if (!order.empty()) {
            const HVDateSlot& before = listed[static_cast<size_t>(order.back())].time;
            if (!(entry.time > before)) {
                if (!(entry.time == before)) return false;
                ties = true;
            }
        }
        order.push_back(position);
        return true;
    });
    if (!ordered) return false;
    if (ties) reverse_ties(listed, order);
    list.reserve(static_cast<int>(order.size()));
    for (int position : order) list.add(listed[static_cast<size_t>(position)].record);
    return true;
}

}  // namespace

HVCalDue::HVCalDue(const HVCalMgr& manager) : m_manager(manager), m_data(*manager.cal_data()) {}

std::ostream& HVCalDue::dump(std::ostream& out, int indent) const {
    HVDump d("HVCalDue", &out, indent);
    return *d.stream();
}

bool HVCalDue::counts_daily_record() const { return !m_manager.applying_target_ids(false, true, kDaily).empty(); }

bool HVCalDue::counts_day_record() const { return !m_manager.applying_target_ids(false, true, kDaySoFar).empty(); }

bool HVCalDue::meal_has_check(int mealId) const {
    const HVDMeal* meal = m_manager.find_meal(mealId);
    if (meal == nullptr) return false;
    if (mealId == m_data.m_dailyMeal) return counts_daily_record();
    if (mealId == m_data.m_dayMeal) return counts_day_record();
    return meal->check();
}

bool HVCalDue::late_today(const HVDMeal& meal, const HVDate& today) const {
    return today + meal.time() - seconds(kLateSeconds) < HVDate::now();
}

HVDate HVCalDue::first_missed_day(HVDMeal* meal) const {
    return first_missed_day(meal, earliest_record_date(-1).is_valid());
}

HVDate HVCalDue::first_missed_day(HVDMeal* meal, bool recorded) const {
    if (meal == nullptr || !recorded) return HVDate::end_of_time();
    const HVDate now = HVDate::now();
    const HVDate today = now.start_of_day();
    if (meal->id() == m_data.m_dayMeal) return counts_day_record() ? today : HVDate::end_of_time();
    const bool late = late_today(*meal, today);
    if (!meal_has_check(meal->id())) {
        const HVDate& last = meal->last_update();
        if (!last.is_valid()) return today;
        const HVDate yesterday = (now - seconds(kDaySeconds)).start_of_day();
        if (last < (late ? today : yesterday)) return start_of_next_day(last);
        return HVDate::end_of_time();
    }
    // The meal's records and its earliest record in one walk.
    std::vector<const HVDRecord*> own;
    HVDate first = HVDate::end_of_time();
    HVDateSlot firstSlot;
    each_live(m_data.m_records, [&](const HVDRecord* record) {
        if (record->meal_id() != meal->id()) return;
        own.push_back(record);
        keep_earliest(*record, first, firstSlot);
    });
    const HVDate todayWall = now.wall_clock_as_utc().start_of_day();
    HVCalDayFlags days(first.wall_clock_as_utc().start_of_day(), late ? todayWall + seconds(kDaySeconds) : todayWall);
    if (meal->measurement() >= 0) {
        each_live(m_data.m_measurements, [&](const HVDMeasurement* measurement) {
            if (measurement->target_id() == meal->measurement()) days.mark(measurement->time().m_start);
        });
        return days.first_gap();
    }
    const HVDate endOfToday = now.end_of_day();
    for (const HVDRecord* record : own) {
        const HVDate& time = record->time().m_start;
        if (!record->is_planned())
            days.mark(time);
        else if (time < endOfToday)
            return time;  // a planned record that is due
    }
    return days.first_gap();
}

HVDate HVCalDue::next_due_day(HVDMeal* meal) const {
    if (meal == nullptr) return HVDate::end_of_time();
    const HVDate now = HVDate::now();
    const HVDate today = now.start_of_day();
    if (meal->id() == m_data.m_dayMeal)
        return meal_record_due(HVDateSlot::day_of(now), meal, true, false) ? today : HVDate::end_of_time();
    const bool pastToday = late_today(*meal, today) || today + meal->reminder() < now;
    const HVDate limit = pastToday ? today : (now - seconds(kDaySeconds)).start_of_day();
    const HVDate& last = meal->last_update();
    if (!last.is_valid()) return today;
    if (last < limit) return start_of_next_day(last);
    const HVDate missed = first_missed_day(meal);
    return missed.is_valid() ? missed : HVDate::end_of_time();
}

bool HVCalDue::meal_record_due(const HVDateSlot& slot, HVDMeal* meal, bool force, bool unwatchedToo) const {
    if (meal == nullptr) return false;
    const HVDate now = HVDate::now();
    const HVDate& last = meal->last_update();
    if (meal->id() == m_data.m_dayMeal)
        return counts_day_record() && (!last.is_valid() || last < now - m_data.m_dayPeriod);
    if (!force && slot.m_start + meal->time() >= now - seconds(kLateSeconds)) return false;
    if (!meal_has_check(meal->id()) && (!unwatchedToo || (last.is_valid() && last >= slot.m_start))) return false;
    return !has_record_in(slot, meal->id());
}

HVDate HVCalDue::meal_due_turn(const HVDateSlot& slot, const HVDMeal& meal) const {
    if (meal.id() != m_data.m_dayMeal) return slot.m_start + meal.time() + seconds(kLateSeconds);
    const HVDate& last = meal.last_update();
    return last.is_valid() ? last + m_data.m_dayPeriod : HVDate();
}

bool HVCalDue::has_record_in(const HVDateSlot& slot, int mealId) const {
    bool recorded = false;
    each_live_near(m_manager.maintenance()->record_index(), m_data.m_records, slot, [&](const HVDRecord* record) {
        if (record->meal_id() == mealId && slot.contains(record->time().m_start)) recorded = true;
    });
    return recorded;
}

HVDate HVCalDue::earliest_record_date(int mealId) const {
    HVDate earliest = HVDate::end_of_time();
    HVDateSlot earliestSlot;
    each_live(m_data.m_records, [&](const HVDRecord* record) {
        if (mealId < 0 || record->meal_id() == mealId) keep_earliest(*record, earliest, earliestSlot);
    });
    return earliest;
}

// The earliest keeps the first start that is a date, or one before it, which is
// a date too: the walk stops there. Without such a start the earliest is the
// last live record's start.
bool HVCalDue::has_earliest_record_date() const {
    const HVDBContainer<HVDRecord>& records = m_data.m_records;
    const HVDRecord* last = nullptr;
    for (int i = 0; i < records.size(); ++i) {
        const HVDRecord* record = records.at(i);
        if (!cal_is_live(record)) continue;
        if (record->time().m_start.is_valid()) return true;
        last = record;
    }
    return last != nullptr && !last->time().m_start.is_end_of_time();
}

HVDate HVCalDue::first_indexed_start() const {
    const HVDRecord* first = m_manager.maintenance()->record_index().first_in_start_order(
        [](const HVDRecord* record) { return cal_is_live(record) && record->time().m_start.is_valid(); });
    return first ? first->time().m_start : HVDate();
}

HVPtrArray<HVDRecord> HVCalDue::records_in(const HVDateSlot& slot, int mealId) const {
    HVPtrArray<HVDRecord> list(false);
    const HVCalRecordIndex& index = m_manager.maintenance()->record_index();
    // Every record: records are mostly kept in time order, which the index holds.
    if (!slot.is_valid() && add_in_start_order(index, m_data.m_records, mealId, list)) return list;
    each_live_near(index, m_data.m_records, slot, [&](HVDRecord* record) {
        if (!listed_for(*record, mealId)) return;
        if (slot.is_valid() && !slot_holds(slot, record->time().m_start)) return;
        list.add(record);
    });
    list.sort(&record_after, 0, -1);
    return list;
}

HVPtrArray<HVDMeasurement> HVCalDue::measurements_in(const HVDateSlot& slot, int valueOrTargetId) const {
    HVPtrArray<HVDMeasurement> list(false);
    const int targetId = m_manager.target_id_for_value(valueOrTargetId);
    each_live(m_data.m_measurements, [&](HVDMeasurement* measurement) {
        if (slot.is_valid() && !slot.contains(measurement->time().m_start)) return;
        const int id = measurement->target_id();
        if (valueOrTargetId >= 0 && id != targetId && id != valueOrTargetId) return;
        list.add(measurement);
    });
    list.sort(&measurement_after, 0, -1);
    return list;
}

HVPtrArray<HVDRecord> HVCalDue::records_of_input(int inputId) const {
    HVPtrArray<HVDRecord> list(false);
    const HVDInput* input = m_manager.find_input(inputId);
    if (input == nullptr) return list;
    each_live(m_data.m_records, [&](HVDRecord* record) {
        if (!record->time().is_valid()) return;
        const HVDInput* oneOff = record->one_off_input();
        const bool uses = record->input_id() == inputId ||
                          (oneOff != nullptr && (oneOff->id() == inputId ||
                                                 (oneOff->id() == -1 && oneOff->name() == input->name())));
        if (uses) list.add(record);
    });
    return list;
}
