// The update pass after a change: only the prayer types that the change (or the
// clock) can alter are selected again, with the whole procedure's result.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibDatabase/db/hvupdatecounter.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayerpass.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

namespace {

long long seconds_of(const HVDate& date) { return date.to_unix_seconds(); }

}  // namespace

int HVPrayerMgr::recalculate(int kind) {
    if (!m_incremental) return daily_update(kind);
    const HVDPrayer::TimePin time;
    std::vector<int> typeIds;
    std::unordered_set<const HVDPrayer*> changed;
    if (!types_to_redo(typeIds, changed)) return whole_pass(kind);
    try {
        m_pass->begin(HVUpdateCounter::main_counter(false));
        repair_default_type();
        if (is_error(check_clock_readers(typeIds))) {
            m_pass->forget();
            return trace_error(HV_LOCATION);
        }
        for (int typeId : redo_order(typeIds))
            if (is_error(redo_group(typeId, m_pass->bucket(typeId)->prayers, changed))) {
                m_pass->forget();
                return trace_error(HV_LOCATION);
            }
        m_pass->finish(*m_vezaz);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        m_pass->forget();
        rethrow_traced_error(HV_LOCATION);
    }
}

// A copy still being set up is selected whole.
bool HVPrayerMgr::types_to_redo(std::vector<int>& typeIds, std::unordered_set<const HVDPrayer*>& changed) const {
    return m_vezaz->external_sync_state() != 0 &&
           m_pass->types_to_redo(*m_vezaz, prayer_count(), type_count(), event_contact(), typeIds, changed);
}

bool HVPrayerMgr::builds_on_last_pass() const {
    std::vector<int> typeIds;
    std::unordered_set<const HVDPrayer*> changed;
    return m_incremental && types_to_redo(typeIds, changed);
}

int HVPrayerMgr::whole_pass(int /*kind*/) {
    m_pass->forget();
    const int mark = HVUpdateCounter::main_counter(false);
    // The day checks and the selection change no prayer's type: one grouping
    // serves them and the buckets, and files each prayer under its type id.
    // What the selection read of each prayer holds while the clock stays
    // pinned: each type's bucket is settled from it in the walk.
    const HVDPrayer::TimePin time;
    std::vector<HVPrayerPass::Filed> filed;
    PrayersByType byType = prayers_by_type(&filed);
    HVPrayerPass::Buckets buckets;
    const int status = daily_update_of(byType, &buckets);
    // A copy still being set up selected nothing: nothing to build on.
    if (is_error(status) || m_vezaz->external_sync_state() == 0) return status;
    m_pass->begin(mark);
    m_pass->remember(std::move(buckets), std::move(filed), *m_vezaz, prayer_count(), type_count(), event_contact());
    m_pass->finish(*m_vezaz);
    return status;
}

void HVPrayerMgr::settle_group(int typeId, const std::vector<HVDPrayer*>& group,
                               const std::vector<HVPrayerMirror::Seen>* seen, HVPrayerPass::Buckets& buckets) const {
    HVPrayerPass::Bucket& bucket = buckets[typeId];
    bucket.prayers = group;
    settle(find_prayer_type(typeId), group, bucket, seen);
}

void HVPrayerMgr::settle_from_records() {
    const HVDPrayer::TimePin time;
    for (auto& entry : m_pass->buckets())
        settle(find_prayer_type(entry.first), entry.second.prayers, entry.second, nullptr);
}

std::ostream& HVPrayerMgr::dump_pass(std::ostream& out, int indent) const { return m_pass->dump(out, indent); }

// Types in the order of the type container, then the type ids that name no
// type (their prayers get only the day check), as the whole procedure goes.
std::vector<int> HVPrayerMgr::redo_order(const std::vector<int>& typeIds) const {
    std::unordered_set<int> redo(typeIds.begin(), typeIds.end());
    std::vector<int> order;
    for (int t = 0; t < type_count(); ++t)
        if (redo.erase(type_at(t)->id()) != 0) order.push_back(type_at(t)->id());
    order.insert(order.end(), redo.begin(), redo.end());
    return order;
}

// A day check of a prayer that did not change gives what it gave, unless it
// reads the clock: only the changed prayers and those are checked again.
int HVPrayerMgr::redo_group(int typeId, const std::vector<HVDPrayer*>& group,
                            const std::unordered_set<const HVDPrayer*>& changed) {
    const HVDPrayerType* type = find_prayer_type(typeId);
    HVPrayerPass::Bucket& bucket = m_pass->renew(typeId);
    if (type != nullptr && follow_changes(*type, changed, bucket)) return HVErrC_ok;
    for (HVDPrayer* prayer : group)
        if ((changed.count(prayer) != 0 || day_check_reads_clock(*prayer, type)) &&
            is_error(prayer->day_check(type)))
            return trace_error(HV_LOCATION);
    std::vector<HVPrayerMirror::Seen> seen;
    if (type != nullptr) {
        HVPtrArray<HVDPrayer> prayers(false);
        prayers.reserve(static_cast<int>(group.size()));
        for (HVDPrayer* prayer : group) prayers.add(prayer);
        if (is_error(select_for_type(*type, prayers, &seen))) return trace_error(HV_LOCATION);
    }
    settle(type, group, bucket, type != nullptr ? &seen : nullptr);
    return HVErrC_ok;
}

// Only the changed prayers are checked for the day (none of the type's reads
// the clock, or nothing would be kept) and read again, with those whose time
// tests may have turned; each prayer whose outcome is put on it again is
// reset and selected as the whole procedure does it.
bool HVPrayerMgr::follow_changes(const HVDPrayerType& type, const std::unordered_set<const HVDPrayer*>& changed,
                                 HVPrayerPass::Bucket& bucket) {
    const long long now = seconds_of(HVDPrayer::current_time());
    if (!bucket.mirror || !bucket.clockReaders.empty()) return false;
    std::vector<HVDPrayer*> mine;
    for (const HVDPrayer* prayer : changed)
        if (prayer->type_id() == type.id()) mine.push_back(const_cast<HVDPrayer*>(prayer));
    for (HVDPrayer* prayer : mine) {
        // A failing check is left to the whole selection, which reports it.
        if (is_error(prayer->day_check(&type))) return false;
        prayer->daily_reset();
    }
    std::vector<HVPrayerMirror::Change> changes;
    if (!bucket.mirror->follow(type, bucket.prayers, mine, now, changes)) {
        bucket.mirror.reset();
        return false;
    }
    for (const HVPrayerMirror::Change& change : changes) {
        HVDPrayer* prayer = change.prayer;
        prayer->daily_reset();
        prayer->set_urgent((change.outcome & HVPrayerMirror::kUrgent) != 0);
        prayer->set_auto_review((change.outcome & HVPrayerMirror::kAutoReview) != 0);
        if ((change.outcome & HVPrayerMirror::kSelected) != 0) select_prayer_of(&type, true, prayer);
    }
    bucket.stableUntil = bucket.mirror->stable_until();
    return true;
}

int HVPrayerMgr::check_clock_readers(std::vector<int>& typeIds) {
    // The second call of a vezaz pass, at the instant of the first.
    const long long now = seconds_of(HVDPrayer::current_time());
    if (m_pass->readers_checked_at() == now) return HVErrC_ok;
    m_pass->readers_checked(now);
    const std::unordered_set<int> redone(typeIds.begin(), typeIds.end());
    for (auto& entry : m_pass->buckets()) {
        const HVPrayerPass::Bucket& bucket = entry.second;
        if (bucket.clockReaders.empty() || redone.count(entry.first) != 0) continue;
        const HVDPrayerType* type = find_prayer_type(entry.first);
        bool turned = false;
        for (size_t i = 0; i < bucket.clockReaders.size(); ++i) {
            HVDPrayer* reader = bucket.clockReaders[i];
            if (is_error(reader->day_check(type))) return trace_error(HV_LOCATION);
            turned = turned || reader->due_or_event_soon(false) != bucket.readersDue[i];
        }
        if (turned) typeIds.push_back(entry.first);
    }
    return HVErrC_ok;
}

void HVPrayerMgr::settle(const HVDPrayerType* type, const std::vector<HVDPrayer*>& group,
                         HVPrayerPass::Bucket& bucket, const std::vector<HVPrayerMirror::Seen>* seen) const {
    std::vector<HVPrayerMirror::Seen> read;
    if (seen == nullptr || seen->size() != group.size()) {
        read.reserve(group.size());
        for (const HVDPrayer* prayer : group) read.push_back(HVPrayerMirror::seen_in(*prayer, type));
        seen = &read;
    }
    bucket.clockReaders.clear();
    bucket.readersDue.clear();
    bucket.stableUntil = stable_until(type, group, bucket, *seen);
    const long long now = seconds_of(HVDPrayer::current_time());
    bucket.mirror.reset();
    if (type == nullptr || !bucket.clockReaders.empty() || now >= bucket.stableUntil) return;
    bucket.mirror = std::make_shared<HVPrayerMirror>();
    if (!bucket.mirror->build(*type, group, now, *seen)) {
        bucket.mirror.reset();
        return;
    }
    bucket.stableUntil = std::min(bucket.stableUntil, bucket.mirror->stable_until());
}

long long HVPrayerMgr::stable_until(const HVDPrayerType* type, const std::vector<HVDPrayer*>& group,
                                    HVPrayerPass::Bucket& bucket,
                                    const std::vector<HVPrayerMirror::Seen>& seen) const {
    const HVDate& now = HVDPrayer::current_time();
    const long long nowSeconds = seconds_of(now);
    const bool reviews = type != nullptr && type->review_count() > 0;
    long long until = LLONG_MAX;
    for (size_t i = 0; i < group.size(); ++i) {
        const HVPrayerMirror::Seen& read = seen[i];
        if (type != nullptr && read.plansForEvents) return nowSeconds;
        if (read.fromClock) {
            // Its next repeat moves with the clock: only whether it is due counts.
            bucket.clockReaders.push_back(group[i]);
            bucket.readersDue.push_back(group[i]->due_or_event_soon(false));
        }
        const double review = reviews ? read.reviewScore : 0.0;
        until = std::min(until, HVPrayerMirror::prayer_until(type, read, now, !read.fromClock, review));
    }
    return until;
}

// An event plan counts the days to the event from now.
bool HVPrayerMgr::day_check_reads_clock(const HVDPrayer& prayer, const HVDPrayerType* type) {
    return HVPrayerMirror::repeats_from_clock(prayer, type) || (type != nullptr && prayer.plans_for_events());
}

// Every load rebuilds the tree once its records are in place, so what was
// built on the records before is forgotten there; the load's own pass, run
// as the records are fitted to their specs, is built on the records read.
int HVPrayerMgr::after_resolve() {
    m_pass->forget();
    return HVErrC_ok;
}

int HVPrayerMgr::after_sync() {
    m_pass->forget();
    return HVErrC_ok;
}

void HVPrayerMgr::set_incremental(bool on) {
    m_incremental = on;
    m_pass->forget();
}
