// The summary page of the last build, kept while nothing it reads changed, and only the
// columns of changed records filled again.
#include "LibVezaz/vezaz/cal/page/hvcalsummarycache.h"

#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvdbobject.h"
#include "LibVezaz/vezaz/cal/hvcalmaintenance.h"
#include "LibVezaz/vezaz/cal/hvcalmgr.h"
#include "LibVezaz/vezaz/cal/page/hvcalperiodtotals.h"
#include "LibVezaz/vezaz/cal/page/hvcalsummarypage.h"
#include "LibVezaz/vezaz/cal/records/hvdcaltarget.h"
#include "LibVezaz/vezaz/cal/records/hvdrecord.h"
#include "LibVezaz/vezaz/hvvezaz.h"

#include <algorithm>

bool HVCalSummaryCache::Key::same_layout(const Key& other) const {
    return vezaz == other.vezaz && table == other.table && periodKind == other.periodKind && days == other.days &&
           periods == other.periods && male == other.male && birth == other.birth && bmrMethod == other.bmrMethod &&
           targets == other.targets;
}

bool HVCalSummaryCache::Key::operator==(const Key& other) const {
    return same_layout(other) && generation == other.generation && stamps == other.stamps;
}

HVCalSummaryCache::Key HVCalSummaryCache::key_of(HVVezaz* vezaz, const HVTable& table, int periodKind, int days) {
    HVCalMgr& manager = *vezaz->cal_mgr();
    Key key;
    key.vezaz = vezaz;
    key.table = &table;
    key.periodKind = periodKind;
    key.days = days;
    key.generation = manager.maintenance()->generation();
    key.periods = cal_summary_periods(vezaz, periodKind, days);
    const int count = vezaz->object_slot_count();
    key.stamps.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const HVDBObject* object = vezaz->object_at(i);
        if (object != nullptr) key.stamps.emplace_back(object->id(), object->last_update());
    }
    key.male = manager.is_male();
    key.birth = manager.birth_date();
    key.bmrMethod = manager.bmr_method();
    const HVPtrArray<HVDCalTarget> targets = manager.targets_in_order();
    for (int k = 0; k < targets.size(); ++k) key.targets.push_back(targets.at(k)->id());
    return key;
}

// Objects are only added at the end; a delete leaves a tombstone in place.
bool HVCalSummaryCache::changed_records(HVVezaz* vezaz, const Key& from, const Key& to, std::vector<int>& records) {
    if (to.stamps.size() < from.stamps.size()) return false;
    for (size_t i = 0; i < to.stamps.size(); ++i) {
        const std::pair<int, int>& now = to.stamps[i];
        if (i < from.stamps.size()) {
            if (from.stamps[i].first != now.first) return false;
            if (from.stamps[i].second == now.second) continue;
        }
        const HVDBObject* object = vezaz->find_object(now.first);
        // The vezaz's own entry is stamped as records come and go; of its
        // fields the page reads the profile, which the key holds.
        if (object == static_cast<const HVDBObject*>(vezaz)) continue;
        if (dynamic_cast<const HVDRecord*>(object) == nullptr) return false;
        records.push_back(now.first);
    }
    return true;
}

std::vector<int> HVCalSummaryCache::columns_of(HVVezaz* vezaz, const std::vector<int>& records) {
    std::vector<int> columns;
    for (int id : records) {
        const auto filed = m_numbers.m_recordColumns.find(id);
        if (filed != m_numbers.m_recordColumns.end()) {
            columns.push_back(filed->second);
            m_numbers.m_recordColumns.erase(filed);
        }
        m_numbers.m_oneOffRecords.erase(id);
        const HVDRecord* record = vezaz->cal_mgr()->find_record(id);
        if (record == nullptr || !record->time().is_valid()) continue;
        const int column = m_numbers.m_totals.column_for_update(record->time().m_start.wall_clock_as_utc());
        if (column >= 0) columns.push_back(column);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

int HVCalSummaryCache::update(HVVezaz* vezaz, HVTable& table, int periodKind, int days, bool& built) {
    Key key = key_of(vezaz, table, periodKind, days);
    built = !m_valid || !(key == m_key);
    if (!built) return HVErrC_ok;
    std::vector<int> changed;
    const bool known = m_valid && changed_records(vezaz, m_key, key, changed);
    const bool moved = !m_valid || key.generation != m_key.generation;
    // Unknown suspects may be keyed in the record index at starts they no longer have.
    const bool suspectsKnown = !m_suspectsUnknown;
    std::vector<int> dirty = changed;
    if (moved) dirty.insert(dirty.end(), m_suspects.begin(), m_suspects.end());
    dirty.insert(dirty.end(), m_numbers.m_oneOffRecords.begin(), m_numbers.m_oneOffRecords.end());
    // What is read from now on may be read again once the generation moves.
    m_suspectsUnknown = !known || (!moved && m_suspectsUnknown);
    if (moved) m_suspects.clear();
    m_suspects.insert(m_suspects.end(), changed.begin(), changed.end());
    std::sort(m_suspects.begin(), m_suspects.end());
    m_suspects.erase(std::unique(m_suspects.begin(), m_suspects.end()), m_suspects.end());
    // A column is read through the record index, which a build walking the
    // whole history does not need to be current.
    const HVCalPeriodTotals& totals = *vezaz->cal_mgr()->period_totals();
    // More records than columns to file again cost about as much as a whole build.
    std::vector<int> checked = dirty;
    checked.insert(checked.end(), m_suspects.begin(), m_suspects.end());
    const bool patch = known && suspectsKnown && key.same_layout(m_key) && dirty.size() <= key.periods.size() &&
                       totals.summary_inputs_unchanged(m_numbers) && totals.records_indexed_as_they_are(checked);
    m_valid = false;
    if (patch) {
        if (is_error(refill_cal_summary_columns(vezaz, table, m_numbers, columns_of(vezaz, dirty))))
            return trace_error(HV_LOCATION);
    } else if (is_error(build_cal_summary_page(vezaz, table, periodKind, key.periods, m_numbers))) {
        return trace_error(HV_LOCATION);
    }
    m_key = std::move(key);
    m_valid = true;
    return HVErrC_ok;
}
