// The calorie day page: its build from the day's records and measurements, the energy rows
// and the groups of meals.
#include "LibVezaz/vezaz/cal/page/hvdcalpage.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcaltotals.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdmeasurement.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/cal/records/hvdtracker.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>

namespace {

const int kDaySeconds = 86400;
// A balanced period's allowance is already used up.
const double kUsedUp = -999;
// Calculation modes compared with the tracker's calc_mode(). A mode other than these two takes the
// last branch of combine_energies and add_target_row, where the total rests on the exercise
// energy.
const int kActiveFromTracker = 2;
const int kActiveAndRestingFromTracker = 3;

const HVColour kWhite(100, 100, 100, 100);
const HVColour kPaleGreen(80, 100, 80, 100);
const HVColour kPaleBlue(80, 80, 100, 100);
const HVColour kPaleRed(100, 80, 80, 100);
const HVColour kRed(100, 60, 60, 100);

std::string fmt(double value, const HVDCalTarget& target) {
    return HVUnits::format_unit_value(value, target.units(), 4, false, false);
}

std::string fmtb(double value, const HVDCalTarget& target) {
    return HVUnits::format_unit_value(value, target.units(), 4, true, false);
}

// With both flags false the target is asked whether it counts something that is neither food nor
// exercise. build_groups uses the same pair of false flags to mean the day's measurements.
bool is_measured(const HVDCalTarget& target) { return target.applies_to(false, false, std::string()); }

// The remaining cell: the first rule that holds; l the total, e the expected
// total, v the minimum and w the maximum.
HVTableEntry remaining_cell(double l, double e, double v, double w, const HVDCalTarget& target) {
    // The cell starts blank and white and stays so when no rule holds, as with no maximum and a
    // minimum that is already reached.
    HVTableEntry cell(std::string(), HVId(), kWhite, -1);
    // A negative limit means that there is none. kUsedUp is negative too, so it leaves hasMaximum
    // false and needs its own test in the first rule.
    const bool hasMaximum = w >= 0;
    const bool hasMinimum = v >= 0;
    if ((hasMaximum && l > w) || w == kUsedUp) {
        cell.m_text = "OVER";
        cell.set_colour(kRed);
    } else if (hasMaximum && e > w) {
        // There is still room, but the expected total breaks the maximum: l = 1200, e = 2300 and w
        // = 2000 leave 800, in pale red.
        cell.m_text = "< " + fmt(w - l, target);
        cell.set_colour(kPaleRed);
    } else if (hasMinimum && v > e) {
        // The expected total misses the minimum: l = 900, e = 1300 and v = 1500 leave 600 to go.
        // This comes before the plain maximum rule, so a target with both limits shows the
        // shortfall rather than the room left.
        cell.m_text = "> " + fmt(v - l, target);
        cell.set_colour(kPaleBlue);
    } else if (hasMaximum) {
        cell.m_text = "< " + fmt(w - l, target);
        cell.set_colour(kPaleGreen);
    } else if (hasMinimum && v > l) {
        // Reached only without a maximum. The minimum is not met yet but is expected to be: l =
        // 900, e = 1600 and v = 1500 give 600 in pale green.
        cell.m_text = "> " + fmt(v - l, target);
        cell.set_colour(kPaleGreen);
    }
    return cell;
}

template <class T>
void dump_list(HVDump& d, const char* member, const std::vector<T>& list) {
    for (size_t k = 0; k < list.size(); ++k) d.add(member, dump_text(list[k]), static_cast<int>(k));
}

void dump_cells(HVDump& d, const char* member, const std::vector<HVTableEntry>& cells) {
    for (size_t k = 0; k < cells.size(); ++k) d.add(member, dump_of(cells[k]), static_cast<int>(k));
}

template <class T>
void dump_nested(HVDump& d, const char* member, const HVPtrArray<T>& list, std::ostream& out, int indent) {
    for (int i = 0; i < list.size(); ++i) {
        d.write_line(member, i);
        if (list.at(i) != nullptr) list.at(i)->dump(out, indent + 1);
    }
}

}  // namespace

HVDCalPage::HVDCalPage()
    : m_exerciseEnergy(0),
      m_measuredEnergy(0),
      m_activeEnergy(0),
      m_restingEnergy(0),
      m_bmrEnergy(0),
      m_totalEnergy(0),
      m_food(true),
      m_exercise(true),
      m_measurement(true) {
    reset();
}

// The default constructor runs first because the assignment reads this page's own
// m_measurement.manages_deletion().
HVDCalPage::HVDCalPage(const HVDCalPage& other) : HVDCalPage() { *this = other; }

HVDCalPage& HVDCalPage::operator=(const HVDCalPage& other) {
    // Needed for more than speed: take_measurements clears this page's array before it reads the
    // other's, so a self-assignment would lose the measurements.
    if (&other == this) return *this;
    m_date = other.m_date;
    m_exerciseEnergy = other.m_exerciseEnergy;
    m_measuredEnergy = other.m_measuredEnergy;
    m_activeEnergy = other.m_activeEnergy;
    m_restingEnergy = other.m_restingEnergy;
    m_bmrEnergy = other.m_bmrEnergy;
    m_totalEnergy = other.m_totalEnergy;
    m_heading = other.m_heading;
    m_total = other.m_total;
    m_activeText = other.m_activeText;
    m_restingText = other.m_restingText;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_remaining = other.m_remaining;
    m_food = other.m_food;
    m_foodTotal = other.m_foodTotal;
    m_foodTotalText = other.m_foodTotalText;
    m_exercise = other.m_exercise;
    m_exerciseTotal = other.m_exerciseTotal;
    m_exerciseTotalText = other.m_exerciseTotalText;
    // A page that owned its measurements before the assignment still owns them afterwards,
    // whatever the other page does.
    take_measurements(other.m_measurement,
                      m_measurement.manages_deletion() || other.m_measurement.manages_deletion());
    return *this;
}

HVDCalPage::~HVDCalPage() = default;

void HVDCalPage::reset() {
    m_date = HVDate::parse_expression("12PM");
    m_exerciseEnergy = 0;
    m_measuredEnergy = 0;
    m_activeEnergy = 0;
    m_restingEnergy = 0;
    m_bmrEnergy = 0;
    m_totalEnergy = 0;
    clear_lists();
}

// Shared by reset and build. add_target_row and build_groups append to these lists, so a list left
// out here would keep the rows of the previous build and no longer line up with the targets.
void HVDCalPage::clear_lists() {
    m_heading.clear();
    m_total.clear();
    m_activeText.clear();
    m_restingText.clear();
    m_minimum.clear();
    m_maximum.clear();
    m_remaining.clear();
    m_food.clear();
    m_foodTotal.clear();
    m_foodTotalText.clear();
    m_exercise.clear();
    m_exerciseTotal.clear();
    m_exerciseTotalText.clear();
    m_measurement.clear();
}

void HVDCalPage::take_measurements(const HVPtrArray<HVDMeasurement>& list, bool own) {
    // The order matters. The old elements are let go under the ownership they were held with, and
    // the new flag is set before the assignment, because it decides whether the elements are
    // copied or shared.
    m_measurement.clear();
    m_measurement.set_manage_deletion(own);
    m_measurement = list;
}

// Works on m_date, so set_date comes first. The energies are summed, then combined, and only then
// are the rows made, since the Energy row reads the combined values. One target list serves every
// step, which keeps all per-target lists in the same order. After an error the page stays partly
// filled.
int HVDCalPage::build(HVVezaz* vezaz) {
    try {
        const HVCalMgr& manager = *vezaz->cal_mgr();
        // The resting energies of the day and of its exercise ask for the body measurements.
        const HVCalMeasuredIndexUse measured = manager.index_measurements();
        m_exerciseEnergy = 0;
        m_measuredEnergy = 0;
        m_activeEnergy = 0;
        m_restingEnergy = manager.totals()->resting_energy(m_date, kDaySeconds);
        // Keeps the calculated resting energy, because combine_energies may replace
        // m_restingEnergy with one derived from the tracker and the Energy row needs the
        // difference between them.
        m_bmrEnergy = m_restingEnergy;
        m_totalEnergy = 0;
        clear_lists();
        const HVPtrArray<HVDCalTarget> targets = vezaz->cal_mgr()->targets_in_order();
        // A group passes its meal id as the second argument; -1 here does not limit the records to
        // one meal.
        const HVPtrArray<HVDRecord> records = manager.records_in(HVDateSlot::day_of(m_date), -1);
        add_day_energies(targets, records, manager);
        combine_energies(manager.tracker().calc_mode());
        for (int k = 0; k < targets.size(); ++k) add_target_row(vezaz, m_date, targets.at(k));
        // Food, exercise, then measurements; the first failure skips the groups after it.
        if (is_error(build_groups(vezaz, m_date, targets, true, false)) ||
            is_error(build_groups(vezaz, m_date, targets, false, true)) ||
            is_error(build_groups(vezaz, m_date, targets, false, false)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// The exercise energy from the Energy target's negative amounts; the active and
// measured energies from the positive amounts of their own targets.
void HVDCalPage::add_day_energies(const HVPtrArray<HVDCalTarget>& targets, const HVPtrArray<HVDRecord>& records,
                                  const HVCalMgr& manager) {
    const int energyId = manager.target_id_for_value(HVCalValue_Energy);
    const int activeId = manager.target_id_for_value(HVCalValue_ActiveEnergy);
    const int measuredId = manager.target_id_for_value(HVCalValue_MeasuredEnergy);
    for (int k = 0; k < targets.size(); ++k) {
        const int id = targets.at(k)->id();
        double sum = 0;
        for (int r = 0; r < records.size(); ++r) {
            const double amount = manager.record_amount(records.at(r), id, true, true);
            // Only the Energy target's negative amounts reach the exercise energy, with their sign
            // turned: amounts of 500, -300 and -200 give an exercise energy of 500 from the last
            // two, while the first goes into the sum.
            if (amount > 0)
                sum += amount;
            else if (id == energyId)
                m_exerciseEnergy -= amount;
        }
        // Without such a target the energy keeps the 0 that build gave it, which combine_energies
        // takes as nothing recorded.
        if (id == activeId)
            m_activeEnergy = sum;
        else if (id == measuredId)
            m_measuredEnergy = sum;
    }
}

void HVDCalPage::combine_energies(int calcMode) {
    if (calcMode == kActiveFromTracker) {
        // No active energy was recorded, so exercise stands in for it: exercise 300 and resting
        // 1700 give active 300, measured 2000 and total 2000. With a recorded active energy of 450
        // the total is 2150 and the measured energy stays as recorded.
        if (m_activeEnergy == 0) {
            m_activeEnergy = m_exerciseEnergy;
            m_measuredEnergy = m_exerciseEnergy + m_restingEnergy;
            m_totalEnergy = m_exerciseEnergy + m_restingEnergy;
        } else {
            m_totalEnergy = m_activeEnergy + m_restingEnergy;
        }
    } else if (calcMode == kActiveAndRestingFromTracker) {
        // Measured is active plus resting here, and whichever part is 0 is derived from the
        // others. Measured 2400 and resting 1700 with no active energy give active 700.
        if (m_measuredEnergy == 0) {
            if (m_activeEnergy == 0) m_activeEnergy = m_exerciseEnergy;
            m_measuredEnergy = m_activeEnergy + m_restingEnergy;
        } else if (m_activeEnergy == 0) {
            m_activeEnergy = m_measuredEnergy - m_restingEnergy;
        } else {
            // With both recorded, the calculated resting energy gives way: measured 2400 less
            // active 600 makes it 1800. m_bmrEnergy still holds the calculated value.
            m_restingEnergy = m_measuredEnergy - m_activeEnergy;
        }
        m_totalEnergy = m_measuredEnergy;
    } else {
        // The active energy is filled in for display only. The total uses the exercise energy even
        // when a different active energy was recorded.
        if (m_activeEnergy == 0) m_activeEnergy = m_exerciseEnergy;
        m_totalEnergy = m_exerciseEnergy + m_restingEnergy;
    }
}

// Appends exactly one element to each of the seven per-target row lists, so calls must follow the
// display order, after combine_energies has run. The target's period figures are read as they
// stand and not computed here.
int HVDCalPage::add_target_row(HVVezaz* vezaz, const HVDate& date, HVDCalTarget* target) {
    const HVCalMgr& manager = *vezaz->cal_mgr();
    const HVDCalTarget& t = *target;
    const std::string suffix = t.period_unit_text();
    m_heading.push_back(suffix.empty() ? t.name() : t.name() + "\n" + suffix);

    double l = t.m_periodTotal;
    double e = t.m_periodExpected;
    const double v = t.m_periodMinimum;
    const double w = t.m_periodMaximum;
    // A measured value has no projection: its expected value is the value itself.
    if (is_measured(t)) {
        l = manager.measured_value(date, t.id());
        e = l;
    }
    if (t.value_id() == HVCalValue_Energy) {
        const int calcMode = manager.tracker().calc_mode();
        // Puts the tracker's active energy in the place of the exercise energy. A period total of
        // 1200 with exercise 300 and active 450 becomes 1050; when active was copied from exercise
        // the two cancel out. The second mode also takes off the resting energy beyond the
        // calculated one, so resting 1800 against 1700 lowers the total by another 100.
        if (calcMode == kActiveFromTracker)
            l = m_exerciseEnergy + t.m_periodTotal - m_activeEnergy;
        else if (calcMode == kActiveAndRestingFromTracker)
            l = t.m_periodTotal + m_exerciseEnergy - m_activeEnergy - (m_restingEnergy - m_bmrEnergy);
        else
            l = t.m_periodTotal;
    }

    HVTableEntry total(fmt(l, t), HVId(t.id()), kPaleGreen, -1);
    // Judged by the total reached so far, while remaining_cell also looks at the expected one, so
    // the two cells of a target can differ in colour. The minimum is tested first and wins over a
    // used-up maximum.
    if (v >= 0 && l < v)
        total.set_colour(kPaleBlue);
    else if ((w >= 0 && l > w) || w == kUsedUp)
        total.set_colour(kPaleRed);
    m_total.push_back(total);

    const bool energy = t.value_id() == HVCalValue_Energy;
    // Targets other than Energy get an empty text, which keeps the index of these lists equal to
    // the target's.
    m_activeText.push_back(energy ? fmtb(m_activeEnergy, t) : std::string());
    m_restingText.push_back(energy ? fmtb(m_restingEnergy, t) : std::string());
    m_minimum.push_back(fmtb(v, t));
    // A used-up allowance is shown as a maximum of 0, not as the marker value.
    m_maximum.push_back(fmtb(w == kUsedUp ? 0.0 : w, t));
    m_remaining.push_back(remaining_cell(l, e, v, w, t));
    return HVErrC_ok;
}

int HVDCalPage::build_groups(HVVezaz* vezaz, const HVDate& date, const HVPtrArray<HVDCalTarget>& targets, bool food,
                             bool exercise) {
    try {
        const HVCalMgr& manager = *vezaz->cal_mgr();
        const HVDateSlot day = HVDateSlot::day_of(date);
        if (!food && !exercise) {
            const HVPtrArray<HVDMeasurement> list = manager.measurements_in(day, -1);
            // The array follows the manager's list: if that list owns its elements they end with
            // it on return, so the page takes copies; otherwise it shares the objects.
            take_measurements(list, list.manages_deletion());
            return HVErrC_ok;
        }
        // With both flags set, food decides where the results go. The totals start again from 0,
        // but the groups are only appended to, so the list must have been cleared before, as build
        // does.
        std::vector<double>& totals = food ? m_foodTotal : m_exerciseTotal;
        HVPtrArray<HVDCalPageGroup>& groups = food ? m_food : m_exercise;
        totals.assign(static_cast<size_t>(targets.size()), 0.0);
        std::vector<int> counts(totals.size(), 0);
        const HVPtrArray<HVDMeal> meals = manager.meals(food, exercise, true, false);
        for (int i = 0; i < meals.size(); ++i) {
            HVDCalPageGroup* group = new HVDCalPageGroup(meals.at(i), vezaz, day);
            // Owned at once, so a failing fill leaves it in the page, partly filled.
            groups.add(group);
            if (is_error(group->fill(vezaz, day, targets))) return trace_error(HV_LOCATION);
            HVDCalPageGroup::add_positive(totals, counts, group->m_total);
        }
        // Each group's speed is already a mean, so the day's speed is the mean of the groups'
        // means: speeds of 8 and 12 in one meal and 16 in another give 10 and 16, and so 13 for
        // the day. The texts are made after this step to show the averaged value.
        HVDCalPageGroup::average_speeds(totals, counts, targets);
        (food ? m_foodTotalText : m_exerciseTotalText) = HVDCalPageGroup::total_texts(totals, targets, food);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

std::ostream& HVDCalPage::dump(std::ostream& out, int indent) const {
    HVDump d("VezazPage", &out, indent);
    d.add("m_date", dump_text(m_date));
    d.add("m_exerciseEnergy", dump_text(m_exerciseEnergy));
    d.add("m_measuredEnergy", dump_text(m_measuredEnergy));
    d.add("m_activeEnergy", dump_text(m_activeEnergy));
    d.add("m_restingEnergy", dump_text(m_restingEnergy));
    d.add("m_bmrEnergy", dump_text(m_bmrEnergy));
    d.add("m_totalEnergy", dump_text(m_totalEnergy));
    dump_list(d, "m_heading", m_heading);
    dump_cells(d, "m_total", m_total);
    dump_list(d, "m_minimum", m_minimum);
    dump_list(d, "m_maximum", m_maximum);
    dump_cells(d, "m_remaining", m_remaining);
    dump_nested(d, "m_food", m_food, out, indent);
    dump_list(d, "m_foodTotal", m_foodTotal);
    dump_nested(d, "m_exercise", m_exercise, out, indent);
    dump_list(d, "m_exerciseTotal", m_exerciseTotal);
    dump_nested(d, "m_measurement", m_measurement, out, indent);
    return d.flush();
}
