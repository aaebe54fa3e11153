#ifndef HVDWEIGHTGOAL_H
#define HVDWEIGHTGOAL_H

#include "LibDate/date/hvdate.h"
#include "LibObject/object/hvobject.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// The user's weight plan: dated steps with planned weights (grams) from the start
// of the plan to the final weight, the wanted and the largest change per day, and
// how many weeks ahead the plan is read when the change per day is worked out.
class HVVezaz;

class HVDWeightGoal : public HVObject {
public:
    HVDWeightGoal();
    HVDWeightGoal(const HVDWeightGoal& other);
    HVDWeightGoal& operator=(const HVDWeightGoal& other);
    ~HVDWeightGoal() override;
    std::ostream& dump(std::ostream& out, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix, int version) override;
    void register_class() override;
    using HVObject::register_class;

    static int create(HVObject** out, const HVObject* source);

    // Every field back to its default; alsoUnread forgets the entries no field read.
    void clear(bool alsoUnread);

    bool is_enabled() const { return m_enabled; }
    void set_enabled(bool flag) { m_enabled = flag; }
    int unit() const { return m_unit; }
    double target_rate() const { return m_targetRate; }
    void set_target_rate(double gramsPerDay) { m_targetRate = gramsPerDay; }
    double max_rate() const { return m_maxRate; }
    void set_max_rate(double gramsPerDay) { m_maxRate = gramsPerDay; }
    double final_weight() const { return m_finalWeight; }
    void set_final_weight(double grams) { m_finalWeight = grams; }
    double reaction() const { return m_reaction; }
    void set_reaction(double weeks) { m_reaction = weeks; }

    int step_count() const { return static_cast<int>(m_date.size()); }
    const std::vector<HVDate>& step_dates() const { return m_date; }
    const std::vector<double>& step_weights() const { return m_weight; }
    // Outside the plan: one shared date at end of time.
    const HVDate& step_date(int index) const;
    void set_step_date(int index, const HVDate& date);
    double step_weight(int index) const;
    void set_step_weight(int index, double grams);
    double step_difference(int index) const;
    double difference_for_weight(int index, double grams) const;
    double weight_for_difference(int index, double difference) const;
    bool is_gaining() const;

    // The change per day the plan asks for at the current weight, never negative.
    double daily_rate(double currentWeight) const;
    // The recommended daily energy (minimum, maximum) for the target rate, or the
    // largest rate, in the plan's direction.
    std::pair<double, double> energy_for_rate(HVVezaz* vezaz, bool useMax) const;

    // The plan operations first rebuild a plan of fewer than two steps or of
    // unequal lists (hvdweightgoalplan.cpp).
    void ensure_plan(HVVezaz* vezaz);
    // Weekly steps from this week's start (or the last kept step) to the final
    // weight; keepThrough < 0 keeps no step.
    int rebuild_steps(HVVezaz* vezaz, bool resetRates, int keepThrough);
    void reset_step_date(HVVezaz* vezaz, int index);
    void recompute_step_weight(HVVezaz* vezaz, int index, bool gaining);
    void add_step(HVVezaz* vezaz, int index, bool moveFollowing);
    void delete_step(HVVezaz* vezaz, int index, bool moveFollowing);

private:
    bool has_step(int index) const;
    bool has_plan() const;
    // Days from the previous step's date to the step's, as a real number.
    double days_from_previous(int index) const;
    void shift_dates(int from, long long seconds);
    bool has_weight(int index) const;
    // The weight a typed step weight or change is measured from.
    double reference_weight(int index) const;

    bool m_enabled;
    std::vector<HVDate> m_date;
    std::vector<double> m_weight;
    int m_unit;
    double m_targetRate;
    double m_maxRate;
    double m_finalWeight;
    double m_reaction;
};

#endif
