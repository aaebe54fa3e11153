// One meal of the day page: its record lines filled for the day and their totals per target.
#include "LibVezaz/vezaz/cal/page/hvdcalpagegroup.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/error/hverror.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvdateslot.h"
#include "LibVezaz/vezaz/cal/hvcaldue.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalvalueids.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdmeal.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>

namespace {
const HVColour kWhite(100, 100, 100, 100);
const HVColour kPaleRed(100, 80, 80, 100);
}  // namespace

HVDCalPageGroup::HVDCalPageGroup()
    : m_id(-1), m_name(std::string(), HVId(), kWhite, -1), m_food(true), m_missing(false), m_entry(true) {
    reset();
}

// Needs a valid meal and sets up only the name cell, id and kind. The record lines and totals stay
// empty until fill is called.
HVDCalPageGroup::HVDCalPageGroup(HVDMeal* meal, HVVezaz* vezaz, const HVDateSlot& day) : HVDCalPageGroup() {
    const HVCalMgr& manager = *vezaz->cal_mgr();
    m_id = meal->id();
    m_name = HVTableEntry(meal->name(), HVId(), kWhite, -1);
    // A meal with a record due gets a pale red name, except the one with the manager's
    // day_meal_id(), which stays white even when due.
    if (manager.due()->meal_record_due(day, meal, false, false) && meal->id() != manager.day_meal_id())
        m_name.set_colour(kPaleRed);
    m_food = meal->is_food_meal();
}

// The members are copied by hand, so a new member must be added here as well as to the default
// constructor and reset, or copies would silently hold its default.
HVDCalPageGroup::HVDCalPageGroup(const HVDCalPageGroup& other) : HVDCalPageGroup() {
    m_id = other.m_id;
    m_name = other.m_name;
    m_food = other.m_food;
    m_missing = other.m_missing;
    m_total = other.m_total;
    m_totalText = other.m_totalText;
    m_entry = other.m_entry;
}

HVDCalPageGroup::~HVDCalPageGroup() = default;

void HVDCalPageGroup::reset() {
    m_id = -1;
    m_name.clear();
    m_total.clear();
    m_totalText.clear();
    m_food = true;
    m_missing = false;
    m_entry.clear();
}

// Reads the records by m_id, so the group must have been made from a meal. The totals start again
// from 0 while the lines are appended, so it expects a group without lines.
int HVDCalPageGroup::fill(HVVezaz* vezaz, const HVDateSlot& day, const HVPtrArray<HVDCalTarget>& targets) {
    try {
        m_total.assign(static_cast<size_t>(targets.size()), 0.0);
        std::vector<int> counts(m_total.size(), 0);
        const HVPtrArray<HVDRecord> records = vezaz->cal_mgr()->records_in(day, m_id);
        for (int i = 0; i < records.size(); ++i) {
            HVDCalPageEntry* entry = new HVDCalPageEntry(vezaz, records.at(i), m_food, targets);
            m_entry.add(entry);
            add_positive(m_total, counts, entry->m_total);
        }
        // Averaging comes before the texts, which would otherwise show the sum of the speeds.
        average_speeds(m_total, counts, targets);
        m_totalText = total_texts(m_total, targets, m_food);
        return HVErrC_ok;
    } catch (...) {
        rethrow_traced_error(HV_LOCATION);
    }
}

void HVDCalPageGroup::add_positive(std::vector<double>& totals, std::vector<int>& counts,
                                   const std::vector<double>& amounts) {
    for (size_t k = 0; k < totals.size() && k < amounts.size(); ++k) {
        // Written as a negated test so that a NaN is skipped along with zero and negative amounts.
        // Amounts of 200, -50 and 0 for one target over three calls leave a total of 200 and a
        // count of 1. The counts must be at least as long as the totals.
        if (!(amounts[k] > 0)) continue;
        totals[k] += amounts[k];
        ++counts[k];
    }
}

void HVDCalPageGroup::average_speeds(std::vector<double>& totals, const std::vector<int>& counts,
                                     const HVPtrArray<HVDCalTarget>& targets) {
    // Speeds of 10 and 14 were summed to 24 with a count of 2 and become 12. A count of 0 leaves
    // the total at 0 and avoids a division by zero. The totals are changed in place, so a second
    // call would divide them again.
    for (int k = 0; k < targets.size() && k < static_cast<int>(totals.size()); ++k)
        if (targets.at(k)->value_id() == HVCalValue_Speed && counts[static_cast<size_t>(k)] > 0)
            totals[static_cast<size_t>(k)] /= counts[static_cast<size_t>(k)];
}

std::vector<std::string> HVDCalPageGroup::total_texts(const std::vector<double>& totals,
                                                      const HVPtrArray<HVDCalTarget>& targets, bool food) {
    std::vector<std::string> texts;
    texts.reserve(totals.size());
    for (int k = 0; k < targets.size() && k < static_cast<int>(totals.size()); ++k) {
        const HVDCalTarget* target = targets.at(k);
        // A target that does not count this kind still gets an element, so the texts keep the same
        // index as the totals.
        texts.push_back(target->applies_to(food, !food, std::string())
                            ? HVUnits::format_unit_value(totals[static_cast<size_t>(k)], target->units(), 4,
                                                         false, false)
                            : std::string());
    }
    return texts;
}

std::ostream& HVDCalPageGroup::dump(std::ostream& out, int indent) const {
    HVDump d("VezazPageGroup", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_name", dump_of(m_name));
    d.add("m_food", dump_text(m_food));
    d.add("m_missing", dump_text(m_missing));
    for (size_t k = 0; k < m_total.size(); ++k) d.add("m_total", dump_text(m_total[k]), static_cast<int>(k));
    for (size_t k = 0; k < m_totalText.size(); ++k) d.add("m_totalText", m_totalText[k], static_cast<int>(k));
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_line("m_entry", i);
        if (m_entry.at(i) != nullptr) m_entry.at(i)->dump(out, indent + 1);
    }
    return d.flush();
}
