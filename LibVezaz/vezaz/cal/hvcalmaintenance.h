#ifndef HVCALMAINTENANCE_H
#define HVCALMAINTENANCE_H

#include "LibVezaz/vezaz/cal/hvcalpasskey.h"
#include "LibVezaz/vezaz/cal/hvcalrecordindex.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"

#include <iosfwd>
#include <utility>

class HVCalData;
class HVCalDue;
class HVCalMgr;
class HVDate;
class HVDCalTarget;

// The calorie manager's upkeep: the start-up maintenance after a load and the
// recalculation of every update pass (input totals, recency, recommended target
// ranges, the targets' period figures, ratings and the day page), with the
// start-time index of the records and the generation that tells the manager's
// readers that what these derive may have changed.
class HVCalMaintenance {
public:
    HVCalMaintenance(HVCalMgr& manager, const HVCalTotals& totals, const HVCalDue& due);

    int after_load();
    // Every update pass: totals, recency, target ranges, ratings, day page;
    // nothing when nothing the last whole pass read has changed since.
    int recalculate();
    int after_resolve();
    int recalculate_targets(const HVDate& date);
    double expected_amount(const HVDCalTarget* target, const HVDate& date) const;
    int update_input_targets();
    int set_day(const HVDate& date);
    std::pair<double, double> recommended_energy_range(double ratePerDay) const;
    // Empties the day page, keeping its day, until the next recalculation,
    // which runs whole: its measurements are the vezaz's, and every load,
    // reload (undo, redo), replace, import and merge may free them; these end
    // in one of the two hooks.
    void clear_day_page();

    // The start-time index of the records, built again when they changed.
    const HVCalRecordIndex& record_index() const;
    // The records changed outside an update pass: the next total re-reads them.
    void records_changed();
    // Advanced by every update pass, load hook and records_changed: what these
    // derive (totals, ranges, the record index) may differ after each.
    int generation() const { return m_generation; }

    std::ostream& dump(std::ostream& out, int indent) const;

private:
    using Profile = HVCalTotals::Profile;
    double recommended_in_units(bool maximum, int valueId, const Profile& profile, double weightMin,
                                double weightMax, double foodMin, double foodMax, double changeEnergy,
                                int units) const;
    double planned_weight_rate() const;
    void set_calculated_range(HVDCalTarget* target, const Profile& profile, double weightMin, double weightMax,
                              double foodMin, double foodMax, double changeEnergy);
    void fill_target_cache(HVDCalTarget* target, const HVDate& date, bool week);
    void balance_energy();
    int refresh_input_totals();
    int update_recency(const HVDate& now);
    void rate_inputs();
    int recalculate_whole(const HVDate& now);
    HVCalPassKey pass_key(const HVDate& now) const;
    void add_clock_turns(HVCalPassKey& key, const HVDate& now) const;
    HVCalPassKey::Settings pass_settings() const;
    bool reads_clock_to_the_instant() const;

    HVCalMgr& m_manager;
    HVCalData& m_data;
    const HVCalTotals& m_totals;
    const HVCalDue& m_due;
    mutable HVCalRecordIndex m_recordIndex;
    int m_generation = 0;
    // What the last whole pass read; not valid when the next pass must run whole.
    HVCalPassKey m_lastPass;
};

#endif
