#include "LibVezaz/vezaz/prayer/hvprayermirror.h"

#include "LibDate/date/hvduration.h"
#include "LibVezaz/vezaz/prayer/hvdprayer.h"
#include "LibVezaz/vezaz/prayer/hvdprayerschedule.h"
#include "LibVezaz/vezaz/prayer/hvdprayertype.h"
#include "LibVezaz/vezaz/prayer/hvprayermgr.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A never-reviewed prayer's review score (HVDPrayer::review_score).
const double kNeverReviewed = 100.0;
// Review keys closer than this may order otherwise than the review scores
// they stand for, each rounded its own way.
const double kKeyTie = 1e-5;
// Seconds kept before a review score reaches the threshold, for its rounding.
const long long kThresholdMargin = 2;

HVDate date_at(long long seconds) {
    HVDate date;
    date.set_from_unix_seconds(seconds, 0);
    return date;
}

long long seconds_of(const HVDate& date) { return date.to_unix_seconds(); }

}  // namespace

bool HVPrayerMirror::repeats_from_clock(const HVDPrayer& prayer, const HVDPrayerType* type) {
    const bool reviewsOnly = type != nullptr && type->prayer_count() == 0 && type->review_count() != 0;
    return prayer.schedule_repeats() && !(reviewsOnly ? prayer.last_review() : prayer.last_prayer()).is_valid();
}

long long HVPrayerMirror::prayer_until(const HVDPrayerType* type, const HVDPrayer& prayer, const HVDate& now,
                                       bool withRepeat) {
    long long until = LLONG_MAX;
    if (prayer.in_focus()) until = std::min(until, seconds_of(prayer.focus_end()));
    if (withRepeat && prayer.schedule_repeats()) {
        const HVDate& next = prayer.schedule().next_repeat();
        if (next.is_valid() && !(next < now)) until = std::min(until, seconds_of(next));
    }
    if (type == nullptr || type->review_count() <= 0) return until;
    const HVDate& reviewed = prayer.last_review();
    if (!reviewed.is_valid() || !(prayer.review_score() < type->max_score())) return until;
    const double reaches = static_cast<double>(seconds_of(reviewed)) +
                           (type->max_score() - prayer.schedule().urgency()) * 86400.0;
    if (reaches < static_cast<double>(LLONG_MAX / 2))
        until = std::min(until, static_cast<long long>(std::floor(reaches)) - kThresholdMargin);
    return until;
}

void HVPrayerMirror::forget() {
    m_slots.clear();
    m_position.clear();
    m_byScore.clear();
    m_byReview.clear();
}

bool HVPrayerMirror::read(const HVDPrayerType& type, HVDPrayer* prayer, long long now, Slot& slot) const {
    if (repeats_from_clock(*prayer, &type) || prayer->plans_for_events()) return false;
    slot.prayer = prayer;
    slot.score = prayer->score();
    const double days = prayer->schedule().interval_days(type.max_score());
    slot.share = 1.0 / (days > 0.0 ? days : 1.0);
    const double review = prayer->review_score();
    if (std::isnan(slot.score) || std::isnan(review) || std::isnan(slot.share)) return false;
    const HVDate& reviewed = prayer->last_review();
    slot.reviewKey = reviewed.is_valid()
                         ? prayer->schedule().urgency() + m_keyDate.duration_since(reviewed).to_days()
                         : kNeverReviewed;
    slot.prayedToday = prayer->prayed_today();
    slot.reviewedToday = prayer->reviewed_today();
    slot.repeats = prayer->schedule_repeats();
    slot.due = prayer->due_or_event_soon(true);
    slot.inFocus = prayer->in_focus();
    slot.reviewHigh = review >= type.max_score();
    slot.manual = prayer->manual_selection();
    slot.until = prayer_until(&type, *prayer, date_at(now), true);
    return true;
}

bool HVPrayerMirror::build(const HVDPrayerType& type, const std::vector<HVDPrayer*>& group, long long now) {
    forget();
    // At or above a never-reviewed prayer's score, the order of the review
    // scores against it moves with the clock.
    if (!(type.max_score() <= kNeverReviewed)) return false;
    m_keyDate = date_at(now);
    m_slots.resize(group.size());
    for (size_t i = 0; i < group.size(); ++i) {
        if (!read(type, group[i], now, m_slots[i])) {
            forget();
            return false;
        }
        m_position[group[i]] = static_cast<int>(i);
        m_byScore.push_back(static_cast<int>(i));
        m_byReview.push_back(static_cast<int>(i));
    }
    std::sort(m_byScore.begin(), m_byScore.end(), [this](int a, int b) { return score_before(a, b); });
    std::sort(m_byReview.begin(), m_byReview.end(), [this](int a, int b) { return review_before(a, b); });
    for (size_t i = 0; i < m_byReview.size(); ++i)
        if (!review_neighbours_apart(static_cast<int>(i))) {
            forget();
            return false;
        }
    const std::vector<Outcome> outcomes = decide(type);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        slot.outcome = outcomes[i];
        const HVDPrayer& prayer = *slot.prayer;
        // The pass's own selection may have changed what is read since (a
        // focus it set): such a prayer is stamped and met as changed next.
        slot.dirty = prayer.urgent() != slot.outcome.urgent || prayer.auto_review() != slot.outcome.autoReview ||
                     (slot.outcome.selected && !prayer.auto_selected());
    }
    return true;
}

bool HVPrayerMirror::follow(const HVDPrayerType& type, const std::vector<HVDPrayer*>& changed, long long now,
                            std::vector<Change>& changes) {
    changes.clear();
    if (m_slots.empty()) return false;
    std::vector<int> moved;
    for (HVDPrayer* prayer : changed) {
        auto found = m_position.find(prayer);
        if (found == m_position.end() || !read(type, prayer, now, m_slots[static_cast<size_t>(found->second)])) {
            forget();
            return false;
        }
        moved.push_back(found->second);
    }
    place(m_byScore, moved, &HVPrayerMirror::score_before);
    place(m_byReview, moved, &HVPrayerMirror::review_before);
    for (size_t i = 0; i < m_byReview.size(); ++i)
        if (std::find(moved.begin(), moved.end(), m_byReview[i]) != moved.end() &&
            !review_neighbours_apart(static_cast<int>(i))) {
            forget();
            return false;
        }
    const std::vector<Outcome> outcomes = decide(type);
    for (int position : moved) m_slots[static_cast<size_t>(position)].dirty = true;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = m_slots[i];
        if (!slot.dirty && slot.outcome == outcomes[i]) continue;
        slot.outcome = outcomes[i];
        slot.dirty = false;
        changes.push_back({slot.prayer, slot.outcome});
    }
    return true;
}

long long HVPrayerMirror::stable_until() const {
    long long until = LLONG_MAX;
    for (const Slot& slot : m_slots) until = std::min(until, slot.until);
    return until;
}

// The score order: highest first, equal scores in the reverse of container order.
bool HVPrayerMirror::score_before(int a, int b) const {
    const double sa = m_slots[static_cast<size_t>(a)].score;
    const double sb = m_slots[static_cast<size_t>(b)].score;
    return sa != sb ? sa > sb : a > b;
}

// The review order: those at or above the threshold first; the others by
// review score, highest first, equal ones in the reverse of the score order.
bool HVPrayerMirror::review_before(int a, int b) const {
    const Slot& sa = m_slots[static_cast<size_t>(a)];
    const Slot& sb = m_slots[static_cast<size_t>(b)];
    if (sa.reviewHigh != sb.reviewHigh) return sa.reviewHigh;
    if (sa.reviewHigh) return a < b;
    if (sa.reviewKey != sb.reviewKey) return sa.reviewKey > sb.reviewKey;
    return score_before(b, a);
}

// The others keep their places: the moved are taken out, then put in one by one.
void HVPrayerMirror::place(std::vector<int>& order, const std::vector<int>& moved,
                           bool (HVPrayerMirror::*before)(int, int) const) {
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&moved](int position) {
                                   return std::find(moved.begin(), moved.end(), position) != moved.end();
                               }),
                order.end());
    for (int position : moved) {
        auto at = std::lower_bound(order.begin(), order.end(), position,
                                   [this, before](int a, int b) { return (this->*before)(a, b); });
        order.insert(at, position);
    }
}

// Two reviewed prayers below the threshold with review keys this close keep
// their order only when their review scores are computed alike.
bool HVPrayerMirror::review_neighbours_apart(int index) const {
    const Slot& slot = m_slots[static_cast<size_t>(m_byReview[static_cast<size_t>(index)])];
    if (slot.reviewHigh) return true;
    for (int side : {index - 1, index + 1}) {
        if (side < 0 || side >= static_cast<int>(m_byReview.size())) continue;
        const Slot& other = m_slots[static_cast<size_t>(m_byReview[static_cast<size_t>(side)])];
        if (other.reviewHigh || std::fabs(other.reviewKey - slot.reviewKey) > kKeyTie) continue;
        const bool alike = other.prayer->last_review() == slot.prayer->last_review() &&
                           other.prayer->schedule().urgency() == slot.prayer->schedule().urgency();
        if (!alike) return false;
    }
    return true;
}

// The whole procedure's steps over what is kept: urgency, forced prayers,
// those already covered, the walk in score order and the review walk.
std::vector<HVPrayerMirror::Outcome> HVPrayerMirror::decide(const HVDPrayerType& type) const {
    std::vector<Outcome> outcomes(m_slots.size());
    double sum = 0.0;
    for (const Slot& slot : m_slots) sum += slot.share;
    const int reviews = std::max(0, HVPrayerMgr::quota_for(type.review_count(), sum));
    const int quota = HVPrayerMgr::quota_for(type.prayer_count(), sum);
    const double ceiling = type.max_score();
    int forced = 0;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        Outcome& outcome = outcomes[i];
        outcome.urgent = slot.score >= ceiling && slot.inFocus;
        if (!slot.due) continue;
        ++forced;
        if (type.review_count() != 0 && !slot.reviewedToday) outcome.autoReview = true;
        if (type.prayer_count() != 0 && !slot.prayedToday && slot.manual == 0) outcome.selected = true;
    }
    if (quota > 0) {
        int done = 0;
        for (size_t i = 0; i < m_slots.size(); ++i) {
            const Slot& slot = m_slots[i];
            if (!slot.prayedToday && slot.manual != 1) continue;
            ++done;
            if (reviews > 0 && !slot.reviewedToday) outcomes[i].autoReview = true;
        }
        int wanted = (quota - forced > 0 ? quota - forced : (quota + 10) / 10) - done;
        for (int position : m_byScore) {
            const Slot& slot = m_slots[static_cast<size_t>(position)];
            if (wanted <= 0 && slot.score < ceiling) break;
            if (slot.repeats || slot.prayedToday || slot.manual != 0) continue;
            Outcome& outcome = outcomes[static_cast<size_t>(position)];
            outcome.selected = true;
            --wanted;
            if (reviews > 0 && !slot.reviewedToday) outcome.autoReview = true;
        }
    }
    if (reviews > 0) decide_reviews(type, reviews, outcomes);
    return outcomes;
}

void HVPrayerMirror::decide_reviews(const HVDPrayerType& type, int reviews, std::vector<Outcome>& outcomes) const {
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].reviewedToday || outcomes[i].autoReview) --reviews;
    for (int position : m_byReview) {
        const Slot& slot = m_slots[static_cast<size_t>(position)];
        Outcome& outcome = outcomes[static_cast<size_t>(position)];
        if (reviews <= 0 && !slot.reviewHigh && slot.score < type.max_score()) return;
        if (slot.reviewedToday || slot.repeats || outcome.autoReview) continue;
        outcome.autoReview = true;
        --reviews;
    }
}
