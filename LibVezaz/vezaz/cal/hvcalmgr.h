#ifndef HVCALMGR_H
#define HVCALMGR_H

#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/vezaz/cal/hvcalmeasuredindex.h"
#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class HVCalData;
class HVCalDue;
class HVCalImport;
class HVCalMaintenance;
class HVCalMerge;
class HVCalPeriodTotals;
class HVCalReminders;
class HVCalSeries;
class HVCalSuggestions;
class HVCalTotals;
class HVCalUpgrade;
class HVDateSlot;
class HVDate;
class HVDBObject;
class HVDCalFast;
class HVDCalPage;
class HVDCalTarget;
class HVDInput;
class HVDMeal;
class HVDMeasurement;
class HVDRecord;
class HVDCalValue;
class HVDTracker;
class HVDWeightGoal;
class HVDuration;

// The calorie domain's manager: the calorie windows and the day page reach the
// calorie settings and records through it. It keeps the look-ups, settings,
// lists and creation of records itself and owns a part for each role with
// rules of its own (totals, period totals, due days, reminders, the version
// handshake, the upkeep, merging, import, series and suggestions). It answers
// the vezaz's hooks and the calls the calorie windows make through those parts;
// for the rest callers ask the part the manager hands out. Hooks not yet taken
// over keep the manager base's defaults.
class HVCalMgr : public HVVezazMgr {
public:
    HVCalMgr(HVVezaz* vezaz, HVCalData* data);
    ~HVCalMgr() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    // The user profile was set up.
    bool has_content() const override;
    // The external food file a food-table database was filled from; empty in an
    // ordinary vezaz.
    virtual const std::string& external_file() const;

    const std::string& name() const;
    bool is_male() const;
    const HVDate& birth_date() const;
    const HVDate& pregnant_due() const;
    int activity() const;
    int bmr_method() const;
    int daily_meal_id() const;
    int daily_input_id() const;
    int day_meal_id() const;
    int day_input_id() const;
    const HVDuration& day_period() const;
    int home_days() const;
    int main_home() const;
    int suggest_count() const;
    bool target_goals() const;
    HVDTracker& tracker() const;
    HVDWeightGoal& goal() const;
    HVDCalFast& fast() const;
    // As the plain getters, after marking the vezaz modified for the next save.
    HVDCalFast& edit_fast();
    HVDWeightGoal& edit_goal();
    HVDTracker& edit_tracker();

    // The value catalogue: null for an id without an entry.
    HVDCalValue* find_value(int valueId) const;
    // The units of the entry's group; of every group after "---" without an entry.
    HVIdString unit_list(int valueId) const;
    // "---" (id -1), then every entry by id and name in catalogue order.
    HVIdString value_list() const;

    // Look-ups by object id: null for another class or a deleted record.
    HVDCalTarget* find_target(int id) const;
    HVDMeasurement* find_measurement(int id) const;
    HVDMeal* find_meal(int id) const;
    HVDInput* find_input(int id) const;
    HVDRecord* find_record(int id) const;
    // The first live input whose external id is exactly the text.
    HVDInput* find_input_by_ext_id(const std::string& extId) const;
    int meal_count() const;
    // Null outside the container and for a deleted meal.
    HVDMeal* meal_at(int index) const;
    int target_count() const;
    // Null outside the container and for a deleted target.
    HVDCalTarget* target_at(int index) const;
    // The first live target of the value, in container order.
    HVDCalTarget* target_for_value(int valueId) const;
    int target_id_for_value(int valueId) const;
    // -1 when no target has the id.
    int target_units(int targetId) const;
    // The target's ranking, 0 when there is no such target.
    int target_rank_order(int targetId) const;

    // The target's latest measurement at or before the date, else its earliest
    // after it, else 0.
    double measured_value(const HVDate& date, int targetId) const;
    // measured_value of the last measurement target of the value; 0 without one.
    double measured_value_for(const HVDate& date, int valueId) const;
    // The last measurement target of the value, in container order.
    const HVDCalTarget* measurement_target_for(int valueId) const;
    // While the use returned lives, measured_value answers from an index of the
    // measurements as they are now: for a computation that changes none of them.
    HVCalMeasuredIndexUse index_measurements() const;

    // Gives the targets the rankings the waiting achievements ask for, then
    // drops the achievements.
    void apply_achievements();

    // Profile and settings setters, target changes, proposed serves.
    // The name, sex and birth date mark the vezaz modified always, the other
    // setters only when the value changes.
    void set_name(const std::string& name);
    void set_male(bool male);
    void set_birth_date(const HVDate& date);
    void set_activity(int activity);
    void set_day_period(const HVDuration& period);
    void set_home_days(int days);
    void set_main_home(int mainHome);
    // These three also clear the vezaz's one-shot skip of the next mark.
    void set_pregnant_due(const HVDate& date);
    void set_suggest_count(int count);
    void set_target_goals(bool on);
    // Saves the pending changes at once as the step "Set User Details", so that
    // the user is not asked for their details again; answers the save's status.
    int set_set_up(bool setUp);
    // The value, and the value's default unit when the catalogue has the value.
    void set_target_value(HVDCalTarget* target, int valueId);
    void set_target_ranking(int targetId, int ranking);
    // The serves to propose for a new record of the input in the meal, from the
    // meal's live records of it other than excludeRecordId: 1 without any.
    double suggested_quantity(int inputId, int mealId, int excludeRecordId) const;

    // Puts the input into the meal on the date's day: an identical record of a
    // stored input at the same time gets one serve more, else a new record
    // embeds a copy of oneOff (the caller keeps its own). record holds the
    // record once it exists.
    int add_record(const HVDate& date, int mealId, int inputId, bool planned, const HVDInput* oneOff,
                   HVDBObject*& record);

    HVCalData* cal_data() const { return m_calData; }

    // Creating and copying calorie records. The out arguments hold the new
    // object once it exists; after a failing status the caller must not use it
    // further.
    int new_input(HVDInput*& out, bool food);
    int new_meal(HVDMeal*& out);
    int new_target(HVDCalTarget*& out);
    int add_measurement(const HVDate& date, HVDMeasurement*& out, int targetId, double value);
    void add_default_exercise(double mets, const std::string& name);
    // Nothing is added when a target of the value exists.
    int add_default_target(const std::string& name, bool food, int valueId, int units,
                           const std::string& category, bool exclude);
    // The id of the first input of the same external id when it holds the same
    // values, else of a new copy.
    int import_input(HVDInput* source, HVCalMgr* sourceMgr, int& id);
    // An input (from the source manager or this one) or a record of this one;
    // newId -1 when nothing was copied.
    int copy_object(int id, HVCalMgr* sourceMgr, int& newId);
    // The new serving, and every recipe link to the input rescaled to it.
    void change_serving(HVDInput* input, const std::string& units, double oldSize, double newSize);
    // Adds the input (owned from then on) without aligning the inputs' targets:
    // a loader adding many aligns them once, with update_input_targets.
    int add_input(HVDInput* input, HVDInput*& out);

    // Lists and texts; the lists do not own their objects.
    HVPtrArray<HVDMeal> meals(bool food, bool exercise, bool special, bool measurement) const;
    HVPtrArray<HVDCalTarget> targets_in_order();
    std::vector<int> applying_target_ids(bool food, bool exercise, const std::string& category) const;
    // The target, the one it relates to, then the targets relating to it.
    std::vector<int> related_target_ids(int targetId) const;
    std::vector<std::string> input_categories(bool food) const;
    HVPtrArray<HVDInput> find_inputs(const std::string& category, bool food, const std::string& text,
                                     int ratingMask) const;
    std::vector<std::string> serving_unit_names() const;
    std::string record_text(const HVDRecord* record, bool details) const;
    // The target's ranking after the waiting achievements were applied.
    int apply_rankings(int targetId);
    int move_target(int targetId, bool up);
    void set_bmr_method(int method);

    // The parts, for what is theirs alone: callers ask the part itself. The
    // operations below that the parts carry out keep the manager as their one
    // way in; each part's header says what each answers.
    HVCalMaintenance* maintenance() { return m_maintenance.get(); }
    const HVCalMaintenance* maintenance() const { return m_maintenance.get(); }
    const HVCalTotals* totals() const { return m_totals.get(); }
    const HVCalPeriodTotals* period_totals() const { return m_periodTotals.get(); }
    const HVCalDue* due() const { return m_due.get(); }
    const HVCalSeries* series() const { return m_series.get(); }
    HVCalImport* importer() { return m_import.get(); }

    // Foods and exercises from a CSV file (HVCalImport), numbers read in the
    // user's format; a worker thread asks the part itself with its own copy.
    int import_csv(const std::string& fileName, bool food);
    // The suggestions (HVCalSuggestions).
    HVPtrArray<HVDInput> suggested_inputs(const HVDCalTarget* target) const;

    // The default data a new or older vezaz lacks (HVCalUpgrade).
    int required_version(int level) override;

    // Due and missed days and look-ups by time (HVCalDue).
    HVDate next_due_day(HVDMeal* meal) const;
    HVDate earliest_record_date(int mealId) const;
    HVPtrArray<HVDRecord> records_in(const HVDateSlot& slot, int mealId) const;
    HVPtrArray<HVDMeasurement> measurements_in(const HVDateSlot& slot, int valueOrTargetId) const;
    HVPtrArray<HVDRecord> records_of_input(int inputId) const;

    // Reminders (HVCalReminders).
    HVPtrArray<HVNotifyItem>* notifications() override;
    HVDate first_missing_record(int& mealId) const;
    int missing_value_lists(std::vector<int>& inputIds, std::vector<int>& recordIds);
    int clear_missing_values();

    // Merging and deleting (HVCalMerge).
    int merge_settings(HVVezaz* other) override;
    int merge_inputs(HVDInput* kept, HVDInput* removed);
    int delete_input(int inputId);
    int delete_meal(int mealId);
    int take_external_input(HVDInput* input, HVDInput* external, HVCalMgr* externalMgr);

    // Totals and ranges (HVCalTotals). Amounts are in base units; a negative
    // minimum or maximum is none.
    double record_amount(const HVDRecord* record, int targetId, bool signedAmount, bool net) const;
    double slot_total(const HVDateSlot& slot, bool positive, bool negative, int mealSelector, int targetId,
                      bool includePlanned) const;
    double target_period_total(const HVDate& date, const HVDCalTarget* target) const;
    std::pair<double, double> day_range(const HVDate& date, const HVDCalTarget* target, bool applyFast) const;
    double day_progress(const HVDate& date, const HVDCalTarget* target) const;
    double average_measured_value(const HVDateSlot& slot, int valueId) const;
    HVIdString bmr_method_names() const;

    // The upkeep (HVCalMaintenance).
    int after_load() override;
    int recalculate(int reason) override;
    int after_resolve() override;
    int recalculate_targets(const HVDate& date);
    double expected_amount(const HVDCalTarget* target, const HVDate& date) const;
    int update_input_targets();
    int set_day(const HVDate& date);
    HVDCalPage& day_page() const;

private:
    // The object of the id unless it is deleted.
    HVDBObject* find_live(int id) const;
    void mark_vezaz_modified(const std::string& location);
    // Adds a new calorie record under the container tag; out holds it once the
    // vezaz does, null when adding failed.
    template <class T>
    int add_new(T* record, T*& out, const std::string& tag);
    // A copy of the input added here, its amounts moved from the source's targets.
    int add_input_copy(const HVDInput& input, HVCalMgr* sourceMgr, int& id);

    HVCalData* m_calData;
    // Set while an index_measurements use lives.
    mutable const HVCalMeasuredIndex* m_measuredIndex = nullptr;
    std::unique_ptr<HVCalTotals> m_totals;
    std::unique_ptr<HVCalPeriodTotals> m_periodTotals;
    std::unique_ptr<HVCalDue> m_due;
    std::unique_ptr<HVCalReminders> m_reminders;
    std::unique_ptr<HVCalUpgrade> m_upgrade;
    std::unique_ptr<HVCalMaintenance> m_maintenance;
    std::unique_ptr<HVCalMerge> m_merge;
    std::unique_ptr<HVCalImport> m_import;
    std::unique_ptr<HVCalSeries> m_series;
    std::unique_ptr<HVCalSuggestions> m_suggestions;
};

#endif
