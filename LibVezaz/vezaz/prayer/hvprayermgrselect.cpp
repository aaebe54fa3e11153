// The prayer manager's daily work: default type repair, day checks and the
// per-type choice of the prayers to pray and to review today.
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"
#include "LibVezaz/vezaz/hvvezaz.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvhighestfirst.h"
#include "LibVezaz/vezaz/prayer/hvprayerdata.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// How far ahead of the selection's walk the prayers are asked for.
const int kPrayersAhead = 4;
// How far ahead a walk that reads the prayers' ids asks for what their
// own lines point to.
const int kPlacementsAhead = 2;

}  // namespace

int HVPrayerMgr::ranked_by_score(const Ranked* a, const Ranked* b) { return a->score < b->score; }

int HVPrayerMgr::ranked_by_review_score(const Ranked* a, const Ranked* b) {
    return a->reviewScore < b->reviewScore;
}

int HVPrayerMgr::ranked_by_review_date(const Ranked* a, const Ranked* b) {
    const int rule = HVDPrayer::review_date_rule(a->prayer, b->prayer);
    return rule >= 0 ? rule : ranked_by_score(a, b);
}

int HVPrayerMgr::ranked_by_last_prayer(const Ranked* a, const Ranked* b) {
    const int rule = HVDPrayer::last_prayer_rule(a->prayer, b->prayer);
    return rule >= 0 ? rule : ranked_by_score(a, b);
}

// The pass kind is not consulted: the whole procedure runs on every call.
int HVPrayerMgr::daily_update(int /*kind*/) {
    PrayersByType byType = prayers_by_type();
    return daily_update_of(byType);
}

// The default type's repair changes no prayer's type: the grouping made
// before it holds.
int HVPrayerMgr::daily_update_of(PrayersByType& byType, HVPrayerPass::Buckets* buckets) {
    const HVDPrayer::TimePin time;
    try {
        repair_default_type();
        // A linked shared copy still being set up: its prayers are checked for
        // the day but not settled yet.
        const bool settle = m_vezaz->external_sync_state() != 0;
        if (is_error(check_and_select(byType, true, settle, settle ? buckets : nullptr)))
            return trace_error(HV_LOCATION);
        return HVErrC_ok;
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Only a default that names no existing type is replaced, so a valid choice of
// the user's stands.
void HVPrayerMgr::repair_default_type() {
    if (find_prayer_type(m_prayerData->m_defaultType) != nullptr) return;
    const HVDPrayerType* first = type_at(0);
    if (first == nullptr || first->id() == 0) {
        m_prayerData->m_defaultType = 0;
        return;
    }
    set_default_type(first->id());
}

int HVPrayerMgr::auto_select() {
    try {
        PrayersByType byType = prayers_by_type();
        return check_and_select(byType, false, true);
    } catch (const HVErrDetails&) {
        rethrow_traced_error(HV_LOCATION);
    }
}

// Each type's prayers, in container order, as collect_prayers_of_type gives
// them; one walk over the prayers serves every type. Being the first walk
// to meet each prayer, it asks for them a few ahead.
HVPrayerMgr::PrayersByType HVPrayerMgr::prayers_by_type() const { return prayers_by_type(nullptr); }

// Filed, each prayer's id is read behind a second pointer: it is asked for
// once the prayer's own line is at hand.
HVPrayerMgr::PrayersByType HVPrayerMgr::prayers_by_type(std::vector<HVPrayerPass::Filed>* filed) const {
    PrayersByType byType;
    const int count = prayer_count();
    if (filed != nullptr) {
        filed->clear();
        filed->reserve(static_cast<size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        if (i + kPrayersAhead < count) prayer_at(i + kPrayersAhead)->prefetch_selected();
        if (filed != nullptr && i + kPlacementsAhead < count) prayer_at(i + kPlacementsAhead)->prefetch_placement(1);
        HVDPrayer* prayer = prayer_at(i);
        byType[prayer->type_id()].push_back(prayer);
        if (filed != nullptr) filed->push_back({prayer->id(), prayer->type_id(), prayer});
    }
    return byType;
}

// A day check reads nothing that selecting changes and touches only its own
// prayer, so each prayer of a type is checked just before its selection reads
// it, while it is still at hand, instead of all in a walk of their own. Nor
// does a type's selection change another type's prayers: a group is settled
// right after its last selection, while its prayers are at hand too.
int HVPrayerMgr::check_and_select(PrayersByType& byType, bool check, bool select, HVPrayerPass::Buckets* buckets) {
    std::unordered_set<int> checked;
    // Types sharing an id select the same group, the last one last.
    std::unordered_map<int, int> lastOfId;
    for (int t = 0; buckets != nullptr && t < type_count(); ++t) lastOfId[type_at(t)->id()] = t;
    std::vector<HVPrayerMirror::Seen> seen;
    HVPtrArray<HVDPrayer> prayers(false);
    for (int t = 0; select && t < type_count(); ++t) {
        const HVDPrayerType& type = *type_at(t);
        const std::vector<HVDPrayer*>& group = byType[type.id()];
        const bool dayCheck = check && checked.insert(type.id()).second;
        prayers.clear();
        for (HVDPrayer* prayer : group) prayers.add(prayer);
        if (is_error(select_for_type(type, prayers, buckets != nullptr ? &seen : nullptr, dayCheck)))
            return trace_error(HV_LOCATION);
        if (buckets != nullptr && !group.empty() && lastOfId[type.id()] == t)
            settle_group(type.id(), group, &seen, *buckets);
    }
    for (const auto& group : byType) {
        if (!check || checked.count(group.first) != 0) continue;
        if (is_error(day_check_group(group.second))) return trace_error(HV_LOCATION);
        if (buckets != nullptr && !group.second.empty()) settle_group(group.first, group.second, nullptr, *buckets);
    }
    return HVErrC_ok;
}

// Prayers of one type id: the type is looked up once, as the checks change none.
int HVPrayerMgr::day_check_group(const std::vector<HVDPrayer*>& group) {
    if (group.empty()) return HVErrC_ok;
    const HVDPrayerType* type = find_prayer_type(group.front()->type_id());
    for (HVDPrayer* prayer : group)
        if (is_error(prayer->day_check(type))) return trace_error(HV_LOCATION);
    return HVErrC_ok;
}

int HVPrayerMgr::collect_prayers_of_type(int typeId, HVPtrArray<HVDPrayer>& prayers) const {
    prayers.clear();
    prayers.set_manage_deletion(false);
    for (int i = 0; i < prayer_count(); ++i) {
        HVDPrayer* prayer = prayer_at(i);
        if (typeId < 0 || prayer->type_id() == typeId) prayers.add(prayer);
    }
    return HVErrC_ok;
}

HVPrayerMgr::Ranked HVPrayerMgr::scored(HVDPrayer* prayer, bool withReview) {
    return {prayer->score(), withReview ? prayer->review_score() : 0.0, prayer};
}

// The prayers with their scores (the review score when asked) and their
// states for the selection, in their order; entries holds them. What the
// reset and the urgency change, none of the readings reads, and each prayer's
// outcome is its own: the prayer is done with before the next is touched.
int HVPrayerMgr::rank_and_reset(const HVDPrayerType& type, const HVDPrayerType* found,
                                const HVPtrArray<HVDPrayer>& prayers, bool withReview, bool dayCheck, double& sum,
                                std::vector<Ranked>& entries, HVPtrArray<Ranked>& ranked,
                                std::vector<HVPrayerMirror::Seen>* seen) const {
    if (seen != nullptr) {
        seen->clear();
        seen->reserve(static_cast<size_t>(prayers.size()));
    }
    entries.clear();
    entries.reserve(static_cast<size_t>(prayers.size()));
    for (int i = 0; i < prayers.size(); ++i) {
        HVDPrayer* prayer = prayers.at(i);
        // A type's prayers lie apart, among the other types': the hardware
        // does not follow such a walk by itself. What a prayer points to is
        // asked for once the prayer is at hand.
        const int ahead = i + kPrayersAhead;
        if (ahead + kPrayersAhead < prayers.size()) prayers.at(ahead + kPrayersAhead)->prefetch_selected();
        if (ahead < prayers.size()) prayers.at(ahead)->prefetch_parts();
        if (dayCheck && is_error(prayer->day_check(found))) return trace_error(HV_LOCATION);
        sum += quota_share(type, *prayer);
        entries.push_back(scored(prayer, withReview));
        Ranked& entry = entries.back();
        entry.prayedToday = prayer->prayed_today();
        entry.reviewedToday = prayer->reviewed_today();
        entry.repeats = prayer->schedule_repeats();
        entry.dueOrEventSoon = prayer->due_or_event_soon(true);
        prayer->daily_reset();
        if (entry.score >= type.max_score() && prayer->in_focus()) prayer->set_urgent(true);
        entry.manual = prayer->manual_selection();
        entry.autoReview = prayer->auto_review();
        if (seen == nullptr) continue;
        seen->emplace_back();
        HVPrayerMirror::Seen& read = seen->back();
        read.score = entry.score;
        read.reviewScore = entry.reviewScore;
        read.hasReview = withReview;
        read.prayedToday = entry.prayedToday;
        read.reviewedToday = entry.reviewedToday;
        read.repeats = entry.repeats;
        read.dueOrEventSoon = entry.dueOrEventSoon;
        HVPrayerMirror::read_record(*prayer, found, read);
    }
    ranked.clear();
    ranked.reserve(prayers.size());
    for (Ranked& entry : entries) ranked.add(&entry);
    return HVErrC_ok;
}

void HVPrayerMgr::ask_review(Ranked& entry) {
    entry.autoReview = true;
    entry.prayer->set_auto_review(true);
}

void HVPrayerMgr::place_in_order(const std::vector<Ranked>& entries, const HVPtrArray<Ranked>& order,
                                 int HVPrayerMirror::Seen::*rank, std::vector<HVPrayerMirror::Seen>& seen) {
    for (int at = 0; at < order.size(); ++at) seen[static_cast<size_t>(order.at(at) - entries.data())].*rank = at;
}

// Selecting a prayer changes its automatic choice and may set its focus; the
// selection's reviews are kept on the entries. The prayers are not touched
// again: in score order each touch would be a miss.
void HVPrayerMgr::hand_on_selection(const std::vector<Ranked>& entries, std::vector<HVPrayerMirror::Seen>& seen) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const Ranked& entry = entries[i];
        HVPrayerMirror::Seen& read = seen[i];
        read.autoReview = entry.autoReview;
        if (!entry.selected) continue;
        read.autoSelected = entry.autoSelected;
        read.inFocus = entry.inFocus;
        read.focusEnd = entry.focusEnd;
    }
}

// Nothing the selection does later changes the prayer's choice or focus:
// reviews and contacts touch other fields and records.
void HVPrayerMgr::select_entry(const HVDPrayerType* type, Ranked& entry) {
    const HVDPrayer& prayer = *entry.prayer;
    select_prayer_of(type, true, entry.prayer);
    entry.selected = true;
    entry.autoSelected = prayer.auto_selected();
    entry.inFocus = prayer.in_focus();
    entry.focusEnd = prayer.focus_end();
}

int HVPrayerMgr::sort_entries(std::vector<Ranked>& entries, RankedOrder order) {
    HVPtrArray<Ranked> ranked(false);
    ranked.reserve(static_cast<int>(entries.size()));
    for (Ranked& entry : entries) ranked.add(&entry);
    if (is_error(ranked.sort(order, 0, -1))) return trace_error(HV_LOCATION);
    std::vector<Ranked> sorted;
    sorted.reserve(entries.size());
    for (int i = 0; i < ranked.size(); ++i) sorted.push_back(*ranked.at(i));
    entries.swap(sorted);
    return HVErrC_ok;
}

// Earliest last prayer first; equal ones keep their order.
void HVPrayerMgr::sort_entries_by_last_prayer(std::vector<Ranked>& entries) {
    sort_entries(entries, &ranked_by_last_prayer);
    std::reverse(entries.begin(), entries.end());
}

int HVPrayerMgr::sort_ranked(HVPtrArray<HVDPrayer>& prayers, RankedOrder order) {
    std::vector<Ranked> entries;
    entries.reserve(static_cast<size_t>(prayers.size()));
    for (int i = 0; i < prayers.size(); ++i) entries.push_back(scored(prayers.at(i), false));
    if (is_error(sort_entries(entries, order))) return trace_error(HV_LOCATION);
    for (size_t i = 0; i < entries.size(); ++i) prayers.replace_at(static_cast<int>(i), entries[i].prayer);
    return HVErrC_ok;
}

int HVPrayerMgr::sort_by_score(HVPtrArray<HVDPrayer>& prayers) { return sort_ranked(prayers, &ranked_by_score); }

void HVPrayerMgr::sort_by_last_prayer(HVPtrArray<HVDPrayer>& prayers) {
    sort_ranked(prayers, &ranked_by_last_prayer);
    prayers.reverse(0, -1);
}

int HVPrayerMgr::select_for_type(const HVDPrayerType& type, const HVPtrArray<HVDPrayer>& prayers,
                                 std::vector<HVPrayerMirror::Seen>* seen, bool dayCheck) {
    // The type as the day check and select_prayer find it for each of these
    // prayers, looked up once.
    const HVDPrayerType* found = find_prayer_type(type.id());
    std::vector<Ranked> entries;
    HVPtrArray<Ranked> ranked(false);
    // A count of reviews above none gives a quota above none whatever the sum;
    // without reviews to choose, the review order is never read.
    const bool withReview = type.review_count() > 0;
    double sum = 0.0;
    if (is_error(rank_and_reset(type, found, prayers, withReview, dayCheck, sum, entries, ranked, seen)))
        return trace_error(HV_LOCATION);
    const int reviews = std::max(0, quota_for(type.review_count(), sum));
    const int quota = quota_for(type.prayer_count(), sum);
    // Highest first; equal scores end in the reverse of container order.
    if (is_error(sort_highest_first(ranked, &Ranked::score, &ranked_by_score))) return trace_error(HV_LOCATION);
    if (seen != nullptr) place_in_order(entries, ranked, &HVPrayerMirror::Seen::scoreRank, *seen);
    const int forced = select_forced(type, found, ranked);
    if (quota > 0) {
        const int done = count_covered(ranked, reviews);
        const int wanted = (quota - forced > 0 ? quota - forced : (quota + 10) / 10) - done;
        select_by_score(type, found, ranked, wanted, reviews);
    }
    if (reviews > 0) {
        // Equal review scores end in the reverse of their score order.
        if (is_error(sort_highest_first(ranked, &Ranked::reviewScore, &ranked_by_review_score)))
            return trace_error(HV_LOCATION);
        if (seen != nullptr) place_in_order(entries, ranked, &HVPrayerMirror::Seen::reviewRank, *seen);
        select_reviews(type, ranked, reviews);
    }
    if (seen != nullptr) hand_on_selection(entries, *seen);
    return HVErrC_ok;
}

// Prayers whose set days or linked events fall due now are taken whatever
// their score; returns how many there are.
int HVPrayerMgr::select_forced(const HVDPrayerType& type, const HVDPrayerType* found,
                               const HVPtrArray<Ranked>& ranked) {
    int forced = 0;
    for (int i = 0; i < ranked.size(); ++i) {
        Ranked& entry = *ranked.at(i);
        if (!entry.dueOrEventSoon) continue;
        ++forced;
        if (type.review_count() != 0 && !entry.reviewedToday) ask_review(entry);
        if (type.prayer_count() != 0 && !entry.prayedToday && entry.manual == 0) select_entry(found, entry);
    }
    return forced;
}

// Prayers already prayed today or chosen by hand count against the quota.
int HVPrayerMgr::count_covered(const HVPtrArray<Ranked>& ranked, int reviews) {
    int done = 0;
    for (int i = 0; i < ranked.size(); ++i) {
        Ranked& entry = *ranked.at(i);
        if (!entry.prayedToday && entry.manual != 1) continue;
        ++done;
        review_if_wanted(entry, reviews);
    }
    return done;
}

// Up to wanted eligible prayers in score order, then every further eligible
// prayer whose score has reached the type's threshold.
void HVPrayerMgr::select_by_score(const HVDPrayerType& type, const HVDPrayerType* found,
                                  const HVPtrArray<Ranked>& ranked, int wanted, int reviews) {
    for (int i = 0; i < ranked.size(); ++i) {
        Ranked& entry = *ranked.at(i);
        if (wanted <= 0 && entry.score < type.max_score()) return;
        if (entry.repeats || entry.prayedToday || entry.manual != 0) continue;
        select_entry(found, entry);
        --wanted;
        review_if_wanted(entry, reviews);
    }
}

void HVPrayerMgr::review_if_wanted(Ranked& entry, int reviews) {
    if (reviews > 0 && !entry.reviewedToday) ask_review(entry);
}

void HVPrayerMgr::select_reviews(const HVDPrayerType& type, const HVPtrArray<Ranked>& ranked, int reviews) {
    for (int i = 0; i < ranked.size(); ++i)
        if (ranked.at(i)->reviewedToday || ranked.at(i)->autoReview) --reviews;
    for (int i = 0; i < ranked.size(); ++i) {
        Ranked& entry = *ranked.at(i);
        if (reviews <= 0 && type.max_score() > entry.reviewScore && type.max_score() > entry.score) return;
        if (entry.reviewedToday || entry.repeats || entry.autoReview) continue;
        ask_review(entry);
        --reviews;
    }
}

void HVPrayerMgr::select_prayer(bool flag, HVDPrayer* prayer) {
    select_prayer_of(prayer != nullptr ? find_prayer_type(prayer->type_id()) : nullptr, flag, prayer);
}

void HVPrayerMgr::set_auto_selected(bool flag, HVDPrayer* prayer) {
    if (prayer == nullptr) return;
    select_prayer(flag, prayer);
    prayer->mark_modified(HV_LOCATION, true);
}

void HVPrayerMgr::select_prayer_of(const HVDPrayerType* type, bool flag, HVDPrayer* prayer) {
    if (type == nullptr) return;
    prayer->set_auto_selected(flag, type->pray_per_day(), type->focus());
    // The person's own contact flag decides whether the request takes.
    update_contact(prayer, false);
}

// The prayers of the type falling due per day. An interval of no days would
// divide by zero; it counts as one day.
double HVPrayerMgr::quota_share(const HVDPrayerType& type, const HVDPrayer& prayer) {
    const double days = prayer.schedule().interval_days(type.max_score());
    return 1.0 / (days > 0.0 ? days : 1.0);
}

double HVPrayerMgr::quota_sum(const HVDPrayerType& type, const HVPtrArray<HVDPrayer>& prayers) {
    double sum = 0.0;
    for (int i = 0; i < prayers.size(); ++i) sum += quota_share(type, *prayers.at(i));
    return sum;
}

int HVPrayerMgr::quota_for(int wanted, double sum) {
    if (wanted <= 0) return wanted;
    return std::max(wanted, static_cast<int>(std::trunc(sum)) + 1);
}

int HVPrayerMgr::daily_prayer_quota(int typeId) const {
    const HVDPrayerType* type = find_prayer_type(typeId);
    if (type == nullptr) return 0;
    HVPtrArray<HVDPrayer> prayers(false);
    collect_prayers_of_type(typeId, prayers);
    return quota_for(type->prayer_count(), quota_sum(*type, prayers));
}
