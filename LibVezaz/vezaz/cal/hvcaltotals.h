#ifndef HVCALTOTALS_H
#define HVCALTOTALS_H

#include "LibCore/textstr/hvidstring.h"

#include <iosfwd>
#include <utility>
#include <vector>

class HVCalData;
class HVCalMgr;
class HVDate;
class HVDateSlot;
class HVDCalTarget;
class HVDInput;
class HVDRecord;

// The calorie manager's arithmetic over records: one record's amount of a
// target, slot totals, the day's share of a balanced goal, the progress of the
// eating day, measured body values and the profile figures the energy need is
// built from. Amounts are in base units; a negative minimum or maximum is none.
class HVCalTotals {
public:
    // The body figures at a date, with the usual defaults where nothing was measured.
    struct Profile {
        double age;
        double height;
        double weight;
        double bodyFat;
    };
    // The targets an energy amount also reads, found once for many amounts.
    struct EnergyLinks {
        const HVDCalTarget* foodEnergy = nullptr;
        const HVDCalTarget* exerciseEnergy = nullptr;
        const HVDCalTarget* time = nullptr;
    };

    explicit HVCalTotals(const HVCalMgr& manager);

    // Signed: an exercise lowers a target that counts food and exercise; net:
    // an exercise's own resting energy is taken off when it says so.
    double record_amount(const HVDRecord* record, int targetId, bool signedAmount, bool net) const;
    // A meal id, or -1 every meal, -99 every meal but the daily and day meals;
    // the mean for a speed target.
    double slot_total(const HVDateSlot& slot, bool positive, bool negative, int mealSelector, int targetId,
                      bool includePlanned) const;
    double target_period_total(const HVDate& date, const HVDCalTarget* target) const;
    // The day's share of a balanced period's goal; -999 as maximum: the
    // period's allowance is used up.
    std::pair<double, double> day_range(const HVDate& date, const HVDCalTarget* target, bool applyFast) const;
    // 0 to 1; 0 without a food meal.
    double day_progress(const HVDate& date, const HVDCalTarget* target) const;
    // 0 when the slot holds no measurement.
    double average_measured_value(const HVDateSlot& slot, int valueId) const;
    Profile profile_at(const HVDate& date) const;
    double resting_energy(const HVDate& date, int seconds) const;
    double age_at(const HVDate& date) const;
    double weight_energy(double weight) const;
    int pregnancy_stage() const;
    // The instants at which the pregnancy stage turns; none without a due date.
    std::vector<HVDate> pregnancy_stage_turns() const;
    HVIdString bmr_method_names() const;

    EnergyLinks energy_links() const;
    // The record's one-off input, else its live input by id.
    const HVDInput* record_input(const HVDRecord* record) const;
    // record_amount with the input, target, links and the input's total of the
    // target already found.
    double input_amount(const HVDRecord* record, const HVDInput& input, const HVDCalTarget& target,
                        const EnergyLinks& links, double unitTotal, bool signedAmount, bool net) const;

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    const HVCalMgr& m_manager;
    HVCalData& m_data;
};

#endif
