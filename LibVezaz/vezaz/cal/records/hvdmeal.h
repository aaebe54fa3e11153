#ifndef HVDMEAL_H
#define HVDMEAL_H

#include "LibDatabase/db/hvdbobject.h"
#include "LibDate/date/hvdate.h"
#include "LibDate/date/hvduration.h"

#include <iosfwd>
#include <string>

class HVVezaz;

// A recurring slot of the day that records and measurements belong to: a food
// meal (kind -2), an exercise session (-3) or the measuring of one target (its
// id). Its usual time and reminder are spans since midnight. Filed under "m".
class HVDMeal : public HVDBObject {
public:
    enum Kind { Unset = -1, FoodMeal = -2, ExerciseSession = -3 };

    HVDMeal();
    HVDMeal(const HVDMeal& other);
    HVDMeal& operator=(const HVDMeal&) = delete;
    ~HVDMeal() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;
    // Also the measured target's id, as measurements and records rewrite theirs.
    int replace_id(int oldId, int newId) override;
    bool uses_specs() const override;

    static int create(HVObject** out, const HVObject* source);
    // Sorting by usual time: a later than b.
    static int time_after(const HVDMeal* a, const HVDMeal* b);
    // "Meal", "Exercise", the measured target's name, or empty.
    static std::string kind_text(HVVezaz* vezaz, int kind);

    const std::string& name() const { return m_name; }
    const HVDuration& time() const { return m_time; }
    const HVDuration& reminder() const { return m_reminder; }
    bool is_meal_flag() const { return m_meal; }
    int measurement() const { return m_measurement; }
    bool check() const { return m_check; }
    bool is_time_now() const { return m_timeNow; }
    const std::string& category() const { return m_category; }
    const HVDate& last_update() const { return m_lastUpdate; }
    bool is_food_meal() const { return m_measurement == FoodMeal; }
    bool is_exercise() const { return m_measurement == ExerciseSession; }

    // Each marks the meal only on a change.
    void set_name(const std::string& name);
    void set_time(const HVDuration& time);
    void set_reminder(const HVDuration& reminder);
    void set_measurement(int kind);
    void set_check(bool flag);
    void set_time_now(bool flag);
    // Also clears the one-shot skip, changed or not.
    void set_category(const std::string& category);
    // Any date; dates compare with their zone, so the same instant in another
    // zone is a change.
    void set_last_update(const HVDate& date);
    // Only forward: an invalid date is ignored, a valid one must be later.
    void advance_last_update(const HVDate& date);
    // Whether the slot's time on the day is at least four hours from now.
    bool is_future_on(const HVDate& day) const;

private:
    int serialise_fields(std::istream* in, std::ostream* out, const std::string& prefix, int version);

    std::string m_name;
    HVDuration m_time;
    HVDuration m_reminder;
    bool m_meal;
    int m_measurement;
    bool m_check;
    bool m_timeNow;
    std::string m_category;
    HVDate m_lastUpdate;
};

#endif
