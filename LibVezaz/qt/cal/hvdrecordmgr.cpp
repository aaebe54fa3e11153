// The flow that adds one calorie record or a series of measurements, one dialog at a time.
#include "LibVezaz/qt/cal/hvdrecordmgr.h"

#include "LibCore/error/hverror.h"
#include "LibCore/error/hvstepguard.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvdateslot.h"
#include "LibGui/qt/window/hvslotqt.h"
#include "LibVezaz/qt/cal/hvdinputselectqt.h"
#include "LibVezaz/qt/cal/hvdmealselectqt.h"
#include "LibVezaz/qt/cal/hvdvalueeditqt.h"
#include "LibVezaz/qt/hvdentryeditqt.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdinputtarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The edit_values() state of a one-off input on which one_off_edited copies the typed amounts back
// to the stored food; in other states the amounts stay with the record's own one-off input.
const int kUpdateOriginal = 2;

// The ids of the meal's records on the day and today (where a meal timed
// "now" puts its record): a record that the manager hands back from among
// them was reused, not made.
std::vector<int> meal_record_ids(const HVCalMgr& manager, const HVDate& day, int mealId) {
    // Duplicates are harmless here: when the day is today, the loop reads the same day twice, and
    // make_record only searches the list for one id.
    std::vector<int> ids;
    for (const HVDate& date : {day, HVDate::now()}) {
        const HVPtrArray<HVDRecord> records = manager.records_in(HVDateSlot::day_of(date), mealId);
        for (int i = 0; i < records.size(); ++i) ids.push_back(records.at(i)->id());
    }
    return ids;
}

}  // namespace

// An id of -1 means "not known yet" for the input, the meal and the record alike. The database is
// only borrowed, while the owner, if given, deletes this object as its QObject parent.
HVDRecordMgr::HVDRecordMgr(HVVezaz* db, QObject* owner)
    : QObject(owner),
      m_database(db),
      m_inputId(-1),
      m_mealId(-1),
      m_planned(false),
      m_hidePlan(false),
      m_quantity(0),
      m_recordId(-1),
      m_created(false),
      m_heldServes(0) {}

HVDRecordMgr::~HVDRecordMgr() {}

// Stores the whole request and then runs next_step, which asks for one unknown at most.
// take_choice calls this again with the stored values plus the new answer, so the flow goes
// forward by restarting, and the checks in next_step must give the same result for whatever is
// already known.
int HVDRecordMgr::add_record(int inputId, int mealId, bool planned, bool hidePlan, double quantity,
                             const std::string& searchText, QWidget* parent) {
    m_inputId = inputId;
    m_mealId = mealId;
    m_planned = planned;
    m_hidePlan = hidePlan;
    m_quantity = quantity;
    m_searchText = searchText;
    m_parent = parent;
    m_recordId = -1;
    m_created = false;
    return run_step([this] { return next_step(); });
}

// Settles the meal first, then the input, then makes the record. Opening a chooser ends the step
// with success; the rest of the flow runs when the chooser's slot calls add_record again.
int HVDRecordMgr::next_step() {
    HVCalMgr* manager = m_database->cal_mgr();
    if (m_mealId < 0) {
        const HVDInput* input = m_inputId >= 0 ? manager->find_input(m_inputId) : nullptr;
        const bool target = input == nullptr && m_inputId >= 0 && manager->find_target(m_inputId) != nullptr;
        // With no input, or an id that is neither an input nor a target, all three kinds of meal
        // are offered. A known exercise gives food false, exercise true and measurement false, so
        // only meals that can hold it are asked for.
        const bool anyKind = m_inputId < 0 || (input == nullptr && !target);
        const bool food = anyKind || (input != nullptr && input->is_food());
        const bool exercise = anyKind || (input != nullptr && !input->is_food());
        const bool measurement = anyKind || target;
        const HVPtrArray<HVDMeal> meals = manager->meals(food, exercise, false, measurement);
        // A single matching meal is taken without asking. With none or several the chooser opens,
        // and m_mealId stays negative until it answers.
        if (meals.size() != 1) {
            HV_CHECK(HVDMealSelectQt::open(m_database, food, exercise, measurement, m_planned, m_hidePlan, this,
                                           "1meal_selected( int )", m_parent));
            return HVErrC_ok;
        }
        m_mealId = meals.at(0)->id();
    }
    const HVDMeal* meal = manager->find_meal(m_mealId);
    // A measurement meal leaves the record flow here, before an input is asked for: its target
    // comes from the meal, not from m_inputId.
    if (meal != nullptr && meal->measurement() >= 0)
        return is_error(start_measurements(meal->measurement())) ? trace_error(HV_LOCATION) : HVErrC_ok;
    if (m_inputId < 0) {
        // The daily and day meals each have one fixed input, so the chooser is skipped for them
        // and the record is made at once.
        if (m_mealId == manager->daily_meal_id()) {
            m_inputId = manager->daily_input_id();
        } else if (m_mealId == manager->day_meal_id()) {
            m_inputId = manager->day_input_id();
        } else if (meal != nullptr) {
            HV_CHECK(HVDInputSelectQt::open(m_database, meal->is_food_meal(), m_planned, m_hidePlan, meal->category(),
                                            m_searchText, nullptr, HVSlotQt(this, "1input_selected( int )"), m_parent));
            return HVErrC_ok;
        }
    }
    return is_error(make_record()) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// A record the manager reused keeps the serves it held: what is added goes on top.
int HVDRecordMgr::make_record() {
    HVCalMgr* manager = m_database->cal_mgr();
    const HVDate day = manager->day_page().date();
    // Must be read before add_record, or the new record would be in the list too and look reused.
    // With {11, 12} before, a returned 12 was reused and a returned 13 was made.
    const std::vector<int> before = meal_record_ids(*manager, day, m_mealId);
    HVDBObject* made = nullptr;
    HV_CHECK(manager->add_record(day, m_mealId, m_inputId, m_planned, nullptr, made));
    auto* added = dynamic_cast<HVDRecord*>(made);
    if (added == nullptr) return report_error(HVErrC_Assert, HV_LOCATION, "%s", "Assertion Failed: record != nullptr");
    m_recordId = added->id();
    m_created = std::find(before.begin(), before.end(), m_recordId) == before.end();
    // A reused record comes back with one serve already added, so the serves it held are one less.
    // If it held 2 it returns with 3; an asked quantity of 1.5 then sets 2 + 1.5 = 3.5, and a
    // cancel in one_off_edited puts back 2.
    m_heldServes = m_created ? 0 : added->quantity() - 1;
    if (m_quantity > 0) added->set_quantity(m_created ? m_quantity : m_heldServes + m_quantity);
    // Without a one-off input, or for a plan, there are no values to type and the flow ends here.
    // Otherwise new_record waits until the values form answers one_off_edited.
    if (added->one_off_input() == nullptr || added->is_planned()) {
        finish(m_recordId);
        return HVErrC_ok;
    }
    HV_CHECK(HVDValueEditQt::open(m_database, added, added->one_off_input(), m_created,
                                  HVSlotQt(this, "1one_off_edited( int )"), m_parent));
    return HVErrC_ok;
}

int HVDRecordMgr::measure(int targetId, QWidget* parent) {
    m_parent = parent;
    return run_step([this, targetId] { return start_measurements(targetId); });
}

// Replaces what an earlier series left in the queue. The queue holds just the ids that
// related_target_ids returns; the target itself is not added separately.
int HVDRecordMgr::start_measurements(int targetId) {
    const std::vector<int> related = m_database->cal_mgr()->related_target_ids(targetId);
    m_targetQueue.assign(related.begin(), related.end());
    return is_error(open_next_measurement()) ? trace_error(HV_LOCATION) : HVErrC_ok;
}

// A failing step ends the flow: the caller learns of it by the status and new_record(-1).
int HVDRecordMgr::run_step(const std::function<int()>& step) {
    const int status = guarded_step(step, HV_LOCATION);
    // Any status that is not an error is reported as plain success, so callers only have to tell
    // failure from no failure.
    if (!is_error(status)) return HVErrC_ok;
    end_without_record();
    return status;
}

// A target deleted while an editor was open is skipped.
int HVDRecordMgr::open_next_measurement() {
    HVCalMgr* manager = m_database->cal_mgr();
    while (!m_targetQueue.empty() && manager->find_target(m_targetQueue.front()) == nullptr)
        m_targetQueue.pop_front();
    if (m_targetQueue.empty()) {
        emit new_record(0);
        return HVErrC_ok;
    }
    const int targetId = m_targetQueue.front();
    // Taken off before the editor opens, so that the editor's answer finds the next target at the
    // front and not this one again.
    m_targetQueue.pop_front();
    HV_CHECK(HVDEntryEditQt::edit_measurement(m_database, -1, targetId, false,
                                              HVSlotQt(this, "1new_measurement_created( )"), m_parent));
    return HVErrC_ok;
}

// The id is a reference to m_mealId or m_inputId, so it has to be set before add_record reads both
// members. An answer of -7 means id 7 as a plan; the planned flag follows the latest chooser,
// replacing the one the caller gave.
void HVDRecordMgr::take_choice(int result, int& id) {
    if (result == 0) {
        end_without_record();
        return;
    }
    id = std::abs(result);
    m_planned = result < 0;
    show_failure(add_record(m_inputId, m_mealId, m_planned, m_hidePlan, m_quantity, m_searchText, m_parent));
}

// A slot has no caller to return a failure to: it is shown.
void HVDRecordMgr::show_failure(int status) {
    if (is_error(status)) display_error_status(status, 3);
}

void HVDRecordMgr::meal_selected(int result) { take_choice(result, m_mealId); }

void HVDRecordMgr::input_selected(int result) { take_choice(result, m_inputId); }

// A result of 0 or more accepts the typed values; a negative one undoes the step. The record is
// looked up again by id, as it may have gone while the form was open.
void HVDRecordMgr::one_off_edited(int result) {
    if (m_recordId < 0) return;
    HVDRecord* made = record();
    if (made == nullptr) {
        end_without_record();
        return;
    }
    const HVDInput* oneOff = made->one_off_input();
    if (oneOff != nullptr && result >= 0) {
        HVCalMgr* manager = m_database->cal_mgr();
        // Looked up before finish resets m_inputId. A null here, for a deleted food or another
        // state, skips the copying loop and leaves only the record with the new values.
        HVDInput* stored = oneOff->edit_values() == kUpdateOriginal ? manager->find_input(m_inputId) : nullptr;
        for (int i = 0; stored != nullptr && i < oneOff->target_entry_count(); ++i)
            if (const HVDInputTarget* entry = oneOff->target_entry_at(i))
                stored->set_target_amount(entry->target(), entry->amount(), manager, false);
        finish(made->id());
        return;
    }
    const int id = made->id();
    // Cleared before the undo, so a repeated answer from the form returns at the top instead of
    // undoing twice. The id was copied first because the record may no longer exist afterwards.
    m_recordId = -1;
    if (!m_created) made->set_quantity(m_heldServes);
    const int status =
        m_created ? run_step([this, id] { return m_database->delete_object(id, "Cancel Record"); }) : HVErrC_ok;
    // A failed deletion has ended the flow already.
    if (is_error(status)) {
        show_failure(status);
        return;
    }
    end_without_record();
}

void HVDRecordMgr::new_record_created() { emit new_record(0); }

void HVDRecordMgr::new_measurement_created() { show_failure(run_step([this] { return open_next_measurement(); })); }

// The ids are reset before the signal, so a receiver that starts another flow from it does not
// have its new ids wiped. end_without_record keeps the same order.
void HVDRecordMgr::finish(int recordId) {
    m_inputId = -1;
    m_mealId = -1;
    emit new_record(recordId);
}

void HVDRecordMgr::end_without_record() {
    m_inputId = -1;
    m_mealId = -1;
    emit new_record(-1);
}

HVDRecord* HVDRecordMgr::record() const {
    return m_recordId >= 0 ? m_database->cal_mgr()->find_record(m_recordId) : nullptr;
}
