/*
 * Spares a rebuild of the summary page by comparing a key of its inputs with the key of the last
 * successful build. The key is taken before the build and stored only after it succeeds. A single
 * key is held, so alternating between two tables or period kinds rebuilds each time.
 */
#include "LibVezaz/vezaz/cal/hvcalsummarycache.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/hvcalsummarypage.h"
#include "LibVezaz/vezaz/hvvezaz.h"

bool HVCalSummaryCache::Key::operator==(const Key& other) const {
    return vezaz == other.vezaz && table == other.table && periodKind == other.periodKind && days == other.days &&
           generation == other.generation && periods == other.periods && stamps == other.stamps;
}

HVCalSummaryCache::Key HVCalSummaryCache::key_of(HVVezaz* vezaz, const HVTable& table, int periodKind, int days) {
    Key key;
    key.vezaz = vezaz;
    key.table = &table;
    key.periodKind = periodKind;
    key.days = days;
    key.generation = vezaz->cal_mgr()->generation();
    key.periods = cal_summary_periods(vezaz, periodKind, days);
    const int count = vezaz->object_slot_count();
    key.stamps.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const HVDBObject* object = vezaz->object_at(i);
        // Empty slots add no stamp, so count is just an upper bound for the reserve.
        if (object != nullptr) key.stamps.emplace_back(object->id(), object->last_update());
    }
    return key;
}

int HVCalSummaryCache::update(HVVezaz* vezaz, HVTable& table, int periodKind, int days, bool& built) {
    Key key = key_of(vezaz, table, periodKind, days);
    built = !m_valid || !(key == m_key);
    if (!built) return HVErrC_ok;
    // Cleared before the build, so that after a failure even a request matching the old key builds
    // again.
    m_valid = false;
    if (is_error(build_cal_summary_page(vezaz, table, periodKind, key.periods))) return trace_error(HV_LOCATION);
    m_key = std::move(key);
    m_valid = true;
    return HVErrC_ok;
}
