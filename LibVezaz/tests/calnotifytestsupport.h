#ifndef CALNOTIFYTESTSUPPORT_H
#define CALNOTIFYTESTSUPPORT_H

#include "LibVezaz/tests/caldaystestsupport.h"
#include "LibVezaz/vezaz/cal/hvcaldata.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace caltest {

// "Now" is Thursday 12 March 2026, 12:00 UTC, and the profile is set up.
class NotifyDays {
public:
    NotifyDays() { data().m_setUp = true; }
    HVCalMgr& manager() { return m_days.manager(); }
    HVCalData& data() { return *manager().cal_data(); }
    MealDays& days() { return m_days; }
    CalClock& clock() { return m_clock; }

    // A target of the value in the units, counting exercise or food, with a
    // daily minimum in base units.
    HVDCalTarget* target(const std::string& name, bool exercise, int valueId, int units, double minimum) {
        HVDCalTarget* target = nullptr;
        EXPECT_EQ(0, manager().new_target(target));
        target->set_name(name);
        target->set_food(!exercise);
        target->set_exercise(exercise);
        target->set_value_id(valueId);
        target->set_units(units);
        target->set_calculated(false);
        target->set_minimum(minimum);
        target->set_maximum(-1);
        return target;
    }

    // One line an item: scheme, object id (a meal by its name), priority,
    // schedule ("end" for none) and message.
    std::vector<std::string> lines() {
        std::unique_ptr<HVPtrArray<HVNotifyItem>> items(manager().notifications());
        std::vector<std::string> out;
        for (int i = 0; i < items->size(); ++i) out.push_back(line(*items->at(i)));
        return out;
    }
    std::string line(const HVNotifyItem& item) {
        const HVDMeal* meal = manager().find_meal(item.m_objectId.m_seq);
        std::ostringstream text;
        text << item.m_scheme << " (" << item.m_objectId.m_id << ","
             << (meal != nullptr ? meal->name() : std::to_string(item.m_objectId.m_seq)) << ","
             << item.m_objectId.m_group << ") " << item.m_priority << " "
             << (item.m_schedule.is_end_of_time() ? std::string("end") : item.m_schedule.format("%Y-%m-%d %H:%M:%S")) << " "
             << item.m_message;
        return text.str();
    }

private:
    CalClock m_clock{utc(2026, 3, 12, 12)};
    MealDays m_days;
};

// The lines that hold the text.
inline std::vector<std::string> containing(const std::vector<std::string>& lines, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace caltest

#endif
