#ifndef HVCALMGR_H
#define HVCALMGR_H

#include "LibCore/textstr/hvidstring.h"
#include "LibVezaz/vezaz/hvvezazmgr.h"

#include <iosfwd>
#include <string>

class HVCalData;
class HVDate;
class HVDBObject;
class HVDCalFast;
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
// calorie settings and records through it. Hooks not yet taken over keep the
// manager base's defaults.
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

    // Gives the targets the rankings the waiting achievements ask for, then
    // drops the achievements.
    void apply_achievements();

    // --- Profile and settings setters, target changes, proposed serves.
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
    // --- end of the setters

    HVCalData* cal_data() const { return m_calData; }

private:
    // The object of the id unless it is deleted.
    HVDBObject* find_live(int id) const;

    void mark_vezaz_modified(const std::string& location);

    HVCalData* m_calData;
};

#endif
