#ifndef HVCALUPGRADE_H
#define HVCALUPGRADE_H

#include <iosfwd>
#include <string>

class HVCalData;
class HVCalMgr;

// The calorie manager's answer to the version handshake: the default
// exercises, targets and built-in objects (the daily and day meals and their
// inputs, the blank food) that calorie data of an older level or a new vezaz
// lacks, and the energy amounts of the first level moved onto the food and
// exercise energy targets.
class HVCalUpgrade {
public:
    explicit HVCalUpgrade(HVCalMgr& manager);

    // Brings the data up from the level; answers the larger of the level and
    // the calorie data's own.
    int required_version(int level);
    std::ostream& dump(std::ostream& out, int indent) const;

private:
    void run_upgrade_stages(int level);
    void split_energy_amounts();
    void order_energy_targets();
    void create_built_in_objects();
    // The id of the new built-in meal or input, -1 when it could not be added.
    int create_special_meal(const std::string& name, long long timeOfDay, bool timeNow);
    int create_built_in_input(bool food, const std::string& name, const std::string& category, int editValues);
    // The ids of the built-in objects are fields of the vezaz's own entry.
    void mark_vezaz_modified(const std::string& location);

    HVCalMgr& m_manager;
    HVCalData& m_data;
};

#endif
