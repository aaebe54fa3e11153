// One record line of a meal on the day page, made from its record.
#include "LibVezaz/vezaz/cal/page/hvdcalpageentry.h"

#include "LibCore/debug/hvdump.h"
#include "LibCore/maths/hvunits.h"
#include "LibDate/date/hvduration.h"
#include "LibDate/date/hvlocale.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <ostream>

namespace {
const long long kOverdueSeconds = 4 * 3600;
}  // namespace

HVDCalPageEntry::HVDCalPageEntry() : m_id(-1), m_planned(false), m_soon(false) {}

// Needs a valid record. Amounts and texts are made in the order of the given targets, and
// HVDCalPageGroup::fill adds them up by that index, so it must pass the list that its totals were
// sized from.
HVDCalPageEntry::HVDCalPageEntry(HVVezaz* vezaz, HVDRecord* record, bool foodGroup,
                                 const HVPtrArray<HVDCalTarget>& targets)
    : HVDCalPageEntry() {
    const HVCalMgr& manager = *vezaz->cal_mgr();
    m_id = record->id();
    m_quantity = HVLocale::instance()->format_number(record->quantity(), "%g");
    m_planned = record->is_planned();
    // The comparison is strict: a plan for 08:00 is marked only once 12:00 has passed. A record
    // that is not planned is never marked, however old it is.
    m_soon = m_planned &&
             record->time().m_start + HVDuration::from_seconds(kOverdueSeconds) < HVDate::now();
    m_name = manager.record_text(record, true);
    m_total.reserve(static_cast<size_t>(targets.size()));
    m_value.reserve(static_cast<size_t>(targets.size()));
    for (int k = 0; k < targets.size(); ++k) {
        const HVDCalTarget* target = targets.at(k);
        const double amount = manager.record_amount(record, target->id(), false, true);
        // The amount is kept even when the target does not count this kind of group; only its text
        // is left empty. Both lists therefore hold one element per target, and the group's totals
        // take in such amounts too.
        m_total.push_back(amount);
        m_value.push_back(target->applies_to(foodGroup, !foodGroup, std::string())
                              ? HVUnits::format_unit_value(amount, target->units(), 4, true, false)
                              : std::string());
    }
}

HVDCalPageEntry::~HVDCalPageEntry() = default;

std::ostream& HVDCalPageEntry::dump(std::ostream& out, int indent) const {
    HVDump d("VezazPageEntry", &out, indent);
    d.add("m_id", dump_text(m_id));
    d.add("m_name", m_name);
    d.add("m_quantity", m_quantity);
    d.add("m_planned", dump_text(m_planned));
    d.add("m_soon", dump_text(m_soon));
    for (size_t k = 0; k < m_total.size(); ++k) d.add("m_total", dump_text(m_total[k]), static_cast<int>(k));
    for (size_t k = 0; k < m_value.size(); ++k) d.add("m_value", m_value[k], static_cast<int>(k));
    return d.flush();
}
