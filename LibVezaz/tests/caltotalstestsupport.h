/*
 * Lets tests assemble targets, inputs, meals, records and measurements with exact values on top of
 * an in-memory vezaz. Each helper constructs its object, sets the fields and only then passes it
 * to add(), so the vezaz receives it already filled in and owns it from there. Records and
 * measurements are tied to earlier objects by id, so the meal, input or target comes first.
 */
#ifndef CALTOTALSTESTSUPPORT_H
#define CALTOTALSTESTSUPPORT_H

#include "LibDate/date/hvduration.h"
#include "LibVezaz/tests/calrecordstestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdinput.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"

#include <string>
#include <utility>
#include <vector>

namespace caltest {

// A vezaz whose calorie records the tests build one by one, as the windows would.
class CalWorld : public CalVezaz {
public:
    using CalVezaz::CalVezaz;
    // A target with fixed limits (per day), counting food unless told otherwise.
    HVDCalTarget* target(int value, double minimum, double maximum, int period = 0, bool food = true,
                         bool exercise = false) {
        HVDCalTarget* target = new HVDCalTarget;
        target->set_value_id(value);
        target->set_units(-1);
        target->set_calculated(false);
        target->set_minimum(minimum);
        target->set_maximum(maximum);
        target->set_period(period, false);
        target->set_food(food);
        target->set_exercise(exercise);
        return add(target, "q");
    }
    // Counts neither food nor exercise and passes -1 for both limits, which leaves a target whose
    // values can come from measurement().
    HVDCalTarget* measured(int value) { return target(value, -1, -1, 0, false, false); }
    HVDInput* input(bool food, const std::vector<std::pair<int, double>>& amounts) {
        HVDInput* input = new HVDInput(food);
        input->set_name(food ? "Food" : "Exercise");
        // Each pair is applied in list order, its first part choosing what is set and its second
        // giving the amount. An empty list leaves the input with just its name.
        for (const auto& amount : amounts) input->set_target_amount(amount.first, amount.second, nullptr, false);
        return add(input, "i");
    }
    HVDMeal* meal(const std::string& name, int hour, int kind = HVDMeal::FoodMeal) {
        HVDMeal* meal = new HVDMeal;
        meal->set_name(name);
        meal->set_measurement(kind);
        // The LL suffix makes the product a long long, so the multiplication is not done in int;
        // hour 8 gives 28800 seconds.
        meal->set_time(HVDuration::from_seconds(hour * 3600LL));
        return add(meal, "m");
    }
    HVDRecord* record(const HVDate& time, const HVDMeal* meal, const HVDInput* input, double quantity = 1,
                      bool planned = false) {
        // Only the ids of the meal and input are passed on, but both pointers are dereferenced for
        // them and must not be null.
        HVDRecord* record = new HVDRecord(time, meal->id(), input->id(), 1, nullptr, planned);
        record->set_quantity(quantity);
        return add(record, "x");
    }
    HVDMeasurement* measurement(const HVDCalTarget* target, double value, const HVDate& time) {
        HVDMeasurement* measurement = new HVDMeasurement;
        measurement->set_target_id(target->id());
        measurement->set_value(value);
        measurement->set_time(HVDateSlot::from_date(time));
        return add(measurement, "v");
    }
    HVCalData& data() { return *manager().cal_data(); }
};

}  // namespace caltest

#endif
